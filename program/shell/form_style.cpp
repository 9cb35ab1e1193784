/*
 * Styles a form and its controls by class name. SetStyleColours puts the font, size and label
 * colour into the configuration, and ApplyFormStyle reads them from there, so the first must run
 * before the second. StyleControl picks the treatment for each control, where a tag can enlarge a
 * label or, through PanelColour, colour a frame. A class it does not name gets no treatment of its
 * own.
 */
#include "shell/form_style.h"

#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>
#include <cstring>

#include "shell/configuration.h"
#include "shell/control_tag.h"

namespace vard99 {

namespace {

// Classes restyled alike, standing for the window classes of the original forms.
// Exact class names, so that a derived control is not taken for its base.
constexpr const char* kEditClasses[] = {"QLineEdit", "QTextEdit", "QPlainTextEdit"};
constexpr const char* kSizedClasses[] = {"QListWidget", "QListView",   "QCheckBox",
                                         "QRadioButton", "QTableWidget", "QPushButton"};

// The array is taken by reference, so its length is deduced and a name can be added to a list
// without changing a count.
template <std::size_t N>
bool IsOneOf(const char* className, const char* const (&names)[N]) {
  for (const char* name : names) {
    if (std::strcmp(className, name) == 0) return true;
  }
  return false;
}

// A size of 0 keeps the size that the widget already has.
void SetFont(QWidget* widget, const QString& family, int pointSize = 0) {
  QFont font = widget->font();
  font.setFamily(family);
  if (pointSize > 0) font.setPointSize(pointSize);
  widget->setFont(font);
}

void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  // A changed copy of the widget's palette is set back, so the other roles keep their colours.
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

void RemoveBorder(QWidget* widget) {
  if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    line->setFrame(false);
    // Without its frame the field fills its whole rectangle: a new text repaints the
    // field alone, not the panels behind it (results rewritten at every animation step).
    line->setAttribute(Qt::WA_OpaquePaintEvent);
  }
  // QLineEdit is not a QFrame, whereas the two text editors are, so the two casts cover different
  // controls.
  if (auto* frame = qobject_cast<QFrame*>(widget)) frame->setFrameShape(QFrame::NoFrame);
}

void StyleControl(QWidget* widget, const Configuration& config) {
  const char* cls = widget->metaObject()->className();
  const QString& family = config.StyleFontName;
  const int size = config.StyleFontSize;
  if (std::strcmp(cls, "QLabel") == 0) {
    const int tag = TagOf(widget);
    // The tens of the tag are added to the style size: tag 45 with size 10 gives 14 points. A tag
    // from 1 to 9 leaves the size but still brings the label colour.
    SetFont(widget, family, tag == 0 ? size : tag / 10 + size);
    if (tag != 0) SetColour(widget, QPalette::WindowText, config.StyleLabelColour);
  } else if (std::strcmp(cls, "QGroupBox") == 0) {
    SetFont(widget, family, size);
  } else if (IsOneOf(cls, kEditClasses)) {
    SetFont(widget, family, size);
    RemoveBorder(widget);
  } else if (std::strcmp(cls, "QTabWidget") == 0 || std::strcmp(cls, "QToolButton") == 0) {
    SetFont(widget, family);
  } else if (IsOneOf(cls, kSizedClasses)) {
    SetFont(widget, family, size);
  } else if (std::strcmp(cls, "QTableView") == 0) {
    // A grid over a table: its cells and its column titles.
    SetFont(widget, family, size);
    // The header is a widget of its own and gets its font separately; the cast rests on the exact
    // class name just compared.
    SetFont(static_cast<QTableView*>(widget)->horizontalHeader(), family, size);
  } else if (std::strcmp(cls, "QTreeView") == 0) {
    SetFont(widget, family, size - 2);
  } else if (std::strcmp(cls, "QFrame") == 0) {
    SetFont(widget, family);
    auto* frame = static_cast<QFrame*>(widget);
    frame->setFrameShadow(QFrame::Plain);
    frame->setFrameShape(QFrame::NoFrame);
    const QColor colour = PanelColour(TagOf(widget), config.EditionCode);
    // An invalid colour means that the tag has no entry in the table, and the frame keeps its own
    // background.
    if (colour.isValid()) {
      SetColour(widget, QPalette::Window, colour);
      // Without this a plain child widget does not paint its Window colour.
      widget->setAutoFillBackground(true);
    }
  }
}

}  // namespace

void SetStyleColours(Configuration& config) {
  switch (config.EditionCode) {
    case 2:
      config.StyleFontName = QStringLiteral("Tahoma");
      config.StyleFontSize = 10;
      break;
    case 12:
      config.StyleFontName = QStringLiteral("Verdana");
      config.StyleFontSize = 9;
      break;
    default:
      config.StyleFontName = QStringLiteral("Arial");
      config.StyleFontSize = 10;
  }
  switch (config.PlateFamily) {
    case PlateFamilyCode::Standard:
      config.StyleLabelColour = QColor(255, 74, 81);
      break;
    case PlateFamilyCode::Posture:
      config.StyleLabelColour = QColor(63, 169, 243);
      break;
    case PlateFamilyCode::Walkway:
    case PlateFamilyCode::Single:
      config.StyleLabelColour = QColor(255, 147, 30);
      break;
    case PlateFamilyCode::ShortWalkway:
      config.StyleLabelColour = QColor(0, 153, 255);
      break;
    // A plate family without a case leaves the label colour as it was, unlike the font, which is
    // set for every edition.
    default:
      break;
  }
}

QColor PanelColour(int tag, int editionCode) {
  // The edition picks the column and the tag the row: tag 70 gives (213, 213, 213) under edition
  // 12, and (51, 51, 51) under one that is neither 2 nor 12.
  const int column = editionCode == 2 ? 0 : editionCode == 12 ? 1 : 2;
  static const QColor colours[4][3] = {
      {QColor(42, 79, 166), QColor(47, 82, 122), QColor(77, 77, 77)},
      {QColor(242, 242, 242), QColor(242, 242, 242), QColor(230, 230, 230)},
      {QColor(213, 213, 213), QColor(213, 213, 213), QColor(51, 51, 51)},
      {QColor(213, 213, 213), QColor(213, 213, 213), QColor(153, 153, 153)},
  };
  switch (tag) {
    case 50:
      return colours[0][column];
    case 60:
      return colours[1][column];
    case 70:
      return colours[2][column];
    case 80:
      return colours[3][column];
    default:
      return QColor();
  }
}

void ApplyFormStyle(QWidget* form, const Configuration& config) {
  if (form == nullptr) return;
  SetFont(form, config.StyleFontName);
  // findChildren goes down through all levels but leaves out the form itself, which gets the font
  // family alone.
  for (QWidget* child : form->findChildren<QWidget*>()) StyleControl(child, config);
}

}  // namespace vard99
