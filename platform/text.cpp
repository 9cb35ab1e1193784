#include "platform/text.h"

#include <QLocale>
#include <QString>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/iconv_text.h"
#include "platform/numeric_locale.h"

namespace platform {
namespace {

// A width or precision above this is taken as a bad format rather than a huge text.
constexpr int kMaxFieldSize = 512;
// Precision of "%f" when the format gives none, as the system's format routine had it.
constexpr const char* kDefaultFixedPrecision = ".2";

enum class ConversionKind { Integer, Floating };

// A format split around its one conversion; the literal parts have "%%" already undone.
struct NumberFormat {
  std::string prefix;
  std::string conversionPrefix;  // "%" flags width precision, without the conversion letter
  char conversion = 0;
  ConversionKind kind = ConversionKind::Floating;
  std::string suffix;
};

bool readFieldSize(const char*& p) {
  int size = 0;
  while (*p >= '0' && *p <= '9') {
    size = size * 10 + (*p - '0');
    if (size > kMaxFieldSize) return false;
    ++p;
  }
  return true;
}

// Accepts text with exactly one %-conversion of a number, nothing computed from the
// arguments ('*') and no length modifier.
bool parseNumberFormat(const char* format, NumberFormat& out) {
  if (format == nullptr) return false;
  bool found = false;
  std::string* literal = &out.prefix;
  for (const char* p = format; *p != '\0';) {
    if (*p != '%') {
      literal->push_back(*p++);
      continue;
    }
    if (p[1] == '%') {
      literal->push_back('%');
      p += 2;
      continue;
    }
    if (found) return false;
    const char* start = p++;
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) ++p;
    if (!readFieldSize(p)) return false;
    bool hasPrecision = false;
    if (*p == '.') {
      hasPrecision = true;
      ++p;
      if (!readFieldSize(p)) return false;
    }
    if (*p == '\0') return false;
    const char c = *p;
    if (std::strchr("diuxXo", c) != nullptr) {
      out.kind = ConversionKind::Integer;
    } else if (std::strchr("fFeEgG", c) != nullptr) {
      out.kind = ConversionKind::Floating;
    } else {
      return false;
    }
    out.conversionPrefix.assign(start, p);
    if ((c == 'f' || c == 'F') && !hasPrecision) out.conversionPrefix += kDefaultFixedPrecision;
    out.conversion = c;
    found = true;
    literal = &out.suffix;
    ++p;
  }
  return found;
}

std::string localeDecimalPoint() {
  const char* point = std::localeconv()->decimal_point;
  return (point != nullptr && *point != '\0') ? point : ".";
}

template <typename T>
std::string printOne(const std::string& format, T value) {
  const int size = std::snprintf(nullptr, 0, format.c_str(), value);
  if (size < 0) return {};
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), format.c_str(), value);
  text.resize(static_cast<size_t>(size));
  return text;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from == to) return text;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string formatFloating(const NumberFormat& f, double value, DecimalSeparator sep) {
  std::string number = printOne(f.conversionPrefix + f.conversion, value);
  // printf writes the locale's point; put the one asked for in its place.
  const std::string wanted =
      sep == DecimalSeparator::Dot ? std::string(".") : std::string(1, systemDecimalSeparator());
  number = replaceAll(std::move(number), localeDecimalPoint(), wanted);
  return f.prefix + number + f.suffix;
}

// Byte length of the valid UTF-8 sequence at s, or 0 when it is not one.
size_t utf8SequenceLength(const unsigned char* s, size_t size) {
  const unsigned char b = s[0];
  size_t length;
  uint32_t code;
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    code = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    code = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    code = b & 0x07;
  } else {
    return 0;
  }
  if (size < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (s[i] & 0x3F);
  }
  // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8.
  if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return 0;
  if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return 0;
  return length;
}

// The five Windows-1252 bytes that name no character; Windows maps them to the C1
// controls of the same number, which keeps them through a round trip.
bool isUndefinedCp1252(unsigned char b) {
  return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

bool isAscii(const std::string& s) {
  for (unsigned char c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

}  // namespace

int64_t roundHalfEven(double v) {
  // nearbyint follows the rounding mode, which is to nearest, halves to even, by default.
  const double r = std::nearbyint(v);
  if (std::isnan(r)) return 0;
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (r >= kTwoTo63) return std::numeric_limits<int64_t>::max();
  if (r < -kTwoTo63) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

std::string formatNumber(const char* format, double value, DecimalSeparator sep) {
  NumberFormat f;
  if (!parseNumberFormat(format, f) || f.kind != ConversionKind::Floating) return {};
  return formatFloating(f, value, sep);
}

std::string formatNumber(const char* format, int64_t value) {
  NumberFormat f;
  if (!parseNumberFormat(format, f)) return {};
  if (f.kind == ConversionKind::Floating) {
    return formatFloating(f, static_cast<double>(value), DecimalSeparator::System);
  }
  const std::string full = f.conversionPrefix + "ll" + f.conversion;
  const bool isSigned = f.conversion == 'd' || f.conversion == 'i';
  const std::string number = isSigned ? printOne(full, static_cast<long long>(value))
                                      : printOne(full, static_cast<unsigned long long>(value));
  return f.prefix + number + f.suffix;
}

namespace {
std::atomic<char> userSeparator{0};
}  // namespace

void setUserDecimalSeparator(char separator) {
  userSeparator = separator;
}

void keepNumbersInCLocale() {
  std::setlocale(LC_NUMERIC, "C");
  const QString point = QLocale().decimalPoint();
  // A separator of several characters cannot be told as one; such locales get '.'.
  setUserDecimalSeparator(point.size() == 1 && point[0].unicode() < 0x80 ? point[0].toLatin1()
                                                                         : '.');
}

char systemDecimalSeparator() {
  if (const char user = userSeparator; user != 0) return user;
  const std::string point = localeDecimalPoint();
  // A separator of several bytes cannot be told as one character; such locales get '.'.
  return point.size() == 1 ? point[0] : '.';
}

std::string trimmed(const std::string& text, const char* blanks) {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::string utf8ToCp1252(const std::string& utf8) {
  Iconv cv("WINDOWS-1252", "UTF-8");
  if (!cv.ok()) return {};
  return cv.run(utf8, [](const unsigned char* s, size_t left, std::string& out) -> size_t {
    const size_t length = utf8SequenceLength(s, left);
    if (length == 0) {
      out.push_back('?');
      return 1;
    }
    // U+0081 and its kind come from a Windows-1252 text read here: give back the byte.
    const bool c1 = length == 2 && s[0] == 0xC2 && isUndefinedCp1252(s[1]);
    out.push_back(c1 ? static_cast<char>(s[1]) : '?');
    return length;
  });
}

std::string cp1252ToUtf8(const std::string& cp1252) {
  Iconv cv("UTF-8", "WINDOWS-1252");
  if (!cv.ok()) return {};
  return cv.run(cp1252, [](const unsigned char* s, size_t, std::string& out) -> size_t {
    if (isUndefinedCp1252(s[0])) {
      out.push_back(static_cast<char>(0xC2));
      out.push_back(static_cast<char>(s[0]));
    } else {
      out.push_back('?');
    }
    return 1;
  });
}

bool isValidUtf8(const std::string& s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t left = s.size();
  while (left > 0) {
    const size_t length = utf8SequenceLength(p, left);
    if (length == 0) return false;
    p += length;
    left -= length;
  }
  return true;
}

bool equalsNoCase(const std::string& a, const std::string& b) {
  const bool plain = isAscii(a) && isAscii(b);
  if (plain || !isValidUtf8(a) || !isValidUtf8(b)) {
    // Bytes that are not UTF-8 are compared as they stand, only ASCII letters folded.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
  }
  return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

std::string joinCrlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace platform
