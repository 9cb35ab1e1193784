#include "numeric/posture_transform.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

#include "numeric/recent_tables.h"

namespace vardbox {

namespace {

bool IsPowerOfTwo(std::size_t n) {
  return n != 0 && (n & (n - 1)) == 0;
}

// Forward radix-2 transform of one power-of-two length, products rounded to T.
template <typename T>
class RadixTwo {
  // 16 bytes of T, each lane computed exactly as a lone T would be.
  static constexpr std::size_t kLanes = 16 / sizeof(T);
  typedef T Lanes __attribute__((vector_size(16)));
  static Lanes Load(const T* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static void Store(T* p, const Lanes& v) { std::memcpy(p, &v, sizeof v); }

 public:
  explicit RadixTwo(std::size_t n) : order_(n, 0), cos_(n), sin_(n) {
    // Bit-reversed order, built level by level by doubling.
    for (std::size_t half = 1; half < n; half *= 2) {
      for (std::size_t j = 0; j < half; ++j) {
        order_[half + j] = 2 * order_[j] + 1;
        order_[j] = 2 * order_[j];
      }
    }
    // Twiddles of q 2 pi / n. Level len takes them at stride n / len: the angle so taken
    // is bit for bit the angle q' 2 pi / len that the level would compute itself. Each
    // level's own lie side by side (half - 1 .. 2 half - 2), so that its butterflies
    // read them in a row.
    std::vector<T> cos(n / 2), sin(n / 2);
    for (std::size_t q = 0; q < n / 2; ++q) {
      const T angle = static_cast<T>(q * (2 * std::numbers::pi) / n);
      cos[q] = std::cos(angle);
      sin[q] = std::sin(angle);
    }
    for (std::size_t half = 1; half < n; half *= 2) {
      const std::size_t stride = n / (2 * half);
      for (std::size_t q = 0; q < half; ++q) {
        cos_[half - 1 + q] = cos[q * stride];
        sin_[half - 1 + q] = sin[q * stride];
      }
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
    // Every butterfly of a level stands alone: running them block by block, each block's
    // in a row and a vector's width at a time, gives the very same values sooner.
    for (std::size_t half = 1; half < n; half *= 2) {
      const T* c = &cos_[half - 1];
      const T* s = &sin_[half - 1];
      for (std::size_t start = 0; start < n; start += 2 * half) {
        T* ra = &r[start];
        T* ia = &i[start];
        T* rb = &r[start + half];
        T* ib = &i[start + half];
        std::size_t q = 0;
        for (; q + kLanes <= half; q += kLanes) {
          const Lanes cq = Load(c + q), sq = Load(s + q);
          const Lanes rbq = Load(rb + q), ibq = Load(ib + q);
          const Lanes raq = Load(ra + q), iaq = Load(ia + q);
          const Lanes tr = cq * rbq + sq * ibq;
          const Lanes ti = cq * ibq - sq * rbq;
          Store(rb + q, raq - tr);
          Store(ib + q, iaq - ti);
          Store(ra + q, raq + tr);
          Store(ia + q, iaq + ti);
        }
        for (; q < half; ++q) {
          const T tr = c[q] * rb[q] + s[q] * ib[q];
          const T ti = c[q] * ib[q] - s[q] * rb[q];
          rb[q] = ra[q] - tr;
          ib[q] = ia[q] - ti;
          ra[q] += tr;
          ia[q] += ti;
        }
      }
    }
  }

 private:
  std::vector<uint32_t> order_;
  std::vector<T> cos_, sin_;  // by level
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
  // Building the tables (a cosine and a sine a bin) costs more than the transform itself.
  static TRecentTables<std::size_t, Tables> kept(8);
  return kept.Get(n, [n] { return std::make_shared<const Tables>(n); });
}

TSpectrumPlan::TSpectrumPlan(std::size_t n) : n_(n), tables_(n >= 2 ? TablesFor(n) : nullptr) {}

TSpectrumPlan::~TSpectrumPlan() = default;

bool TSpectrumPlan::HalfSpectrum(std::span<const float> x, uint8_t kind,
                                 std::span<float> out) const {
  if (kind > kSpectrumImaginary || x.size() != n_) return false;
  const std::size_t n = n_;
  const std::size_t count = std::min(n / 2, out.size());
  if (count == 0) return true;
  // Kept by the thread: allocated per call, they grew and trimmed the heap every time.
  thread_local std::vector<float> re, im;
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
