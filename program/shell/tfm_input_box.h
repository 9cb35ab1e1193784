// TfmInputBox: the one- or two-field text input of the whole program. One instance for
// the whole run; the caller reads the second field `ed2emeChamp` itself after an OK.
#pragma once

#include <QDialog>
#include <memory>

class QLineEdit;

namespace Ui {
class TfmInputBox;
}

namespace vard99 {

struct Configuration;

// What the second field holds.
enum class InputBoxUse {
  Text,
  // Masked, and only what the login's password field takes (letters and digits).
  Password,
  // A password for the user named in the first field, which cannot be changed.
  NewPassword,
};

class TfmInputBox : public QDialog {
  Q_OBJECT

 public:
  explicit TfmInputBox(Configuration& config, QWidget* parent = nullptr);
  ~TfmInputBox() override;

  // The modal result (1 OK, 2 cancel); `result` gets the first field on OK, else "".
  int ShowModal(const QString& caption, const QString& secondLabel, QString& result,
                bool showSecond, const QString& secondText, const QString& firstText,
                InputBoxUse use = InputBoxUse::Text);

  QLineEdit* ed2emeChamp() const;
  QLineEdit* edName() const;

  // The key filter of the second field: true when `text` (one typed character) is kept.
  bool ParamKeyAccepted(const QString& text) const;

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormActivate();

  std::unique_ptr<Ui::TfmInputBox> ui_;
  bool password_ = false;
};

}  // namespace vard99
