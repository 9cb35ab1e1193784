// The foot-result records handed to the host: filled in the host's memory, or made by
// the library and appended to the host's lists. Singles are 4-byte IEEE values.
#pragma once

#include <cstdint>

namespace vardbox {

// Surface and pressures of one image or half image.
struct TDoraResult {
  float Surface = 0;  // surface unit
  float PMax = 0;     // pressure unit
  float PMoy = 0;     // pressure unit
};
static_assert(sizeof(TDoraResult) == 12);

// One of the two parts (upper, lower) of a repartition.
struct TRepartResult {
  float Surface = 0;    // surface unit
  float LoadShare = 0;  // percent of the whole image's value sum
  float PartShare = 0;  // percent of the two parts together
};
static_assert(sizeof(TRepartResult) == 12);

// One side (medial or lateral) of a medial split.
struct TMedialResult {
  float Surface = 0;  // surface unit
  float PMax = 0;     // pressure unit
  float PMoy = 0;     // pressure unit
  float Load = 0;     // pressure unit
};
static_assert(sizeof(TMedialResult) == 16);

// One image of a rectangular zone; the last 12 bytes are left zero.
struct TZoneResultRec {
  float Surface = 0;  // surface unit
  float PMax = 0;     // pressure unit
  float PMoy = 0;     // pressure unit
  uint8_t Unused[12] = {};
};
static_assert(sizeof(TZoneResultRec) == 24);

// One image of an extended zone; the unused words are left zero.
struct TZoneExtResultRec {
  float Surface = 0;  // rounded cm², no unit factor
  float PMax = 0;     // pressure unit
  float PMoy = 0;     // pressure unit
  uint32_t Unused1 = 0;
  float ContactTime = 0;  // ms the zone was loaded up to this image
  uint32_t Unused2 = 0;
};
static_assert(sizeof(TZoneExtResultRec) == 24);

}  // namespace vardbox
