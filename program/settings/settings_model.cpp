/*
 * Keeps the settings and announces real changes only: the new values are stored before Changed
 * goes out, so its receivers already read them.
 */
#include "settings/settings_model.h"

#include "settings/tfm_options.h"
#include "shell/long_lived.h"

namespace vard99 {

void SettingsModel::Set(const Settings& values) {
  if (values == values_) return;
  values_ = values;
  emit Changed();
}

const Settings* CurrentSettings() {
  const TfmOptions* options = LongLived<TfmOptions>();
  return options != nullptr ? &options->Model().Values() : nullptr;
}

}  // namespace vard99
