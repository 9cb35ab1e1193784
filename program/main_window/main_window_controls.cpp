#include "main_window/main_window_controls.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>
#include <string_view>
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
constexpr int kButtonWidth = 170;
constexpr int kButtonHeight = 28;
constexpr int kRowHeight = 30;
constexpr int kAcqInfosWidth = 260;
// The acquisition page's column of buttons, top to bottom.
constexpr int kAcqButtonsTop = 28;
constexpr int kAcqButtonStep = 32;
constexpr std::pair<const char*, const char*> kAcquisitionButtons[] = {
    {"B_Mes_New", "Nouvelle mesure"},   {"B_Mes_Ok", "Acquisition"},
    {"B_Mes_Cancel", "Annuler"},        {"B_Pause", "Pause"},
    {"B_Mes_Test", "Test plate-forme"}, {"btLive", "Direct"},
    {"btElectro", "Électro"},           {"B_BarGraph", "Barographe"},
    {"B_Mes_Load", "Charger"},          {"B_Mes_Del", "Supprimer"},
    {"B_Remote", "Télécommande"},       {"B_Mes_Zoom", "Zoom +"},
    {"B_ZoomDown", "Zoom -"},           {"btSave2File", "Enregistrer"}};
constexpr int kDrawingLeft = 287;
constexpr int kDrawingTop = 8;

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
           int width = 200) {
  Label(panel, label, caption, 8, 8 + row * kRowHeight);
  return Make<Field>(panel, name, 104, 8 + row * kRowHeight, width, 24);
}

// A masked edit on a row of a panel, as Row does for the other fields.
MaskedEdit* MaskedRow(QWidget* panel, const char* label, const char* name, const QString& caption,
                      int row, MaskedEdit::Kind kind, int width, int x = 104) {
  if (label != nullptr) Label(panel, label, caption, 8, 8 + row * kRowHeight);
  auto* edit = new MaskedEdit(kind, panel, Config().ShortDateFormat);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(x, 8 + row * kRowHeight, width, 24);
  return edit;
}

void BuildPatientPage(QWidget* page) {
  QFrame* identity = Panel(page, "P_Pat1", 16, 8, 486, 250);
  Row<QLineEdit>(identity, "lPatNom", "T_Nom", QStringLiteral("Nom"), 0, 280);
  Row<QLineEdit>(identity, "lPatPrenom", "T_Prenom", QStringLiteral("Prénom"), 1, 280);
  MaskedRow(identity, "lPatDateNais", "T_BirthDT", QStringLiteral("Né(e) le"), 2,
            MaskedEdit::Kind::Date, 110);
  Label(identity, "lPatAge", {}, 222, 8 + 2 * kRowHeight, 90);
  Row<QLineEdit>(identity, "lPatLieuNais", "T_LieuNais", QStringLiteral("à"), 3, 280);
  auto* sex = Row<QComboBox>(identity, "lPatSexe", "T_Sex", QStringLiteral("Sexe"), 4, 60);
  sex->setEditable(true);
  sex->setCompleter(nullptr);
  sex->lineEdit()->setMaxLength(1);  // the one letter the field holds
  sex->addItems({QStringLiteral("M"), QStringLiteral("F")});
  Row<QComboBox>(identity, "lPatProf", "T_Prof", QStringLiteral("Profession"), 5, 280)
      ->setEditable(true);
  Label(identity, "lPatUse", QStringLiteral("Praticien"), 8, 8 + 6 * kRowHeight);
  Make<KeyCombo>(identity, "T_Pat_Use", 104, 8 + 6 * kRowHeight, 280, 24);
  MaskedRow(identity, "lPatDateCreat", "T_DateCreat", QStringLiteral("Créé le"), 7,
            MaskedEdit::Kind::Date, 110)
      ->setReadOnly(true);
  Make<QLineEdit>(identity, "T_NO", 390, 8 + 2 * kRowHeight, 88, 24)->setReadOnly(true);
  Label(identity, "lPatDossier", QStringLiteral("Dossier"), 330, 8 + 2 * kRowHeight, 54);

  QFrame* note = Panel(page, "P_Pat2", 16, 268, 486, 200);
  Label(note, "lPatNote", QStringLiteral("Note"), 8, 4);
  Make<QPlainTextEdit>(note, "TM_Note", 8, 28, 470, 164);
  // The lines copied to the clipboard pass through this memo.
  Make<QPlainTextEdit>(page, "ClipMemo", 0, 0, 10, 10)->hide();

  QFrame* address = Panel(page, "P_Pat3", 526, 8, 486, 250);
  Row<QLineEdit>(address, "lPatAdresse", "T_Adresse", QStringLiteral("Adresse"), 0, 280);
  Row<QLineEdit>(address, "lPatCP", "T_CP", QStringLiteral("Code postal"), 1, 80);
  Row<QComboBox>(address, "lPatVille", "T_Ville", QStringLiteral("Ville"), 2, 280)
      ->setEditable(true);
  Row<QLineEdit>(address, "lPatTel", "T_TelPrv", QStringLiteral("Tél."), 3, 160);
  Label(address, "lPatPrive", QStringLiteral("privé"), 44, 8 + 3 * kRowHeight, 56);
  Row<QLineEdit>(address, "lPatTel2", "T_TelOff", QStringLiteral("Tél."), 4, 160);
  Label(address, "lPatBureau", QStringLiteral("bureau"), 44, 8 + 4 * kRowHeight, 56);
  Row<QLineEdit>(address, "lPatMobile", "T_Mobile", QStringLiteral("Mobile"), 5, 160);
  Row<QLineEdit>(address, "lPatMail", "T_Mail", QStringLiteral("E-mail"), 6, 280);

  QFrame* body = Panel(page, "P_Pat4", 526, 268, 486, 110);
  Row<QLineEdit>(body, "lPatPoids", "T_Poids", QStringLiteral("Poids"), 0, 70);
  Label(body, "lPatKG", {}, 180, 8, 40);
  MaskedRow(body, "lPatTaille", "T_Taille", QStringLiteral("Taille"), 1, MaskedEdit::Kind::Height,
            70);
  Label(body, "lPatm", {}, 180, 8 + kRowHeight, 40);
  MaskedRow(body, "lPatPointure", "T_Pointure", QStringLiteral("Pointure"), 2,
            MaskedEdit::Kind::ShoeSize, 70);
  auto* weight = Label(body, "lWeight", {}, 230, 8, 248);
  weight->resize(248, 88);
  weight->setWordWrap(true);
  weight->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  weight->setStyleSheet(QStringLiteral("color: #c00000;"));

  const std::pair<const char*, const char*> buttons[] = {
      {"B_Pat_Load", "Charger"},      {"B_Pat_New", "Nouveau"},    {"B_Pat_Modif", "Modifier"},
      {"B_Pat_Del", "Supprimer"},     {"B_Pat_OK", "Valider"},     {"B_Pat_Cancel", "Annuler"},
      {"B_Pat_Print", "Imprimer"},    {"B_ListPat_Print", "Liste des patients"}};
  int x = 16;
  for (const auto& [name, caption] : buttons) {
    Button(page, name, QString::fromUtf8(caption), x, 484)->resize(118, kButtonHeight);
    x += 124;
  }
}

void BuildExaminationPage(QWidget* page) {
  const std::pair<const char*, const char*> buttons[] = {
      {"B_Exa_Load", "Charger"},  {"B_Exa_New", "Nouveau"},  {"B_Exa_Modif", "Modifier"},
      {"B_Exa_Del", "Supprimer"}, {"B_Exa_OK", "Valider"},   {"B_Exa_Cancel", "Annuler"},
      {"B_Notes", "Notes"},       {"B_Exa_Print", "Imprimer"}, {"B_Exa_Docs", "Documents"}};
  // The tool bar stands above the examination record docked under it; it takes the
  // focus before Validate and Cancel, so that the record's lists are left first.
  QFrame* bar = Panel(page, "TB_Examen", 8, 4, 1000, kExamToolBarHeight - 8);
  bar->setFocusPolicy(Qt::StrongFocus);
  int x = 8;
  for (const auto& [name, caption] : buttons) {
    Button(bar, name, QString::fromUtf8(caption), x, 4)->resize(104, kButtonHeight);
    x += 110;
  }
}

// The buttons and the note in the panel at the left, the drawing beside it.
platform::PaintBox* BuildAcquisitionPage(QWidget* page) {
  QFrame* infos = Panel(page, "P_AcqInfos", 8, 8, kAcqInfosWidth, 720);
  Label(infos, "cap_Mesure_New", QStringLiteral("Acquisition"), 8, 4, kButtonWidth);
  int y = kAcqButtonsTop;
  for (const auto& [name, caption] : kAcquisitionButtons) {
    Button(infos, name, QString::fromUtf8(caption), 8, y)->resize(kAcqInfosWidth - 16, kButtonHeight);
    y += kAcqButtonStep;
  }
  infos->findChild<QPushButton*>("B_Remote")->setCheckable(true);
  for (const char* idle : {"B_Pause", "B_Mes_Ok", "B_Mes_Cancel"})
    infos->findChild<QWidget*>(idle)->setEnabled(false);
  for (const char* hidden : {"B_Mes_Zoom", "B_ZoomDown", "btSave2File"})
    infos->findChild<QWidget*>(hidden)->hide();
  // The remote port's state beside its button: grey while closed.
  auto* portState =
      Make<QFrame>(infos, "shPortOpen", kAcqInfosWidth - 30, 10 * kAcqButtonStep + 34, 14, 14);
  portState->setAutoFillBackground(true);
  portState->setPalette(QPalette(QColor(128, 128, 128)));
  infos->findChild<QWidget*>("B_Remote")->resize(kAcqInfosWidth - 44, kButtonHeight);
  // The posture reading during posture acquisitions.
  const std::pair<const char*, const char*> readOuts[] = {
      {"ePoids", "Poids"}, {"eInclinaison", "Inclinaison"}, {"eDeport", "Déport"}};
  int x = 8;
  for (const auto& [name, caption] : readOuts) {
    Label(infos, (std::string("l") + name).c_str(), QString::fromUtf8(caption), x, y, 78);
    Make<QLineEdit>(infos, name, x, y + 18, 76, 24)->setReadOnly(true);
    x += 82;
  }
  y += 48;
  Label(infos, "lNote", QStringLiteral("Note"), 8, y + 4);
  Make<QPlainTextEdit>(infos, "ed_Note", 8, y + 28, kAcqInfosWidth - 16, 140);

  auto* drawing = Make<QFrame>(page, "pDessin1", kDrawingLeft, kDrawingTop, 480, 480);
  auto* box = Make<platform::PaintBox>(drawing, "pbDessin1", 0, 0, 480, 480);
  Panel(page, "P_EdynExam", kDrawingLeft, 500, 700, 40)->hide();
  Panel(page, "P_EdynMes", kDrawingLeft, 544, 700, 40)->hide();
  return box;
}

void BuildAnalysisPage(QWidget* page) {
  const std::pair<const char*, const char*> buttons[] = {
      {"B_AnaZone", "Zones"},     {"B_Ana12Zone", "12 zones"}, {"B_DoraComp", "Comparer"},
      {"B_AnaLat", "Latéralité"}, {"B_Vevov", "Repères"},      {"b_export", "Referto"},
      {"B_Ana_Video", "Vidéo"}};
  int x = 16;
  for (const auto& [name, caption] : buttons) {
    Button(page, name, QString::fromUtf8(caption), x, 8)->resize(104, kButtonHeight);
    x += 110;
  }
  for (const char* hidden : {"B_Vevov", "b_export", "B_Ana_Video"})
    page->findChild<QWidget*>(hidden)->hide();
  page->findChild<QWidget*>("B_DoraComp")
      ->setToolTip(QStringLiteral("Comparaison données podographiques"));
}

void EnableAll(TfmVardMain& window, std::initializer_list<const char*> names, bool on) {
  for (const char* name : names)
    if (auto* control = window.control<QWidget>(name)) control->setEnabled(on);
}

void ReadOnlyNote(QPlainTextEdit* note, bool readOnly) {
  if (note == nullptr) return;
  note->setReadOnly(readOnly);
  QPalette palette = note->palette();
  palette.setColor(QPalette::Text, readOnly ? QColor(128, 128, 128) : QColor(Qt::black));
  note->setPalette(palette);
}

}  // namespace

platform::PaintBox* BuildMainWindowControls(TfmVardMain& window) {
  BuildPatientPage(window.Page(kPagePatient));
  BuildExaminationPage(window.Page(kPageExamen));
  platform::PaintBox* box = BuildAcquisitionPage(window.Page(kPageAcquisition));
  BuildAnalysisPage(window.Page(kPageAnalyse));
  for (int page : {kPagePatient, kPageExamen, kPageAcquisition}) SetPageEditMode(window, false, page);
  return box;
}

void MarkRequiredPatientFields(TfmVardMain& window, PlateFamilyCode family) {
  // "Les champs en couleur sont obligatoires !" names the fields by their colour: those
  // the validation asks for are tinted, the others keep the style's own.
  const bool namesOnly = family == PlateFamilyCode::Single;
  for (const char* name : {"T_Nom", "T_Prenom", "T_Poids", "T_Taille", "T_Pointure", "T_BirthDT"}) {
    auto* field = window.control<QWidget>(name);
    if (field == nullptr) continue;
    const bool required = !namesOnly || std::string_view(name) == "T_Nom" ||
                          std::string_view(name) == "T_Prenom";
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, required ? QColor(kRequiredFieldColour)
                                              : field->style()->standardPalette().color(QPalette::Base));
    field->setPalette(palette);
  }
}

void SetPageEditMode(TfmVardMain& window, bool on, int page) {
  switch (page) {
    case kPagePatient:
      EnableAll(window,
                {"T_Sex", "T_Prof", "T_Adresse", "T_BirthDT", "T_LieuNais", "T_CP", "T_Nom",
                 "T_Poids", "T_Pointure", "T_Prenom", "T_Taille", "T_TelOff", "T_Mobile",
                 "T_Mail", "T_TelPrv", "T_Ville", "B_Pat_Cancel", "B_Pat_OK"},
                on);
      EnableAll(window,
                {"B_Pat_Load", "B_Pat_Modif", "B_Pat_New", "B_Pat_Del", "B_Pat_Print",
                 "B_ListPat_Print"},
                !on);
      ReadOnlyNote(window.control<QPlainTextEdit>("TM_Note"), !on);
      break;
    case kPageExamen:
      EnableAll(window, {"B_Exa_Cancel", "B_Exa_OK"}, on);
      EnableAll(window,
                {"B_Exa_Load", "B_Exa_Modif", "B_Exa_New", "B_Exa_Del", "B_Notes",
                 "B_Exa_Print", "B_Exa_Docs"},
                !on);
      break;
    case kPageAcquisition:
      EnableAll(window,
                {"B_Mes_Test", "B_Mes_Del", "btElectro", "btLive", "B_BarGraph", "B_Mes_Load"},
                !on);
      break;
    default:
      break;
  }
}

void PlaceMainWindowControls(TfmVardMain& window, int w, int h) {
  const Configuration& config = Config();
  const int p = (w - 52) / 2;
  auto* pat1 = window.control<QWidget>("P_Pat1");
  auto* pat2 = window.control<QWidget>("P_Pat2");
  pat1->resize(p, pat1->height());
  pat2->resize(p, pat2->height());
  for (const char* name : {"P_Pat3", "P_Pat4"}) {
    auto* panel = window.control<QWidget>(name);
    panel->setGeometry(p + 24, panel->y(), p, panel->height());
  }
  const auto widthTo = [&](const char* name, int margin) {
    auto* field = window.control<QWidget>(name);
    field->resize(p - margin - field->x(), field->height());
    return field->width();
  };
  auto* number = window.control<QWidget>("T_NO");
  number->move(p - 8 - number->width(), number->y());
  auto* numberLabel = window.control<QWidget>("lPatDossier");
  numberLabel->move(number->x() - 6 - numberLabel->width(), numberLabel->y());
  const int useWidth = widthTo("T_Pat_Use", 8);
  const int nameWidth = widthTo("T_Nom", 10);
  const auto setWidth = [&](const char* name, int width) {
    auto* field = window.control<QWidget>(name);
    field->resize(width, field->height());
  };
  setWidth("T_Prenom", nameWidth);
  setWidth("T_LieuNais", useWidth);
  setWidth("T_Prof", useWidth);
  setWidth("T_Adresse", window.control<QWidget>("P_Pat3")->width() - 16);
  setWidth("T_Ville", window.control<QWidget>("T_Adresse")->width() -
                          window.control<QWidget>("T_Ville")->x() + 8);
  setWidth("TM_Note", pat2->width() - 16);

  const int infos = window.control<QWidget>("P_AcqInfos")->width();
  auto* drawing = window.control<QWidget>("pDessin1");
  const TMesures* mesures = window.Mesures();
  const TMesureSlot& slot = mesures->Slot(mesures->CurrentSlot);
  const bool wide = slot.Kind == MeasureKind::Walkway || IsWalkwayFamily(config.PlateFamily);
  if (wide) {
    const int width = w - infos - 48;
    const bool half = config.PlateFamily == PlateFamilyCode::ShortWalkway && slot.AcqKey == 0;
    drawing->setGeometry(kDrawingLeft, drawing->y(), width, width / (half ? 2 : 3));
  } else {
    const int side = std::min(w - infos - 100, h - drawing->y() - 100);
    drawing->setGeometry(kDrawingLeft, drawing->y(), side, side);
  }
  window.control<QWidget>("pbDessin1")->resize(drawing->size());
  for (const char* name : {"P_EdynExam", "P_EdynMes"}) setWidth(name, w - infos - 48);
}

void StackAcquisitionButtons(TfmVardMain& window) {
  QWidget* infos = window.findChild<QWidget*>(QStringLiteral("P_AcqInfos"));
  if (infos == nullptr) return;
  int y = kAcqButtonsTop;
  for (const auto& entry : kAcquisitionButtons) {
    auto* button = infos->findChild<QWidget*>(QString::fromLatin1(entry.first));
    if (button == nullptr || button->isHidden()) continue;
    button->move(button->x(), y);
    if (std::string_view(entry.first) == "B_Remote")
      if (auto* portState = infos->findChild<QWidget*>(QStringLiteral("shPortOpen")))
        portState->move(portState->x(), y + 6);
    y += kAcqButtonStep;
  }
}

}  // namespace vard99
