#include "records/tfm_courrier.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFontDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "measurements/t_mesures.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/ini.h"
#include "platform/prompt.h"
#include "records/courrier_fields.h"
#include "records/courrier_pictures.h"
#include "records/courrier_print.h"
#include "records/courrier_ruler.h"
#include "records/document_rows.h"
#include "records/letter_files.h"
#include "records/tfm_load_docs.h"
#include "reports/composer_render.h"
#include "reports/t_prints.h"
#include "reports/tf_print.h"
#include "reports/tfm_pizza.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/form_style.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/tf_confirm.h"
#include "shell/tf_data.h"
#include "shell/vard_application.h"
#include "ui_tfm_courrier.h"

namespace vard99 {

namespace db = platform::db;
namespace fs = std::filesystem;

namespace {

constexpr int kOk = 1;
constexpr const char* kSection = "Courrier";
constexpr const char* kLetterFilter = "Format RTF (*.rtf);;Fichier texte (*.txt)";
constexpr const char* kTemplateFilter =
    "Format RTF (*.rtf);;Fichier texte (*.txt);;Modèle de lettre (*.ltr)";
constexpr const char* kPictureFilter =
    "Tout (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
    "Bitmaps (*.bmp)";
constexpr const char* kLetterExtension = ".rtf";

struct FieldNode {
  const char* group;  // a new group begins with its name
  const char* text;
  int field;
};

constexpr FieldNode kFields[] = {
    {"Généralités", "Date du jour", 1},
    {nullptr, "En-tête du cabinet", kPracticeHeaderField},
    {"Patient", "Prénom Nom", 2},
    {nullptr, "Date de naissance", 3},
    {nullptr, "Adresse", 4},
    {nullptr, "Taille", 5},
    {nullptr, "Poids", 6},
    {nullptr, "Pointure", 7},
    {"Correspondant", "Date de la prescription", 8},
    {nullptr, "Nom / Prénom", 9},
    {nullptr, "Adresse", 10},
    {"Notes", "Patient", 11},
    {nullptr, "Examen", 12},
    {nullptr, "Mesure", 13},
};

struct FootprintNode {
  const char* text;
  int kind;  // the composer item drawn for it
};

constexpr FootprintNode kStaticNodes[] = {{"Normal", kItemLeftNormal},
                                          {"Isopression", kItemLeftIso},
                                          {"Centres de pression", kItemLeftCentres},
                                          {"Durée de contact", kItemLeftContactTime},
                                          {"Durée x Pression", kItemLeftImpulse}};
constexpr FootprintNode kRightFootNodes[] = {{"Normal", kItemRightNormal},
                                             {"Isopression", kItemRightIso},
                                             {"Centres de pression", kItemRightCentres},
                                             {"Durée de contact", kItemRightContactTime},
                                             {"Durée x Pression", kItemRightImpulse}};
// The last two footprint nodes (contact time) are hidden for a static measurement.
constexpr int kContactNodes = 2;

bool Confirmed(const QString& question) {
  if (auto* confirm = LongLived<TF_Confirm>()) return confirm->ShowModal(question) == kOk;
  return platform::askOkCancel(question.toStdString());
}

// The blocks of the cursor's selection, each given its format changed by `change`.
template <typename Change>
void ForEachSelectedBlock(QTextEdit& editor, Change change) {
  QTextCursor c = editor.textCursor();
  QTextDocument* doc = editor.document();
  QTextBlock block = doc->findBlock(c.selectionStart());
  const QTextBlock last = doc->findBlock(c.selectionEnd());
  c.beginEditBlock();
  while (block.isValid()) {
    QTextCursor at(block);
    QTextBlockFormat f = block.blockFormat();
    change(f);
    at.setBlockFormat(f);
    if (block == last) break;
    block = block.next();
  }
  c.endEditBlock();
}

class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TfmCourrier::TfmCourrier(Configuration& config, TF_Data& data, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TfmCourrier>()), config_(config), data_(data) {
  ui_->setupUi(this);
  FormCreate();
}

TfmCourrier::~TfmCourrier() {
  WriteSettings();
}

QString TfmCourrier::Tr(const char* text) const {
  return QCoreApplication::translate("TfmCourrier", text);
}

void TfmCourrier::FormCreate() {
  setObjectName("TfmCourrier");
  editor_ = new QTextEdit(ui_->P_Lettre);
  editor_->setObjectName("Editor");
  editor_->setAcceptRichText(true);
  editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ui_->lyLettre->addWidget(editor_, 1);
  connect(editor_, &QTextEdit::cursorPositionChanged, this, [this] { SelectionChange(); });
  connect(editor_, &QTextEdit::selectionChanged, this, [this] { SelectionChange(); });
  connect(editor_, &QTextEdit::textChanged, this, [this] { TextChange(); });
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(ui_->StatusBar);
    panel->setObjectName(QStringLiteral("Panel%1").arg(i));
    panel->setMinimumWidth(i == 0 ? 180 : 120);
    ui_->StatusBar->addWidget(panel, i == 2 ? 1 : 0);
  }
  BuildTrees();
  for (QWidget* marker : {ui_->FirstInd, ui_->LeftInd, ui_->RightInd})
    marker->installEventFilter(this);

  connect(ui_->B_Lettre_Load, &QAbstractButton::clicked, this, [this] { B_Lettre_LoadClick(); });
  connect(ui_->B_Lettre_Save, &QAbstractButton::clicked, this, [this] { B_Lettre_SaveClick(); });
  connect(ui_->B_Lettre_RAZ, &QAbstractButton::clicked, this, [this] { B_Lettre_RAZClick(); });
  connect(ui_->B_Lettre_Recherche, &QAbstractButton::clicked, this,
          [this] { B_Lettre_RechercheClick(); });
  connect(ui_->B_Save_Doc, &QAbstractButton::clicked, this, [this] { B_Save_DocClick(); });
  connect(ui_->B_Lettre_Print, &QAbstractButton::clicked, this, [this] { B_Lettre_PrintClick(); });
  connect(ui_->B_Image, &QAbstractButton::clicked, this, [this] { B_ImageClick(); });
  connect(ui_->B_Cut, &QAbstractButton::clicked, editor_, &QTextEdit::cut);
  connect(ui_->B_Copy, &QAbstractButton::clicked, editor_, &QTextEdit::copy);
  connect(ui_->B_Paste, &QAbstractButton::clicked, editor_, &QTextEdit::paste);
  connect(ui_->B_Undo, &QAbstractButton::clicked, editor_, &QTextEdit::undo);
  connect(ui_->B_Bold, &QAbstractButton::clicked, this, [this](bool on) { ToggleStyle(0, on); });
  connect(ui_->B_Italic, &QAbstractButton::clicked, this, [this](bool on) { ToggleStyle(1, on); });
  connect(ui_->B_Underline, &QAbstractButton::clicked, this,
          [this](bool on) { ToggleStyle(2, on); });
  connect(ui_->B_Font, &QAbstractButton::clicked, this, [this] { ChooseFont(); });
  connect(ui_->B_Color, &QAbstractButton::clicked, this, [this] { ChooseColour(); });
  connect(ui_->B_Bullets, &QAbstractButton::clicked, this, [this](bool on) { ToggleBullets(on); });
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(ui_->B_AlignLeft),
                             static_cast<QAbstractButton*>(ui_->B_AlignCenter),
                             static_cast<QAbstractButton*>(ui_->B_AlignRight)})
    connect(b, &QAbstractButton::clicked, this, [this, b] { Align(TagOf(b)); });
  connect(ui_->TVCommun, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { TVCommunDblClick(item); });
  for (QTreeWidget* tree : {ui_->TVEmpreintes, ui_->TVEmpreintesDyn})
    connect(tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { TVEmpreintesDblClick(item); });

  ReadSettings();
  editor_->selectAll();
  ApplyIndents();
  editor_->moveCursor(QTextCursor::Start);
  SetModified(false);
  SelectionChange();
  for (QTreeWidget* tree : {ui_->TVCommun, ui_->TVEmpreintes, ui_->TVEmpreintesDyn})
    tree->expandAll();
  ApplyFormStyle(this, config_);
}

void TfmCourrier::BuildTrees() {
  QTreeWidgetItem* group = nullptr;
  for (const FieldNode& node : kFields) {
    if (node.group != nullptr) {
      group = new QTreeWidgetItem(ui_->TVCommun, {Tr(node.group)});
      group->setData(0, Qt::UserRole, 0);
    }
    auto* item = new QTreeWidgetItem(group, {Tr(node.text)});
    item->setData(0, Qt::UserRole, node.field);
  }
  const auto fill = [this](QTreeWidget* tree, const QString& root, const auto& nodes) {
    auto* top = new QTreeWidgetItem(tree, {root});
    top->setData(0, Qt::UserRole, 0);
    for (const FootprintNode& node : nodes) {
      auto* item = new QTreeWidgetItem(top, {Tr(node.text)});
      item->setData(0, Qt::UserRole, node.kind);
    }
  };
  fill(ui_->TVEmpreintes, Tr("Images") + " " + Tr("Empreintes"), kStaticNodes);
  fill(ui_->TVEmpreintesDyn, Tr("Images - Pied droit"), kRightFootNodes);
}

void TfmCourrier::ReadSettings() {
  const fs::path file = config_.ProgramSettings();
  std::error_code ec;
  if (config_.ProgramFolder.empty() || !fs::exists(file, ec)) return;
  platform::IniFile ini(file);
  ui_->ImgSize->setChecked(ini.readBool(kSection, "ImgSize", false));
  ui_->FirstInd->move(ini.readInteger(kSection, "FirstInd", kFirstIndDefault), ui_->FirstInd->y());
  ui_->LeftInd->move(ini.readInteger(kSection, "LeftInd", kLeftIndDefault), ui_->LeftInd->y());
  ui_->RightInd->move(
      std::min(ini.readInteger(kSection, "RightInd", kRightIndDefault), kRightIndStoredMost),
      ui_->RightInd->y());
}

void TfmCourrier::WriteSettings() {
  const fs::path file = config_.ProgramSettings();
  std::error_code ec;
  if (config_.ProgramFolder.empty() || !fs::exists(file, ec)) return;
  platform::IniFile ini(file);
  ini.writeBool(kSection, "ImgSize", ui_->ImgSize->isChecked());
  ini.writeInteger(kSection, "FirstInd", ui_->FirstInd->x());
  ini.writeInteger(kSection, "LeftInd", ui_->LeftInd->x());
  ini.writeInteger(kSection, "RightInd", ui_->RightInd->x());
}

QString TfmCourrier::StatusText(int panel) const {
  const auto* label = ui_->StatusBar->findChild<QLabel*>(QStringLiteral("Panel%1").arg(panel));
  return label != nullptr ? label->text() : QString();
}

bool TfmCourrier::Modified() const {
  return editor_->document()->isModified();
}

void TfmCourrier::SetModified(bool modified) {
  editor_->document()->setModified(modified);
  if (auto* label = ui_->StatusBar->findChild<QLabel*>("Panel1"))
    label->setText(modified ? Tr("Modifié") : QString());
}

void TfmCourrier::SetLetterName(const QString& name, const fs::path& path) {
  if (auto* label = ui_->StatusBar->findChild<QLabel*>("Panel2")) label->setText(name);
  letterPath_ = path;
}

void TfmCourrier::TextChange() {
  if (auto* label = ui_->StatusBar->findChild<QLabel*>("Panel1"))
    label->setText(Modified() ? Tr("Modifié") : QString());
}

void TfmCourrier::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (auto* label = ui_->StatusBar->findChild<QLabel*>("Panel1")) label->clear();
}

void TfmCourrier::SelectionChange() {
  updating_ = true;
  const QTextCursor c = editor_->textCursor();
  const QTextCharFormat f = c.charFormat();
  ui_->B_Bold->setChecked(f.fontWeight() >= QFont::Bold);
  ui_->B_Italic->setChecked(f.fontItalic());
  ui_->B_Underline->setChecked(f.fontUnderline());
  ui_->B_Bullets->setChecked(c.currentList() != nullptr);
  const Qt::Alignment align = c.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
  ui_->B_AlignCenter->setChecked(align == Qt::AlignHCenter);
  ui_->B_AlignRight->setChecked(align == Qt::AlignRight);
  ui_->B_AlignLeft->setChecked(align != Qt::AlignHCenter && align != Qt::AlignRight);
  // The visual line of the selection's start, and its column, both from 1.
  const int start = c.selectionStart();
  const QTextBlock block = editor_->document()->findBlock(start);
  int line = 0;
  for (QTextBlock b = editor_->document()->begin(); b.isValid() && b != block; b = b.next())
    line += b.layout() != nullptr ? std::max(1, b.layout()->lineCount()) : 1;
  int column = start - block.position();
  if (const QTextLayout* layout = block.layout(); layout != nullptr && layout->lineCount() > 0) {
    const QTextLine at = layout->lineForTextPosition(start - block.position());
    if (at.isValid()) {
      line += at.lineNumber();
      column = start - block.position() - at.textStart();
    }
  }
  if (auto* label = ui_->StatusBar->findChild<QLabel*>("Panel0"))
    label->setText(Tr("Ligne: %1  Colonne: %2").arg(line + 1).arg(column + 1));
  updating_ = false;
}

void TfmCourrier::ToggleStyle(int which, bool on) {
  if (updating_) return;
  QTextCharFormat f;
  if (which == 0) f.setFontWeight(on ? QFont::Bold : QFont::Normal);
  if (which == 1) f.setFontItalic(on);
  if (which == 2) f.setFontUnderline(on);
  editor_->mergeCurrentCharFormat(f);
}

void TfmCourrier::ChooseFont() {
  if (updating_) return;
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, editor_->currentFont(), this, Tr("Police"));
  if (!ok) return;
  QTextCharFormat f;
  f.setFont(font);
  editor_->mergeCurrentCharFormat(f);
}

void TfmCourrier::ChooseColour() {
  if (updating_) return;
  const QColor colour = QColorDialog::getColor(editor_->textColor(), this);
  if (!colour.isValid()) return;
  editor_->setTextColor(colour);
  QPalette p = ui_->ColorShape->palette();
  p.setColor(QPalette::Window, colour);
  ui_->ColorShape->setPalette(p);
}

void TfmCourrier::Align(int tag) {
  if (updating_) return;
  editor_->setAlignment(tag == 1 ? Qt::AlignRight : tag == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
  SelectionChange();
}

void TfmCourrier::ToggleBullets(bool on) {
  if (updating_) return;
  QTextCursor c = editor_->textCursor();
  c.beginEditBlock();
  if (on) {
    if (c.currentList() == nullptr) c.createList(QTextListFormat::ListDisc);
  } else {
    ForEachSelectedBlock(*editor_, [](QTextBlockFormat& f) { f.setObjectIndex(-1); });
  }
  c.endEditBlock();
  SelectionChange();
}

void TfmCourrier::SetFirstIndent() {
  const int first = FirstIndentPoints(ui_->FirstInd->x(), dragOffset_);
  ForEachSelectedBlock(*editor_, [first](QTextBlockFormat& f) {
    // The other lines keep their place relative to the first line.
    SetParagraphIndents(f, first, LeftIndentOf(f));
  });
}

void TfmCourrier::SetLeftIndent() {
  const int marker = ui_->LeftInd->x();
  const int d = dragOffset_;
  ForEachSelectedBlock(*editor_, [marker, d](QTextBlockFormat& f) {
    const int first = FirstIndentOf(f);
    SetParagraphIndents(f, first, LeftIndentPoints(marker, d, first));
  });
}

void TfmCourrier::SetRightIndent() {
  const int right = RightIndentPoints(ui_->Ruler->contentsRect().width(), ui_->RightInd->x(),
                                      dragOffset_);
  ForEachSelectedBlock(*editor_, [right](QTextBlockFormat& f) { SetParagraphRightIndent(f, right); });
}

void TfmCourrier::ApplyIndents() {
  SetFirstIndent();
  SetLeftIndent();
  SetRightIndent();
}

bool TfmCourrier::RulerEvent(QWidget* marker, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      dragOffset_ = marker->width() / 2;
      dragging_ = true;
      marker->move(marker->mapToParent(mouse->position().toPoint()).x() - dragOffset_, marker->y());
      return true;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!dragging_ || !(mouse->buttons() & Qt::LeftButton)) return false;
      marker->move(marker->mapToParent(mouse->position().toPoint()).x() - dragOffset_, marker->y());
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (!dragging_) return false;
      dragging_ = false;
      ReleaseMarker(marker);
      return true;
    default:
      return false;
  }
}

void TfmCourrier::ReleaseMarker(QWidget* marker) {
  const auto keepRight = [](QWidget* m, int least) { m->move(std::max(least, m->x()), m->y()); };
  if (marker == ui_->FirstInd) {
    keepRight(ui_->FirstInd, kMarkerLeftmost);
    SetFirstIndent();
    marker = ui_->LeftInd;
  }
  if (marker == ui_->LeftInd) {
    keepRight(ui_->LeftInd, kMarkerLeftmost);
    SetLeftIndent();
  } else if (marker == ui_->RightInd) {
    ui_->RightInd->move(std::min(kRightIndDraggedMost, ui_->RightInd->x()), ui_->RightInd->y());
    SetRightIndent();
  }
  SelectionChange();
}

bool TfmCourrier::eventFilter(QObject* watched, QEvent* event) {
  for (QWidget* marker : {ui_->FirstInd, ui_->LeftInd, ui_->RightInd})
    if (watched == marker) return RulerEvent(marker, event);
  return QWidget::eventFilter(watched, event);
}

void TfmCourrier::TVCommunDblClick(QTreeWidgetItem* item) {
  const int field = item != nullptr ? item->data(0, Qt::UserRole).toInt() : 0;
  if (field == 0) return;
  if (field == kPracticeHeaderField) {
    InsertPracticeHeader();
  } else {
    InsertField(field);
  }
}

void TfmCourrier::InsertField(int field) {
  editor_->textCursor().insertText(MergeFieldText(field, data_, config_));
}

void TfmCourrier::InsertPracticeHeader() {
  QTextCursor c = editor_->textCursor();
  c.beginEditBlock();
  vard99::InsertPracticeHeader(c, data_);
  c.endEditBlock();
  editor_->setTextCursor(c);
}

void TfmCourrier::InsertPicture(const QImage& picture, int maxWidth, int maxHeight) {
  const WaitCursor wait;
  QTextCursor c = editor_->textCursor();
  vard99::InsertPicture(picture, maxWidth, c, maxHeight);
  editor_->setTextCursor(c);
}

void TfmCourrier::LoadText(const fs::path& file, bool clearFirst) {
  if (clearFirst) editor_->clear();
  if (file.empty()) return;
  QTextCursor c = editor_->textCursor();
  if (!LoadLetterFile(file, c))
    platform::showMessage(Tr("Le fichier %1 ne peut pas être lu.")
                              .arg(QString::fromStdString(file.string()))
                              .toStdString());
  editor_->setTextCursor(c);
}

void TfmCourrier::LoadChosenLetter(const fs::path& file, const QString& name) {
  LoadText(file, true);
  SetLetterName(name, file);
  SetModified(false);
}

bool TfmCourrier::SaveAllTo(const fs::path& file) {
  // The whole letter is written; the user's selection stays as it was.
  if (SaveLetterFile(*editor_->document(), file)) return true;
  platform::showMessage(Tr("Le courrier n'a pas pu être enregistré dans %1.")
                            .arg(QString::fromStdString(file.string()))
                            .toStdString(),
                        {}, platform::PromptIcon::Error);
  return false;
}

bool TfmCourrier::CheckSaved() {
  if (!Modified()) return true;
  const QString name = StatusText(2);
  if (!name.isEmpty()) {
    if (Confirmed(Tr("Voulez-vous enregistrer les modifications apportées à ") + name + " ?")) {
      // Where the letter was saved or loaded from, when that file is there.
      std::error_code ec;
      const fs::path file = !letterPath_.empty() && fs::exists(letterPath_, ec)
                                ? letterPath_
                                : config_.MailsFolder / name.toStdString();
      // A letter that cannot be written keeps the user on it, modified.
      if (!SaveAllTo(file)) return false;
    }
    SetModified(false);
    return true;
  }
  // OK: the user stays to save the letter, which stays modified and is asked about again.
  if (Confirmed(Tr("Voulez-vous enregistrer les modifications apportées au courrier ?")))
    return false;
  SetModified(false);
  return true;
}

void TfmCourrier::B_Lettre_LoadClick() {
  platform::FileQuestion question;
  question.defaultSuffix = "rtf";
  question.filter = kTemplateFilter;
  question.folder = config_.DocumentsFolder.string();
  std::string chosen;
  if (!data_.OpenDial(question, chosen) || chosen.empty()) return;
  LoadText(chosen, false);
  editor_->selectAll();
  ApplyIndents();
}

void TfmCourrier::B_Lettre_SaveClick() {
  platform::FileQuestion question;
  question.defaultSuffix = "rtf";
  question.filter = kLetterFilter;
  question.folder = config_.DocumentsFolder.string();
  std::string chosen;
  if (!data_.SaveDial(question, chosen) || chosen.empty()) return;
  fs::path file(chosen);
  if (!file.has_extension()) file += kLetterExtension;
  if (SaveAllTo(file)) SetModified(false);
}

void TfmCourrier::B_Lettre_RAZClick() {
  LoadText({}, true);
  editor_->selectAll();
  ApplyIndents();
  SetLetterName({});
  SetModified(false);
}

void TfmCourrier::B_Lettre_RechercheClick() {
  if (!CheckSaved()) return;
  if (auto* list = LongLived<TfmLoadDocs>()) list->ShowModal(kLettersOfPatient);
}

void TfmCourrier::B_Save_DocClick() {
  db::Table& patient = data_.tPat;
  if (!patient.isOpen() || patient.isEmpty()) return;
  const db::Value patientKey = patient.value("PK_PAT");
  db::ResultSet counted;
  int letters = 0;
  if (data_.DB.query("SELECT COUNT(*) FROM \"Docs\" WHERE \"FK_PAT\" = ? AND \"TYPE\" = ?",
                     {patientKey, db::Value(kLetterDocument)}, &counted) &&
      !counted.rows.empty() && !counted.rows[0].empty())
    letters = static_cast<int>(counted.rows[0][0].asInt64());
  QString proposed = StatusText(2);
  if (proposed.isEmpty())
    proposed = QStringLiteral("%1_%2_%3")
                   .arg(QString::fromStdString(patient.value("NOM").asString()),
                        QString::fromStdString(patient.value("PRENOM").asString()))
                   .arg(letters + 1, 3, 10, QLatin1Char('0'));
  // A name stays a name in the letters folder.
  for (QChar c : {QChar(' '), QChar('/'), QChar('\\')}) proposed.replace(c, QChar('_'));

  platform::FileQuestion question;
  question.defaultSuffix = "rtf";
  question.filter = kLetterFilter;
  question.folder = config_.MailsFolder.string();
  question.fileName = proposed.toStdString();
  std::string chosen;
  if (!data_.SaveDial(question, chosen) || chosen.empty()) return;
  fs::path file(chosen);
  if (!file.has_extension()) file += kLetterExtension;
  if (!SaveAllTo(file)) return;
  const std::string name = file.filename().string();
  SetLetterName(QString::fromStdString(name), file);
  SetModified(false);

  db::ResultSet names;
  if (!data_.DB.query("SELECT \"NOM\" FROM \"Docs\"", {}, &names)) return;
  for (const auto& row : names.rows)
    if (!row.empty() && QString::fromStdString(row[0].asString())
                                .compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
      return;
  db::Table& docs = data_.tDocs;
  if (!docs.append()) return;
  const db::Status written = docs.setValues({{"DATE_COURRIER", db::Value(DocumentDate(config_))},
                                             {"FK_PAT", patientKey},
                                             {"FK_EXA", data_.tExa.value("PK_EXA")},
                                             {"CHEMIN", db::Value(file.string())},
                                             {"NOM", db::Value(name)},
                                             {"TYPE", db::Value(kLetterDocument)}});
  (void)docs.postOrCancel(written);
}

void TfmCourrier::B_Lettre_PrintClick() {
  PrintLetter(config_, *editor_->document(), editor_->viewport()->width(), this);
}

void TfmCourrier::B_ImageClick() {
  platform::FileQuestion question;
  question.filter = kPictureFilter;
  std::string chosen;
  if (!data_.OpenDial(question, chosen) || chosen.empty()) return;
  const QImage picture(QString::fromStdString(chosen));
  if (picture.isNull()) return;
  const QSize most = ui_->ImgSize->isChecked() ? kFullPictureMost : kSmallPictureMost;
  InsertPicture(picture, most.width(), most.height());
}

// A footprint node: the composer draws its picture of the current measurement into the
// first entry of its slot table, which goes into the letter at the selection.
void TfmCourrier::TVEmpreintesDblClick(QTreeWidgetItem* item) {
  const int kind = item != nullptr ? item->data(0, Qt::UserRole).toInt() : 0;
  if (kind <= 0) return;
  VardApplication* app = VardApplication::Instance();
  TF_Print* print = app != nullptr ? app->Print() : nullptr;
  auto* composer = LongLived<TfmPizza>();
  if (print == nullptr || composer == nullptr || composer->Prints() == nullptr) return;
  const bool full = ui_->ImgSize->isChecked();
  TclPrint picture(kind, full ? QSize(140, 100) : QSize(70, 50), QPoint());
  picture.Frame = 0;
  picture.Target = 255;
  Render(*composer->Prints(), picture, *print, *composer);
  const QImage drawn = print->ComposerSlots()[0].bitmap;
  if (drawn.isNull()) return;
  const QSize most = full ? kFullPictureMost : kSmallPictureMost;
  InsertPicture(drawn, most.width(), most.height());
}

void TfmCourrier::UpdateFootprintTrees() {
  const MainWindowLink* main = MainLink();
  const TMesures* measures = main != nullptr ? main->Mesures() : nullptr;
  const TMesureSlot* slot = measures != nullptr ? &measures->Slot(measures->CurrentSlot) : nullptr;
  const bool loaded = slot != nullptr && slot->AcqKey > 0;
  const bool dynamic = loaded && slot->Kind == MeasureKind::Dynamic;
  const bool statique = loaded && slot->Kind == MeasureKind::Static;
  ui_->TVEmpreintes->setVisible(loaded);
  ui_->TVEmpreintesDyn->setVisible(dynamic);
  if (QTreeWidgetItem* root = ui_->TVEmpreintes->topLevelItem(0)) {
    root->setText(0, dynamic ? Tr("Images") + " - " + Tr("Pied gauche")
                             : Tr("Images") + " " + Tr("Empreintes"));
    for (int i = 0; i < root->childCount(); ++i)
      root->child(i)->setHidden(statique && i >= root->childCount() - kContactNodes);
  }
}

}  // namespace vard99
