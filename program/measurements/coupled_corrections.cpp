#include "measurements/coupled_corrections.h"

#include <QCoreApplication>

#include "platform/db/table.h"
#include "platform/prompt.h"
#include "platform/text.h"
#include "shell/database_failure.h"
#include "shell/number_text.h"
#include "shell/table_texts.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace db = platform::db;

namespace {

constexpr const char* kHeightMissingText = QT_TRANSLATE_NOOP(
    "TMesures", "La TAILLE du patient est obligatoire. Merci de renseigner ce champ.");
constexpr const char* kHeightNotStoredText =
    QT_TRANSLATE_NOOP("TMesures", "La taille du patient n'a pas pu être enregistrée !");

// A height the library can use: a number above 0.
bool UsableHeight(const std::string& text) {
  if (text.empty()) return false;
  try {
    return SafeStrToFloat(text) > 0;
  } catch (const ConvertError&) {
    return false;
  }
}

// Writes one text field of the cursor's row; an edit that cannot be posted is undone.
db::Status PostText(db::Table& table, const char* field, const std::string& text) {
  db::Status status = table.edit();
  if (status.ok()) status = table.field(field).setString(text);
  if (status.ok()) status = table.post();
  if (!status.ok()) table.cancel();
  return status;
}

// Posting a row sends its detail cursors back to their first row: the examination and
// the measurement are found again.
class KeepRows {
 public:
  explicit KeepRows(TF_Data& data)
      : data_(data), exam_(data.tExa.value("PK_EXA")), measure_(data.tMes.value("PK_MES")) {}
  ~KeepRows() {
    if (!(data_.tExa.value("PK_EXA") == exam_)) data_.tExa.locate("PK_EXA", exam_);
    if (!(data_.tMes.value("PK_MES") == measure_)) data_.tMes.locate("PK_MES", measure_);
  }

 private:
  TF_Data& data_;
  db::Value exam_, measure_;
};

}  // namespace

std::string CoupledHeightQuestion() {
  return QCoreApplication::translate("TMesures", kHeightMissingText).toStdString();
}

bool TakeCoupledHeight(TF_Data& data, std::string& problem) {
  if (!TextOf(data.tPosturo, "Taille").empty()) return true;
  std::string height = TextOf(data.tExa, "TAILLE");
  if (!UsableHeight(height)) height = TextOf(data.tPat, "TAILLE");
  if (!UsableHeight(height)) {
    std::string answer;
    platform::inputBox({}, CoupledHeightQuestion(), {}, answer);
    height = platform::trimmed(answer, platform::kWhiteSpace);
  }
  if (!UsableHeight(height)) {
    problem = CoupledHeightQuestion();
    return false;
  }
  const KeepRows keep(data);
  // Without the height on the posture record every posture statistic would read zero.
  if (const db::Status stored = PostText(data.tPosturo, "Taille", height); !stored.ok()) {
    problem = LoggedFailure(
        QCoreApplication::translate("TMesures", kHeightNotStoredText).toStdString(), stored);
    return false;
  }
  // The examination's and the patient's copies are a convenience for the next load: a
  // refused copy is cancelled whole and the next load asks for the height again.
  if (TextOf(data.tExa, "TAILLE").empty()) (void)PostText(data.tExa, "TAILLE", height);
  if (TextOf(data.tPat, "TAILLE").empty()) (void)PostText(data.tPat, "TAILLE", height);
  return true;
}

void TakeExamWeight(TF_Data& data) {
  float examWeight = 0;
  try {
    examWeight = SafeStrToFloat(data.tExa.field("POIDS").asString());
  } catch (const ConvertError&) {
    return;
  }
  db::Table& acquisition = data.tData;
  if (static_cast<float>(acquisition.field("Poids").asDouble()) == examWeight) return;
  if (acquisition.edit().ok() && acquisition.field("Poids").setDouble(examWeight).ok() &&
      acquisition.post().ok())
    return;
  acquisition.cancel();
}

}  // namespace vard99
