// The image mosaic, the 3D view and the print at scale 1:1 on the started library, with
// the pages they print, on both engines.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <filesystem>

#include "footprint/mosaic_paging.h"
#include "footprint/tests/footprint_fixture.h"
#include "footprint/tfm_3d.h"
#include "footprint/tfm_mosaiq.h"
#include "footprint/tfm_real_size.h"
#include "platform/files.h"
#include "platform/report/report.h"
#include "platform/report/tests/pdf_tools.h"
#include "reports/measure_reports.h"
#include "reports/tf_print.h"
#include "shell/library_picture.h"
#include "shell/library_switches.h"
#include "shell/tf_confirm.h"

namespace vard99::testing {
namespace {

namespace report = platform::report;

class FootprintDetailWindows : public FootprintTest {
 protected:
  // A mosaic window on the current slot, prepared and laid out at 800 x 600 pixels of
  // thumbnails, shown beside the test (not modally).
  TfmMosaiq* OpenMosaic() {
    // The window frees itself once closed, so no smart pointer owns it here; mosaic_ is a QPointer
    // that turns null by itself.
    auto* mosaic = new TfmMosaiq(config_, *model_, &data());
    mosaic->resize(1100, 700);
    mosaic->Prepare();
    mosaic->show();
    // The pending show, layout and paint events run here, so that the box has its size and picture
    // before a test reads cells or colours.
    QCoreApplication::processEvents();
    mosaic_ = mosaic;
    return mosaic;
  }
  void TearDown() override {
    // A test may have closed the window already, hence the null check. It must go before
    // FootprintTest::TearDown resets model_, to which the window holds a reference.
    if (mosaic_) mosaic_->close();
    QCoreApplication::processEvents();
    FootprintTest::TearDown();
  }
  // The centre of image `image`'s cell in the mosaic's grid.
  QPoint CellCentre(TfmMosaiq& w, int image) {
    auto* box = w.control<QWidget>("pbMos");
    // The cell depends on the box size and the range now shown, so the position has to be worked
    // out again after zooming or paging.
    const mosaic::Cell c = mosaic::CellOf(image, box->width(), box->height(), w.Range());
    return {c.left + c.width / 2, c.top + c.height / 2};
  }
  void ClickCell(TfmMosaiq& w, int image, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(w.control<QWidget>("pbMos"), Qt::LeftButton, keys, CellCentre(w, image));
  }
  mosaic::Marks Marks(int32_t key, uint8_t foot) {
    // The library fills the four marks in order: first image, the two clicked phase limits, last
    // image. After a reset they read -1.
    mosaic::Marks m{};
    VDGetTimeDyn(key, foot, &m[0], &m[1], &m[2], &m[3]);
    return m;
  }
  QString Text(QWidget& w, const char* label) { return w.findChild<QLabel*>(label)->text(); }

  QPointer<TfmMosaiq> mosaic_;
};

TEST_P(FootprintDetailWindows, TheMosaicPagesAndZoomsThroughTheImages) {
  Start("step");
  Load(1, kDynamic, 'D');
  const int count = VDNbImg(model_->Slot(1).AcqKey);
  ASSERT_GE(count, 10);
  // The window replaces the slot's image count while it is open, so the old value is kept here to
  // check that closing restores it.
  const int before = model_->Slot(1).ImageCount;
  TfmMosaiq& w = *OpenMosaic();
  EXPECT_EQ(model_->Slot(1).ImageCount, count) << "the library's count while open";
  const mosaic::Range opening = mosaic::Opening(count);
  EXPECT_EQ(w.Range().n, opening.n);
  EXPECT_EQ(w.Range().last, opening.last);
  EXPECT_FALSE(w.control<QWidget>("B_ZoomOut")->isEnabled());
  EXPECT_TRUE(w.control<QWidget>("B_LeftFoot")->isVisible()) << "a dynamic measurement";
  EXPECT_GT(ColourCount(w.control<platform::PaintBox>("pbMos")->image()), 4) << "thumbnails drawn";
  while (w.control<QPushButton>("B_ZoomIn")->isEnabled()) w.control<QPushButton>("B_ZoomIn")->click();
  // The closest zoom is a grid of 2 by 2, images 1 to 4. The next page then starts at 4, the last
  // image of the page before, and going back returns to 1.
  EXPECT_EQ(w.Range().n, 2);
  EXPECT_EQ(w.Range().last, 4);
  w.control<QPushButton>("B_GoNext")->click();
  EXPECT_EQ(w.Range().first, 4) << "one image of overlap";
  w.control<QPushButton>("B_GoPrev")->click();
  EXPECT_EQ(w.Range().first, 1);
  w.close();
  QCoreApplication::processEvents();
  EXPECT_EQ(model_->Slot(1).ImageCount, before) << "the slot's own count comes back";
  EXPECT_TRUE(mosaic_.isNull()) << "freed when closed";
}

// Each thumbnail of a posture sequence writes the load in front of and behind the analysis
// page's split line, as the page computes them for that image; not 0 % in front.
TEST_P(FootprintDetailWindows, APostureMosaicSplitsEachImagesLoadAtThePagesLine) {
  Start("standing");
  Load(1, kSequence, 'P');
  model_->SplitRatio = 0.5f;
  // The load shares are written when the page shows them (its option 24).
  LibrarySwitches::Set(LibrarySwitch::LoadDistribution, 1);
  TfmMosaiq& w = *OpenMosaic();
  auto* box = w.control<platform::PaintBox>("pbMos");
  // A deep copy, because the box is drawn again below at another split line and this picture must
  // stay as it was.
  const QImage shown = box->image().copy();
  // The same range drawn by the library at a split line, into a box of the same size.
  const auto drawnAt = [&](float split) {
    // The reference picture needs the same size, white ground and image range as the window's box;
    // any other difference would break the pixel by pixel comparison and hide the effect of the
    // split.
    platform::PaintBox other;
    other.resize(box->size());
    other.ensureSize();
    other.image().fill(Qt::white);
    PictureRequest r;
    r.kind = PictureKind::Mosaic;
    r.tools = PictureTools{0, split, true};
    r.key = model_->Slot(1).AcqKey;
    r.image = w.Range().first;
    r.last = w.Range().last;
    EXPECT_EQ(DrawPicture(other, r), 1);
    return other.image().copy();
  };
  EXPECT_TRUE(shown == drawnAt(0.5f)) << "split at the page's line";
  EXPECT_FALSE(shown == drawnAt(0.0f)) << "not everything counted behind the line";
  // The page's line moved: the thumbnails follow it.
  model_->SplitRatio = 0.3f;
  // The picture is compared at once, without returning to the event loop, so the redraw is asked
  // for directly.
  box->drawNow();
  EXPECT_TRUE(box->image() == drawnAt(0.3f));
  LibrarySwitches::Set(LibrarySwitch::LoadDistribution, 0);
}

TEST_P(FootprintDetailWindows, ClicksMarkTheGaitPhasesUntilTheyAreCleared) {
  Start("step");
  Load(1, kDynamic, 'D');
  const int32_t key = model_->Slot(1).AcqKey;
  TfmMosaiq& w = *OpenMosaic();
  // The marks are cleared first so that the next two clicks land on the inner marks, whatever the
  // recording had set.
  w.btRAZClick();
  ClickCell(w, 3);
  ClickCell(w, 6);
  const int count = model_->Slot(1).ImageCount;
  // Two clicks complete the set: 3 and 6 are the clicked limits, while the outer marks are filled
  // in as image 1 and the last image.
  EXPECT_EQ(Marks(key, 1), (mosaic::Marks{1, 3, 6, count}));
  // The expected texts come from the same marks and the recording's image delay, so the labels are
  // checked against the paging functions and not against fixed times.
  const mosaic::PhaseTexts texts = mosaic::PhaseTextsOf({1, 3, 6, count}, VDGetDelaiImage(key), count);
  EXPECT_EQ(Text(w, "stT2").toStdString(), texts.time[1]);
  EXPECT_EQ(Text(w, "stPH1PC").toStdString(), texts.phasePercent[0]);
  ClickCell(w, 8);
  EXPECT_EQ(Marks(key, 1), (mosaic::Marks{1, 3, 6, count})) << "a further click is ignored";
  w.control<QPushButton>("btRAZ")->click();
  EXPECT_EQ(Marks(key, 1), (mosaic::Marks{-1, -1, -1, -1}));
  EXPECT_EQ(Text(w, "stT1"), QString());
}

TEST_P(FootprintDetailWindows, NineImagesAtMostArePickedAndTheMosaicPagePrintsThem) {
  Start("step");
  Load(1, kDynamic, 'D');
  config_.EditionCode = 2;
  TfmMosaiq& w = *OpenMosaic();
  ASSERT_TRUE(w.control<QWidget>("P_Select")->isVisible());
  // From here a click on a cell picks the image for printing; in the other mode the same click
  // sets a gait phase mark.
  w.control<QRadioButton>("rbImg")->click();
  for (int image = 1; image <= 3; ++image) ClickCell(w, image);
  EXPECT_EQ(Text(w, "StaticText3"), "3");
  TF_Print print(config_, true);
  MeasureReports& reports = print.Reports();
  // The reports read the measurement and the tables through these two pointers, so both are set
  // before a report is prepared.
  reports.setMeasures(model_.get());
  reports.setData(&data());
  report::Report* r = reports.PrepareMosaicReport(w);
  ASSERT_NE(r, nullptr);
  for (int n = 1; n <= 9; ++n) {
    auto* cell = r->find<report::Picture>(QStringLiteral("ppMos%1").arg(n));
    // The page has nine picture cells; with three images picked, cells 1 to 3 show and 4 to 9 are
    // hidden.
    EXPECT_EQ(cell->visible, n <= 3) << n;
    if (n <= 3) {
      EXPECT_FALSE(cell->image.isNull()) << n;
    }
  }
  EXPECT_FALSE(r->find<report::Picture>("ppMosaicImg")->visible) << "the big picture is hidden";
  EXPECT_TRUE(r->find<report::Label>("ppMosaicT1")->visible) << "a dynamic measurement's phases";
  // Images 4 to 9 fill the six free places after the first three; image 10 finds none and leaves
  // the selection at nine.
  for (int image = 4; image <= 10; ++image) ClickCell(w, image);
  EXPECT_EQ(w.PrintSelection().size(), 9u) << "a tenth image is refused";
  // This takes away the latest pick, so the ninth label empties and the earlier ones keep their
  // images.
  w.control<QPushButton>("B_Delete")->click();
  EXPECT_EQ(Text(w, "StaticText9"), QString());
  w.control<QPushButton>("B_Delete_All")->click();
  EXPECT_TRUE(w.PrintSelection().empty());
  // The report is prepared again because its cells follow the selection at that moment. With
  // nothing picked, the big picture of the whole range takes the place of the cells.
  r = reports.PrepareMosaicReport(w);
  EXPECT_TRUE(r->find<report::Picture>("ppMosaicImg")->visible);
  EXPECT_FALSE(r->find<report::Picture>("ppMosaicImg")->image.isNull()) << "the whole range";
}

TEST_P(FootprintDetailWindows, AnIntermediateSequenceBecomesAMeasurementOfItsOwn) {
  Start("step");
  const MeasureRows rows = Load(1, kDynamic, 'D');
  app_->AdoptWindow("TF_Confirm", std::make_unique<TF_Confirm>(config_));
  TfmMosaiq& w = *OpenMosaic();
  auto* box = w.control<QWidget>("pbMos");
  // With Ctrl held, a drag selects a range instead of marking a phase: the press on image 5 starts
  // it and the release on image 9 ends it.
  QTest::mousePress(box, Qt::LeftButton, Qt::ControlModifier, CellCentre(w, 5));
  QTest::mouseMove(box, CellCentre(w, 7));
  QTest::mouseRelease(box, Qt::LeftButton, Qt::ControlModifier, CellCentre(w, 9));
  EXPECT_EQ(Text(w, "stPG"), "5-9");
  ASSERT_TRUE(w.control<QWidget>("btSequence")->isEnabled());
  EXPECT_TRUE(w.control<platform::PaintBox>("pbMos")->hasTransient()) << "the range's frames";
  const auto before = texts("SELECT \"PK_MES\" FROM \"Mesure\"", {});
  // The answer is set before the click, since the question is asked and answered inside the click
  // itself.
  home_.responder.answer(platform::Answer::Cancel);
  w.control<QPushButton>("btSequence")->click();
  EXPECT_EQ(texts("SELECT \"PK_MES\" FROM \"Mesure\"", {}).size(), before.size()) << "refused";
  home_.responder.answer(platform::Answer::Ok);
  w.control<QPushButton>("btSequence")->click();
  EXPECT_EQ(home_.responder.asked().back().text, "Confirmez la création d'une phase intermédiaire");
  // The source recording does not carry the POST_SEQ flag, so this query finds the extracted
  // measurement alone. The assertion on the count also guards the index 0 below.
  const auto notes = texts("SELECT \"NOTE\" FROM \"Mesure\" WHERE \"POST_SEQ\" = ?", {true});
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("Extrait de " + model_->Slot(1).MeasureTime + " : Img 5 à 9"), std::string::npos)
      << notes[0];
  const auto exam = texts("SELECT \"FK_EXA\" FROM \"Mesure\" WHERE \"POST_SEQ\" = ?", {true});
  // The extract is filed under the examination of the recording it was cut from.
  EXPECT_EQ(exam[0], std::to_string(rows.exam));
}

TEST_P(FootprintDetailWindows, TheSurfaceDoublesTheImageAndTurnsByQuarterTurns) {
  Start("standing");
  Load(1, kStatic, 'S');
  Tfm3D view(config_, *model_, &data());
  EXPECT_EQ(view.ShowModal(nullptr), 0) << "prepared only";
  EXPECT_FALSE(view.isVisible());
  const int32_t size = VDSize(model_->Slot(1).AcqKey);
  const int rows = model_->Slot(1).PlateRows;
  ASSERT_GT(size, 0);
  // Both sides are doubled, so the cells grow fourfold: a plate image of 10 rows and 8 columns, 80
  // cells, becomes 20 by 16, or 320. The columns come from the image size divided by the rows.
  EXPECT_EQ(view.Doubled().width * view.Doubled().height, 4 * rows * (size / rows));
  EXPECT_EQ(view.SurfacePoints().across, view.Doubled().width - 1);
  EXPECT_EQ(view.Threshold(), VDGetConfiguration(40));
  int highest = 0;
  // Surface points count from 1 in both directions, up to and including the limits of
  // SurfacePoints.
  for (int z = 1; z <= view.SurfacePoints().deep; ++z)
    for (int x = 1; x <= view.SurfacePoints().across; ++x) highest = std::max(highest, view.Series1GetYValue(x, z));
  EXPECT_GT(highest, view.Threshold()) << "the standing feet";
  for (int i = 0; i < 4; ++i) view.control<QPushButton>("B_RotRight")->click();
  // The orientation wraps at four: four quarter turns to the right come back to 0, and one to the
  // left from 0 gives 3.
  EXPECT_EQ(view.Orientation(), 0);
  view.control<QPushButton>("B_RotLeft")->click();
  EXPECT_EQ(view.Orientation(), 3);
  view.control<QSlider>("tbHeight")->setValue(100);
  // The slider works in reverse, a higher position giving a lower maximum and so a taller surface.
  // Both checks fit 1010 - 10 * position: 10 at 100 and 910 at 10.
  EXPECT_EQ(view.HeightMaximum(), 10);
  view.control<QSlider>("tbHeight")->setValue(10);
  EXPECT_EQ(view.HeightMaximum(), 910);
  // The view itself was never shown, so isVisible would be false for every control; isHidden tells
  // whether the panel was hidden on purpose.
  EXPECT_TRUE(view.control<QWidget>("P_Anime")->isHidden()) << "a static measurement";
}

TEST_P(FootprintDetailWindows, TheSurfaceOfADynamicMeasurementTellsItsImage) {
  Start("step");
  Load(1, kDynamic, 'D');
  TMesureSlot& s = model_->Slot(1);
  Tfm3D view(config_, *model_, &data());
  view.SetMode(1);
  // One past the last image stands for the whole footprint: the counter then shows G in place of a
  // number, and no time is given.
  s.CurrentImage = s.ImageCount + 1;
  view.ShowModal(nullptr);
  EXPECT_EQ(Text(view, "L_nbImg"), QStringLiteral("G/%1").arg(s.ImageCount));
  EXPECT_EQ(Text(view, "L_Time"), QString());
  view.control<QPushButton>("B_Prem_Img")->click();
  EXPECT_EQ(s.CurrentImage, 1);
  EXPECT_EQ(Text(view, "L_nbImg"), QStringLiteral("1/%1").arg(s.ImageCount));
  // The time of image 1 is one image's share of the duration: 1000 ms over 50 images would give 20
  // ms.
  EXPECT_EQ(Text(view, "L_Time"), QStringLiteral("%1 ms").arg(s.DurationMs / s.ImageCount));
}

TEST_P(FootprintDetailWindows, TheRealSizeRectangleKeepsToThePaperAndThePanel) {
  Start("standing");
  Load(1, kStatic, 'S');
  auto* w = new TfmRealSize(config_, *model_, &data());
  QPointer<TfmRealSize> alive(w);
  w->Prepare();
  const float scale = w->Scale();
  // The rectangle starts as the full printable 190 x 277 mm, turned into panel pixels by the scale
  // and placed at the top left.
  EXPECT_EQ(w->Rectangle(), QRect(0, 0, qRound(190 * scale), qRound(277 * scale)));
  auto* width = w->control<QLineEdit>("DimX");
  width->clear();
  QTest::keyClicks(width, "500");
  EXPECT_EQ(width->text(), "190") << "set back to the paper's width";
  // Three backspaces remove the 277 before 100 is typed, as the keys go to the end of the existing
  // text.
  QTest::keyClicks(w->control<QLineEdit>("DimY"), "\b\b\b100");
  EXPECT_EQ(w->Rectangle().height(), qRound(100 * scale));
  // Dragged by its inside, never past the panel's top left.
  auto* box = w->control<QWidget>("pbDessin");
  // The drag keeps the offset of the press: from (10, 10) to (40, 30) moves the corner to (30,
  // 20). Moving to (2, 3) would put it at (-8, -7), so it is held at (0, 0).
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(box, QPoint(40, 30));
  EXPECT_EQ(w->Rectangle().topLeft(), QPoint(30, 20));
  QTest::mouseMove(box, QPoint(2, 3));
  EXPECT_EQ(w->Rectangle().topLeft(), QPoint(0, 0));
  QTest::mouseMove(box, QPoint(60, 50));
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(60, 50));
  w->findChild<QRadioButton*>("rgFormats_2")->click();
  // A change of format drops the dragged position and the typed height, and the spin box takes the
  // new paper's limit.
  EXPECT_EQ(w->Rectangle(), QRect(0, 0, qRound(277 * scale), qRound(400 * scale)));
  EXPECT_EQ(w->control<QSpinBox>("UpDownY")->maximum(), 400);
  w->reject();
  // Closing the window only posts its deletion. No event loop runs here, so the posted deletions
  // are carried out by hand before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

TEST_P(FootprintDetailWindows, TheCutPicturePrintsAtScaleOneToOne) {
  Start("standing");
  const MeasureRows rows = Load(1, kStatic, 'S');
  // A plate 400 mm wide: its sensors stay, their pitch grows.
  const int plate = VDGetPlateMeasure();
  // The width is the number of sensors times their pitch, so 40 sensors would get 10 mm each.
  // Writing 400.0 keeps the division from being cut to a whole number.
  ASSERT_TRUE(db().execute("UPDATE \"Plates\" SET \"DimCapX\" = 400.0 / \"NbCapX\" WHERE \"ID_Pla\" = " +
                           std::to_string(plate)).ok());
  // The row was changed by direct SQL, so the open table is read again before the window takes the
  // plate's width from it.
  ASSERT_TRUE(data().tPlate.refresh().ok());
  ASSERT_TRUE(db().execute("UPDATE \"Examen\" SET \"POINTURE\" = '39' WHERE \"PK_EXA\" = " +
                           std::to_string(rows.exam)).ok());
  auto* w = new TfmRealSize(config_, *model_, &data());
  w->Prepare();
  EXPECT_EQ(w->PlateWidthMm(), 400);
  EXPECT_EQ(w->control<QLabel>("Label1")->text(), "400 mm / 400 mm");
  w->btPrintClick();
  EXPECT_FALSE(platform::findFileNoCase(std::filesystem::current_path(), "_SYSTEM.BMP")) << "removed";
  const QImage cut = w->LastCut();
  ASSERT_FALSE(cut.isNull());
  // 190 mm at 3.78 pixels a millimetre is about 718 pixels, and 277 mm about 1047; the tolerance
  // of 1 mm allows for rounding to whole pixels.
  EXPECT_NEAR(cut.width() / 3.78, 190, 1) << "190 x 277 mm at 3.78 pixels a millimetre";
  EXPECT_NEAR(cut.height() / 3.78, 277, 1);
  TF_Print print(config_, true);
  MeasureReports& reports = print.Reports();
  reports.setMeasures(model_.get());
  reports.setData(&data());
  report::Report* r = reports.PrepareRealSizeReport("ppRealSizeA4P", "ppRealSizeA4PImg", cut);
  ASSERT_NE(r, nullptr);
  // The last 11 characters are exactly the length of "Pointure 39", the shoe size written to the
  // examination above.
  EXPECT_EQ(r->find<report::Label>("ppRealSizeA4PTitle")->text.right(11), "Pointure 39");
  EXPECT_EQ(r->find<report::Label>("ppFooter"), nullptr) << "no practice footer";
  // The process number in the name keeps test programs running side by side from writing to the
  // same file.
  const QString pdf = QDir::temp().filePath(QStringLiteral("real_size_%1.pdf").arg(QCoreApplication::applicationPid()));
  ASSERT_TRUE(r->printToPdf(pdf));
  EXPECT_TRUE(platform::report::testing::pdfText(pdf).contains("Pointure 39"));
  EXPECT_EQ(platform::report::testing::pdfPageCount(pdf), 1);
  // "page num type width height color comp bpc enc interp object ID x-ppi y-ppi ..."
  const QStringList lines = platform::report::testing::run("pdfimages", {"-list", pdf}).split('\n');
  // The first two lines are the column headings and a rule, so the first image stands at index 2.
  ASSERT_GE(lines.size(), 3);
  const QStringList f = lines[2].simplified().split(' ');
  ASSERT_GE(f.size(), 14);
  // Pixels divided by pixels per inch give inches, and 25.4 turns them into millimetres: 718 / 96
  // * 25.4 is about 190. This checks the printed size itself, not just the picture's pixel count.
  EXPECT_NEAR(f[3].toDouble() / f[12].toDouble() * 25.4, 190, 1) << lines[2].toStdString();
  EXPECT_NEAR(f[4].toDouble() / f[13].toDouble() * 25.4, 277, 1) << lines[2].toStdString();
  QFile::remove(pdf);
  w->close();
}

INSTANTIATE_PROGRAM_DB_TEST(FootprintDetailWindows);

}  // namespace
}  // namespace vard99::testing
