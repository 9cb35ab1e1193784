// Stabilometry of an acquisition: image-based posture results, the statistics and
// spectra of a posture sample window, its graph series, and the centre-of-gravity
// stream of a posture channel.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "results/posture_blocks.h"
#include "results/posture_input.h"
#include "numeric/real_list.h"

namespace vardbox {

// Sample windows: pass 0 reads Samples (raw), pass 1 FilteredSamples (centre of gravity).
constexpr int kRawPass = 0;
constexpr int kCogPass = 1;
// Axes: 0 X, 1 Y.
constexpr int kAxisX = 0;
constexpr int kAxisY = 1;

constexpr int kHistogramBins = 961;  // bins -480..480 mm, one per millimetre
constexpr int kSectorCount = 37;     // direction sectors of 10 degrees, both ends included

// Lives for one computation on one acquisition and keeps nothing between calls.
// Lengths are millimetres times LengthFactor.
class TResultPosturo {
 public:
  explicit TResultPosturo(const TPostureInput& acqui) : Acqui(acqui) {}

  // Image-based results of a timed pressure-plate sequence; nothing for no acquisition.
  void Compute();
  // The 24 values of Compute as they leave the library.
  TPostResult ResultBlock() const;

  // The reference centre subtracted from every sample's y (codes 0 to 5).
  void SetCentreBase(uint8_t baseCode);
  // FrameCount from the size of Samples.
  void CountFrames();

  // One pass of the statistics; the whole block is written, or nothing without
  // frames, frequency or patient height.
  void ComputeStats(bool withAngles, int pass, TPostStats& out);
  // One pass of the spectral results; the whole block is written, nothing without frames.
  void ComputeFreqResults(int pass, TPostSpectrum& out);

  // Graph series; each writes into the caller's memory as much as it holds.
  void ExtractXY(std::span<float> streamX, std::span<float> streamY, int pass) const;
  void Histograms(std::span<uint16_t> streamX, std::span<uint16_t> streamY, float offsetX,
                  float offsetY) const;
  void SectorHistogram(std::span<float> streamX, std::span<float> streamY, float offsetX,
                       float offsetY) const;
  void Spectrum(std::span<float> stream, uint8_t kind, int pass, int axis, uint8_t window) const;
  void WindowedAxis(int axis, std::span<float> stream, int pass, uint8_t window) const;
  void AutoCorrelation(std::span<float> stream, int axis) const;
  void InterCorrelation(std::span<float> stream) const;

  // Centre-of-gravity estimate of a channel's raw frames; cogStream takes the layout
  // of rawStream (the estimate in the used pair, the other pairs copied).
  void BuildCogStream(std::span<const float> rawStream, std::span<float> cogStream,
                      float heightMetres, int32_t frequency);

  uint8_t Computed = 0;
  double PathLength = 0;
  double EllipseArea = 0;
  double SpeedX = 0, SpeedVarX = 0, SdX = 0, RangeX = 0;
  double SpeedY = 0, SpeedVarY = 0, SdY = 0, RangeY = 0;
  double MeanSpeed = 0;
  double MeanX = 0, MeanY = 0;
  double FirstX = 0, FirstY = 0;
  double MaxX = 0, MaxY = 0, MinX = 0, MinY = 0;
  double RectArea = 0, CircleArea = 0, SectorArea = 0;
  TRealList Instability;
  double MalleolarBase = 0;  // mm
  double BaseOffset = 0;     // mm
  uint16_t FrameCount = 0;
  const TPostureInput& Acqui;
  double ForceCentre = 0;  // mm

 private:
  // The frames of a pass's window (at most FrameCount, at most what its stream holds)
  // as X = x LengthFactor and Y = (y - BaseOffset) LengthFactor.
  void ReadWindow(int pass, std::vector<double>& x, std::vector<double>& y) const;
  std::size_t WindowFrames(int pass) const;
};

}  // namespace vardbox
