#include "numeric/posture_transform.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <deque>
#include <mutex>
#include <numbers>
#include <utility>
#include <vector>

namespace vardbox {

namespace {

bool IsPowerOfTwo(std::size_t n) {
  return n != 0 && (n & (n - 1)) == 0;
}

// Forward radix-2 transform of one power-of-two length, products rounded to T.
template <typename T>
class RadixTwo {
 public:
  explicit RadixTwo(std::size_t n) : order_(n, 0), cos_(n / 2), sin_(n / 2) {
    // Bit-reversed order, built level by level by doubling.
    for (std::size_t half = 1; half < n; half *= 2) {
      for (std::size_t j = 0; j < half; ++j) {
        order_[half + j] = 2 * order_[j] + 1;
        order_[j] = 2 * order_[j];
      }
    }
    // Twiddles of q 2 pi / n. Level len reads them at stride n / len: the angle so read
    // is bit for bit the angle q' 2 pi / len that the level would compute itself.
    for (std::size_t q = 0; q < n / 2; ++q) {
      const T angle = static_cast<T>(q * (2 * std::numbers::pi) / n);
      cos_[q] = std::cos(angle);
      sin_[q] = std::sin(angle);
    }
  }

  std::size_t size() const { return order_.size(); }

  // re and im in natural order, transformed in place.
  void Forward(std::vector<T>& r, std::vector<T>& i) const {
    const std::size_t n = size();
    // Position k takes value order(k); the order is its own inverse, so pairs swap.
    for (std::size_t k = 0; k < n; ++k) {
      if (k < order_[k]) {
        std::swap(r[k], r[order_[k]]);
        std::swap(i[k], i[order_[k]]);
      }
    }
    for (std::size_t len = 2; len <= n; len *= 2) {
      const std::size_t half = len / 2;
      const std::size_t stride = n / len;
      for (std::size_t q = 0; q < half; ++q) {
        const T c = cos_[q * stride];
        const T s = sin_[q * stride];
        for (std::size_t a = q; a < n; a += len) {
          const std::size_t b = a + half;
          const T tr = c * r[b] + s * i[b];
          const T ti = c * i[b] - s * r[b];
          r[b] = r[a] - tr;
          i[b] = i[a] - ti;
          r[a] += tr;
          i[a] += ti;
        }
      }
    }
  }

 private:
  std::vector<uint32_t> order_;
  std::vector<T> cos_, sin_;
};

std::size_t ChirpLength(std::size_t n) {
  std::size_t m = 1;
  while (m < 2 * n - 1) m *= 2;
  return m;
}

}  // namespace

// Bluestein: kn = (k^2 + n^2 - (k - n)^2) / 2 turns the transform of length N into a
// convolution with the chirp, which a power-of-two transform of length M computes.
struct TSpectrumPlan::Tables {
  explicit Tables(std::size_t n) : length(n) {
    if (IsPowerOfTwo(n)) {
      single = std::make_unique<RadixTwo<float>>(n);
      return;
    }
    const std::size_t m = ChirpLength(n);
    wide = std::make_unique<RadixTwo<double>>(m);
    chirp.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
      // Angles reduced modulo 2N exactly.
      const std::uint64_t k2 = (static_cast<std::uint64_t>(k) * k) % (2 * n);
      chirp[k] =
          std::polar(1.0, -std::numbers::pi * static_cast<double>(k2) / static_cast<double>(n));
    }
    kernelRe.assign(m, 0);
    kernelIm.assign(m, 0);
    for (std::size_t k = 0; k < n; ++k) {
      kernelRe[k] = chirp[k].real();
      kernelIm[k] = -chirp[k].imag();
      if (k > 0) {
        kernelRe[m - k] = kernelRe[k];
        kernelIm[m - k] = kernelIm[k];
      }
    }
    wide->Forward(kernelRe, kernelIm);
  }

  // Bins 0 .. count - 1 of the transform of x.
  void Chirp(std::span<const float> x, std::size_t count, std::vector<float>& re,
             std::vector<float>& im) const {
    const std::size_t n = x.size(), m = wide->size();
    std::vector<double> ar(m, 0), ai(m, 0);
    for (std::size_t k = 0; k < n; ++k) {
      ar[k] = x[k] * chirp[k].real();
      ai[k] = x[k] * chirp[k].imag();
    }
    wide->Forward(ar, ai);
    // Product, then the inverse transform as the conjugate of a forward one.
    for (std::size_t k = 0; k < m; ++k) {
      const std::complex<double> p =
          std::complex<double>(ar[k], ai[k]) * std::complex<double>(kernelRe[k], kernelIm[k]);
      ar[k] = p.real();
      ai[k] = -p.imag();
    }
    wide->Forward(ar, ai);
    re.resize(count);
    im.resize(count);
    const double scale = 1.0 / static_cast<double>(m);
    for (std::size_t k = 0; k < count; ++k) {
      const std::complex<double> v = chirp[k] * std::complex<double>(ar[k] * scale, -ai[k] * scale);
      re[k] = static_cast<float>(v.real());
      im[k] = static_cast<float>(v.imag());
    }
  }

  std::size_t length;
  std::unique_ptr<RadixTwo<float>> single;
  std::unique_ptr<RadixTwo<double>> wide;
  std::vector<std::complex<double>> chirp;
  std::vector<double> kernelRe, kernelIm;  // transform of the conjugate chirp
};

std::shared_ptr<const TSpectrumPlan::Tables> TSpectrumPlan::TablesFor(std::size_t n) {
  // A clinician pages through recordings of a few lengths, and building the tables
  // (a cosine and a sine a bin) costs more than the transform itself.
  constexpr std::size_t kKeptLengths = 8;
  static std::mutex keptMutex;
  static std::deque<std::shared_ptr<const Tables>> kept;  // the latest first
  const std::lock_guard lock(keptMutex);
  const auto same = std::find_if(kept.begin(), kept.end(),
                                 [n](const auto& t) { return t->length == n; });
  std::shared_ptr<const Tables> tables;
  if (same != kept.end()) {
    tables = *same;
    kept.erase(same);
  } else {
    tables = std::make_shared<const Tables>(n);
  }
  kept.push_front(tables);
  if (kept.size() > kKeptLengths) kept.pop_back();
  return tables;
}

TSpectrumPlan::TSpectrumPlan(std::size_t n) : n_(n), tables_(n >= 2 ? TablesFor(n) : nullptr) {}

TSpectrumPlan::~TSpectrumPlan() = default;

bool TSpectrumPlan::HalfSpectrum(std::span<const float> x, uint8_t kind,
                                 std::span<float> out) const {
  if (kind > kSpectrumImaginary || x.size() != n_) return false;
  const std::size_t n = n_;
  const std::size_t count = std::min(n / 2, out.size());
  if (count == 0) return true;
  std::vector<float> re, im;
  if (tables_->single) {
    re.assign(x.begin(), x.end());
    im.assign(n, 0.0f);
    tables_->single->Forward(re, im);
  } else {
    tables_->Chirp(x, count, re, im);
  }
  const float scale = 2.0f / static_cast<float>(n);
  for (std::size_t k = 0; k < count; ++k) {
    const float r = re[k] * scale;
    const float i = im[k] * scale;
    switch (kind) {
      case kSpectrumAmplitude:
        out[k] = std::sqrt(r * r + i * i);
        break;
      case kSpectrumPower:
        out[k] = r * r + i * i;
        break;
      case kSpectrumReal:
        out[k] = r;
        break;
      default:
        out[k] = i;
        break;
    }
  }
  return true;
}

bool HalfSpectrum(std::span<const float> x, uint8_t kind, std::span<float> out) {
  return TSpectrumPlan(x.size()).HalfSpectrum(x, kind, out);
}

}  // namespace vardbox
