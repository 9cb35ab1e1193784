/*
 * Draws the centre of pressure of successive plate images as a trace and warns when it leaves a
 * rectangle drawn by the user. The start button runs a loop on the GUI thread that reads an image,
 * paints its point and lets messages through, until Idle is set. Mouse and button handlers
 * therefore run inside that loop, between two images, and share Rect, LimitsSet and FirstPoint
 * with it. The trace lives in the box's image, while the rectangle is laid over it at repaint.
 */
#include "forms/live_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/cursor_clip.h"
#include "forms/live_trace_box.h"
#include "forms/posture_window_links.h"
#include "drawing/palette.h"
#include "settings/library_state.h"
#include "platform/canvas.h"

namespace vardbox {

namespace {

const QColor kWarnedPoint = platform::colorFromRef(255);  // red

QLabel* Warning(QWidget* parent, const char* name, const char* arrow) {
  auto* label = new QLabel(QString::fromUtf8(arrow), parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet("color: red; font-size: 22px; font-weight: bold;");
  label->setFixedSize(28, 28);
  label->hide();
  return label;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* text) {
  auto* box = new QCheckBox(QString::fromUtf8(text), parent);
  box->setObjectName(name);
  return box;
}

}  // namespace

TfmLive::TfmLive(QWidget* parent)
    : TLivePostureWindow(parent),
      btnRazLimits(new QPushButton(QString::fromUtf8("RAZ &limites"), this)),
      cbCG(CheckBox(this, "cbCG", "CG gauche/droite")),
      cbLines(CheckBox(this, "cbLines", "Lignes")),
      WarnU(Warning(this, "WarnU", "▲")),
      WarnR(Warning(this, "WarnR", "▶")),
      WarnD(Warning(this, "WarnD", "▼")),
      WarnL(Warning(this, "WarnL", "◀")),
      PaintBox1(new TLiveTraceBox(this)),
      background_(platform::colorFromRef(Palette.Color(kEntryBackground))),
      trace_(platform::colorFromRef(Palette.Color(kEntryGaitLine))) {
  setObjectName("fmLive");
  setWindowTitle(QString::fromUtf8(kLiveCaption));
  btnRazLimits->setObjectName("btnRazLimits");
  btnRazLimits->setAutoDefault(false);
  cbLines->setChecked(true);
  PaintBox1->setObjectName("PaintBox1");

  QVBoxLayout* panel = Panel();
  // Inserted in front of Quit, so that Quit stays the last of the buttons.
  panel->insertWidget(panel->indexOf(btnQuit), btnRazLimits);
  panel->addWidget(cbCG);
  panel->addWidget(cbLines);
  // The warnings sit around an empty middle, each on its side.
  auto* compass = new QGridLayout;
  compass->addWidget(WarnU, 0, 1);
  compass->addWidget(WarnL, 1, 0);
  compass->addWidget(WarnR, 1, 2);
  compass->addWidget(WarnD, 2, 1);
  // Hidden labels take no room in a layout; the minimum sizes keep the compass from shifting as
  // warnings come and go.
  for (int i = 0; i < 3; ++i) {
    compass->setRowMinimumHeight(i, 28);
    compass->setColumnMinimumWidth(i, 28);
  }
  panel->addSpacing(12);
  panel->addLayout(compass);

  QPalette window = palette();
  window.setColor(QPalette::Window, background_);
  setPalette(window);
  setAutoFillBackground(true);
  // The controls keep the usual colours on the dark window.
  QWidget* controls = Panel()->parentWidget();
  // The panel would otherwise inherit the window's dark background, so it gets the application's
  // window colour back.
  QPalette usual = controls->palette();
  usual.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
  controls->setPalette(usual);
  controls->setAutoFillBackground(true);
  QPalette box = PaintBox1->palette();
  box.setColor(PaintBox1->backgroundRole(), background_);
  PaintBox1->setPalette(box);
  PaintBox1->image().fill(background_);
  // Comes after the last panel control, since PlaceClient closes the panel with a stretch.
  PlaceClient(PaintBox1);

  connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
  connect(btnRaz, &QPushButton::clicked, this, [this] { btnRazClick(); });
  connect(btnRazLimits, &QPushButton::clicked, this, [this] { btnRazLimitsClick(); });
  PaintBox1->OnMouseDown = [this](QPoint p) { MouseDown(p); };
  PaintBox1->OnMouseMove = [this](QPoint p) { MouseMove(p); };
  PaintBox1->OnMouseUp = [this](QPoint p) { MouseUp(p); };

  OpenSounds();
  Maximise();
}

void TfmLive::ClearTrace() {
  PaintBox1->ensureSize();
  PaintBox1->image().fill(background_);
  PaintBox1->update();
}

void TfmLive::HideWarnings() {
  for (QLabel* w : {WarnU, WarnR, WarnD, WarnL}) w->hide();
}

void TfmLive::Warn(TWarning side) {
  // Indexed by the numeric value of TWarning, so this order must follow the enum. The null entry
  // stands for None, which callers must not pass.
  QLabel* const shown[] = {nullptr, WarnL, WarnR, WarnU, WarnD};
  shown[static_cast<int>(side)]->show();
  if (!SoundOn()) return;
  if (side == TWarning::Left || side == TWarning::Right) {
    sounds_.PlayLat();
  } else {
    sounds_.PlayAnt();
  }
}

// Without a computed result it returns before touching anything, so the last trace and warning
// stay on screen.
void TfmLive::PaintPoint(const TResults* result, int columns, int lines) {
  if (columns == 0 || lines == 0 || result == nullptr || !result->Computed) return;
  PaintBox1->ensureSize();
  const int w = PaintBox1->width();
  const int h = PaintBox1->height();
  const TTracePoint point = TracePoint(result->Centre.X, result->Centre.Y, w, h, columns, lines);
  // Cleared for each computed image, so at most one arrow shows and it belongs to the latest
  // point.
  HideWarnings();
  QColor colour = trace_;
  // Not tested during a drag, because LimitsSet turns true only when the mouse button is released.
  if (LimitsSet) {
    const TWarning side = WarningFor(point, Rect);
    if (side != TWarning::None) {
      Warn(side);
      colour = kWarnedPoint;
    }
  }
  const QPoint at(point.X, point.Y);
  QPainter painter(&PaintBox1->image());
  // The pen starts on the point itself, so no line is drawn from an earlier trace.
  if (FirstPoint) {
    pen_ = at;
    FirstPoint = false;
  }
  // The colour covers the segment as well: the line leading to a point outside the limits is red
  // too.
  painter.setPen(QPen(colour, 1));
  if (cbLines->isChecked()) painter.drawLine(pen_, at);
  painter.drawPoint(at);
  pen_ = at;
  if (cbCG->isChecked()) {
    // The foot centres are single dots in the same colour; pen_ is left alone, so lines join only
    // the overall centres.
    for (const TResultPoint* foot : {&result->LeftCentre, &result->RightCentre}) {
      if (!foot->Valid) continue;
      const TTracePoint p = TracePoint(foot->X, foot->Y, w, h, columns, lines);
      painter.drawPoint(QPoint(p.X, p.Y));
    }
  }
  painter.end();
  PaintBox1->update();
}

// Returns only when the loop has ended. The button is disabled first because messages are handled
// inside the loop, and a second click would start a loop within this one. The image read ahead of
// the loop is not painted.
void TfmLive::btnStartClick() {
  TellPositionPatient();
  ClearTrace();
  btnStart->setEnabled(false);
  Idle = false;
  if (!StartLiveReading()) return;
  reader_.ReadImage();
  while (!Idle) {
    reader_.ReadImage();
    PaintPoint(reader_.FirstResult(), reader_.Columns(), reader_.Lines());
    PauseWait();
  }
  StopLiveReading();
}

void TfmLive::btnRazClick() {
  ClearTrace();
  FirstPoint = true;
}

void TfmLive::btnRazLimitsClick() {
  LimitsSet = false;
  PaintBox1->ShowRectangle(false, {}, {});
  ClearTrace();
}

void TfmLive::MouseDown(QPoint pos) {
  // An existing rectangle must first be removed with the limits button before another can be
  // drawn.
  if (LimitsSet) return;
  Dragging = true;
  Rect = {pos.x(), pos.y(), pos.x(), pos.y()};
  ClipCursorTo(QRect(PaintBox1->mapToGlobal(QPoint(0, 0)), PaintBox1->size()));
  // Holds the loop in PauseWait while the rectangle is drawn; MouseUp releases it.
  Paused = true;
  PaintBox1->ShowRectangle(true, pos, pos);
}

void TfmLive::MouseMove(QPoint pos) {
  if (!Dragging) return;
  KeepCursorInClip();
  // Clamped in screen coordinates, then mapped back, so the moving corner stays within the area
  // clipped at mouse down.
  const QPoint inside = PaintBox1->mapFromGlobal(ClampToCursorClip(PaintBox1->mapToGlobal(pos)));
  // Only this corner moves and nothing is reordered: a drag from (100, 80) to (40, 30) leaves Left
  // 100 and Right 40.
  Rect.Right = inside.x();
  Rect.Bottom = inside.y();
  PaintBox1->ShowRectangle(true, QPoint(Rect.Left, Rect.Top), inside);
}

// The release position is not used; the rectangle keeps the corner of the last move.
void TfmLive::MouseUp(QPoint) {
  if (!Dragging) return;
  Dragging = false;
  LimitsSet = true;
  Paused = false;
  UnclipCursor();
}

}  // namespace vardbox
