// The step synthesis's bottom axis: images or milliseconds, and the image under it.
#pragma once

namespace vard99::walkway {

// The x of the step's point n (from 1).
double SynthesePointX(int n, bool milliseconds, int frequency);

// The image under the axis value `x`: at least 1.
int SyntheseImageAt(double x, bool milliseconds, int frequency);

// A step of `points` images shows image `image`, or its maximum image (the slot's
// image count + 1) past its end.
int SyntheseStepImage(int image, int points, int imageCount);

}  // namespace vard99::walkway
