/*
 * Gathers the fields a measurement row shares with its acquisition, asking the library by key and
 * the settings for the user.
 */
#include "settings/acquisition_row.h"

#include <QTime>

#include "settings/settings_model.h"
#include "vardbox.h"

namespace vard99 {

int64_t LoggedUserKey() {
  const Settings* settings = CurrentSettings();
  return settings != nullptr ? settings->User.toLongLong() : 0;
}

platform::db::Status SetAcquisitionFields(platform::db::Table& mes, int32_t key) {
  // The count is stored and also passed to VDGetTime as the image whose time becomes the duration,
  // so it is read first.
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
