/*
 * Runs the live balance display: two charts show how far the centre of pressure has moved from an
 * origin. btnStartClick takes the origin from a first image, then loops on the GUI thread, reading
 * an image, pushing both deviations and showing the alarms until Idle is set. The reset button
 * moves the origin to the latest centre while the loop's state stays as it is. Closing the window
 * ends the loop through Idle.
 */
#include "forms/electro_window.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "forms/colour_shape.h"
#include "forms/deviation_chart.h"
#include "forms/posture_window_links.h"
#include "settings/library_state.h"
#include "settings/message_pump.h"

namespace vardbox {

namespace {

// The default scale of 4 matches the charts' own starting range of -2 to 2; the constructor does
// not call seAntChange, so the two must agree.
constexpr int kScaleMin = 1, kScaleMax = 50, kScaleStep = 2, kScaleDefault = 4;
constexpr int kSpeedMin = 1, kSpeedMax = 40, kSpeedStep = 2, kSpeedDefault = 20;
// At the highest speed an image is one scan; each step lower averages one scan more.
constexpr int kScansAtSpeedZero = 41;

QSpinBox* SpinEdit(QWidget* parent, const char* name, int min, int max, int step, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(min, max);
  spin->setSingleStep(step);
  spin->setValue(value);
  // Only the arrows change it: typed keys are discarded.
  spin->findChild<QLineEdit*>()->setReadOnly(true);
  return spin;
}

// A caption over a control and its unit beside it.
void AddLabelled(QVBoxLayout* panel, const char* caption, QWidget* control, const char* unit) {
  panel->addWidget(new QLabel(QString::fromUtf8(caption)));
  auto* row = new QHBoxLayout;
  row->addWidget(control);
  if (unit != nullptr) row->addWidget(new QLabel(QString::fromUtf8(unit)));
  row->addStretch(1);
  panel->addLayout(row);
}

}  // namespace

TfmElectro::TfmElectro(QWidget* parent)
    : TLivePostureWindow(parent),
      shColor(new TColourShape),
      seAnt(SpinEdit(this, "seAnt", kScaleMin, kScaleMax, kScaleStep, kScaleDefault)),
      seAvgFact(SpinEdit(this, "seAvgFact", kSpeedMin, kSpeedMax, kSpeedStep, kSpeedDefault)),
      chAnt(new TDeviationChart(QString::fromUtf8("DEVIATION ANTERO-POSTERO"))),
      chLat(new TDeviationChart(QString::fromUtf8("DEVIATION LATERO-LATERALE"))) {
  setObjectName("fmElectro");
  setWindowTitle(QString::fromUtf8(kElectroCaption));
  shColor->setObjectName("shColor");
  chAnt->setObjectName("chAnt");
  chLat->setObjectName("chLat");
  chAnt->Series()->setObjectName("sAnt");
  chLat->Series()->setObjectName("sLat");

  QVBoxLayout* panel = Panel();
  auto* visual = new QHBoxLayout;
  visual->addWidget(new QLabel(QString::fromUtf8("Alarme visuelle")));
  visual->addWidget(shColor);
  visual->addStretch(1);
  panel->addLayout(visual);
  panel->addSpacing(12);
  AddLabelled(panel, "Echelle", seAnt, "cm");
  AddLabelled(panel, "Vitesse", seAvgFact, nullptr);

  auto* charts = new QWidget(this);
  auto* column = new QVBoxLayout(charts);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Each chart takes half of the client height.
  column->addWidget(chAnt, 1);
  column->addWidget(chLat, 1);
  PlaceClient(charts);

  // Connected after SpinEdit has set the starting values, so building the window triggers no
  // change handler.
  connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
  connect(btnRaz, &QPushButton::clicked, this, [this] { btnRazClick(); });
  connect(seAnt, &QSpinBox::valueChanged, this, [this] { seAntChange(); });
  shColor->OnClick = [this] { shColorClick(); };

  OpenSounds();
  Maximise();
}

void TfmElectro::SetPointCount(uint16_t count) {
  PointCount = count;
  chAnt->SetPointCount(count);
  chLat->SetPointCount(count);
}

// One box sets both charts, so their curves can be compared at the same scale.
void TfmElectro::seAntChange() {
  chAnt->SetScale(seAnt->value());
  chLat->SetScale(seAnt->value());
}

void TfmElectro::shColorClick() {
  const QColor colour = QColorDialog::getColor(shColor->Colour(), this);
  // A cancelled dialog returns an invalid colour, and the old one stays.
  if (colour.isValid()) shColor->SetColour(colour);
}

// Gives 0, 0 when there is no result yet, so callers need no check of their own.
void TfmElectro::LastCentre(float& x, float& y) const {
  const TResults* result = reader_.FirstResult();
  x = result != nullptr ? result->Centre.X : 0.0f;
  y = result != nullptr ? result->Centre.Y : 0.0f;
}

void TfmElectro::btnRazClick() {
  // The latest centre becomes the new zero. The old points were measured from the former origin,
  // so both curves are cleared with it.
  LastCentre(X0, Y0);
  chAnt->ClearPoints();
  chLat->ClearPoints();
}

void TfmElectro::ShowAlarms() {
  // Each chart is judged on its newest value alone, so its background returns to white as soon as
  // that value is back within the limits. The sound switch silences the sounds but not the
  // colours.
  const QColor colour = shColor->Colour();
  const bool antAlarm = chAnt->InAlarmNow();
  const bool latAlarm = chLat->InAlarmNow();
  chAnt->ShowAlarm(antAlarm, colour);
  chLat->ShowAlarm(latAlarm, colour);
  if (SoundOn() && antAlarm) sounds_.PlayAnt();
  if (SoundOn() && latAlarm) sounds_.PlayLat();
}

void TfmElectro::done(int result) {
  // Set before the messages are pumped and the base class closes the window, so the loop in
  // btnStartClick stops at its next test.
  Idle = true;
  PumpMessages();
  TLivePostureWindow::done(result);
}

void TfmElectro::btnStartClick() {
  btnStart->setEnabled(false);
  TellPositionPatient();
  if (!StartLiveReading()) return;
  // The first image only supplies the origin; it is not pushed to the charts.
  reader_.ReadImage();
  LastCentre(X0, Y0);
  // Kept because the loop overwrites the scan count on every pass; it is put back once the loop
  // ends.
  const uint8_t savedScans = StaticScans();
  Idle = false;
  Paused = false;
  while (!Idle) {
    // Speed 20 gives 41 - 20 = 21 scans per image, speed 40 gives 1 and speed 1 gives 40. Reading
    // the box on each pass lets a new speed apply from the next image.
    SetStaticScans(static_cast<uint8_t>(kScansAtSpeedZero - seAvgFact->value()));
    reader_.ReadImage();
    float x = 0, y = 0;
    LastCentre(x, y);
    // Origin minus centre: with Y0 = 10, a centre at 12 is drawn at -2.
    chAnt->Push(Y0 - y);
    chLat->Push(X0 - x);
    ShowAlarms();
    PauseWait();
  }
  SetStaticScans(savedScans);
  StopLiveReading();
}

}  // namespace vardbox
