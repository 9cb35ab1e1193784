// The report composer on the started library: dragging items onto the page, the print
// modes and layout files through the window's dialogs, rendering, and the composed page
// filled and printed; both engines.
#include <gmock/gmock.h>

#include <QPlainTextEdit>
#include <QTableWidget>
#include <fstream>

#include "platform/ini.h"
#include "posture/tfm_calculs.h"
#include "reports/result_blocks.h"
#include "reports/tests/started_library/composer_fixture.h"
#include "shell/posture_services.h"
#include "vardbox.h"

namespace vard99::testing {
namespace {

namespace report = platform::report;
using ::testing::Contains;
using ::testing::HasSubstr;

using Composer = ComposerTest;

// The exact text given when a change of print mode takes items off the page. It is compared whole,
// so a change of wording in the program must be made here too.
constexpr const char* kModeChanged =
    "Le modèle du rapport a été modifié car il était incompatible avec le mode impression "
    "choisi.";
// The refusal LoadTemplate gives for a layout file that does not suit the current print mode. It
// is found among the responder's requests, between two openings of the file dialog.
constexpr const char* kIncompatible =
    "Le mode impression et le modèle de rapport choisi sont incompatibles.";

// The steps share one page: item 19 goes from the palette to frame 2, then to frame 5, and at the
// end back to its panel. A step relies on the state left by the ones before it.
TEST_P(Composer, DraggedPastTheDragDistanceOntoAFrameThatTakesIt) {
  StartComposer();
  Load(1, kStatic, 'S');
  composer_->UpdatePalette();
  Drag(19, 2);
  EXPECT_EQ(dragged_, 19);
  EXPECT_EQ(prints().Occupant(2), 19);
  EXPECT_EQ(Picture(19)->parentWidget()->objectName(), "P_Feuille");
  // The item measures 70 x 50 in its palette panel, so doubled it is 140 x 100. The end of the
  // test checks that the smaller size comes back.
  EXPECT_EQ(Picture(19)->geometry(), QRect(23, 216, 140, 100)) << "on the frame, doubled";

  SCOPED_TRACE("the placed item dropped on a free frame moves there");
  Drag(19, 5);
  // The move must also free the old frame; with frame 2 still reading 19 the item would stand on
  // the page twice.
  EXPECT_EQ(prints().Occupant(2), -1);
  EXPECT_EQ(prints().Occupant(5), 19);

  SCOPED_TRACE("the results, two frames wide, refused on a right-hand frame");
  // Frames are numbered row by row in two columns: 0, 2 and 4 on the left, 1, 3 and 5 on the
  // right. An item two frames wide starting at frame 1 would run off the page. The drag itself
  // does start, so dragged_ is 22 although the drop target refuses it.
  Drag(22, 1);
  EXPECT_EQ(dragged_, 22);
  EXPECT_FALSE(enterAccepted_);
  EXPECT_EQ(prints().Occupant(1), -1);

  SCOPED_TRACE("a move shorter than the drag distance starts no drag");
  // Cleared because the refused drag above left 22 here, which the last check of this step would
  // otherwise read.
  dragged_ = 0;
  QLabel* note = Picture(20);
  QTest::mousePress(note, Qt::LeftButton, {}, QPoint(4, 4));
  // Built by hand so that the event reports the left button as held while no button caused it. It
  // goes from (4, 4) to (5, 4), a single pixel.
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 4), note->mapToGlobal(QPointF(5, 4)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(note, &move);
  QTest::mouseRelease(note, Qt::LeftButton, {}, QPoint(5, 4));
  EXPECT_EQ(dragged_, 0);

  SCOPED_TRACE("removed by its menu: back in its panel at its own size");
  composer_->PopEffaceClipClick(19);
  EXPECT_EQ(Picture(19)->parentWidget()->objectName(), "P_Res_Unitaire");
  EXPECT_EQ(Picture(19)->size(), QSize(70, 50));
}

// The modes differ in what they take: mode 2 removes item 19 but accepts item 26, and mode 3
// removes item 26. A frame whose item was taken off reads -1 again.
TEST_P(Composer, PrintModesTakeOffWhatTheyForbidWithAMessage) {
  StartComposer();
  Load(1, kStatic, 'S');
  ASSERT_TRUE(composer_->shRapport_DragDrop(0, 19));
  composer_->SetPrintMode(2);
  EXPECT_EQ(prints().Occupant(0), -1);
  EXPECT_EQ(print_->ComposerPrintMode(), 2);
  EXPECT_THAT(home_.messages(), Contains(std::string(kModeChanged)));
  ASSERT_TRUE(composer_->shRapport_DragDrop(1, 26));
  // Counted from here because the first change of mode already left the same text in the list,
  // where a search would find it again.
  const size_t before = home_.messages().size();
  composer_->SetPrintMode(3);
  EXPECT_EQ(prints().Occupant(1), -1);
  EXPECT_EQ(home_.messages().size(), before + 1);
  composer_->SetPrintMode(0);
  EXPECT_EQ(home_.messages().size(), before + 1) << "nothing to take off, nothing said";
}

// The layout makes a round trip through a file: saved, cleared from the page, then loaded back.
// The second half offers a file that the current mode refuses.
TEST_P(Composer, LayoutSavedAndLoadedThroughTheDialogsAndAnIncompatibleFileRefused) {
  StartComposer();
  Load(1, kStatic, 'S');
  // Ticked before the drop, the box makes item 7 take two by two frames instead of one. The box
  // stays locked while the item is on the page and is released by ClearLayout.
  composer_->findChild<QCheckBox*>("cbIm7")->setChecked(true);
  ASSERT_TRUE(composer_->shRapport_DragDrop(2, 7));
  EXPECT_FALSE(composer_->findChild<QCheckBox*>("cbIm7")->isEnabled());
  const std::string file = (home_.folder() / "mine.StaRpt").string();
  // The answer is queued before the call, because SaveTemplate asks for the file name and uses the
  // reply before it returns.
  home_.responder.answer(platform::Answer::Ok, file);
  composer_->SaveTemplate();
  const auto& save = home_.responder.asked().back();
  EXPECT_EQ(save.defaultSuffix, "StaRpt");
  EXPECT_EQ(save.filter, "Modèle de rapport Statique (*.StaRpt)");
  // In the section Rapport the key is the number of the frame and the value the number of the
  // item.
  EXPECT_EQ(platform::IniFile(file).readInteger("Rapport", "2", 0), 7);

  composer_->ClearLayout();
  EXPECT_EQ(prints().Occupant(2), -1);
  EXPECT_TRUE(composer_->findChild<QCheckBox*>("cbIm7")->isEnabled());
  // Unticked again so that the tick found after loading can only come from the file.
  composer_->findChild<QCheckBox*>("cbIm7")->setChecked(false);
  home_.responder.answer(platform::Answer::Ok, file);
  composer_->LoadTemplate();
  EXPECT_EQ(prints().Occupant(2), 7);
  // Starting at frame 2, the block of two by two covers frames 2 to 5, so frame 5 is its far
  // corner. The size agrees: 2 x 140 by 2 x 100 is 280 x 200.
  EXPECT_EQ(prints().Occupant(5), 7);
  EXPECT_TRUE(composer_->findChild<QCheckBox*>("cbIm7")->isChecked());
  EXPECT_EQ(Picture(7)->size(), QSize(280, 200));

  SCOPED_TRACE("a file holding the patient note in mode 2: said, and the dialog again");
  std::ofstream(home_.folder() / "notes.CouRpt2") << "[Rapport]\n0=19\n";
  composer_->SetPrintMode(2);
  const size_t asked = home_.responder.asked().size();
  // Two answers are needed: the first picks the unsuitable file, and the Cancel ends the dialog
  // that opens again after the refusal.
  home_.responder.answer(platform::Answer::Ok, (home_.folder() / "notes.CouRpt2").string());
  home_.responder.answer(platform::Answer::Cancel);
  composer_->LoadTemplate();
  const auto& requests = home_.responder.asked();
  // Message and dialogs are counted in the same list. With 8 requests before, number 8 is the
  // first dialog, 9 the refusal and 10 the dialog opened again.
  ASSERT_EQ(requests.size(), asked + 3);
  EXPECT_EQ(requests[asked + 1].text, kIncompatible);
  EXPECT_EQ(requests[asked + 2].kind, requests[asked].kind) << "the open dialog again";
  EXPECT_EQ(requests[asked].defaultSuffix, "CouRpt2");
  EXPECT_EQ(prints().Occupant(0), -1);
}

// A layout that cannot be saved, or a file past the bound of settings files, is said with
// the file's name; the layout on the page stays as it was.
TEST_P(Composer, ALayoutThatCannotBeSavedOrIsTooLargeIsSaid) {
  StartComposer();
  Load(1, kStatic, 'S');
  ASSERT_TRUE(composer_->shRapport_DragDrop(2, 7));
  const size_t before = home_.messages().size();
  home_.responder.answer(platform::Answer::Ok, "/nonexistent-folder/mine.StaRpt");
  composer_->SaveTemplate();
  // Shows that the message is new, and keeps back() from being called on an empty list.
  ASSERT_GT(home_.messages().size(), before);
  EXPECT_THAT(home_.messages().back(),
              HasSubstr("Le modèle de rapport /nonexistent-folder/mine.StaRpt n'a pas pu être "
                        "enregistré"));

  const auto big = home_.folder() / "big.StaRpt";
  {
    // The braces close the stream, so the whole text is on disk before LoadTemplate opens the
    // file.
    std::ofstream out(big);
    // The file would put item 19 in frame 2, so still finding 7 there at the end shows that
    // nothing of it was applied.
    out << "[Rapport]\n2=19\n";
    // A line takes 29 bytes, so 40000 of them make 1,160,000 bytes, above the bound of 1 MiB,
    // which is 1,048,576.
    for (int i = 0; i < 40000; ++i) out << "; commentaire de remplissage\n";
  }
  home_.responder.answer(platform::Answer::Ok, big.string());
  const size_t saved = home_.messages().size();
  composer_->LoadTemplate();
  ASSERT_GT(home_.messages().size(), saved);
  EXPECT_EQ(home_.messages().back(),
            "Le modèle de rapport " + big.string() + " n'est pas lu : il dépasse 1 Mio.");
  EXPECT_EQ(prints().Occupant(2), 7) << "the layout as it was";
}

TEST_P(Composer, ThePersonalNoteTakesFourteenLinesAndTheChoiceTwoBoxes) {
  StartComposer();
  auto* memo = composer_->findChild<QPlainTextEdit*>("MemoNotePerso");
  // A new document already has one block and an accepted Enter adds one, so 16 lines typed this
  // way would give 17 blocks without the limit.
  for (int line = 1; line <= 16; ++line) {
    QTest::keyClicks(memo, QStringLiteral("ligne %1").arg(line));
    QTest::keyClick(memo, Qt::Key_Return);
  }
  EXPECT_EQ(memo->document()->blockCount(), 14) << "the 15th Enter is ignored";

  // click() acts as the user does and emits clicked, which setChecked would not. The boxes are
  // clicked in the order 1, 2, 3, so it is the third that must be undone.
  for (int n = 1; n <= 3; ++n)
    choice_->findChild<QCheckBox*>(QStringLiteral("cbMes%1").arg(n))->click();
  EXPECT_TRUE(choice_->findChild<QCheckBox*>("cbMes2")->isChecked());
  EXPECT_FALSE(choice_->findChild<QCheckBox*>("cbMes3")->isChecked()) << "at most two";
  // The two choices are read after Ok: the ticked boxes 1 and 2 become the first and the second
  // choice, in that order.
  choice_->findChild<QPushButton*>("B_Ok")->click();
  EXPECT_EQ(choice_->FirstChoice, 1);
  EXPECT_EQ(choice_->SecondChoice, 2);
}

// An item in the palette renders nothing; a footprint of a slot emptied since draws no
// picture instead of keeping the earlier one.
TEST_P(Composer, OnlyPlacedItemsRenderAndAnEmptiedSlotGivesNoPicture) {
  StartComposer();
  Load(1, kStatic, 'S');
  ASSERT_TRUE(composer_->shRapport_DragDrop(0, 7));
  pizza().PreparePizzaReport(1);
  // Taken by reference, so the checks after the second preparation read the same table as
  // refilled, not a copy of its first state.
  auto& table = print_->ComposerSlots();
  EXPECT_EQ(table[0].itemKind, 7);
  EXPECT_FALSE(table[0].bitmap.isNull());
  for (int f = 1; f < 6; ++f) EXPECT_EQ(table[static_cast<size_t>(f)].itemKind, -1) << f;
  EXPECT_FALSE(HandOverLeft());
  model_->ResetSlot(1);
  pizza().PreparePizzaReport(1);
  EXPECT_TRUE(table[0].bitmap.isNull());
}

// The expected texts are worked out from the library's own results for foot 1 and foot 2, then
// compared with what the page holds for both feet together.
TEST_P(Composer, ResultsOfTwoFeetAddUpWithTheWeightOfTheirExamination) {
  StartComposer();
  Load(1, kStatic, 'S', {{"POIDS", "80"}});
  ASSERT_TRUE(composer_->shRapport_DragDrop(0, 22));
  const report::Report* r = pizza().PreparePizzaReport(1);
  ASSERT_NE(r, nullptr);
  const TMesureSlot& s = model_->Slot(1);
  TDoraResult left{}, right{};
  VDResult(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), 1, &left);
  VDResult(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), 2, &right);
  std::string surface, pressure;
  VDGetSurfFormat(&surface);
  VDGetPressureFormat(&pressure);
  const UnitLabels& u = config_.Units;
  // The three totals follow different rules: surfaces are added, mean pressures are averaged
  // without weighting by surface, and of the two maximum pressures the larger is kept.
  EXPECT_EQ(Text(*r, "ppSurfGlob_R22S"),
            ValueWithUnit(surface, double(left.Surface) + right.Surface, u.Surface));
  EXPECT_EQ(Text(*r, "ppPmoyGlob_R22S"),
            ValueWithUnit(pressure, (double(left.PMoy) + right.PMoy) / 2, u.Pressure));
  EXPECT_EQ(Text(*r, "ppPmaxGlob_R22S"),
            ValueWithUnit(pressure, std::max(left.PMax, right.PMax), u.Pressure));
  EXPECT_EQ(Text(*r, "ppThrustGlob_R22S"), "100 %");
  // Guards against an empty footprint, with which the sums above could agree without proving
  // anything.
  EXPECT_GT(left.Surface, 0);
  TRepartResult front[2], rear[2];
  double weight = 0;
  for (int foot = 1; foot <= 2; ++foot) {
    VDResultRepart(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), static_cast<uint8_t>(foot),
                   model_->SplitRatio, &front[foot - 1], &rear[foot - 1]);
    // The shares are percentages, hence the factor 0.01. With 30 at the front and 22 at the rear,
    // a foot carries 80 x 52 x 0.01 = 41.6 kg of the 80 kg entered for the examination.
    weight += 80 * (double(front[foot - 1].LoadShare) + rear[foot - 1].LoadShare) * 0.01;
  }
  // The format pads the number to five characters, so 80 is expected as three spaces and "80 kg".
  EXPECT_EQ(Text(*r, "ppPoidsGlo_R22S"), QString::asprintf("%5.0f kg", weight));
  EXPECT_TRUE(Find<report::SubReport>(*r, "ppR22S").visible);
  // The results item has one sub-report for each kind of measurement. The static one is shown at
  // the corner of frame 0, while the dynamic one, ppR22D, stays hidden.
  EXPECT_EQ(Find<report::SubReport>(*r, "ppR22S").bounds.topLeft(), QPointF(15, 152));
  EXPECT_FALSE(Find<report::SubReport>(*r, "ppR22D").visible);
}

// Mode 1 with three statics of two examinations: three pages, printed at once, each
// naming its own measurement and its examination's weight.
TEST_P(Composer, ModeOnePrintsOnePageASlotWithItsOwnExamination) {
  StartComposer();
  const MeasureRows first = Load(1, kStatic, 'S', {{"POIDS", "61"}});
  const MeasureRows second = Load(2, kStatic, 'S', {{"POIDS", "83"}});
  // The third measurement reuses the acquisition of slot 1, so it needs no new recording and
  // differs by its own row only.
  const int32_t key = model_->Slot(1).AcqKey;
  // A third measurement of the first examination.
  const int64_t third = add("Mesure", {{"FK_EXA", first.exam},
                                       {"TYPE", std::string("S")},
                                       {"HEURE", QTime(10, 0, 0)},
                                       {"FK_DAT", int64_t{key}}});
  ASSERT_TRUE(data().tPat.locate("PK_PAT", first.patient));
  ASSERT_TRUE(data().tExa.locate("PK_EXA", first.exam));
  // The row was just added to the database, so the open table has to be refreshed before locate
  // can find it.
  ASSERT_OK(data().tMes.refresh());
  ASSERT_TRUE(data().tMes.locate("PK_MES", third));
  ASSERT_EQ(model_->LoadSlot(3, key), kSlotLoaded);
  model_->CurrentSlot = 2;  // the data module's current examination is the second one
  ASSERT_TRUE(composer_->shRapport_DragDrop(0, 7));
  composer_->SetPrintMode(1);
  WritePrintOptions(config_, true, false);  // a preview would be asked for: mode 1 has none
  PrintedPdfs printed;
  composer_->PrintReport();
  ASSERT_EQ(printed.count(), 3);
  // Slots 1 and 3 belong to the examination at 61 kg and slot 2 to the one at 83 kg. Pages that
  // took the examination of the current slot would all say 83.
  const char* weights[] = {"61", "83", "61"};
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const QString text = pdfText(printed.path(page));
    const int64_t patient = page == 2 ? second.patient : first.patient;
    EXPECT_THAT(text.toStdString(), HasSubstr(FieldOf("Patient", "PK_PAT", patient, "PRENOM")));
    EXPECT_THAT(text.toStdString(), HasSubstr(std::string(weights[page - 1]) + " kg"));
    EXPECT_EQ(pdfPageCount(printed.path(page)), 1);
  }
}

// With exactly two measurements loaded there is nothing to choose, so the request count must not
// move and the choices become slots 1 and 2 by themselves.
TEST_P(Composer, ModeTwoWithTwoLoadedAsksNothingAndNamesSlotsOneAndTwo) {
  StartComposer();
  Load(1, kStatic, 'S');
  Load(2, kStatic, 'S');
  ASSERT_TRUE(composer_->shRapport_DragDrop(0, 8));
  composer_->SetPrintMode(2);
  PrintedPdfs printed;
  const size_t asked = home_.responder.asked().size();
  composer_->PrintReport();
  EXPECT_EQ(home_.responder.asked().size(), asked);
  ASSERT_EQ(printed.count(), 1);
  EXPECT_EQ(pizza().FirstChoice, 1);
  EXPECT_EQ(pizza().SecondChoice, 2);
  const report::Report& r = *pizza().Layout();
  // The layout has a section for one measurement and another for two; in mode 2 only the second
  // may show.
  EXPECT_TRUE(Find<report::SubReport>(r, "ppRSection2").visible);
  EXPECT_FALSE(Find<report::SubReport>(r, "ppRSectionUn").visible);
  EXPECT_THAT(Text(r, "ppRInfo21").toStdString(), HasSubstr("Mesure n°1 : "));
  EXPECT_THAT(Text(r, "ppRInfo22").toStdString(), HasSubstr("Mesure n°2 : "));
  EXPECT_FALSE(Find<report::Label>(r, "ppSurface0").visible) << "no values in mode 2";
}

// The practice header, the block, the French captions and the date as the practice
// writes it, on the printed page; the page looked at through pdftoppm.
TEST_P(Composer, ComposedPageToPdfWithItsTextsAndItsPicture) {
  StartComposer();
  Load(1, kStatic, 'S');
  ASSERT_TRUE(composer_->shRapport_DragDrop(0, 7));
  // For a static measurement the results take two frames, here 2 and 3, which leaves frame 5 free
  // for the patient note.
  ASSERT_TRUE(composer_->shRapport_DragDrop(2, 22));
  ASSERT_TRUE(composer_->shRapport_DragDrop(5, 19));
  PrintedPdfs printed;
  composer_->PrintReport();
  ASSERT_EQ(printed.count(), 1);
  const std::string text = pdfText(printed.last()).toStdString();
  EXPECT_THAT(text, HasSubstr("MARTIN"));
  EXPECT_THAT(text, HasSubstr("14/03/2026"));
  EXPECT_THAT(text, HasSubstr("Surface :"));
  EXPECT_THAT(text, HasSubstr("Note patient"));
  EXPECT_THAT(text, HasSubstr("Hallux valgus"));
  EXPECT_THAT(text, HasSubstr("Résultats"));
  // The text of the page is checked through the PDF's words, but a picture can only be seen in the
  // rendered page. The rectangle starts at (15, 152), the corner of frame 0.
  EXPECT_GT(ColouredPixels(printed.last(), QRectF(15, 152, 350, 200)), 50)
      << "the pressure map drawn in frame 0";

  SCOPED_TRACE("print-and-attach of the composer's page");
  const QString attached = folder_.filePath("REPORT_1.pdf");
  QString error;
  ASSERT_TRUE(reports().PrintToPdf("ppPizza", attached, &error)) << error.toStdString();
  EXPECT_THAT(pdfText(attached).toStdString(), HasSubstr("Note patient"));
}

// Values of the posture results coloured by their norm; the length over a surface of 0.
TEST_P(Composer, PostureValuesOutsideTheirNormPrintBoldAndRed) {
  StartComposer();
  Load(1, kStatic, 'S');
  TMesureSlot& s = model_->Slot(1);
  // The static slot is turned into a posture one by hand, with values chosen for the checks: the
  // length at index 0, the surface at 1 and the mean X at 11.
  s.Kind = MeasureKind::Posture;
  s.PostureStats.Value[0] = 310.5f;
  s.PostureStats.Value[1] = 0;
  s.PostureStats.Value[11] = 4.2f;
  PostureServices services = CurrentPostureServices();
  // The services are shared by the whole program, so a copy is kept to put back once the page is
  // filled.
  const PostureServices saved = services;
  services.inNorm = [](int, int parameter, double) { return parameter != 1; };  // length out
  SetPostureServices(services);
  auto calculs = std::make_unique<TfmCalculs>(config_, data());
  // The plain pointer is taken before the window is moved into the application, which owns it from
  // then on.
  const TfmCalculs* window = calculs.get();
  app_->AdoptWindow("TfmCalculs", std::move(calculs));
  ASSERT_TRUE(composer_->shRapport_DragDrop(0, 64));
  ASSERT_TRUE(composer_->shRapport_DragDrop(2, 22));
  const report::Report* r = pizza().PreparePizzaReport(1);
  // Restored before the next ASSERT, which leaves the test when it fails and would let the altered
  // norm reach later tests.
  SetPostureServices(saved);
  ASSERT_NE(r, nullptr);
  const auto& length = Find<report::Label>(*r, "ppLength_R641");
  EXPECT_EQ(length.text, "310.5");
  EXPECT_TRUE(length.font.bold());
  EXPECT_EQ(length.color, QColor(Qt::red));
  const auto& mean = Find<report::Label>(*r, "ppXAvg_R641");
  EXPECT_EQ(mean.text, "4.2");
  EXPECT_FALSE(mean.font.bold());
  EXPECT_EQ(mean.color, QColor(Qt::black));
  // The length over the surface would be 310.5 / 0, so the page prints "#" in place of a number.
  EXPECT_EQ(Text(*r, "ppR22PLS"), "#");
  const QTableWidgetItem* surface = window->control<QTableWidget>("sgVal")->verticalHeaderItem(0);
  ASSERT_NE(surface, nullptr);
  EXPECT_FALSE(surface->text().isEmpty());
  EXPECT_EQ(Text(*r, "ppLabSurf_R64"), surface->text() + " :") << "the row title of the grid";
  EXPECT_TRUE(Find<report::SubReport>(*r, "ppR22P").visible);
  EXPECT_TRUE(Find<report::SubReport>(*r, "ppR64").visible);
}

// Mode 0 on the right foot's slot of pair 2: the footprint and the results of slot 3.
TEST_P(Composer, ModeZeroOnADynamicPairTakesItsFirstSlot) {
  StartComposer("step");
  ASSERT_GE(LoadDynamic(1, 50, 3), 1);
  // Pair 2 fills slots 3 and 4. The current slot is set before UpdatePalette, which sizes the
  // items for the kind of measurement found there.
  model_->CurrentSlot = 4;
  composer_->UpdatePalette();
  EXPECT_EQ(Picture(22)->width(), 70) << "one frame wide for a dynamic measurement";
  ASSERT_TRUE(composer_->shRapport_DragDrop(0, 7));
  // A right-hand frame takes the results here because they are one frame wide for a dynamic
  // measurement; the static ones, two wide, are refused there.
  ASSERT_TRUE(composer_->shRapport_DragDrop(3, 22));
  const report::Report* r = pizza().PreparePizzaReport(1);
  ASSERT_NE(r, nullptr);
  const TMesureSlot& s = model_->Slot(3);
  const FootResultTexts left = FootResults(s.AcqKey, s.CurrentImage, 1, config_.Units);
  EXPECT_EQ(Text(*r, "ppSurface0"), left.surface);
  EXPECT_EQ(Text(*r, "ppPmax0"), left.maxPressure);
  EXPECT_EQ(Text(*r, "ppSurfPG_R22D"), left.surface);
  EXPECT_TRUE(Find<report::SubReport>(*r, "ppR22D").visible);
  // Frame 3 is in the second row and the right column: from frame 0 at (15, 152) that is 355 to
  // the right and 251 down.
  EXPECT_EQ(Find<report::SubReport>(*r, "ppR22D").bounds.topLeft(), QPointF(370, 403));
  EXPECT_FALSE(Find<report::Picture>(*r, "ppImg0").image.isNull());
}

// Settled: the two-measurement results with one measurement ticked leave the second
// column empty; the results item of a walkway measurement prints nothing.
TEST_P(Composer, OneTickedMeasurementAndAWalkwayResultsItem) {
  StartComposer();
  Load(1, kStatic, 'S');
  model_->Slot(1).PostureStats.Value[1] = 12.5f;
  composer_->SetPrintMode(2);
  ASSERT_TRUE(composer_->shRapport_DragDrop(1, 26));
  // The choices are set directly, as the choice window would leave them; 0 stands for no second
  // measurement.
  pizza().FirstChoice = 1;
  pizza().SecondChoice = 0;
  const report::Report* r = pizza().PreparePizzaReport(1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Text(*r, "ppSurf_R261"), "12.5");
  EXPECT_EQ(Text(*r, "ppSurf_R262"), "");
  EXPECT_EQ(Find<report::SubReport>(*r, "ppR26").bounds.topLeft(), QPointF(370, 152));

  composer_->SetPrintMode(0);
  // The kind is changed on the loaded slot. The item can still be dropped on the page, but none of
  // its five sub-reports may show.
  model_->Slot(1).Kind = MeasureKind::Walkway;
  ASSERT_TRUE(composer_->shRapport_DragDrop(0, 22));
  r = pizza().PreparePizzaReport(1);
  for (const char* name : {"ppR22S", "ppR22D", "ppR22P", "ppR22C", "ppR25D"})
    EXPECT_FALSE(Find<report::SubReport>(*r, name).visible) << name;
}

// Runs the tests above once for each database engine.
INSTANTIATE_PROGRAM_DB_TEST(Composer);

}  // namespace
}  // namespace vard99::testing
