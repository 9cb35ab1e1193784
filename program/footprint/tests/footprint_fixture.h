// The footprint views on the started library: measurements recorded on the simulated
// plate, loaded into the model, shown by the real single footprint view and two-feet
// page; the main window's analysis controls stand in a window of their own, since the
// views reach them by name.
#pragma once

#include <QButtonGroup>
#include <QCoreApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <set>

#include "footprint/tfm_ana_dyn.h"
#include "footprint/tfm_analyse.h"
#include "measurements/t_mesures.h"
#include "shell/main_window_link.h"
#include "shell/tests/started_library/started_library_fixture.h"
#include "settings/tfm_options.h"
#include "shell/vard_application.h"

namespace vard99::testing {

// A mouse event of the left button at `point` of the widget, sent as the user's.
inline void Mouse(QWidget* widget, QEvent::Type type, QPoint point) {
  QMouseEvent event(type, QPointF(point), widget->mapToGlobal(QPointF(point)), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
  QCoreApplication::sendEvent(widget, &event);
}

// The main window's controls that the footprint views read and set, standing in a
// window of their own under the main window's class name.
class AnalysisControls : public QWidget, public MainWindowControls {
  Q_OBJECT

 public:
  AnalysisControls() {
    for (const char* name : {"cbMaxLine", "cbMaxLineS", "cbMaxLineD", "cbGaitLine", "cbGaitLineS",
                             "cbGaitLineD", "cbPhase", "cbPhase2", "cbLine", "cbSensor"})
      make<QCheckBox>(name);
    for (const char* name : {"B_LeftFoot", "B_RightFoot", "B_Twice"})
      make<QPushButton>(name)->setCheckable(true);
    for (const char* name : {"B_Ana_Filtre1", "B_Ana_Filtre2", "B_Graph_Filtre1", "B_Graph_Filtre2",
                             "b_export"})
      make<QPushButton>(name)->setCheckable(true);
    for (const char* name : {"B_Ana_Filtre1", "B_Graph_Filtre1"}) findChild<QPushButton*>(name)->setText("PB");
    for (const char* name : {"B_Ana_Filtre2", "B_Graph_Filtre2"}) findChild<QPushButton*>(name)->setText("PH");
    make<QPushButton>("B_Graph_PPro");
    // The graph page's slot markers, each in its slot colour, with its button inside.
    const QColor colours[] = {Qt::red, Qt::blue, Qt::darkGreen, Qt::magenta};
    auto* slotButtons = new QButtonGroup(this);
    for (int n = 1; n <= 4; ++n) {
      auto* marker = make<QFrame>(("P_Graph_" + std::to_string(n)).c_str());
      QPalette palette = marker->palette();
      palette.setColor(QPalette::Window, colours[n - 1]);
      marker->setPalette(palette);
      auto* button = new QPushButton(marker);
      button->setObjectName(QString::fromStdString("B_Graph_" + std::to_string(n)));
      button->setCheckable(true);
      slotButtons->addButton(button);
    }
    make<QFrame>("P_Fond")->resize(800, 600);
    make<QWidget>("TB_Analyse");
    timer_ = new QTimer(this);
    timer_->setObjectName("timerAnime");
  }

  // MainWindowControls: the stand-in's controls of those codes (a test may replace a
  // marker by another of the same name).
  QAbstractButton* Button(MainButton button) const override {
    switch (button) {
      case MainButton::LeftFoot:
        return child<QAbstractButton>("B_LeftFoot");
      case MainButton::RightFoot:
        return child<QAbstractButton>("B_RightFoot");
      case MainButton::Twice:
        return child<QAbstractButton>("B_Twice");
      case MainButton::GaitLine:
        return child<QAbstractButton>("cbGaitLine");
      case MainButton::MaxLine:
        return child<QAbstractButton>("cbMaxLine");
      case MainButton::GaitLineStatic:
        return child<QAbstractButton>("cbGaitLineS");
      case MainButton::MaxLineStatic:
        return child<QAbstractButton>("cbMaxLineS");
      case MainButton::GaitLineDynamic:
        return child<QAbstractButton>("cbGaitLineD");
      case MainButton::MaxLineDynamic:
        return child<QAbstractButton>("cbMaxLineD");
      case MainButton::Phase:
        return child<QAbstractButton>("cbPhase");
      case MainButton::Phase2:
        return child<QAbstractButton>("cbPhase2");
      case MainButton::Line:
        return child<QAbstractButton>("cbLine");
      case MainButton::Sensor:
        return child<QAbstractButton>("cbSensor");
      case MainButton::AnalysisLowPass:
        return child<QAbstractButton>("B_Ana_Filtre1");
      case MainButton::AnalysisHighPass:
        return child<QAbstractButton>("B_Ana_Filtre2");
      case MainButton::GraphLowPass:
        return child<QAbstractButton>("B_Graph_Filtre1");
      case MainButton::GraphHighPass:
        return child<QAbstractButton>("B_Graph_Filtre2");
      case MainButton::PostureProgram:
        return child<QAbstractButton>("B_Graph_PPro");
      case MainButton::Export:
        return child<QAbstractButton>("b_export");
      default:
        return nullptr;
    }
  }
  QAbstractButton* SlotButton(int slot) const override {
    return slot >= 1 && slot <= 4
               ? child<QAbstractButton>(("B_Graph_" + std::to_string(slot)).c_str())
               : nullptr;
  }
  QWidget* SlotMarker(int slot) const override {
    return slot >= 1 && slot <= 4 ? child<QWidget>(("P_Graph_" + std::to_string(slot)).c_str())
                                  : nullptr;
  }
  QWidget* Bar(MainBar bar) const override {
    return bar == MainBar::Analysis ? child<QWidget>("TB_Analyse") : nullptr;
  }
  // The patient page's fields a test types into the stand-in, by the page's names.
  QWidget* PatientControl(PatientField field) const override {
    static const char* const kNames[] = {"T_Nom",   "T_Prenom",  "T_Adresse",  "T_CP",
                                         "T_Ville", "T_BirthDT", "T_LieuNais", "T_Pointure",
                                         "T_Prof",  "T_TelPrv",  "T_TelOff",   "T_Mobile",
                                         "T_Mail",  "T_Sex",     "T_Taille",   "T_Poids"};
    return child<QWidget>(kNames[static_cast<size_t>(field)]);
  }
  QString ShoeSizeCaption() const override { return QStringLiteral("Pointure"); }
  QFrame* P_Fond() const override { return child<QFrame>("P_Fond"); }
  QTimer* AnimationTimer() const override { return timer_; }
  VideoWindow* VideoPreview() const override { return nullptr; }
  DrawingZoom Zoom() const override { return {ZoomOffsetX, ZoomOffsetY, ZoomFactor}; }
  void SetZoom(const DrawingZoom& zoom) override {
    ZoomOffsetX = zoom.offsetX;
    ZoomOffsetY = zoom.offsetY;
    ZoomFactor = zoom.factor;
  }
  bool Closing() const override { return closing; }
  bool CtrlHeld() const override { return ctrlHeld; }
  void SetCtrlHeld(bool held) override { ctrlHeld = held; }
  void ShowCurrentMeasure() override { ++shows; }
  void FocusActivePage() override {}
  void PopSavePBClick() override {}

  int shows = 0;
  short ZoomOffsetX = 0;
  short ZoomOffsetY = 0;
  float ZoomFactor = 1.0f;
  bool closing = false;
  bool ctrlHeld = false;

 private:
  template <typename Control>
  Control* make(const char* name) {
    auto* control = new Control(this);
    control->setObjectName(name);
    return control;
  }
  template <typename Control>
  Control* child(const char* name) const {
    return findChild<Control*>(QString::fromLatin1(name));
  }
  QTimer* timer_ = nullptr;
};

// The colours of a box's picture; a drawn footprint has more than the background's.
inline int ColourCount(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
  return static_cast<int>(colours.size());
}

class FootprintTest : public StartedLibraryTest {
 protected:
  void TearDown() override {
    app_.reset();
    model_.reset();
    StartedLibraryTest::TearDown();
  }

  // The library on the simulated plate ("standing" or "step"), with the posture plate
  // beside it when asked, the application with the settings window, the stand-in
  // controls and the two views on the model.
  void Start(const char* scene = "standing", bool posturePlate = false) {
    StartLibrary(posturePlate, std::string("SimulatedScene=") + scene + "\n");
    app_ = std::make_unique<VardApplication>(config_);
    std::unique_ptr<AnalysisControls> controls = MakeControls();
    controls_ = controls.get();
    app_->AdoptWindow("TfmVardMain", std::move(controls));
    app_->AdoptWindow("TfmOptions", std::make_unique<TfmOptions>(config_, data()));
    model_ = std::make_unique<TMesures>(&box_, data(), config_);
    auto analyse = std::make_unique<TfmAnalyse>(config_, &data());
    analyse_ = analyse.get();
    analyse_->setMeasures(model_.get());
    app_->AdoptWindow("TfmAnalyse", std::move(analyse));
    auto twoFeet = std::make_unique<TfmAnaDyn>(config_);
    dyn_ = twoFeet.get();
    app_->AdoptWindow("TfmAnaDyn", std::move(twoFeet));
    model_->AnalysisBox = analyse_->control<platform::PaintBox>("pbDessin2");
    model_->CurrentView = kViewAnalysis;
  }
  // The stand-in of the main window's controls; a test may give it the main window's link.
  virtual std::unique_ptr<AnalysisControls> MakeControls() { return std::make_unique<AnalysisControls>(); }
  // A recording of the type with its rows, loaded into the slot and made current.
  MeasureRows Load(int slot, uint8_t type, char kind, const Fields& exam = {}) {
    const int32_t key = Record(type);
    EXPECT_GE(key, 1);
    const MeasureRows rows = AddMeasure(kind, key, {}, exam);
    Select(rows);
    EXPECT_EQ(model_->LoadSlot(slot, key), kSlotLoaded);
    model_->CurrentSlot = static_cast<uint8_t>(slot);
    return rows;
  }
  // A dynamic recording of `seconds` at `rate` images a second on the simulated plate,
  // with its rows, loaded into the slot and made current: its key, 0 (and a failure)
  // when it could not be recorded or loaded.
  int32_t LoadDynamic(int seconds, int rate, int slot = 1) {
    VDSetParamAcq(kDynamic, seconds, rate);
    const int32_t key = VDCreate(kDynamic, 70, nullptr, true, false);
    if (key < 1) {
      ADD_FAILURE() << "no dynamic recording: " << key;
      return 0;
    }
    Select(AddMeasure('D', key));
    if (model_->LoadSlot(slot, key) != kSlotLoaded) {
      ADD_FAILURE() << "the recording " << key << " was not loaded into slot " << slot;
      return 0;
    }
    model_->CurrentSlot = static_cast<uint8_t>(slot);
    return key;
  }
  // The single view laid out with a drawing area of `side` pixels.
  void LayOut(int side) {
    analyse_->resize(side + 610, side + 45);
    analyse_->FormResize();
  }
  template <typename Control>
  Control* view(const char* name) {
    return analyse_->control<Control>(name);
  }
  // The text of a result field or label.
  QString text(const char* name) {
    if (auto* field = view<QLineEdit>(name)) return field->text();
    if (auto* label = view<QLabel>(name)) return label->text();
    return QStringLiteral("<no control>");
  }

  std::unique_ptr<VardApplication> app_;
  std::unique_ptr<TMesures> model_;
  AnalysisControls* controls_ = nullptr;
  TfmAnalyse* analyse_ = nullptr;
  TfmAnaDyn* dyn_ = nullptr;
};

}  // namespace vard99::testing
