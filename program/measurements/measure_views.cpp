#include "measurements/measure_views.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QVariant>
#include <QWidget>

#include "platform/paint_box.h"
#include "shell/named_controls.h"

namespace vard99::measure_views {

QWidget* WindowNamed(const char* name) {
  return vard99::WindowNamed(name);
}

namespace {

constexpr const char* kMainWindow = "TfmVardMain";
constexpr const char* kComparisonFrame = "TfmCompare";
constexpr const char* kPostureView = "TfmAnaKelmo";
constexpr const char* kTwoFeetView = "TfmAnaDyn";
constexpr const char* kSingleFootprintView = "TfmAnalyse";
constexpr const char* kWalkwayView = "TfmAnaDrov";
constexpr const char* kVideoPage = "TfmVideo";
constexpr const char* kComposer = "TfmPizza";
constexpr const char* kAttachedDocuments = "TfmLoadDocs";

template <typename Control>
Control* ControlOf(const char* window, const char* control) {
  QWidget* w = WindowNamed(window);
  return NamedControlOf<Control>(w, control);
}

QWidget* ComparisonChild(int slot) {
  QWidget* child = nullptr;
  if (!CallNamed(kComparisonFrame, "TrouveFenetre", Q_RETURN_ARG(QWidget*, child), Q_ARG(int, slot)))
    return nullptr;
  return child;
}

}  // namespace

bool CallWindow(const char* window, const char* routine) {
  return CallNamed(window, routine);
}

bool CallWindow(const char* window, const char* routine, int a) {
  return CallNamed(window, routine, Q_ARG(int, a));
}

bool CallWindow(const char* window, const char* routine, bool on) {
  return CallNamed(window, routine, Q_ARG(bool, on));
}

bool CallWindow(const char* window, const char* routine, int a, qint64 b) {
  return CallNamed(window, routine, Q_ARG(int, a), Q_ARG(qint64, b));
}

bool CallWindow(const char* window, const char* routine, QObject* sender) {
  return CallNamed(window, routine, Q_ARG(QObject*, sender));
}

void OpenComparisonChild(int slot) {
  CallNamed(kComparisonFrame, "OuvreFenetre", Q_ARG(int, slot));
}

void FreeComparisonChild(int slot) {
  delete ComparisonChild(slot);
}

void RepaintComparisonChild(int slot) {
  QWidget* child = ComparisonChild(slot);
  if (child == nullptr) return;
  PaintNow(child->findChild<platform::PaintBox*>("pbDessin"));
  child->repaint();
}

void RefreshComparisonCaption(int slot) {
  if (QWidget* child = ComparisonChild(slot))
    CallNamed(kComparisonFrame, "MajTitreComparaison", Q_ARG(QWidget*, child), Q_ARG(int, slot));
}

bool TwoFeetButtonDown() {
  const auto* button = ControlOf<QAbstractButton>(kMainWindow, "B_Twice");
  return button != nullptr && button->isChecked();
}

void EnableComparisonLoad() {
  if (auto* button = ControlOf<QWidget>(kMainWindow, "B_Comp_Load")) button->setEnabled(true);
}

int AnalysisBase() {
  const auto* list = ControlOf<QComboBox>(kPostureView, "cbBaseAna");
  return list != nullptr && list->currentIndex() > 0 ? list->currentIndex() : 0;
}

platform::PaintBox* TwoFeetBox(const char* name) {
  return ControlOf<platform::PaintBox>(kTwoFeetView, name);
}

platform::PaintBox* ColourScaleBox(ScaleOf view) {
  const char* window = view == ScaleOf::Posture   ? kPostureView
                       : view == ScaleOf::TwoFeet ? kTwoFeetView
                                                  : kSingleFootprintView;
  return ControlOf<platform::PaintBox>(window, "pbColor");
}

void ShowColourScales(bool shown) {
  for (const char* window : {kPostureView, kTwoFeetView, kSingleFootprintView})
    if (auto* scale = ControlOf<QWidget>(window, "pColor")) scale->setVisible(shown);
}

bool ToggleSingleFootprintOption17() {
  QWidget* view = WindowNamed(kSingleFootprintView);
  if (view == nullptr) return false;
  // The flag is on until the view says otherwise.
  const QVariant flag = view->property("Option17");
  view->setProperty("Option17", flag.isValid() && !flag.toBool());
  return true;
}

bool ToggleStatoDora(bool* ticked) {
  auto* box = ControlOf<QAbstractButton>(kPostureView, "cbStatoDora");
  if (box == nullptr) return false;
  box->setChecked(!box->isChecked());
  *ticked = box->isChecked();
  return true;
}

void CopyPostureDrawing(int slot) {
  CallNamed(kPostureView, "Dessine", Q_ARG(int, slot), Q_ARG(bool, true), Q_ARG(int, 2));
}

bool DrawPostureToFile(int slot) {
  return CallNamed(kPostureView, "Dessine", Q_ARG(int, slot), Q_ARG(bool, true), Q_ARG(int, 1));
}

int AddAttachedDocument(const std::string& name) {
  int result = -1;
  if (!CallNamed(kAttachedDocuments, "AddDocument", Q_RETURN_ARG(int, result),
            Q_ARG(QString, QString::fromStdString(name))))
    return -1;
  return result;
}

void ClearComposer() {
  CallNamed(kComposer, "ClearLayout");
}

void RelayoutMainViews() {
  for (const char* window : {kMainWindow, kSingleFootprintView, kVideoPage, kWalkwayView})
    CallNamed(window, "FormResize");
}

void PaintNow(platform::PaintBox* box) {
  if (box != nullptr) box->drawNow();
}

void PaintNow(std::initializer_list<platform::PaintBox*> boxes) {
  platform::PaintBox::drawNow(boxes);
}

}  // namespace vard99::measure_views
