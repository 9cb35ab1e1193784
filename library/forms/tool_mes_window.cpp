/*
 * Runs the measuring tools: a button picks a tool, PlacePoint takes the clicks, MovePoint follows
 * the pointer, and the last click stores an item in Mesures and a line in cbResults. Points fills
 * from the highest slot down to 1, so PointsLeft is both the number of clicks to come and the next
 * slot to write. SetCancel moves the window between idle and measuring. An item and its line share
 * the same index, so additions and removals must touch both lists. Mark items point at icons the
 * window owns, so Mesures is emptied when the window goes.
 */
#include "forms/tool_mes_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <algorithm>
#include <filesystem>

#include "acquisition/acquisition.h"
#include "acquisition/measure_list.h"
#include "drawing/overlay_layer.h"
#include "drawing/palette.h"
#include "forms/posture_window_links.h"
#include "forms/tool_mes_zone.h"
#include "platform/paint_box.h"
#include "settings/dictionary.h"
#include "settings/library_state.h"
#include "settings/unit_table.h"
#include "vardbox.h"

namespace vardbox {

namespace {

// Turns null by itself if the window is deleted elsewhere, so CreateToolMesForm can build a new
// one.
QPointer<TfmToolMes> Form;

constexpr QRgb kFormBackground = qRgb(230, 230, 230);  // 15132390
constexpr int kIconSize = 32;                           // ilMark and a mark's band square
constexpr int kMostMarks = 255;
constexpr int kMarksGap = 5;    // the hidden marks list starts this far inside the edge
constexpr int kEdgeMargin = 10;  // from the last control to the window's right edge
constexpr const char* kShowMarks = ">>>";
constexpr const char* kHideMarks = "<<<";
constexpr int kResultLines = 10;  // cbResults drops down this many lines

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The points each tool needs.
constexpr uint16_t PointsOf(uint8_t kind) {
  switch (kind) {
    case kToolAngle:
      return 3;
    case kToolMark:
      return 1;
    // Pressure and comment belong here too: the first click gives the spot and the second the
    // place of the text.
    default:
      return 2;
  }
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, QRect at) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  b->setGeometry(at);
  b->setAutoDefault(false);
  return b;
}

QLabel* Caption(QWidget* parent, const char* text, QRect at) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setGeometry(at);
  return l;
}

// The side pictures: a dot with the text lines running away from it, to the left of it
// (rbLeft) or to its right (rbRight).
QPixmap SidePicture(bool textLeft) {
  QPixmap p(kIconSize, kIconSize);
  p.fill(Qt::transparent);
  QPainter dc(&p);
  const int dotX = textLeft ? 26 : 5;
  dc.setPen(Qt::NoPen);
  dc.setBrush(Qt::black);
  dc.drawEllipse(QPoint(dotX, 9), 3, 3);
  dc.setPen(QPen(Qt::darkGray, 2));
  for (int k = 0; k < 3; ++k) {
    const int y = 9 + 7 * k;
    // Gives 16, 16 and 12 pixels. With the dot at 26 the longest line runs from 5 to 21, with the
    // dot at 5 from 10 to 26, both inside the 32 pixel square.
    const int length = k == 0 ? 16 : 20 - 4 * k;
    if (textLeft) {
      dc.drawLine(dotX - 5 - length, y, dotX - 5, y);
    } else {
      dc.drawLine(dotX + 5, y, dotX + 5 + length, y);
    }
  }
  return p;
}

// The memo's text can end in line breaks, which must not reach a one-line entry of cbResults.
std::string WithoutLineEnds(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

}  // namespace

// Builds the controls first, then loads the marks and enters the idle state. LoadMarks fills
// lvMark and SetCancel touches nearly all the controls, so neither may move above their creation.
TfmToolMes::TfmToolMes()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("TfmToolMes");
  setWindowTitle(kToolMesCaption);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(kFormBackground));
  setPalette(pal);
  setAutoFillBackground(true);

  constexpr int w = 95, h = 25, x1 = 8, x2 = 109;
  btnLength = Button(this, "btnLength", "Longueur", {x1, 8, w, h});
  BtnArea = Button(this, "BtnArea", "Surface", {x2, 8, w, h});
  BtnAngle = Button(this, "BtnAngle", "Angle", {x1, 36, w, h});
  btnPressure = Button(this, "btnPressure", "Pression", {x2, 36, w, h});
  btnComment = Button(this, "btnComment", "Commentaire", {x1, 64, w, h});
  btnZone = Button(this, "btnZone", "Zone", {x2, 64, w, h});
  btnCancel = Button(this, "btnCancel", "Annuler", {x1, 96, w, h});
  btnMark = Button(this, "btnMark", kShowMarks, {x2, 96, w, h});

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(40, 128, kIconSize, kIconSize);
  Image1->setPixmap(SidePicture(true));
  Image2 = new QLabel(this);
  Image2->setObjectName("Image2");
  Image2->setGeometry(140, 128, kIconSize, kIconSize);
  Image2->setPixmap(SidePicture(false));
  rbLeft = new QRadioButton(this);
  rbLeft->setObjectName("rbLeft");
  rbLeft->setGeometry(48, 162, 20, 20);
  rbRight = new QRadioButton(this);
  rbRight->setObjectName("rbRight");
  rbRight->setGeometry(148, 162, 20, 20);
  // Radio buttons of one parent exclude each other, so checking one clears the other. A text
  // therefore starts out on the right of its point.
  rbRight->setChecked(true);

  Caption(this, "Coord.", {x1, 190, 50, 20});
  edCoor = new QLabel(this);
  edCoor->setObjectName("edCoor");
  edCoor->setGeometry(60, 190, 144, 20);
  edCoor->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // A label paints its background only with this set; SetFieldColour relies on it to colour the
  // coordinates field.
  edCoor->setAutoFillBackground(true);

  Caption(this, "Commentaire", {x1, 214, 196, 16});
  cbComment = new QComboBox(this);
  cbComment->setObjectName("cbComment");
  cbComment->setEditable(true);
  // Enter adds nothing to the list; FinishMeasurement adds a comment once it has been used.
  cbComment->setInsertPolicy(QComboBox::NoInsert);
  cbComment->setGeometry(x1, 230, 196, 24);

  Caption(this, "Résultats", {x1, 258, 196, 16});
  mRes = new QPlainTextEdit(this);
  mRes->setObjectName("mRes");
  mRes->setReadOnly(true);
  mRes->setGeometry(x1, 274, 196, 64);

  Caption(this, "Mémoire", {x1, 342, 196, 16});
  cbResults = new QComboBox(this);
  cbResults->setObjectName("cbResults");
  cbResults->setMaxVisibleItems(kResultLines);
  cbResults->setGeometry(x1, 358, 196, 24);
  cbResults->installEventFilter(this);
  btnClear = Button(this, "btnClear", "&Effacer", {x1, 388, w, h});
  btnClearAll = Button(this, "btnClearAll", "Effacer &tout", {x2, 388, w, h});

  lvMark = new QListWidget(this);
  lvMark->setObjectName("lvMark");
  lvMark->setIconSize(QSize(kIconSize, kIconSize));

  // Labels have no clicked signal, so eventFilter turns presses on the two pictures into a choice
  // of side.
  Image1->installEventFilter(this);
  Image2->installEventFilter(this);
  connect(btnLength, &QPushButton::clicked, this, [this] { btnLengthClick(); });
  connect(BtnArea, &QPushButton::clicked, this, [this] { BtnAreaClick(); });
  connect(BtnAngle, &QPushButton::clicked, this, [this] { BtnAngleClick(); });
  connect(btnPressure, &QPushButton::clicked, this, [this] { btnPressureClick(); });
  connect(btnComment, &QPushButton::clicked, this, [this] { btnCommentClick(); });
  connect(btnZone, &QPushButton::clicked, this, [this] { btnZoneClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  connect(btnMark, &QPushButton::clicked, this, [this] { btnMarkClick(); });
  connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
  connect(btnClearAll, &QPushButton::clicked, this, [this] { btnClearAllClick(); });
  connect(lvMark, &QListWidget::itemClicked, this, [this] { lvMarkClick(); });

  // FormCreate.
  LoadMarks();
  SetCancel(false);
  // QRect::right() is one less than left plus width, hence the + 1: 109 + 95 + 10 gives 214. The
  // height is 388 + 25 + 8 = 421.
  const int width = BtnArea->geometry().right() + 1 + kEdgeMargin;
  const int height = btnClear->geometry().bottom() + 1 + 8;
  resize(width, height);
  // Starts at 209, 5 pixels inside the right edge of the narrow window. btnMarkClick recognises
  // the hidden state by this very distance.
  lvMark->setGeometry(width - kMarksGap, 8, 150, height - 16);
}

TfmToolMes::~TfmToolMes() {
  // FormDestroy: the items point at the mark icons freed with the window.
  ClearBand();
  Mesures.clear();
}

// Loads the .ico files of the host's folder, in any letter case, as 32 pixel marks. Each gets a
// list line with its file name in capitals.
void TfmToolMes::LoadMarks() {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives no entries instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(HostFolder, ec)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".ico" && entry.is_regular_file(ec)) files.push_back(entry.path());
  }
  // Directory order is not defined. Sorting fixes the order of the marks, and also which files
  // come before one that ends the scan.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    if (MarkIcons.size() >= kMostMarks) break;
    QImageReader reader(QString::fromStdString(file.string()), "ico");
    reader.setScaledSize(QSize(kIconSize, kIconSize));
    QImage icon = reader.read();
    if (icon.isNull()) break;  // the scan ends at the first file that does not load
    // Each image has its own allocation, so its address stays the same while the vector grows;
    // items keep that address.
    MarkIcons.push_back(std::make_unique<QImage>(std::move(icon)));
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(*MarkIcons.back())),
                                     Q(file.stem().string()).toUpper(), lvMark);
    // Ties the line to its icon by index, so lvMarkClick need not rely on the row.
    item->setData(Qt::UserRole, static_cast<int>(MarkIcons.size() - 1));
  }
}

void TfmToolMes::SetOwnerWindow(platform::PaintBox* owner) {
  // Must come before the change of owner, or the old window would keep the band drawn on it.
  ClearBand();
  OwnerWindow = owner;
}

// Built afresh at each call, so a changed view or plate counts at once. Without an acquisition the
// columns and lines stay 0, and CanPlace then refuses the grid.
TToolGrid TfmToolMes::Grid() const {
  TToolGrid g;
  g.Left = ToolsView.ViewRect.Left;
  g.Top = ToolsView.ViewRect.Top;
  g.ViewWidth = static_cast<uint16_t>(ToolsView.ViewWidth);
  g.ViewHeight = static_cast<uint16_t>(ToolsView.ViewHeight);
  if (CurrentAcqui) {
    g.Columns = CurrentAcqui->Plate.NbCapX;
    g.Lines = CurrentAcqui->Plate.NbCapY;
  }
  return g;
}

// Writes the text of the current tool from Points. It serves both the live display, where slot 1
// follows the pointer, and the final result, so both show the same value.
void TfmToolMes::CalcResult(TAcqui& acqui, std::string& text) {
  const TToolGrid g = Grid();
  const auto X = [&](int slot) { return PixToMMx(g, Points[slot].X); };
  const auto Y = [&](int slot) { return PixToMMy(g, Points[slot].Y); };
  const TPlate& plate = acqui.Plate;
  switch (ToolKind) {
    case kToolLength:
      text = FormatNumber("%6.1f ", ToolLength(X(1), Y(1), X(2), Y(2), plate.DimCapX,
                                              Units.LengthFactor)) +
             Units.LargeLengthUnitLabel;
      break;
    case kToolAngle: {
      // Slots fill downwards: 3 is the first click, 2 the second and 1 the last. The vertex is
      // therefore the second click.
      const auto angle = ToolAngle(Points[1], Points[2], Points[3]);
      text = angle ? FormatNumber("%2.1f", *angle) + "°" : std::string();
      break;
    }
    case kToolSurface:
      text = FormatNumber("%6.2f ", ToolSurface(X(1), Y(1), X(2), Y(2), plate.DimCapX,
                                               plate.DimCapY, Units.SurfaceFactor)) +
             Units.SurfaceUnitLabel;
      break;
    case kToolComment:
      text = cbComment->currentText().toStdString();
      break;
    case kToolZone: {
      TZoneLabels labels;
      labels.Surf = Translate("Surf.");
      labels.PMax = Translate("P.Max.");
      labels.Temps = Translate("Temps");
      labels.SurfaceFormat = Units.SurfaceFormat;
      labels.SurfaceUnit = Units.SurfaceUnitLabel;
      labels.PressureFormat = Units.PressureFormat;
      labels.PressureUnit = Units.PressureUnitLabel;
      text = ZoneText(ZoneValues(acqui, ZoneCells(g, Points[2], Points[1])), labels);
      break;
    }
    default:  // pressure and mark: what the memo shows; a pressure as the memo ends it
      text = mRes->toPlainText().toStdString();
      if (ToolKind == kToolPressure && !text.empty()) text += "\r\n";
      break;
  }
}

// Enters the measuring state with true and the idle state with false; only Annuler is enabled
// while measuring. Both ways drop the band and the points still to come, but leave ToolKind,
// Points and the memo alone.
void TfmToolMes::SetCancel(bool busy) {
  // A negative X means that no band position is held.
  RubberPos.X = -1;
  RubberText.clear();
  PointsLeft = 0;
  ClearBand();
  for (QWidget* w : std::initializer_list<QWidget*>{
           btnLength, BtnArea, BtnAngle, btnPressure, btnComment, btnZone, btnMark, btnClear,
           btnClearAll, rbLeft, rbRight, lvMark}) {
    w->setEnabled(!busy);
  }
  btnCancel->setEnabled(busy);
}

void TfmToolMes::StartTool(uint8_t kind, uint16_t points) {
  ToolKind = kind;
  SetCancel(true);
  // Has to follow SetCancel, which sets the count to 0; the other way round, PlacePoint would
  // ignore every click.
  PointsLeft = points;
}

void TfmToolMes::btnLengthClick() { StartTool(kToolLength, PointsOf(kToolLength)); }
void TfmToolMes::BtnAngleClick() { StartTool(kToolAngle, PointsOf(kToolAngle)); }
void TfmToolMes::BtnAreaClick() { StartTool(kToolSurface, PointsOf(kToolSurface)); }
void TfmToolMes::btnCommentClick() { StartTool(kToolComment, PointsOf(kToolComment)); }
void TfmToolMes::btnPressureClick() { StartTool(kToolPressure, PointsOf(kToolPressure)); }
void TfmToolMes::btnZoneClick() { StartTool(kToolZone, PointsOf(kToolZone)); }

void TfmToolMes::lvMarkClick() {
  QListWidgetItem* item = lvMark->currentItem();
  // A click can leave no line selected; then no tool starts.
  if (item == nullptr || !item->isSelected()) return;
  const int index = item->data(Qt::UserRole).toInt();
  if (index < 0 || index >= static_cast<int>(MarkIcons.size())) return;
  RubberPos.X = -1;
  StartTool(kToolMark, PointsOf(kToolMark));
  // Borrowed from MarkIcons, which keeps ownership. FinishMeasurement copies the pointer into the
  // item.
  ItemIcon = MarkIcons[index].get();
}

void TfmToolMes::btnCancelClick() {
  SetCancel(false);
  PostRedraw();
  mRes->clear();
  PointsLeft = 0;
}

void TfmToolMes::btnClearClick() {
  const int index = cbResults->currentIndex();
  if (index < 0) return;
  // Removes the item at the line's own index, which keeps the two lists in step.
  if (index < static_cast<int>(Mesures.size())) Mesures.erase(Mesures.begin() + index);
  cbResults->removeItem(index);
  // Selects the last line left; with none left the index is -1, which means no selection.
  cbResults->setCurrentIndex(cbResults->count() - 1);
  PostRedraw();
}

void TfmToolMes::btnClearAllClick() {
  SetCancel(false);
  ClearItems();
  cbResults->setCurrentText(QString());
  PostRedraw();
}

void TfmToolMes::ClearItems() {
  Mesures.clear();
  cbResults->clear();
}

void TfmToolMes::btnMarkClick() {
  // The geometry itself is the state. Narrow, 209 equals 214 - 5, so the list is hidden; opened,
  // the width is 209 + 150 + 10 = 369 and the test fails, so the next click hides it again.
  const bool hidden = lvMark->geometry().left() == width() - kMarksGap;
  if (hidden) {
    resize(lvMark->geometry().right() + 1 + kEdgeMargin, height());
    btnMark->setText(kHideMarks);
  } else {
    resize(BtnArea->geometry().right() + 1 + kEdgeMargin, height());
    btnMark->setText(kShowMarks);
  }
}

void TfmToolMes::Image1Click() { rbLeft->setChecked(true); }
void TfmToolMes::Image2Click() { rbRight->setChecked(true); }

void TfmToolMes::SetFieldColour(uint32_t colorRef) {
  // Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
  const QColor colour(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
  for (QWidget* w : std::initializer_list<QWidget*>{cbComment, cbResults, edCoor, mRes}) {
    QPalette pal = w->palette();
    // The edit fields paint with Base and the coordinates label with Window, so both roles are
    // set.
    pal.setColor(QPalette::Base, colour);
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
  }
}

// Stores one click and returns how many are still needed. An angle returns 2, then 1, then 0 on
// the click that finishes it. A click that is ignored also returns 0, so 0 alone does not prove
// that an item was stored.
int32_t TfmToolMes::PlacePoint(int32_t x, int32_t y) {
  if (PointsLeft == 0 || !OwnerWindow || !CurrentAcqui) return 0;
  const TToolGrid g = Grid();
  // Without a rectangle or a plate grid a pixel has no sensor position.
  if (!g.CanPlace()) return 0;
  TToolPoint p{x, y};
  // Only a zone snaps to the cell grid; the other tools keep the exact pixel.
  if (ToolKind == kToolZone) p = AlignOnSensor(g, p);
  // Stored before the count goes down, because the count is the slot number.
  Points[PointsLeft] = p;
  --PointsLeft;
  if (PointsLeft > 0) {
    if (ToolKind == kToolPressure) {
      TAcqui& a = *CurrentAcqui;
      // The first click reads the value, at a pixel counted from the picture's corner. The memo
      // holds it until the second click, when CalcResult takes the text from there.
      const double v = VDGetValue(a.IdAcq, a.CurImage + 1, a.Foot, x - g.Left, y - g.Top);
      mRes->setPlainText(Q(FormatNumber(Units.PressureFormat, v) + " " + Units.PressureUnitLabel));
    }
    return PointsLeft;
  }
  FinishMeasurement();
  return 0;
}

// Turns the finished points into an item and its memory line. SetCancel leaves ToolKind and Points
// untouched, so they can still be read after it.
void TfmToolMes::FinishMeasurement() {
  std::string text;
  CalcResult(*CurrentAcqui, text);
  SetCancel(false);
  // Text on the left side ends at its point, hence right alignment; ShowBand places its box the
  // same way.
  ItemTag = rbLeft->isChecked() ? kAlignRight : kAlignLeft;
  const TToolGrid g = Grid();
  TMesureItem item;
  item.Kind = ToolKind;
  item.Text = text;
  item.Tag = ItemTag;
  // Kept in sensor units rather than pixels, so the position does not depend on the size of the
  // view. Only an angle fills slot 3 and a mark only slot 1; the remaining coordinates are what
  // earlier tools left.
  item.X1 = PixToMMx(g, Points[1].X);
  item.X2 = PixToMMx(g, Points[2].X);
  item.X3 = PixToMMx(g, Points[3].X);
  item.Y1 = PixToMMy(g, Points[1].Y);
  item.Y2 = PixToMMy(g, Points[2].Y);
  item.Y3 = PixToMMy(g, Points[3].Y);
  std::string line;
  switch (ToolKind) {
    case kToolLength:
      line = Translate("Longueur") + "/" + text;
      break;
    case kToolAngle:
      line = Translate("Angle") + "/" + text;
      break;
    case kToolSurface:
      line = Translate("Surf.") + "/" + text;
      break;
    case kToolComment:
      line = btnComment->text().toStdString() + "/" + text;
      // An already listed comment is not added twice; the comparison is exact, letter case
      // included.
      if (cbComment->findText(Q(text)) < 0) cbComment->addItem(Q(text));
      break;
    case kToolPressure:
      line = Translate("Pression") + "/" + WithoutLineEnds(text);
      break;
    case kToolMark:
      item.Icon = ItemIcon;
      // The coordinates are those MovePoint last wrote to edCoor, not computed from the click.
      line = (lvMark->currentItem() ? lvMark->currentItem()->text().toStdString() : "") + "/" +
             edCoor->text().toStdString();
      break;
    default:
      line = ZoneLine(item.X2, item.Y2, item.X1, item.Y1);
      break;
  }
  Mesures.push_back(std::move(item));
  cbResults->addItem(Q(line));
  // Shows the newest line as the current one.
  cbResults->setCurrentIndex(cbResults->count() - 1);
  mRes->clear();
  PostRedraw();
}

// Follows the pointer between clicks: updates the coordinates, the live result and the band. It
// never changes PointsLeft, so moving cannot finish a measurement.
void TfmToolMes::MovePoint(int32_t x, int32_t y) {
  if (!OwnerWindow || PointsLeft == 0 || !CurrentAcqui) return;
  const TToolGrid g = Grid();
  if (!g.CanPlace()) return;
  TToolPoint p{x, y};
  if (ToolKind == kToolZone) p = AlignOnSensor(g, p);
  std::string text = RubberText;
  if (PointsLeft == 1) {
    // Provisional: the last click overwrites slot 1 through PlacePoint.
    Points[1] = p;
    CalcResult(*CurrentAcqui, text);
    // A pressure is read back from the memo with a line end added, so writing it there would
    // lengthen it at every move. A comment stays in its own field.
    if (ToolKind != kToolPressure && ToolKind != kToolComment) mRes->setPlainText(Q(text));
  }
  char coor[64];
  std::snprintf(coor, sizeof coor, "(%2.1f/%2.1f)", PixToMMx(g, x), PixToMMy(g, y));
  edCoor->setText(coor);
  // A band needs a first click to start from: a length has PointsLeft 1 of 2 after it. A mark has
  // a single point, so its square follows the pointer at once.
  const bool started = PointsLeft < PointsOf(ToolKind) || ToolKind == kToolMark;
  if (!started) return;
  ShowBand(p, text);
  // Kept so that moves before the last point show the latest text.
  RubberText = text;
  RubberPos = p;
}

void TfmToolMes::ShowBand(TToolPoint p, const std::string& text) {
  if (!OwnerWindow) return;
  // The slot above the next one holds the latest click: after the first click of an angle
  // PointsLeft is 2 and the anchor slot 3, after the second it is slot 2. The limit of 3 keeps the
  // index inside the slots in use.
  const TToolPoint anchor = Points[std::min<int>(PointsLeft + 1, 3)];
  const QFontMetrics metrics(font());
  const int boxWidth = ToolKind == kToolMark ? kIconSize : metrics.horizontalAdvance(Q(text));
  const int boxHeight = metrics.height();
  const int boxLeft = rbLeft->isChecked() ? p.X - boxWidth : p.X;
  const QRect box(boxLeft, p.Y, boxWidth, boxHeight);
  // Copied because the lambda below runs at paint time, when the tool may have changed; it works
  // on captured copies and reads no member.
  const uint8_t kind = ToolKind;
  const QColor colour = OverlayEntry(kEntryAxes);
  OwnerWindow->setTransient([=](QPainter& dc) {
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setPen(QPen(colour, 1));
    dc.setBrush(Qt::NoBrush);
    const QPoint a(anchor.X, anchor.Y), q(p.X, p.Y);
    switch (kind) {
      case kToolSurface:
        dc.drawEllipse(QRect(a, q).normalized());
        dc.drawRect(box);
        break;
      case kToolMark:
        dc.drawRect(QRect(q, QSize(kIconSize, kIconSize)));
        break;
      case kToolZone:
        dc.drawRect(QRect(a, q).normalized());
        break;
      case kToolAngle:
        dc.drawLine(a, q);
        break;
      default:
        dc.drawLine(a, q);
        dc.drawRect(box);
        break;
    }
  });
}

void TfmToolMes::ClearBand() {
  // An empty function takes the band off the owner.
  if (OwnerWindow) OwnerWindow->setTransient({});
}

void TfmToolMes::PostRedraw() const {
  PostRedrawToHost();
}

void TfmToolMes::closeEvent(QCloseEvent* event) {
  // FormClose: the measurement in progress ends, and the host takes the focus back.
  SetCancel(false);
  PostWindowClosedToHost();
  QWidget::closeEvent(event);
}

bool TfmToolMes::eventFilter(QObject* watched, QEvent* event) {
  // Swallows key presses, so the keyboard cannot change the selected memory line; the mouse still
  // can.
  if (watched == cbResults && event->type() == QEvent::KeyPress) return true;
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == Image1) Image1Click();
    if (watched == Image2) Image2Click();
  }
  return QWidget::eventFilter(watched, event);
}

// Does nothing without a QApplication, outside its thread, or when a window already exists, since
// widgets may only be built in the application's thread.
void CreateToolMesForm() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app == nullptr || QThread::currentThread() != app->thread() || Form) return;
  Form = new TfmToolMes;
}

void ReleaseToolMesForm() {
  delete Form.data();
  Form = nullptr;
  // Also empties the list when no window existed, so no item outlasts a release.
  Mesures.clear();
}

TfmToolMes* ToolMesForm() {
  return Form.data();
}

}  // namespace vardbox
