/*
 * Sits between the measurement table's model and its grid, changing only headings and displayed
 * values; other roles pass through as stored. Frame counts and durations are computed from the row
 * itself, while situation and protocol are looked up in the database by acquisition key. Lookups
 * are kept in a map until the source model resets, so repainting does not query again.
 */
#include "records/measure_grid_columns.h"

#include <cmath>

#include "platform/db/database.h"
#include "platform/db/table_model.h"
#include "platform/text.h"

namespace vard99 {

namespace {

namespace db = platform::db;

// A coupled recording keeps this many pressure images a second.
constexpr double kCoupledImagesPerSecond = 5;

}  // namespace

// For kind "C", 50 stored images at 40 frames a second show as 50 × 40 / 5 = 400. Other kinds, and
// frequencies of 5 or less (a missing one reads as 0), keep the stored count.
long long ShownFrameCount(const QString& kind, long long storedImages, double frequency) {
  if (kind != QLatin1String("C") || frequency <= kCoupledImagesPerSecond) return storedImages;
  return std::llround(static_cast<double>(storedImages) * frequency / kCoupledImagesPerSecond);
}

MeasureGridColumns::MeasureGridColumns(db::TableModel* source, db::Database& db, QObject* parent)
    : QIdentityProxyModel(parent), db_(db), titles_{" Heure ",
                                                    " Type ",
                                                    "Nb Img",
                                                    QString::fromUtf8("Durée (s)"),
                                                    QString::fromUtf8("Fréq"),
                                                    "Situation",
                                                    "Protocole",
                                                    QString()} {
  setSourceModel(source);
  // A new filling may hold rows edited meanwhile.
  connect(source, &QAbstractItemModel::modelReset, this, [this] { postures_.clear(); });
}

QVariant MeasureGridColumns::headerData(int section, Qt::Orientation orientation, int role) const {
  // The key column's title is empty; sections past the list fall back to the source's heading.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < titles_.size())
    return titles_[section];
  return QIdentityProxyModel::headerData(section, orientation, role);
}

QVariant MeasureGridColumns::data(const QModelIndex& index, int role) const {
  const QVariant stored = QIdentityProxyModel::data(index, role);
  if (role != Qt::DisplayRole || !index.isValid()) return stored;
  // Reads a sibling through the base class, so the value is the stored one and not one already
  // converted here.
  const auto at = [&](int column) {
    return QIdentityProxyModel::data(index.siblingAtColumn(column));
  };
  switch (index.column()) {
    case kGridFrames:
      // A missing count stays blank instead of turning into 0.
      if (stored.isNull()) return stored;
      return ShownFrameCount(at(kGridKind).toString().trimmed(), stored.toLongLong(),
                             at(kGridFrequency).toDouble());
    case kGridSeconds:
      if (stored.isNull()) return stored;
      // Stored in milliseconds: 12340 shows as 12.3.
      return QString::fromStdString(platform::formatNumber("%.1f", stored.toDouble() / 1000.0));
    case kGridSituation:
      // This column and the next both hold FK_DAT, the acquisition key, in the source; the two
      // texts replace it.
      return PostureOf(stored.toInt()).situation;
    case kGridProtocol:
      return PostureOf(stored.toInt()).protocol;
    default:
      return stored;
  }
}

// The returned reference stays valid while other keys are added, as map entries do not move, but
// not past a model reset.
const MeasureGridColumns::Posture& MeasureGridColumns::PostureOf(int acquisitionKey) const {
  if (auto found = postures_.find(acquisitionKey); found != postures_.end()) return found->second;
  // The entry is made before the query, so a key without a posture, or a failed query, is
  // remembered as blank too.
  Posture& posture = postures_[acquisitionKey];
  if (acquisitionKey <= 0) return posture;
  // Goes from the acquisition's row in Data, through its VP, to the Posturo row with that ID_Acq.
  static const std::string sql =
      "SELECT p." + db::Database::quote("Situation") + ", p." + db::Database::quote("CodeType") +
      " FROM " + db::Database::quote("Posturo") + " p JOIN " + db::Database::quote("Data") +
      " d ON p." + db::Database::quote("ID_Acq") + " = d." + db::Database::quote("VP") +
      " WHERE d." + db::Database::quote("ID_Acq") + " = ?";
  db::ResultSet rows;
  if (!db_.query(sql, {db::Value(acquisitionKey)}, &rows).ok() || rows.rows.empty() ||
      rows.rows.front().size() < 2)
    return posture;
  // A first character of '0' means eyes open, any other eyes closed; empty text leaves the
  // situation blank.
  const std::string situation = rows.rows.front()[0].asString();
  if (!situation.empty())
    posture.situation =
        situation[0] == '0' ? QString::fromUtf8("Yeux ouverts") : QString::fromUtf8("Yeux fermés");
  posture.protocol = QString::fromStdString(rows.rows.front()[1].asString()).trimmed();
  return posture;
}

}  // namespace vard99
