/*
 * Lets the user go from patient to examination to measurement on the shared table cursors, and
 * previews the measurement. Control runs both ways between grids and tables: a new current row
 * moves the cursor, and a table listener puts the grid back on the cursor's row, with following_
 * keeping the second from setting off the first. dbgMesureCellClick sets PreviewKey, PreviewCount
 * and PreviewImage, which the buttons and the timer then step through and pbMesPaint draws.
 * FormCreate wires all this once, and FormShow resets the window and the library switches at each
 * showing.
 */
#include "records/tfm_load.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <algorithm>

#include "measurements/coupled_corrections.h"
#include "measurements/t_mesures.h"
#include "platform/canvas.h"
#include "platform/db/table_model.h"
#include "platform/paint_box.h"
#include "platform/prompt.h"
#include "records/measure_grid_columns.h"
#include "records/record_helpers.h"
#include "records/titled_columns.h"
#include "settings/settings_model.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/form_style.h"
#include "shell/grid_wheel.h"
#include "shell/library_picture.h"
#include "shell/library_switches.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "shell/number_text.h"
#include "shell/palette_entry.h"
#include "shell/table_texts.h"
#include "shell/tf_data.h"
#include "shell/vard_application.h"
#include "ui_tfm_load.h"
#include "vardbox.h"

namespace vard99 {

namespace db = platform::db;

namespace {

// One image every 100 ms, so ten images a second while playing.
constexpr int kPlayMs = 100;
// Plates whose images are wider than high.
constexpr int32_t kWidePlate = 12;
constexpr int32_t kHalfWidePlate = 13;

std::string Tr(const char* text) {
  return QCoreApplication::translate("TfmLoad", text).toStdString();
}

// Dates and times get a fixed layout here, whatever the configured date format; other values take
// the table model's own conversion.
QString Text(const db::Value& value) {
  if (value.kind() == db::Value::Kind::Date) return value.asDate().toString("dd/MM/yyyy");
  if (value.kind() == db::Value::Kind::Time) return value.asTime().toString("HH:mm:ss");
  return db::TableModel::toVariant(value).toString();
}

// An empty table has no current row to read, so the text is blank instead.
QString FieldText(db::Table& table, const char* field) {
  return table.isEmpty() ? QString() : Text(table.value(field));
}

}  // namespace

TfmLoad::TfmLoad(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfmLoad>()), config_(config), data_(data) {
  ui_->setupUi(this);
  FormCreate();
}

// The tables belong to the data module, not to this window, and their listeners capture this; they
// must be removed or a later cursor move would call into a deleted window. The positions 0, 1 and
// 2 are the order in which FormCreate added them.
TfmLoad::~TfmLoad() {
  timer_->stop();
  data_.tPat.removeListener(listeners_[0]);
  data_.tExa.removeListener(listeners_[1]);
  data_.tMes.removeListener(listeners_[2]);
  // The edit's handler reads the cursors and the controls, which go before ~QDialog.
  disconnect(ui_->edSearchPat, nullptr, this, nullptr);
}

// The order matters: the grids get their models before anything is connected to their selection
// models, because setModel gives a view a new selection model and connections to the old one would
// no longer serve.
void TfmLoad::FormCreate() {
  setObjectName("TfmLoad");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
  patients_ = new db::TableModel(data_.tPat, this);
  patients_->setColumns({"NOM", "PRENOM"});
  exams_ = new db::TableModel(data_.tExa, this);
  exams_->setColumns({"DATE_EXA", "Intitule", "FLAG1"});
  measuresModel_ = new db::TableModel(data_.tMes, this);
  measuresModel_->setColumns(
      std::vector<std::string>(std::begin(kMeasureGridFields), std::end(kMeasureGridFields)));
  ui_->dbgPatient->setModel(
      new TitledColumns(patients_, {QString::fromUtf8("Nom"), QString::fromUtf8("Prénom")}, this));
  ui_->dbgExamen->setModel(new TitledColumns(exams_, {"Date", " Titre ", "*"}, this));
  ui_->dbgMesure->setModel(new MeasureGridColumns(measuresModel_, data_.DB, this));
  // Hidden but kept in the model, since TrackSelection reads the measurement's key from this
  // column.
  ui_->dbgMesure->setColumnHidden(kGridMeasureKey, true);
  // Seven columns within the grid's width, the situation and protocol whole.
  for (const auto& [column, width] :
       {std::pair{kGridTime, 62}, std::pair{kGridKind, 40}, std::pair{kGridFrames, 52},
        std::pair{kGridSeconds, 62}, std::pair{kGridFrequency, 40}, std::pair{kGridSituation, 88},
        std::pair{kGridProtocol, 86}})
    ui_->dbgMesure->setColumnWidth(column, width);
  if (config_.PlateFamily == PlateFamilyCode::Single) {
    // The star column's width is read before hiding, as Qt reports 0 for a hidden column; the
    // title column then takes up the space.
    const int star = ui_->dbgExamen->columnWidth(2);
    ui_->dbgExamen->setColumnHidden(2, true);
    ui_->dbgExamen->setColumnWidth(1, ui_->dbgExamen->columnWidth(1) + star);
  }

  const LoadPage pages[] = {LoadPage::Patient, LoadPage::Examen, LoadPage::Mesure};
  for (LoadPage page : pages) {
    QTableView* grid = Grid(page);
    // Wheel events arrive at a view's viewport, not at the view itself, so the filter is installed
    // there.
    grid->viewport()->installEventFilter(this);
    // From grid to table: the row the user makes current becomes the cursor's row. While
    // following_ is set the change came from the cursor itself and is ignored. The casts rely on
    // each grid's model being an identity proxy placed directly over a TableModel.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, grid](const QModelIndex& current) {
              if (following_ || !current.isValid()) return;
              auto* model = static_cast<db::TableModel*>(
                  static_cast<QIdentityProxyModel*>(grid->model())->sourceModel());
              if (model->table().recNo() != current.row())
                (void)model->table().moveToRow(current.row());
            });
  }
  connect(ui_->dbgPatient, &QTableView::clicked, this, [this] { dbgPatientCellClick(); });
  connect(ui_->dbgExamen, &QTableView::clicked, this, [this] { dbgExamenCellClick(); });
  connect(ui_->dbgMesure, &QTableView::clicked, this, [this] { dbgMesureCellClick(); });
  // Qt sends clicked for the first press of a double-click, so the cell click handler has already
  // run when the window closes with the grid's result code.
  connect(ui_->dbgPatient, &QTableView::doubleClicked, this, [this] { done(kLoadPatientChosen); });
  connect(ui_->dbgExamen, &QTableView::doubleClicked, this, [this] { done(kLoadExamChosen); });
  connect(ui_->dbgMesure, &QTableView::doubleClicked, this, [this] { done(kLoadMeasureChosen); });
  connect(ui_->dbgMesure->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { TrackSelection(); });
  // A model reset empties the selection without a selectionChanged signal, so TrackSelection would
  // not hear of it and the old order has to be cleared here.
  connect(measuresModel_, &QAbstractItemModel::modelReset, this,
          [this] { selectionOrder_.clear(); });

  listeners_ = {
      data_.tPat.addListener([this](db::Table::Change, int) { FollowCursor(LoadPage::Patient); }),
      data_.tExa.addListener([this](db::Table::Change, int) { FollowCursor(LoadPage::Examen); }),
      data_.tMes.addListener([this](db::Table::Change, int) { FollowCursor(LoadPage::Mesure); })};

  TypeInCapitals(ui_->edSearchPat, [this](const QString& text) { edSearchPatChange(text); });
  for (QPushButton* b : {ui_->btnPrev, ui_->btnPlay, ui_->btnNext})
    connect(b, &QPushButton::clicked, this, [this, b] { btnControlClick(TagOf(b)); });
  timer_ = new QTimer(this);
  timer_->setObjectName("Timer");
  timer_->setInterval(kPlayMs);
  connect(timer_, &QTimer::timeout, this, [this] { TimerTimer(); });
  ui_->pbMes->setDrawRoutine([this](platform::PaintBox& box) { pbMesPaint(box); });
  connect(ui_->btnOk, &QPushButton::clicked, this, [this] { done(kLoadValidated); });
  connect(ui_->btnCancel, &QPushButton::clicked, this, [this] { done(kLoadCancelled); });
  connect(ui_->btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
  ApplyFormStyle(this, config_);
}

QTableView* TfmLoad::Grid(LoadPage page) const {
  switch (page) {
    case LoadPage::Patient:
      return ui_->dbgPatient;
    case LoadPage::Examen:
      return ui_->dbgExamen;
    case LoadPage::Mesure:
      break;
  }
  return ui_->dbgMesure;
}

platform::PaintBox* TfmLoad::pbMes() const {
  return ui_->pbMes;
}

// The tab index is taken as the enum value, so the tabs must stay in the order of LoadPage.
LoadPage TfmLoad::CurrentPage() const {
  return static_cast<LoadPage>(ui_->PageControl->currentIndex());
}

// A model given through setMeasures comes before the main window's. The result is null when there
// is neither, and callers must test it.
TMesures* TfmLoad::Measures() const {
  if (measures_) return measures_;
  MainWindowLink* main = MainLink();
  return main ? main->Mesures() : nullptr;
}

int TfmLoad::CurrentView() const {
  const TMesures* m = Measures();
  return m ? m->CurrentView : 0;
}

MeasureKind TfmLoad::CurrentKind() {
  return data_.tMes.isEmpty() ? MeasureKind::None
                              : KindFromStored(data_.tMes.field("TYPE").asString());
}

void TfmLoad::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for instance on restoring a minimized
  // window; they must not reset the page, the search and the selection.
  if (!event->spontaneous()) FormShow();
}

void TfmLoad::FormShow() {
  ShowPage(LoadPage::Patient);
  LoadCount = 1;
  selectionOrder_.clear();
  for (db::Table* t : {&data_.tPat, &data_.tExa, &data_.tMes})
    // A set that cannot be read again shows what it showed.
    if (t->isOpen()) (void)t->refresh();
  // Clearing the box does not move the patient cursor, because edSearchPatChange ignores an empty
  // text.
  ui_->edSearchPat->clear();
  ui_->edSearchPat->setFocus();
  FollowCursor(LoadPage::Patient);
  FollowCursor(LoadPage::Examen);
  FollowCursor(LoadPage::Mesure);

  // Both values are read before the lines below set the switches to 0; afterwards the earlier
  // state could no longer be asked for.
  gaitLine_ = LibrarySwitches::Last(LibrarySwitch::CopTrace);
  phases_ = LibrarySwitches::Last(LibrarySwitch::Phases);
  LibrarySwitches::Set(LibrarySwitch::StatoGlobal, 1);
  LibrarySwitches::Set(LibrarySwitch::CopTrace, 0);
  LibrarySwitches::Set(LibrarySwitch::Phases, 0);
  LibrarySwitches::SetTools(0, 0);
  // The panel and the library get the same background, so the picture blends into its frame;
  // pbMesPaint also fills with the panel's colour. Without settings the colours stay as they were.
  if (const Settings* settings = CurrentSettings()) {
    const QColor background = settings->Shape[0];
    QPalette palette = ui_->pMesure->palette();
    palette.setColor(QPalette::Window, background);
    ui_->pMesure->setPalette(palette);
    VDSetColor(EntryIndex(PaletteEntry::Background), platform::colorToRef(background));
    VDSetColor(EntryIndex(PaletteEntry::Text), platform::colorToRef(settings->Shape[21]));
    VDSetColor(EntryIndex(PaletteEntry::GaitLine), platform::colorToRef(settings->Shape[31]));
  }
}

void TfmLoad::ShowPage(LoadPage page) {
  ui_->PageControl->setCurrentIndex(static_cast<int>(page));
}

// From table to grid: puts the grid on the cursor's row. A record number below 0 or beyond the
// model's rows leaves the grid alone.
void TfmLoad::FollowCursor(LoadPage page) {
  QTableView* grid = Grid(page);
  db::Table& table = page == LoadPage::Patient  ? data_.tPat
                     : page == LoadPage::Examen ? data_.tExa
                                                : data_.tMes;
  following_ = true;
  const int row = table.recNo();
  if (row >= 0 && row < grid->model()->rowCount() && grid->currentIndex().row() != row) {
    const bool multi = grid->selectionMode() == QAbstractItemView::ExtendedSelection;
    // With multiple selection only the current row moves, so the user's picked measurements stay
    // selected; with single selection the new row replaces the old one.
    grid->selectionModel()->setCurrentIndex(
        grid->model()->index(row, 0),
        multi ? QItemSelectionModel::NoUpdate
              : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  following_ = false;
  // Runs even when the row has not moved, since the record's contents may have changed under it.
  ShowRecordTexts();
}

void TfmLoad::ShowRecordTexts() {
  db::Table& p = data_.tPat;
  ui_->edPatNo->setText(FieldText(p, "PK_PAT"));
  ui_->edPatDate->setText(FieldText(p, "DATE_PAT"));
  ui_->edPatNom->setText(FieldText(p, "NOM"));
  ui_->edPatPrenom->setText(FieldText(p, "PRENOM"));
  ui_->edPatBirth->setText(FieldText(p, "BIRTHDT"));
  db::Table& e = data_.tExa;
  ui_->edExaDate->setText(FieldText(e, "DATE_EXA"));
  ui_->edExaTitre->setText(FieldText(e, "Intitule"));
  ui_->mmExaNote->setPlainText(FieldText(e, "NOTE"));
  ui_->mmMesNote->setPlainText(FieldText(data_.tMes, "NOTE"));
}

// Keeps the selected measurements in the order the user picked them.
void TfmLoad::TrackSelection() {
  // Qt does not return selected rows in the order they were picked, so they are compared with the
  // list kept so far. If the order is 7, 3 and the grid now has 3, 7 and 9 selected, 9 is added at
  // the end; if 7 is then deselected, 3, 9 remains, and picking 7 again puts it last.
  const QModelIndexList rows = ui_->dbgMesure->selectionModel()->selectedRows();
  QAbstractItemModel* model = ui_->dbgMesure->model();
  std::vector<Selected> now;
  for (const QModelIndex& index : rows) {
    const int32_t key = model->index(index.row(), kGridMeasureKey).data().toInt();
    const QString type = model->index(index.row(), kGridKind).data().toString();
    now.push_back({key, KindFromStored(type.toStdString())});
  }
  const auto has = [](const std::vector<Selected>& list, int32_t key) {
    return std::any_of(list.begin(), list.end(), [key](const Selected& s) { return s.key == key; });
  };
  // Deselected measurements go out first; the others keep their places, and new ones are then
  // appended.
  std::erase_if(selectionOrder_, [&](const Selected& s) { return !has(now, s.key); });
  for (const Selected& s : now)
    if (!has(selectionOrder_, s.key)) selectionOrder_.push_back(s);
}

bool TfmLoad::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return QDialog::eventFilter(watched, event);
  for (LoadPage page : {LoadPage::Patient, LoadPage::Examen, LoadPage::Mesure}) {
    if (watched != Grid(page)->viewport()) continue;
    db::Table& table = page == LoadPage::Patient  ? data_.tPat
                       : page == LoadPage::Examen ? data_.tExa
                                                  : data_.tMes;
    const bool open = table.isOpen();
    // The wheel moves the table's cursor rather than scrolling the grid, and the event is consumed
    // so that the view does not scroll as well. On the measurement grid the preview follows.
    MoveOneRowPerNotch(table, event);
    if (open && page == LoadPage::Mesure) dbgMesureCellClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfmLoad::edSearchPatChange(const QString& text) {
  if (text.isEmpty()) return;
  db::Table& patients = data_.tPat;
  if (!patients.isOpen() || patients.isEmpty()) return;
  // The nearest row of the name order: the first whose name is not before the text, as
  // the index compares names (blind to case and accents); past the end, the last row.
  // A failed read leaves the cursor where it was: the search only moves it.
  (void)patients.findNearest({db::Value(text.toStdString())});
}

void TfmLoad::dbgPatientCellClick() {
  // Playing belongs to the measurement preview, so it stops when the user turns to another grid.
  // ShowPage comes before ButtonSet, which looks at the current page.
  timer_->stop();
  ShowPage(LoadPage::Patient);
  ButtonSet();
}

void TfmLoad::dbgExamenCellClick() {
  timer_->stop();
  ShowPage(LoadPage::Examen);
  ButtonSet();
}

// Delete concerns the table of the page on show, so it is enabled only when that table is open and
// has a row.
void TfmLoad::ButtonSet() {
  const db::Table& shown = CurrentPage() == LoadPage::Patient  ? data_.tPat
                           : CurrentPage() == LoadPage::Examen ? data_.tExa
                                                               : data_.tMes;
  ui_->btnDelete->setEnabled(shown.isOpen() && !shown.isEmpty());
}

// The box is 252 by 84 for the wide plate, 252 by 126 for the half-wide one and 170 by 170
// otherwise. All are centred on x = 136: 10 + 126 and 51 + 85.
void TfmLoad::SizePreview(int32_t plate) {
  QRect r = plate == kWidePlate       ? QRect(10, ui_->pMesure->y(), 252, 84)
            : plate == kHalfWidePlate ? QRect(10, ui_->pMesure->y(), 252, 126)
                                      : QRect(51, ui_->pMesure->y(), 170, 170);
  ui_->pMesure->setGeometry(r);
  ui_->pbMes->setGeometry(0, 0, r.width(), r.height());
  ui_->pbMes->ensureSize();
  // The video mark keeps its x and follows the panel's height, one pixel above the bottom edge.
  ui_->imgVideo->move(ui_->imgVideo->x(), r.height() - 1 - ui_->imgVideo->height());
}

void TfmLoad::dbgMesureCellClick() {
  timer_->stop();
  ShowPage(LoadPage::Mesure);
  ButtonSet();
  db::Table& m = data_.tMes;
  if (m.isOpen()) (void)m.refresh();
  // The preview uses the data row's key from FK_DAT, not the measurement's own key; 0 means no
  // picture, and pbMesPaint then only fills the background.
  PreviewKey = m.isEmpty() ? 0 : m.field("FK_DAT").asInt();
  if (m.isEmpty()) {
    ui_->edTypeAcq->clear();
    ui_->P_Kelmo->hide();
    ui_->imgVideo->hide();
    return;
  }
  SizePreview(data_.tData.field("ID_Pla").asInt());
  PreviewCount = VDNbImg(PreviewKey);
  const MeasureKind kind = CurrentKind();
  ui_->panDynPos->setVisible(kind != MeasureKind::Static);
  ui_->P_Kelmo->setVisible(kind == MeasureKind::Coupled || kind == MeasureKind::Imported);
  struct KindText {
    MeasureKind kind;
    const char* text;
    bool summary;  // the last image is a summary, shown first
  };
  using enum MeasureKind;
  static constexpr KindText kKinds[] = {
      {Static, "Statique", false},       {Dynamic, "Dynamique", false},
      {Posture, "Posturologique", true}, {Coupled, "Couplage", false},
      {Imported, "Brennix", false},      {Walkway, "Dynamique", true}};
  const auto* known = std::find_if(std::begin(kKinds), std::end(kKinds),
                                   [kind](const KindText& k) { return k.kind == kind; });
  // For an unknown type the text says so and the method ends here, leaving the image number and
  // the selection mode unchanged.
  if (known == std::end(kKinds)) {
    ui_->edTypeAcq->setText(QString::fromStdString(Tr("Type inconnu")));
    return;
  }
  ui_->edTypeAcq->setText(QString::fromStdString(Tr(known->text)));
  // Starts on the last image, or one past it for the kinds with a summary: with 20 images, a
  // posture recording starts at 21 and a static one at 20.
  PreviewImage = PreviewCount + (known->summary ? 1 : 0);
  if (kind == MeasureKind::Coupled || kind == MeasureKind::Imported) {
    QString situation;
    try {
      situation = StimulationText(data_.tPosturo.field("Situation").asString(),
                                  data_.tPosturo.field("FK_STIMU").asInt(), data_.tStimu);
    } catch (const ConvertError&) {
      situation.clear();  // a situation code that is not digits names nothing
    }
    ui_->lStimu->setText(situation);
    ui_->edProtocole->setText(FieldText(data_.tPosturo, "CodeType"));
  }
  if (kind == MeasureKind::Coupled) {
    // A problem with the height is shown to the user, but the weight and the preview still follow.
    if (std::string problem; !TakeCoupledHeight(data_, problem)) platform::showMessage(problem);
    TakeExamWeight(data_);
  }
  ui_->imgVideo->setVisible(!m.field("VIDEO_LEFT").asString().empty() ||
                            !m.field("VIDEO_RIGHT").asString().empty());
  SwitchMultiSelect();
  ui_->pbMes->drawNow();
}

// Several measurements can be picked only when the current one is coupled and the main view is not
// the comparison page.
void TfmLoad::SwitchMultiSelect() {
  const bool multi = CurrentKind() == MeasureKind::Coupled && CurrentView() != kPageComparaison;
  QTableView* grid = ui_->dbgMesure;
  const auto mode =
      multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
  // An unchanged mode returns early, so clicking from one coupled measurement to another does not
  // cut the selection down.
  if (grid->selectionMode() == mode) return;
  grid->setSelectionMode(mode);
  if (!multi) {
    following_ = true;
    // Back in single mode, rows picked earlier would stay selected; only the current one is kept,
    // and TrackSelection shortens the order accordingly.
    grid->selectionModel()->select(grid->currentIndex(),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    following_ = false;
  }
}

void TfmLoad::pbMesPaint(platform::PaintBox& box) {
  // Filled before any return, so that a measurement without a picture does not leave the previous
  // one on show.
  box.image().fill(ui_->pMesure->palette().color(QPalette::Window));
  if (PreviewKey <= 0 || data_.tMes.isEmpty()) return;
  PictureRequest preview;
  preview.key = PreviewKey;
  preview.image = PreviewImage;
  const MeasureKind kind = CurrentKind();
  // An imported measurement, or a coupled one without its posture recording, has no picture.
  if (kind == MeasureKind::Imported ||
      (kind == MeasureKind::Coupled && data_.tPosturo.field("Taille").asString().empty()))
    preview.kind = PictureKind::None;
  else if (kind == MeasureKind::Coupled)
    preview.trace = CentreTrace{PreviewKey, PreviewImage, {}, 0, 0, std::nullopt};
  DrawPicture(box, preview);
}

void TfmLoad::btnControlClick(int tag) {
  switch (tag) {
    case 0:
      PreviewImage = 1;
      break;
    case 1:
      PreviewImage = std::max(1, PreviewImage - 1);
      break;
    case 2:
      // Stops at PreviewCount, so from a summary at 21 of 20 images, Next goes to 20; Previous
      // stops at 1.
      PreviewImage = std::min(PreviewCount, PreviewImage + 1);
      break;
    case 3:
      PreviewImage = PreviewCount;
      break;
    case 4:
      if (timer_->isActive()) {
        timer_->stop();
      } else {
        timer_->start();
      }
      break;
    default:
      break;
  }
  ui_->pbMes->drawNow();
}

void TfmLoad::TimerTimer() {
  // Wraps to the first image after the last. From a summary at 21 of 20, the first tick gives 22
  // and so 1; playing then runs through 1 to 20 without the summary.
  if (++PreviewImage > PreviewCount) PreviewImage = 1;
  ui_->pbMes->drawNow();
}

}  // namespace vard99
