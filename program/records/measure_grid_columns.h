// The chooser's measurement grid as a clinician reads it: a coupled measurement's frame
// count (its posture frames, not the pressure images kept), durations in seconds, and
// the situation (eyes open or closed) and protocol of its posture recording.
#pragma once

#include <QIdentityProxyModel>
#include <QStringList>
#include <map>

namespace platform::db {
class Database;
class TableModel;
}  // namespace platform::db

namespace vard99 {

// The source columns the grid's model must have, in this order.
inline constexpr const char* kMeasureGridFields[] = {"HEURE",     "TYPE",   "NBIMAGE", "DUREE",
                                                     "FREQUENCE", "FK_DAT", "FK_DAT",  "PK_MES"};
enum MeasureGridColumn : int {
  kGridTime = 0,
  kGridKind = 1,
  kGridFrames = 2,
  kGridSeconds = 3,
  kGridFrequency = 4,
  kGridSituation = 5,
  kGridProtocol = 6,
  kGridMeasureKey = 7,
};

// The frame count shown for a measurement row: a coupled row's stored count is of the
// pressure images kept (five a second), its recording has frequency / 5 frames each.
long long ShownFrameCount(const QString& kind, long long storedImages, double frequency);

class MeasureGridColumns : public QIdentityProxyModel {
 public:
  MeasureGridColumns(platform::db::TableModel* source, platform::db::Database& db, QObject* parent);
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Posture {
    QString situation, protocol;
  };
  // The posture row of the acquisition, read once per grid filling.
  const Posture& PostureOf(int acquisitionKey) const;

  platform::db::Database& db_;
  QStringList titles_;
  mutable std::map<int, Posture> postures_;
};

}  // namespace vard99
