/*
 * Finds the norm of a loaded slot and reads its bounds from the "Norme" table. Requests by slot
 * and parameter pass from BoundsFor to NormFor, which picks a key, and on to BoundsOfNorm, which
 * reads that row; NormBounds then judges the value or writes the text. Key 0 stands for no norm
 * throughout, and a failed query ends as no norm or no bounds, not as an error. Program state
 * comes in through the functions of NormInputs, so the look-up itself does not touch the windows.
 */
#include "posture/t_normes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <array>
#include <string>

#include "posture/tfm_ana_kelmo.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "platform/db/database.h"
#include "platform/text.h"
#include "measurements/t_mesures.h"
#include "settings/settings_model.h"
#include "shell/named_controls.h"
#include "shell/vard_application.h"

namespace vard99 {

namespace db = platform::db;

namespace {

// The column prefix of each parameter, by index.
constexpr std::array<const char*, kNormParameterCount> kColumns = {
    "SURF", "LONG", "LFS", "VFY", "ROMBERG", "XMoy", "YMoy", "VarVit", "AN02X", "AN02Y"};
constexpr int kDefaultNormFrequency = 5;

// Gives the source text back when there is no translation. The labels compared with it must
// therefore be in the language the program currently runs in.
QString SituationText(const char* text) {
  return QCoreApplication::translate("StimulationText", text);
}

// "N85-A-YO" .. "N85-E-YF": the default norm of a 5 Hz recording without stimulation.
QString DefaultNormCode(const TMesureSlot& s) {
  // Patient type 1 gives A and other types E; situation code 0 gives YO and other codes YF. Type 1
  // with code 0 makes "N85-A-YO".
  return QStringLiteral("N85-%1-%2")
      .arg(s.TypePatient == 1 ? 'A' : 'E')
      .arg(s.SituationCode == 0 ? QStringLiteral("YO") : QStringLiteral("YF"));
}

bool WithoutStimulation(const TMesureSlot& s) {
  const QString situation = QString::fromStdString(s.StimulationLabel);
  return situation == SituationText("Yeux Ouverts") || situation == SituationText("Yeux Fermés");
}

}  // namespace

// The functions look the windows and settings up at each call and keep no pointer to them, so they
// may be made before those exist. Until then they answer null, false or -1.
NormInputs ApplicationNormInputs() {
  NormInputs inputs;
  inputs.slot = [](int slot) -> const TMesureSlot* {
    const MainWindowLink* main = footprint::RealMainWindow();
    const TMesures* measures = main != nullptr ? main->Mesures() : nullptr;
    return measures != nullptr && slot >= 1 && slot <= kSlotCount ? &measures->Slot(slot)
                                                                   : nullptr;
  };
  inputs.normes85 = [] {
    const Settings* settings = CurrentSettings();
    return settings != nullptr && settings->Normes85;
  };
  inputs.analysisBase = [] {
    const auto* base = NamedControlOf<QComboBox>(LongLived<TfmAnaKelmo>(), "cbBaseAna");
    return base != nullptr ? base->currentIndex() : -1;
  };
  return inputs;
}

// The database is kept by reference and must outlive this object.
TNormes::TNormes(db::Database& db, NormInputs inputs) : db_(db), inputs_(std::move(inputs)) {}

TNormes* TNormes::Instance() {
  const VardApplication* app = VardApplication::Instance();
  return app != nullptr ? app->Normes() : nullptr;
}

// A norm key stored with the slot comes first. Only when it is 0 may a default norm be chosen, and
// that needs the polygon centre as base, a 5 Hz recording, the Normes85 option and a situation
// without stimulation. A default code absent from the table leaves the key at 0. Since defaults
// need the polygon centre, the name test for N85 further down concerns stored keys.
int TNormes::NormFor(int slot) {
  const TMesureSlot* s = inputs_.slot ? inputs_.slot(slot) : nullptr;
  if (s == nullptr) return 0;
  const bool polygonCentre = inputs_.analysisBase && inputs_.analysisBase() == kPolygonCentreBase;
  int key = s->NormKey;
  if (key == 0 && polygonCentre && s->Frequency == kDefaultNormFrequency && inputs_.normes85 &&
      inputs_.normes85() && WithoutStimulation(*s))
    key = NormNamed(DefaultNormCode(*s));
  // The 85 norms hold only about the polygon centre.
  if (key != 0 && !polygonCentre && NormName(key).contains(QLatin1String("N85"), Qt::CaseInsensitive))
    return 0;
  return key;
}

// Both sides are put in upper case, so case does not matter. If several norms share the name, the
// order makes the lowest key win. 0 when nothing is found or the query fails.
int TNormes::NormNamed(const QString& code) {
  db::ResultSet rows;
  const db::Status status =
      db_.query("SELECT \"PK_NORME\" FROM \"Norme\" WHERE UPPER(\"NOM\") = ? ORDER BY \"PK_NORME\"",
                {db::Value(code.toUpper().toStdString())}, &rows);
  if (!status.ok() || rows.rows.empty() || rows.rows[0].empty()) return 0;
  return rows.rows[0][0].asInt();
}

// Empty on failure; NormFor then sees no N85 in the name and keeps the key.
QString TNormes::NormName(int key) {
  db::ResultSet rows;
  const db::Status status =
      db_.query("SELECT \"NOM\" FROM \"Norme\" WHERE \"PK_NORME\" = ?", {db::Value(key)}, &rows);
  if (!status.ok() || rows.rows.empty() || rows.rows[0].empty()) return {};
  return QString::fromStdString(rows.rows[0][0].asString());
}

// Has to gather each value that NormFor reads from the slot and the inputs. One added there but
// not here would let a caller keep bounds after the choice had changed.
NormChoice TNormes::ChoiceInputs(int slot) const {
  NormChoice choice;
  const TMesureSlot* s = inputs_.slot ? inputs_.slot(slot) : nullptr;
  if (s == nullptr) return choice;
  choice.loaded = true;
  choice.normKey = s->NormKey;
  choice.frequency = s->Frequency;
  choice.typePatient = s->TypePatient;
  choice.situationCode = s->SituationCode;
  choice.stimulation = s->StimulationLabel;
  choice.analysisBase = inputs_.analysisBase ? inputs_.analysisBase() : -1;
  choice.normes85 = inputs_.normes85 && inputs_.normes85();
  return choice;
}

AllNormBounds TNormes::BoundsOfNorm(int key) {
  AllNormBounds all;
  if (key == 0) return all;
  std::string columns;
  // Puts three columns per parameter in the order min, max, mean, which the reading loop relies
  // on: parameter 3 (VFY) is found at 9, 10 and 11 of the 30.
  for (const char* column : kColumns)
    for (const char* suffix : {"_Min", "_Max", "_Moy"})
      columns += (columns.empty() ? "" : ", ") + db::Database::quote(std::string(column) + suffix);
  db::ResultSet rows;
  const db::Status status = db_.query("SELECT " + columns + " FROM \"Norme\" WHERE \"PK_NORME\" = ?",
                                      {db::Value(key)}, &rows);
  if (!status.ok() || rows.rows.empty() || rows.rows[0].size() < 3 * all.size()) return all;
  const auto& row = rows.rows[0];
  for (size_t i = 0; i < all.size(); ++i) {
    NormBounds& b = all[i];
    b.min = row[3 * i].asDouble();
    b.max = row[3 * i + 1].asDouble();
    b.mean = row[3 * i + 2].asDouble();
    b.found = b.min != 0 || b.max != 0;
  }
  return all;
}

NormBounds TNormes::BoundsFor(int slot, int parameter) {
  // Tested before the array is indexed; an unknown parameter costs no query.
  if (parameter < 0 || parameter >= kNormParameterCount) return {};
  return BoundsOfNorm(NormFor(slot))[static_cast<size_t>(parameter)];
}

// For example the single 0.1 is about 0.1000000015 as a double, and would fall outside an upper
// bound of 0.1 if that were not narrowed too.
bool NormBounds::Inside(float value) const {
  if (!found) return true;
  // The values are singles: a bound read back as a double compares at the same precision,
  // so that a value equal to a bound stays inside.
  return static_cast<float>(min) <= value && value <= static_cast<float>(max);
}

// Bounds of 1 and 4 with a mean of 2.5 read "(1.00 > 2.50 < 4.00)" where the separator is a point.
QString NormBounds::Text() const {
  if (!found) return {};
  // The system's decimal separator, as the values beside.
  const auto shown = [](double v) { return platform::formatNumber("%3.2f", v); };
  return QString::fromStdString("(" + shown(min) + " > " + shown(mean) + " < " + shown(max) + ")");
}

// Nothing is kept between calls: a call makes up to two queries, one for the norm's name or code
// and one for its bounds.
bool TNormes::InNorm(int slot, int parameter, float value) {
  return BoundsFor(slot, parameter).Inside(value);
}

QString TNormes::NormText(int slot, int parameter) { return BoundsFor(slot, parameter).Text(); }

}  // namespace vard99
