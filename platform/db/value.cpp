/*
 * Converts a stored database value to the type a caller asks for, whatever type it holds. The
 * number, text and truth conversions visit the variant v_ with one lambda per held type, while
 * bytes, dates and times test just for the types they can use. Nothing here reports a failure: an
 * empty or unsuitable value reads as zero, false, empty text or an invalid date or time. Text is
 * the common ground, with parseNumber reading it for the integer, floating and truth conversions
 * alike.
 */
#include "platform/db/value.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/text.h"

namespace platform::db {

namespace {

// Joins several lambdas into one overload set for std::visit. A type added to the variant that no
// lambda accepts fails to compile instead of being skipped.
template <class... F>
struct Visitor : F... {
  using F::operator()...;
};
template <class... F>
Visitor(F...) -> Visitor<F...>;

// The number written by `count` decimal digits from `at`; nothing when any is not a digit.
std::optional<int> Digits(const std::string& text, size_t at, size_t count) {
  // The caller must make sure that at + count lies within the text, as no bounds are checked here;
  // asDate and asTime test the size first.
  int n = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

}  // namespace

std::optional<double> parseNumber(const std::string& text) {
  std::string t = trimmed(text);
  // A decimal comma is accepted, so "1,5" gives 1.5. There are no thousands separators: "1.234,5"
  // becomes "1.234.5" and is refused.
  for (char& c : t)
    if (c == ',') c = '.';
  if (t.empty()) return std::nullopt;
  double d = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
  // The whole text must be a number: "12 kg" gives nothing, not 12. from_chars ignores the locale,
  // which is why the comma is replaced above.
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return d;
}

int64_t Value::asInt64() const {
  return std::visit(Visitor{
                        [](std::monostate) -> int64_t { return 0; },
                        [](int64_t v) { return v; },
                        [](double v) { return roundHalfEven(v); },
                        [](const std::string& v) -> int64_t {
                          const auto d = parseNumber(v);
                          // Text rounds as a double does, with halves going to the even neighbour:
                          // "2.5" gives 2 and "3.5" gives 4.
                          return d ? roundHalfEven(*d) : 0;
                        },
                        [](const Bytes&) -> int64_t { return 0; },
                        [](bool v) -> int64_t { return v ? 1 : 0; },
                        [](const QDate&) -> int64_t { return 0; },
                        [](const QTime&) -> int64_t { return 0; },
                    },
                    v_);
}

double Value::asDouble() const {
  return std::visit(Visitor{
                        [](std::monostate) { return 0.0; },
                        [](int64_t v) { return static_cast<double>(v); },
                        [](double v) { return v; },
                        [](const std::string& v) { return parseNumber(v).value_or(0.0); },
                        [](const Bytes&) { return 0.0; },
                        [](bool v) { return v ? 1.0 : 0.0; },
                        [](const QDate&) { return 0.0; },
                        [](const QTime&) { return 0.0; },
                    },
                    v_);
}

std::string Value::asString() const {
  return std::visit(Visitor{
                        [](std::monostate) { return std::string(); },
                        [](int64_t v) { return std::to_string(v); },
                        [](double v) {
                          // 15 significant digits as before, with a '.' whatever
                          // LC_NUMERIC says.
                          char buf[32];
                          // Fifteen digits hide binary noise, so 0.1 + 0.2 is written as "0.3".
                          // The longest result, with sign, point and a three-digit exponent, takes
                          // 22 characters and fits the buffer.
                          const auto [end, ec] = std::to_chars(
                              buf, buf + sizeof buf, v, std::chars_format::general, 15);
                          return std::string(buf, ec == std::errc() ? end : buf);
                        },
                        [](const std::string& v) { return v; },
                        [](const Bytes& v) { return std::string(v.begin(), v.end()); },
                        [](bool v) { return std::string(v ? "True" : "False"); },
                        [](const QDate& v) { return v.toString(Qt::ISODate).toStdString(); },
                        [](const QTime& v) {
                          // The fraction appears only when there is one, so whole seconds keep the
                          // eight characters that asTime reads directly.
                          return v.toString(v.msec() ? "HH:mm:ss.zzz" : "HH:mm:ss").toStdString();
                        },
                    },
                    v_);
}

Bytes Value::asBytes() const {
  if (const auto* b = std::get_if<Bytes>(&v_)) return *b;
  if (const auto* s = std::get_if<std::string>(&v_)) return Bytes(s->begin(), s->end());
  return {};
}

// As asBytes but without a copy: the span points into this Value and holds only while the Value
// lives and is not changed.
std::span<const uint8_t> Value::bytesInPlace() const {
  if (const auto* b = std::get_if<Bytes>(&v_)) return *b;
  if (const auto* s = std::get_if<std::string>(&v_))
    return {reinterpret_cast<const uint8_t*>(s->data()), s->size()};
  return {};
}

bool Value::asBool() const {
  return std::visit(Visitor{
                        [](std::monostate) { return false; },
                        [](int64_t v) { return v != 0; },
                        [](double v) { return v != 0.0; },
                        [](const std::string& v) {
                          const std::string t = trimmed(v);
                          if (t.empty()) return false;
                          const char c = t[0];
                          // The first letter decides, which covers the "True" that asString
                          // writes. Other text counts as true only if it is a number other than
                          // zero: "2" is true, "0" and "no" are false.
                          if (c == 'T' || c == 't' || c == 'Y' || c == 'y') return true;
                          const auto d = parseNumber(t);
                          return d && *d != 0.0;
                        },
                        [](const Bytes&) { return false; },
                        [](bool v) { return v; },
                        [](const QDate&) { return false; },
                        [](const QTime&) { return false; },
                    },
                    v_);
}

QDate Value::asDate() const {
  if (const auto* d = std::get_if<QDate>(&v_)) return *d;
  if (const auto* s = std::get_if<std::string>(&v_)) {
    // SQLite keeps dates as "yyyy-MM-dd": read those digits straight, as a page of
    // appointments reads hundreds; any other text goes through Qt's parser.
    if (s->size() == 10 && (*s)[4] == '-' && (*s)[7] == '-') {
      const std::optional<int> year = Digits(*s, 0, 4), month = Digits(*s, 5, 2),
                               day = Digits(*s, 8, 2);
      // Digits that form no real date, as in "2024-02-30", give an invalid QDate here and do not
      // go on to Qt's parser.
      if (year && month && day) return QDate(*year, *month, *day);
    }
    // Ten characters keep the date of a timestamp: "2024-05-01 13:45:00" reads as 2024-05-01.
    // Trimming comes first so that leading blanks do not use up those places.
    return QDate::fromString(QString::fromStdString(trimmed(*s)).left(10), Qt::ISODate);
  }
  return {};
}

QTime Value::asTime() const {
  if (const auto* t = std::get_if<QTime>(&v_)) return *t;
  if (const auto* s = std::get_if<std::string>(&v_)) {
    // "HH:mm:ss" with an optional fraction of any length (the server gives microseconds).
    // SQLite's plain "HH:mm:ss" is read straight; anything else by Qt's parser.
    if (s->size() == 8 && (*s)[2] == ':' && (*s)[5] == ':') {
      const std::optional<int> hours = Digits(*s, 0, 2), minutes = Digits(*s, 3, 2),
                               seconds = Digits(*s, 6, 2);
      if (hours && minutes && seconds) return QTime(*hours, *minutes, *seconds);
    }
    const QString text = QString::fromStdString(trimmed(*s));
    QTime t = QTime::fromString(text.left(8), "HH:mm:ss");
    if (t.isValid() && text.size() > 9 && text[8] == '.') {
      // Padding and cutting to three digits turns the fraction into milliseconds: ".5" becomes
      // "500" and ".123456" becomes "123", cut off rather than rounded.
      const QString frac = (text.mid(9) + "000").left(3);
      t = t.addMSecs(frac.toInt());
    }
    return t;
  }
  return {};
}

}  // namespace platform::db
