// The load of each foot above and below the split line of a footprint view: surfaces,
// thrust and distribution of both parts, the whole foot and its weight share.
#pragma once

#include <cstdint>

class QLabel;
class QLineEdit;

namespace vard99 {

class TF_Data;

// One foot's fields: upper part, lower part, whole foot, weight.
struct FootFields {
  QLineEdit *upperSurface, *upperThrust, *upperShare, *lowerSurface, *lowerThrust, *lowerShare,
      *totalSurface, *totalThrust;
  QLabel* load;
};

// The weight of the examination `examKey` in kg, read from its own row; 0 when empty,
// unreadable or missing.
float ExamWeight(TF_Data* data, int32_t examKey);

// Left foot (1) then right foot (2) of the image, split at `ratio` of its height.
void ShowFootLoads(const FootFields (&feet)[2], int32_t key, int32_t image, float ratio,
                   float weight);

}  // namespace vard99
