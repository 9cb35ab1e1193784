// The controls of the main window that the views reach through MainWindowControls: each
// code of the interface is one control of the window, kept once the window is built.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <tuple>

#include "main_window/key_combo.h"
#include "main_window/tfm_vard_main.h"
#include "posture/video_window.h"
#include "shell/masked_edit.h"

namespace vard99 {

// Copies the pointers of the built controls into arrays, so a code of the interface becomes an
// array index. It must run after the pages have built their controls: the fields of widgets_ start
// as nullptr, and a null copied here stays null when the control is built later. A control that is
// replaced afterwards needs a new call too, since the arrays keep the old address.
void TfmVardMain::KeepViewControls() {
  const AnalysisPageWidgets& a = widgets_.analysis;
  const GraphPageWidgets& g = widgets_.graph;
  const SequencePageWidgets& seq = widgets_.sequence;
  const ReportPageWidgets& r = widgets_.report;
  const VideoPageWidgets& v = widgets_.video;
  const AcquisitionPageWidgets& acq = widgets_.acquisition;
  // The button of each MainButton, in the enum's order.
  const std::array<QAbstractButton*, kMainButtonCount> buttons = {a.B_LeftFoot,
                                                                  a.B_RightFoot,
                                                                  a.B_Twice,
                                                                  a.cbGaitLine,
                                                                  a.cbMaxLine,
                                                                  a.cbGaitLineS,
                                                                  a.cbMaxLineS,
                                                                  a.cbGaitLineD,
                                                                  a.cbMaxLineD,
                                                                  a.cbPhase,
                                                                  a.cbPhase2,
                                                                  a.cbLine,
                                                                  a.cbSensor,
                                                                  a.B_Ana_Filtre1,
                                                                  a.B_Ana_Filtre2,
                                                                  g.B_Graph_Filtre1,
                                                                  g.B_Graph_Filtre2,
                                                                  g.B_Graph_Print,
                                                                  g.B_Graph_PPro,
                                                                  g.B_FFT,
                                                                  g.B_Pics,
                                                                  g.cbTab,
                                                                  r.B_Mode[0],
                                                                  r.B_Mode[1],
                                                                  r.B_Mode[2],
                                                                  r.B_Mode[3],
                                                                  r.B_Rapport_Print,
                                                                  r.B_Rapport_PrintDown,
                                                                  a.B_Anime,
                                                                  a.B_Pause_2,
                                                                  a.B_Ana_Prem_Img,
                                                                  a.B_Ana_Img_Prec,
                                                                  a.B_Ana_Img_Suiv,
                                                                  a.B_Ana_Last_Img,
                                                                  a.sbtNormal,
                                                                  a.sbtIso,
                                                                  a.sbtTrace,
                                                                  a.sbtPercent,
                                                                  acq.B_Impulse_Det,
                                                                  acq.B_Time_Det,
                                                                  seq.B_SeqLeft,
                                                                  seq.B_SeqRight,
                                                                  seq.B_Seq_Print,
                                                                  seq.B_AnaTrace,
                                                                  seq.btExcel_Seq,
                                                                  widgets_.comparison.B_Vertical,
                                                                  widgets_.comparison.B_Horizontal,
                                                                  widgets_.comparison.B_Comp_Load,
                                                                  v.B_VideoLeft,
                                                                  v.B_VideoRight,
                                                                  v.B_Video_Rec,
                                                                  v.B_Video_StopRec,
                                                                  v.B_Video_Mesure,
                                                                  v.B_Video_Print,
                                                                  a.b_export,
                                                                  acq.B_Mes_Zoom,
                                                                  acq.B_Remote};
  // The position in the list is the value of the code: 0 gives B_LeftFoot, 2 gives B_Twice, 3
  // gives cbGaitLine. A button inserted at another place than its code has in the enum shifts all
  // that follow it. Too many entries do not compile, but too few do and leave nullptr at the end.
  viewButtons_ = buttons;
  // The tool bars of MainBar, in its order.
  bars_ = {a.TB_Analyse, widgets_.exam.TB_Examen, widgets_.comparison.TB_CompVert, g.P_Graph_Kelmo};
  // The patient page's fields of PatientField, in its order.
  const PatientPageWidgets& p = widgets_.patient;
  // Line edits, masked edits and combo boxes share this array through their base class, which the
  // compiler knows only from their full headers. T_Nom stands at 0, T_Ville at 4 and T_Poids at
  // 15.
  patientFields_ = {p.T_Nom,      p.T_Prenom,   p.T_Adresse, p.T_CP,     p.T_Ville,  p.T_BirthDT,
                    p.T_LieuNais, p.T_Pointure, p.T_Prof,    p.T_TelPrv, p.T_TelOff, p.T_Mobile,
                    p.T_Mail,     p.T_Sex,      p.T_Taille,  p.T_Poids};
  // Compares sizes only: with T_Poids at 15, Weight has to be 15 as well. Two fields swapped in
  // the list above still compile and then answer to each other's codes.
  static_assert(
      std::tuple_size_v<decltype(patientFields_)> == static_cast<size_t>(PatientField::Weight) + 1,
      "one field for each code");
  // Copying element by element lets each QToolButton pointer convert to the type slotButtons_
  // holds. A plain assignment, as for the markers below, needs the same element type on both
  // sides.
  std::copy(g.B_Graph.begin(), g.B_Graph.end(), slotButtons_.begin());
  slotMarkers_ = g.P_Graph;
  // Keeps the label and not its text, so a caption changed later is still read correctly.
  shoeSizeCaption_ = p.lPatPointure;
}

// The code is not range-checked, so it must be a real enumerator, and KeepViewControls() must have
// run before.
QAbstractButton* TfmVardMain::Button(MainButton button) const {
  return viewButtons_[static_cast<size_t>(button)];
}

// Slots count from 1 and the array from 0: slot 1 reads index 0, slot 4 reads index 3. Slot 0,
// slot 5 or a negative slot gives nullptr, which callers have to expect.
QAbstractButton* TfmVardMain::SlotButton(int slot) const {
  return slot >= 1 && slot <= 4 ? slotButtons_[static_cast<size_t>(slot - 1)] : nullptr;
}

// Keeps the same range as SlotButton(), so one slot number finds a button and its marker at the
// same index.
QWidget* TfmVardMain::SlotMarker(int slot) const {
  return slot >= 1 && slot <= 4 ? slotMarkers_[static_cast<size_t>(slot - 1)] : nullptr;
}

// Values 0 to 3 give TB_Analyse, TB_Examen, TB_CompVert and P_Graph_Kelmo, again without a range
// check.
QWidget* TfmVardMain::Bar(MainBar bar) const {
  return bars_[static_cast<size_t>(bar)];
}

// Returned as a plain QWidget because the kinds differ: T_Nom is a line edit, T_Ville a combo box.
// A caller that wants the content has to cast to the right kind first.
QWidget* TfmVardMain::PatientControl(PatientField field) const {
  return patientFields_[static_cast<size_t>(field)];
}

QString TfmVardMain::ShoeSizeCaption() const {
  // qobject_cast gives nullptr for a null pointer and for an object that is not a QLabel; both
  // cases end in the fixed word below.
  const auto* label = qobject_cast<const QLabel*>(shoeSizeCaption_);
  return label != nullptr ? label->text() : QStringLiteral("Pointure");
}

// KeepViewControls() does not set this pointer, so its value does not depend on that call.
VideoWindow* TfmVardMain::VideoPreview() const {
  return videoPreview_;
}

}  // namespace vard99
