#include "main_window/exam_day_query.h"

#include <QDate>

#include "shell/tf_data.h"

namespace vard99 {

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr const char* kDayFormat = "MM/dd/yyyy";

}  // namespace

std::string DayNumberText(int64_t dayNumber) {
  const QDate day = kDayZero.addDays(dayNumber);
  return day.isValid() ? day.toString(QString::fromLatin1(kDayFormat)).toStdString() : std::string();
}

std::vector<int64_t> ExamKeysOfDay(TF_Data& data, int64_t patientKey, int64_t dayNumber) {
  const std::string text = DayNumberText(dayNumber);
  if (text.empty()) return {};
  // The day goes to the engine as a date parameter made from its text, so that both
  // engines compare dates, whatever they make of text.
  const QDate day = QDate::fromString(QString::fromStdString(text), QString::fromLatin1(kDayFormat));
  platform::db::Query& query = data.Query;
  query.close();
  query.setSql("SELECT \"PK_EXA\" FROM \"Examen\" WHERE \"FK_PAT\" = ? AND \"DATE_EXA\" = ? "
               "ORDER BY \"PK_EXA\"");
  query.setParams({platform::db::Value(patientKey), platform::db::Value(day)});
  std::vector<int64_t> keys;
  if (query.open()) {
    for (query.first(); !query.eof(); query.next()) keys.push_back(query.value(0).asInt64());
  }
  query.close();
  return keys;
}

}  // namespace vard99
