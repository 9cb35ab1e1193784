// The controls of the main window that the views reach through MainWindowControls: each
// code of the interface is one control of the window, found once when it is built.
#include <QAbstractButton>
#include <QLabel>
#include <utility>

#include "main_window/tfm_vard_main.h"
#include "posture/video_window.h"

namespace vard99 {

namespace {

// The button of each MainButton, in the enum's order.
constexpr const char* kButtonNames[] = {
    "B_LeftFoot",      "B_RightFoot",    "B_Twice",         "cbGaitLine",
    "cbMaxLine",       "cbGaitLineS",    "cbMaxLineS",      "cbGaitLineD",
    "cbMaxLineD",      "cbPhase",        "cbPhase2",        "cbLine",
    "cbSensor",        "B_Ana_Filtre1",  "B_Ana_Filtre2",   "B_Graph_Filtre1",
    "B_Graph_Filtre2", "B_Graph_Print",  "B_Graph_PPro",    "B_FFT",
    "B_Pics",          "cbTab",          "B_Mode0",         "B_Mode1",
    "B_Mode2",         "B_Mode3",        "B_Rapport_Print", "B_Rapport_PrintDown",
    "B_Anime",         "B_Pause_2",      "B_Ana_Prem_Img",  "B_Ana_Img_Prec",
    "B_Ana_Img_Suiv",  "B_Ana_Last_Img", "sbtNormal",       "sbtIso",
    "sbtTrace",        "sbtPercent",     "B_Impulse_Det",   "B_Time_Det",
    "B_SeqLeft",       "B_SeqRight",     "B_Seq_Print",     "B_AnaTrace",
    "btExcel_Seq",     "B_Vertical",     "B_Horizontal",    "B_Comp_Load",
    "B_VideoLeft",     "B_VideoRight",   "B_Video_Rec",     "B_Video_StopRec",
    "B_Video_Mesure",  "B_Video_Print",  "b_export",        "B_Mes_Zoom",
    "B_Remote"};
static_assert(std::size(kButtonNames) == kMainButtonCount, "one button for each code");

// The tool bars of MainBar, in its order.
constexpr const char* kBarNames[] = {"TB_Analyse", "TB_Examen", "TB_CompVert", "P_Graph_Kelmo"};

// The patient page's fields of PatientField, in its order.
constexpr const char* kPatientFieldNames[] = {"T_Nom",   "T_Prenom",  "T_Adresse",  "T_CP",
                                              "T_Ville", "T_BirthDT", "T_LieuNais", "T_Pointure",
                                              "T_Prof",  "T_TelPrv",  "T_TelOff",   "T_Mobile",
                                              "T_Mail",  "T_Sex",     "T_Taille",   "T_Poids"};
static_assert(std::size(kPatientFieldNames) == static_cast<size_t>(PatientField::Weight) + 1,
              "one field for each code");

}  // namespace

void TfmVardMain::FindViewControls() {
  for (size_t i = 0; i < viewButtons_.size(); ++i)
    viewButtons_[i] = control<QAbstractButton>(kButtonNames[i]);
  for (size_t i = 0; i < bars_.size(); ++i) bars_[i] = control<QWidget>(kBarNames[i]);
  for (size_t i = 0; i < patientFields_.size(); ++i)
    patientFields_[i] = control<QWidget>(kPatientFieldNames[i]);
  for (int n = 1; n <= 4; ++n) {
    const QByteArray suffix = QByteArray::number(n);
    slotButtons_[n - 1] = control<QAbstractButton>(("B_Graph_" + suffix).constData());
    slotMarkers_[n - 1] = control<QWidget>(("P_Graph_" + suffix).constData());
  }
  shoeSizeCaption_ = control<QLabel>("lPatPointure");
}

QAbstractButton* TfmVardMain::Button(MainButton button) const {
  return viewButtons_[static_cast<size_t>(button)];
}

QAbstractButton* TfmVardMain::SlotButton(int slot) const {
  return slot >= 1 && slot <= 4 ? slotButtons_[static_cast<size_t>(slot - 1)] : nullptr;
}

QWidget* TfmVardMain::SlotMarker(int slot) const {
  return slot >= 1 && slot <= 4 ? slotMarkers_[static_cast<size_t>(slot - 1)] : nullptr;
}

QWidget* TfmVardMain::Bar(MainBar bar) const {
  return bars_[static_cast<size_t>(bar)];
}

QWidget* TfmVardMain::PatientControl(PatientField field) const {
  return patientFields_[static_cast<size_t>(field)];
}

QString TfmVardMain::ShoeSizeCaption() const {
  const auto* label = qobject_cast<const QLabel*>(shoeSizeCaption_);
  return label != nullptr ? label->text() : QStringLiteral("Pointure");
}

VideoWindow* TfmVardMain::VideoPreview() const {
  return videoPreview_;
}

}  // namespace vard99
