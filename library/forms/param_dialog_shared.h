// What the two acquisition parameter dialogs share: their caption, their modal
// results and messages, how their edit boxes read numbers and which keys they take.
#pragma once

#include <QObject>
#include <cstdint>
#include <optional>
#include <string>

class QDialog;
class QLineEdit;

namespace vardbox {

inline constexpr const char* kParamCaption = "Paramètres d'acquisition";

// Modal results of the dialogs.
constexpr int kModalOk = 1;
constexpr int kModalCancel = 2;

// Refusals of OK; the dialog stays open.
inline constexpr const char* kMsgImageLimit = "Le nombre d'images est limité à %d";
inline constexpr const char* kMsgFrequencyZero = "La fréquence doit être supérieure à zéro !";
inline constexpr const char* kMsgDurationZero = "La durée doit être supérieure à zéro !";
inline constexpr const char* kErrorCaption = "Erreur";

// A dialog about to be shown modally over the host's windows, one of which may stay on
// top of the others (the multi-step window does): it stays on top as well and comes up in
// front with the focus, so that what is typed goes where the user sees it.
void PrepareInFront(QDialog& dialog);

// Shows a refusal in an error box.
void ShowParamError(const std::string& text);
// kMsgImageLimit with the largest image count.
std::string ImageLimitText(int32_t maxImages);

// The whole number the text starts with, a "," read as "."; 0 when it starts with none.
int32_t LeadingWholeNumber(const std::string& text);

// The text as a whole number, or nothing when it is not one (empty, "1.5", "1,5", "x").
std::optional<int32_t> WholeNumber(const std::string& text);

// An image count kept in 16 bits: a product beyond them stays at the largest count,
// so that it is refused as too many rather than wrapped to a small one.
uint16_t SaturatedCount(int64_t count);

// Key filter of the duration, scan and frequency boxes: Enter moves to the next
// control; of the typed characters only digits, ".", "," and backspace pass.
class TNumberKeyFilter : public QObject {
 public:
  using QObject::QObject;

  // Filters the keys of `edit` from now on (the filter is the edit's child).
  static void Install(QLineEdit* edit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vardbox
