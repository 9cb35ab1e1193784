#include "platform/paradox/code_page.h"

#include "platform/iconv_text.h"
#include "platform/text.h"

namespace platform::paradox {
namespace {

std::string convert(const std::string& in, const std::string& to, const std::string& from) {
  Iconv cv(to.c_str(), from.c_str());
  if (!cv.ok()) return {};
  const bool fromUtf8 = from == "UTF-8";
  return cv.run(in, [fromUtf8](const unsigned char* s, size_t left, std::string& out) -> size_t {
    // One refused character: skip its bytes (a whole UTF-8 sequence) and mark it.
    size_t skip = 1;
    if (fromUtf8)
      while (skip < left && (s[skip] & 0xC0) == 0x80) ++skip;
    out += '?';
    return skip;
  });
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
