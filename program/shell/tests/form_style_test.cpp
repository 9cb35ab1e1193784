// The form preparation routine: style font and colours by edition and plate family,
// given to the controls by their exact class.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTreeView>

#include "platform/tests/qt_test_app.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/form_style.h"

namespace vard99 {
namespace {

// The tests fill a Configuration for one edition and plate family through SetStyleColours, then
// check its font and colours or pass it to ApplyFormStyle, which restyles the controls inside a
// form. Panel colours come from PanelColour, by the control's tag and the edition, so tags are set
// before the form is styled. Tests that make widgets call qtApp() first, because Qt needs its
// application object before the first widget.
Configuration StyledFor(int edition, PlateFamilyCode family) {
  Configuration config;
  config.EditionCode = uint8_t(edition);
  config.PlateFamily = family;
  SetStyleColours(config);
  return config;
}

TEST(FormStyle, FontAndLabelColourFollowEditionAndFamily) {
  using enum PlateFamilyCode;
  // The font goes with the edition and the label colour with the family: Single and Walkway share
  // one colour although their editions, 12 and 7, have different fonts.
  const struct {
    int edition;
    PlateFamilyCode family;
    const char* font;
    int size;
    QColor label;
  } cases[] = {{0, Standard, "Arial", 10, QColor(255, 74, 81)},
               {2, Posture, "Tahoma", 10, QColor(63, 169, 243)},
               {12, Single, "Verdana", 9, QColor(255, 147, 30)},
               {7, Walkway, "Arial", 10, QColor(255, 147, 30)},
               {22, ShortWalkway, "Arial", 10, QColor(0, 153, 255)}};
  for (const auto& c : cases) {
    const Configuration config = StyledFor(c.edition, c.family);
    EXPECT_EQ(config.StyleFontName, c.font) << c.edition;
    EXPECT_EQ(config.StyleFontSize, c.size) << c.edition;
    EXPECT_EQ(config.StyleLabelColour, c.label) << int(c.family);
  }
}

TEST(FormStyle, PanelColoursGoByTagAndEdition) {
  EXPECT_EQ(PanelColour(50, 2), QColor(42, 79, 166));
  EXPECT_EQ(PanelColour(50, 12), QColor(47, 82, 122));
  EXPECT_EQ(PanelColour(50, 0), QColor(77, 77, 77));
  EXPECT_EQ(PanelColour(60, 7), QColor(230, 230, 230));
  EXPECT_EQ(PanelColour(70, 12), QColor(213, 213, 213));
  EXPECT_EQ(PanelColour(80, 0), QColor(153, 153, 153));
  // An invalid colour is the sign for leaving the panel as it is, both for no tag and for a tag
  // without a rule, such as 55.
  EXPECT_FALSE(PanelColour(0, 0).isValid()) << "a panel without tag keeps its colour";
  EXPECT_FALSE(PanelColour(55, 2).isValid());
}

TEST(FormStyle, ControlsAreRestyledByTheirExactClass) {
  platform::testing::qtApp();
  // Edition 12 gives Verdana 9 and the family Posture gives the label colour (63, 169, 243); the
  // expectations below rest on these values.
  const Configuration config = StyledFor(12, PlateFamilyCode::Posture);
  QWidget form;
  auto* plain = new QLabel("Nom", &form);
  auto* tagged = new QLabel("Titre", &form);
  SetTag(tagged, 25);
  auto* edit = new QLineEdit(&form);
  auto* grid = new QTableView(&form);
  auto* stringGrid = new QTableWidget(&form);
  auto* tree = new QTreeView(&form);
  auto* panel = new QFrame(&form);
  SetTag(panel, 50);
  panel->setFrameShape(QFrame::Box);
  auto* untagged = new QFrame(&form);
  untagged->setFrameShape(QFrame::Box);
  auto* check = new QCheckBox("Aperçu", &form);
  // Taken before the styling, as the reference for the frame that must not change.
  const QColor untaggedColour = untagged->palette().color(QPalette::Window);

  ApplyFormStyle(&form, config);

  EXPECT_EQ(form.font().family(), "Verdana");
  EXPECT_EQ(plain->font().pointSize(), 9);
  EXPECT_EQ(tagged->font().pointSize(), 2 + 9) << "Tag 25 adds 2 points";
  EXPECT_EQ(tagged->palette().color(QPalette::WindowText), QColor(63, 169, 243));
  EXPECT_NE(plain->palette().color(QPalette::WindowText), QColor(63, 169, 243));
  EXPECT_FALSE(edit->hasFrame()) << "edits lose their border";
  EXPECT_EQ(edit->font().pointSize(), 9);
  EXPECT_EQ(grid->horizontalHeader()->font().pointSize(), 9) << "a grid's titles too";
  EXPECT_EQ(stringGrid->font().pointSize(), 9);
  // The tree does not follow the style's size of 9.
  EXPECT_EQ(tree->font().pointSize(), 7);
  EXPECT_EQ(check->font().family(), "Verdana");
  EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(47, 82, 122));
  EXPECT_EQ(panel->frameShape(), QFrame::NoFrame) << "no outer bevel";
  EXPECT_EQ(untagged->palette().color(QPalette::Window), untaggedColour);
}

// A restyled field covers its whole rectangle, so a new text repaints the field only:
// the result fields are rewritten at every animation step.
TEST(FormStyle, RestyledFieldRepaintsAloneOverItsPanel) {
  platform::testing::qtApp();
  QWidget form;
  form.resize(200, 60);
  auto* panel = new QFrame(&form);
  panel->setGeometry(0, 0, 200, 60);
  SetTag(panel, 50);
  auto* field = new QLineEdit(panel);
  field->setGeometry(20, 20, 80, 18);
  field->setReadOnly(true);
  field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ApplyFormStyle(&form, StyledFor(0, PlateFamilyCode::Standard));

  field->setText("123.4");
  QImage alone(field->size(), QImage::Format_RGB32);
  // Magenta marks what was not painted: a pixel the field leaves out keeps this colour.
  alone.fill(Qt::magenta);
  // Only DrawChildren is passed, without the flag that draws the widget's background, so the field
  // has to cover its rectangle by its own painting.
  field->render(&alone, {}, {}, QWidget::DrawChildren);
  for (int y = 0; y < alone.height(); ++y)
    for (int x = 0; x < alone.width(); ++x)
      ASSERT_NE(alone.pixel(x, y), QColor(Qt::magenta).rgb()) << x << "," << y;

  struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      // False lets the event go on to the widget, so counting does not stop the painting.
      return false;
    }
  } panelPaints, fieldPaints;
  form.show();
  // The first paint of the shown form is handled before the filters are installed, so that only
  // paints caused by the new text are counted.
  QCoreApplication::processEvents();
  panel->installEventFilter(&panelPaints);
  field->installEventFilter(&fieldPaints);
  field->setText("98.7");
  // A new text only schedules a repaint; the paint events arrive while the event queue is
  // processed here.
  QCoreApplication::processEvents();
  EXPECT_GE(fieldPaints.paints, 1);
  EXPECT_EQ(panelPaints.paints, 0) << "the panel behind the field is left as it is";
}

}  // namespace
}  // namespace vard99
