// The dynamic parameter dialog: duration and image rate of a two-feet dynamic
// recording, the image count per foot they give, and the video switch. VDInit creates
// it when asked, VDCreate shows it, VDSetParamAcq presets its fields.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vardbox {

inline constexpr const char* kParamDynMessage = "Faites descendre le patient de la plateforme";

class TfmParamDyn : public QDialog {
 public:
  explicit TfmParamDyn(QWidget* parent = nullptr);

  // Shows the dialog modally: kModalOk when accepted, kModalCancel after Annuler.
  int ShowModal();
  // Every caption again in the dictionary's language.
  void Retranslate();
  // Reads the duration box again: on its change and exit.
  void Recompute();

  QLabel* labMsg;
  QLabel* labDuree;
  QLineEdit* EditDuree;
  QLabel* labSeconds;
  QLabel* labFreq;
  QComboBox* cbType;
  QLabel* labNBImg;
  QLineEdit* EditNbImg;
  QCheckBox* chkVideo;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QTimer* Timer;  // blinks labMsg while the dialog shows

  std::array<uint8_t, 4> Rates{};  // images per second of the four entries of cbType
  uint16_t ImagesPerFoot = 0;      // DurationSec x Frequency
  uint16_t MaxImages = 0;
  uint16_t Frequency = 0;  // Hz
  int32_t DurationSec = 0;
  int32_t CloseCode = 0;  // 0 after OK, -1 after Annuler

 protected:
  // Annuler, Escape and the close box.
  void reject() override;

 private:
  void OkClick();
  void TypeChange(int index);
  void TimerTick();
};

// Creates the dialog when the host runs a widget application and this is its thread.
void CreateParamDynForm();
// Closes the dialog and frees it later.
void ReleaseParamDynForm();
// The dialog, or null.
TfmParamDyn* ParamDynForm();
// Translates the dialog's texts again when it exists.
void RetranslateParamDynForm();

}  // namespace vardbox
