/*
 * Works out a stored document's type, folder and file, and checks whether another row of Docs uses
 * the same file. A row can name its file by a full path or by a name within the folder for its
 * type, and both the lookup and the sharing check take account of the two forms.
 */
#include "records/document_rows.h"

#include <QDate>
#include <QString>

#include "platform/db/database.h"
#include "platform/db/table.h"
#include "shell/configuration.h"
#include "shell/date_text.h"

namespace vard99 {

namespace db = platform::db;

namespace {

constexpr const char* kFallbackDateFormat = "dd/mm/yyyy";

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  // This comparison follows links but needs files that exist; otherwise the normalised paths are
  // compared as text, so "a/./b" equals "a/b".
  if (std::filesystem::equivalent(a, b, ec)) return true;
  return a.lexically_normal() == b.lexically_normal();
}

}  // namespace

int DocumentTypeOf(const std::string& fileName) {
  // Lowercased first, so "Scan.PDF" counts as a PDF.
  const QString e =
      QString::fromStdString(std::filesystem::path(fileName).extension().string()).toLower();
  if (e == ".doc" || e == ".docx") return kWordDocument;
  if (e == ".pdf") return kPdfDocument;
  if (e == ".jpg" || e == ".jpeg" || e == ".bmp") return kPictureDocument;
  return kOtherDocument;
}

// The reference points into the configuration, which must outlive its use.
const std::filesystem::path& DocumentFolder(const Configuration& config, int type) {
  return type == kLetterDocument ? config.MailsFolder : config.AttachedFolder;
}

std::filesystem::path DocumentFile(const Configuration& config, db::Table& docs) {
  const std::filesystem::path chemin = docs.value("CHEMIN").asString();
  std::error_code ec;
  // The stored path wins only while it leads to a regular file. An error while checking counts as
  // not found instead of throwing, and the folder path is then returned without a check that it
  // exists.
  if (!chemin.empty() && std::filesystem::is_regular_file(chemin, ec)) return chemin;
  return DocumentFolder(config, docs.value("TYPE").asInt()) / docs.value("NOM").asString();
}

std::string DocumentDate(const Configuration& config) {
  return FormatDate(QDate::currentDate(),
                    config.ShortDateFormat.empty() ? kFallbackDateFormat : config.ShortDateFormat);
}

bool FileSharedByOtherRow(db::Database& base, const Configuration& config,
                          const std::filesystem::path& file, int64_t key) {
  db::ResultSet rows;
  const db::Status s =
      base.query("SELECT \"CHEMIN\", \"NOM\", \"TYPE\" FROM \"Docs\" WHERE \"PK_COURRIER\" <> ?",
                 {db::Value(key)}, &rows);
  // Rows that cannot be read may name it: the file is kept.
  if (!s) return true;
  for (const auto& row : rows.rows) {
    if (row.size() < 3) continue;
    const std::filesystem::path chemin = row[0].asString();
    // Both places are compared whether or not the stored path still exists, since the row may
    // resolve to either one.
    const std::filesystem::path named =
        DocumentFolder(config, row[2].asInt()) / row[1].asString();
    if ((!chemin.empty() && SameFile(chemin, file)) || SameFile(named, file)) return true;
  }
  return false;
}

bool IsPlainFileName(const std::string& name) {
  // Two dots in a row are refused anywhere, so a name such as "a..b" fails too.
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  // Both kinds of slash are refused on every platform.
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

}  // namespace vard99
