// The library's one message box: a word-wrapped text with an icon and an OK button,
// and an Annuler button for questions. VDInit creates it, VDExit releases it; the
// recordings ask their foot prompts and step confirmations through it.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QLabel;
class QPushButton;

namespace vardbox {

// Modal results of the message box.
constexpr int32_t kMsgBoxOk = 1;
constexpr int32_t kMsgBoxCancel = 2;

inline constexpr const char* kMsgBoxOkCaption = "&Ok";
inline constexpr const char* kMsgBoxCancelCaption = "&Annuler";

class TfmMsgBox : public QDialog {
 public:
  explicit TfmMsgBox(QWidget* parent = nullptr);

  // Shows `text` under `caption` until a button is pressed: kMsgBoxOk or, only when
  // `withCancel` shows the Annuler button, kMsgBoxCancel.
  int32_t ShowModal(const std::string& caption, const std::string& text, bool withCancel);

  // Escape and the window's close answer Annuler, only while that button is shown.
  void reject() override;

  QLabel* Label1;
  QLabel* Image1;
  QPushButton* B_OK;
  QPushButton* B_Cancel;
};

// Creates the box when the host runs a widget application and this is its thread.
void CreateMsgBoxForm();
// Closes the box and frees it later.
void ReleaseMsgBoxForm();
// The box, or null.
TfmMsgBox* MsgBoxForm();

// Asks through the box; without it (no widget application) through the prompt
// service, which the tests script: kMsgBoxOk or kMsgBoxCancel.
int32_t ShowMsgBox(const std::string& caption, const std::string& text, bool withCancel);

}  // namespace vardbox
