// The end of each step of a two-feet dynamic recording: the last image of each foot
// with a loaded sensor, and the recording cut to the longer of the two steps.
#include <algorithm>
#include <cstring>

#include "acquisition/acquisition.h"
#include "numeric/image_buffers.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {


// n images a step; a the left step's last loaded image (0 when none), b the right
// step's (n - 1 when none).
struct TStepEnds {
  int n = 0;
  int a = 0;
  int b = 0;
};

TStepEnds StepEnds(const TAcqui& acqui, uint8_t threshold) {
  auto loaded = [&](int k) { return HasLoadedSensors(acqui.Image(k), threshold, 1); };
  TStepEnds e;
  e.n = acqui.NbImages / 2;
  // The left step's image 0 is never examined: it stands for an empty step.
  e.a = e.n - 1;
  while (e.a >= 1 && !loaded(e.a)) --e.a;
  e.a = std::max(e.a, 0);
  e.b = 2 * e.n - 1;
  while (e.b >= e.n && !loaded(e.b)) --e.b;
  return e;
}

}  // namespace

void TAcqui::TrimDynamic(uint8_t threshold) {
  if (TypeAcq != TAcqType::TwoFeet || NbImages < 2 || DimImage == 0) return;
  const TStepEnds e = StepEnds(*this, threshold);
  const int m = std::max(e.b - e.n + 1, e.a + 1);
  const std::size_t dim = DimImage;
  if (Images.size() < 2 * e.n * dim) Images.resize(2 * e.n * dim);
  // The right step's first m images follow the left step's first m.
  std::memmove(Images.data() + m * dim, Images.data() + e.n * dim, m * dim);
  NbImages = static_cast<uint16_t>(2 * m);
  Images.resize((2 * m + 2) * dim);
}

int32_t TAcqui::LastValidImage(uint8_t foot, uint8_t threshold) const {
  if (TypeAcq != TAcqType::TwoFeet) return -1;
  const TStepEnds e = StepEnds(*this, threshold);
  if (foot == 1) return e.a + 1;
  if (foot == 2) return e.b - e.n + 1;
  return -1;
}

}  // namespace vardbox
