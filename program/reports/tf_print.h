// The report module: created first at start, where it checks the database; it holds
// the composer's picture slots and the reports as they are built.
#pragma once

#include <QImage>
#include <QObject>
#include <array>
#include <cstdint>

namespace vard99 {

struct Configuration;

// One frame of the report composer (entry 0 is also the letter editor's).
struct ComposerSlot {
  int32_t itemKind = -1;  // -1: empty
  QImage bitmap;
};

inline constexpr int kComposerSlotCount = 8;

class TF_Print : public QObject {
  Q_OBJECT

 public:
  // `mainWindowExists` false at program start: the database is checked then.
  TF_Print(Configuration& config, bool mainWindowExists, QObject* parent = nullptr);

  std::array<ComposerSlot, kComposerSlotCount>& ComposerSlots() { return composerSlots_; }
  int16_t ComposerPrintMode() const { return composerPrintMode_; }
  void SetComposerPrintMode(int16_t mode) { composerPrintMode_ = mode; }

 private:
  void DataModuleCreate(Configuration& config, bool mainWindowExists);

  std::array<ComposerSlot, kComposerSlotCount> composerSlots_;
  int16_t composerPrintMode_ = 0;
};

}  // namespace vard99
