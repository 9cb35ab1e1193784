// One conversion of text between two encodings through iconv, the loop that feeds it a
// buffer at a time and lets the caller say what stands for a sequence it refuses.
#pragma once

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace platform {

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  // False when iconv knows one of the two encodings not.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `in`; a sequence iconv refuses goes to `onRefused(bytes, left, out)`,
  // which appends its replacement and returns how many input bytes it consumed (one at
  // least).
  template <typename OnRefused>
  std::string run(const std::string& in, OnRefused onRefused) {
    std::string out;
    char buffer[4096];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      const size_t done = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, dst);
      if (done == static_cast<size_t>(-1) && errno != E2BIG) {
        const size_t used = onRefused(reinterpret_cast<const unsigned char*>(src), srcLeft, out);
        src += used;
        srcLeft -= used;
      }
    }
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace platform
