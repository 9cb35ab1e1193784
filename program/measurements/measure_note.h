// The note of a measurement, read from and written into its own row of Mesure (the
// shared cursor may stand on another measurement).
#pragma once

#include <QString>
#include <cstdint>

namespace vard99 {

struct Configuration;
class TF_Data;

// The note of measurement `mesureKey` as stored; empty when that row is gone.
QString MeasureNote(TF_Data& data, int64_t mesureKey);

// The typed note into measurement `mesureKey`'s own row; on failure the engine's
// message is shown. The note as stored afterwards.
QString StoreMeasureNote(TF_Data& data, int64_t mesureKey, const QString& note,
                         const Configuration& config);

}  // namespace vard99
