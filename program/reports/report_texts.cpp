/*
 * Turns stored values into the short strings a report prints. The functions keep no state between
 * calls; translated words go through the application's translator and decimal numbers through the
 * default locale. Unknown ages, sexes and references come out as empty strings, so a caller needs
 * no test of its own before printing them.
 */
#include "reports/report_texts.h"

#include <QCoreApplication>
#include <QLocale>

#include "shell/branding.h"

namespace vard99 {

namespace {

QString tr(const char* text) {
  // The context has to match the one the translations are stored under; without a match Qt returns
  // the source text unchanged.
  return QCoreApplication::translate("TF_Print", text);
}

// Stored for a patient whose birth date nobody knows.
const QDate kUnknownBirthDate(1900, 1, 1);

}  // namespace

QString FooterText(uint8_t editionCode) {
  return editionCode == 0 ? MakerFooterText() : QStringLiteral(" ");
}

QString AddressOnOneLine(const QString& address) {
  // replace changes its string in place, hence the copy. A CR or LF standing alone is kept.
  QString line = address;
  return line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

QString ListAgeText(const std::optional<QDate>& birthDate, const QDate& today) {
  if (!birthDate || !birthDate->isValid() || *birthDate == kUnknownBirthDate) return QString();
  // A patient born on 31 December 2000 already shows 24 on 1 January 2024.
  return QString::number(today.year() - birthDate->year()) + ' ' + tr("ans");
}

QString SexText(const QString& sex) {
  // Nothing recorded prints nothing, not a sex the patient was never given.
  if (sex.trimmed().isEmpty()) return QString();
  return sex == QLatin1String("M") ? tr("Masculin") : tr("Féminin");
}

QString DurationText(MeasureKind kind, int32_t durationMs) {
  if (kind == MeasureKind::Static || kind == MeasureKind::None) return QString();
  // Dividing by 1000.0 keeps the fraction: 12500 ms gives 12.5, where integers would give 12.
  return QLocale().toString(durationMs / 1000.0, 'g', QLocale::FloatingPointShortest) +
         QStringLiteral(" s");
}

QString FrequencyText(MeasureKind kind, double frequency) {
  if (kind == MeasureKind::Static || kind == MeasureKind::None) return QString();
  return QLocale().toString(frequency, 'g', QLocale::FloatingPointShortest) + QStringLiteral(" Hz");
}

QString WithUnit(const QString& text, const QString& unit) {
  return text + ' ' + unit;
}

QString ReferenceName(int64_t key, const QString& name) {
  return key > 0 ? name : QString();
}

QString PageText(int pageNumber) {
  return tr("Page") + ' ' + QString::number(pageNumber);
}

QString ReferenceLine(MeasureKind kind, const QString& base, const QString& lowPassDown,
                      const QString& highPassDown) {
  if (kind != MeasureKind::Coupled) return {};
  QString line = QStringLiteral("Référentiel : ") + base;
  // With both captions empty this refers to an empty string, and the line ends after the base.
  const QString& filter = !lowPassDown.isEmpty() ? lowPassDown : highPassDown;
  if (!filter.isEmpty()) line += QStringLiteral(" - Filtrage : ") + filter;
  return line;
}

}  // namespace vard99
