// The graph page and the spectral windows on the started library, beside the combined
// posture view: coupled recordings made on the simulated plate with the posture plate
// and loaded into the model's slots.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>
#include <utility>
#include <vector>

#include "posture/graph_streams.h"
#include "posture/tests/started_library/posture_view_fixture.h"
#include "posture/tfm_graph.h"
#include "posture/tfm_infos_fft.h"
#include "posture/tfm_pics_fft.h"
#include "settings/tfm_options.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"

namespace vard99::testing {

class PostureGraphTest : public PostureViewTest {
 protected:
  void StartGraph() {
    StartPosture();
    auto graph = std::make_unique<TfmGraph>(config_);
    graph_ = graph.get();
    graph_->setMeasures(model_.get());
    app_->AdoptWindow("TfmGraph", std::move(graph));
    graph_->resize(1100, 760);
    auto bands = std::make_unique<TfmInfosFFT>(config_);
    bands_ = bands.get();
    bands_->setMeasures(model_.get());
    app_->AdoptWindow("TfmInfosFFT", std::move(bands));
    auto peaks = std::make_unique<TfmPicsFFT>(config_);
    peaks_ = peaks.get();
    peaks_->setMeasures(model_.get());
    app_->AdoptWindow("TfmPicsFFT", std::move(peaks));
    graph_->control<QRadioButton>("rbImg")->setChecked(true);
  }
  // A coupled recording of `durationMs` at `frequency` samples a second: its key.
  int32_t RecordCoupledAt(int durationMs, int frequency) {
    return RecordCoupled(durationMs, frequency);
  }
  // The recording loaded as a coupled measurement into the slot, made current.
  void LoadCoupledKey(int slot, int32_t key, const Fields& patient = {}) {
    ASSERT_GE(key, 1);
    const MeasureRows rows = AddMeasure('C', key, patient);
    Select(rows);
    ASSERT_EQ(model_->LoadSlot(slot, key), kSlotLoaded);
    model_->CurrentSlot = static_cast<uint8_t>(slot);
    model_->LoadMultiPost();
    kelmo_->MajBoutons(false);
  }
  // The coupled item of the graph page chosen by the user.
  void Choose(int item) {
    const auto items = graph_->control<QGroupBox>("rgGraph")->findChildren<QRadioButton*>(
        Qt::FindDirectChildrenOnly);
    items[item]->click();
  }
  // A setting of the settings window, set as code sets its control.
  template <typename T, typename V>
  void Option(T Settings::*field, const V& value) {
    LongLived<TfmOptions>()->Edit([&](Settings& s) { s.*field = value; });
  }
  // Frequency band limit n (1 to 4).
  void BandLimit(int n, const QString& text) {
    LongLived<TfmOptions>()->Edit([&](Settings& s) { s.borne[static_cast<size_t>(n - 1)] = text; });
  }
  // What the library gives for a slot's posture channel.
  std::pair<std::vector<float>, std::vector<float>> Series(int slot, uint8_t type) {
    std::vector<uint8_t> a, b;
    VDGraphPost(model_->Slot(slot).PostureKey, type, graph_->GraphBase, &a, &b);
    return {StreamValues<float>(a), StreamValues<float>(b)};
  }
  GraphCurve& Upper(int n) { return *graph_->grX()->Curve(n - 1); }
  GraphCurve& Lower(int n) { return *graph_->grY()->Curve(n - 1); }

  TfmGraph* graph_ = nullptr;
  TfmInfosFFT* bands_ = nullptr;
  TfmPicsFFT* peaks_ = nullptr;
};

}  // namespace vard99::testing
