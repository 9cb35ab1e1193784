// The controls the main window builds on its pages, one group per page, each pointer set
// where its control is built; the window's own routines reach them through these. The
// controls keep their object names: the tests, the style sheets and the docked views
// still know them by name.
#pragma once

#include <array>

// The names alone are enough for the pointers below and spare the includers the Qt headers. A
// source file that calls a control, or passes it as its base class, has to include that control's
// header.
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace platform {
// Stands outside vard99 because the same declaration inside it would name a different class,
// vard99::platform::PaintBox.
class PaintBox;
}

namespace vard99 {

class KeyCombo;
class MaskedEdit;

// Each pointer is null until its control is built, so a routine that may run earlier has to test
// it. Sixteen of these fields are also reached through PatientControl(); a new one joins them only
// when PatientField and the list in KeepViewControls() both get it at the same place.
struct PatientPageWidgets {
  QFrame *P_Pat1 = nullptr, *P_Pat2 = nullptr, *P_Pat3 = nullptr, *P_Pat4 = nullptr;
  QLineEdit *T_Nom = nullptr, *T_Prenom = nullptr, *T_LieuNais = nullptr, *T_NO = nullptr;
  QLineEdit *T_Adresse = nullptr, *T_CP = nullptr, *T_TelPrv = nullptr, *T_TelOff = nullptr;
  QLineEdit *T_Mobile = nullptr, *T_Mail = nullptr, *T_Poids = nullptr;
  MaskedEdit *T_BirthDT = nullptr, *T_DateCreat = nullptr, *T_Taille = nullptr,
             *T_Pointure = nullptr;
  // These three sit in the same table as the line edits, so code that goes through
  // PatientControl() must not assume a QLineEdit.
  QComboBox *T_Sex = nullptr, *T_Prof = nullptr, *T_Ville = nullptr;
  KeyCombo* T_Pat_Use = nullptr;
  QPlainTextEdit *TM_Note = nullptr, *ClipMemo = nullptr;
  // The captions the clipboard copy and the unit and age read-outs use.
  QLabel *lPatDateNais = nullptr, *lPatAge = nullptr, *lPatLieuNais = nullptr,
         *lPatDossier = nullptr, *lPatTel = nullptr, *lPatPrive = nullptr, *lPatBureau = nullptr,
         *lPatPoids = nullptr, *lPatKG = nullptr, *lPatTaille = nullptr, *lPatm = nullptr,
         *lPatPointure = nullptr, *lWeight = nullptr;
  QPushButton *B_Pat_Load = nullptr, *B_Pat_New = nullptr, *B_Pat_Modif = nullptr,
              *B_Pat_Del = nullptr, *B_Pat_OK = nullptr, *B_Pat_Cancel = nullptr,
              *B_Pat_Print = nullptr, *B_ListPat_Print = nullptr;
};

// KeepViewControls() takes TB_Examen from this group, as bar 1, and none of the buttons.
struct ExamPageWidgets {
  QFrame* TB_Examen = nullptr;
  QPushButton *B_Exa_Load = nullptr, *B_Exa_New = nullptr, *B_Exa_Modif = nullptr,
              *B_Exa_Del = nullptr, *B_Exa_OK = nullptr, *B_Exa_Cancel = nullptr,
              *B_Notes = nullptr, *B_Exa_Print = nullptr, *B_Exa_Docs = nullptr;
};

// Four buttons here have a MainButton code: B_Impulse_Det, B_Time_Det, B_Mes_Zoom and B_Remote.
// The first two are tool buttons and the others push buttons, so the table holds them as
// QAbstractButton.
struct AcquisitionPageWidgets {
  QFrame* P_AcqInfos = nullptr;
  QLabel* cap_Mesure_New = nullptr;
  QPushButton *B_Mes_New = nullptr, *B_Mes_Ok = nullptr, *B_Mes_Cancel = nullptr,
              *B_Pause = nullptr, *B_Mes_Test = nullptr, *btLive = nullptr, *btElectro = nullptr,
              *B_BarGraph = nullptr, *B_Mes_Load = nullptr, *B_Mes_Del = nullptr,
              *B_Remote = nullptr, *B_Mes_Zoom = nullptr, *B_ZoomDown = nullptr,
              *btSave2File = nullptr;
  QFrame* shPortOpen = nullptr;
  // The posture reading.
  QLineEdit *ePoids = nullptr, *eInclinaison = nullptr, *eDeport = nullptr;
  QPlainTextEdit* ed_Note = nullptr;
  QFrame* pDessin1 = nullptr;
  platform::PaintBox* pbDessin1 = nullptr;
  QFrame *P_EdynExam = nullptr, *P_EdynMes = nullptr;
  QFrame* TB_Acqui = nullptr;
  QToolButton *B_PostSeq = nullptr, *B_Time_Det = nullptr, *B_Impulse_Det = nullptr;
};

// Supplies 26 of the 57 entries of the MainButton table. The table names each field, so the order
// here does not matter to it.
struct AnalysisPageWidgets {
  QPushButton *B_AnaZone = nullptr, *B_Ana12Zone = nullptr, *B_DoraComp = nullptr,
              *B_AnaLat = nullptr, *B_Vevov = nullptr, *b_export = nullptr, *B_Ana_Video = nullptr;
  QFrame* TB_Analyse = nullptr;
  QToolButton *B_Ana_Print = nullptr, *B_Ana_PrintDown = nullptr, *B_Calcul = nullptr;
  // B_Ana_Anime has no place in the MainButton table; B_Anime and B_Pause_2, further down, do.
  QToolButton *B_Ana_Prem_Img = nullptr, *B_Ana_Img_Prec = nullptr, *B_Ana_Anime = nullptr,
              *B_Ana_Img_Suiv = nullptr, *B_Ana_Last_Img = nullptr;
  QToolButton *B_Ana_Filtre1 = nullptr, *B_Ana_Filtre2 = nullptr, *B_Ana_Del = nullptr;
  // B_Twice carries state: TwoFeetButtonDown() answers with its isChecked(), which in Qt stays
  // false for a button that is not checkable.
  QToolButton *B_Twice = nullptr, *B_LeftFoot = nullptr, *B_RightFoot = nullptr;
  // cbSensor is a tool button while cbLine below is a check box. Both have isChecked() through
  // QAbstractButton, so callers of Button() need not tell them apart.
  QToolButton *sbtMesure = nullptr, *B_Ana_Zoom = nullptr, *cbSensor = nullptr;
  QToolButton *sbtNormal = nullptr, *sbtIso = nullptr, *sbtTrace = nullptr, *sbtPercent = nullptr;
  QCheckBox* cbLine = nullptr;
  // The boxes the drawing reads, and the pairs of the kind shown that copy into them.
  QCheckBox *cbGaitLine = nullptr, *cbMaxLine = nullptr;
  QFrame *P_CB = nullptr, *P_CB2 = nullptr;
  // These boxes have MainButton codes of their own, apart from those of cbGaitLine and cbMaxLine,
  // so a caller has to choose which of the boxes it means.
  QCheckBox *cbGaitLineS = nullptr, *cbMaxLineS = nullptr, *cbGaitLineD = nullptr,
            *cbMaxLineD = nullptr, *cbPhase = nullptr, *cbPhase2 = nullptr;
  QLabel *lM = nullptr, *lM2 = nullptr, *lC = nullptr, *lC2 = nullptr;
  // The panels whose contents come with the views.
  QFrame *P_Ana_Dyn = nullptr, *P_Mos = nullptr, *P_VisuPosturo = nullptr, *P_PostComp = nullptr,
         *P_Bt_Graph = nullptr, *P_Ana_Kelmo = nullptr, *P_Ana_Track = nullptr,
         *P_SpacioComp = nullptr, *P_DoraComp = nullptr, *P_Comp_Dyn = nullptr,
         *P_Comp_Anime = nullptr;
  QPushButton* B_PostComp = nullptr;
  QFrame* TB_AnaVert = nullptr;
  QToolButton *B_3D_Det = nullptr, *btMos = nullptr, *B_SpacioTemp = nullptr,
              *B_SpacioComp = nullptr;
  // The hidden pictures of the play buttons.
  QFrame* P_AnimeGlyphs = nullptr;
  QToolButton *B_Pause_2 = nullptr, *B_Anime = nullptr, *B_Anime32 = nullptr, *B_Pause32 = nullptr;
};

// B_SeqLeft, B_SeqRight, B_Seq_Print, B_AnaTrace and btExcel_Seq also go into the MainButton
// table; the other buttons of this group do not.
struct SequencePageWidgets {
  QFrame* TB_Seq = nullptr;
  QToolButton *B_Time_Seq = nullptr, *B_Impulse_Seq = nullptr, *B_SeqLeft = nullptr,
              *B_SeqRight = nullptr;
  QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton8 = nullptr,
              *SpeedButton9 = nullptr;
  QToolButton *B_Seq_Print = nullptr, *btExcel_Seq = nullptr, *B_AnaTrace = nullptr;
};

struct GraphPageWidgets {
  // Bar() hands out P_Graph_Kelmo, as its entry 3, and not TB_Graph.
  QFrame *TB_Graph = nullptr, *P_Graph_Dyn = nullptr, *P_Graph_Kelmo = nullptr;
  QToolButton *B_Graph_Print = nullptr, *B_Graph_PPro = nullptr, *B_Graph_Zoom = nullptr,
              *B_Synthese = nullptr;
  QToolButton *B_FFT = nullptr, *B_Pics = nullptr, *B_Graph_Filtre1 = nullptr,
              *B_Graph_Filtre2 = nullptr;
  QCheckBox* cbTab = nullptr;
  // The slot markers P_Graph_1 to P_Graph_4 and their buttons B_Graph_1 to B_Graph_4.
  std::array<QWidget*, 4> P_Graph{};
  // Index 0 belongs to slot 1, so B_Graph_3 is B_Graph[2]. The empty braces set all four pointers
  // to null; without them they could start with indeterminate values.
  std::array<QToolButton*, 4> B_Graph{};
};

struct ComparisonPageWidgets {
  QFrame* TB_CompVert = nullptr;
  QToolButton *B_Comp_Print = nullptr, *B_Comp_Prem_Img = nullptr, *B_Comp_Img_Prec = nullptr,
              *B_Comp_Anime = nullptr, *B_Comp_Img_Suiv = nullptr, *B_Comp_Last_Img = nullptr;
  // EnableComparisonLoad() uses B_Comp_Load without a null test, so the button must be built
  // before the measurement model can make that call.
  QToolButton *B_Comp_Load = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr,
              *SpeedButton5 = nullptr, *SpeedButton10 = nullptr, *SpeedButton7 = nullptr,
              *SpeedButton6 = nullptr, *B_Vertical = nullptr, *B_Horizontal = nullptr;
};

// The four B_Mode buttons stand side by side in the MainButton table at 22 to 25, so B_Mode[2] is
// found at 24. Moving one there breaks this run.
struct ReportPageWidgets {
  QFrame* TB_Rapport = nullptr;
  QToolButton *B_Rapport_Print = nullptr, *B_Rapport_PrintDown = nullptr, *B_Rapport_Load = nullptr,
              *B_Rapport_Save = nullptr, *B_Rapport_RAZ = nullptr;
  // The print modes B_Mode0 to B_Mode3, built on the analysis tool bar and moved here.
  std::array<QToolButton*, 4> B_Mode{};
};

struct VideoPageWidgets {
  QFrame *TB_Video = nullptr, *P_Video_Dyn = nullptr;
  // Of the print pair, B_Video_Print has a MainButton code and B_Video_PrintDown has none.
  QToolButton *B_Video_Print = nullptr, *B_Video_PrintDown = nullptr, *B_VideoLeft = nullptr,
              *B_VideoRight = nullptr;
  QToolButton *B_LoadVideo = nullptr, *B_LoadImg = nullptr, *B_Video_Rec = nullptr,
              *B_Video_StopRec = nullptr, *B_Video_Mesure = nullptr;
};

// The popups of the pages and the drawing areas.
struct MainPopupWidgets {
  QMenu* PopDelete = nullptr;
  // A QAction is not a QWidget, so these entries cannot be handed out by Button() or Bar(); they
  // are enabled or hidden through the action itself.
  QAction *cap_mes_delete = nullptr, *cap_exam_delete = nullptr;
  QMenu* PopPrint = nullptr;
  QAction *popPrintAttach = nullptr, *popPrintReal = nullptr, *popPrintSpecific = nullptr;
  QMenu* PopMesure = nullptr;
  QAction *PopCopieMes = nullptr, *popSaveMes = nullptr, *popConverD = nullptr,
          *popAttached = nullptr, *popExportVideo = nullptr, *PopExportClip = nullptr,
          *PopExportMatrixClip = nullptr, *popFornel = nullptr, *popRealSize = nullptr;
  QMenu* PopPaintBox = nullptr;
  QAction *PopCopiePB = nullptr, *PopSavePB = nullptr, *PopAttachPB = nullptr;
  QMenu* PopGraph = nullptr;
  QAction *PopCopieGraph = nullptr, *PopSaveGraph = nullptr;
};

// The menu bar's headings and items.
struct MainMenuWidgets {
  QMenu *mnuFile = nullptr, *mnuUtil = nullptr, *mnuStat = nullptr, *mnuParametres = nullptr,
        *mnuAide = nullptr;
  QAction *mnuPres = nullptr, *mnuBilan = nullptr, *mnuNormes = nullptr, *mnuPath = nullptr,
          *mnuProf = nullptr, *mnuTypes = nullptr, *mnuCondition = nullptr, *mnuTest = nullptr,
          *mnuQuit = nullptr;
  QAction *mnuExport = nullptr, *mnuImport = nullptr, *mnuPubli = nullptr;
  // The charts and the patient lists, in the order of their Tags.
  std::array<QAction*, 4> mnuStatCharts{};
  // Valid indices are 0 to 2, one fewer than for the charts above.
  std::array<QAction*, 3> mnuPatLists{};
  QAction *mnuParam = nullptr, *mnuAgenda = nullptr, *mnuCabinet = nullptr, *mnuDroits = nullptr,
          *mnuLangue = nullptr;
  QAction *mnuSommaire = nullptr, *mnuSearch = nullptr, *mnuAnrep = nullptr, *mnuNews = nullptr,
          *mnuPropos = nullptr;
};

// Holds plain pointers: destroying the struct deletes no control, and deleting a control leaves
// its pointer here dangling. KeepViewControls() makes second copies of many of them, so a control
// that is replaced has to be renewed in both places.
struct MainWindowWidgets {
  PatientPageWidgets patient;
  ExamPageWidgets exam;
  AcquisitionPageWidgets acquisition;
  AnalysisPageWidgets analysis;
  SequencePageWidgets sequence;
  GraphPageWidgets graph;
  ComparisonPageWidgets comparison;
  ReportPageWidgets report;
  VideoPageWidgets video;
  MainPopupWidgets popups;
  MainMenuWidgets menus;
};

}  // namespace vard99
