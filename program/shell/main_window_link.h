// What the windows below the main window reach of it: the interface the main window
// implements (its model, pages and the routines the views start), its controls and state
// that the views read and press, each by what it is, and the other long-lived windows by
// class name. A window or control that does not exist (yet) counts as hidden, not ticked
// and not down.
#pragma once

#include <QRect>
#include <QWidget>
#include <cstdint>

#include "shell/control_tag.h"
#include "shell/measure_views_link.h"
#include "shell/named_controls.h"

class QAbstractButton;
class QFrame;
class QTabWidget;
class QTimer;

namespace platform {
class PaintBox;
}

namespace vard99 {

class TMesures;
class VideoWindow;

// Pages of the main window's page control PC_PAGE by index (the current view of the
// loaded-measurement model).
enum MainPage {
  kPageAccueil = 0,
  kPageAgenda = 1,
  kPagePatient = 2,
  kPageExamen = 3,
  kPageAcquisition = 4,
  kPageAnalyse = 5,
  kPageSequence = 6,
  kPageGraphes = 7,
  kPageComparaison = 8,
  kPageInterpretation = 9,
  kPageRapport = 10,
  kPageVideo = 11,
  kPageCourrier = 12,
  kPageCount = 13,
};

// The popups of the views' drawing areas: measurement pictures, other paint boxes, charts.
enum class MainPopup { Mesure, PaintBox, Graph };

// The main window as the windows below it see it.
class MainWindowLink {
 public:
  virtual ~MainWindowLink() = default;

  // The loaded-measurement model it owns.
  virtual TMesures* Mesures() const = 0;
  // The panel P_Fond and the page control PC_PAGE on it.
  virtual QFrame* P_Fond() const = 0;
  virtual QTabWidget* PC_PAGE() const = 0;
  virtual void activatePage(int index) = 0;
  // The page control goes to `page` and the page-change handler runs (a home page button).
  virtual void ChangePage(int page) = 0;
  // The acquisition page's plate test.
  virtual void PlateTest() = 0;
  // The pages' editing state while a record is edited on `page`.
  virtual void SetEditMode(bool on, int page) = 0;
  // A new measurement is being recorded.
  virtual bool RecordPending() const = 0;
  // The inactivity count starts again; its timer runs or stops.
  virtual void RestartInactivity(bool counting) = 0;
  // The measurements chosen are loaded; a new one is recorded.
  virtual void LoadCurrentMeasure(uint8_t count) = 0;
  virtual void B_NewClick() = 0;
  // The posture filter button, and the real-size picture of a dragged rectangle.
  virtual void B_FiltreClick(QObject* sender) = 0;
  virtual void popRealSizeClick(QObject* sender, const QRect& drag) = 0;
  // The main window's popup for a view's drawing area.
  virtual void AttachPopup(QWidget* area, MainPopup popup) = 0;
  // The acquisition page's paint routine, for a box of another page: the current slot
  // drawn into `box`.
  virtual void pbDessin1Paint(platform::PaintBox& box) = 0;
  // The image animation runs or stops.
  virtual void SetAnimation(bool on) = 0;
  // By the Tag of a delete button: 2 the patient, 3 the examination, 4 the measurement.
  virtual void B_DeleteClick(int tag) = 0;
  // The views of its pages, as the loaded-measurement model reaches them.
  virtual MeasureViewsLink& Views() = 0;
};

// The running program's main window, or nullptr.
MainWindowLink* MainLink();

// The main window attaches the popup to `area`; nothing without one. A view gives its
// drawing area a popup in one line:
//   AttachMainWindowPopup(ui_->pbDessin2, MainPopup::Mesure);
void AttachMainWindowPopup(QWidget* area, MainPopup popup);

// The main window's buttons and check boxes that the views read, press, enable or copy
// the look of, each by what it is.
enum class MainButton : uint8_t {
  // The feet shown on the analysis page (one group).
  LeftFoot,
  RightFoot,
  Twice,
  // The gait and maximum lines of the analysis page, and those kept for static and
  // dynamic measurements; the two twin phase boxes, the joined points, the sensor contours.
  GaitLine,
  MaxLine,
  GaitLineStatic,
  MaxLineStatic,
  GaitLineDynamic,
  MaxLineDynamic,
  Phase,
  Phase2,
  Line,
  Sensor,
  // Posture: the low- and high-pass filters of the analysis and graph pages; the graph
  // page's slot buttons, its print, the outside posture program, the spectrum, peaks and
  // tables.
  AnalysisLowPass,
  AnalysisHighPass,
  GraphLowPass,
  GraphHighPass,
  GraphPrint,
  PostureProgram,
  Spectrum,
  Peaks,
  SpectrumTables,
  // The composer's print modes and print buttons.
  PrintMode0,
  PrintMode1,
  PrintMode2,
  PrintMode3,
  ReportPrint,
  ReportPrintDown,
  // The animation and the image navigation of the analysis page.
  Animate,
  Pause,
  FirstImage,
  PreviousImage,
  NextImage,
  LastImage,
  // The display modes.
  Normal,
  Iso,
  Trace,
  Percent,
  ImpulseDetail,
  TimeDetail,
  // The sequence page: its feet, print, trace and workbook export.
  SequenceLeft,
  SequenceRight,
  SequencePrint,
  AnalysisTrace,
  SequenceWorkbook,
  // The comparison page's layouts and load.
  Vertical,
  Horizontal,
  ComparisonLoad,
  // The video page: its feet and its recording, measuring and print buttons.
  VideoLeft,
  VideoRight,
  VideoRecord,
  VideoStopRecord,
  VideoMeasure,
  VideoPrint,
  // The acquisition page: the picture export by a drag, the zoom, the remote control.
  Export,
  AcquisitionZoom,
  Remote,
};
inline constexpr int kMainButtonCount = static_cast<int>(MainButton::Remote) + 1;

// The low- (1) or high-pass (2) filter of the analysis or of the graph page.
MainButton FilterButton(int filter, bool graphPage = false);

// The main window's tool bars the views give the focus to or measure.
enum class MainBar : uint8_t { Analysis, Examination, ComparisonVertical, PostureGraph };

// The patient page's fields that the reports and the lists copy.
enum class PatientField : uint8_t {
  Name,
  FirstName,
  Address,
  PostCode,
  Town,
  BirthDate,
  BirthPlace,
  ShoeSize,
  Profession,
  HomePhone,
  WorkPhone,
  Mobile,
  Mail,
  Sex,
  Height,
  Weight,
};

// The main window's zoom of the drawing: offsets and factor (1.0 when not zoomed).
struct DrawingZoom {
  int16_t offsetX = 0, offsetY = 0;
  float factor = 1.0f;
};

// What the views read, press and set of the main window's controls and state. The main
// window implements it beside its link; so does a test's stand-in of its controls, which
// is no main window link. A control the window does not have is nullptr.
class MainWindowControls {
 public:
  virtual ~MainWindowControls() = default;

  virtual QAbstractButton* Button(MainButton button) const = 0;
  // The button of slot n (1 to 4) on the graph page, and its coloured marker (the slot's
  // colour); nullptr for another n.
  virtual QAbstractButton* SlotButton(int slot) const = 0;
  virtual QWidget* SlotMarker(int slot) const = 0;
  virtual QWidget* Bar(MainBar bar) const = 0;
  virtual QWidget* PatientControl(PatientField field) const = 0;
  // The caption of the patient page's shoe size.
  virtual QString ShoeSizeCaption() const = 0;
  // The panel the pages lie on: a view lays itself out only once it has a width.
  virtual QFrame* P_Fond() const = 0;
  // The timer of the image animation.
  virtual QTimer* AnimationTimer() const = 0;
  // The video page's live preview.
  virtual VideoWindow* VideoPreview() const = 0;

  virtual DrawingZoom Zoom() const = 0;
  virtual void SetZoom(const DrawingZoom& zoom) = 0;
  // The window is closing: nothing is painted then.
  virtual bool Closing() const = 0;
  // Ctrl was held at the last key event or at the last release over the unload button.
  virtual bool CtrlHeld() const = 0;
  virtual void SetCtrlHeld(bool held) = 0;

  // The current measurement shown on the active page; the focus back to that page.
  virtual void ShowCurrentMeasure() = 0;
  virtual void FocusActivePage() = 0;
  // "Enregistrer dans un fichier" of the paint boxes' popup.
  virtual void PopSavePBClick() = 0;
};

namespace footprint {

// A long-lived window by class name, or nullptr.
QWidget* AppWindow(const char* name);
// The window exists and is visible.
bool AppWindowVisible(const char* name);
// The main window ("TfmVardMain"), whatever its class, and the real one.
QWidget* MainWindow();
MainWindowLink* RealMainWindow();
// The controls of the running main window (or of its stand-in), or nullptr.
MainWindowControls* MainControls();

// A control of a window, or nullptr.
template <typename Control>
Control* ControlOf(QWidget* window, const char* name) {
  return NamedControlOf<Control>(window, name);
}

// A button of the main window, nullptr without one; down (ticked) or not; clicked as the
// user would (its handler runs); enabled; set down without its handler.
QAbstractButton* MainButtonOf(MainButton button);
bool MainDown(MainButton button);
void PressMain(MainButton button);
void EnableMain(MainButton button, bool on);
void SetMainDown(MainButton button, bool down);
// The lines drawn as the boxes of the analysis page or of a measurement's kind say.
enum class LineBoxes : uint8_t { Analysis, Static, Dynamic };
bool GaitLineShown(LineBoxes boxes);
bool MaxLineShown(LineBoxes boxes);
// The graph page's slot button and marker, the composer's print mode n (0 to 3), the
// animation timer and a tool bar, or nullptr.
QAbstractButton* MainSlotButton(int slot);
bool MainSlotDown(int slot);
QWidget* MainSlotMarker(int slot);
QAbstractButton* MainPrintModeButton(int mode);
QTimer* MainAnimationTimer();
QWidget* MainBarOf(MainBar bar);
// The panel the pages lie on, or nullptr.
const QWidget* MainBackground();

// The Tag of a control (shell/control_tag.h).
using vard99::SetTag;
using vard99::TagOf;

using Zoom = DrawingZoom;
Zoom MainZoom();
void SetMainZoom(const Zoom& zoom);
void ResetMainZoom();
// The main window is closing: nothing is painted then.
bool MainClosing();
// A new measurement is being recorded.
bool MainRecording();
// The keyboard focus goes to the analysis tool bar TB_Analyse.
void FocusAnalysisToolBar();
// The main window shows the current measurement on its active page; the focus goes back
// to that page.
void ShowCurrentMeasure();
void FocusActivePage();

// The animation timer is stopped for the duration and gets its state back.
class AnimationPause {
 public:
  AnimationPause();
  ~AnimationPause();
  AnimationPause(const AnimationPause&) = delete;
  AnimationPause& operator=(const AnimationPause&) = delete;

 private:
  bool wasRunning_ = false;
};

// Calls an invokable routine of a long-lived window without arguments; false when the
// window or the routine is missing.
bool CallWindow(const char* window, const char* routine);

}  // namespace footprint
}  // namespace vard99
