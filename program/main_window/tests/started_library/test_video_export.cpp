// The video export of the main window on the started library: the files read back by
// their RIFF structure and their frames decoded, compared with the library's own
// rendering of the same images.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/avi_writer.h"
#include "platform/ini.h"
#include "platform/tests/avi_reader.h"
#include "settings/tfm_options.h"
#include "shell/configuration.h"
#include "shell/long_lived.h"
#include "shell/tests/started_library/analysis_page_fixture.h"
#include "main_window/video_frames.h"

namespace vard99::testing {
namespace {

using platform::testing::AviFile;
using platform::testing::DecodeJpegFrame;
using platform::testing::ReadAvi;

// The tests compare this text whole with the messages shown, accent included, so a change of
// wording in the program must be followed here.
constexpr const char* kDone = "Opération réussie...";
constexpr int kSettingsNone = 0, kSettingsDialog = 3;  // the settings' compression codes

// The mean difference of the colour channels of two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b) {
  // Both pictures are brought to three bytes a pixel, so the inner loop can run over width * 3
  // channel bytes and leave out the padding at the end of a scan line.
  const QImage x = a.convertToFormat(QImage::Format_RGB888);
  const QImage y = b.convertToFormat(QImage::Format_RGB888);
  double sum = 0;
  // The loops follow the size of the first picture, so the second must be at least as large.
  for (int row = 0; row < x.height(); ++row)
    for (int i = 0; i < x.width() * 3; ++i)
      sum += std::abs(int(x.constScanLine(row)[i]) - int(y.constScanLine(row)[i]));
  // The result lies between 0 (equal) and 255. An empty first picture gives 0 / 0, a NaN, which
  // fails any "less than" check.
  return sum / (double(x.width()) * x.height() * 3);
}

// Reads both files whole into memory. A file that cannot be opened reads as empty, so check that
// the files exist, or parse them, before relying on the answer.
bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(x), {}) ==
         std::string(std::istreambuf_iterator<char>(y), {});
}

// A plain 24-bit frame as a picture.
QImage PlainFrame(const AviFile& avi, const AviFile::Frame& frame) {
  const int w = int(avi.bitmapWidth), h = int(avi.bitmapHeight);
  // Rows of a plain frame are padded to a multiple of four bytes: a width of 500 gives 1500 bytes
  // and no padding, a width of 501 gives 1503 rounded up to 1504.
  const int rowBytes = (w * 3 + 3) & ~3;
  QImage picture(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y) {
    // The frame stores its bottom row first, so picture row 0 comes from stored row h - 1. Without
    // the flip the picture would be upside down.
    const uint8_t* in = frame.data.data() + size_t(rowBytes) * (h - 1 - y);
    uchar* out = picture.scanLine(y);
    for (int x = 0; x < w; ++x) {
      // The file holds blue, green, red and the picture wants red, green, blue, so the outer two
      // bytes change places.
      out[3 * x] = in[3 * x + 2];
      out[3 * x + 1] = in[3 * x + 1];
      out[3 * x + 2] = in[3 * x];
    }
  }
  return picture;
}

// Runs exports into a folder of their own, so that a listing of it shows just what an export left.
// The save dialog is answered beforehand through responder_, then the menu's click handler runs
// the export to its end.
class VideoExport : public AnalysisPageTest {
 protected:
  void SetUp() override {
    AnalysisPageTest::SetUp();
    // A return here leaves previousFolder_ empty, which tells TearDown that the working folder was
    // not changed.
    if (IsSkipped() || HasFatalFailure()) return;
    out_ = home_ / "videos";
    std::filesystem::create_directories(out_);
    // The program works in its home folder, where the hand-over bitmap goes.
    previousFolder_ = std::filesystem::current_path();
    // kHandOverBitmap is opened by its bare name in Rendered, so the working folder decides which
    // file is read.
    std::filesystem::current_path(home_);
  }
  void TearDown() override {
    // The working folder belongs to the whole process; without this step the next test would start
    // in this one's home folder.
    if (!previousFolder_.empty()) std::filesystem::current_path(previousFolder_);
    AnalysisPageTest::TearDown();
  }

  // The settings window's compression, chosen as the user does.
  void ChooseCompression(int code) {
    LongLived<TfmOptions>()->Edit([code](Settings& s) { s.Compress = code; });
  }

  // The library's own picture of an image at the frame size.
  QImage Rendered(const TMesureSlot& s, int32_t image, QSize size) {
    // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    // The picture is read into memory at once, so a later call may overwrite the bitmap without
    // changing a picture already returned.
    EXPECT_TRUE(RenderImage(s.AcqKey, image, s.Foot, s.DisplayMode, size));
    return QImage(QString::fromLatin1(kHandOverBitmap));
  }

  // A static recording of the standing plate loaded into slot 1 of the Analyse page.
  void LoadStatic() {
    TfmVardMain& w = main();
    VDInitDraw(w.control<platform::PaintBox>("pbDessin1"), 0, 0, 120, 160);
    QTimer validate;
    QObject::connect(&validate, &QTimer::timeout, [this] {
      // The timer is started just before VDCreate and stopped right after it, so its ticks come
      // from events handled while VDCreate runs. Each tick moves the fixture's clock one step and
      // validates, without which the recording would see neither time nor validation.
      clock_.advance(kClockStepMs);
      VDValidate();
    });
    validate.start(kClockTickMs);
    const int32_t key = VDCreate(0, 70, nullptr, true, false);
    validate.stop();
    ASSERT_GE(key, 1);
    LoadRecording(key, "S");
    // A fatal failure inside LoadRecording ends that helper alone, so it is checked here, and the
    // tests check again after LoadStatic for the same reason.
    if (HasFatalFailure()) return;
    ASSERT_EQ(model().Slot(1).Kind, MeasureKind::Static);
  }

  std::vector<std::string> FilesOut() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(out_))
      names.push_back(entry.path().filename().string());
    // A directory listing has no promised order; sorting lets the tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  bool Shown(const std::string& text) {
    // The whole text has to match: a longer message that merely contains it does not count.
    const std::vector<std::string> shown = messages();
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  }

  std::filesystem::path out_;
  std::filesystem::path previousFolder_;
};

// The second case pins the order of the rules: a walkway of 8192 bytes must give 1000 by 500, not
// the 900 by 300 of its kind. A size of -1 has to fall through to the plain square.
TEST(VideoFrameSize, FollowsTheImageSizeThenTheKind) {
  struct Case {
    const char* shows;
    int32_t bytes;
    char kind;
    QSize size;
  } cases[] = {
      {"images of 8192 bytes are twice as wide", 8192, 'S', QSize(1000, 500)},
      {"the image size comes before the walkway", 8192, 'T', QSize(1000, 500)},
      {"a walkway", 2048, 'T', QSize(900, 300)},
      {"a two-feet measurement", 2048, 'D', QSize(500, 500)},
      {"a measurement that does not load", -1, 'S', QSize(500, 500)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VideoFrameSize(c.bytes, KindFromStored(std::string(1, c.kind))), c.size) << c.shows;
}

// The export is started once from either foot's slot, and both rounds must give the same pair of
// files, because the two slots hold one measurement.
TEST_P(VideoExport, ATwoFeetSlotGivesAFilePerFootAtTheMeasurementsPace) {
  LoadTwoFeet(100);
  if (HasFatalFailure()) return;
  config_.EditionCode = 2;  // the export is announced to the partner programs
  config_.ExportFolder = home_ / "export";
  std::filesystem::create_directories(config_.ExportFolder);
  const std::string walkL = (out_ / "walk_L.avi").string(), walkR = (out_ / "walk_R.avi").string();
  for (int from : {1, 2}) {
    SCOPED_TRACE(from == 1 ? "from the left slot" : "from the right slot");
    // The folder is emptied before each round, otherwise the files of the first could satisfy the
    // checks of the second.
    for (const auto& entry : std::filesystem::directory_iterator(out_)) std::filesystem::remove(entry);
    model().CurrentSlot = from;
    // Both slots are put on an image that is neither the first nor the global one, so a view that
    // the export moved and did not put back is noticed.
    model().Slot(1).CurrentImage = model().Slot(2).CurrentImage = 3;
    responder_.answer(platform::Answer::Ok, (out_ / "walk.avi").string());
    main().popExportVideoClick();
    EXPECT_TRUE(Shown(kDone));
    EXPECT_EQ(FilesOut(), (std::vector<std::string>{"walk_L.avi", "walk_R.avi"}))
        << "a file per foot and none under the chosen name";
    EXPECT_EQ(model().Slot(from).CurrentImage, 3) << "the view keeps its image";
    EXPECT_FALSE(std::filesystem::exists(home_ / kHandOverBitmap)) << "the hand-over bitmap is deleted";

    for (int slot : {1, 2}) {
      const TMesureSlot& s = model().Slot(slot);
      const AviFile avi = ReadAvi(slot == 1 ? walkL : walkR);
      ASSERT_TRUE(avi.valid) << avi.problem;
      // 1,000,000 microseconds / 100 images = 10,000 for each frame; the rate over the scale says
      // the same, 100000 / 1000 = 100.
      EXPECT_EQ(avi.microsecondsPerFrame, 10000u) << "100 images a second";
      EXPECT_EQ(std::make_pair(avi.rate, avi.scale), std::make_pair(100000u, 1000u));
      EXPECT_EQ(avi.compression, "MJPG");
      EXPECT_EQ(avi.quality, 7000u);
      ASSERT_EQ(avi.frames.size(), size_t(s.ImageCount + 1)) << "every image and the global one";
      ASSERT_EQ(avi.index.size(), avi.frames.size());
      // The last frame is the foot's own global image.
      const QImage last = DecodeJpegFrame(avi.frames.back().data);
      ASSERT_EQ(last.size(), QSize(500, 500));
      const QImage own = Rendered(s, s.ImageCount + 1, QSize(500, 500));
      // 3 - slot is the other foot: 2 for slot 1, and 1 for slot 2.
      const QImage other = Rendered(model().Slot(3 - slot), s.ImageCount + 1, QSize(500, 500));
      // JPEG changes the pixels a little, so a small mean difference is allowed instead of
      // equality. The second check catches swapped feet, whose pictures might be alike enough to
      // pass the first.
      EXPECT_LT(MeanDifference(last, own), 4.0) << "slot " << slot;
      EXPECT_LT(MeanDifference(last, own), MeanDifference(last, other)) << "slot " << slot;
    }
    const platform::IniFile ini(config_.ExportFolder / "patient.ini");
    EXPECT_EQ(ini.readString("Measurement", "VideoDoraLeft", ""), walkL);
    EXPECT_EQ(ini.readString("Measurement", "VideoDoraRight", ""), walkR);
  }
}

TEST_P(VideoExport, EachFrameIsTheOneThatALoadForEachFrameGave) {
  LoadTwoFeet(100);
  if (HasFatalFailure()) return;
  model().CurrentSlot = 1;
  const TMesureSlot& s = model().Slot(1);
  responder_.answer(platform::Answer::Ok, (out_ / "walk.avi").string());
  main().popExportVideoClick();
  ASSERT_TRUE(Shown(kDone));
  // The suffix follows the foot stored in the slot, not the slot's number.
  const auto exportedFile = out_ / (s.Foot == 1 ? "walk_L.avi" : "walk_R.avi");
  const AviFile exported = ReadAvi(exportedFile);
  ASSERT_TRUE(exported.valid) << exported.problem;

  // The same file made as before: the measurement loaded anew for each frame, a key
  // without a row asked for in between.
  platform::AviFormat format;
  // Rate, scale and quality are copied from the exported file, so the two files can differ just by
  // how their frames were rendered. Width and height keep the format's defaults, and the rendering
  // takes its size from them.
  format.rate = exported.rate;
  format.scale = exported.scale;
  format.codec = platform::AviCodec::MotionJpeg;
  format.quality = static_cast<int>(exported.quality);
  const QSize size(format.width, format.height);
  platform::AviWriter writer;
  std::string error;
  const auto render = [&](int32_t frame) {
    // This request has to fail; it stands between two renderings of the real key so that the
    // second cannot profit from the first.
    EXPECT_FALSE(RenderImage(s.AcqKey + 1000, 1, s.Foot, s.DisplayMode, size));
    return RenderImage(s.AcqKey, frame, s.Foot, s.DisplayMode, size);
  };
  const auto file = out_ / "each.avi";
  ASSERT_TRUE(writer.Start(file, format));
  ASSERT_TRUE(AddRenderedFrames(writer, s.ImageCount + 1, render, {}, error)) << error;
  // Finish comes before Commit, and && skips Commit when Finish fails. The file is read back after
  // both.
  ASSERT_TRUE(writer.Finish() && writer.Commit()) << writer.Error();
  const AviFile each = ReadAvi(file);
  ASSERT_TRUE(each.valid) << each.problem;
  ASSERT_EQ(each.frames.size(), exported.frames.size());
  for (size_t i = 0; i < each.frames.size(); ++i)
    EXPECT_EQ(each.frames[i].data, exported.frames[i].data) << "frame " << i + 1;
  // Equal frames are not enough: this also covers the headers and the index. The frame loop above
  // stays useful because it names the frame that differs.
  EXPECT_TRUE(SameBytes(file, exportedFile)) << "the whole file";
}

TEST_P(VideoExport, AStaticSlotGivesTwoFramesWithoutTheLibraryRefusingANumber) {
  LoadStatic();
  if (HasFatalFailure()) return;
  ChooseCompression(kSettingsNone);  // plain frames compare exactly
  const TMesureSlot& s = model().Slot(1);
  const auto file = out_ / "static.avi";
  responder_.answer(platform::Answer::Ok, file.string());
  main().popExportVideoClick();
  // The list is compared whole, so one extra message, such as a refusal by the library, fails the
  // test.
  EXPECT_EQ(messages(), std::vector<std::string>({"", kDone})) << "the save dialog, then success only";
  const AviFile avi = ReadAvi(file);
  ASSERT_TRUE(avi.valid) << avi.problem;
  // Plain frames carry four zero bytes as their code, built by length because a bare literal would
  // end at its first zero.
  EXPECT_EQ(avi.compression, std::string(4, '\0'));
  ASSERT_EQ(avi.frames.size(), 2u);
  EXPECT_EQ(PlainFrame(avi, avi.frames[0]), Rendered(s, 1, QSize(500, 500)).convertToFormat(QImage::Format_RGB888));
  EXPECT_EQ(PlainFrame(avi, avi.frames[1]), Rendered(s, 1, QSize(500, 500)).convertToFormat(QImage::Format_RGB888))
      << "the global image of a single image is that image";
  EXPECT_EQ(s.CurrentImage, 1);
}

TEST_P(VideoExport, TheCompressorDialogChoosesTheFramesOrCancelsTheExport) {
  LoadStatic();
  if (HasFatalFailure()) return;
  ChooseCompression(kSettingsDialog);
  struct Case {
    const char* shows;
    platform::Answer answer;
    const char* value;
    bool written;
    const char* compression;
    uint32_t quality;
  } cases[] = {
      {"no compression", platform::Answer::Ok, "0", true, "\0\0\0\0", 7000},
      {"Motion JPEG at the quality typed", platform::Answer::Ok, "85", true, "MJPG", 8500},
      {"cancelled: nothing written", platform::Answer::Cancel, "", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    // The typed value goes into the name (0q.avi, 85q.avi, q.avi), so a file of an earlier case
    // cannot be taken for this one's.
    const auto file = out_ / (std::string(c.value) + "q.avi");
    // The answers are used in the order of the dialogs: first the save dialog, then the
    // compressor.
    responder_.answer(platform::Answer::Ok, file.string()).answer(c.answer, c.value);
    main().popExportVideoClick();
    const std::size_t asked = responder_.asked().size();
    // After a success the closing message is the last thing asked and the compressor dialog the
    // one before it, hence 2; after a cancel the compressor dialog is itself the last, hence 1.
    EXPECT_EQ(responder_.asked()[asked - (c.written ? 2 : 1)].caption, "Compression vidéo");
    EXPECT_EQ(Shown(kDone), c.written);
    EXPECT_EQ(std::filesystem::exists(file), c.written);
    // The cancelled case has no file to read and no four-byte code in its row, so it must stop
    // here.
    if (!c.written) continue;
    const AviFile avi = ReadAvi(file);
    EXPECT_EQ(avi.compression, std::string(c.compression, 4));
    // The typed 85 is stored as 8500, a hundred times the value; the uncompressed case keeps 7000.
    EXPECT_EQ(avi.quality, c.quality);
  }
  EXPECT_TRUE(responder_.allAnswersUsed());
}

TEST_P(VideoExport, ACancelledSaveDialogAsksNothingMore) {
  LoadStatic();
  if (HasFatalFailure()) return;
  ChooseCompression(kSettingsDialog);
  responder_.answer(platform::Answer::Cancel);
  const std::size_t before = responder_.asked().size();
  main().popExportVideoClick();
  // With the dialog setting chosen, a compressor question after the cancel would make this before
  // + 2.
  EXPECT_EQ(responder_.asked().size(), before + 1) << "only the save dialog";
  EXPECT_TRUE(FilesOut().empty());
}

TEST_P(VideoExport, AnExportThatFailsShowsWhyAndLeavesNoFile) {
  struct Case {
    const char* shows;
    char kind;
  } cases[] = {
      {"an image the library cannot draw", 'S'},
      {"a coupled slot without the posture view", 'C'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    FakeSlot(1, c.kind, 100, 5);  // no acquisition behind the key
    model().CurrentSlot = 1;
    model().Slot(1).CurrentImage = 2;
    const auto file = out_ / "broken.avi";
    responder_.answer(platform::Answer::Ok, file.string());
    main().popExportVideoClick();
    // The messages are taken once, so both checks look at the same list.
    const auto shown = messages();
    EXPECT_TRUE(std::find(shown.begin(), shown.end(), kDone) == shown.end());
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const std::string& m) { return m.find("Impossible") != std::string::npos; }));
    EXPECT_TRUE(FilesOut().empty());
    // The failing path too must put the view back on the image it had.
    EXPECT_EQ(model().Slot(1).CurrentImage, 2);
  }
}

INSTANTIATE_PROGRAM_DB_TEST(VideoExport);

}  // namespace
}  // namespace vard99::testing
