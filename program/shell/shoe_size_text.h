// A shoe size as the number it is, wherever it is shown or printed.
#pragma once

#include <QString>

namespace vard99 {

// The stored shoe size ("38, " or "38," as the masked field keeps a size typed without its
// half, "38,5", an older "38.5") as the number it is: "38", "38,5"; an empty mask or a
// blank gives "". A text that is no size is shown as it stands.
QString ShoeSizeText(const QString& stored);

}  // namespace vard99
