// Running the coupling commands on the patient table, and the files' whole round.
#include <QString>
#include <charconv>

#include "platform/prompt.h"
#include "platform/text.h"
#include "shell/app_log.h"
#include "shell/configuration.h"
#include "shell/coupling_files.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace db = platform::db;
namespace fs = std::filesystem;

namespace {

constexpr int kGermanLanguage = 7;
// What a new patient gets for a weight, height or shoe size given as 0.
constexpr const char* kNewPatientWeight = "55";
constexpr const char* kNewPatientHeight = "160";
constexpr const char* kNewPatientShoeSize = "38";

// A language code other than 12 or 7 gets the third text, so an unlisted setting still yields a
// message.
const char* ByLanguage(int language, const char* french, const char* german, const char* other) {
  if (language == kFrenchLanguage) return french;
  return language == kGermanLanguage ? german : other;
}

std::string OtherBirthDateQuestion(int language) {
  return ByLanguage(language,
                    "Ce patient existe avec une autre date de naissance. OUI pour mettre à jour "
                    "la date de naissance ou NON pour créer un autre patient.",
                    "Dieser Patient ist bereits mit einem anderen Geburtsdatum angelegt. Wählen "
                    "Sie JA, um das Geburtsdatum zu aktualisieren, oder NEIN, um einen neuen "
                    "Patienten anzulegen.",
                    "This patient already exists with another date of birth. YES to update the "
                    "date of birth or NO to create another patient.");
}

std::string NotFoundWarning(int language) {
  return ByLanguage(language, "Introuvable : ", "Nicht gefunden", "Not found : ");
}

// An unstated sex is stored as one blank, not as an empty string; only the female letter depends
// on the language.
std::string SexLetter(CouplingSex sex, int language) {
  if (sex == CouplingSex::Male) return "M";
  if (sex == CouplingSex::Female) return language == kGermanLanguage ? "W" : "F";
  return " ";
}

// A number as the patient table keeps it: shortest form, the locale's decimal separator.
std::string NumberText(float value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // A failed conversion gives an empty text instead of reading unset parts of the buffer. With a
  // comma as the separator, 72.5 becomes "72,5" and 60 stays "60".
  std::string text(buffer, ec == std::errc() ? end : buffer);
  for (char& c : text)
    if (c == '.') c = platform::systemDecimalSeparator();
  return text;
}

// Besides answering, a hit leaves the table on the row found: the edit and the removal that follow
// it name no patient and work on that current row.
bool FindPatient(db::Table& patients, const TCommand& c) {
  return patients.findKey({db::Value(c.Nom), db::Value(c.Prenom), db::Value(c.BirthDate)});
}

// "A" and "M": the patient of that name and birth date is updated, else created.
void AddOrModify(const TCommand& c, db::Table& patients, const Configuration& config) {
  const std::string caption = config.ApplicationTitle.toStdString();
  char flag = 'M';
  db::Status written;
  if (FindPatient(patients, c)) {
    written = patients.edit();
  } else {
    // The shorter key finds the same name under another birth date. The question is put only on
    // such a hit, and a yes edits that row, whose BIRTHDT then takes the command's date.
    const bool sameName = patients.findKey({db::Value(c.Nom), db::Value(c.Prenom)});
    if (sameName && platform::askYesNo(OtherBirthDateQuestion(config.Language), caption)) {
      written = patients.edit();
    } else {
      written = patients.append();
      if (!sameName) flag = 'A';
    }
    // Reached whenever the full key missed, so today's date is also written when the user agreed
    // to change the birth date; a patient matched on all three values keeps the old DATE_PAT.
    if (written) written = patients.setValue("DATE_PAT", db::Value(QDate::currentDate()));
  }
  // From here each write runs only if the ones before it succeeded, so `written` carries the first
  // failure down to postOrCancel.
  if (written)
    written = patients.setValues({
        {"FLAG", db::Value(std::string(1, flag))},
        {"NOM", db::Value(c.Nom)},
        {"PRENOM", db::Value(c.Prenom)},
        {"BIRTHDT", db::Value(c.BirthDate)},
        {"SEXE", db::Value(SexLetter(c.Sex, config.Language))},
        {"ADRESSE", db::Value(c.Address)},
        {"CP", db::Value(c.PostCode)},
        {"VILLE", db::Value(c.Town)},
        {"TELPRV", db::Value(c.PrivatePhone)},
        {"MOBILE", db::Value(c.Mobile)},
        {"MAIL", db::Value(c.Mail)},
        {"NOTE", db::Value(c.Note)},
    });
  const bool added = flag == 'A';
  // A measurement of 0 means not given. With flag 'A' it is replaced by the fallback, so a weight
  // of 0 is stored as "55"; with flag 'M' the field is not written at all, and an updated patient
  // keeps the weight already on record.
  const auto measure = [&](const char* field, bool given, const std::string& text,
                           const char* fallback) {
    if (!written) return;
    if (given) {
      written = patients.setValue(field, db::Value(text));
    } else if (added) {
      written = patients.setValue(field, db::Value(std::string(fallback)));
    }
  };
  measure("POIDS", c.Weight != 0, NumberText(c.Weight), kNewPatientWeight);
  measure("TAILLE", c.Height != 0, std::to_string(c.Height), kNewPatientHeight);
  measure("POINTURE", c.ShoeSize != 0, NumberText(c.ShoeSize), kNewPatientShoeSize);
  if (written) written = patients.setValue("FLAG1", db::Value(int64_t{c.OutsideKey}));
  // The row is left as it was rather than half-written; the next commands still run.
  if (const db::Status posted = patients.postOrCancel(written); !posted)
    WriteAppLog("couplage : " + c.Nom + " " + c.Prenom + " : " + posted.message());
}

}  // namespace

int ExecuteCouplingCommands(TCommandList& list, TF_Data& data, const Configuration& config) {
  db::Table& patients = data.tPat;
  // Other programs and workstations add patients too; a failed re-read leaves the rows
  // already read, which the commands then search as before.
  (void)patients.refresh();
  for (TCommand& c : list) {
    if (c.Letter == 'A' || c.Letter == 'M') {
      AddOrModify(c, patients, config);
    } else if (c.Letter == 'R') {
      // 'R' changes no row: it looks the patient up and speaks only when there is none.
      if (!FindPatient(patients, c)) {
        platform::showMessage(NotFoundWarning(config.Language) + c.Nom + " " + c.Prenom,
                              config.ApplicationTitle.toStdString(), platform::PromptIcon::Warning);
      }
    } else if (c.Letter == 'S') {
      // Deleting a patient who is not in the table passes silently; only a refused removal is
      // logged.
      if (FindPatient(patients, c)) {
        if (const db::Status removed = patients.remove(); !removed)
          WriteAppLog("couplage : " + c.Nom + " " + c.Prenom + " : " + removed.message());
      }
    }
    // Set whatever the outcome: a command that failed or found nobody counts as processed too, and
    // the number returned is the length of the list, not the number of successes.
    c.Processed = true;
  }
  return static_cast<int>(list.size());
}

bool ProcessCouplingFiles(TF_Data& data, const Configuration& config, const fs::path& folder) {
  bool found = false;
  std::error_code ec;
  if (const auto exchange = FindCouplingFile(folder, kExchangeFile)) {
    TCommandList list;
    if (ReadExchangeFile(*exchange, config, list)) {
      found = ExecuteCouplingCommands(list, data, config) > 0;
      ClearCouplingCommands(list);
    }
    // A deletion that fails is ignored through `ec`; an emptied file left behind yields no
    // commands at the next round.
    fs::remove(*exchange, ec);
  }
  if (const auto ini = FindCouplingFile(folder, kCouplingIniFile)) {
    TCommandList list;
    ReadCouplingIni(*ini, list);
    // The call must stay to the left of `||`: with `found` first, a round that had already run
    // exchange commands would skip these, and the file would then be deleted unread by the table.
    found = ExecuteCouplingCommands(list, data, config) > 0 || found;
    ClearCouplingCommands(list);
    fs::remove(*ini, ec);
  }
  return found;
}

}  // namespace vard99
