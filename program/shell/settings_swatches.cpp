/*
 * Finds colour frames by name in the settings window and turns their palette colour into the
 * library's form. Single look-ups share one name table for the window last asked about; a
 * SwatchColours object keeps its own frames and colours, and watches the frames' events to know
 * when to read the colours again.
 */
#include "shell/settings_swatches.h"

#include <QEvent>
#include <QFrame>
#include <QHash>

#include "platform/canvas.h"

namespace vard99 {

// The swatches are gathered in one pass and kept while that window lives: every drawing
// reads a dozen of them.
QFrame* Swatch(const QWidget& options, const QString& name) {
  static QPointer<const QWidget> owner;
  static QHash<QString, QPointer<QFrame>> frames;
  // The QPointer becomes null when its window is destroyed, so a new window at the same address is
  // not taken for the old one.
  if (owner.data() != &options) {
    frames.clear();
    for (QFrame* frame : options.findChildren<QFrame*>())
      if (const QString key = frame->objectName().toLower(); !frames.contains(key))
        frames.insert(key, frame);  // the first of a name holds, as a search would find
    owner = &options;
  }
  const auto found = frames.constFind(name.toLower());
  return found != frames.cend() ? found->data() : nullptr;
}

uint32_t SwatchColour(const QWidget& options, const QString& name) {
  const QFrame* swatch = Swatch(options, name);
  return swatch != nullptr ? platform::colorToRef(swatch->palette().color(QPalette::Window)) : 0;
}

SwatchColours::SwatchColours(QStringList names)
    : names_(std::move(names)), colours_(static_cast<size_t>(names_.size())) {}

void SwatchColours::Find(const QWidget& options) {
  // Frames of the former window that still live would otherwise go on marking the colours stale.
  for (QFrame* frame : frames_)
    if (frame != nullptr) frame->removeEventFilter(this);
  frames_.clear();
  for (const QString& name : names_) {
    QFrame* frame = Swatch(options, name);
    // A missing swatch keeps its place as a null entry, so that frames, names and colours share
    // one index.
    frames_.emplace_back(frame);
    if (frame == nullptr) continue;
    frame->installEventFilter(this);
    connect(frame, &QObject::destroyed, this, [this] { stale_ = true; });
  }
  owner_ = &options;
  stale_ = true;
}

const std::vector<std::optional<uint32_t>>& SwatchColours::Read(const QWidget& options) {
  if (owner_.data() != &options) Find(options);
  // Events only set the flag; however many arrive between two drawings, the palettes are read
  // once.
  if (stale_) {
    for (size_t i = 0; i < frames_.size(); ++i)
      colours_[i] = frames_[i] != nullptr
                        ? std::optional(platform::colorToRef(frames_[i]->palette().color(QPalette::Window)))
                        : std::nullopt;
    stale_ = false;
  }
  return colours_;
}

bool SwatchColours::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ActivationChange:
      stale_ = true;
      break;
    default:
      break;
  }
  // The base class returns false, so the frame still receives the event.
  return QObject::eventFilter(watched, event);
}

}  // namespace vard99
