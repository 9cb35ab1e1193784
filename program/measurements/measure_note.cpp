/*
 * Reads and writes one measurement's note through a table cursor of its own, opened for each call
 * and filtered to the key. Both entry points share the same opening step, so a missing row is
 * reported the same way to each.
 */
#include "measurements/measure_note.h"

#include <QCoreApplication>

#include "platform/db/table.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/database_failure.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace {

// A cursor on measurement `mesureKey`'s own row; an error when that row is gone.
platform::db::Status OpenMeasureRow(platform::db::Table& mesure, int64_t mesureKey) {
  namespace db = platform::db;
  db::Status s = mesure.open("Mesure");
  if (s) s = mesure.setFilter({{"PK_MES", db::Condition::Op::Equal, db::Value(mesureKey)}});
  // A filter that matches nothing still succeeds, so the empty result is turned into an error
  // here; otherwise the caller would go on to edit a row that isn't there.
  if (s && mesure.isEmpty())
    s = db::Status{
        db::ErrorCode::NoRecord,
        QCoreApplication::translate("TF_Print", "La mesure n'existe plus.").toStdString()};
  return s;
}

}  // namespace

QString MeasureNote(TF_Data& data, int64_t mesureKey) {
  platform::db::Table mesure(data.DB);
  return OpenMeasureRow(mesure, mesureKey) ? QString::fromStdString(mesure.field("NOTE").asString())
                                           : QString();
}

QString StoreMeasureNote(TF_Data& data, int64_t mesureKey, const QString& note,
                         const Configuration& config) {
  platform::db::Table mesure(data.DB);
  platform::db::Status s = OpenMeasureRow(mesure, mesureKey);
  // Each step runs only if the one before succeeded, so `s` keeps the first failure.
  if (s) s = mesure.edit();
  if (s) s = mesure.field("NOTE").setString(note.toStdString());
  if (s) s = mesure.post();
  if (!s) {
    mesure.cancel();
    platform::showMessage(LoggedFailure(kMeasureNotSaved, s), config.ApplicationTitle.toStdString(),
                          platform::PromptIcon::Warning);
  }
  // What prints is what is stored.
  if (!mesure.isOpen() || !mesure.refresh() || mesure.isEmpty()) return QString();
  // Also reached after a failed save, and then gives the old note, not the typed text.
  return QString::fromStdString(mesure.field("NOTE").asString());
}

}  // namespace vard99
