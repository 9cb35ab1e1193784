// Running the coupling commands on the patient table, and the files' whole round.
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <charconv>

#include "platform/prompt.h"
#include "platform/text.h"
#include "shell/app_log.h"
#include "shell/configuration.h"
#include "exchange/coupling_files.h"
#include "exchange/refused_files.h"
#include "shell/database_failure.h"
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

std::string SexLetter(CouplingSex sex, int language) {
  if (sex == CouplingSex::Male) return "M";
  if (sex == CouplingSex::Female) return language == kGermanLanguage ? "W" : "F";
  return " ";
}

// A number as the patient table keeps it: shortest form, the locale's decimal separator.
std::string NumberText(float value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  for (char& c : text)
    if (c == '.') c = platform::systemDecimalSeparator();
  return text;
}

bool FindPatient(db::Table& patients, const TCommand& c) {
  return patients.findKey({db::Value(c.Nom), db::Value(c.Prenom), db::Value(c.BirthDate)});
}

// "A" and "M": the patient of that name and birth date is updated, else created. The row
// is stored whole or left as it was; the database's refusal is returned.
db::Status AddOrModify(const TCommand& c, db::Table& patients, const Configuration& config) {
  const std::string caption = config.ApplicationTitle.toStdString();
  char flag = 'M';
  db::Status written;
  if (FindPatient(patients, c)) {
    written = patients.edit();
  } else {
    const bool sameName = patients.findKey({db::Value(c.Nom), db::Value(c.Prenom)});
    if (sameName && platform::askYesNo(OtherBirthDateQuestion(config.Language), caption)) {
      written = patients.edit();
    } else {
      written = patients.append();
      if (!sameName) flag = 'A';
    }
    if (written) written = patients.setValue("DATE_PAT", db::Value(QDate::currentDate()));
  }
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
  return patients.postOrCancel(written);
}

// The command as the log names it: its file, its record and its patient.
std::string Named(const TCommand& c) {
  const std::string where = c.Record == 0 ? std::string(kCouplingIniFile)
                                          : std::string(kExchangeFile) + " : enregistrement " +
                                                std::to_string(c.Record);
  return "couplage : " + where + " (" + c.Nom + " " + c.Prenom + ")";
}

// A family name of blanks only is no name.
bool Nameless(const TCommand& c) {
  return QString::fromStdString(c.Nom).trimmed().isEmpty();
}

// The commands not stored stay in the file, from the first of them on; whatever the
// outside program appended meanwhile stays after them.
void KeepUnstored(const fs::path& file, const TCommandList& list, const db::Status& refusal,
                  const Configuration& config) {
  const auto first = std::find_if(list.begin(), list.end(),
                                  [](const TCommand& c) { return !c.Processed; });
  std::string bytes;
  if (first != list.end() && first->Offset > 0 &&
      ReadCouplingBytes(file, kExchangeFileLimit, bytes) && first->Offset <= bytes.size()) {
    QSaveFile out(QString::fromStdString(file.string()));
    const std::string rest = bytes.substr(first->Offset);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(rest.data(), qint64(rest.size())) != qint64(rest.size()) || !out.commit())
      WriteAppLog("couplage : " + file.filename().string() + " : réécriture impossible");
  }
  const auto left = std::count_if(list.begin(), list.end(), [](const TCommand& c) { return !c.Processed; });
  ShowDatabaseFailure(config,
                      "Fichier de couplage " + file.filename().string() + " laissé en place : " +
                          std::to_string(left) + " patient(s) non enregistré(s) !",
                      refusal);
}

// A file past its limit would be refused again at every request: it is set aside once,
// and the user told.
void SetAsideTooLarge(const fs::path& file, std::size_t limit, const Configuration& config) {
  const auto moved = MoveToRefused(file, "plus de " + std::to_string(limit) + " octets");
  platform::showMessage(
      "Fichier de couplage " + file.filename().string() + " refusé : plus de " +
          std::to_string(limit) + " octets." +
          (moved ? "\n\nLe fichier a été déplacé dans " + moved->parent_path().string() + "."
                 : std::string()),
      config.ApplicationTitle.toStdString(), platform::PromptIcon::Warning);
}

}  // namespace

int ExecuteCouplingCommands(TCommandList& list, TF_Data& data, const Configuration& config,
                            db::Status* refusal) {
  db::Table& patients = data.tPat;
  // Other programs and workstations add patients too; a failed re-read leaves the rows
  // already read, which the commands then search as before.
  (void)patients.refresh();
  int run = 0;
  for (TCommand& c : list) {
    db::Status written;
    bool counted = true;
    if ((c.Letter == 'A' || c.Letter == 'M') && Nameless(c)) {
      WriteAppLog(Named(c) + " : patient sans nom, refusé");
      counted = false;
    } else if (c.Letter == 'A' || c.Letter == 'M') {
      written = AddOrModify(c, patients, config);
    } else if (c.Letter == 'R') {
      if (!FindPatient(patients, c)) {
        platform::showMessage(NotFoundWarning(config.Language) + c.Nom + " " + c.Prenom,
                              config.ApplicationTitle.toStdString(), platform::PromptIcon::Warning);
      }
    } else if (c.Letter == 'S') {
      if (FindPatient(patients, c)) written = patients.remove();
    }
    if (!written) {
      WriteAppLog(Named(c) + " : " + written.message());
      if (refusal != nullptr) *refusal = written;
      break;
    }
    c.Processed = true;
    if (counted) ++run;
  }
  return run;
}

bool ProcessCouplingFiles(TF_Data& data, const Configuration& config, const fs::path& folder) {
  // A question asked while the commands run lets a second coupling message in: the
  // files are still being run, and must not be run twice.
  static bool running = false;
  if (running) return false;
  running = true;
  struct Done {
    ~Done() { running = false; }
  } done;

  bool found = false;
  std::error_code ec;
  if (const auto exchange = FindCouplingFile(folder, kExchangeFile)) {
    TCommandList list;
    if (const auto size = fs::file_size(*exchange, ec); !ec && size == 0) {
      WriteAppLog("couplage : " + exchange->filename().string() + " vide, supprimé");
      fs::remove(*exchange, ec);
    } else if (!ec && size > kExchangeFileLimit) {
      SetAsideTooLarge(*exchange, kExchangeFileLimit, config);
    } else if (ReadExchangeFile(*exchange, config, list)) {
      db::Status refusal;
      found = ExecuteCouplingCommands(list, data, config, &refusal) > 0;
      if (refusal.ok()) {
        fs::remove(*exchange, ec);
      } else {
        KeepUnstored(*exchange, list, refusal, config);
      }
      ClearCouplingCommands(list);
    }
  }
  if (const auto ini = FindCouplingFile(folder, kCouplingIniFile)) {
    TCommandList list;
    if (const auto size = fs::file_size(*ini, ec); !ec && size > kCouplingIniLimit) {
      SetAsideTooLarge(*ini, kCouplingIniLimit, config);
    } else if (ReadCouplingIni(*ini, list)) {
      db::Status refusal;
      found = ExecuteCouplingCommands(list, data, config, &refusal) > 0 || found;
      if (refusal.ok()) {
        fs::remove(*ini, ec);
      } else {
        KeepUnstored(*ini, list, refusal, config);
      }
      ClearCouplingCommands(list);
    }
  }
  return found;
}

}  // namespace vard99
