// Not built: another window's control reached through that form's own look-up, and
// through the helper with the window taken by type, each with a letter missing, which the
// resolution of the names in the sources must refuse, naming this file and the lines.
#include <QComboBox>
#include <QLabel>

#include "posture/tfm_graph.h"
#include "posture/tfm_video.h"
#include "shell/long_lived.h"
#include "shell/named_controls.h"

namespace vard99 {

QString TimeShown(const TfmVideo& video) {
  return video.control<QLabel>("videoTme")->text();
}

int SpectrumKind() {
  return NamedControlOf<QComboBox>(LongLived<TfmGraph>(), "cbTyp")->currentIndex();
}

}  // namespace vard99
