// Spectra of a posture sample window and the spectral results (TPostSpectrum).
#include <algorithm>
#include <memory>

#include "numeric/posture_transform.h"
#include "results/result_posturo.h"
#include "numeric/frequency_features.h"
#include "numeric/sample_windows.h"
#include "results/posture_work.h"

namespace vardbox {

namespace {

// (v(t) - mean) w(t) as singles.
void CentreAndWeigh(const std::vector<double>& v, const std::vector<double>& weights,
                    std::span<float> out) {
  // An empty window returns before the mean is divided by its size, and out keeps what it held.
  if (v.empty()) return;
  double mean = 0;
  for (double value : v) mean += value;
  mean /= static_cast<double>(v.size());
  // The mean goes before the weighting, as a constant offset multiplied by the window would spread
  // into the lowest frequencies. Entries of out past the window stay untouched.
  for (std::size_t t = 0; t < v.size() && t < out.size(); ++t) {
    out[t] = static_cast<float>((v[t] - mean) * weights[t]);
  }
}

}  // namespace

// Both axes are read even though one is used. Only x and y of the thread's work arrays are
// overwritten, so Spectrum can pass their windowed array as stream.
void TResultPosturo::WindowedAxis(int axis, std::span<float> stream, int pass,
                                  uint8_t window) const {
  TPostureWork& work = PostureWork();
  ReadWindow(pass, work.x, work.y);
  const std::vector<double>& v = axis == kAxisX ? work.x : work.y;
  CentreAndWeigh(v, *KeptWindowWeights(window, v.size()), stream);
}

void TResultPosturo::Spectrum(std::span<float> stream, uint8_t kind, int pass, int axis,
                              uint8_t window) const {
  std::vector<float>& windowed = PostureWork().windowed;
  // Sized to exactly the frames of the pass, so values left by a longer earlier window never enter
  // the transform.
  windowed.resize(WindowFrames(pass));
  WindowedAxis(axis, windowed, pass, window);
  HalfSpectrum(windowed, kind, stream);
}

void TResultPosturo::ComputeFreqResults(int pass, TPostSpectrum& out) {
  TPostureWork& work = PostureWork();
  const std::vector<double>&x = work.x, &y = work.y;
  ReadWindow(pass, work.x, work.y);
  const std::size_t n = x.size();
  if (n == 0) return;
  // Hertz between neighbouring spectral lines: 1000 frames at 40 Hz give 0.04 Hz.
  const double resolution = static_cast<double>(Acqui.Frequence) / static_cast<double>(n);
  // Four spectra of one length: the transform tables and the weights are shared.
  const TSpectrumPlan plan(n);
  // The shared pointer keeps these weights alive until the function ends, whoever else lets go of
  // them.
  const std::shared_ptr<const std::vector<double>> chosen =
      KeptWindowWeights(Acqui.SpectrumWindow, n);
  const bool chosenIsHamming = Acqui.SpectrumWindow == kWindowHamming;
  const std::shared_ptr<const std::vector<double>> hamming =
      chosenIsHamming ? chosen : KeptWindowWeights(kWindowHamming, n);
  // Built aside at zero, then copied whole over out: a raw pass delivers entries 0 and 1 as 0, a
  // centre-of-gravity pass entries 2 to 5.
  TPostSpectrum block{};
  std::vector<float>&windowed = work.windowed, &s = work.s, &h = work.h;
  windowed.resize(n);
  s.resize(n / 2);
  h.resize(n / 2);
  for (int axis : {kAxisX, kAxisY}) {
    const std::vector<double>& v = axis == kAxisX ? x : y;
    // A kind that writes nothing leaves the spectra at 0.
    std::fill(s.begin(), s.end(), 0.0f);
    std::fill(h.begin(), h.end(), 0.0f);
    CentreAndWeigh(v, *chosen, windowed);
    plan.HalfSpectrum(windowed, Acqui.SpectrumKind, s);
    const std::vector<TSpectralPoint> points = SpectralPoints(s, resolution, kSpectralPointCount);
    // Fewer than ten points leave the remaining entries at 0. The axes interleave: the third point
    // (j = 2) of Y has its frequency at 6 + 4 + 1 = 11 and its value at 26 + 4 + 1 = 31.
    for (std::size_t j = 0; j < points.size(); ++j) {
      block.Value[kSpecPointFrequency + 2 * j + axis] = static_cast<float>(points[j].Frequency);
      block.Value[kSpecPointValue + 2 * j + axis] = points[j].Value;
    }

    // The band ratios always weigh with the Hamming window.
    if (chosenIsHamming) {
      // The same weights would give the same spectrum, so a copy saves a transform.
      h = s;
    } else {
      // windowed can be reused here because s and its points are already taken from it.
      CentreAndWeigh(v, *hamming, windowed);
      plan.HalfSpectrum(windowed, Acqui.SpectrumKind, h);
    }
    const TBandRatios ratios = BandRatios(h, resolution);
    if (pass == kRawPass) {
      block.Value[kSpecRawBand1X + axis] = static_cast<float>(ratios.Band1);
      block.Value[kSpecRawBand2X + axis] = static_cast<float>(ratios.Band2);
    } else {
      block.Value[kSpecCogBand1X + axis] = static_cast<float>(ratios.Band1);
    }
  }
  out = block;
}

}  // namespace vardbox
