// The colour swatches of the settings window, as the drawings pass them to the library.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class QFrame;
class QWidget;

namespace vard99 {

// A colour swatch of the settings window, its name in any case; nullptr when missing.
QFrame* Swatch(const QWidget& options, const QString& name);
// The colour of a swatch in the library's form; 0 (black) when the swatch is missing.
uint32_t SwatchColour(const QWidget& options, const QString& name);

// The library colours of a fixed list of swatches, for a drawing that reads them at
// every animation step. The swatches are found once per settings window, and their
// colours are read again only after an event that can change what the frame's palette
// gives (a palette, enabled, shown or active state change, a swatch gone).
class SwatchColours : public QObject {
 public:
  explicit SwatchColours(QStringList names);

  // One colour per name, in the order given; nullopt for a missing swatch.
  const std::vector<std::optional<uint32_t>>& Read(const QWidget& options);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Find(const QWidget& options);

  QStringList names_;
  QPointer<const QWidget> owner_;
  std::vector<QPointer<QFrame>> frames_;
  std::vector<std::optional<uint32_t>> colours_;
  bool stale_ = true;
};

}  // namespace vard99
