// The export's helpers: target folder, patient ini file, deletion and notification.
#include <QCoreApplication>
#include <QDate>
#include <QString>

#include "platform/ini.h"
#include "platform/local_bus.h"
#include "shell/configuration.h"
#include "exchange/coupling_files.h"
#include "shell/date_text.h"
#include "exchange/kostra_export.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace fs = std::filesystem;
namespace db = platform::db;

namespace {

// A folder name made of outside text stays one folder below the destination.
std::string SafeFolderName(const std::string& text) {
  // Works byte by byte: each separator or control character becomes an underscore, so "A/B" gives
  // "A_B". Letters of several UTF-8 bytes pass unchanged.
  std::string name = text;
  for (char& c : name) {
    // Where char is signed, the bytes of an accented letter are negative and would fall under the
    // 0x20 test without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) c = '_';
  }
  // These names hold no separator, yet would still mean the destination itself or the folder above
  // it.
  return name.empty() || name == "." || name == ".." ? "_" : name;
}

std::string DateText(const db::Value& value, const std::string& format) {
  const QDate date = value.asDate();
  return date.isValid() ? FormatDate(date, format) : std::string();
}

}  // namespace

// Returns the folder relative to destination_, already created on disk. An empty path means an
// unknown structure, a missing setting or a failed creation.
fs::path TKostraExport::MakeTargetFolder(const std::string& fileStruct) {
  const std::string day = QDate::currentDate().toString("yyMMdd").toStdString();
  db::Table& patient = data_.tPat;
  fs::path sub;
  if (fileStruct == "date_patient_id") {
    sub = fs::path(day) / std::to_string(patient.value("PK_PAT").asInt64());
  } else if (fileStruct == "date_patient_name") {
    sub = fs::path(day) / SafeFolderName(patient.value("NOM").asString() + "_" +
                                         patient.value("PRENOM").asString());
  } else if (fileStruct == "uniq_ident") {
    auto ini = config_.LinkFolder.empty() ? std::nullopt
                                          : FindCouplingFile(config_.LinkFolder, kCouplingIniFile);
    // The link folder's file wins; the program folder's is tried when the link folder is not set
    // or has none.
    if (!ini) ini = FindCouplingFile(config_.ProgramFolder, kCouplingIniFile);
    if (!ini) {
      qCDebug(lcVardExport).noquote() << "Fichier de configuration absent couplage.ini";
      return {};
    }
    const platform::IniFile coupling(*ini, {platform::IniEncoding::Windows1252, true});
    const std::string folder = coupling.readString("Patient", "Dossier", "");
    // Tested before cleaning, since SafeFolderName would turn the empty text into "_".
    if (folder.empty()) return {};
    sub = SafeFolderName(folder);
  } else {
    return {};
  }
  std::error_code ec;
  fs::create_directories(destination_ / sub, ec);
  // The disk decides, not the result of the creation: a folder left by an earlier export of the
  // same day serves as well.
  if (!fs::is_directory(destination_ / sub, ec)) {
    qCDebug(lcVardExport).noquote()
        << "Err Createdir " + QString::fromStdString((destination_ / sub).string());
    return {};
  }
  return sub;
}

// Takes the current rows of tPat and tExa, so both tables must already stand on the wanted patient
// and examination.
void TKostraExport::WritePatientIni(const fs::path& file) {
  db::Table& p = data_.tPat;
  db::Table& e = data_.tExa;
  const auto text = [](db::Table& t, const char* field) { return t.value(field).asString(); };
  platform::IniFile ini(file, {platform::IniEncoding::Windows1252, true});
  const std::string sex = text(p, "SEXE");
  const std::pair<const char*, std::string> patient[] = {
      {"PatientId", text(p, "PK_PAT")},
      {"UniqId", text(p, "FLAG1")},
      {"FirstName", text(p, "NOM")},  // the outside program's names, the other way round
      {"LastName", text(p, "PRENOM")},
      {"BirthDate", DateText(p.value("BIRTHDT"), config_.ShortDateFormat)},
      {"Sex", sex == "M" || sex == "m" ? "male" : "female"},
      {"Weight", text(p, "POIDS")},
      {"Height", text(p, "TAILLE")},
      {"ShoeSize", text(p, "POINTURE")},
      {"Address", text(p, "ADRESSE")},
      {"ZipCode", text(p, "CP")},
      {"City", text(p, "VILLE")},
      {"Note", NoteOnOneLine(text(p, "NOTE"))},
  };
  for (const auto& [key, value] : patient) ini.writeString("Patient", key, value);
  const std::pair<const char*, std::string> exam[] = {
      {"ExamId", text(e, "PK_EXA")},
      {"Date", DateText(e.value("DATE_EXA"), config_.ShortDateFormat)},
      {"Description", text(e, "INTITULE")},
      {"Note", NoteOnOneLine(text(e, "NOTE"))},
  };
  for (const auto& [key, value] : exam) ini.writeString("Exam", key, value);
}

bool TKostraExport::NotifyWindows(const std::string& application, uint32_t message) {
  // Any name contains the empty text, so without this test an empty setting would match all the
  // programs.
  if (application.empty()) return false;
  const QString wanted = QString::fromStdString(application);
  bool reached = false;
  for (const std::string& name : platform::otherProgramNames()) {
    if (!QString::fromStdString(name).contains(wanted, Qt::CaseInsensitive)) continue;
    qCDebug(lcVardExport).noquote() << QString::fromStdString(name);
    // The send stands left of the || so that it still runs once an earlier program was reached.
    reached = platform::sendToProgram(name, message, 0, 0) || reached;
  }
  return reached;
}

// Goes down through the sub-folders and removes their files; the folders themselves stay, emptied.
void TKostraExport::DeleteFolderContents(const fs::path& folder) {
  std::error_code ec;
  // The iterator would follow a link and empty the folder it points to.
  if (fs::is_symlink(folder, ec)) return;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    // Lets the window respond during a long deletion; other event handlers may therefore run
    // between two entries.
    QCoreApplication::processEvents();
    // is_directory follows links, so a link to a folder has to be ruled out before going down.
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
      DeleteFolderContents(entry.path());
    } else {
      fs::remove(entry.path(), ec);  // a link goes, never what it names
    }
  }
}

}  // namespace vard99
