#include "maintenance/tfm_compress.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "maintenance/tf_data.h"
#include "maintenance/zlib_stream.h"
#include "platform/clock.h"
#include "platform/db/table.h"
#include "platform/prompt.h"
#include "platform/text.h"
#include "ui_tfm_compress.h"

namespace harvel {
namespace {

using platform::db::Bytes;
using platform::db::Database;
using platform::db::ResultSet;
using platform::db::Table;
using platform::db::Value;

// The window follows a run at most every 100 ms: redrawing it for each row cost more than
// the run itself when there is little to do.
class ShowPace {
 public:
  bool due(bool lastRow) {
    const uint32_t now = platform::tickCount();
    if (!lastRow && started_ && now - shown_ < 100) return false;
    started_ = true;
    shown_ = now;
    return true;
  }

 private:
  bool started_ = false;
  uint32_t shown_ = 0;
};

void letMessagesRun() {
  QCoreApplication::processEvents();
}

// The maximum images the measurement engine keeps after the recorded ones, by the
// stored acquisition type: two for a two-feet dynamic, one for a sequence, a coupled
// or a walkway recording, none otherwise.
int64_t maxImagesOfType(int64_t typeAcq) {
  switch (typeAcq) {
    case 1:
      return 2;
    case 2:
    case 4:
    case 5:
      return 1;
    default:
      return 0;
  }
}

// For the length of a run on SQLite, each row's transaction stays atomic but the disk is
// synced at the journal's checkpoints, and once at the end, rather than at every row:
// a crash can only leave the last rows uncompressed, and a large base takes seconds.
class SyncAtCheckpoints {
 public:
  explicit SyncAtCheckpoints(Database& db) : db_(db) {
    if (db_.engine() != platform::db::Engine::Sqlite) return;
    ResultSet level;
    if (!db_.query("PRAGMA synchronous", {}, &level).ok() || level.rows.empty()) return;
    previous_ = level.rows[0][0].asInt64();
    active_ = db_.execute("PRAGMA synchronous = NORMAL").ok();
  }
  ~SyncAtCheckpoints() {
    if (!active_) return;
    // Best effort on the way out: the rows are stored whatever these give.
    (void)db_.execute("PRAGMA synchronous = " + std::to_string(previous_));
    ResultSet ignored;
    (void)db_.query("PRAGMA wal_checkpoint(PASSIVE)", {}, &ignored);
  }
  SyncAtCheckpoints(const SyncAtCheckpoints&) = delete;
  SyncAtCheckpoints& operator=(const SyncAtCheckpoints&) = delete;

 private:
  Database& db_;
  int64_t previous_ = 0;
  bool active_ = false;
};

}  // namespace

TfmCompress::TfmCompress(TF_Data& data, QWidget* parent)
    : QDialog(parent, Qt::Tool), data_(data), ui(std::make_unique<Ui::TfmCompress>()) {
  ui->setupUi(this);
  ui->lbTaille->hide();
  ui->eTaille->hide();
  ui->LabProg->hide();
  ui->pnCounters->hide();
  ui->Clean->hide();
  connect(ui->Kompress, &QPushButton::clicked, this, &TfmCompress::KompressClick);
  connect(ui->Clean, &QPushButton::clicked, this, &TfmCompress::CleanClick);
  connect(ui->btQuitter, &QPushButton::clicked, this, &QDialog::accept);
  log_.open(data_.programFolder() / kLogName);
}

TfmCompress::~TfmCompress() {
  log_.close();
}

void TfmCompress::report(const QString& line) {
  ui->mErr->appendPlainText(line);
  log_.write(line.toStdString());
}

void TfmCompress::showRow(int64_t key, int number, int count) {
  ui->eIdAcq->setText(QString::number(key));
  ui->eEnrNo->setText(QStringLiteral("%1/%2").arg(number).arg(count));
}

void TfmCompress::countUnder(QLineEdit* counter) {
  counter->setText(QString::number(counter->text().toInt() + 1));
}

bool TfmCompress::KompressClick() {
  platform::db::Database& db = data_.DB;
  failure_.clear();
  const auto table = db.describeTable("Data");
  if (!table) {
    report(QString::fromStdString(db.lastError()));
    failure_ = db.lastError();
    return false;
  }
  // The run's first report line: the key last examined, empty on a first run.
  ui->mErr->clear();
  report(ui->eIdAcq->text() + QStringLiteral("- Blob initial vide"));
  letMessagesRun();

  std::string zipped;  // the column as stored, found in any letter case
  for (const auto& field : table->fields) {
    if (platform::equalsNoCase(field.name, "Zipped")) zipped = field.name;
  }
  if (zipped.empty()) {
    failure_ = "Champ Zipped non trouvé";
    platform::showMessage(failure_);
    return false;
  }
  bool isInteger = false;
  const int64_t size = ui->eTaille->text().trimmed().toLongLong(&isInteger);
  if (!isInteger) {
    failure_ = "'" + ui->eTaille->text().toStdString() + "' n'est pas une valeur entière correcte.";
    platform::showMessage(failure_);
    return false;
  }
  const int64_t threshold = size * kBytesPerSizeUnit;

  // Every row exactly once, in key order; a blob is read only when it is compressed.
  const std::string data = Database::quote(table->name);
  const std::string blob = Database::quote("Data");
  const std::string key = Database::quote("ID_Acq");
  const std::string zippedColumn = Database::quote(zipped);
  ResultSet rows;
  if (const auto s = db.query("SELECT " + key + ", " + Database::quote("NbImages") + ", " +
                                  Database::quote("DimImage") + ", " + zippedColumn + ", " +
                                  Database::quote("TypeAcq") + " FROM " + data + " ORDER BY " +
                                  key,
                              {}, &rows);
      !s.ok()) {
    report(QString::fromStdString(s.message()));
    failure_ = s.message();
    return false;
  }
  const std::string readBlob = "SELECT " + blob + " FROM " + data + " WHERE " + key + " = ?";
  const std::string writeBlob =
      "UPDATE " + data + " SET " + blob + " = ?, " + zippedColumn + " = 1 WHERE " + key + " = ?";

  const int count = static_cast<int>(rows.rows.size());
  ui->Progress->show();
  ui->Progress->setMaximum(count);
  ui->Progress->setValue(0);
  ui->LabProg->setText(QStringLiteral("Compression en cours ... Patientez S.V.P."));
  ui->LabProg->show();

  SyncAtCheckpoints sync(db);
  int number = 0;
  ShowPace pace;
  for (const auto& row : rows.rows) {
    const int64_t id = row[0].asInt64();
    ++number;
    if (pace.due(number == count)) {
      showRow(id, number, count);
      ui->Progress->setValue(number);
      letMessagesRun();
    }
    const int64_t images = row[1].asInt64();
    if (images == 0) countUnder(ui->eRecVide);
    if (images * row[2].asInt64() <= threshold) continue;
    if (row[3].asInt64() != 0) continue;  // compressed already

    ResultSet stored;
    if (const auto read = db.query(readBlob, {Value(id)}, &stored); !read.ok()) {
      rowFailed(id, read.message());
      continue;
    }
    input_ = stored.rows.empty() ? Bytes() : stored.rows[0][0].asBytes();
    if (input_.empty()) {
      report(QStringLiteral("*%1- Blob initial vide").arg(id));
      continue;
    }
    // The engine reads a raw blob's bytes beyond its images without a word, but refuses
    // a compressed one that gives more than the images: such a row stays raw.
    const int64_t readable = (images + maxImagesOfType(row[4].asInt64())) * row[2].asInt64();
    if (static_cast<int64_t>(input_.size()) > readable) {
      report(QStringLiteral("*%1- %2 octets au-delà des images (%3), laissé non compressé")
                 .arg(id)
                 .arg(static_cast<int64_t>(input_.size()) - readable)
                 .arg(readable));
      continue;
    }
    Bytes compressed;
    if (CompresseFlux(compressed) == 0) {
      report(QStringLiteral("*%1- taille zip 0").arg(id));
      continue;
    }
    // One transaction per row: an interrupted run leaves each row as it was or fully
    // compressed. NbImages and DimImage still give the uncompressed size.
    platform::db::Transaction transaction(db);
    platform::db::Status s = transaction.status();
    if (s.ok()) s = db.execute(writeBlob, {Value(std::move(compressed)), Value(id)});
    if (s.ok()) s = transaction.commit();
    if (!s.ok()) {
      rowFailed(id, s.message().empty() ? db.lastError() : s.message());
      continue;
    }
    countUnder(ui->eCompressed);
  }
  input_ = Bytes();
  ui->LabProg->setText(QStringLiteral("Compression terminée"));
  ui->Progress->hide();
  return failure_.empty();
}

void TfmCompress::rowFailed(int64_t id, const std::string& message) {
  const QString line = QStringLiteral("*%1- ").arg(id) + QString::fromStdString(message);
  report(line);
  if (failure_.empty()) failure_ = line.toStdString();
}

int64_t TfmCompress::CompresseFlux(Bytes& compressed) {
  compressed = zlibCompress(input_);
  return static_cast<int64_t>(compressed.size());
}

void TfmCompress::CleanClick() {
  Table mesure(data_.DB);
  Table data(data_.DB);
  Table posturo(data_.DB);
  for (auto [table, name] :
       {std::pair{&mesure, "Mesure"}, {&data, "Data"}, {&posturo, "Posturo"}}) {
    if (const auto s = table->open(name); !s.ok()) {
      report(QString::fromStdString(s.message()));
      return;
    }
  }
  const int count = mesure.recordCount();
  int number = 0;
  ShowPace pace;
  // A removed row leaves the cursor on the next one, which is examined in its turn.
  while (!mesure.eof() && number < count) {
    const Value acquisition = mesure.value("FK_DAT");
    ++number;
    const bool show = pace.due(number == count);
    if (show) showRow(mesure.field("PK_MES").asInt64(), number, count);
    // A posture measurement taken over from the earlier product names a Posturo row.
    Table& owner = mesure.field("TYPE").asString() == "W" ? posturo : data;
    if (!owner.findKey({acquisition})) {
      if (mesure.remove().ok()) {
        countUnder(ui->eRecVide);
        if (show) letMessagesRun();
        continue;
      }
    }
    if (const auto s = mesure.next(); !s.ok()) {
      report(QString::fromStdString(s.message()));
      return;
    }
    if (show) letMessagesRun();
  }
}

void TfmCompress::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (key != Qt::Key_T || !(modifiers & Qt::ShiftModifier)) return;
  const bool show = ui->eTaille->isHidden();
  ui->eTaille->setVisible(show);
  ui->lbTaille->setVisible(show);
}

void TfmCompress::keyPressEvent(QKeyEvent* event) {
  FormKeyDown(event->key(), event->modifiers());
  QDialog::keyPressEvent(event);
}

}  // namespace harvel
