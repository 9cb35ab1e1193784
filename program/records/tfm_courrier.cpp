/*
 * Builds the letter editor page and carries out its buttons, its trees of insertable items and the
 * loading of letters. FormCreate wires the widgets once; from then on signals drive the code, and
 * the handlers edit the QTextDocument shown by editor_, whose own modified flag records unsaved
 * work. SelectionChange goes the other way, from the text cursor back to the buttons and the
 * position panel. Tree items carry a number that selects the merge field or footprint to insert.
 * Steps that fill or reset the letter also change that document, so SetModified(false) has to come
 * after them.
 */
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
#include <QTextDocumentFragment>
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
#include "records/rtf_page.h"
#include "records/tfm_courrier_parts.h"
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
#include "shell/tf_data.h"
#include "shell/vard_application.h"
#include "ui_tfm_courrier.h"

namespace vard99 {

namespace db = platform::db;
namespace fs = std::filesystem;

namespace {

constexpr const char* kTemplateFilter =
    "Format RTF (*.rtf);;Fichier texte (*.txt);;Modèle de lettre (*.ltr)";
constexpr const char* kPictureFilter =
    "Tout (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
    "Bitmaps (*.bmp)";

// One row of the merge field tree. A null group keeps the item under the group opened by an
// earlier row.
struct FieldNode {
  const char* group;  // a new group begins with its name
  const char* text;
  int field;
};

// The first row must name a group, because BuildTrees starts without one. Field numbers stay above
// 0: 0 marks a group heading, which a double-click ignores.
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

// One child of a footprint tree; its kind must be above 0, since TVEmpreintesDblClick takes 0 for
// the root.
struct FootprintNode {
  const char* text;
  int kind;  // the composer item drawn for it
};

// These nodes serve static measurements and, under another heading, the left foot of dynamic ones.
// The two contact time entries must stay last, because UpdateFootprintTrees hides them by
// position.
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

// Shows the wait cursor for the lifetime of a local object. Qt stacks override cursors, so the
// destructor has to undo exactly the one set here, on whichever path the scope is left.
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

// The settings are read off the ruler markers and the size box, so they are written here, while
// ui_ and the child widgets still exist.
TfmCourrier::~TfmCourrier() {
  WriteSettings();
}

// Names the translation context without its namespace; tr() would look under "vard99::TfmCourrier"
// instead. Table texts stay plain literals and are translated here when they are used.
QString TfmCourrier::Tr(const char* text) const {
  return QCoreApplication::translate("TfmCourrier", text);
}

// Order matters: the editor, panels and trees are created before the signals that use them are
// connected, and the stored marker positions are read before they are applied as indents.
void TfmCourrier::FormCreate() {
  setObjectName("TfmCourrier");
  editor_ = new QTextEdit(ui_->P_Lettre);
  editor_->setObjectName("Editor");
  editor_->setAcceptRichText(true);
  editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ui_->lyLettre->addWidget(editor_, 1);
  // Both signals are needed, as a selection can change while the cursor position stays. A single
  // action may therefore run the handler twice, which is harmless because it only refreshes the
  // display.
  connect(editor_, &QTextEdit::cursorPositionChanged, this, [this] { SelectionChange(); });
  connect(editor_, &QTextEdit::selectionChanged, this, [this] { SelectionChange(); });
  connect(editor_, &QTextEdit::textChanged, this, [this] { TextChange(); });
  // The panels are found again by these object names, Panel0 to Panel2, so the names and the
  // numbers passed to StatusText must agree. Only the last one stretches.
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(ui_->StatusBar);
    panel->setObjectName(QStringLiteral("Panel%1").arg(i));
    panel->setMinimumWidth(i == 0 ? 180 : 120);
    ui_->StatusBar->addWidget(panel, i == 2 ? 1 : 0);
  }
  BuildTrees();
  // The markers have no drag handling of their own; their mouse events reach RulerEvent through
  // eventFilter.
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
  // The indents act on the selection, so the whole document is selected first and the cursor is
  // put back at the start afterwards. Setting block formats marks the document modified, hence the
  // reset after it.
  editor_->selectAll();
  ApplyIndents();
  editor_->moveCursor(QTextCursor::Start);
  SetModified(false);
  SelectionChange();
  for (QTreeWidget* tree : {ui_->TVCommun, ui_->TVEmpreintes, ui_->TVEmpreintesDyn})
    tree->expandAll();
  ApplyFormStyle(this, config_);
}

// Stores in each item's UserRole the number its double-click handler reads back: 0 for headings,
// the field or picture kind for the rest.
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
    // The root must be the tree's first top-level item: UpdateFootprintTrees fetches it with
    // topLevelItem(0) to rename it and to hide its children.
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

// Gives an empty string for a panel number that does not exist. Panel 2 is more than display:
// CheckSaved and B_Save_DocClick take the letter's name from it.
QString TfmCourrier::StatusText(int panel) const {
  const auto* label = ui_->StatusBar->findChild<QLabel*>(QStringLiteral("Panel%1").arg(panel));
  return label != nullptr ? label->text() : QString();
}

bool TfmCourrier::Modified() const {
  return editor_->document()->isModified();
}

// Changing the flag alone does not emit textChanged, so the panel is updated here as well.
void TfmCourrier::SetModified(bool modified) {
  editor_->document()->setModified(modified);
  if (auto* label = ui_->StatusBar->findChild<QLabel*>("Panel1"))
    label->setText(modified ? Tr("Modifié") : QString());
}

// Name and path are replaced together. Called with a name only, it empties the path, so an earlier
// letter's file is not kept as the target for the next one.
void TfmCourrier::SetLetterName(const QString& name, const fs::path& path) {
  if (auto* label = ui_->StatusBar->findChild<QLabel*>("Panel2")) label->setText(name);
  letterPath_ = path;
}

void TfmCourrier::TextChange() {
  if (auto* label = ui_->StatusBar->findChild<QLabel*>("Panel1"))
    label->setText(Modified() ? Tr("Modifié") : QString());
}

// Only the panel's text is cleared; the document keeps its modified flag, and Modified() still
// answers from it.
void TfmCourrier::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (auto* label = ui_->StatusBar->findChild<QLabel*>("Panel1")) label->clear();
}

// Brings the buttons and the position panel into line with the cursor. While updating_ is set, the
// style, font, colour, alignment and bullet handlers return at once, so the refresh cannot edit
// the letter.
void TfmCourrier::SelectionChange() {
  updating_ = true;
  const QTextCursor c = editor_->textCursor();
  const QTextCharFormat f = c.charFormat();
  // Weights heavier than Bold also show the button pressed; switching it off then sets Normal.
  ui_->B_Bold->setChecked(f.fontWeight() >= QFont::Bold);
  ui_->B_Italic->setChecked(f.fontItalic());
  ui_->B_Underline->setChecked(f.fontUnderline());
  ui_->B_Bullets->setChecked(c.currentList() != nullptr);
  const Qt::Alignment align = c.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
  ui_->B_AlignCenter->setChecked(align == Qt::AlignHCenter);
  ui_->B_AlignRight->setChecked(align == Qt::AlignRight);
  // Left is the fallback, so justified text also shows as left-aligned and one of the three
  // buttons is always down.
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
    // Without a valid laid-out line, the column stays counted from the start of the paragraph.
    if (at.isValid()) {
      line += at.lineNumber();
      column = start - block.position() - at.textStart();
    }
  }
  if (auto* label = ui_->StatusBar->findChild<QLabel*>("Panel0"))
    label->setText(Tr("Ligne: %1  Colonne: %2").arg(line + 1).arg(column + 1));
  updating_ = false;
}

// The format holds just the one property chosen by which (0 bold, 1 italic, 2 underline), and
// merging leaves the others alone, so a selection of mixed fonts keeps them. With nothing selected
// it applies to the text typed next.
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
  // An invalid colour means the dialog was cancelled; text and colour sample then stay as they
  // are.
  if (!colour.isValid()) return;
  editor_->setTextColor(colour);
  QPalette p = ui_->ColorShape->palette();
  p.setColor(QPalette::Window, colour);
  ui_->ColorShape->setPalette(p);
}

// The tag comes from the clicked button: 1 right, 2 centre, any other value left.
void TfmCourrier::Align(int tag) {
  if (updating_) return;
  editor_->setAlignment(tag == 1 ? Qt::AlignRight : tag == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
  // A new alignment need not move the cursor, so no signal can be relied on to refresh the three
  // buttons; without this call two of them could look pressed.
  SelectionChange();
}

// The edit block makes the whole change one undo step; the block opened inside
// ForEachSelectedBlock nests in it.
void TfmCourrier::ToggleBullets(bool on) {
  if (updating_) return;
  QTextCursor c = editor_->textCursor();
  c.beginEditBlock();
  if (on) {
    // A paragraph already in a list stays in that list instead of starting a second one.
    if (c.currentList() == nullptr) c.createList(QTextListFormat::ListDisc);
  } else {
    // A paragraph belongs to a list through its format's object index; -1 takes it out and keeps
    // its text.
    ForEachSelectedBlock(*editor_, [](QTextBlockFormat& f) { f.setObjectIndex(-1); });
  }
  c.endEditBlock();
  SelectionChange();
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
  // Inserting text at a cursor that has a selection replaces the selected text.
  editor_->textCursor().insertText(MergeFieldText(field, data_, config_));
}

void TfmCourrier::InsertPracticeHeader() {
  QTextCursor c = editor_->textCursor();
  c.beginEditBlock();
  // The qualifier is required: the member function of the same name hides the free one. The edit
  // block around it lets a single undo remove the whole header.
  vard99::InsertPracticeHeader(c, data_);
  c.endEditBlock();
  // textCursor() returns a copy, so the moved cursor has to be handed back to the editor.
  editor_->setTextCursor(c);
}

void TfmCourrier::InsertPicture(const QImage& picture, int maxWidth, int maxHeight) {
  const WaitCursor wait;
  QTextCursor c = editor_->textCursor();
  vard99::InsertPicture(picture, maxWidth, c, maxHeight);
  editor_->setTextCursor(c);
}

// With clearFirst the file becomes the whole letter; otherwise it is inserted at the selection. An
// empty path with clearFirst simply gives an empty letter, which is how B_Lettre_RAZClick uses it.
void TfmCourrier::LoadText(const fs::path& file, bool clearFirst) {
  if (clearFirst) {
    editor_->clear();
    ClearPageAndLetterhead(*editor_->document());
  }
  if (file.empty()) return;
  // Read into a document that is not shown: the editor lays the letter out once, when it
  // takes it whole.
  QTextDocument* shown = editor_->document();
  auto read = std::make_unique<QTextDocument>();
  // Font and margin defaults are taken over so that text without a format of its own looks as it
  // would in the editor.
  read->setDefaultFont(shown->defaultFont());
  read->setDocumentMargin(shown->documentMargin());
  const QString name = QString::fromStdString(file.string());
  switch (LoadLetterFile(file, *read)) {
    case LetterLoad::Loaded:
      break;
    case LetterLoad::TooLarge:
      platform::showMessage(Tr("Le fichier %1 dépasse %2 Mo : il n'est pas chargé.")
                                .arg(name)
                                .arg(kMostLetterBytes >> 20)
                                .toStdString(),
                            {}, platform::PromptIcon::Error);
      return;
    case LetterLoad::Unreadable:
      platform::showMessage(Tr("Le fichier %1 ne peut pas être lu.").arg(name).toStdString());
      return;
  }
  if (clearFirst) {
    // The editor owns the document it is given as its child; the emptied one goes.
    read->setParent(editor_);
    // The editor deletes its former document here, so the pointer in shown must not be used after
    // this line.
    editor_->setDocument(read.release());
    editor_->moveCursor(QTextCursor::Start);
    return;
  }
  QTextCursor c = editor_->textCursor();
  c.insertFragment(QTextDocumentFragment(read.get()));
  // A fragment carries only content, so what belongs to the document as a whole is copied
  // separately.
  CopyPageAndLetterhead(*read, *shown);
  editor_->setTextCursor(c);
}

void TfmCourrier::LoadChosenLetter(const fs::path& file, const QString& name) {
  LoadText(file, true);
  SetLetterName(name, file);
  SetModified(false);
}

// A template is inserted into the current letter rather than replacing it, and the letter keeps
// its name. The ruler's indents are then applied to all paragraphs, old and new, which leaves
// everything selected.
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

// Writes the letter to a chosen file without adding a row to Docs or changing the letter's name
// and path. The modified flag drops only when the file was written.
void TfmCourrier::B_Lettre_SaveClick() {
  platform::FileQuestion question;
  question.defaultSuffix = "rtf";
  question.filter = kLetterFilter;
  question.folder = config_.DocumentsFolder.string();
  std::string chosen;
  if (!data_.SaveDial(question, chosen) || chosen.empty()) return;
  fs::path file(chosen);
  // Appends to the name, so "lettre" becomes "lettre.rtf"; a typed extension is kept.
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

// Choosing another letter would replace this one, so the list opens only after CheckSaved allows
// leaving it.
void TfmCourrier::B_Lettre_RechercheClick() {
  if (!CheckSaved()) return;
  if (auto* list = LongLived<TfmLoadDocs>()) list->ShowModal(kLettersOfPatient);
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
  // A file that Qt cannot decode gives a null image and inserts nothing.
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
  // All three partners are needed for drawing; if one is absent the double-click does nothing.
  if (print == nullptr || composer == nullptr || composer->Prints() == nullptr) return;
  const bool full = ui_->ImgSize->isChecked();
  // The size box doubles both sides of the drawing, from 70 x 50 to 140 x 100, and also selects
  // the larger limit for the inserted picture below.
  TclPrint picture(kind, full ? QSize(140, 100) : QSize(70, 50), QPoint());
  picture.Frame = 0;
  picture.Target = 255;
  Render(*composer->Prints(), picture, *print, *composer);
  // Read only after Render, which is what fills the slot; a null bitmap means there is nothing to
  // insert.
  const QImage drawn = print->ComposerSlots()[0].bitmap;
  if (drawn.isNull()) return;
  const QSize most = full ? kFullPictureMost : kSmallPictureMost;
  InsertPicture(drawn, most.width(), most.height());
}

// Fits both trees to the current measurement slot. A slot without a positive AcqKey hides both; a
// dynamic measurement shows both, the first then standing for the left foot.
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
    // With five children and two contact nodes, a static measurement hides indexes 3 and 4. The
    // call also passes false, so they reappear for a dynamic measurement.
    for (int i = 0; i < root->childCount(); ++i)
      root->child(i)->setHidden(statique && i >= root->childCount() - kContactNodes);
  }
}

}  // namespace vard99
