#include "shell/database_failure.h"
#include "shell/tfm_cab.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

#include "platform/prompt.h"
#include "shell/form_style.h"
#include "shell/logo_picture.h"
#include "shell/tf_data.h"
#include "ui_tfm_cab.h"

namespace vard99 {

namespace {

// The widths of the Clefs columns the memos fill.
constexpr int kNameChars = 120;
constexpr int kAddressChars = 255;
constexpr const char* kPictureTitle = "Ouvrir une image";
// Linux tells extensions apart by case, as Windows did not.
constexpr const char* kPictureFilter =
    "Tout (*.jpg *.jpeg *.bmp *.JPG *.JPEG *.BMP);;JPEG Image File (*.jpg *.JPG);;"
    "JPEG Image File (*.jpeg *.JPEG);;Bitmaps (*.bmp *.BMP)";
// The name is the row's key: a database server stores no row without it.
constexpr const char* kNameNeeded = "Veuillez saisir le nom du cabinet.";

// Cuts a memo to its column's width as it is typed or pasted.
void limitMemo(QPlainTextEdit* memo, int maxChars) {
  QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxChars] {
    const QString text = memo->toPlainText();
    if (text.size() <= maxChars) return;
    QTextCursor cursor = memo->textCursor();
    const int at = std::min(cursor.position(), maxChars);
    memo->setPlainText(text.left(maxChars));
    cursor = memo->textCursor();
    cursor.setPosition(at);
    memo->setTextCursor(cursor);
  });
}

}  // namespace

TfmCab::TfmCab(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfmCab>()), model_(data.tClefs) {
  ui_->setupUi(this);
  model_.setColumns({"Nom", "Adresse", "Tel", "Mail", "Web", "Logo"});
  model_.setAppendOnEdit(true);  // a new installation has no row yet
  mapper_.setModel(&model_);
  mapper_.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
  mapper_.addMapping(ui_->T_NOM, model_.columnOf("Nom"));
  mapper_.addMapping(ui_->T_Adresse, model_.columnOf("Adresse"));
  mapper_.addMapping(ui_->T_Tel, model_.columnOf("Tel"));
  mapper_.addMapping(ui_->T_Mail, model_.columnOf("Mail"));
  mapper_.addMapping(ui_->T_Web, model_.columnOf("Web"));
  mapper_.addMapping(ui_->imLogo, model_.columnOf("Logo"));
  // Whenever the rows are read again, the fields show the row as stored.
  connect(&model_, &QAbstractItemModel::modelReset, &mapper_, &QDataWidgetMapper::toFirst);
  mapper_.toFirst();

  limitMemo(ui_->T_NOM, kNameChars);
  limitMemo(ui_->T_Adresse, kAddressChars);
  ui_->T_NOM->installEventFilter(this);
  connect(ui_->btLoadLogo, &QPushButton::clicked, this, &TfmCab::btLoadLogoClick);
  connect(ui_->btClear, &QPushButton::clicked, this, &TfmCab::btClearClick);
  ApplyFormStyle(this, config);
}

TfmCab::~TfmCab() = default;

LogoPicture* TfmCab::imLogo() const {
  return ui_->imLogo;
}

void TfmCab::showEvent(QShowEvent* event) {
  mapper_.toFirst();
  QDialog::showEvent(event);
}

void TfmCab::btLoadLogoClick() {
  platform::FileQuestion question;
  question.title = kPictureTitle;
  question.filter = kPictureFilter;
  std::string path;
  if (!platform::askFileName(question, path)) return;
  const QString before = ui_->imLogo->path();
  ui_->imLogo->setPath(QString::fromStdString(path));
  if (!storeClefs()) ui_->imLogo->setPath(before);
}

void TfmCab::btClearClick() {
  const QString before = ui_->imLogo->path();
  ui_->imLogo->setPath({});
  if (!storeClefs()) ui_->imLogo->setPath(before);
}

void TfmCab::done(int result) {
  if (!storeClefs()) return;  // stays open, with what was typed
  QDialog::done(result);
}

// Escape presses the cancel button, which is "&Aucun Logo".
void TfmCab::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    ui_->btClear->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The name has at most two lines: Enter is dropped once it holds more than one.
bool TfmCab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->T_NOM && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ui_->T_NOM->blockCount() > 1)
      return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TfmCab::nothingEntered() const {
  return ui_->T_NOM->toPlainText().isEmpty() && ui_->T_Adresse->toPlainText().isEmpty() &&
         ui_->T_Tel->text().isEmpty() && ui_->T_Mail->text().isEmpty() &&
         ui_->T_Web->text().isEmpty() && ui_->imLogo->path().isEmpty();
}

// Edit (or, on an empty table, append), write the fields and post.
bool TfmCab::storeClefs() {
  if (model_.table().isEmpty() && nothingEntered()) return true;  // no edit, no row
  if (ui_->T_NOM->toPlainText().trimmed().isEmpty()) {
    platform::showMessage(kNameNeeded, windowTitle().toStdString(), platform::PromptIcon::Warning);
    return false;
  }
  if (!mapper_.submit()) {
    platform::showMessage(LoggedFailure(kSettingNotSaved, model_.table().lastStatus()),
                          windowTitle().toStdString(),
                          platform::PromptIcon::Error);
    return false;
  }
  return true;
}

}  // namespace vard99
