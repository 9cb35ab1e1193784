// "Mesures": the measuring overlay over the video page's frame or picture. Lengths in real
// units after a calibration, angles between two segments, comments with a leader line and
// icon marks become items drawn in magenta over the frame and listed in a results box.
// A stay-on-top tool window, created at start and shown by the video page.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "posture/measure_tool_math.h"
#include "shell/named_controls.h"

class QPainter;

namespace Ui {
class TfmToolMesure;
}

namespace vard99 {

struct Configuration;

// One finished measurement.
struct TOutilItem {
  enum Kind : uint8_t { kLength = 0, kAngle = 1, kComment = 3, kMark = 5 };
  uint8_t kind = kLength;
  measure_tool::Point A, B, C;  // A the last click, B the one before, C an angle's first
  QString text;
  int32_t alignOrIcon = 0;  // 0 text from the point, 2 text ending at it; a mark's icon
};
using TOutils = std::vector<TOutilItem>;

class TfmToolMesure : public QWidget, public OwnControls<TfmToolMesure> {
  Q_OBJECT

 public:
  explicit TfmToolMesure(Configuration& config, QWidget* parent = nullptr);
  ~TfmToolMesure() override;

  // The video page forwards its frame's mouse, in the frame's pixels.
  Q_INVOKABLE void AddPoint(int x, int y);
  Q_INVOKABLE void RubberBand(int x, int y);
  // Draws the items and the rubber band onto the target's painter.
  void DrawItems(QPainter& painter) const;
  // Ends the tool and drops every item; another measurement is shown.
  Q_INVOKABLE void ClearItems();
  // The frame or picture the items are drawn over; nullptr when nothing is shown.
  void SetDrawTarget(QWidget* target);
  QWidget* DrawTarget() const { return drawTarget_; }

  const TOutils& Items() const { return items_; }
  float Calibration() const { return calibration_; }
  uint8_t ToolKind() const { return toolKind_; }
  int PointsLeft() const { return pointsLeft_; }
  // The icon captions of the mark list, in its order.
  QStringList MarkCaptions() const;

  void btnLengthClick();
  void BtnAngleClick();
  void btnCommentClick();
  void lvMarkClick(int row);
  void btnCancelClick();
  void btnClearClick();
  void btnClearAllClick();
  void btnMarkClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void LoadIcons();
  void SetToolActive(bool on);
  void StartTool(uint8_t kind, int points);
  void FinishTool();
  QString LiveText() const;
  QString LengthUnit() const;
  void RepaintTarget();

  Configuration& config_;
  std::unique_ptr<Ui::TfmToolMesure> ui_;
  TOutils items_;
  std::vector<QIcon> icons_;
  QPointer<QWidget> drawTarget_;
  uint8_t toolKind_ = 0;
  int16_t pointsLeft_ = 0;
  measure_tool::Point points_[4];  // P1..P3 by the clicks still expected
  float calibration_ = 0;
  int32_t textAlign_ = 0;
  int markIcon_ = 0;
  // The rubber band: its last point (none while x is -1) and text, and the last click.
  measure_tool::Point rubber_{-1, -1};
  QString rubberText_;
  measure_tool::Point lastClick_{-1, -1};
};

}  // namespace vard99
