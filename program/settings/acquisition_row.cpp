#include "settings/acquisition_row.h"

#include <QLineEdit>
#include <QTime>

#include "settings/tfm_options.h"
#include "shell/long_lived.h"
#include "vardbox.h"

namespace vard99 {

int64_t LoggedUserKey() {
  const auto* options = LongLived<TfmOptions>();
  const auto* user = options != nullptr ? options->control<QLineEdit>("edUser") : nullptr;
  return user != nullptr ? user->text().toLongLong() : 0;
}

platform::db::Status SetAcquisitionFields(platform::db::Table& mes, int32_t key) {
  const int32_t images = VDNbImg(key);
  return mes.setValues({
      {"HEURE", platform::db::Value(QTime::currentTime())},
      {"FK_USE", platform::db::Value(LoggedUserKey())},
      {"DIAGONALE", platform::db::Value(false)},
      {"FK_DAT", platform::db::Value(int64_t{key})},
      {"NBIMAGE", platform::db::Value(int64_t{images})},
      {"DUREE", platform::db::Value(double(VDGetTime(key, images)))},
      {"FREQUENCE", platform::db::Value(double(VDGetFreq(key)))},
  });
}

}  // namespace vard99
