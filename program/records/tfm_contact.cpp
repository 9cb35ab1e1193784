/*
 * Builds a read-only contact window in code, without a form file: three text boxes filled from the
 * program's settings, or one label telling where to enter the details when all three are empty.
 */
#include "records/tfm_contact.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/ini.h"
#include "shell/configuration.h"
#include "shell/form_style.h"

namespace vard99 {

namespace {

// The head office, the posturography office, the departments.
constexpr const char* kMemos[] = {"Memo1", "Memo2", "Memo3"};
// Matched with kMemos by index, so both arrays need the same length and order: Memo2 shows
// Posturology.
constexpr const char* kKeys[] = {"HeadOffice", "Posturology", "Departments"};

// "|" separates the lines of a value, as an ini value holds one line.
QString Lines(const std::string& value) {
  // For example, "Accueil|Direction" is shown on two lines.
  return QString::fromStdString(value).replace(QLatin1Char('|'), QLatin1Char('\n'));
}

}  // namespace

TfmContact::TfmContact(Configuration& config, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmContact"));
  setWindowTitle(QStringLiteral("Contact"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // Widgets and layouts get a parent here or through the layout, so Qt deletes them with the
  // dialog.
  auto* page = new QVBoxLayout(this);
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("P_Contact"));
  auto* memos = new QVBoxLayout(panel);
  const platform::IniFile settings(config.ProgramSettings());
  int filled = 0;
  for (size_t i = 0; i < std::size(kMemos); ++i) {
    auto* memo = new QPlainTextEdit(panel);
    memo->setObjectName(QString::fromLatin1(kMemos[i]));
    memo->setReadOnly(true);
    memo->setPlainText(Lines(settings.readString("Contact", kKeys[i], std::string())));
    // An empty box says nothing: only the details given are shown.
    const bool given = !memo->toPlainText().trimmed().isEmpty();
    // An explicitly hidden child stays hidden when the dialog is shown, and the layout gives it no
    // space.
    memo->setVisible(given);
    // Adds 1 for a box with text and 0 otherwise; a value made of spaces or separators counts as
    // empty.
    filled += given;
    memos->addWidget(memo);
  }
  if (filled == 0) {
    auto* none = new QLabel(
        QStringLiteral("Aucune coordonnée n'est enregistrée.\n\nElles se saisissent dans la "
                       "section [Contact] (clés HeadOffice, Posturology et Departments) du "
                       "fichier de réglages :\n%1")
            .arg(QDir::toNativeSeparators(
                QString::fromStdString(config.ProgramSettings().string()))),
        panel);
    none->setObjectName(QStringLiteral("lNoContact"));
    none->setWordWrap(true);
    // Lets the user copy the path of the settings file.
    none->setTextInteractionFlags(Qt::TextSelectableByMouse);
    memos->addWidget(none);
    // Takes up the remaining height below the label.
    memos->addStretch();
  }
  page->addWidget(panel);
  resize(460, 420);
  // Applied last, once all the child widgets exist.
  ApplyFormStyle(this, config);
}

}  // namespace vard99
