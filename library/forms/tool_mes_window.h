// The measuring tools window "Mesures": the user picks a tool (length, angle, surface,
// pressure, comment, zone or a mark) and clicks on the host's picture; the host hands
// every click and move over. The window keeps the clicked points, shows the live result
// and a rubber band over the host's paint box, and at the last point appends an item to
// the library's item list, which every later drawing shows over its image.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/measure_items.h"
#include "forms/tool_mes_geometry.h"
#include "platform/paint_box.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vardbox {

class TAcqui;

inline constexpr const char* kToolMesCaption = "Mesures";

class TfmToolMes : public QWidget {
 public:
  TfmToolMes();
  ~TfmToolMes() override;

  // --- The host's side (VDMesureInit, VDMesureSet, VDMesureMove) ---

  // The paint box in which the host gives points and the band is shown; null unbinds.
  void SetOwnerWindow(platform::PaintBox* owner);
  bool HasOwnerWindow() const { return OwnerWindow != nullptr; }
  // A click at (x, y): the points the tool still needs, 0 when nothing was placed or
  // this point completed the measurement.
  int32_t PlacePoint(int32_t x, int32_t y);
  // The mouse moved to (x, y) while a tool is active.
  void MovePoint(int32_t x, int32_t y);
  // Frees every item and empties the memory list.
  void ClearItems();

  // --- The window's own routines and handlers ---

  // The result text of the active tool from the points.
  void CalcResult(TAcqui& acqui, std::string& text);
  // Ends (busy false) or starts (true) a measurement: every control but Annuler is
  // enabled exactly when not busy.
  void SetCancel(bool busy);
  void btnLengthClick();
  void BtnAngleClick();
  void BtnAreaClick();
  void btnCommentClick();
  void btnPressureClick();
  void btnZoneClick();
  void lvMarkClick();
  void btnCancelClick();
  void btnClearClick();
  void btnClearAllClick();
  void btnMarkClick();
  void Image1Click();
  void Image2Click();
  // The background colour of the four text fields.
  void SetFieldColour(uint32_t colorRef);

  uint8_t ToolKind = kToolLength;
  uint16_t PointsLeft = 0;
  int32_t ItemTag = kAlignLeft;
  // Slots 1..3 (0 unused): a click lands in slot PointsLeft, the last one in slot 1.
  std::array<TToolPoint, 4> Points{};
  TToolPoint RubberPos{-1, 0};  // X -1: no band shown
  std::string RubberText;

  QPushButton* btnLength;
  QPushButton* BtnArea;
  QPushButton* BtnAngle;
  QPushButton* btnPressure;
  QPushButton* btnComment;
  QPushButton* btnZone;
  QPushButton* btnCancel;
  QPushButton* btnMark;
  QRadioButton* rbLeft;
  QRadioButton* rbRight;
  QLabel* Image1;
  QLabel* Image2;
  QLabel* edCoor;
  QComboBox* cbComment;
  QPlainTextEdit* mRes;
  QComboBox* cbResults;
  QPushButton* btnClear;
  QPushButton* btnClearAll;
  QListWidget* lvMark;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Tool kind, points and start of a measurement.
  void StartTool(uint8_t kind, uint16_t points);
  TToolGrid Grid() const;
  void LoadMarks();
  void FinishMeasurement();
  // The band at `p` for the current tool, or none.
  void ShowBand(TToolPoint p, const std::string& text);
  void ClearBand();
  void PostRedraw() const;

  QPointer<platform::PaintBox> OwnerWindow;
  const QImage* ItemIcon = nullptr;  // the chosen mark's icon
  std::vector<std::unique_ptr<QImage>> MarkIcons;  // ilMark
};

// Creates the window when the host runs a widget application and this is its thread.
void CreateToolMesForm();
// Frees the window, its mark icons and every measurement item.
void ReleaseToolMesForm();
// The window, or null (a console host, posture mode, or before VDInit).
TfmToolMes* ToolMesForm();

}  // namespace vardbox
