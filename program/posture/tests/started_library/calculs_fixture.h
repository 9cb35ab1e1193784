// The parameter table on the started library: coupled measurements recorded on the
// simulated plate and the posture plate, loaded into the model; the posture view on the
// model gives its base of analysis and slot buttons, the norm look-up reads the test's norms.
#pragma once

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include "footprint/tests/footprint_fixture.h"
#include "posture/t_normes.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_calculs.h"

namespace vard99::testing {

class CalculsTest : public FootprintTest {
 protected:
  void StartCalculs() {
    Start("standing", true);
    auto posture = std::make_unique<TfmAnaKelmo>(config_, &data());
    posture->setMeasures(model_.get());
    base_ = posture->control<QComboBox>("cbBaseAna");
    base_->setCurrentIndex(kPolygonCentreBase);
    for (int n = 1; n <= kSlotCount; ++n)
      posture->control<QPushButton>(QStringLiteral("B_Ana_%1").arg(n).toLatin1().constData())
          ->setToolTip(QStringLiteral("hint of slot %1").arg(n));
    app_->AdoptWindow("TfmAnaKelmo", std::move(posture));
    NormInputs inputs = ApplicationNormInputs();
    inputs.slot = [this](int slot) -> const TMesureSlot* {
      return slot >= 1 && slot <= kSlotCount ? &model_->Slot(slot) : nullptr;
    };
    app_->AdoptNormes(std::make_unique<TNormes>(data().DB, inputs));
    auto calculs = std::make_unique<TfmCalculs>(config_, data());
    calculs_ = calculs.get();
    calculs_->setMeasures(model_.get());
    app_->AdoptWindow("TfmCalculs", std::move(calculs));
  }

  // The test's one coupled recording (made again by the fixture when it records nothing).
  int32_t Recording() {
    if (recording_ < 1) recording_ = RecordCoupled();
    EXPECT_GE(recording_, 1);
    return recording_;
  }
  // The coupled recording as a measurement of the patient, loaded into the slot.
  MeasureRows LoadCoupled(int slot, const Fields& patient) {
    const int32_t key = Recording();
    const MeasureRows rows = AddMeasure('C', key, patient);
    Select(rows);
    home_.responder.answer(platform::Answer::Ok, "172");  // the height the statistics need
    EXPECT_EQ(model_->LoadSlot(slot, key), kSlotLoaded);
    return rows;
  }
  // A norm with bounds for the surface and the X mean; its key.
  int AddNorm(const char* code) {
    return static_cast<int>(add("Norme", {{"NOM", code},
                                          {"SURF_Min", 12.0},
                                          {"SURF_Max", 35.0},
                                          {"SURF_Moy", 20.5},
                                          {"XMoy_Min", -2.5},
                                          {"XMoy_Max", 2.5},
                                          {"XMoy_Moy", 0.0}}));
  }

  template <typename Control>
  Control* calc(const char* name) {
    auto* control = calculs_->control<Control>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  QString cell(const char* grid, int row, int column) {
    const QTableWidgetItem* item = calc<QTableWidget>(grid)->item(row, column);
    return item != nullptr ? item->text() : QString();
  }

  int32_t recording_ = 0;
  QComboBox* base_ = nullptr;
  TfmCalculs* calculs_ = nullptr;
};

}  // namespace vard99::testing
