// The timed-sequence (posture) parameter dialog: duration, scan factor and scan rate
// of a timed sequence, the image count they give, and the video switch. VDInit
// creates it when asked, VDCreate shows it, VDSetParamAcq presets its fields.
#pragma once

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vardbox {

inline constexpr const char* kMsgScanOutOfRange = "Paramètre hors limite";
inline constexpr const char* kMsgFrequencyMinimum = "La fréquence minimale est limitée à ";
// Largest scan factor accepted.
constexpr uint16_t kMaxScanFactor = 100;
// Images a walkway records at most in a timed sequence, by its generation.
constexpr uint16_t kWalkwayMaxImagesGen2 = 4072;
constexpr uint16_t kWalkwayMaxImagesGen1 = 2036;

class TfmParamPos : public QDialog {
 public:
  explicit TfmParamPos(QWidget* parent = nullptr);

  // Every caption again in the dictionary's language.
  void Retranslate();
  // Reads the three boxes again: on the change and exit of each, not while the form
  // fills them.
  void Recompute();

  QLabel* labDuree;
  QLineEdit* EditDuree;
  QLabel* labSeconds;
  QLabel* labScan;
  QLineEdit* EditScan;
  QLabel* labNBImg;
  QLineEdit* EditNbImage;
  QLabel* labFreq;
  QLineEdit* EditFreq;
  QLabel* labHz;
  QLabel* lMaxImg;
  QCheckBox* chkVideo;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  uint16_t ScanFactor = 0;  // scans averaged into one image
  uint16_t ImageCount = 0;  // images to record
  uint16_t MaxImages = 0;
  uint16_t Frequency = 0;  // Hz: the scan rate while editing, the image rate after OK
  int32_t DurationSec = 0;

 protected:
  // Annuler, Escape and the close box.
  void reject() override;

 private:
  void OkClick();

  bool filling_ = false;
};

// Creates the dialog when the host runs a widget application and this is its thread.
void CreateParamPosForm();
// Closes the dialog and frees it later.
void ReleaseParamPosForm();
// The dialog, or null.
TfmParamPos* ParamPosForm();

}  // namespace vardbox
