/*
 * Leads the user from the choice of a folder, through an optional choice of user, to a run that
 * imports the source row by row and reports as it goes. Subclasses open their tables in
 * openSourceTables and store rows in importTopLevel and endOfRun; this class owns the pages, the
 * counters, the log and the transaction around them. The source must be open before a run starts.
 * A step that cannot go on calls stopRun, which only leaves a message; the run loop sees it, and
 * everything stored so far is rolled back.
 */
#include "maintenance/import/tfm_import_wizard.h"

#include <QApplication>
#include <QFileSystemModel>
#include <QStyle>
#include <algorithm>

#include "maintenance/import/import_lines.h"
#include "maintenance/import/paradox_source.h"
#include "maintenance/run_files.h"
#include "maintenance/tf_data.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/db/table_model.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "ui_tfm_import_wizard.h"

namespace fs = std::filesystem;

namespace harvel {
namespace {

constexpr const char* kMoviesFolder = "Movies";
constexpr const char* kUsersIndex = "Utilisateur existant";

// The user grid's one column, titled as the user reads it.
class UserGridModel : public platform::db::TableModel {
 public:
  using TableModel::TableModel;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return QStringLiteral("Nom");
    return TableModel::headerData(section, orientation, role);
  }
};

// A folder as typed, without a trailing separator, for comparing names.
std::string folderName(const fs::path& folder) {
  // "/a/b/../c/" becomes "/a/c". The size test keeps the root "/" from being stripped to nothing.
  // Only the text is worked on, so symbolic links are not resolved.
  std::string s = folder.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string upper(const std::string& s) {
  return QString::fromStdString(s).toUpper().toStdString();
}

// Keeps the window painted during a run, which holds the main thread. Clicks get through as well,
// which is why a run disables the Close button and sets running_.
void letMessagesRun() {
  QCoreApplication::processEvents();
}

}  // namespace

TfmImportWizard::TfmImportWizard(TF_Data& data, Kind kind, QWidget* parent)
    : QDialog(parent, Qt::Tool),
      data_(data),
      ui(std::make_unique<Ui::TfmImportWizard>()),
      kind_(std::move(kind)) {
  ui->setupUi(this);
  setObjectName(QString::fromStdString(kind_.className));
  ui->lbTitle->setText(QString::fromStdString(kind_.title));
  ui->imgWarning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  showVideoNotice(false);
  ui->lbUserCurrent->setVisible(kind_.userPage);
  ui->dbUser->setVisible(kind_.userPage);

  folders_ = new QFileSystemModel(this);
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  folders_->setRootPath(QStringLiteral("/"));
  ui->dbPath->setModel(folders_);
  // Column 0, the folder name, is the only one left visible.
  for (int column = 1; column < folders_->columnCount(); ++column) ui->dbPath->hideColumn(column);
  // The folders load in the background: the chosen one comes into view when its
  // parents have loaded.
  connect(folders_, &QFileSystemModel::directoryLoaded, this, [this] {
    ui->dbPath->scrollTo(ui->dbPath->currentIndex(), QAbstractItemView::PositionAtCenter);
  });
  connect(ui->dbPath->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            const fs::path chosen = folders_->filePath(current).toStdString();
            // setSourceFolder itself moves the current index and so fires this signal again; the
            // comparison ends that circle.
            if (chosen != sourceFolder_) setSourceFolder(chosen);
          });

  connect(ui->btNextIntro, &QPushButton::clicked, this, &TfmImportWizard::btNextIntroClick);
  connect(ui->btPriorUser, &QPushButton::clicked, this, &TfmImportWizard::btPriorUserClick);
  connect(ui->btNextUser, &QPushButton::clicked, this, &TfmImportWizard::btNextUserClick);
  connect(ui->btPriorImport, &QPushButton::clicked, this, &TfmImportWizard::btPriorImportClick);
  connect(ui->btNextImport, &QPushButton::clicked, this, &TfmImportWizard::btNextImportClick);
  for (QPushButton* cancel : {ui->btIntroCancel, ui->btUserCancel, ui->btImportCancel})
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btClose, &QPushButton::clicked, this, &QDialog::accept);

  openUsers();
  showPage(ui->pgIntro);
  // Comes last because it needs the folder model in its view and ends by setting the state of the
  // Next button. Virtual calls made during this constructor reach this class's own sourceFiles and
  // nextAllowed, not an override.
  setSourceFolder(data_.programFolder());
}

TfmImportWizard::~TfmImportWizard() {
  // The grid model reads from tUsers_, so it goes while the table still exists.
  usersModel_.reset();
  log_.close();
}

void TfmImportWizard::openUsers() {
  tUsers_ = std::make_unique<platform::db::Table>(data_.DB);
  // When the table does not open, the grid stays without a model, and takeUserKey later leaves
  // userKey_ as it was.
  if (!tUsers_->open("Users", kUsersIndex).ok()) return;
  usersModel_ = std::make_unique<UserGridModel>(*tUsers_);
  usersModel_->setColumns({"NOM"});
  ui->dbgUser->setModel(usersModel_.get());
  ui->dbgUser->horizontalHeader()->setStretchLastSection(true);
  ui->dbgUser->verticalHeader()->hide();
  if (usersModel_->rowCount() > 0) ui->dbgUser->selectRow(0);
}

void TfmImportWizard::showPage(QWidget* page) {
  ui->Pages->setCurrentWidget(page);
}

void TfmImportWizard::setSourceFolder(const fs::path& folder) {
  // Set before the tree is touched: the change of index below calls the selection handler, which
  // must already find the new folder here.
  sourceFolder_ = folder;
  ui->edFolder->setText(QString::fromStdString(folder.string()));
  const QModelIndex index = folders_->index(QString::fromStdString(folder.string()));
  if (index.isValid() && ui->dbPath->currentIndex() != index) {
    ui->dbPath->setCurrentIndex(index);
    ui->dbPath->scrollTo(index, QAbstractItemView::PositionAtCenter);
  }
  ui->Files->clear();
  for (const std::string& name : sourceFiles(folder))
    ui->Files->addItem(QString::fromStdString(name));
  // A list the user picks from starts on its first file.
  if (ui->Files->isEnabled() && ui->Files->count() > 0) ui->Files->setCurrentRow(0);
  FilesChange();
}

std::vector<std::string> TfmImportWizard::sourceFiles(const fs::path& folder) const {
  std::vector<std::string> names;
  // Names are matched without regard to case and listed as they are spelled on disk. Missing files
  // are left out, so the length of the list is the number found, which nextAllowed compares with
  // the minimum.
  for (const std::string& name : kind_.expectedFiles)
    if (const auto found = platform::findFileNoCase(folder, name))
      names.push_back(found->filename().string());
  return names;
}

bool TfmImportWizard::nextAllowed(int shownFiles) const {
  // The live data folder is refused as a source, since the database would be merged into itself.
  // Case and a trailing separator do not count: "/A/Base/" and "/a/base" are the same folder here.
  const bool isLiveData = upper(folderName(sourceFolder_)) ==
                          upper(folderName(data_.programFolder() / kLiveDataFolder));
  return shownFiles >= kind_.minimumFiles && !isLiveData;
}

std::string TfmImportWizard::sourceName() const {
  return sourceFolder_.string();
}

bool TfmImportWizard::FilesChange() {
  const bool enabled = nextAllowed(ui->Files->count());
  ui->btNextIntro->setEnabled(enabled);
  return enabled;
}

// The videos lie either in the chosen folder or beside it: "/old/base/" without a Movies folder
// gives "/old". folderName must strip the separator first, because parent_path of "/old/base/" is
// only "/old/base". The error code keeps is_directory from throwing.
fs::path TfmImportWizard::mediaRootOf(const fs::path& folder) const {
  std::error_code ec;
  const auto movies = platform::findFileNoCase(folder, kMoviesFolder);
  if (movies && fs::is_directory(*movies, ec)) return folder;
  return fs::path(folderName(folder)).parent_path();
}

std::unique_ptr<ImportSource> TfmImportWizard::makeSource(const fs::path& folder) {
  return std::make_unique<ParadoxSource>(folder);
}

bool TfmImportWizard::OuvreBase() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Set before the tables are opened, so that openSourceTables can already look for media.
  mediaRoot_ = mediaRootOf(sourceFolder_);
  source_ = makeSource(sourceFolder_);
  std::string error;
  const bool opened = openSourceTables(*source_, &error);
  // The wait cursor goes before any message of this method is shown.
  QApplication::restoreOverrideCursor();
  if (!opened) {
    // Without a source btNextImportClick refuses to run, so a half-opened one is never imported.
    source_.reset();
    // Without a reason the wizard has told the user itself.
    if (error.empty()) return false;
    platform::showMessage(
        "Connection à la base de données " + sourceFolder_.string() + " impossible\r\r" + error, {},
        platform::PromptIcon::Error);
  }
  return opened;
}

void TfmImportWizard::btNextIntroClick() {
  ui->btNextIntro->setEnabled(false);
  // Stays disabled on a failure until the folder choice changes.
  if (!OuvreBase()) return;
  ui->btNextIntro->setEnabled(true);
  ui->dbName->setText(QString::fromStdString(sourceName()));
  showPage(kind_.userPage ? ui->pgUser : ui->pgImport);
}

void TfmImportWizard::btPriorUserClick() {
  showPage(ui->pgIntro);
  // Works out the Next button afresh from the files now listed.
  FilesChange();
}

void TfmImportWizard::btNextUserClick() {
  // Has to come first: it moves tUsers_ to the chosen row, and the name shown is then read from
  // that row.
  takeUserKey();
  ui->dbUser->setText(QString::fromStdString(tUsers_->value("NOM").asString()));
  showPage(ui->pgImport);
}

void TfmImportWizard::btPriorImportClick() {
  showPage(kind_.userPage ? ui->pgUser : ui->pgIntro);
  FilesChange();
}

void TfmImportWizard::takeUserKey() {
  if (!tUsers_ || !tUsers_->isOpen()) return;
  // Without a choice in the grid (an unattended run), the first user of the index.
  const QModelIndex current = ui->dbgUser->currentIndex();
  // Row numbers of the grid are used as row numbers of the table, which holds because the model
  // shows tUsers_ itself. A failed move leaves the former key in place.
  const platform::db::Status moved =
      current.isValid() ? tUsers_->moveToRow(current.row()) : tUsers_->first();
  if (!moved.ok()) return;
  userKey_ = tUsers_->value("PK_USE").asInt64();
}

void TfmImportWizard::btNextImportClick() {
  // Events are processed between rows, so this slot could be entered again in the middle of a run;
  // running_ turns such a call away.
  if (running_ || !source_) return;
  running_ = true;
  showPage(ui->pgProcess);
  ui->btClose->setEnabled(false);
  counters_ = {};
  for (QLabel* counter : {ui->labPat, ui->labExa, ui->labMes, ui->labExistPat})
    refreshCounter(counter, 0);
  ui->reReport->clear();
  // Without its log the run does not start, and the database is not touched.
  if (!log_.open(data_.programFolder() / kLogName)) {
    platform::showMessage("Erreur d'entrée/sortie : impossible d'écrire dans " +
                              (data_.programFolder() / kLogName).string(),
                          {}, platform::PromptIcon::Error);
  } else {
    // Read again here, so that a run started without passing the user page still has its user.
    if (kind_.userPage) takeUserKey();
    // A message left by an earlier run would end this one before its first row.
    stopMessage_.clear();
    // One transaction per run, its copies kept aside until the commit: a run stopped,
    // failed or killed stores nothing, so running it again stores each source row once.
    RunFiles files(data_.dataFolder());
    platform::db::Transaction transaction(data_.DB);
    // When the transaction has failed, files.begin() is not tried and the transaction's own
    // message is kept. stopRun does not leave the method: the loop below makes no turn, and
    // control falls through to the rollback.
    if (!transaction.status().ok() || !files.begin())
      stopRun(transaction.status().ok() ? "Erreur d'entrée/sortie : impossible d'écrire dans " +
                                              (data_.dataFolder() / RunFiles::kFolderName).string()
                                        : transaction.status().message());
    // Lets the importing code reach this run's file copies through data_.
    data_.runFiles = &files;
    const int count = topLevelCount();
    ui->Progress->setMaximum(progressMaximum());
    ui->Progress->setValue(0);
    for (int i = 0; i < count && !runStopped(); ++i) {
      letMessagesRun();
      importTopLevel(i);
      // Capped because progressMaximum may be less than the number of rows: with a maximum of 50,
      // row 80 still shows 50.
      ui->Progress->setValue(std::min(i + 1, ui->Progress->maximum()));
    }
    if (!runStopped()) endOfRun();
    // files is local to this block, so the shared pointer to it is cleared as soon as the last
    // importing step is over.
    data_.runFiles = nullptr;
    if (!runStopped()) {
      // The copies are prepared before the commit, while a failure can still undo the rows. Either
      // failure here goes through stopRun and so into the rollback below.
      if (!files.prepare())
        stopRun("Erreur d'entrée/sortie : impossible d'écrire dans " +
                (data_.dataFolder() / RunFiles::kFolderName).string());
      else if (const platform::db::Status committed = transaction.commit(); !committed.ok())
        stopRun(committed.message());
    }
    if (runStopped()) {
      transaction.rollback();
      files.rollback();
      report(kImportAnnule);
    } else {
      // The rows are committed by now, so a file that could not be put in its place is only
      // reported, one line for each.
      for (const fs::path& target : files.commit()) report(target.string() + kFichierNonPlace);
    }
    log_.close();
    if (runStopped()) platform::showMessage(stopMessage_, {}, platform::PromptIcon::Error);
  }
  ui->btClose->setEnabled(true);
  ui->LabProg->hide();
  ui->Progress->hide();
  running_ = false;
}

// Only records the message; the caller has to return by itself, and the run ends before the next
// row. A second call replaces the first message.
void TfmImportWizard::stopRun(const std::string& message) {
  stopMessage_ = message;
}

void TfmImportWizard::report(const std::string& text) {
  // The log gets the text unchanged, carriage returns included.
  log_.write(text);
  // The report shows the carriage return of a failure as a line break.
  QString shown = QString::fromStdString(text);
  shown.replace('\r', '\n');
  ui->reReport->append(shown);
}

void TfmImportWizard::reportFailure(const std::string& what, const std::string& id,
                                    const std::string& reason) {
  report(failureLine(what, id, reason));
}

void TfmImportWizard::refreshCounter(QLabel* label, int value) {
  label->setText(QString::number(value));
  // Painted at once, because the event loop gets its turn only between top-level rows and one of
  // them may count many items.
  label->repaint();
}

void TfmImportWizard::countPatient() {
  refreshCounter(ui->labPat, ++counters_.patients);
}
void TfmImportWizard::countExistingPatient() {
  refreshCounter(ui->labExistPat, ++counters_.existingPatients);
}
void TfmImportWizard::countExamination() {
  refreshCounter(ui->labExa, ++counters_.examinations);
}
void TfmImportWizard::countMeasurement() {
  refreshCounter(ui->labMes, ++counters_.measurements);
}

// The member pointer chooses the counter, so a subclass can count further kinds of rows, each on
// its own label, without a method for each.
void TfmImportWizard::countOther(int ImportCounters::*kind, QLabel* shown) {
  refreshCounter(shown, ++(counters_.*kind));
}

// Every label gets the width of the widest: hints of 40, 75 and 60 give 75 to all three, so the
// values beside them line up.
void TfmImportWizard::alignLabels(std::initializer_list<QLabel*> labels) {
  int width = 0;
  for (const QLabel* label : labels) width = std::max(width, label->sizeHint().width());
  for (QLabel* label : labels) label->setMinimumWidth(width);
}

void TfmImportWizard::showCount(QLabel* label, int count) {
  label->setText(QString::number(count));
}

void TfmImportWizard::showVideoNotice(bool shown) {
  ui->imgWarning->setVisible(shown);
  ui->lbNotice->setVisible(shown);
}

// A subclass puts its own option widgets into the layout of this area.
QWidget* TfmImportWizard::optionsArea() {
  return ui->options;
}

QWidget* TfmImportWizard::countsArea() {
  return ui->moreCounts;
}

}  // namespace harvel
