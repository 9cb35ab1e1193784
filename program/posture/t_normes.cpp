#include "posture/t_normes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <array>
#include <string>

#include "footprint/main_window_link.h"
#include "platform/db/database.h"
#include "shell/t_mesures.h"
#include "shell/tfm_vard_main.h"
#include "shell/vard_application.h"

namespace vard99 {

namespace db = platform::db;

namespace {

// The column prefix of each parameter, by index.
constexpr std::array<const char*, kNormParameterCount> kColumns = {
    "SURF", "LONG", "LFS", "VFY", "ROMBERG", "XMoy", "YMoy", "VarVit", "AN02X", "AN02Y"};
constexpr int kDefaultNormFrequency = 5;

QString SituationText(const char* text) {
  return QCoreApplication::translate("StimulationText", text);
}

// "N85-A-YO" .. "N85-E-YF": the default norm of a 5 Hz recording without stimulation.
QString DefaultNormCode(const TMesureSlot& s) {
  return QStringLiteral("N85-%1-%2")
      .arg(s.TypePatient == 1 ? 'A' : 'E')
      .arg(s.SituationCode == 0 ? QStringLiteral("YO") : QStringLiteral("YF"));
}

bool WithoutStimulation(const TMesureSlot& s) {
  const QString situation = QString::fromStdString(s.StimulationLabel);
  return situation == SituationText("Yeux Ouverts") || situation == SituationText("Yeux Fermés");
}

}  // namespace

NormInputs ApplicationNormInputs() {
  NormInputs inputs;
  inputs.slot = [](int slot) -> const TMesureSlot* {
    const TfmVardMain* main = footprint::RealMainWindow();
    const TMesures* measures = main != nullptr ? main->Mesures() : nullptr;
    return measures != nullptr && slot >= 1 && slot <= kSlotCount ? &measures->Slot(slot)
                                                                   : nullptr;
  };
  inputs.normes85 = [] {
    const auto* box = footprint::ControlOf<QCheckBox>(footprint::AppWindow("TfmOptions"), "Normes85");
    return box != nullptr && box->isChecked();
  };
  inputs.analysisBase = [] {
    const auto* base = footprint::ControlOf<QComboBox>(footprint::AppWindow("TfmAnaKelmo"), "cbBaseAna");
    return base != nullptr ? base->currentIndex() : -1;
  };
  return inputs;
}

TNormes::TNormes(db::Database& db, NormInputs inputs) : db_(db), inputs_(std::move(inputs)) {}

TNormes* TNormes::Instance() {
  const VardApplication* app = VardApplication::Instance();
  return app != nullptr ? app->Normes() : nullptr;
}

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

int TNormes::NormNamed(const QString& code) {
  db::ResultSet rows;
  const db::Status status =
      db_.query("SELECT \"PK_NORME\" FROM \"Norme\" WHERE UPPER(\"NOM\") = ? ORDER BY \"PK_NORME\"",
                {db::Value(code.toUpper().toStdString())}, &rows);
  if (!status.ok() || rows.rows.empty() || rows.rows[0].empty()) return 0;
  return rows.rows[0][0].asInt();
}

QString TNormes::NormName(int key) {
  db::ResultSet rows;
  const db::Status status =
      db_.query("SELECT \"NOM\" FROM \"Norme\" WHERE \"PK_NORME\" = ?", {db::Value(key)}, &rows);
  if (!status.ok() || rows.rows.empty() || rows.rows[0].empty()) return {};
  return QString::fromStdString(rows.rows[0][0].asString());
}

TNormes::Bounds TNormes::BoundsFor(int slot, int parameter) {
  Bounds bounds;
  if (parameter < 0 || parameter >= kNormParameterCount) return bounds;
  const int key = NormFor(slot);
  if (key == 0) return bounds;
  const std::string column = kColumns[static_cast<size_t>(parameter)];
  db::ResultSet rows;
  const db::Status status = db_.query(
      "SELECT " + db::Database::quote(column + "_Min") + ", " + db::Database::quote(column + "_Max") +
          ", " + db::Database::quote(column + "_Moy") + " FROM \"Norme\" WHERE \"PK_NORME\" = ?",
      {db::Value(key)}, &rows);
  if (!status.ok() || rows.rows.empty() || rows.rows[0].size() < 3) return bounds;
  const auto& row = rows.rows[0];
  bounds.min = row[0].asDouble();
  bounds.max = row[1].asDouble();
  bounds.mean = row[2].asDouble();
  bounds.found = bounds.min != 0 || bounds.max != 0;
  return bounds;
}

bool TNormes::InNorm(int slot, int parameter, float value) {
  const Bounds b = BoundsFor(slot, parameter);
  if (!b.found) return true;
  // The values are singles: a bound read back as a double compares at the same precision,
  // so that a value equal to a bound stays inside.
  return static_cast<float>(b.min) <= value && value <= static_cast<float>(b.max);
}

QString TNormes::NormText(int slot, int parameter) {
  const Bounds b = BoundsFor(slot, parameter);
  if (!b.found) return {};
  return QString::asprintf("(%3.2f > %3.2f < %3.2f)", b.min, b.mean, b.max);
}

}  // namespace vard99
