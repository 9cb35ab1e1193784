// The combined posture view on the started library with the posture plate beside the
// simulated plate: coupled recordings loaded into the model's slots.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "footprint/tests/footprint_fixture.h"
#include "posture/t_normes.h"
#include "posture/tfm_ana_kelmo.h"
#include "shell/unit_labels.h"

namespace vard99::testing {

class PostureViewTest : public FootprintTest {
 protected:
  // The library with the posture plate, the views, and the combined view laid out.
  void StartPosture() {
    config_.Units = UnitLabelsFor(1, 0);
    Start("standing", true);
    auto view = std::make_unique<TfmAnaKelmo>(config_, &data());
    kelmo_ = view.get();
    kelmo_->setMeasures(model_.get());
    app_->AdoptWindow("TfmAnaKelmo", std::move(view));
    kelmo_->resize(1010, 640);
    kelmo_->FormResize();
    // The application's norm look-up, on the test's model and the view's base.
    NormInputs inputs;
    inputs.slot = [this](int slot) { return &model_->Slot(slot); };
    inputs.normes85 = [] { return false; };
    inputs.analysisBase = [this] { return posture<QComboBox>("cbBaseAna")->currentIndex(); };
    app_->AdoptNormes(std::make_unique<TNormes>(db(), inputs));
  }
  // A norm row bounding the surface (Min, Max, Mean); its key.
  int32_t AddSurfaceNorm(double min, double max, double mean) {
    return static_cast<int32_t>(add("Norme", {{"NOM", "Sportif"},
                                              {"SURF_Min", min},
                                              {"SURF_Max", max},
                                              {"SURF_Moy", mean}}));
  }
  // A coupled recording of its own into the slot, made current; the examination's
  // fields as given.
  MeasureRows LoadCoupled(int slot, const Fields& exam = {}) {
    const int32_t key = RecordCoupled();
    EXPECT_GE(key, 1);
    const MeasureRows rows = AddMeasure('C', key, {}, exam);
    Select(rows);
    EXPECT_EQ(model_->LoadSlot(slot, key), kSlotLoaded);
    model_->CurrentSlot = static_cast<uint8_t>(slot);
    model_->LoadMultiPost();
    return rows;
  }
  template <typename Control>
  Control* posture(const char* name) {
    return kelmo_->control<Control>(name);
  }
  QWidget* mainControl(const char* name) { return controls_->findChild<QWidget*>(name); }
  QString postureText(const char* name) {
    if (auto* field = posture<QLineEdit>(name)) return field->text();
    if (auto* label = posture<QLabel>(name)) return label->text();
    return QStringLiteral("<no control>");
  }

  TfmAnaKelmo* kelmo_ = nullptr;
};

}  // namespace vard99::testing
