#include "footprint/settings_swatches.h"

#include <QFrame>
#include <QHash>
#include <QPointer>

namespace vard99 {

// The swatches are gathered in one pass and kept while that window lives: every drawing
// reads a dozen of them.
const QFrame* Swatch(const QWidget& options, const QString& name) {
  static QPointer<const QWidget> owner;
  static QHash<QString, QPointer<const QFrame>> frames;
  if (owner.data() != &options) {
    frames.clear();
    for (const QFrame* frame : options.findChildren<QFrame*>())
      if (const QString key = frame->objectName().toLower(); !frames.contains(key))
        frames.insert(key, frame);  // the first of a name holds, as a search would find
    owner = &options;
  }
  const auto found = frames.constFind(name.toLower());
  return found != frames.cend() ? found->data() : nullptr;
}

uint32_t LibraryColour(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
         static_cast<uint32_t>(c.blue()) << 16;
}

uint32_t SwatchColour(const QWidget& options, const QString& name) {
  const QFrame* swatch = Swatch(options, name);
  return swatch != nullptr ? LibraryColour(swatch->palette().color(QPalette::Window)) : 0;
}

}  // namespace vard99
