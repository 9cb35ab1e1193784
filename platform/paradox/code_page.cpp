#include "platform/paradox/code_page.h"

#include <iconv.h>

#include <cerrno>

#include "platform/text.h"

namespace platform::paradox {
namespace {

std::string convert(const std::string& in, const std::string& to, const std::string& from) {
  const iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out;
  char buffer[4096];
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    const size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, dst);
    if (done == static_cast<size_t>(-1) && errno != E2BIG) {
      // One refused character: skip its bytes (a whole UTF-8 sequence) and mark it.
      size_t skip = 1;
      if (from == "UTF-8")
        while (skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
      out += '?';
      src += skip;
      srcLeft -= skip;
    }
  }
  iconv_close(cd);
  return out;
}

std::string iconvName(int codePage) {
  return "CP" + std::to_string(codePage);
}

}  // namespace

std::string fromCodePage(const std::string& bytes, int codePage) {
  if (codePage == kDefaultCodePage || codePage <= 0) return cp1252ToUtf8(bytes);
  const std::string out = convert(bytes, "UTF-8", iconvName(codePage));
  // A code page iconv does not know: read as ours rather than lose the text.
  return out.empty() && !bytes.empty() ? cp1252ToUtf8(bytes) : out;
}

std::string toCodePage(const std::string& utf8, int codePage) {
  if (codePage == kDefaultCodePage || codePage <= 0) return utf8ToCp1252(utf8);
  const std::string out = convert(utf8, iconvName(codePage), "UTF-8");
  return out.empty() && !utf8.empty() ? utf8ToCp1252(utf8) : out;
}

}  // namespace platform::paradox
