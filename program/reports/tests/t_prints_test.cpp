// The composer's page model alone: where items may go, moving and removing them, the
// print modes' forbidden items and the layout files.
#include "reports/t_prints.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "platform/ini.h"
#include "reports/composer_kinds.h"

namespace vard99 {
namespace {

// Checks the composer's page model by building a TPrints from made-up palette places and the six
// frame positions below. The frames run two to a row in three rows, so frame f has f + 2 under it
// and, when f is even, f + 1 at its right. The page tests start from a fresh Page(), place kinds
// on it and read the result back through Frames(), where -1 is a free frame. The layout tests work
// on files in a temporary folder, which are saved, loaded or only looked into. The last test
// checks the hint and panel tables.
constexpr std::array<QPoint, kComposerFrameCount> kFrames = {QPoint(23, 115), QPoint(164, 115),
                                                             QPoint(23, 216), QPoint(164, 216),
                                                             QPoint(23, 317), QPoint(164, 317)};

// Entry kind - 1 of the list belongs to kind, since kinds count from 1. The palette place (kind, 2
// * kind) differs for each kind, so a picture sent back shows whose place it got: kind 7 must
// return to (7, 14).
TPrints Page() {
  std::vector<std::pair<QSize, QPoint>> pictures;
  for (int kind = 1; kind <= kComposerItems; ++kind)
    pictures.emplace_back(ComposerPictureSize(kind), QPoint(kind, 2 * kind));
  return TPrints(pictures, kFrames);
}

// An item larger than one frame shows up in each frame it covers, so comparing the whole array
// catches a frame left taken or freed by mistake.
std::array<int, 6> Frames(const TPrints& page) {
  std::array<int, 6> frames{};
  for (int f = 0; f < 6; ++f) frames[static_cast<size_t>(f)] = page.Occupant(f);
  return frames;
}

class LayoutFiles : public ::testing::Test {
 protected:
  // Writes the file only when text is passed; without text just the path comes back, which gives a
  // test its missing file or save target. The stream is a temporary that closes at the end of its
  // statement, so the text is written before the path is used.
  std::filesystem::path File(const char* name, const std::string& text = {}) {
    const std::filesystem::path path = dir_.filePath(name).toStdString();
    if (!text.empty()) std::ofstream(path) << text;
    return path;
  }
  QTemporaryDir dir_;
};

TEST(ComposerPage, SizeClassesFromThePictureSizes) {
  // Class 1 takes one frame, 2 two side by side, 3 two one above the other, 4 a block of four. A
  // height of 100 alone does not make class 3: 60 by 100 stays class 1.
  const struct {
    QSize size;
    int16_t sizeClass;
  } cases[] = {{{70, 50}, 1}, {{140, 50}, 2}, {{140, 100}, 4}, {{70, 100}, 3}, {{60, 100}, 1}};
  for (const auto& c : cases) EXPECT_EQ(TclPrint::SizeClassOf(c.size), c.sizeClass);
  TPrints page = Page();
  EXPECT_EQ(page.ItemOfKind(26).SizeClass, 3);
  EXPECT_EQ(page.ItemOfKind(23).SizeClass, 2);
  page.ItemOfKind(8).FullWidth = true;
  EXPECT_EQ(page.ItemOfKind(8).SizeClass, 4) << "the full-width box decides";
  page.ItemOfKind(22).PictureSize = QSize(70, 50);  // the dynamic kind's palette
  EXPECT_EQ(page.ItemOfKind(22).SizeClass, 1);
}

TEST(ComposerPage, DropTestByTheCoveredFrames) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> placed;  // frame, kind
    bool fullWidth7;
    int frame, kind;
    bool accepted;
  };
  // Kind 22 needs a frame and its right neighbour, kind 26 a frame and the one below, full-width 7
  // a block of four. So 26 on frame 3 covers 3 and 5 and fits, on 4 it would need a frame 6, and
  // full-width 7 on 2 covers 2 to 5 and is refused once 5 is taken.
  const Case cases[] = {
      {"results at 0", {}, false, 0, 22, true},
      {"results at 1", {}, false, 1, 22, false},
      {"results at 3", {}, false, 3, 22, false},
      {"results at 5", {}, false, 5, 22, false},
      {"results at 2 beside a taken 3", {{3, 19}}, false, 2, 22, false},
      {"two results at 4", {}, false, 4, 26, false},
      {"two results at 5", {}, false, 5, 26, false},
      {"two results at 3", {}, false, 3, 26, true},
      {"two results at 1 over a taken 3", {{3, 9}}, false, 1, 26, false},
      {"full-width footprint at 1", {}, true, 1, 7, false},
      {"full-width footprint at 2", {}, true, 2, 7, true},
      {"full-width footprint at 2 over a taken 5", {{5, 9}}, true, 2, 7, false},
      {"footprint of one frame at 1", {}, false, 1, 7, true},
      {"single item on a taken frame", {{4, 9}}, false, 4, 19, false},
      {"no such frame", {}, false, 6, 19, false},
      {"no such kind", {}, false, 0, 68, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPrints page = Page();
    page.ItemOfKind(7).FullWidth = c.fullWidth7;
    for (const auto& [frame, kind] : c.placed) page.Place(frame, kind);
    EXPECT_EQ(page.CanDrop(c.frame, c.kind), c.accepted);
  }
}

TEST(ComposerPage, PlacingMovesAndRemovingFreesOnlyTheItemsFrames) {
  TPrints page = Page();
  page.ItemOfKind(7).FullWidth = true;
  page.Place(0, 22);
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas into
  // several macro arguments.
  EXPECT_EQ(Frames(page), (std::array{22, 22, -1, -1, -1, -1}));
  EXPECT_EQ(page.PicturePos(22), kFrames[0]);
  EXPECT_EQ(page.PictureSizeNow(22), QSize(280, 100));
  ASSERT_TRUE(page.CanDrop(4, 22));
  page.Place(4, 22);  // dropped again on a free frame: moved
  EXPECT_EQ(Frames(page), (std::array{-1, -1, -1, -1, 22, 22}));
  page.Place(0, 7);
  EXPECT_EQ(Frames(page), (std::array{7, 7, 7, 7, 22, 22}));
  // 70 by 50 in the palette becomes 140 by 100 on a frame and 280 by 200 with full width.
  EXPECT_EQ(page.PictureSizeNow(7), QSize(280, 200)) << "doubled twice";
  EXPECT_FALSE(page.Item(7).FullWidthEnabled);
  EXPECT_TRUE(page.Item(7).HasMenu);
  page.Remove(3);  // a frame the footprint covers, not its anchor
  EXPECT_EQ(Frames(page), (std::array{-1, -1, -1, -1, 22, 22}));
  EXPECT_EQ(page.Item(7).Frame, -1);
  EXPECT_TRUE(page.Item(7).FullWidthEnabled);
  EXPECT_FALSE(page.Item(7).HasMenu);
  EXPECT_EQ(page.PicturePos(7), QPoint(7, 14)) << "back at its palette place";
  EXPECT_EQ(page.PictureSizeNow(7), QSize(70, 50));
  page.RemoveKind(22);
  page.Remove(2);  // nothing there
  EXPECT_EQ(Frames(page), (std::array{-1, -1, -1, -1, -1, -1}));
}

TEST(ComposerPage, PrintModesRemoveTheirForbiddenItems) {
  struct Case {
    const char* what;
    int mode;
    std::vector<std::pair<int, int>> placed;
    bool removed;
    std::array<int, 6> left;
  };
  // Mode 0 drops kind 26, mode 2 drops 19, mode 3 drops 26 and 64. A removed item frees its whole
  // footprint: in the mode 3 case 26 held frames 0 and 2, and just 27 on frame 5 is left.
  const Case cases[] = {
      {"patient note in mode 2", 2, {{0, 19}, {1, 9}}, true, {-1, 9, -1, -1, -1, -1}},
      {"two-measurement results in mode 0", 0, {{1, 26}, {0, 28}}, true, {28, -1, -1, -1, -1, -1}},
      {"notes and results kept in mode 1",
       1,
       {{0, 22}, {2, 63}, {4, 21}},
       false,
       {22, 22, 63, 63, 21, -1}},
      {"mode 3 forbids both", 3, {{0, 26}, {1, 64}, {5, 27}}, true, {-1, -1, -1, -1, -1, 27}},
      {"graphs kept in mode 2", 2, {{0, 27}, {1, 26}}, false, {27, 26, -1, 26, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPrints page = Page();
    for (const auto& [frame, kind] : c.placed) page.Place(frame, kind);
    EXPECT_EQ(page.RemoveIncompatible(c.mode), c.removed);
    EXPECT_EQ(Frames(page), c.left);
  }
}

TEST_F(LayoutFiles, FullWidthFootprintSavedAndLoadedAgain) {
  TPrints page = Page();
  page.ItemOfKind(7).FullWidth = true;
  page.Place(2, 7);
  page.Place(0, 19);
  const auto file = File("layout.DynRpt");
  ASSERT_TRUE(page.SaveToFile(file, 1));
  const platform::IniFile ini(file);
  // Only the anchor frame carries the kind: full-width 7 covers 2 to 5 but is written under 2, and
  // the others get -1. The default 99 tells a key written as -1 from an absent one.
  const std::pair<const char*, int> expected[] = {{"0", 19}, {"1", -1}, {"2", 7},   {"3", -1},
                                                  {"4", -1}, {"5", -1}, {"type", 1}};
  for (const auto& [key, value] : expected)
    EXPECT_EQ(ini.readInteger("Rapport", key, 99), value) << key;
  EXPECT_EQ(ini.readString("Taille", "7"), "1");
  EXPECT_EQ(ini.readString("Taille", "8"), "0");

  TPrints again = Page();
  int16_t mode = 3;
  ASSERT_TRUE(again.LoadFromFile(file, File("Vard99.ini"), &mode));
  EXPECT_EQ(mode, 3) << "another file than the main settings keeps the print mode";
  EXPECT_TRUE(again.Item(7).FullWidth);
  EXPECT_EQ(again.Item(7).SizeClass, 4);
  EXPECT_FALSE(again.Item(7).FullWidthEnabled);
  EXPECT_EQ(again.PicturePos(7), kFrames[2]);
  EXPECT_EQ(again.PictureSizeNow(7), QSize(280, 200));
  // The footprint is rebuilt from the anchor in frame 2 and the saved size flag of kind 7.
  EXPECT_EQ(Frames(again), (std::array{19, -1, 7, 7, 7, 7}));
}

TEST_F(LayoutFiles, TwoResultsNamedAtTheirFirstFrameOnly) {
  TPrints page = Page();
  page.Place(1, 26);
  page.Place(0, 9);
  const auto file = File("layout.CouRpt2");
  ASSERT_TRUE(page.SaveToFile(file, 2));
  const platform::IniFile ini(file);
  EXPECT_EQ(ini.readInteger("Rapport", "1", 99), 26);
  EXPECT_EQ(ini.readInteger("Rapport", "3", 99), -1);
  EXPECT_EQ(ini.readInteger("Rapport", "0", 99), 9);
  TPrints again = Page();
  ASSERT_TRUE(again.LoadFromFile(file, {}, nullptr));
  EXPECT_EQ(Frames(again), (std::array{9, 26, -1, 26, -1, -1}));
}

TEST_F(LayoutFiles, EntriesThatDoNotFitArePassedOver) {
  struct Case {
    const char* what;
    const char* text;
    std::array<int, 6> frames;
  };
  // An entry that cannot be placed is skipped, and the load still returns true. In the second case
  // the size flag must take effect before the frames are filled: with it 7 covers 0 to 3 and 19 on
  // frame 1 is refused; without it 7 would hold frame 0 alone and 19 would get in.
  const Case cases[] = {
      {"results at frame 5", "[Rapport]\n5=22\n", {-1, -1, -1, -1, -1, -1}},
      {"an item on a frame the full-width footprint covers",
       "[Taille]\n7=1\n[Rapport]\n0=7\n1=19\n",
       {7, 7, 7, 7, -1, -1}},
      {"photos, empty and unknown kinds",
       "[Rapport]\n0=3\n1=-1\n2=68\n3=abc\n4=21\n",
       {-1, -1, -1, -1, 21, -1}},
      {"one item named twice stays where first named",
       "[Rapport]\n0=19\n3=19\n",
       {19, -1, -1, -1, -1, -1}},
      {"two results on the last row", "[Rapport]\n4=26\n", {-1, -1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPrints page = Page();
    page.Place(5, 9);  // cleared by the load
    EXPECT_TRUE(page.LoadFromFile(File("edited.StaRpt", c.text), {}, nullptr));
    EXPECT_EQ(Frames(page), c.frames);
  }
}

TEST_F(LayoutFiles, MainSettingsFileGivesItsPrintModeAndAMissingFileIsEmpty) {
  const auto settings = File("Vard99.ini", "[Main]\nX=1\n[Rapport]\n0=27\ntype=2\n");
  TPrints page = Page();
  int16_t mode = 0;
  ASSERT_TRUE(page.LoadFromFile(settings, settings, &mode));
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(page.Occupant(0), 27);

  page.ItemOfKind(9).FullWidth = true;
  // A file that is not there loads as an empty layout: the call succeeds, the frames and the
  // full-width box are reset, and the mode keeps its value.
  EXPECT_TRUE(page.LoadFromFile(File("none.StaRpt"), settings, &mode));
  EXPECT_EQ(Frames(page), (std::array{-1, -1, -1, -1, -1, -1}));
  EXPECT_FALSE(page.Item(9).FullWidth);
  EXPECT_EQ(mode, 2);
}

TEST_F(LayoutFiles, TemplateIncompatibleWithTheModesForbiddenKinds) {
  const auto notes = File("notes.CouRpt", "[Rapport]\n0=19\n1=-1\n");
  const auto two = File("two.CouRpt2", "[Rapport]\n1=26\n");
  EXPECT_TRUE(TPrints::TemplateIncompatible(notes, 2));
  EXPECT_TRUE(TPrints::TemplateIncompatible(notes, 3));
  EXPECT_FALSE(TPrints::TemplateIncompatible(notes, 0));
  EXPECT_TRUE(TPrints::TemplateIncompatible(two, 0));
  EXPECT_FALSE(TPrints::TemplateIncompatible(two, 2));
  EXPECT_FALSE(TPrints::TemplateIncompatible(File("missing.CouRpt2"), 2));
}

TEST_F(LayoutFiles, SavingKeepsTheFilesOtherSections) {
  const auto file = File("kept.StaRpt", "; a note\n[Autre]\ncle=valeur\n");
  TPrints page = Page();
  page.Place(3, 8);
  ASSERT_TRUE(page.SaveToFile(file, 0));
  const platform::IniFile ini(file);
  EXPECT_EQ(ini.readString("Autre", "cle"), "valeur");
  EXPECT_EQ(ini.readInteger("Rapport", "3", 0), 8);
  // The folders do not exist, and the save must report failure rather than create them.
  EXPECT_FALSE(page.SaveToFile(dir_.filePath("no/such/folder/x.StaRpt").toStdString(), 0));
}

TEST(ComposerKinds, HintsAndPanels) {
  EXPECT_EQ(ComposerHint(1), "Photo 1");
  EXPECT_EQ(ComposerHint(7), "Cartographie des pressions");
  EXPECT_EQ(ComposerHint(33), "Histogramme Sectoriel");
  EXPECT_EQ(ComposerHint(64), "Résultats posturo");
  EXPECT_EQ(ComposerHint(67), "Force PD");
  // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare addresses.
  EXPECT_STREQ(ComposerPanel(17), "P_Pied_Dyn2");
  EXPECT_STREQ(ComposerPanel(66), "P_Graph_Dyn");
  EXPECT_STREQ(ComposerPanel(24), "P_Pizza2");
  EXPECT_STREQ(ComposerPanel(10), "P_Pizza1");
}

}  // namespace
}  // namespace vard99
