// The live balance display "Centres de gravité": the centre of pressure of each image
// of the plate drawn as a trace over the plate's area, with a warning rectangle that the
// user draws with the mouse and that the trace should stay in.
#pragma once

#include <QColor>
#include <QPoint>

#include "forms/live_posture_window.h"
#include "numeric/live_trace_geometry.h"

class QLabel;

namespace vardbox {

class TLiveTraceBox;
class TResults;

inline constexpr const char* kLiveCaption = "Centres de gravité";

class TfmLive : public TLivePostureWindow {
 public:
  explicit TfmLive(QWidget* parent = nullptr);

  // "&Commencer": the live loop, until Idle is set.
  void btnStartClick();
  // "&RAZ": the trace cleared; the next point starts a new line.
  void btnRazClick();
  // "RAZ &limites": the rectangle removed and the trace cleared.
  void btnRazLimitsClick();
  // Paints the point of `result` for a plate of columns x lines sensors.
  void PaintPoint(const TResults* result, int columns, int lines);

  QPushButton* btnRazLimits;
  QCheckBox* cbCG;     // "CG gauche/droite"
  QCheckBox* cbLines;  // "Lignes"
  QLabel* WarnU;
  QLabel* WarnR;
  QLabel* WarnD;
  QLabel* WarnL;
  TLiveTraceBox* PaintBox1;

  bool FirstPoint = true;  // the next point starts a new line
  bool LimitsSet = false;  // a warning rectangle is in force
  bool Dragging = false;   // the rectangle is being drawn
  TWarnRect Rect;          // paint-box pixels, as drawn

 private:
  void ClearTrace();
  void HideWarnings();
  // The warning of `side` shown, and its sound when the sound is on.
  void Warn(TWarning side);
  void MouseDown(QPoint pos);
  void MouseMove(QPoint pos);
  void MouseUp(QPoint pos);

  QColor background_;
  QColor trace_;
  QPoint pen_;
};

}  // namespace vardbox
