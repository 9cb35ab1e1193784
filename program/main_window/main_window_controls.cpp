/*
 * Creates the controls of the patient, examination, acquisition and analysis pages at fixed
 * positions and stores their pointers in the window's widget structs. BuildMainWindowControls
 * comes first and leaves the first three pages out of edit mode. The other public functions work
 * on those stored pointers: they tint the required fields, switch a page between viewing and
 * editing, fit the controls to the window's size and close the gaps in the acquisition page's
 * button column. Parent widgets own all the controls, so the structs hold plain pointers.
 */
#include "main_window/main_window_controls.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "platform/paint_box.h"
#include "shell/configuration.h"
#include "main_window/key_combo.h"
#include "shell/masked_edit.h"
#include "measurements/t_mesures.h"
#include "main_window/tfm_vard_main.h"

namespace vard99 {

namespace {

constexpr QRgb kRequiredFieldColour = 0xFFFFE0B0;  // a light apricot, readable in both styles
// A starting width only: each page builder resizes its buttons after Button() has made them.
constexpr int kButtonWidth = 170;
constexpr int kButtonHeight = 28;
constexpr int kRowHeight = 30;
// Buttons in this panel are 16 narrower, 244, which leaves 8 on either side.
constexpr int kAcqInfosWidth = 260;
// The acquisition page's column of buttons, top to bottom.
constexpr int kAcqButtonsTop = 28;
// The button height of 28 and a gap of 4.
constexpr int kAcqButtonStep = 32;
// The pointer to member lets one table serve both for creating the buttons and for stacking them
// again later.
struct AcquisitionButton {
  QPushButton* AcquisitionPageWidgets::*member;
  const char* name;
  const char* caption;
};
// The order is the order on screen. B_Remote is entry 10, counted from 0, and BuildAcquisitionPage
// uses that 10 to place the port light, so inserting an entry above it means changing that number
// too.
constexpr AcquisitionButton kAcquisitionButtons[] = {
    {&AcquisitionPageWidgets::B_Mes_New, "B_Mes_New", "Nouvelle mesure"},
    {&AcquisitionPageWidgets::B_Mes_Ok, "B_Mes_Ok", "Acquisition"},
    {&AcquisitionPageWidgets::B_Mes_Cancel, "B_Mes_Cancel", "Annuler"},
    {&AcquisitionPageWidgets::B_Pause, "B_Pause", "Pause"},
    {&AcquisitionPageWidgets::B_Mes_Test, "B_Mes_Test", "Test plate-forme"},
    {&AcquisitionPageWidgets::btLive, "btLive", "Direct"},
    {&AcquisitionPageWidgets::btElectro, "btElectro", "Électro"},
    {&AcquisitionPageWidgets::B_BarGraph, "B_BarGraph", "Barographe"},
    {&AcquisitionPageWidgets::B_Mes_Load, "B_Mes_Load", "Charger"},
    {&AcquisitionPageWidgets::B_Mes_Del, "B_Mes_Del", "Supprimer"},
    {&AcquisitionPageWidgets::B_Remote, "B_Remote", "Télécommande"},
    {&AcquisitionPageWidgets::B_Mes_Zoom, "B_Mes_Zoom", "Zoom +"},
    {&AcquisitionPageWidgets::B_ZoomDown, "B_ZoomDown", "Zoom -"},
    {&AcquisitionPageWidgets::btSave2File, "btSave2File", "Enregistrer"}};
// The panel ends at 8 + 260 = 268, so the drawing starts 19 to the right of it.
constexpr int kDrawingLeft = 287;
constexpr int kDrawingTop = 8;

// Creates a named control; the position is relative to the parent, which also owns it.
template <typename Control>
Control* Make(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* control = new Control(parent);
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(x, y, w, h);
  return control;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, int x, int y) {
  auto* button = Make<QPushButton>(parent, name, x, y, kButtonWidth, kButtonHeight);
  button->setText(caption);
  return button;
}

QFrame* Panel(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* panel = Make<QFrame>(parent, name, x, y, w, h);
  panel->setFrameShape(QFrame::StyledPanel);
  return panel;
}

QLabel* Label(QWidget* parent, const char* name, const QString& caption, int x, int y, int w = 90) {
  auto* label = Make<QLabel>(parent, name, x, y, w, 22);
  label->setText(caption);
  return label;
}

// A caption and its field on one row of a panel.
template <typename Field>
Field* Row(QWidget* panel, const char* label, const char* name, const QString& caption, int row,
           int width = 200, QLabel** captionLabel = nullptr) {
  // Row 2 starts at 8 + 2 * 30 = 68. The caption takes x 8 to 98 and the field starts at 104; a
  // field 24 high leaves 6 before the next row.
  QLabel* made = Label(panel, label, caption, 8, 8 + row * kRowHeight);
  // Handed out only to callers that need the caption later; otherwise it can still be found by its
  // object name.
  if (captionLabel != nullptr) *captionLabel = made;
  return Make<Field>(panel, name, 104, 8 + row * kRowHeight, width, 24);
}

// A masked edit on a row of a panel, as Row does for the other fields.
MaskedEdit* MaskedRow(QWidget* panel, const char* label, const char* name, const QString& caption,
                      int row, MaskedEdit::Kind kind, int width, QLabel** captionLabel = nullptr) {
  QLabel* made = Label(panel, label, caption, 8, 8 + row * kRowHeight);
  if (captionLabel != nullptr) *captionLabel = made;
  // Make cannot be used here, as it passes only the parent to the constructor, while a masked edit
  // also takes its kind and the configured date format.
  auto* edit = new MaskedEdit(kind, panel, Config().ShortDateFormat);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(104, 8 + row * kRowHeight, width, 24);
  return edit;
}

// Two columns of panels, each 486 wide, with a line of buttons below. PlaceMainWindowControls
// later changes the widths and the horizontal places but keeps the heights and rows set here.
void BuildPatientPage(QWidget* page, PatientPageWidgets& p) {
  p.P_Pat1 = Panel(page, "P_Pat1", 16, 8, 486, 250);
  QFrame* identity = p.P_Pat1;
  p.T_Nom = Row<QLineEdit>(identity, "lPatNom", "T_Nom", QStringLiteral("Nom"), 0, 280);
  p.T_Prenom = Row<QLineEdit>(identity, "lPatPrenom", "T_Prenom", QStringLiteral("Prénom"), 1, 280);
  p.T_BirthDT = MaskedRow(identity, "lPatDateNais", "T_BirthDT", QStringLiteral("Né(e) le"), 2,
                          MaskedEdit::Kind::Date, 110, &p.lPatDateNais);
  // Shares row 2 with the birth date, whose field ends at 104 + 110 = 214. It is created empty.
  p.lPatAge = Label(identity, "lPatAge", {}, 222, 8 + 2 * kRowHeight, 90);
  p.T_LieuNais = Row<QLineEdit>(identity, "lPatLieuNais", "T_LieuNais", QStringLiteral("à"), 3, 280,
                                &p.lPatLieuNais);
  p.T_Sex = Row<QComboBox>(identity, "lPatSexe", "T_Sex", QStringLiteral("Sexe"), 4, 60);
  p.T_Sex->setEditable(true);
  // An editable combo box completes what is typed from its list by default; this turns that off
  // for the one-letter field.
  p.T_Sex->setCompleter(nullptr);
  p.T_Sex->lineEdit()->setMaxLength(1);  // the one letter the field holds
  p.T_Sex->addItems({QStringLiteral("M"), QStringLiteral("F")});
  p.T_Prof = Row<QComboBox>(identity, "lPatProf", "T_Prof", QStringLiteral("Profession"), 5, 280);
  p.T_Prof->setEditable(true);
  Label(identity, "lPatUse", QStringLiteral("Praticien"), 8, 8 + 6 * kRowHeight);
  // Built by hand instead of with Row, but on the same grid: row 6, field at 104.
  p.T_Pat_Use = Make<KeyCombo>(identity, "T_Pat_Use", 104, 8 + 6 * kRowHeight, 280, 24);
  p.T_DateCreat = MaskedRow(identity, "lPatDateCreat", "T_DateCreat", QStringLiteral("Créé le"), 7,
                            MaskedEdit::Kind::Date, 110);
  // Read-only from the start, and SetPageEditMode does not touch it, so editing a patient leaves
  // it locked. The same holds for T_NO.
  p.T_DateCreat->setReadOnly(true);
  // Also on row 2, at the right: it ends at 390 + 88 = 478, 8 short of the panel's edge. Its label
  // ends at 384, 6 before it.
  p.T_NO = Make<QLineEdit>(identity, "T_NO", 390, 8 + 2 * kRowHeight, 88, 24);
  p.T_NO->setReadOnly(true);
  p.lPatDossier =
      Label(identity, "lPatDossier", QStringLiteral("Dossier"), 330, 8 + 2 * kRowHeight, 54);

  p.P_Pat2 = Panel(page, "P_Pat2", 16, 268, 486, 200);
  Label(p.P_Pat2, "lPatNote", QStringLiteral("Note"), 8, 4);
  p.TM_Note = Make<QPlainTextEdit>(p.P_Pat2, "TM_Note", 8, 28, 470, 164);
  // The lines copied to the clipboard pass through this memo.
  p.ClipMemo = Make<QPlainTextEdit>(page, "ClipMemo", 0, 0, 10, 10);
  // Hidden explicitly, so it stays out of sight when its page is shown.
  p.ClipMemo->hide();

  p.P_Pat3 = Panel(page, "P_Pat3", 526, 8, 486, 250);
  QFrame* address = p.P_Pat3;
  p.T_Adresse =
      Row<QLineEdit>(address, "lPatAdresse", "T_Adresse", QStringLiteral("Adresse"), 0, 280);
  p.T_CP = Row<QLineEdit>(address, "lPatCP", "T_CP", QStringLiteral("Code postal"), 1, 80);
  p.T_Ville = Row<QComboBox>(address, "lPatVille", "T_Ville", QStringLiteral("Ville"), 2, 280);
  p.T_Ville->setEditable(true);
  p.T_TelPrv =
      Row<QLineEdit>(address, "lPatTel", "T_TelPrv", QStringLiteral("Tél."), 3, 160, &p.lPatTel);
  // Lies over the right part of the "Tél." caption, which runs from 8 to 98. It is made after that
  // caption and is therefore drawn above it. "bureau" is placed the same way on the next row.
  p.lPatPrive = Label(address, "lPatPrive", QStringLiteral("privé"), 44, 8 + 3 * kRowHeight, 56);
  p.T_TelOff = Row<QLineEdit>(address, "lPatTel2", "T_TelOff", QStringLiteral("Tél."), 4, 160);
  p.lPatBureau = Label(address, "lPatBureau", QStringLiteral("bureau"), 44, 8 + 4 * kRowHeight, 56);
  p.T_Mobile = Row<QLineEdit>(address, "lPatMobile", "T_Mobile", QStringLiteral("Mobile"), 5, 160);
  p.T_Mail = Row<QLineEdit>(address, "lPatMail", "T_Mail", QStringLiteral("E-mail"), 6, 280);

  p.P_Pat4 = Panel(page, "P_Pat4", 526, 268, 486, 110);
  QFrame* body = p.P_Pat4;
  p.T_Poids =
      Row<QLineEdit>(body, "lPatPoids", "T_Poids", QStringLiteral("Poids"), 0, 70, &p.lPatPoids);
  // Created without text, just right of the field, which ends at 174; lPatm does the same for the
  // height.
  p.lPatKG = Label(body, "lPatKG", {}, 180, 8, 40);
  p.T_Taille = MaskedRow(body, "lPatTaille", "T_Taille", QStringLiteral("Taille"), 1,
                         MaskedEdit::Kind::Height, 70, &p.lPatTaille);
  p.lPatm = Label(body, "lPatm", {}, 180, 8 + kRowHeight, 40);
  p.T_Pointure = MaskedRow(body, "lPatPointure", "T_Pointure", QStringLiteral("Pointure"), 2,
                           MaskedEdit::Kind::ShoeSize, 70, &p.lPatPointure);
  p.lWeight = Label(body, "lWeight", {}, 230, 8, 248);
  // Label gives a height of 22; this makes room for a wrapped text beside all three rows of the
  // panel, whose height is 110.
  p.lWeight->resize(248, 88);
  p.lWeight->setWordWrap(true);
  p.lWeight->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  p.lWeight->setStyleSheet(QStringLiteral("color: #c00000;"));

  const std::tuple<QPushButton * PatientPageWidgets::*, const char*, const char*> buttons[] = {
      {&PatientPageWidgets::B_Pat_Load, "B_Pat_Load", "Charger"},
      {&PatientPageWidgets::B_Pat_New, "B_Pat_New", "Nouveau"},
      {&PatientPageWidgets::B_Pat_Modif, "B_Pat_Modif", "Modifier"},
      {&PatientPageWidgets::B_Pat_Del, "B_Pat_Del", "Supprimer"},
      {&PatientPageWidgets::B_Pat_OK, "B_Pat_OK", "Valider"},
      {&PatientPageWidgets::B_Pat_Cancel, "B_Pat_Cancel", "Annuler"},
      {&PatientPageWidgets::B_Pat_Print, "B_Pat_Print", "Imprimer"},
      {&PatientPageWidgets::B_ListPat_Print, "B_ListPat_Print", "Liste des patients"}};
  // Each button is 118 wide with a gap of 6. The eighth starts at 16 + 7 * 124 = 884 and ends at
  // 1002.
  int x = 16;
  for (const auto& [member, name, caption] : buttons) {
    p.*member = Button(page, name, QString::fromUtf8(caption), x, 484);
    (p.*member)->resize(118, kButtonHeight);
    x += 124;
  }
}

// Creates the tool bar and its nine buttons; the page's remaining space is left to the examination
// record.
void BuildExaminationPage(QWidget* page, ExamPageWidgets& e) {
  const std::tuple<QPushButton * ExamPageWidgets::*, const char*, const char*> buttons[] = {
      {&ExamPageWidgets::B_Exa_Load, "B_Exa_Load", "Charger"},
      {&ExamPageWidgets::B_Exa_New, "B_Exa_New", "Nouveau"},
      {&ExamPageWidgets::B_Exa_Modif, "B_Exa_Modif", "Modifier"},
      {&ExamPageWidgets::B_Exa_Del, "B_Exa_Del", "Supprimer"},
      {&ExamPageWidgets::B_Exa_OK, "B_Exa_OK", "Valider"},
      {&ExamPageWidgets::B_Exa_Cancel, "B_Exa_Cancel", "Annuler"},
      {&ExamPageWidgets::B_Notes, "B_Notes", "Notes"},
      {&ExamPageWidgets::B_Exa_Print, "B_Exa_Print", "Imprimer"},
      {&ExamPageWidgets::B_Exa_Docs, "B_Exa_Docs", "Documents"}};
  // The tool bar stands above the examination record docked under it; it takes the
  // focus before Validate and Cancel, so that the record's lists are left first.
  e.TB_Examen = Panel(page, "TB_Examen", 8, 4, 1000, kExamToolBarHeight - 8);
  // A frame refuses the focus by default, so without this setFocus on the bar would have no effect
  // and the record's lists would keep it.
  e.TB_Examen->setFocusPolicy(Qt::StrongFocus);
  int x = 8;
  for (const auto& [member, name, caption] : buttons) {
    e.*member = Button(e.TB_Examen, name, QString::fromUtf8(caption), x, 4);
    (e.*member)->resize(104, kButtonHeight);
    x += 110;
  }
  // The documents button's caption is "*" while the examination has documents, empty
  // otherwise: its icon and hint say what it is.
  e.B_Exa_Docs->setText(QString());
  // The loop has given this button the caption "Documents", so the caption is cleared and the icon
  // set only after it.
  e.B_Exa_Docs->setIcon(e.B_Exa_Docs->style()->standardIcon(QStyle::SP_FileDialogContentsView));
  e.B_Exa_Docs->setToolTip(QStringLiteral("Documents liés"));
}

// The buttons and the note in the panel at the left, the drawing beside it.
void BuildAcquisitionPage(QWidget* page, AcquisitionPageWidgets& a) {
  a.P_AcqInfos = Panel(page, "P_AcqInfos", 8, 8, kAcqInfosWidth, 720);
  QFrame* infos = a.P_AcqInfos;
  a.cap_Mesure_New =
      Label(infos, "cap_Mesure_New", QStringLiteral("Acquisition"), 8, 4, kButtonWidth);
  // y runs on through the whole function. After fourteen buttons it is 28 + 14 * 32 = 476, where
  // the read-outs start, so another button moves everything below it down.
  int y = kAcqButtonsTop;
  for (const auto& [member, name, caption] : kAcquisitionButtons) {
    a.*member = Button(infos, name, QString::fromUtf8(caption), 8, y);
    (a.*member)->resize(kAcqInfosWidth - 16, kButtonHeight);
    y += kAcqButtonStep;
  }
  a.B_Remote->setCheckable(true);
  // SetPageEditMode does not handle these three, so other code has to enable them when an
  // acquisition can use them.
  for (QWidget* idle : {a.B_Pause, a.B_Mes_Ok, a.B_Mes_Cancel}) idle->setEnabled(false);
  // Their rows stay empty until StackAcquisitionButtons closes the column up.
  for (QWidget* hidden : {a.B_Mes_Zoom, a.B_ZoomDown, a.btSave2File}) hidden->hide();
  // The remote port's state beside its button: grey while closed.
  a.shPortOpen =
      Make<QFrame>(infos, "shPortOpen", kAcqInfosWidth - 30, 10 * kAcqButtonStep + 34, 14, 14);
  // A frame does not paint its palette's background on its own; without this the light's colour
  // would not show.
  a.shPortOpen->setAutoFillBackground(true);
  a.shPortOpen->setPalette(QPalette(QColor(128, 128, 128)));
  // Must follow the loop, which made the button 244 wide. At 216 it ends at 224, which clears the
  // light standing at 230.
  a.B_Remote->resize(kAcqInfosWidth - 44, kButtonHeight);
  // The posture reading during posture acquisitions.
  const std::tuple<QLineEdit * AcquisitionPageWidgets::*, const char*, const char*> readOuts[] = {
      {&AcquisitionPageWidgets::ePoids, "ePoids", "Poids"},
      {&AcquisitionPageWidgets::eInclinaison, "eInclinaison", "Inclinaison"},
      {&AcquisitionPageWidgets::eDeport, "eDeport", "Déport"}};
  int x = 8;
  for (const auto& [member, name, caption] : readOuts) {
    // The label is named after its field, "lePoids" for ePoids. The temporary string lives until
    // the call returns, and Make has copied the name into a QString by then.
    Label(infos, (std::string("l") + name).c_str(), QString::fromUtf8(caption), x, y, 78);
    a.*member = Make<QLineEdit>(infos, name, x, y + 18, 76, 24);
    (a.*member)->setReadOnly(true);
    x += 82;
  }
  // Passes the read-outs: label at 476, field from 494 to 518, and y becomes 524. The note then
  // takes 552 to 692, inside the panel's 720.
  y += 48;
  Label(infos, "lNote", QStringLiteral("Note"), 8, y + 4);
  a.ed_Note = Make<QPlainTextEdit>(infos, "ed_Note", 8, y + 28, kAcqInfosWidth - 16, 140);

  a.pDessin1 = Make<QFrame>(page, "pDessin1", kDrawingLeft, kDrawingTop, 480, 480);
  // Fills its frame exactly; PlaceMainWindowControls resizes both so that they stay equal.
  a.pbDessin1 = Make<platform::PaintBox>(a.pDessin1, "pbDessin1", 0, 0, 480, 480);
  a.P_EdynExam = Panel(page, "P_EdynExam", kDrawingLeft, 500, 700, 40);
  a.P_EdynExam->hide();
  a.P_EdynMes = Panel(page, "P_EdynMes", kDrawingLeft, 544, 700, 40);
  a.P_EdynMes->hide();
}

// Creates the first buttons of the page in a plain line. BuildAnalysisControls then moves them,
// except b_export, into the bars and panels where they belong.
void BuildAnalysisPage(QWidget* page, AnalysisPageWidgets& a) {
  const std::tuple<QPushButton * AnalysisPageWidgets::*, const char*, const char*> buttons[] = {
      {&AnalysisPageWidgets::B_AnaZone, "B_AnaZone", "Zones"},
      {&AnalysisPageWidgets::B_Ana12Zone, "B_Ana12Zone", "12 zones"},
      {&AnalysisPageWidgets::B_DoraComp, "B_DoraComp", "Comparer"},
      {&AnalysisPageWidgets::B_AnaLat, "B_AnaLat", "Latéralité"},
      {&AnalysisPageWidgets::B_Vevov, "B_Vevov", "Repères"},
      {&AnalysisPageWidgets::b_export, "b_export", "Referto"},
      {&AnalysisPageWidgets::B_Ana_Video, "B_Ana_Video", "Vidéo"}};
  int x = 16;
  for (const auto& [member, name, caption] : buttons) {
    a.*member = Button(page, name, QString::fromUtf8(caption), x, 8);
    (a.*member)->resize(104, kButtonHeight);
    x += 110;
  }
  // Append keeps this state, so the two that are moved to the column are still hidden there.
  for (QWidget* hidden : {a.B_Vevov, a.b_export, a.B_Ana_Video}) hidden->hide();
  a.B_DoraComp->setToolTip(QStringLiteral("Comparaison données podographiques"));
}

// Null entries are skipped, so a page's list may name a control that has not been created.
void EnableAll(std::initializer_list<QWidget*> controls, bool on) {
  for (QWidget* control : controls)
    if (control != nullptr) control->setEnabled(on);
}

void ReadOnlyNote(QPlainTextEdit* note, bool readOnly) {
  if (note == nullptr) return;
  note->setReadOnly(readOnly);
  QPalette palette = note->palette();
  // Qt leaves the text colour of a read-only memo unchanged, so it is greyed here. A read-only
  // memo can still be scrolled and copied from, unlike a disabled one.
  palette.setColor(QPalette::Text, readOnly ? QColor(128, 128, 128) : QColor(Qt::black));
  note->setPalette(palette);
}

}  // namespace

// Returns the acquisition page's drawing surface to the caller. Call it once, before the other
// functions here, since several of them use the stored pointers without a null check.
platform::PaintBox* BuildMainWindowControls(TfmVardMain& window) {
  MainWindowWidgets& widgets = window.Widgets();
  BuildPatientPage(window.Page(kPagePatient), widgets.patient);
  BuildExaminationPage(window.Page(kPageExamen), widgets.exam);
  BuildAcquisitionPage(window.Page(kPageAcquisition), widgets.acquisition);
  BuildAnalysisPage(window.Page(kPageAnalyse), widgets.analysis);
  // After the build, because the switch works on the controls just made. The analysis page is not
  // listed, as SetPageEditMode has no case for it.
  for (int page : {kPagePatient, kPageExamen, kPageAcquisition}) SetPageEditMode(window, false, page);
  return widgets.acquisition.pbDessin1;
}

// Can be called again when the plate family changes, as each of the six fields gets its colour set
// on every call.
void MarkRequiredPatientFields(TfmVardMain& window, PlateFamilyCode family) {
  // "Les champs en couleur sont obligatoires !" names the fields by their colour: those
  // the validation asks for are tinted, the others keep the style's own.
  const bool namesOnly = family == PlateFamilyCode::Single;
  const PatientPageWidgets& p = window.Widgets().patient;
  // The flag marks the fields that are required for every family. The others are required for
  // every family but Single.
  const std::pair<QWidget*, bool> fields[] = {{p.T_Nom, true},       {p.T_Prenom, true},
                                              {p.T_Poids, false},    {p.T_Taille, false},
                                              {p.T_Pointure, false}, {p.T_BirthDT, false}};
  for (const auto& [field, named] : fields) {
    // For Single, T_Poids gives false || false, so it is not tinted, and T_Nom gives false ||
    // true, so it is. For another family the first term is already true and all six are tinted.
    const bool required = !namesOnly || named;
    QPalette palette = field->palette();
    // A field that is no longer required gets the style's standard base colour back; otherwise the
    // tint of an earlier call would remain.
    palette.setColor(QPalette::Base, required ? QColor(kRequiredFieldColour)
                                              : field->style()->standardPalette().color(QPalette::Base));
    field->setPalette(palette);
  }
}

// With on true the fields, Validate and Cancel are usable and the commands that open, print or
// delete a record are not; with on false it is the reverse. Other page numbers change nothing.
void SetPageEditMode(TfmVardMain& window, bool on, int page) {
  const MainWindowWidgets& w = window.Widgets();
  switch (page) {
    case kPagePatient: {
      const PatientPageWidgets& p = w.patient;
      // T_Pat_Use is not in this list, so its state is not changed here.
      EnableAll({p.T_Sex, p.T_Prof, p.T_Adresse, p.T_BirthDT, p.T_LieuNais, p.T_CP, p.T_Nom,
                 p.T_Poids, p.T_Pointure, p.T_Prenom, p.T_Taille, p.T_TelOff, p.T_Mobile, p.T_Mail,
                 p.T_TelPrv, p.T_Ville, p.B_Pat_Cancel, p.B_Pat_OK},
                on);
      EnableAll(
          {p.B_Pat_Load, p.B_Pat_Modif, p.B_Pat_New, p.B_Pat_Del, p.B_Pat_Print, p.B_ListPat_Print},
          !on);
      // The note is made read-only, not disabled, which keeps a long text scrollable while the
      // patient is only viewed.
      ReadOnlyNote(p.TM_Note, !on);
      break;
    }
    case kPageExamen: {
      const ExamPageWidgets& e = w.exam;
      EnableAll({e.B_Exa_Cancel, e.B_Exa_OK}, on);
      EnableAll({e.B_Exa_Load, e.B_Exa_Modif, e.B_Exa_New, e.B_Exa_Del, e.B_Notes, e.B_Exa_Print,
                 e.B_Exa_Docs},
                !on);
      break;
    }
    case kPageAcquisition: {
      const AcquisitionPageWidgets& a = w.acquisition;
      // Only commands are switched here: they are blocked while on is true. New, Acquisition,
      // Cancel and Pause are left to other code.
      EnableAll({a.B_Mes_Test, a.B_Mes_Del, a.btElectro, a.btLive, a.B_BarGraph, a.B_Mes_Load},
                !on);
      break;
    }
    default:
      break;
  }
}

// Fits the controls to a page area of w by h. It needs the built controls and the window's
// measures, because the drawing's shape depends on the current slot.
void PlaceMainWindowControls(TfmVardMain& window, int w, int h) {
  const Configuration& config = Config();
  const PatientPageWidgets& patient = window.Widgets().patient;
  const AcquisitionPageWidgets& acquisition = window.Widgets().acquisition;
  // Width of one column. For w = 1024 it is 486, the width used when building. The left column
  // starts at 16 and the right one at p + 24, which leaves 8 between them and about 28 at the
  // right.
  const int p = (w - 52) / 2;
  QWidget* pat1 = patient.P_Pat1;
  QWidget* pat2 = patient.P_Pat2;
  pat1->resize(p, pat1->height());
  pat2->resize(p, pat2->height());
  // The panels are sized before the fields, because some field widths below are read from them.
  for (QWidget* panel : {patient.P_Pat3, patient.P_Pat4})
    panel->setGeometry(p + 24, panel->y(), p, panel->height());
  // Stretches a field so that it ends margin short of the column's right edge, and returns the new
  // width. T_Pat_Use starts at 104, so with p = 486 and margin 8 it becomes 374.
  const auto widthTo = [&](QWidget* field, int margin) {
    field->resize(p - margin - field->x(), field->height());
    return field->width();
  };
  QWidget* number = patient.T_NO;
  // The number keeps 8 to the edge. Its label is placed from the number's new x, so the number has
  // to move first.
  number->move(p - 8 - number->width(), number->y());
  QWidget* numberLabel = patient.lPatDossier;
  numberLabel->move(number->x() - 6 - numberLabel->width(), numberLabel->y());
  const int useWidth = widthTo(patient.T_Pat_Use, 8);
  const int nameWidth = widthTo(patient.T_Nom, 10);
  const auto setWidth = [](QWidget* field, int width) { field->resize(width, field->height()); };
  // These fields start at the same x as the ones measured above, so copying the width lines up
  // their right ends.
  setWidth(patient.T_Prenom, nameWidth);
  setWidth(patient.T_LieuNais, useWidth);
  setWidth(patient.T_Prof, useWidth);
  setWidth(patient.T_Adresse, patient.P_Pat3->width() - 16);
  setWidth(patient.T_Ville, patient.T_Adresse->width() - patient.T_Ville->x() + 8);
  setWidth(patient.TM_Note, pat2->width() - 16);

  const int infos = acquisition.P_AcqInfos->width();
  QWidget* drawing = acquisition.pDessin1;
  const TMesures* mesures = window.Mesures();
  const TMesureSlot& slot = mesures->Slot(mesures->CurrentSlot);
  // Either one is enough: a walkway measure in the current slot is drawn wide even if the
  // configured plate is of another family.
  const bool wide = slot.Kind == MeasureKind::Walkway || IsWalkwayFamily(config.PlateFamily);
  if (wide) {
    const int width = w - infos - 48;
    // For w = 1024 and a panel of 260 the width is 716. The height is then 716 / 2 = 358 for a
    // short walkway whose slot has AcqKey 0, and 716 / 3 = 238 otherwise.
    const bool half = config.PlateFamily == PlateFamilyCode::ShortWalkway && slot.AcqKey == 0;
    drawing->setGeometry(kDrawingLeft, drawing->y(), width, width / (half ? 2 : 3));
  } else {
    // The largest square that fits. With w = 1024 and h = 700 the limits are 664 and 700 - 8 - 100
    // = 592, so the side is 592.
    const int side = std::min(w - infos - 100, h - drawing->y() - 100);
    drawing->setGeometry(kDrawingLeft, drawing->y(), side, side);
  }
  // The surface sits in the frame without a layout, so it does not follow the frame's size on its
  // own.
  acquisition.pbDessin1->resize(drawing->size());
  for (QWidget* panel : {acquisition.P_EdynExam, acquisition.P_EdynMes})
    setWidth(panel, w - infos - 48);
}

// Closes the gaps that hidden buttons leave. Call it again after showing or hiding one of them; it
// changes places, not visibility.
void StackAcquisitionButtons(TfmVardMain& window) {
  const AcquisitionPageWidgets& a = window.Widgets().acquisition;
  // Nothing to stack before the page has been built.
  if (a.P_AcqInfos == nullptr) return;
  int y = kAcqButtonsTop;
  for (const auto& entry : kAcquisitionButtons) {
    QWidget* button = a.*entry.member;
    // isHidden, not isVisible: while another page is in front, isVisible is false for every button
    // and none would be placed. If B_Mes_Test is hidden, btLive moves from 188 up to 156 and the
    // rest follow.
    if (button->isHidden()) continue;
    button->move(button->x(), y);
    // The port light follows its button at the offset used when building: the button at 28 + 10 *
    // 32 = 348, the light at 354.
    if (button == a.B_Remote) a.shPortOpen->move(a.shPortOpen->x(), y + 6);
    y += kAcqButtonStep;
  }
}

}  // namespace vard99
