// The combined posture view on the started library with the posture plate beside the
// simulated plate: coupled recordings loaded into the model's slots.
#pragma once

#include <QLabel>
#include <QLineEdit>

#include "footprint/tests/footprint_fixture.h"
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
