#include "shell/table_texts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <algorithm>
#include <cctype>

#include "platform/db/table.h"
#include "platform/text.h"
#include "shell/number_text.h"

namespace vard99 {

namespace {

constexpr std::size_t kSituationLength = 7;

QString Tr(const char* text) {
  return QCoreApplication::translate("StimulationText", text);
}

}  // namespace

std::string TextOf(platform::db::Table& table, const char* field) {
  return platform::trimmed(table.field(field).asString(), platform::kWhiteSpace);
}

void FillComboWithNames(QComboBox& list, platform::db::Table& table, std::string_view tableName) {
  list.clear();
  const bool wasOpen = table.isOpen();
  if (!wasOpen && !table.open(tableName).ok()) return;
  // A failed move ends the list where it is rather than reading the same row again.
  for (auto moved = table.first(); moved.ok() && !table.eof(); moved = table.next()) {
    list.addItem(QString::fromStdString(table.field("NOM").asString()));
  }
  if (!wasOpen) table.close();
}

QString StimulationText(const std::string& situation, int32_t stimulationKey,
                        platform::db::Table& stimulation) {
  if (situation.size() != kSituationLength) return QString();
  if (!std::all_of(situation.begin(), situation.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    throw ConvertError(
        Tr("'%1' n'est pas une valeur entière correcte").arg(QString::fromStdString(situation))
            .toStdString());
  }
  QString text = situation[0] != '0' ? Tr("Yeux Fermés") : Tr("Yeux Ouverts");
  if (std::stoi(situation.substr(1)) != 0) {
    text += '\r' + Tr("Avec pour stimulation :");
    // An unknown key names the first row's stimulations; with no row the names are empty.
    if (!stimulation.locate("PK_STIMU", platform::db::Value(stimulationKey))) (void)stimulation.first();
    for (std::size_t i = 1; i < kSituationLength; ++i) {
      if (situation[i] == '1') {
        text += ' ' + QString::fromStdString(
                          stimulation.field("Nom" + std::to_string(i)).asString());
      }
    }
  }
  // Back on the newest row, which new measurements take; a failed move only leaves the
  // cursor where the names were read.
  (void)stimulation.last();
  return text;
}

}  // namespace vard99
