/*
 * Gives the record pages their small shared helpers: titled messages, a check of typed numbers,
 * questions about a table's cursor, and the addition of a town to the town list. They keep no
 * state of their own and work on what the caller passes in. The town helper looks through the data
 * module's shared query and writes through its town table, so whatever that query held before is
 * closed.
 */
#include "settings/tfm_options.h"
#include "shell/long_lived.h"
#include "main_window/patient_editing.h"

#include <QLineEdit>
#include <QWidget>
#include <cmath>

#include "platform/prompt.h"
#include "shell/configuration.h"
#include "measurements/measure_views.h"
#include "shell/named_controls.h"
#include "shell/number_text.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace db = platform::db;

namespace {

constexpr const char* kTownQuery =
    "SELECT COUNT(*) FROM \"Ville\" WHERE COALESCE(\"CP\", '') = ? AND "
    "COALESCE(\"NOM_Ville\", '') = ?";

// An empty field reads as an empty text, so that it finds the row it was stored in.
db::Value TextOf(const db::Value& v) {
  return v.isNull() ? db::Value(std::string()) : db::Value(v.asString());
}

}  // namespace

void ShowMessage(const Configuration& config, const std::string& text) {
  platform::showMessage(text, config.ApplicationTitle.toStdString());
}

void ShowError(const Configuration& config, const std::string& text) {
  platform::showMessage(text, config.ApplicationTitle.toStdString(), platform::PromptIcon::Error);
}

std::optional<float> NonNegativeNumber(const std::string& text) {
  try {
    const float value = SafeStrToFloat(text);
    // Text that does not convert ends in the same empty result as a negative number: "0" gives 0,
    // while "-3" and "abc" both give nothing.
    if (value >= 0) return value;  // a NaN is not
  } catch (const ConvertError&) {
  }
  return std::nullopt;
}

bool IsEditing(const db::Table& table) {
  return table.state() == db::Table::State::Edit || table.state() == db::Table::State::Insert;
}

bool HasCurrentRow(const db::Table& table) {
  return !table.isEmpty() && table.recNo() >= 0;
}

void AddTownWhenNew(TF_Data& data, const db::Value& cp, const db::Value& town,
                    const std::string& cpText, const std::string& townText) {
  db::Query& query = data.Query;
  query.close();
  query.setSql(kTownQuery);
  query.setParams({TextOf(cp), TextOf(town)});
  const bool known = query.open() && !query.eof() && query.value(0).asInt64() > 0;
  query.close();
  if (known) return;
  db::Table& towns = data.tVille;
  db::Status s = towns.append();
  if (s) s = towns.setValue("CP", db::Value(cpText));
  if (s) s = towns.setValue("NOM_Ville", db::Value(townText));
  if (s) s = towns.post();
  // The first failing step skips the later ones; cancelling then drops the half-filled row, so the
  // table is not left inserting.
  if (!s) towns.cancel();
}

}  // namespace vard99
