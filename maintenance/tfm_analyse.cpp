/*
 * Runs two scans of the database from one dialog, each either counting or deleting according to a
 * tag. The dated scan reads patients by pages, cuts the joined rows into one range per patient and
 * lets scanPatient count or purge the measurements; the orphan scan runs orphanPass over three
 * tables, parents before children. Both work on the window's own thread and pump its events, so a
 * click can raise stop_ in the middle of a loop, and running_ turns away a second scan. The delete
 * buttons are hidden when a scan starts and stay hidden if it fails.
 */
#include "maintenance/tfm_analyse.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <unordered_set>

#include "maintenance/analyse_purge.h"
#include "maintenance/analyse_trace.h"
#include "maintenance/date_field.h"
#include "maintenance/tf_data.h"
#include "platform/date_format.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "ui_tfm_analyse.h"

namespace harvel {
namespace {

using platform::db::Database;
using platform::db::ResultSet;
using platform::db::Status;
using platform::db::Value;

constexpr const char* kInterrupted = "Traitement interrompu";

void letMessagesRun() {
  QCoreApplication::processEvents();
}

std::string q(const char* identifier) {
  return Database::quote(identifier);
}

// The examinations of some patients with their measurements, one row per measurement (an
// examination without any gives one row of empty measurement columns), patient by patient.
std::string examinationsOfPatients(std::size_t patients) {
  std::string keys;
  // One placeholder for each key bound by the caller: three patients give "?, ?, ?". The count
  // must be at least one, since an empty list would leave "IN ()"; btScan1Click's pages hold one
  // key or more.
  for (std::size_t i = 0; i < patients; ++i) keys += i == 0 ? "?" : ", ?";
  // The column order is a contract with scanPatient and btScan1Click, which read by index: 0
  // patient, 1 examination, 2 date, 3 measurement, 4 type, 5 acquisition. The sort matters as
  // much, because both rely on the rows of a patient, and of an examination, standing together.
  return "SELECT e." + q("FK_PAT") + ", e." + q("PK_EXA") + ", e." + q("DATE_EXA") + ", m." +
         q("PK_MES") + ", m." + q("TYPE") + ", m." + q("FK_DAT") + " FROM " + q("Examen") +
         " e LEFT JOIN " + q("Mesure") + " m ON m." + q("FK_EXA") + " = e." + q("PK_EXA") +
         " WHERE e." + q("FK_PAT") + " IN (" + keys + ") ORDER BY e." + q("FK_PAT") + ", e." +
         q("PK_EXA") + ", m." + q("PK_MES");
}

}  // namespace

TfmAnalyse::TfmAnalyse(TF_Data& data, QWidget* parent)
    : QDialog(parent), data_(data), ui(std::make_unique<Ui::TfmAnalyse>()) {
  ui->setupUi(this);
  ui->btErase1->hide();
  ui->Button1->hide();
  connect(ui->btScan1, &QPushButton::clicked, this, [this] { btScan1Click(kCount); });
  connect(ui->btErase1, &QPushButton::clicked, this, [this] { btScan1Click(kDelete); });
  connect(ui->btScan, &QPushButton::clicked, this, [this] { btScanClick(kCount); });
  connect(ui->Button1, &QPushButton::clicked, this, [this] { btScanClick(kDelete); });
  connect(ui->mbStop, &QPushButton::clicked, this, &TfmAnalyse::mbStopClick);
  connect(ui->btQuitter, &QPushButton::clicked, this, &QDialog::accept);
  // Serves the two trace lines only, here and in the destructor. The scans do not consult it: a
  // missing table shows up as a failure of their own query.
  tablesOpen_ = true;
  for (const char* table : {"Patient", "Examen", "Mesure", "Data", "Posturo"}) {
    tablesOpen_ = tablesOpen_ && data_.DB.tableExists(table);
  }
  if (tablesOpen_) qCDebug(harvelAnalyse) << " toutes tables ouvertes";
}

TfmAnalyse::~TfmAnalyse() {
  if (tablesOpen_) qCDebug(harvelAnalyse) << " toutes tables fermées";
}

// Runs from inside a scan's event pumping, so the loop sees the flag once control returns to it.
// Each scan lowers the flag at its start, so a click made while idle stops nothing later.
void TfmAnalyse::mbStopClick() {
  platform::showMessage(kInterrupted);
  stop_ = true;
}

void TfmAnalyse::failed(const std::string& message) {
  platform::showMessage(message, {}, platform::PromptIcon::Error);
}

void TfmAnalyse::showDatedProgress(int patientsDone, int patients, int tag) {
  ui->Progress->setValue(patientsDone);
  ui->lCount->setText(QString::number(counts_.datedMeasures));
  // The text is redrawn only by a count, so a purge leaves the figures of the count on screen.
  // Until a patient with an examination has been scanned there is no examination figure to give,
  // and the old text stays.
  if (tag == kCount && lastExaminations_ > 0) {
    ui->Label2->setText(
        QString::fromStdString(datedScanText(counts_, patients, lastExaminations_)));
  }
}

bool TfmAnalyse::btScan1Click(int tag) {
  // The loop below pumps events, so this handler can be entered again before it has returned.
  if (running_) return false;
  ui->btErase1->hide();
  ui->Button1->hide();
  stop_ = false;
  // A purge must run on the date the user sees: a date that does not read stops here.
  const std::string typed = ui->meDate->text().toStdString();
  const auto date = readDateField(typed, platform::systemShortDateFormat());
  if (!date) {
    platform::showMessage("'" + typed + "' n'est pas une date correcte.", {},
                          platform::PromptIcon::Error);
    return false;
  }
  // The keys of every patient, and no more of them: their rows are read a page at a time.
  ResultSet keys;
  if (const Status s = data_.DB.query(
          "SELECT " + q("PK_PAT") + " FROM " + q("Patient") + " ORDER BY " + q("PK_PAT"), {},
          &keys);
      !s.ok()) {
    failed(s.message());
    return false;
  }
  running_ = true;
  const int patients = static_cast<int>(keys.rows.size());
  ui->Progress->setMaximum(patients);
  ui->Progress->setValue(0);
  counts_ = AnalyseCounts();
  lastExaminations_ = 0;
  QElapsedTimer shown;
  shown.start();
  bool ok = true;
  int done = 0;
  // With 250 patients the pages are 0 to 99, 100 to 199 and 200 to 249. A page's rows are wholly
  // in memory before its patients are scanned, so a purge does not disturb the reading.
  for (int start = 0; ok && start < patients && !stop_; start += kPatientsPerRead) {
    // A page of patients with their examinations and measurements in one statement.
    std::vector<Value> page;
    for (int i = start; i < std::min(patients, start + kPatientsPerRead); ++i)
      page.push_back(keys.rows[i][0]);
    ResultSet rows;
    if (const Status s = data_.DB.query(examinationsOfPatients(page.size()), page, &rows);
        !s.ok()) {
      failed(s.message());
      ok = false;
      break;
    }
    // Maps a patient's key to its half-open range of row indexes. try_emplace keeps the first
    // index and each further row moves the end: rows 0 to 2 of patient 7 and 3 to 4 of patient 9
    // give {0, 3} and {3, 5}.
    std::unordered_map<int64_t, std::pair<std::size_t, std::size_t>> ofPatient;
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
      const auto place = ofPatient.try_emplace(rows.rows[i][0].asInt64(), i, i).first;
      place->second.second = i + 1;
    }
    for (const Value& key : page) {
      if (stop_) break;
      letMessagesRun();
      // A patient without examinations has no rows, hence no range; it still counts as done for
      // the progress bar.
      const auto range = ofPatient.find(key.asInt64());
      if (range != ofPatient.end() && !scanPatient({rows.rows.data() + range->second.first,
                                                    rows.rows.data() + range->second.second},
                                                   *date, tag)) {
        ok = false;
        break;
      }
      ++done;
      // The texts are drawn a few times a second: drawing them for every patient would
      // take longer than the scan itself.
      if (shown.hasExpired(kRefreshMs)) {
        showDatedProgress(done, patients, tag);
        shown.restart();
      }
    }
  }
  // The last patients may have fallen between two timed showings, so the final figures are drawn
  // here whatever the timer says.
  showDatedProgress(done, patients, tag);
  running_ = false;
  if (!ok) return false;
  ui->btErase1->show();
  return !stop_;
}

bool TfmAnalyse::scanPatient(std::span<const std::vector<Value>> rows, const QDate& date, int tag) {
  // The rows come examination by examination.
  int examinations = 0;
  // The keys are sorted, so each change of key is a new examination: 4, 4, 5 gives two. One
  // without measurements counts too, through its single row of empty columns.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i == 0 || rows[i][1].asInt64() != rows[i - 1][1].asInt64()) ++examinations;
  }
  for (std::size_t i = 0; i < rows.size();) {
    const int64_t exam = rows[i][1].asInt64();
    // The joined rows of an examination all repeat its date, so the first one is enough. The
    // comparison is strict: an examination made on the chosen day itself is kept.
    const QDate examDate = rows[i][2].asDate();
    // An examination without a date is not before any date.
    const bool beforeDate = examDate.isValid() && examDate < date;
    // Moves the outer loop's own index, which is why that loop has no step. The first row always
    // matches, so each turn advances by at least one.
    for (; i < rows.size() && rows[i][1].asInt64() == exam; ++i) {
      const auto& row = rows[i];
      if (row[3].isNull()) continue;  // the examination has no measurement
      if (beforeDate) ++counts_.datedMeasures;
      const std::string type = row[4].asString();
      counts_.addMeasure(type, beforeDate);
      if (tag == kDelete && beforeDate) {
        const Status s =
            purgeMeasure(data_.DB, row[3].asInt64(), type, row[5].asInt64(), &counts_.dataDeleted);
        if (!s.ok()) {
          failed(s.message().empty() ? data_.DB.lastError() : s.message());
          return false;
        }
        // Keeps the window alive during a long purge. stop_ is not tested here, so a stop asked
        // for now lets this patient be finished and takes effect before the next.
        letMessagesRun();
      }
    }
  }
  // The result text stands as after the patient's last examination.
  if (examinations > 0) lastExaminations_ = examinations;
  return true;
}

// The passes share `text`, to which each adds its line, and the first failure skips the rest. A
// count deletes nothing and so finds only rows already orphaned, while a deletion can also meet
// those its earlier passes have just orphaned.
bool TfmAnalyse::btScanClick(int tag) {
  if (running_) return false;
  ui->btErase1->hide();
  ui->Button1->hide();
  stop_ = false;
  running_ = true;
  QString text;
  // In this order, so that the rows under a deleted row are orphans of the next pass.
  const bool ok =
      orphanPass("Examen", "PK_EXA", "FK_PAT", "SELECT " + q("PK_PAT") + " FROM " + q("Patient"),
                 "nb Exam", tag, text) &&
      orphanPass("Mesure", "PK_MES", "FK_EXA", "SELECT " + q("PK_EXA") + " FROM " + q("Examen"),
                 "nb Mesure", tag, text) &&
      orphanPass("Data", "ID_Acq", "ID_Acq", "SELECT " + q("FK_DAT") + " FROM " + q("Mesure"),
                 "nb Data", tag, text);
  running_ = false;
  if (!ok) return false;
  ui->Button1->show();
  return !stop_;
}

bool TfmAnalyse::orphanPass(const char* table, const char* keyField, const char* parentField,
                            const std::string& parentKeys, const char* heading, int tag,
                            QString& text) {
  // Being stopped is not a failure: the remaining passes return at once and btScanClick gives
  // false through stop_.
  if (stop_) return true;
  // The keys only, never the rows: the acquisition rows carry the images.
  ResultSet parents;
  ResultSet rows;
  Status s = data_.DB.query(parentKeys, {}, &parents);
  if (s.ok()) {
    s = data_.DB.query("SELECT " + q(keyField) + ", " + q(parentField) + " FROM " + q(table) +
                           " ORDER BY " + q(keyField),
                       {}, &rows);
  }
  if (!s.ok()) {
    failed(s.message());
    return false;
  }
  // A hash set keeps each row's check short however many parents there are. Null keys are left
  // out, as they name no row.
  std::unordered_set<int64_t> known;
  for (const auto& row : parents.rows) {
    if (!row[0].isNull()) known.insert(row[0].asInt64());
  }
  parents = ResultSet();

  const int count = static_cast<int>(rows.rows.size());
  // The lines of the earlier passes, kept apart so that each redraw replaces this pass's line
  // instead of adding another.
  const QString before = text.isEmpty() ? QString() : text + QString::fromLatin1(kResultBreak);
  ui->Progress->setMaximum(count);
  ui->Progress->setValue(0);
  int orphans = 0;
  int done = 0;
  const auto show = [&] {
    text = before + QString::fromStdString(orphanLine(heading, orphans, count));
    ui->Label2->setText(text);
    ui->Progress->setValue(done);
  };
  QElapsedTimer shown;
  shown.start();
  for (int i = 0; i < count && !stop_; ++i) {
    letMessagesRun();
    const Value& parent = rows.rows[i][1];
    // A row with no parent key at all is an orphan too. For Data the field tested is the row's own
    // key, so it is an orphan when no Mesure row names it.
    if (parent.isNull() || !known.contains(parent.asInt64())) {
      ++orphans;
      const int64_t key = rows.rows[i][0].asInt64();
      if (std::string(table) == "Data") qCDebug(harvelAnalyse).noquote() << "data" << key;
      if (tag == kDelete) {
        // An examination goes with its documents and their files.
        const Status d =
            std::string(table) == "Examen"
                ? deleteExamination(data_.DB, key,
                                    platform::resolveNoCase(data_.dataFolder(), "Documents"))
                : deleteRow(data_.DB, table, keyField, key);
        if (!d.ok()) {
          // Drawn before the error so that the count on screen includes the row that could not be
          // deleted.
          show();
          failed(d.message().empty() ? data_.DB.lastError() : d.message());
          return false;
        }
      }
    }
    ++done;
    if (shown.hasExpired(kRefreshMs)) {
      show();
      shown.restart();
    }
  }
  show();
  return true;
}

}  // namespace harvel
