// The spectrum of one windowed posture axis.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace vardbox {

// Spectrum kinds as the main program lists them.
enum TSpectrumKind : uint8_t {
  kSpectrumAmplitude = 0,
  kSpectrumPower = 1,
  kSpectrumReal = 2,
  kSpectrumImaginary = 3,
};

// The transform of one length, its tables computed once for several spectra.
// A power-of-two length is transformed by single-precision radix-2 butterflies; another
// length over its own points through a chirp convolution in double precision, so that
// bin k always lies at k / N cycles per sample.
class TSpectrumPlan {
 public:
  explicit TSpectrumPlan(std::size_t n);
  ~TSpectrumPlan();
  TSpectrumPlan(const TSpectrumPlan&) = delete;
  TSpectrumPlan& operator=(const TSpectrumPlan&) = delete;

  std::size_t size() const { return n_; }

  // Forward transform of the N values of x (N = size()), scaled by 2 / N: out receives
  // bins 0 to N/2 - 1 (as many as it holds) as the kind asks. Returns false, writing
  // nothing, for a kind above 3 or an x of another length.
  bool HalfSpectrum(std::span<const float> x, uint8_t kind, std::span<float> out) const;

 private:
  struct Tables;
  // The tables of length n, shared with the plans of that length made lately.
  static std::shared_ptr<const Tables> TablesFor(std::size_t n);
  std::size_t n_;
  std::shared_ptr<const Tables> tables_;
};

// One spectrum of x over its own length, as TSpectrumPlan::HalfSpectrum.
bool HalfSpectrum(std::span<const float> x, uint8_t kind, std::span<float> out);

}  // namespace vardbox
