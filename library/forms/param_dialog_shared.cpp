/*
 * Gives the parameter dialogs their number parsing, error box, key filter and the means to come up
 * in front. Both text readers use ReadInteger: one accepts any tail after the number, the other
 * requires the number to be the whole text. The key filter limits typing only, so the readers must
 * still cope with other text.
 */
#include "forms/param_dialog_shared.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "platform/prompt.h"

namespace vardbox {

namespace {

// Longest run of digits read; the boxes hold three characters.
constexpr std::size_t kMaxDigits = 9;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads an optional sign and digits from `at`; false when no digit follows.
bool ReadInteger(const std::string& text, std::size_t& at, int32_t& value) {
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  const std::size_t first = at;
  int64_t v = 0;
  while (at < text.size() && IsDigit(text[at])) {
    // Digits past the ninth are skipped but still consumed, so the value fits 32 bits:
    // "1234567890" gives 123456789.
    if (at - first < kMaxDigits) v = v * 10 + (text[at] - '0');
    ++at;
  }
  if (at == first) return false;
  value = static_cast<int32_t>(negative ? -v : v);
  return true;
}

}  // namespace

void PrepareInFront(QDialog& dialog) {
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // Once the modal loop has shown it.
  QTimer::singleShot(0, &dialog, [&dialog] {
    dialog.raise();
    dialog.activateWindow();
  });
}

void ShowParamError(const std::string& text) {
  platform::showMessage(text, kErrorCaption, platform::PromptIcon::Error);
}

std::string ImageLimitText(int32_t maxImages) {
  return QString::asprintf(kMsgImageLimit, maxImages).toStdString();
}

int32_t LeadingWholeNumber(const std::string& text) {
  std::size_t at = 0;
  int32_t value = 0;
  return ReadInteger(text, at, value) ? value : 0;
}

std::optional<int32_t> WholeNumber(const std::string& text) {
  std::size_t at = 0;
  int32_t value = 0;
  // The number must reach the end of the text: "12a" stops at position 2 of 3 and gives nothing,
  // while "-5" gives -5.
  if (!ReadInteger(text, at, value) || at != text.size()) return std::nullopt;
  return value;
}

uint16_t SaturatedCount(int64_t count) {
  // The clamp comes before the narrowing: 70000 becomes 65535 instead of wrapping to 4464, and a
  // negative count becomes 0.
  return static_cast<uint16_t>(std::clamp<int64_t>(count, 0, std::numeric_limits<uint16_t>::max()));
}

void TNumberKeyFilter::Install(QLineEdit* edit) {
  edit->installEventFilter(new TNumberKeyFilter(edit));
}

// Returning true swallows the key; false lets the box handle it as usual.
bool TNumberKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    auto* edit = static_cast<QWidget*>(watched);
    QWidget* next = edit->nextInFocusChain();
    // The focus chain is a ring, so the search stops at the box itself when no other control can
    // take the focus.
    while (next != edit && !(next->isEnabled() && next->isVisibleTo(edit->window()) &&
                             (next->focusPolicy() & Qt::TabFocus))) {
      next = next->nextInFocusChain();
    }
    next->setFocus(Qt::TabFocusReason);
    // Swallowed so that Enter does not also press the dialog's default button.
    return true;
  }
  if (key->key() == Qt::Key_Backspace) return false;
  // Shortcuts pass, so a paste can still bring in letters or signs.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = key->text();
  // Keys that type nothing (arrows, delete, shortcuts) are not characters: they pass.
  if (text.isEmpty() || !text.at(0).isPrint()) return false;
  const QChar c = text.at(0);
  // isDigit also accepts digits of other scripts; the limit of 128 leaves 0 to 9, the ones
  // ReadInteger understands.
  return !(c.isDigit() && c.unicode() < 128) && c != '.' && c != ',';
}

}  // namespace vardbox
