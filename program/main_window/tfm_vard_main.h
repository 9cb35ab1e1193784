// The main window: the panel P_Fond holding the page control PC_PAGE with its thirteen
// pages, into which the other long-lived windows dock. It opens and closes the library,
// owns the loaded-measurement model and makes the periodic backup at close.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "footprint/tfm_multitrack.h"
#include "main_window/main_window_widgets.h"
#include "platform/messages.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "shell/plate_family.h"

class QAbstractButton;
class QFrame;
class QPushButton;
class QTabWidget;
class QTimer;

namespace platform {
class PaintBox;
}

namespace vard99 {

struct Configuration;
class TF_Data;
class TMesures;
struct TMesureSlot;
class TfmXAcqDyn;
class PatientPageBinding;
class TfmType;
class TfmMsgBox;
class RemotePort;

// What the start of the library leaves: the program goes on (with or without
// acquisitions, after an optional message) or ends after the message.
struct LibraryStartOutcome {
  std::string message;
  bool acquisitionsEnabled = true;
  bool fatal = false;
  int result = 0;  // the result kept for the first show
};
LibraryStartOutcome JudgeLibraryStart(int result, PlateFamilyCode plateFamily);
// The start flags of the library for a plate family.
int32_t LibraryStartFlags(PlateFamilyCode plateFamily);

class TfmVardMain : public QMainWindow,
                    public platform::MessageReceiver,
                    public MainWindowLink,
                    public MainWindowControls,
                    public OwnControls<TfmVardMain> {
  Q_OBJECT

 public:
  // `data` is the database module (none for a frame without records).
  TfmVardMain(Configuration& config, TF_Data* data = nullptr, QWidget* parent = nullptr);
  ~TfmVardMain() override;

  QFrame* P_Fond() const override { return fond_; }
  QTabWidget* PC_PAGE() const override { return pages_; }
  // The controls built on the pages, each set by its builder.
  MainWindowWidgets& Widgets() { return widgets_; }
  const MainWindowWidgets& Widgets() const { return widgets_; }
  // The tab sheet of a page.
  QWidget* Page(MainPage page) const;
  TMesures* Mesures() const override { return mesures_.get(); }

  // Switches to the page as code does: no question, no page-change handling.
  void activatePage(int index) override;
  void ChangePage(int page) override;
  void PlateTest() override { B_Mes_TestClick(); }
  void SetEditMode(bool on, int page) override;
  // The weight and height unit captions of the patient and examination pages.
  void SetUnitLabels();
  // Copies a whole folder, as a subfolder, into the destination; false on any failure.
  static bool CopyFolder(const std::string& source, const std::string& destination);

  int64_t windowMessage(uint32_t msg, int64_t wParam, int64_t lParam) override;

  // The command messages of the library and of the outside programs.
  void ExecuteRemoteCommand(uint32_t command, int64_t parameter);
  void NewExamForRemote();
  void FocusActivePage() override;
  void ClosePreviews();
  // A patient or an examination is being edited, or an acquisition runs.
  bool EditingOrRecording() const;
  // The library's posture comparison asks for its report: slots 1 and 2 with the
  // Romberg quotients, printed or previewed.
  void PrintPostCompFull();
  // Step 4 of the report-text button: the text of the outside control for the current
  // static or dynamic measurement, or the message that the control is not installed.
  void PrintReportText();

  // The current measurement: loaded into a slot, shown on the active page.
  void LoadCurrentMeasure(uint8_t count) override;
  void ShowCurrentMeasure() override;
  void UpdateButtons();
  void SetAnimation(bool on) override;
  QString MeasureCaption(int slot) const;
  void ZoomAcquisitionMiddle();
  QTimer* timerAnime() const { return timerAnime_; }

  // A new login window shown modally: 1 after a successful check, 2 otherwise.
  int ShowLogin(bool adminOnly);
  // One second of the inactivity timer TimerTemps: at the lock delay the login is shown,
  // and again until someone logs in.
  void TimerTempsTimer();
  // "Droits d'accès": the user accounts, after an administrator login.
  void mnuDroitsClick();
  void mnuAgendaClick();
  void mnuNewsClick();
  // "Langue": the language chosen is stored for the next start, the assessment
  // vocabulary in use is kept in the folder of the language in use.
  void mnuLangueClick();
  // "Exportation examens" and "Importation examens": the exchange wizards; after an
  // import the patient, examination and measurement tables are read again.
  void mnuExportClick();
  void mnuImportClick();
  // "Normes" and "Protocoles": the posture norms and acquisition protocols editors.
  void mnuNormesClick();
  void mnuTypesClick();
  // "Correspondants", "Pathologies", "Professions" and "Examen clinique": the reference
  // lists and the assessment vocabulary, each created, shown modally and freed.
  void mnuPresClick();
  void mnuPathClick();
  void mnuProfClick();
  void mnuBilanClick();
  // "Statistiques": the chart of kind `tag` (0 pathologies to 3 professions), the
  // patient list of kind `tag` (0 correspondent to 2 profession), the mailing file.
  void mnuStatPresClick(int tag);
  void mnuPatPresClick(int tag);
  void mnuPubliClick();
  // The outside requests of the link folder: each examination of the patient on that day
  // exported there (32542); every exchange file there imported (32543).
  void ExportLinkExams(int64_t patientKey, int64_t dayNumber);
  void ImportLinkFolder();
  // The Load buttons: the measurement chooser, then the page of what was chosen; the
  // chooser's result.
  int B_LoadClick();

  // --- Patient and examination editing on the Patient, Examen and Acquisition pages ---
  // The patient branch of New: the position kept, a patient row added with today's date
  // and the current user, the page editing.
  void NewPatient();
  void B_ModifClick();
  void B_ValidClick();
  void B_CancelClick();
  // After a save refused because another workstation saved the patient first: the stored
  // record shown, edited again when `editAgain`, else the edit ended.
  void ReloadChangedPatient(bool editAgain);
  // By the pressed button's Tag: 2 the patient, 3 the examination, 4 the measurement;
  // the measurement chooser's Delete runs it too.
  void B_DeleteClick(int tag) override;
  void T_ProfExit();
  void T_CPExit();
  void T_VilleExit();
  void T_BirthDTExit();
  // False for a key the sex field drops.
  static bool T_SexKeyPress(QChar key);
  void B_NotesClick();
  void B_Exa_DocsClick();
  void B_Pat_PrintClick();
  void B_Pat_PrintMouseDown(Qt::MouseButton button);
  void B_ListPat_PrintClick();
  void B_Exa_PrintClick();
  void PopCopyClipClick();
  // The key of the patient shown before New, for Cancel to return to.
  std::optional<int64_t> SavedPatientPosition;

 private:
  void WirePatientPage();
  // The patient page's age read-out, and the examination window's.
  void ShowPatientAge();
  void ShowProfessionOfPatient();
  // The coupling option is on and the patient came from an outside program.
  bool PatientFromOutside() const;
  // Gone before the page's controls that it binds and watches.
  std::unique_ptr<PatientPageBinding> patientPage_;

 public:
  // --- end of patient and examination editing ---
  // The analysis-page controls and the page tool bars that pass their clicks on; each
  // takes the clicked control, whose Tag says which button it is.
  void sbtNormalClick(QObject* sender);
  void B_LeftFootClick(QObject* sender);
  void B_TwiceClick();
  void B_AnimeClick(QObject* sender);
  void B_NavigeClick(QObject* sender);
  void timerAnimeTimer();
  void B_Ana_ZoomClick();
  void sbtMesureClick();
  void B_CalculClick();
  void B_FiltreClick(QObject* sender) override;
  void B_Ana_DelClick();
  void B_Ana_DelMouseUp(Qt::KeyboardModifiers modifiers);
  void cbMaxLineClick(QObject* sender);
  void cbGaitLineClick(QObject* sender);
  void cbPhaseClick(QObject* sender);
  void cbLineClick();
  void cbSensorClick();
  void B_Ana_PrintClick();
  void B_Ana_PrintDownClick(QObject* sender);
  void popPrintRealClick();
  void popPrintSpecificClick();
  void B_3D_DetClick();
  void btMosClick();
  void B_SpacioTempClick(QObject* sender);
  void B_VevovClick();
  void B_Ana_VideoClick();
  void B_Comp_PrintClick();
  void B_PostCompClick();
  void B_DoraCompClick();
  void btExcel_SeqClick();
  // "PosturoPro": the shown posture measurements handed to the outside posture program.
  void B_Graph_PProClick();
  // The images report of the loaded measurements, with a typed note first when asked.
  void PrintImages(bool askNote);

  // --- What the views read, press and set (MainWindowControls) ---
  QAbstractButton* Button(MainButton button) const override;
  QAbstractButton* SlotButton(int slot) const override;
  QWidget* SlotMarker(int slot) const override;
  QWidget* Bar(MainBar bar) const override;
  QWidget* PatientControl(PatientField field) const override;
  QString ShoeSizeCaption() const override;
  QTimer* AnimationTimer() const override { return timerAnime_; }
  VideoWindow* VideoPreview() const override;
  DrawingZoom Zoom() const override { return zoom_; }
  void SetZoom(const DrawingZoom& zoom) override { zoom_ = zoom; }
  bool Closing() const override { return closing_; }
  // Ctrl was held at the last key event or at the last release over B_Ana_Del.
  bool CtrlHeld() const override { return ctrlHeld_; }
  void SetCtrlHeld(bool held) override { ctrlHeld_ = held; }

  int InactivityTicks = 0;
  uint8_t AcqPageOptionA = 1, AcqPageOptionB = 0, AnaPageOptionA = 1, AnaPageOptionB = 0;
  bool PageOption24 = true;
  bool FirstShow = true;
  bool NewRecordPending = false;
  bool RecordPending() const override { return NewRecordPending; }
  void RestartInactivity(bool counting) override;
  bool LinkExportBusy = false;

  // --- Picture exports: the popups the views attach to their drawing areas ---
  // Gives `area` the popup: its context menu opens it with `area` as the popup's component.
  void AttachPopup(QWidget* area, MainPopup popup) override;
  MeasureViewsLink& Views() override;
  // Opens the popup at `globalPos` on behalf of `component` (the paint-box popup first
  // puts the box's picture on the clipboard).
  void OpenPopup(MainPopup popup, QWidget* component, const QPoint& globalPos);
  QWidget* PopupComponent() const { return popupComponent_; }
  void PopCopieMesClick();
  void popSaveMesClick();
  // From the menu item without a rectangle; from the posture view's 1:1 drag with its
  // drawing area and the dragged rectangle, which alone is kept.
  void popRealSizeClick(QObject* sender = nullptr, const QRect& drag = {}) override;
  void popAttachedClick();
  void PopExportClipClick();
  // "Exporter les matrices"; the "CadCam" item (Tag 1) first switches to format 2.
  void PopExportMatrixClipClick(QObject* sender);
  void popPrintAttachClick();
  void PopPaintBoxPopup();
  void PopSavePBClick() override;
  void PopAttachPBClick();
  void PopCopieGraphClick();
  void PopSaveGraphClick();
  void btSave2FileClick();
  void b_exportClick();
  // The zip component's messages: its missing helper library stops the link export.
  void ZipMessage(int errorCode, const std::string& message);
  // The export folder's "patient.ini" after an image or a video export of the current slot.
  void WriteMeasurementIni(const std::string& fileName, bool isVideo);

  // New measurement, the acquisition page and the serial remote control.
  // The New command of the current page; on the Acquisition page a whole measurement.
  void B_NewClick() override;
  // Recording (true) or idle: what may be pressed meanwhile.
  void SetAcquisitionMode(bool busy);
  void B_Mes_OkClick();
  void B_Mes_CancelClick();
  void B_PauseClick();
  void B_Mes_TestClick();
  void btElectroClick();
  void btLiveClick();
  // A new live balance window, modally; the focus back to the active page afterwards.
  void B_BarGraphClick();
  void TimerInfosTimer();
  // The acquisition page's picture: the live preview while recording, else the current slot.
  void pbDessin1Paint(platform::PaintBox& box) override;
  void B_RemoteClick();
  void ComPort1ReceiveCallBack(const std::string& text);
  void TimerCOMTimer();
  // The export after each acquisition of edition 7.
  void ExportToLinkFolder();
  TfmType* Chooser() const { return chooser_; }
  // The multi-step window while it is open, else null.
  TfmXAcqDyn* MultiStepWindow() const;
  TfmMsgBox* AcquisitionPrompt() const { return prompt_; }
  RemotePort* ComPort1() const { return comPort_; }
  QTimer* TimerCOM() const { return timerCOM_; }
  QTimer* TimerInfos() const { return timerInfos_; }
  bool PlateTestRunning = false;
  std::string RemoteText;

 public:
  // "Acquisition dynamique redressée": each foot of a new two-feet recording turned with
  // its heel at the bottom and its toes at the top, then centred, and stored.
  void StraightenFeet(int32_t key);

 public slots:
  // "Exporter une vidéo": the current slot's images as an AVI file, two for a two-feet
  // measurement.
  void popExportVideoClick();
  // "Convertir en mesure 'D'": two steps of the current walkway become a two-feet
  // dynamic measurement of the same examination.
  void popConverDClick();

 public:
  // The multi-pass recording while it is open, for the remote commands.
  TfmMultitrack* Multitrack() const { return multitrack_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A user's page change: asked before, handled after (the current view follows).
  virtual bool PC_PAGEChanging();
  virtual void PC_PAGEChange(int index);
  friend class MainWindowPageChange;
  friend class MainWindowViews;

 private:
  void BuildControls();
  void FormCreate();
  void FormShow();
  bool FormCloseQuery();
  void FormClose();
  void FormResize();
  // The size is held while an acquisition runs (a maximised window by staying maximised).
  void FormCanResize();
  // Puts the long-lived page windows that exist into their pages and chooses the first page.
  void DockPages();
  void DockWindow(QWidget* window, int page, bool shown);
  // First show of the posture plate family without acquisitions: the settings window
  // on its "Communication" page while the plate has no port.
  void AskPosturePortAtFirstShow();
  // The coupling files an outside program left, read at the show when the link is on.
  void ReadCouplingFilesAtShow();
  void UndockPages();
  void PeriodicBackup();
  void BuildInactivityLock();
  void WireLoadButtons();
  // Mouse moves over the page control or its main sheets count as activity.
  void OngletMouseMove(QObject* watched, QEvent* event);
  void onTabBarClicked(int index);
  // 32531: a patient shown, or the coupling files processed.
  void CouplingMessage(int64_t patientKey);
  // 32535: a patient, examination and measurement made current.
  void GoToMessage(int64_t patientKey, int64_t lParam);
  void RemoteMessage(uint32_t msg, int64_t parameter);
  // The page shown, as the message handlers do it: the current view follows.
  void ShowPage(int index);
  // The switches the drawing reads from the gait and maximum line boxes.
  void LineSwitches(bool off);
  // The animation interval of the slot, from its frequency and the speed bar.
  void AnimationInterval(const TMesureSlot& slot);
  // New measurement and acquisition page (see the public block).
  void BuildAcquisitionControls();
  void NewAcquisition();
  // One recording of the chosen kind: the acquisition key or the library's code.
  int32_t RecordChosenKind(std::string& note, uint16_t& videoFlag);
  void StoreMeasurement(int32_t key, const std::string& note, uint16_t videoFlag);
  // The walkway passes of kind 10: the key handed back, or -1.
  int32_t RecordPasses(std::string& note);
  // The coupled series of the posture-plate family: -100, or 0 when it cannot start.
  int32_t CoupledSeries();
  // Kind 10: steps one at a time on the small plates (the key of the pair stored, -1
  // when cancelled), passes over the walkway families.
  int32_t MultiStepSeries(std::string& note);
  // The acquisition parameters of coupled series, kept by the application (posture plates).
  void CreateCoupledParameters();
  void RunAutomaticExport();
  bool PromptOnScreen() const;
  void RestoreAcquisitionZoom();
  // Picture exports: the save dialog of pictures; false when cancelled.
  bool AskPictureFile(std::string& path);
  // The registration of a picture or a report written into the attached folder, told:
  // a failure only when nothing was attached; without the documents window, where the
  // file was written.
  void AttachDocument(const std::string& name);
  // The posture drawing of every slot into "_system.bmp"; false when no file came.
  bool PostureDrawingToFile(int slot);

  Configuration& config_;
  TF_Data* data_ = nullptr;
  MainWindowWidgets widgets_;
  QFrame* fond_ = nullptr;
  QTabWidget* pages_ = nullptr;
  platform::PaintBox* pbDessin1_ = nullptr;
  std::unique_ptr<TMesures> mesures_;
  std::unique_ptr<MeasureViewsLink> views_;
  bool silentPageChange_ = false;
  // The window was maximised when a recording held its size.
  bool keptMaximised_ = false;
  QTimer* timerTemps_ = nullptr;
  QTimer* timerAnime_ = nullptr;
  bool lockShowing_ = false;
  // The page windows belong to the application: they leave the pages before this window goes.
  std::vector<QPointer<QWidget>> docked_;
  TfmType* chooser_ = nullptr;
  QPointer<TfmXAcqDyn> multiStep_;
  TfmMsgBox* prompt_ = nullptr;
  RemotePort* comPort_ = nullptr;
  QTimer* timerCOM_ = nullptr;
  QTimer* timerInfos_ = nullptr;
  QPointer<QWidget> popupComponent_;
  QPointer<TfmMultitrack> multitrack_;
  // What the views read of this window: its zoom of the drawing, its closing, the Ctrl
  // key; the controls they reach, found once when the window is built.
  DrawingZoom zoom_;
  bool closing_ = false;
  bool ctrlHeld_ = false;
  void KeepViewControls();
  std::array<QAbstractButton*, kMainButtonCount> viewButtons_{};
  std::array<QAbstractButton*, 4> slotButtons_{};
  std::array<QWidget*, 4> slotMarkers_{};
  std::array<QWidget*, 4> bars_{};
  std::array<QWidget*, 16> patientFields_{};
  QWidget* shoeSizeCaption_ = nullptr;
  VideoWindow* videoPreview_ = nullptr;
};

}  // namespace vard99
