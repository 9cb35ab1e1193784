// The measuring tools from the host's side: the six exports, the results each tool
// writes, the memory list, the busy state, the messages the host gets, the rubber band
// over the paint box and the items on every later drawing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

#include "drawing/overlay_layer.h"
#include "drawing/palette.h"
#include "forms/tests/tool_mes_fixture.h"

namespace vardbox::testing {
namespace {

// Drives the measuring tools as a host does: VDMesureInit binds the paint box, a button handler of
// the form chooses a tool, and each VDMesureSet places a point and answers how many are left. The
// last point adds an item to Mesures and a line to cbResults, and a redraw message goes to the
// host. Clicks are in host pixels, 10 to a sensor, and items hold sensor units. Messages() empties
// the queue it returns, so tests call it to drop earlier messages before the step they check.
constexpr uint32_t kRedraw = 32530;
constexpr uint32_t kFocusBack = 32541;
constexpr uint8_t kNormalView = 1;  // the display mode that draws the tool items

class MeasureTools : public ToolMesFixture {
 protected:
  // Needed before the first click of a test: until the box is bound, VDMesureSet answers 0 and
  // places nothing.
  void Bind() { VDMesureInit(&box_, 0xFFFFFF); }
  // Clicks through VDMesureSet: the codes it gave.
  std::vector<int32_t> Clicks(std::initializer_list<std::pair<int32_t, int32_t>> points) {
    // A tool of two points gives 1, 0. A refused click gives 0 as well, so the codes alone do not
    // prove a measurement and the tests also look at Mesures.
    std::vector<int32_t> codes;
    for (const auto& [x, y] : points) codes.push_back(VDMesureSet(x, y));
    return codes;
  }
  // Reads the selected line, not the last one by position. The two agree after a measurement
  // because the new line gets selected.
  std::string LastLine() const { return form_->cbResults->currentText().toStdString(); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < form_->cbResults->count(); ++i)
      lines.push_back(form_->cbResults->itemText(i).toStdString());
    return lines;
  }
  // Every tool button but Annuler, and the other controls a measurement locks.
  std::vector<QWidget*> Locked() const {
    // btnCancel is left out because it works the other way round: it is enabled while these are
    // disabled.
    return {form_->btnLength, form_->BtnArea,  form_->BtnAngle,    form_->btnPressure,
            form_->btnComment, form_->btnZone, form_->btnMark,     form_->btnClear,
            form_->btnClearAll, form_->rbLeft, form_->rbRight,     form_->lvMark};
  }
};

TEST_F(MeasureTools, AClickBeforeTheWindowIsBoundPlacesNothing) {
  form_->btnLengthClick();
  EXPECT_EQ(VDMesureSet(100, 100), 0);
  EXPECT_EQ(VDMesureSet(200, 100), 0);
  EXPECT_TRUE(Mesures.empty());
  EXPECT_EQ(form_->PointsLeft, 2) << "the tool waits for a bound window";
  Bind();
  // The tool chosen before the binding is still waiting, so its first point is taken without
  // another button press.
  EXPECT_EQ(VDMesureSet(100, 100), 1);
}

TEST_F(MeasureTools, EachToolCountsItsPointsDown) {
  Bind();
  form_->btnLengthClick();
  EXPECT_EQ(Clicks({{50, 100}, {150, 100}}), (std::vector<int32_t>{1, 0}));
  ASSERT_EQ(Mesures.size(), 1u);
  EXPECT_EQ(Mesures[0].Kind, kToolLength);
  // One message for the two clicks together: placing the first point asks for no redraw.
  EXPECT_EQ(Messages(), std::vector<uint32_t>{kRedraw});

  form_->BtnAngleClick();
  EXPECT_EQ(Clicks({{100, 200}, {200, 200}, {200, 100}}), (std::vector<int32_t>{2, 1, 0}));
  ASSERT_EQ(Mesures.size(), 2u);
  EXPECT_EQ(Mesures[1].Kind, kToolAngle);
  EXPECT_EQ(VDMesureSet(10, 10), 0) << "no tool active any more";
  EXPECT_EQ(Mesures.size(), 2u);
}

TEST_F(MeasureTools, ResultsAndMemoryLines) {
  Bind();
  // choose holds a pointer to a member function of the form, which std::function calls on the
  // object it is given.
  struct Case {
    const char* name;
    std::function<void(TfmToolMes&)> choose;
    std::vector<std::pair<int32_t, int32_t>> clicks;
    std::string text;
    std::string line;
  };
  // The text of a zone without load keeps its labels and units but has no numbers. Its separators
  // are bare carriage returns.
  const std::string blockWithoutValues = "Surf.  cm²\rP.Max.  g/cm²\rTemps  ms\r  ";
  // Ten pixels are one sensor of 0.5 cm, so 100 pixels read 5.0 cm. The second click of an angle
  // is its vertex: from (200,200) the sides to (300,200) and (174,155) open 120 degrees. The
  // ellipse box is 5 x 3 cm, and pi / 4 * 15 gives 11.78. Zone corners go to the nearest sensor
  // line: 30.3 and 29.8 become 30, 38.7 becomes 39, 35.1 becomes 35.
  const Case cases[] = {
      {"10 columns apart on a line at 5 mm is 5 cm", &TfmToolMes::btnLengthClick,
       {{50, 100}, {150, 100}}, "   5.0 cm", "Longueur/   5.0 cm"},
      {"a right angle", &TfmToolMes::BtnAngleClick, {{100, 200}, {200, 200}, {200, 100}},
       "90.0°", "Angle/90.0°"},
      {"120 degrees, not 60", &TfmToolMes::BtnAngleClick, {{300, 200}, {200, 200}, {174, 155}},
       "120.0°", "Angle/120.0°"},
      {"a straight angle reads 180, not -0", &TfmToolMes::BtnAngleClick,
       {{100, 200}, {200, 200}, {300, 200}}, "180.0°", "Angle/180.0°"},
      {"sides on each other read 0", &TfmToolMes::BtnAngleClick,
       {{300, 200}, {200, 200}, {350, 200}}, "0.0°", "Angle/0.0°"},
      {"a side of no length gives no text", &TfmToolMes::BtnAngleClick,
       {{200, 200}, {200, 200}, {300, 100}}, "", "Angle/"},
      {"the ellipse in 10 x 6 sensors at 5 mm", &TfmToolMes::BtnAreaClick,
       {{100, 100}, {200, 160}}, " 11.78 cm²", "Surf./ 11.78 cm²"},
      {"a zone over an unloaded corner, its corners snapped", &TfmToolMes::btnZoneClick,
       {{303, 298}, {387, 351}}, blockWithoutValues, "Zone/(30/30),(39/35)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Items pile up from case to case, so each case is checked by growth and not by a fixed count.
    const std::size_t before = Mesures.size();
    c.choose(*form_);
    for (const auto& [x, y] : c.clicks) VDMesureSet(x, y);
    // Fatal, because back() would otherwise read the item of an earlier case, or an empty list.
    ASSERT_EQ(Mesures.size(), before + 1);
    EXPECT_EQ(Mesures.back().Text, c.text);
    EXPECT_EQ(LastLine(), c.line);
    EXPECT_EQ(form_->cbResults->currentIndex(), form_->cbResults->count() - 1);
  }
}

TEST_F(MeasureTools, ItemsKeepTheirPointsInSensorUnitsFromThePicturesCorner) {
  // The picture starts at (40, 20) in the host window: 10 pixels a sensor still.
  VDInitDraw(&box_, 20, 40, 20 + kToolPixels, 40 + kToolPixels);
  Bind();
  form_->rbLeft->setChecked(true);
  form_->BtnAngleClick();
  // The corner is taken off before dividing by 10: (45 - 40) / 10 is 0.5 and (20 - 20) / 10 is 0.
  // An angle stores its points backwards, the first click in X3 and Y3, the vertex in X2 and Y2,
  // the last click in X1.
  Clicks({{45, 20}, {140, 120}, {240, 20}});
  ASSERT_EQ(Mesures.size(), 1u);
  const TMesureItem& item = Mesures[0];
  EXPECT_DOUBLE_EQ(item.X3, 0.5);
  EXPECT_DOUBLE_EQ(item.Y3, 0);
  EXPECT_DOUBLE_EQ(item.X2, 10);
  EXPECT_DOUBLE_EQ(item.Y2, 10);
  EXPECT_DOUBLE_EQ(item.X1, 20);
  EXPECT_EQ(item.Tag, kAlignRight) << "rbLeft writes the text ending at its point";
}

TEST_F(MeasureTools, ALoadedZoneGivesItsSurfacePeakAndContactTime) {
  Bind();
  form_->btnZoneClick();
  // Columns 12..21 and lines 8..31 hold the footprint in three of the four images.
  Clicks({{Px(kFootColumn), Px(kFootLine)},
          {Px(kFootColumn + kFootWidth), Px(kFootLine + kFootLength)}});
  ASSERT_EQ(Mesures.size(), 1u);
  const std::string& text = Mesures[0].Text;
  const TAcqui& a = *CurrentAcqui;
  uint8_t peak = 0;
  // The peak over the first DimImage values, which are those of the first image.
  for (int i = 0; i < a.DimImage; ++i) peak = std::max(peak, a.Images[i]);
  // The raw peak is scaled by the recording's pressure weight over its load sum. The cast makes
  // the division a floating one, so no fraction is lost before the formatting.
  const double pressure = static_cast<double>(peak) * a.Results[0].WeightPressure / a.MaxLoadSum;
  const std::string surface = FormatNumber("%5.0f", 60);  // 240 sensors of 0.25 cm²
  // The separators are mixed and compared exactly: a carriage return with line feed after the
  // surface, bare carriage returns after that. The 60 ms cover three loaded images, 20 ms for
  // each.
  EXPECT_EQ(text, "Surf. " + surface + " cm²\r\nP.Max. " + FormatNumber("%5.0f", pressure) +
                      " g/cm²\rTemps    60 ms\r ");
}

TEST_F(MeasureTools, ThePressureToolShowsTheValueAndPlacesItsLabel) {
  Bind();
  form_->btnPressureClick();
  // The extra 5 pixels put the click in the middle of a sensor, away from the border where
  // rounding could pick its neighbour.
  const int32_t x = Px(kFootColumn + 2) + 5, y = Px(kFootLine + 3) + 5;
  EXPECT_EQ(VDMesureSet(x, y), 1);
  const double v = VDGetValue(kToolKey, 1, 0, x, y);
  // Without a loaded sensor under the click, the comparisons below would prove nothing about the
  // value.
  ASSERT_GT(v, 0);
  const std::string shown = FormatNumber("%5.0f", v) + " g/cm²";
  EXPECT_EQ(form_->mRes->toPlainText().toStdString(), shown);
  // The second click only places the label. The value stays that of the first point, though the
  // label lies 60 pixels to the right and 40 up.
  EXPECT_EQ(VDMesureSet(x + 60, y - 40), 0);
  ASSERT_EQ(Mesures.size(), 1u);
  // The item's text ends with a line break, which the line in the memory list does not carry.
  EXPECT_EQ(Mesures[0].Text, shown + "\r\n");
  EXPECT_EQ(LastLine(), "Pression/" + shown);
  EXPECT_TRUE(form_->mRes->toPlainText().isEmpty());
}

TEST_F(MeasureTools, ACommentJoinsTheCommentListOnce) {
  Bind();
  // The same comment is measured twice: two items result, but the list of comments keeps one
  // entry.
  for (int k = 0; k < 2; ++k) {
    form_->cbComment->setEditText("hallux");
    form_->btnCommentClick();
    Clicks({{100, 100}, {150, 80}});
  }
  ASSERT_EQ(Mesures.size(), 2u);
  EXPECT_EQ(Mesures[1].Text, "hallux");
  EXPECT_EQ(LastLine(), "Commentaire/hallux");
  EXPECT_EQ(form_->cbComment->count(), 1);
}

TEST_F(MeasureTools, WithoutARectangleOrAPlateGridAClickPlacesNothing) {
  Bind();
  // An empty rectangle gives no scale from pixels to sensors, so clicks and moves have to be
  // ignored.
  VDInitDraw(&box_, 0, 0, 0, 0);
  form_->btnLengthClick();
  EXPECT_EQ(Clicks({{10, 10}, {20, 20}}), (std::vector<int32_t>{0, 0}));
  VDMesureMove(30, 30);
  EXPECT_TRUE(Mesures.empty());

  // The rectangle is put back first, so that the plate without columns is what this half tests.
  VDInitDraw(&box_, 0, 0, kToolPixels, kToolPixels);
  CurrentAcqui->Plate.NbCapX = 0;  // no acquisition held
  EXPECT_EQ(Clicks({{10, 10}, {20, 20}}), (std::vector<int32_t>{0, 0}));
  EXPECT_TRUE(Mesures.empty());
}

TEST_F(MeasureTools, CoordinatesAreTheLow16BitsUnsigned) {
  Bind();
  form_->btnLengthClick();
  // Only the low 16 bits count: 0x10000 + 50 is read as 50 and gives 5 sensors, 0x30000 + 100 is
  // read as 100 and gives 10. A length keeps its first click in X2 and Y2.
  VDMesureSet(0x10000 + 50, 0x30000 + 100);
  VDMesureSet(150, 100);
  ASSERT_EQ(Mesures.size(), 1u);
  EXPECT_DOUBLE_EQ(Mesures[0].X2, 5);
  EXPECT_DOUBLE_EQ(Mesures[0].Y2, 10);
}

TEST_F(MeasureTools, ShowKeepsOrRemovesTheItems) {
  VDMesureShow(1);
  EXPECT_FALSE(form_->isVisible()) << "not before the window is bound";
  Bind();
  form_->btnLengthClick();
  Clicks({{50, 100}, {150, 100}});
  // Drops the redraw of the measurement, so that the empty queue below speaks for VDMesureShow(0)
  // alone.
  Messages();
  VDMesureShow(0);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(form_->pos(), QPoint(20, 255));
  EXPECT_EQ(Mesures.size(), 1u);
  EXPECT_TRUE(Messages().empty());
  // A nonzero argument removes the items and their lines and asks for a redraw; 0 left both as
  // they were.
  VDMesureShow(1);
  EXPECT_TRUE(Mesures.empty());
  EXPECT_EQ(form_->cbResults->count(), 0);
  EXPECT_EQ(Messages(), std::vector<uint32_t>{kRedraw});
}

TEST_F(MeasureTools, HideAbandonsTheMeasurementAndClearRemovesTheItems) {
  Bind();
  VDMesureShow(0);
  form_->btnLengthClick();
  Clicks({{50, 100}, {150, 100}});
  form_->BtnAngleClick();
  EXPECT_EQ(VDMesureSet(100, 100), 2);
  VDMesureHide();
  EXPECT_FALSE(form_->isVisible());
  // Hiding dropped the angle after its first point. These clicks answer 0 because no tool is
  // active, and not because an angle was completed, as the count of items shows.
  EXPECT_EQ(VDMesureSet(200, 100), 0);
  EXPECT_EQ(VDMesureSet(200, 200), 0);
  EXPECT_EQ(Mesures.size(), 1u);
  form_->btnLengthClick();
  EXPECT_EQ(VDMesureSet(200, 100), 1) << "a tool chosen again";

  // Called with one point of a length already placed, to show that clearing also ends the
  // measurement under way.
  VDMesureClear();
  EXPECT_TRUE(Mesures.empty());
  EXPECT_EQ(form_->cbResults->count(), 0);
  EXPECT_EQ(VDMesureSet(200, 200), 0) << "the tool in progress is cancelled";
}

TEST_F(MeasureTools, EffacerRemovesTheSelectedLineAndItsItem) {
  Bind();
  for (int y : {100, 200, 300}) {
    form_->btnLengthClick();
    // The lengths are 50, 100 and 150 pixels, so 2.5, 5.0 and 7.5 cm. The three lines differ, and
    // the comparison below can tell which one went.
    Clicks({{50, y}, {50 + y / 2, y}});
  }
  const std::vector<std::string> lines = Lines();
  Messages();

  form_->cbResults->setCurrentIndex(-1);
  form_->btnClearClick();
  EXPECT_EQ(Mesures.size(), 3u) << "no line selected: nothing";
  EXPECT_TRUE(Messages().empty());

  form_->cbResults->setCurrentIndex(1);
  form_->btnClearClick();
  EXPECT_EQ(Lines(), (std::vector<std::string>{lines[0], lines[2]}));
  ASSERT_EQ(Mesures.size(), 2u);
  // The line at 300 pixels is 30 sensors down. Finding it at index 1 shows that the item removed
  // was the one belonging to the selected line.
  EXPECT_DOUBLE_EQ(Mesures[1].Y1, 30) << "the third item stays, the second went";
  EXPECT_EQ(form_->cbResults->currentIndex(), 1) << "the last line is selected";
  EXPECT_EQ(Messages(), std::vector<uint32_t>{kRedraw});

  // No index is set between these calls: each removal selects the last remaining line, so two
  // presses empty the list.
  form_->btnClearClick();
  form_->btnClearClick();
  EXPECT_TRUE(Mesures.empty());
  EXPECT_EQ(form_->cbResults->count(), 0);
  EXPECT_EQ(form_->cbResults->currentIndex(), -1) << "the list is left without selection";

  form_->btnLengthClick();
  Clicks({{50, 100}, {150, 100}});
  Messages();
  form_->btnClearAllClick();
  EXPECT_TRUE(Mesures.empty());
  EXPECT_EQ(Messages(), std::vector<uint32_t>{kRedraw});
}

TEST_F(MeasureTools, AChosenToolLocksTheOtherControlsUntilItsLastPointOrAnnuler) {
  Bind();
  EXPECT_FALSE(form_->btnCancel->isEnabled()) << "Annuler is off at start";
  // True only when every listed control is off and Annuler is on. It is not the plain opposite of
  // free below: a half locked window fails both.
  const auto locked = [&] {
    for (QWidget* w : Locked())
      if (w->isEnabled()) return false;
    return form_->btnCancel->isEnabled();
  };
  const auto free = [&] {
    for (QWidget* w : Locked())
      if (!w->isEnabled()) return false;
    return !form_->btnCancel->isEnabled();
  };
  form_->btnZoneClick();
  EXPECT_TRUE(locked());
  VDMesureSet(100, 100);
  EXPECT_TRUE(locked());
  VDMesureSet(200, 200);
  EXPECT_TRUE(free());

  form_->BtnAreaClick();
  VDMesureSet(100, 100);
  Messages();
  form_->btnCancelClick();
  EXPECT_TRUE(free());
  EXPECT_EQ(form_->PointsLeft, 0);
  // A redraw is asked for although no item was added. The one item counted below is the zone
  // measured before.
  EXPECT_EQ(Messages(), std::vector<uint32_t>{kRedraw});
  EXPECT_EQ(Mesures.size(), 1u);
}

TEST_F(MeasureTools, ClosingTheWindowMidMeasureCancelsAndGivesTheFocusBack) {
  Bind();
  VDMesureShow(0);
  form_->BtnAngleClick();
  VDMesureSet(100, 100);
  // A move after the first point is what creates the band, so there is one to remove when the
  // window closes.
  VDMesureMove(150, 150);
  Messages();
  form_->close();
  EXPECT_EQ(form_->PointsLeft, 0);
  EXPECT_TRUE(form_->btnLength->isEnabled());
  EXPECT_FALSE(box_.hasTransient()) << "the band goes with the measurement";
  // Closing sends the focus message alone. Annuler, in contrast, asks for a redraw.
  EXPECT_EQ(Messages(), std::vector<uint32_t>{kFocusBack});
  EXPECT_EQ(VDMesureSet(200, 200), 0);
}

TEST_F(MeasureTools, TheBandIsPaintedOverThePictureWhichStaysUntouched) {
  Bind();
  ASSERT_EQ(VDDraw(kToolKey, 1, 0, kNormalView), 1);
  // A deep copy that later painting on the box cannot reach, kept as the reference for the
  // comparisons below.
  const QImage picture = box_.image().copy();
  const QColor band = OverlayEntry(kEntryAxes);
  form_->btnLengthClick();
  VDMesureMove(30, 350);
  EXPECT_FALSE(box_.hasTransient()) << "nothing before the first point";
  EXPECT_EQ(form_->edCoor->text(), "(3.0/35.0)");
  VDMesureSet(50, 350);
  // From (50,350) to (250,350) is 200 pixels, 20 sensors, so the live result reads 10.0 cm.
  VDMesureMove(250, 350);
  EXPECT_TRUE(box_.hasTransient());
  EXPECT_EQ(form_->mRes->toPlainText(), "  10.0 cm") << "the live result";
  EXPECT_EQ(box_.image(), picture) << "the picture's image is never drawn on";
  // grab() renders the widget with the band on it, whereas image() gives the picture alone.
  const QImage shown = box_.grab().toImage();
  EXPECT_EQ(shown.pixelColor(150, 350), band);
  EXPECT_NE(picture.pixelColor(150, 350), band);
  // The band now runs from (50,350) to (250,300) and passes x = 150 at y = 325, so a band colour
  // left at (150,350) would be a trace of the old one.
  VDMesureMove(250, 300);
  EXPECT_NE(box_.grab().toImage().pixelColor(150, 350), band) << "the old band is gone";
  VDMesureSet(250, 300);
  EXPECT_FALSE(box_.hasTransient()) << "gone after the last point";
  // The middle of the finished line still shows the picture: the item appears with the next
  // drawing, not with the last click.
  EXPECT_EQ(box_.grab().toImage().pixelColor(150, 325), picture.pixelColor(150, 325));
}

TEST_F(MeasureTools, AnItemStaysOnEveryDrawingUntilCleared) {
  Bind();
  // Draws the image anew and reads a pixel that lies on the line from (100,355) to (300,355)
  // measured below.
  const auto probe = [&](uint16_t image) {
    EXPECT_EQ(VDDraw(kToolKey, image, 0, kNormalView), 1);
    return box_.image().pixelColor(180, 355);
  };
  const QColor empty = probe(1);
  const QColor line = OverlayEntry(kEntryAxes);
  // If the picture already had the line's colour at this pixel, the probes could not tell whether
  // the item was drawn.
  ASSERT_NE(empty, line);
  form_->btnLengthClick();
  Clicks({{100, 355}, {300, 355}});
  for (uint16_t image = 1; image <= kToolImages; ++image) {
    EXPECT_EQ(probe(image), line) << "image " << image;
  }
  VDMesureClear();
  // Image 2 is compared with a colour taken from image 1, which relies on both showing the same at
  // this pixel.
  EXPECT_EQ(probe(2), empty);
}

TEST_F(MeasureTools, VDSetColor115ColoursTheTextFields) {
  // Red is in the lowest byte, then green, then blue, so 0x0000FFFF is full red and green without
  // blue.
  VDSetColor(115, 0x0000FFFF);  // yellow
  const QColor yellow(255, 255, 0);
  EXPECT_EQ(form_->mRes->palette().color(QPalette::Base), yellow);
  EXPECT_EQ(form_->cbResults->palette().color(QPalette::Base), yellow);
  EXPECT_EQ(form_->cbComment->palette().color(QPalette::Base), yellow);
  // This field carries its background in the Window role, the three above in Base.
  EXPECT_EQ(form_->edCoor->palette().color(QPalette::Window), yellow);
}

TEST_F(MeasureTools, WithoutAWidgetApplicationTheExportsDoNothing) {
  // From here on ToolMesForm() gives null and every export has to cope with that. The test does
  // not touch form_ after this call.
  ReleaseToolMesForm();
  ASSERT_EQ(ToolMesForm(), nullptr);
  VDMesureInit(&box_, 0);
  VDMesureShow(1);
  VDMesureMove(10, 10);
  VDMesureHide();
  VDMesureClear();
  EXPECT_EQ(VDMesureSet(10, 10), 0);
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace vardbox::testing
