/*
 * Runs one dialog over the shared documents table in two modes: the documents of the current
 * examination, and the letters of the current patient, one of which goes to the letter editor on
 * closing. Prepare links and filters the table for the mode, and the handlers then act on the
 * table's current row, so grid and table cursor are kept in step in both directions. Attaching and
 * renaming change both a row and a file, and the first change is undone when the second fails.
 * CountAttached moves the examination's FLAG1 once a document's row has been added or removed.
 */
#include "records/tfm_load_docs.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QUrl>
#include <filesystem>

#include "exchange/outside_programs.h"
#include "platform/db/table_model.h"
#include "platform/prompt.h"
#include "records/document_rows.h"
#include "records/record_helpers.h"
#include "records/tfm_courrier.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/grid_wheel.h"
#include "shell/long_lived.h"
#include "shell/tf_data.h"
#include "shell/tfm_input_box.h"
#include "ui_tfm_load_docs.h"

namespace vard99 {

namespace db = platform::db;
namespace fs = std::filesystem;

namespace {

// Modal results. kCancel is not QDialog::Rejected, which is 0, so FormClose tests for both; kOk is
// also what the rename's input box answer is compared with.
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr const char* kOpenFilter =
    "Tout (*.*);;Documents Word (*.doc *.docx);;Documents Pdf (*.pdf);;JPEG (*.jpg *.jpeg);;"
    "Fichiers Bitmap (*.bmp)";

QString Tr(const char* text) {
  return QCoreApplication::translate("TfmLoadDocs", text);
}

// A grid's columns under the window's own titles.
class TitledModel : public db::TableModel {
 public:
  TitledModel(db::Table& table, QStringList titles, QObject* parent)
      : db::TableModel(table, parent), titles_(std::move(titles)) {}
  // Only the horizontal display titles are replaced. A section past the end of titles_, a vertical
  // header or another role gets the base model's answer.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < titles_.size())
      return titles_[section];
    return db::TableModel::headerData(section, orientation, role);
  }

 private:
  // Indexed by column, so the order has to match the setColumns call made on the same model.
  QStringList titles_;
};

// The error_code form does not throw on a file system error: a place that cannot be reached counts
// as a missing file.
bool Exists(const fs::path& file) {
  std::error_code ec;
  return fs::exists(file, ec);
}

// The lower-case extension of a name, with its dot.
std::string LowerExtension(const std::string& name) {
  // "Scan.PDF" gives ".pdf", and a name without an extension gives an empty string. Callers take
  // this length off the name to get its base.
  return QString::fromStdString(fs::path(name).extension().string()).toLower().toStdString();
}

}  // namespace

TfmLoadDocs::TfmLoadDocs(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfmLoadDocs>()), config_(config), data_(data) {
  // The widgets exist only after setupUi, and FormCreate sets models and connections on them.
  ui_->setupUi(this);
  FormCreate();
}

TfmLoadDocs::~TfmLoadDocs() {
  // The listener captures this dialog while the table belongs to data_, so it has to be taken off
  // before the dialog goes. -1 means that none was registered.
  if (docsListener_ >= 0) data_.tDocs.removeListener(docsListener_);
}

void TfmLoadDocs::FormCreate() {
  setObjectName("TfmLoadDocs");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  exams_ = new TitledModel(data_.tExa, {Tr("Date"), QStringLiteral(" Titre "), "*"}, this);
  // FLAG1, the count of attached documents, is the column shown under "*".
  exams_->setColumns({"DATE_EXA", "Intitule", "FLAG1"});
  docs_ = new TitledModel(data_.tDocs, {Tr("Date"), Tr("Nom du fichier")}, this);
  docs_->setColumns({"DATE_COURRIER", "NOM"});
  ui_->dbgExamen->setModel(exams_);
  ui_->dbgDocs->setModel(docs_);
  ui_->dbgExamen->setColumnWidth(0, 90);
  ui_->dbgExamen->setColumnWidth(1, 160);
  ui_->dbgDocs->setColumnWidth(0, 90);
  for (QTableView* grid : {ui_->dbgExamen, ui_->dbgDocs}) {
    // Wheel events of an item view arrive at its viewport, so the filter is installed there rather
    // than on the grid.
    grid->viewport()->installEventFilter(this);
    // Has to follow setModel, which gives the grid a new selection model; a connection made
    // earlier would listen to the old one.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, grid](const QModelIndex& current) {
              // following_ is true while FollowDocs moves the selection, so the grid's echo of a
              // cursor move does not move the cursor again.
              if (following_ || !current.isValid()) return;
              db::Table& table = grid == ui_->dbgDocs ? data_.tDocs : data_.tExa;
              if (table.recNo() != current.row()) (void)table.moveToRow(current.row());
            });
  }
  docsListener_ = data_.tDocs.addListener([this](db::Table::Change, int) { FollowDocs(); });
  connect(ui_->dbgDocs, &QTableView::doubleClicked, this, [this] { dbgDocsDblClick(); });
  connect(ui_->B_Attach, &QAbstractButton::clicked, this, [this] { B_AttachClick(); });
  connect(ui_->B_Detach, &QAbstractButton::clicked, this, [this] { B_DetachClick(); });
  connect(ui_->B_Modif, &QAbstractButton::clicked, this, [this] { B_ModifClick(); });
  connect(ui_->B_Delete, &QAbstractButton::clicked, this, [this] { B_DeleteClick(); });
  ApplyFormStyle(this, config_);
}

// The table-to-grid half of the coupling, called by the table's listener and at the end of
// Prepare. It does nothing when the cursor's row is outside the model's rows or already selected,
// which keeps it harmless on an empty table.
void TfmLoadDocs::FollowDocs() {
  const int row = data_.tDocs.recNo();
  QTableView* grid = ui_->dbgDocs;
  if (row < 0 || row >= grid->model()->rowCount() || grid->currentIndex().row() == row) return;
  following_ = true;
  grid->selectionModel()->setCurrentIndex(
      grid->model()->index(row, 0),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  following_ = false;
}

// An open table can still be empty or stand past its last row. The handlers that read or remove
// the current row rely on this test first.
bool TfmLoadDocs::HasCurrentDoc() const {
  return data_.tDocs.isOpen() && !data_.tDocs.isEmpty() && !data_.tDocs.eof();
}

// Without a current patient the three fields are emptied, so that no earlier patient's name stays
// on a reused dialog.
void TfmLoadDocs::ShowPatient() {
  const bool patient = data_.tPat.isOpen() && !data_.tPat.isEmpty();
  ui_->edNom->setText(patient ? QString::fromStdString(data_.tPat.value("NOM").asString())
                              : QString());
  ui_->edPrenom->setText(patient ? QString::fromStdString(data_.tPat.value("PRENOM").asString())
                                 : QString());
  // One null value stands for both cases, no patient and a patient without a birth date, and both
  // leave the field empty.
  const db::Value birth = patient ? data_.tPat.value("BIRTHDT") : db::Value();
  ui_->edBirth->setText(birth.isNull() ? QString() : birth.asDate().toString("dd/MM/yyyy"));
}

// A mode other than kLettersOfPatient counts as kDocsOfExam. mode_ stays set afterwards, and the
// button handlers, the double click and FormClose all branch on it, so this has to run before the
// dialog is used.
void TfmLoadDocs::Prepare(int mode) {
  mode_ = mode == kLettersOfPatient ? kLettersOfPatient : kDocsOfExam;
  const bool docs = mode_ == kDocsOfExam;
  // B_Delete is absent from this list because it works in both modes. The casts give the braced
  // list one element type.
  for (QWidget* w : {static_cast<QWidget*>(ui_->B_Attach), static_cast<QWidget*>(ui_->B_Detach),
                     static_cast<QWidget*>(ui_->B_Modif), static_cast<QWidget*>(ui_->dbgExamen)})
    w->setVisible(docs);
  db::Table& t = data_.tDocs;
  // Linked afresh at each showing; the link and filter stay after the window closes.
  (void)t.setMaster(nullptr, {}, {});
  (void)t.clearFilter();
  // For an examination, the rows whose FK_EXA is its PK_EXA are listed without the letters, so
  // moving in dbgExamen changes the list. For a patient, only the letters are listed, whichever
  // examination they carry.
  if (docs) {
    (void)t.setIndexName("Examen");
    (void)t.setMaster(&data_.tExa, {"PK_EXA"}, {"FK_EXA"});
    (void)t.setFilter({{"TYPE", db::Condition::Op::NotEqual, db::Value(kLetterDocument)}});
    setWindowTitle(Tr("Documents liés"));
  } else {
    // Docs has no index on the patient and date: the letters in the order of FK_PAT.
    (void)t.setIndexName("FK_PAT");
    (void)t.setMaster(&data_.tPat, {"PK_PAT"}, {"FK_PAT"});
    (void)t.setFilter({{"TYPE", db::Condition::Op::Equal, db::Value(kLetterDocument)}});
    setWindowTitle(Tr("Courriers antérieurs"));
  }
  // The examination grid is hidden for letters, so the documents grid takes its place. The right
  // edge stays at 710 in both cases: 320 + 390 and 10 + 700.
  ui_->dbgDocs->setGeometry(docs ? QRect(320, 90, 390, 360) : QRect(10, 90, 700, 360));
  ShowPatient();
  FollowDocs();
}

int TfmLoadDocs::ShowModal(int mode) {
  Prepare(mode);
  return exec();
}

// Expects the file to be in the attached-documents folder already and takes only its name. The
// result is also -1 when the table refuses the row, and FLAG1 is raised only after the row has
// been posted.
int TfmLoadDocs::AddDocument(const QString& name) {
  const std::string n = name.toStdString();
  const fs::path file = config_.AttachedFolder / n;
  if (n.empty() || !Exists(file)) return -1;
  db::Table& t = data_.tDocs;
  if (!t.append()) return -1;
  // CHEMIN keeps the full path and NOM the bare name, so a rename has to rewrite both. A failed
  // setValues is not tested here: its status goes on to postOrCancel.
  const db::Status written = t.setValues({{"DATE_COURRIER", db::Value(DocumentDate(config_))},
                                          {"FK_PAT", data_.tPat.value("PK_PAT")},
                                          {"FK_EXA", data_.tExa.value("PK_EXA")},
                                          {"CHEMIN", db::Value(file.string())},
                                          {"NOM", db::Value(n)},
                                          {"TYPE", db::Value(DocumentTypeOf(n))}});
  if (!t.postOrCancel(written)) return -1;
  CountAttached(+1);
  return 1;
}

// With FLAG1 at 2, a step of -1 stores 1; at 0 the same step stores 0, since the count never goes
// below zero.
void TfmLoadDocs::CountAttached(int step) {
  db::Table& exam = data_.tExa;
  if (!exam.isOpen() || exam.isEmpty()) return;
  // If the examination is already being edited, the new count joins that edit and is left for its
  // owner to post. Only an edit begun here is posted or cancelled here.
  const bool ownEdit = exam.state() == db::Table::State::Browse;
  if (ownEdit && !exam.edit()) return;
  const int count = std::max(0, exam.value("FLAG1").asInt() + step);
  const db::Status s = exam.setValue("FLAG1", db::Value(count));
  // The examination's change handler puts "*" on the main window's button, or takes it off.
  if (ownEdit) (void)exam.postOrCancel(s);
}

// Works in three steps: the user picks a file, it is copied into the attached-documents folder
// unless it is already there, and AddDocument registers it by name. Leaving the file question
// without a choice changes nothing.
void TfmLoadDocs::B_AttachClick() {
  platform::FileQuestion question;
  question.defaultSuffix = "pdf";
  question.filter = kOpenFilter;
  question.folder = config_.MyDocumentsFolder.string();
  std::string chosen;
  if (!data_.OpenDial(question, chosen) || chosen.empty()) return;
  const fs::path picked(chosen);
  std::string n = picked.filename().string();
  const std::string e = LowerExtension(n);
  std::error_code ec;
  // equivalent recognises the same folder under another spelling or through a link. When it fails
  // it gives false, and the comparison of the normalised paths decides.
  const bool inAttached =
      fs::equivalent(picked.parent_path(), config_.AttachedFolder, ec) ||
      picked.parent_path().lexically_normal() == config_.AttachedFolder.lexically_normal();
  if (!inAttached) {
    if (Exists(config_.AttachedFolder / n)) {
      // A taken name gets a number before its extension: with "scan.pdf" and "scan_1.pdf" in the
      // folder, the copy becomes "scan_2.pdf". The extension comes out in lower case, so a taken
      // "Scan.PDF" leads to "Scan_1.pdf".
      const std::string base = n.substr(0, n.size() - e.size());
      for (int k = 1;; ++k) {
        const std::string candidate = base + "_" + std::to_string(k) + e;
        if (!Exists(config_.AttachedFolder / candidate)) {
          n = candidate;
          break;
        }
      }
    }
    // Never over an existing file: a failed copy ends the action.
    if (!fs::copy_file(picked, config_.AttachedFolder / n, fs::copy_options::none, ec) || ec) {
      platform::showMessage(Tr("Le fichier %1 n'a pas pu être copié dans le dossier %2.")
                                .arg(QString::fromStdString(picked.string()),
                                     QString::fromStdString(config_.AttachedFolder.string()))
                                .toStdString(),
                            {}, platform::PromptIcon::Error);
      return;
    }
  }
  if (AddDocument(QString::fromStdString(n)) == 1) return;
  // The row was refused: the copy goes, a file chosen in the folder itself stays.
  if (!inAttached) fs::remove(config_.AttachedFolder / n, ec);
  (void)data_.tDocs.refresh();
  platform::showMessage(
      Tr("Le document %1 n'a pas été attaché : la base de données a refusé sa fiche.")
          .arg(QString::fromStdString(n))
          .toStdString(),
      {}, platform::PromptIcon::Error);
}

bool TfmLoadDocs::DeleteRow() {
  return static_cast<bool>(data_.tDocs.remove());
}

// Only the row goes; the file stays on disk, unlike in B_DeleteClick.
void TfmLoadDocs::B_DetachClick() {
  if (mode_ != kDocsOfExam || !HasCurrentDoc()) return;
  if (DeleteRow()) CountAttached(-1);
}

void TfmLoadDocs::B_DeleteClick() {
  if (!HasCurrentDoc()) return;
  db::Table& t = data_.tDocs;
  const QString nom = QString::fromStdString(t.value("NOM").asString());
  if (!Confirmed(Tr("Voulez-vous supprimer le fichier \"%1\" ?").arg(nom))) return;
  // Type, key and path come from the current row, so they are read before DeleteRow takes it away.
  const int type = t.value("TYPE").asInt();
  const int64_t key = t.value("PK_COURRIER").asInt64();
  const fs::path file = DocumentFile(config_, t);
  // A file that another row names stays for that row.
  const bool shared = FileSharedByOtherRow(data_.DB, config_, file, key);
  // The row goes before the file: if the table refuses, the file is still there for the row that
  // names it.
  if (!DeleteRow()) return;
  std::error_code ec;
  if (!shared && Exists(file)) fs::remove(file, ec);
  // This button also serves the letters, which FLAG1 leaves out, so the row's type decides and not
  // the mode.
  if (type != kLetterDocument) CountAttached(-1);
}

// Only the base of the name is offered for editing. "rapport.pdf" is shown as "rapport", and
// typing "bilan" makes the target "bilan.pdf" in the same folder.
void TfmLoadDocs::B_ModifClick() {
  if (mode_ != kDocsOfExam || !HasCurrentDoc()) return;
  db::Table& t = data_.tDocs;
  const std::string nom = t.value("NOM").asString();
  const std::string e = LowerExtension(nom);
  const std::string base = nom.substr(0, nom.size() - e.size());
  const fs::path folder = DocumentFolder(config_, t.value("TYPE").asInt());
  QString typed;
  // The application's long-lived input box is preferred, with the platform's as a fallback.
  // Cancelling either one ends the action before anything is changed.
  auto* input = LongLived<TfmInputBox>();
  if (input != nullptr) {
    if (input->ShowModal(Tr("Documents liés"), QString(), typed, false, QString(),
                         QString::fromStdString(base)) != kOk)
      return;
  } else {
    std::string answer;
    if (!platform::inputBox(Tr("Documents liés").toStdString(), {}, base, answer)) return;
    typed = QString::fromStdString(answer);
  }
  const std::string name = typed.toStdString();
  // An empty name, the same one, or one that would leave the folder does nothing.
  if (name == base || !IsPlainFileName(name)) return;
  const fs::path target = folder / (name + e);
  // fs::rename can replace an existing file, so a taken name is refused before the row or the file
  // is touched.
  if (Exists(target)) {
    platform::showMessage(Tr("Référence existante !").toStdString());
    return;
  }
  // The row first, in a transaction that the file's move closes: a row that cannot change
  // leaves the file where it is, a file that refuses to move puts the row back.
  const fs::path source = folder / nom;
  db::Transaction tx(data_.DB);
  db::Status s = tx.status();
  if (s) {
    // s keeps the first failure, be it of the transaction's start, the edit, the values or the
    // post, so the single test below covers them all.
    s = t.edit()
            ? t.setValues({{"CHEMIN", db::Value(target.string())}, {"NOM", db::Value(name + e)}})
            : t.lastStatus();
    s = t.postOrCancel(s);
  }
  if (!s) {
    tx.rollback();
    (void)t.refresh();
    platform::showMessage(
        Tr("Le document %1 n'a pas été renommé : la base de données a refusé le nouveau nom (%2).")
            .arg(QString::fromStdString(nom), QString::fromStdString(s.message()))
            .toStdString(),
        {}, platform::PromptIcon::Error);
    return;
  }
  std::error_code ec;
  // The row is posted but not yet committed here, so a failed move can still be undone by the
  // rollback. The refresh then reads the stored name back into the table.
  fs::rename(source, target, ec);
  if (ec) {
    tx.rollback();
    (void)t.refresh();
    platform::showMessage(
        Tr("Le fichier %1 du dossier %2 n'a pas pu être renommé : %3")
            .arg(QString::fromStdString(nom), QString::fromStdString(folder.string()),
                 QString::fromStdString(ec.message()))
            .toStdString(),
        {}, platform::PromptIcon::Error);
    return;
  }
  if (!tx.commit()) {
    // Without the commit the stored row keeps the old name, so the file is moved back to match it.
    fs::rename(target, source, ec);
    (void)t.refresh();
    platform::showMessage(Tr("Le document %1 n'a pas été renommé : la base de données n'a pas "
                             "enregistré le changement.")
                              .arg(QString::fromStdString(nom))
                              .toStdString(),
                          {}, platform::PromptIcon::Error);
  }
}

// Only asks. Removing the row and adjusting FLAG1 are left to the caller, because a letter's
// removal must not change the count.
bool TfmLoadDocs::AskDropReference(const fs::path& file) {
  const QString nom = QString::fromStdString(data_.tDocs.value("NOM").asString());
  // Where it was looked for: the path stored with it, then this workstation's folder (a
  // shared folder not reached, a document of another workstation's own folder).
  QStringList looked;
  const std::string stored = data_.tDocs.value("CHEMIN").asString();
  if (!stored.empty()) looked << QString::fromStdString(stored);
  // The second place is added only when it differs from the stored path, so the same place is not
  // named twice. With an empty CHEMIN, only this one is shown.
  if (fs::path(stored) != file) looked << QString::fromStdString(file.string());
  return Confirmed(Tr("Le fichier n'existe pas. Voulez vous supprimer la référence") +
                   QStringLiteral(": ") + nom + QStringLiteral("\n") +
                   Tr("Cherché dans : %1").arg(looked.join(QStringLiteral(", "))));
}

// For letters a double click is the choice itself: done(kOk) leads to FormClose, which loads the
// letter. For documents it opens the file in an outside program, or offers to drop the row when
// the file is missing.
void TfmLoadDocs::dbgDocsDblClick() {
  if (mode_ == kLettersOfPatient) {
    done(kOk);
    return;
  }
  if (!HasCurrentDoc()) return;
  const fs::path file = DocumentFile(config_, data_.tDocs);
  if (Exists(file)) {
    OutsideLaunch open;
    open.document = QUrl::fromLocalFile(QString::fromStdString(file.string()));
    if (!LaunchOutside(open))
      platform::showMessage(
          Tr("Aucun programme de cet ordinateur n'ouvre le fichier %1 du dossier %2.")
              .arg(QString::fromStdString(file.filename().string()),
                   QString::fromStdString(file.parent_path().string()))
              .toStdString());
    return;
  }
  // The order of the tests matters: the count drops only after the user has agreed and the row has
  // really gone.
  if (AskDropReference(file) && DeleteRow()) CountAttached(-1);
}

// FormClose runs before the base class ends the modal loop, so a chosen letter has been handed
// over by the time ShowModal returns.
void TfmLoadDocs::done(int result) {
  FormClose(result);
  QDialog::done(result);
}

// Qt also calls this for the Escape key. Passing kCancel makes ShowModal return 2 instead of Qt's
// own 0.
void TfmLoadDocs::reject() {
  done(kCancel);
}

// Acts only when a letter was chosen: document mode, either cancel value or a missing current row
// ends it at once. A letter whose file is gone is not loaded; its row may be dropped instead.
void TfmLoadDocs::FormClose(int result) {
  if (mode_ != kLettersOfPatient || result == kCancel || result == QDialog::Rejected ||
      !HasCurrentDoc())
    return;
  const fs::path file = DocumentFile(config_, data_.tDocs);
  if (Exists(file)) {
    if (auto* letters = LongLived<TfmCourrier>())
      letters->LoadChosenLetter(file, QString::fromStdString(data_.tDocs.value("NOM").asString()));
    return;
  }
  // Letters do not count in the examination's documents.
  if (AskDropReference(file)) (void)DeleteRow();
}

// Each viewport's events go with the table behind that grid, so the wheel works on the table's
// cursor, and the grid follows.
bool TfmLoadDocs::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->dbgDocs->viewport()) return MoveOneRowPerNotch(data_.tDocs, event);
  if (watched == ui_->dbgExamen->viewport()) return MoveOneRowPerNotch(data_.tExa, event);
  return QDialog::eventFilter(watched, event);
}

}  // namespace vard99
