// TfmCourrier's storing of a letter: saved as the patient's file with its row in table
// Docs ("Enregistrer le courrier"), and saved again when the letter is left.
#include <filesystem>

#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/prompt.h"
#include "records/document_rows.h"
#include "records/letter_files.h"
#include "records/letter_store.h"
#include "records/record_helpers.h"
#include "records/tfm_courrier.h"
#include "records/tfm_courrier_parts.h"
#include "shell/configuration.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace db = platform::db;
namespace fs = std::filesystem;

bool TfmCourrier::SaveAllTo(const fs::path& file) {
  // The whole letter is written; the user's selection stays as it was.
  if (SaveLetterFile(*editor_->document(), file)) return true;
  platform::showMessage(Tr("Le courrier n'a pas pu être enregistré dans %1.")
                            .arg(QString::fromStdString(file.string()))
                            .toStdString(),
                        {}, platform::PromptIcon::Error);
  return false;
}

bool TfmCourrier::CheckSaved() {
  if (!Modified()) return true;
  const QString name = StatusText(2);
  if (!name.isEmpty()) {
    if (Confirmed(Tr("Voulez-vous enregistrer les modifications apportées à ") + name +
                        " ?")) {
      // Where the letter was saved or loaded from, when that file is there.
      std::error_code ec;
      const fs::path file = !letterPath_.empty() && fs::exists(letterPath_, ec)
                                ? letterPath_
                                : config_.MailsFolder / name.toStdString();
      // A letter that cannot be written keeps the user on it, modified.
      if (!SaveAllTo(file)) return false;
    }
    SetModified(false);
    return true;
  }
  // OK: the user stays to save the letter, which stays modified and is asked about again.
  if (Confirmed(Tr("Voulez-vous enregistrer les modifications apportées au courrier ?")))
    return false;
  SetModified(false);
  return true;
}

void TfmCourrier::B_Save_DocClick() {
  db::Table& patient = data_.tPat;
  if (!patient.isOpen() || patient.isEmpty()) return;
  const db::Value patientKey = patient.value("PK_PAT");
  db::ResultSet counted;
  int letters = 0;
  if (data_.DB.query("SELECT COUNT(*) FROM \"Docs\" WHERE \"FK_PAT\" = ? AND \"TYPE\" = ?",
                     {patientKey, db::Value(kLetterDocument)}, &counted) &&
      !counted.rows.empty() && !counted.rows[0].empty())
    letters = static_cast<int>(counted.rows[0][0].asInt64());
  QString proposed = StatusText(2);
  if (proposed.isEmpty())
    proposed = QStringLiteral("%1_%2_%3")
                   .arg(QString::fromStdString(patient.value("NOM").asString()),
                        QString::fromStdString(patient.value("PRENOM").asString()))
                   .arg(letters + 1, 3, 10, QLatin1Char('0'));
  // A name stays a name in the letters folder.
  for (QChar c : {QChar(' '), QChar('/'), QChar('\\')}) proposed.replace(c, QChar('_'));

  platform::FileQuestion question;
  question.defaultSuffix = "rtf";
  question.filter = kLetterFilter;
  question.folder = config_.MailsFolder.string();
  question.fileName = proposed.toStdString();
  std::string chosen;
  if (!data_.SaveDial(question, chosen) || chosen.empty()) return;
  fs::path file(chosen);
  if (!file.has_extension()) file += kLetterExtension;
  const QString shownName = QString::fromStdString(file.string());
  switch (StoreLetter(data_, config_, *editor_->document(), file, patientKey,
                      data_.tExa.value("PK_EXA"))) {
    case LetterStored::Stored:
      break;
    case LetterStored::FileFailed:
      platform::showMessage(
          Tr("Le courrier n'a pas pu être enregistré dans %1.").arg(shownName).toStdString(), {},
          platform::PromptIcon::Error);
      return;
    case LetterStored::RowFailed:
      platform::showMessage(Tr("Le courrier %1 n'a pas été enregistré : la base de données a "
                               "refusé sa fiche. Le courrier reste à l'écran, modifié.")
                                .arg(shownName)
                                .toStdString(),
                            {}, platform::PromptIcon::Error);
      return;
  }
  SetLetterName(QString::fromStdString(file.filename().string()), file);
  SetModified(false);
}

}  // namespace vard99
