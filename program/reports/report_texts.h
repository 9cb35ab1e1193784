// The texts that the reports' handlers print in place of a field's own text: the
// footer, the practice address, ages, sex, units, references and page labels.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

#include "shell/measure_kind.h"

namespace vard99 {

// The footer line: the maker's text for edition 0, a single blank for every other one.
QString FooterText(uint8_t editionCode);

// The practice address on one line: each CR LF pair becomes one blank.
QString AddressOnOneLine(const QString& address);

// The patient list's age: years between the birth year and this year, no birthday
// correction; empty without a birth date or with the placeholder of an unknown one.
QString ListAgeText(const std::optional<QDate>& birthDate, const QDate& today);

// "M" gives "Masculin", nothing recorded (empty or blank) nothing, anything else "Féminin".
QString SexText(const QString& sex);

// A measurement's duration and frequency as the analysis pages show them, in the user's
// number format with their units ("12,5 s", "50 Hz"); nothing for a static footprint,
// which has neither.
QString DurationText(MeasureKind kind, int32_t durationMs);
QString FrequencyText(MeasureKind kind, double frequency);

// A field's text followed by a blank and its unit ("72 kg").
QString WithUnit(const QString& text, const QString& unit);

// A referenced row's name prints only when the row is pointed to (key above 0).
QString ReferenceName(int64_t key, const QString& name);

// The reference line of the posture reports: empty unless the current measurement is
// coupled ("C"); then "Référentiel : " and the reference choice, and the filter
// button's caption that is down ("PB" before "PH"; empty captions for a button up).
QString ReferenceLine(MeasureKind kind, const QString& base, const QString& lowPassDown,
                      const QString& highPassDown);

// "Page n".
QString PageText(int pageNumber);

}  // namespace vard99
