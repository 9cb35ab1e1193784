/*
 * Fills both feet's load fields from the two parts VDResultRepart gives, and reads from the
 * examination table the weight that scales them; the weight is an argument of ShowFootLoads, so
 * the table need not be read again for each image.
 */
#include "footprint/foot_loads.h"

#include <QLabel>
#include <QLineEdit>

#include "shell/field_text.h"
#include "shell/value_format.h"
#include "platform/db/table.h"
#include "shell/number_text.h"
#include "shell/tf_data.h"
#include "vardbox.h"

namespace vard99 {

namespace {

QString Text(const std::string& format, double value) {
  return QString::fromStdString(FormatValue(format, value));
}

}  // namespace

float ExamWeight(TF_Data* data, int32_t examKey) {
  namespace db = platform::db;
  if (data == nullptr || examKey <= 0) return 0;
  db::Table exam(data->DB);
  // The order matters: the filter is set only on an opened table, and isEmpty then asks about the
  // filtered rows.
  if (!exam.open("Examen") ||
      !exam.setFilter({{"PK_EXA", db::Condition::Op::Equal, db::Value(int64_t{examKey})}}) ||
      exam.isEmpty())
    return 0;
  try {
    return SafeStrToFloat(exam.field("POIDS").asString());
  } catch (const ConvertError&) {
    return 0;
  }
}

void ShowFootLoads(const FootFields (&feet)[2], int32_t key, int32_t image, float ratio,
                   float weight) {
  const std::string surface = SurfaceFormat();
  for (uint8_t foot = 1; foot <= 2; ++foot) {
    const FootFields& f = feet[foot - 1];
    TRepartResult a, b;
    // `foot` goes in as 1 or 2 while `feet` counts from 0; the image number is cut to 16 bits, so
    // it must lie in 0 to 65535.
    VDResultRepart(key, static_cast<uint16_t>(image), foot, ratio, &a, &b);
    SetFieldText(f.upperSurface, Text(surface, a.Surface));
    SetFieldText(f.upperThrust, Text("%5.0f", a.LoadShare));
    SetFieldText(f.upperShare, Text("%5.0f", a.PartShare));
    SetFieldText(f.lowerSurface, Text(surface, b.Surface));
    SetFieldText(f.lowerThrust, Text("%5.0f", b.LoadShare));
    SetFieldText(f.lowerShare, Text("%5.0f", b.PartShare));
    SetFieldText(f.totalSurface, Text(surface, a.Surface + b.Surface));
    SetFieldText(f.totalThrust, Text("%5.0f", a.LoadShare + b.LoadShare));
    // Thrust acts as a percentage of the weight: 80 with parts of 30 and 20 gives 80 * 50 * 0.01 =
    // 40.
    SetFieldText(f.load, Text("%5.0f", weight * (a.LoadShare + b.LoadShare) * 0.01));
  }
}

}  // namespace vard99
