// The gait phase marks of a dynamic measurement, set by a click under the curves of a
// foot and stored with the acquisition by the library, and the reference band of the
// dynamic curves read from the reference table, which the arrows move and stretch.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <cmath>

#include "measurements/t_mesures.h"
#include "platform/db/table.h"
#include "platform/text.h"
#include "posture/gait_phases.h"
#include "posture/tfm_graph.h"
#include "shell/graph_chart.h"
#include "shell/main_window_link.h"
#include "shell/tf_data.h"
#include "shell/vard_application.h"
#include "ui_tfm_graph.h"
#include "vardbox.h"

namespace vard99 {

namespace {

namespace db = platform::db;

constexpr int kFeet = 2;
// A press on or under this value of the left axis sets a mark rather than reading a value.
constexpr double kBaseLine = 2;
// Each arrow press moves or stretches the reference band by this share.
constexpr float kRefStep = 0.05f;
// The dynamic item whose curves start at image 3.
constexpr int kSpeedsItem = 4;
const char* const kFootSuffix[kFeet] = {"_G", "_D"};

PhaseMarks4 ReadMarks(int32_t key, int foot) {
  PhaseMarks4 marks{};
  VDGetTimeDyn(key, static_cast<uint8_t>(foot), &marks[0], &marks[1], &marks[2], &marks[3]);
  return marks;
}

}  // namespace

TF_Data* TfmGraph::Data() const {
  if (data_ != nullptr) return data_;
  const VardApplication* app = VardApplication::Instance();
  return app != nullptr ? app->Data() : nullptr;
}

void TfmGraph::DrawPhases() {
  const TMesures* model = Mesures();
  if (model == nullptr) return;
  const TMesureSlot& s = model->Slot(model->CurrentSlot);
  const int n = s.ImageCount;
  if (n == 0 || s.AcqKey == 0) return;
  const double delay = VDGetDelaiImage(s.AcqKey);
  for (int foot = 1; foot <= kFeet; ++foot) {
    const PhaseMarks4 marks = ReadMarks(s.AcqKey, foot);
    PhaseMarks[static_cast<size_t>(foot - 1)] = marks;
    const auto labels = PhaseLabels(marks, n, delay, ui_->cbPC->isChecked());
    static const char* const kNames[] = {"T1", "T2", "T3", "T4", "Ph1", "Ph2", "Ph3"};
    for (size_t i = 0; i < labels.size(); ++i) {
      const QString name = QString::fromLatin1(kNames[i]) + QString::fromLatin1(kFootSuffix[foot - 1]);
      if (auto* label = findChild<QLabel*>(name)) label->setText(QString::fromStdString(labels[i]));
    }
  }
  ui_->grX->viewport()->update();
  ui_->grY->viewport()->update();
}

void TfmGraph::SetPhaseFromMouse(int foot, int image) {
  const TMesures* model = Mesures();
  if (model == nullptr || image <= 1) return;
  const TMesureSlot& s = model->Slot(model->CurrentSlot);
  if (s.AcqKey == 0) return;
  PhaseMarks4 marks = ReadMarks(s.AcqKey, foot);
  if (!PlacePhaseMark(marks, image, s.ImageCount)) return;
  for (int k = 1; k <= 4; ++k)
    VDSetTimeDyn(s.AcqKey, static_cast<uint8_t>(foot), k, marks[static_cast<size_t>(k - 1)]);
  DrawPhases();
}

void TfmGraph::B_RAZ_GClick(QObject* sender) {
  const TMesures* model = Mesures();
  if (model == nullptr) return;
  const int32_t key = model->Slot(model->CurrentSlot).AcqKey;
  const int foot = footprint::TagOf(sender);
  if (key == 0 || foot < 1 || foot > kFeet) return;
  for (int k = 1; k <= 4; ++k) VDSetTimeDyn(key, static_cast<uint8_t>(foot), k, -1);
  DrawPhases();
}

void TfmGraph::cbPCClick() {
  DrawPhases();
}

void TfmGraph::grXMouseDown(QPointF value, Qt::MouseButton button) {
  if (button == Qt::LeftButton &&
      !(CurrentKind() == MeasureKind::Coupled && ItemIndex(ui_->rgGraph) == 2)) {
    ui_->lX->setText(QString::asprintf("%.02f", value.x()));
    ui_->lY->setText(QString::asprintf("%.02f", value.y()));
  }
  PhaseFromPress(1, value);
}

void TfmGraph::grYMouseDown(QPointF value, Qt::MouseButton button) {
  if (button == Qt::LeftButton) {
    ui_->lX->setText(QString::asprintf("%.02f", value.x()));
    ui_->lY->setText(QString::asprintf("%.02f", value.y()));
  }
  PhaseFromPress(2, value);
}

// A press under the base line of a dynamic's chart marks a phase of that chart's foot at
// the image under it (the time read in images when the axis is in milliseconds).
void TfmGraph::PhaseFromPress(int foot, QPointF value) {
  if (CurrentKind() != MeasureKind::Dynamic || value.y() >= kBaseLine) return;
  const TMesures* model = Mesures();
  const int f = model != nullptr ? model->Slot(model->CurrentSlot).Frequency : 0;
  const double x = ui_->rbImg->isChecked() || f <= 0 ? value.x() : value.x() * f / 1000.0;
  SetPhaseFromMouse(foot, static_cast<int>(platform::roundHalfEven(x)));
}

// --- reference curves ---

void TfmGraph::DrawReferenceCurves(int measure) {
  GraphCurve* curves[kFeet][2] = {{ui_->grX->Curve(8), ui_->grX->Curve(9)},
                                  {ui_->grY->Curve(8), ui_->grY->Curve(9)}};
  for (auto& foot : curves)
    for (GraphCurve* curve : foot) curve->Clear();
  const int item = ItemIndex(ui_->rgGraphDyn);
  TF_Data* data = Data();
  if (item < 1 || item > 5 || data == nullptr || !data->TRef.isOpen()) return;
  const int32_t key = measure >= 1 && measure <= 2 ? MeasureKeys[static_cast<size_t>(measure - 1)] : 0;
  const int f = key != 0 ? VDGetFreq(key) & 0xFFFF : 0;
  db::Table& refs = data->TRef;
  if (!refs.setFilter({{"Type", db::Condition::Op::Equal, db::Value(item - 1)}})) return;
  int k = item == kSpeedsItem ? 1 : 0;
  for (db::Status at = refs.first(); at.ok() && !refs.eof(); at = refs.next()) {
    ++k;
    const double x = ui_->rbImg->isChecked() || f <= 0 ? k : k * 1000.0 / f;
    const double low = refs.field("MinVal").asDouble();
    const double high = refs.field("MaxVal").asDouble();
    for (int foot = 0; foot < kFeet; ++foot) {
      const auto& scale = RefScale[static_cast<size_t>(foot)];
      // Curve 9 is "Min. Ref.", curve 10 "Max. Ref.".
      curves[foot][0]->Add(x * scale[0], low * scale[1], Qt::black);
      curves[foot][1]->Add(x * scale[0], high * scale[1], Qt::black);
    }
  }
}

void TfmGraph::cbRefClick() {
  const int item = ItemIndex(ui_->rgGraphDyn);
  const bool on = ui_->cbRef->isChecked() && item >= 1 && item <= 5;
  for (GraphChart* chart : {ui_->grX, ui_->grY})
    for (int i = 8; i < chart->CurveCount(); ++i) chart->Curve(i)->SetActive(on);
}

void TfmGraph::btMoveLeftClick(QObject* sender) {
  if (!ui_->cbRef->isChecked()) return;
  const int tag = footprint::TagOf(sender);
  if (tag < 0 || tag > 7) return;
  auto& scale = RefScale[tag < 4 ? 0 : 1];
  switch (tag % 4) {
    case 0:
      scale[0] -= kRefStep;
      break;
    case 1:
      scale[1] += kRefStep;
      break;
    case 2:
      scale[0] += kRefStep;
      break;
    default:
      scale[1] -= kRefStep;
      break;
  }
  DrawReferenceCurves(footprint::MainSlotDown(1) ? 1 : 2);
}

}  // namespace vard99
