// The sector surface of a cloud of points around its mean.
#pragma once

#include <span>

namespace vardbox {

// The area of the star-shaped polygon through the farthest point of each of 120
// sectors of 3 degrees, as triangles from the origin; an empty sector contributes
// the origin. xs and ys hold coordinates relative to the cloud's mean; only the
// points both hold are taken.
double SectorSurface(std::span<const double> xs, std::span<const double> ys);

}  // namespace vardbox
