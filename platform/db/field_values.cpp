/*
 * Converts values between what callers hand in and what a field of a given type stores. On the way
 * in, a value is switched on the field type, checked or converted, and either returned in the
 * field's kind or replaced by null with a BadValue status. On the way out there is no checking: a
 * stored value is only brought to the kind its type reads as. The functions keep no state, so the
 * order of calls does not matter.
 */
#include "platform/db/field_values.h"

#include <limits>

#include "platform/text.h"

namespace platform::db {

namespace {

Status badValue(const FieldDef& f, const Value& v) {
  return {ErrorCode::BadValue, "\"" + v.asString() + "\" is not a valid value for " + f.name};
}

bool blank(const std::string& s) {
  // An empty text counts as blank too, since nothing is found in it; line breaks do not count as
  // blanks.
  return s.find_first_not_of(" \t") == std::string::npos;
}

// Numbers from texts: the whole text, blanks around it aside, must be a number.
bool textNumber(const std::string& s, double* d) {
  const auto n = parseNumber(s);
  // The output is written only on success, so a caller's starting value survives a text that is
  // not a number.
  if (n) *d = *n;
  return n.has_value();
}

}  // namespace

bool isTextType(FieldType t) {
  return t == FieldType::Alpha || t == FieldType::Memo;
}

std::string cutToChars(const std::string& text, size_t maxChars) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Count lead bytes only; continuation bytes are 10xxxxxx.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      // The limit is tested at the next lead byte, so the last kept character keeps its
      // continuation bytes. With maxChars 2, "aéb" is cut at byte 3, where "b" starts, giving
      // "aé".
      if (chars == maxChars) return text.substr(0, i);
      ++chars;
    }
  }
  return text;
}

Value toFieldValue(const FieldDef& f, const Value& v, Status* status) {
  *status = {};
  if (v.isNull()) return v;
  using K = Value::Kind;
  switch (f.type) {
    case FieldType::AutoInc:
    case FieldType::Long:
    case FieldType::Short: {
      int64_t i = 0;
      if (v.kind() == K::Int || v.kind() == K::Bool) {
        i = v.asInt64();
      } else if (v.kind() == K::Double) {
        i = roundHalfEven(v.asDouble());
      } else if (v.kind() == K::Text) {
        if (blank(v.asString())) return Value();
        double d = 0;
        // The comma operator sets the status first and then returns a null Value; the same form
        // serves each refusal below.
        if (!textNumber(v.asString(), &d)) return *status = badValue(f, v), Value();
        i = roundHalfEven(d);
      } else {
        return *status = badValue(f, v), Value();
      }
      const bool isShort = f.type == FieldType::Short;
      const int64_t lo =
          isShort ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int32_t>::min();
      const int64_t hi =
          isShort ? std::numeric_limits<int16_t>::max() : std::numeric_limits<int32_t>::max();
      // The comparison is made in 64 bits, before anything could narrow the number. For a Short,
      // 40000 is above 32767 and gives BadValue, while a Long takes it.
      if (i < lo || i > hi) return *status = badValue(f, v), Value();
      return Value(i);
    }
    case FieldType::Number: {
      if (v.kind() == K::Int || v.kind() == K::Double || v.kind() == K::Bool)
        return Value(v.asDouble());
      if (v.kind() == K::Text) {
        if (blank(v.asString())) return Value();
        double d = 0;
        if (!textNumber(v.asString(), &d)) return *status = badValue(f, v), Value();
        return Value(d);
      }
      return *status = badValue(f, v), Value();
    }
    case FieldType::Alpha:
    case FieldType::Memo: {
      std::string s = v.asString();
      if (f.type == FieldType::Alpha)
        s = cutToChars(s, static_cast<size_t>(f.width > 0 ? f.width : kDefaultAlphaWidth));
      // Emptiness is tested after the cut, so the result is what decides between text and null.
      return s.empty() ? Value() : Value(std::move(s));
    }
    case FieldType::Blob: {
      if (v.kind() != K::Bytes && v.kind() != K::Text) return *status = badValue(f, v), Value();
      Bytes b = v.asBytes();
      return b.empty() ? Value() : Value(std::move(b));
    }
    case FieldType::Logical:
      // Blank text means "no value" here and for dates and times, so it gives null without an
      // error.
      if (v.kind() == K::Text && blank(v.asString())) return Value();
      if (v.kind() == K::Bytes || v.kind() == K::Date || v.kind() == K::Time)
        return *status = badValue(f, v), Value();
      return Value(v.asBool());
    case FieldType::Date: {
      if (v.kind() == K::Text && blank(v.asString())) return Value();
      const QDate d = v.asDate();
      if (!d.isValid()) return *status = badValue(f, v), Value();
      return Value(d);
    }
    case FieldType::Time: {
      if (v.kind() == K::Text && blank(v.asString())) return Value();
      const QTime t = v.asTime();
      if (!t.isValid()) return *status = badValue(f, v), Value();
      return Value(t);
    }
  }
  // Reached only by a type that matches no case above; the value then passes unchanged.
  return v;
}

Value fromStoredValue(FieldType type, Value raw) {
  // A value already of the field's kind is handed on, not copied: blobs are large.
  const auto as = [&raw](Value::Kind kind, auto convert) {
    // The move happens only when the kind already matches; otherwise the converter reads raw while
    // it is still whole.
    return raw.kind() == kind ? std::move(raw) : Value(convert(raw));
  };
  if (raw.isNull()) return raw;
  switch (type) {
    case FieldType::AutoInc:
    case FieldType::Long:
    case FieldType::Short:
      return as(Value::Kind::Int, [](const Value& v) { return v.asInt64(); });
    case FieldType::Number:
      return as(Value::Kind::Double, [](const Value& v) { return v.asDouble(); });
    case FieldType::Alpha:
    case FieldType::Memo:
      return as(Value::Kind::Text, [](const Value& v) { return v.asString(); });
    case FieldType::Blob:
      return as(Value::Kind::Bytes, [](const Value& v) { return v.asBytes(); });
    case FieldType::Logical:
      return as(Value::Kind::Bool, [](const Value& v) { return v.asBool(); });
    case FieldType::Date:
      return as(Value::Kind::Date, [](const Value& v) { return v.asDate(); });
    case FieldType::Time:
      return as(Value::Kind::Time, [](const Value& v) { return v.asTime(); });
  }
  return raw;
}

}  // namespace platform::db
