/*
 * Turns a measurement kind into its stored one-letter text and back, with empty text standing for
 * None.
 */
#include "shell/measure_kind.h"

namespace vard99 {

MeasureKind KindFromStored(const std::string& type) {
  return type.empty() ? MeasureKind::None : static_cast<MeasureKind>(type.front());
}

std::string StoredKind(MeasureKind kind) {
  return kind == MeasureKind::None ? std::string() : std::string(1, static_cast<char>(kind));
}

}  // namespace vard99
