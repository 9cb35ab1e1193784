// What the posture results read of an acquisition: its posture sample windows,
// its posture header, its plate and per-image centres of pressure, and the unit
// and [POSTURO] settings. The acquisition object fills (or embeds) one of these.
#pragma once

#include <cstdint>
#include <vector>

#include "numeric/plate_grid.h"

namespace vardbox {

// Centre of pressure of one recorded image, in sensor columns and lines.
struct TPostureImageCentre {
  bool Valid = false;
  double X = 0;
  double Y = 0;
};

struct TPostureInput {
  // Frames of PairsPerFrame (x, y) pairs in millimetres; the used pair starts at
  // single PostureSampleOffset of a frame (PostureSampleOffset + 2 <= 2 PairsPerFrame).
  // The centre-of-gravity stream has the same layout (BuildCogStream writes it so).
  std::vector<float> Samples;          // analysed window of a channel's raw frames
  std::vector<float> FilteredSamples;  // same window of its centre-of-gravity stream
  uint8_t PairsPerFrame = 1;           // 1 in posture mode, 4 in coupled recordings
  uint8_t PostureSampleOffset = 0;     // 0 in posture mode, 6 in coupled recordings

  int32_t IdAcq = -1;       // no acquisition held when negative
  int32_t Frequence = 0;    // samples (or images) per second
  uint16_t Taille = 0;      // patient height, cm
  uint16_t Pointure = 0;    // shoe size
  uint8_t SituationNo = 0;  // 0 eyes open, other values eyes closed
  uint8_t TypePatient = 0;
  uint16_t NbImages = 0;
  float ImagePeriodMs = 0;     // 0 when the frequency is below 1
  uint8_t SpectrumKind = 0;    // 0 amplitude, 1 power, 2 real part, 3 imaginary part
  uint8_t SpectrumWindow = 0;  // window code 0..8

  TPlateGrid Plate;                               // the pressure plate of the recording
  std::vector<TPostureImageCentre> ImageCentres;  // one per recorded image

  double LengthFactor = 1.0;         // millimetres to the length unit shown (0.03937 for inches)
  double SurfaceFactor = 1.0;        // 0.155 for inches
  double CgHeightRatio = 0.55;       // centre-of-gravity height over patient height
  double ForceCentreRatio = 0.40;    // force centre along the foot length
  double MalleolarAxisRatio = 0.23;  // malleolar axis along the foot length
};

}  // namespace vardbox
