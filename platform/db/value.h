// One field value as read from or written to a table: null or a typed value.
// Reads convert as the old data-aware fields did: null reads as 0, "" or false.
#pragma once

#include <QDate>
#include <QTime>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace platform::db {

using Bytes = std::vector<uint8_t>;

class Value {
 public:
  enum class Kind { Null, Int, Double, Text, Bytes, Bool, Date, Time };

  Value() = default;  // null
  Value(int v) : v_(int64_t{v}) {}
  Value(int64_t v) : v_(v) {}
  Value(double v) : v_(v) {}
  Value(bool v) : v_(v) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(Bytes v) : v_(std::move(v)) {}
  Value(QDate v) : v_(v) {}
  Value(QTime v) : v_(v) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNull() const { return kind() == Kind::Null; }

  // Conversions never fail: a value that does not convert reads as 0 / "" / false / invalid.
  int32_t asInt() const { return static_cast<int32_t>(asInt64()); }
  int64_t asInt64() const;  // doubles round half to even; texts parsed when whole numbers
  double asDouble() const;
  std::string asString() const;  // numbers with '.'; dates "yyyy-MM-dd", times "HH:mm:ss"
  Bytes asBytes() const;         // texts give their UTF-8 bytes
  // The bytes of a blob or text where they lie, without a copy: valid while this value
  // lives unchanged. Empty for other kinds.
  std::span<const uint8_t> bytesInPlace() const;
  bool asBool() const;
  QDate asDate() const;
  QTime asTime() const;

  bool operator==(const Value& o) const { return v_ == o.v_; }

 private:
  std::variant<std::monostate, int64_t, double, std::string, Bytes, bool, QDate, QTime> v_;
};

// A whole text as a number ("3,5" and "3.5" alike, blanks around it aside); nullopt otherwise.
std::optional<double> parseNumber(const std::string& text);

}  // namespace platform::db
