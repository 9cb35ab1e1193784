// The live balance display "Electro-Stabilogramme": the antero-posterior and lateral
// deviations of the centre of pressure from a reference, as two scrolling curves with
// alarm limits, one image of the plate at a time.
#pragma once

#include <cstdint>

#include "forms/live_posture_window.h"

class QSpinBox;

namespace vardbox {

class TColourShape;
class TDeviationChart;

inline constexpr const char* kElectroCaption = "Electro-Stabilogramme";

class TfmElectro : public TLivePostureWindow {
 public:
  explicit TfmElectro(QWidget* parent = nullptr);

  // Both curves get `count` points of value 0.
  void SetPointCount(uint16_t count);

  // "&Commencer": the live loop, until Idle is set.
  void btnStartClick();
  // "&RAZ": the last image's centre becomes the reference, every point 0.
  void btnRazClick();
  // "Echelle": the value axes from -scale/2 to +scale/2.
  void seAntChange();
  // The colour shape: a colour dialog sets the alarm colour.
  void shColorClick();
  // The loop ends and the messages waiting go through before the host is told.
  void done(int result) override;

  TColourShape* shColor;
  QSpinBox* seAnt;      // "Echelle", cm
  QSpinBox* seAvgFact;  // "Vitesse"
  TDeviationChart* chAnt;
  TDeviationChart* chLat;

  uint16_t PointCount = 0;
  float X0 = 0;  // the reference centre, sensor columns and lines
  float Y0 = 0;

 private:
  // The last image's centre of pressure (0, 0 before any).
  void LastCentre(float& x, float& y) const;
  // Each chart in alarm takes the alarm colour and, with the sound on, plays its sound.
  void ShowAlarms();
};

}  // namespace vardbox
