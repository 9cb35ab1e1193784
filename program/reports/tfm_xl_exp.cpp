/*
 * Lets the user tick which data go into a workbook and writes one sheet for each ticked choice.
 * ShowModal runs FormShow first, which fits the choices and their captions to the kind of the
 * current slot. B_OKClick then passes WriteSheets as a callback to RunWorkbookExport, and
 * WriteSheets gathers the shared inputs in one XlExport and calls the writer of each ticked box.
 * The captions set by FormShow serve again as the names of the graph sheets, so the two steps
 * depend on each other.
 */
#include "reports/tfm_xl_exp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include "measurements/t_mesures.h"
#include "platform/ini.h"
#include "platform/prompt.h"
#include "platform/workbook/workbook_files.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_graph.h"
#include "reports/patient_files.h"
#include "reports/xl_export_run.h"
#include "reports/xl_sheets.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "shell/tf_data.h"
#include "ui_tfm_xl_exp.h"

namespace vard99 {

namespace fs = std::filesystem;
using platform::workbook::Sheet;
using platform::workbook::Workbook;

namespace {


// The graph page's curve list of the kind; its usual captions before the page exists.
QStringList GraphNames(MeasureKind kind) {
  // Static and coupled measurements share the last list, "rgGraph".
  const char* selector = kind == MeasureKind::Dynamic   ? "rgGraphDyn"
                         : kind == MeasureKind::Posture ? "rgGraphPost"
                         : kind == MeasureKind::Walkway ? "rgTrack"
                                                        : "rgGraph";
  if (const TfmGraph* graph = LongLived<TfmGraph>())
    if (const auto* list = NamedControlOf<QGroupBox>(graph, selector)) {
      QStringList names;
      // The position of a name is the graph number: FormShow gives name i to box i, and
      // WriteSheets exports that box as graph i. Only direct children count, so buttons nested
      // deeper cannot shift the numbering.
      for (const QRadioButton* item : list->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        names << item->text();
      return names;
    }
  // Reached when the graph page does not exist yet or has no group of that name.
  switch (kind) {
    case MeasureKind::Dynamic:
      return {"Forces",   "Surfaces",  "P. moyennes", "P. maximales",
              "Vitesses", "Rotations", "S+PMax+PMoy"};
    case MeasureKind::Posture:
      return {"Déviations", "Instabilité Post"};
    case MeasureKind::Walkway:
      return {"Forces", "Surfaces", "P. moyennes", "P. maximales", "S+PMax+PMoy"};
    default:
      return {"Stabilogrammes",   "Histogrammes",     "Histo Sectoriel", "FFT",
              "Auto Corrélation", "Inter Corrélation"};
  }
}

// The error_code form of exists does not throw; a path that cannot be examined counts as absent,
// and the answer is then false.
bool SensorDataSaved(const Configuration& config) {
  const fs::path file = config.ProgramFolder / "Vardbox.ini";
  std::error_code ec;
  return fs::exists(file, ec) && platform::IniFile(file).readBool("Main", "SaveSensor", false);
}

}  // namespace

TfmXLExp::TfmXLExp(Configuration& config, TF_Data* data, QWidget* parent)
    : QDialog(parent), config_(config), data_(data), ui_(std::make_unique<Ui::TfmXLExp>()) {
  ui_->setupUi(this);
  ApplyFormStyle(this, config_);
  connect(ui_->B_Select, &QAbstractButton::clicked, this, [this] { B_SelectClick(1); });
  connect(ui_->B_Efface, &QAbstractButton::clicked, this, [this] { B_SelectClick(0); });
  connect(ui_->B_OK, &QAbstractButton::clicked, this, [this] { B_OKClick(); });
  connect(ui_->B_Cancel, &QAbstractButton::clicked, this, &QDialog::reject);
  // Everything starts ticked except the sensor data and the existing-file option.
  for (QCheckBox* box : findChildren<QCheckBox*>())
    box->setChecked(box != ui_->cbSensor && box != ui_->cbExist);
}

TfmXLExp::~TfmXLExp() = default;

// A model given through setMeasures wins over the main window's. The result can be null when there
// is no main window, so callers test it.
TMesures* TfmXLExp::Mesures() const {
  if (measures_ != nullptr) return measures_;
  const MainWindowLink* main = footprint::RealMainWindow();
  return main != nullptr ? main->Mesures() : nullptr;
}

void TfmXLExp::VerifieExcel() {
  config_.ExcelAvailable = true;
  config_.ExcelCheckPending = false;
}

// FormShow has to come before exec so that the choices match the slot that is current now. Returns
// 1 when the dialog was accepted and 2 for any other way of closing.
int TfmXLExp::ShowModal() {
  FormShow();
  return exec() == QDialog::Accepted ? 1 : 2;
}

// Without measurements the choices are those of a static one. For a posture slot, for example,
// only graph boxes 0 and 1 stay, which matches the two names in that kind's fallback list.
void TfmXLExp::FormShow() {
  const TMesures* m = Mesures();
  const MeasureKind kind = m != nullptr ? m->Slot(m->CurrentSlot).Kind : MeasureKind::Static;
  const bool c = kind == MeasureKind::Coupled;
  const bool p = kind == MeasureKind::Posture;
  const struct {
    QCheckBox* box;
    bool shown;
  } rules[] = {
      {ui_->cbPat, true},
      {ui_->cbAcq, true},
      {ui_->cbCoord, true},
      {ui_->cbParam, kind != MeasureKind::Dynamic},
      {ui_->cbFFT, c},
      {ui_->cbSensor, c && SensorDataSaved(config_)},
      {ui_->cbGraph0, true},
      {ui_->cbGraph1, true},
      {ui_->cbGraph2, !p && !c},
      {ui_->cbGraph3, !p},
      {ui_->cbGraph4, !p && kind != MeasureKind::Walkway},
      {ui_->cbGraph5, c},
      {ui_->cbExist, true},
  };
  for (const auto& rule : rules) {
    rule.box->setVisible(rule.shown);
    // WriteSheets looks at ticks and not at visibility, so a hidden choice must be cleared or its
    // sheet would still be written. Nothing ticks it again when it comes back: after an opening on
    // a static slot, the FFT box appears unticked for a coupled one.
    if (!rule.shown) rule.box->setChecked(false);
  }
  // The six boxes take the list's first six names; the others keep their caption.
  QCheckBox* graphs[] = {ui_->cbGraph0, ui_->cbGraph1, ui_->cbGraph2,
                         ui_->cbGraph3, ui_->cbGraph4, ui_->cbGraph5};
  const QStringList names = GraphNames(kind);
  // The list may be shorter or longer than the six boxes: two names change boxes 0 and 1 only, and
  // a seventh name is ignored.
  for (int i = 0; i < 6 && i < names.size(); ++i) graphs[i]->setText(names[i]);
  adjustSize();  // no empty band where hidden choices were
}

// isVisibleTo asks whether a box would show with the dialog, so it does not depend on the dialog
// being open. Hidden boxes keep the cleared state FormShow gave them, and a box tagged 100 is left
// alone.
void TfmXLExp::B_SelectClick(int tag) {
  for (QCheckBox* box : findChildren<QCheckBox*>())
    if (box->isVisibleTo(this) && footprint::TagOf(box) != 100) box->setChecked(tag == 1);
}

// Slots come in ascending order. The list is empty without measurements, and also for a coupled
// current slot when no slot is shown.
std::vector<int> TfmXLExp::ExportedSlots() const {
  const TMesures* m = Mesures();
  if (m == nullptr) return {};
  if (m->Slot(m->CurrentSlot).Kind != MeasureKind::Coupled) return {m->CurrentSlot};
  std::vector<int> exported;
  for (int slot = 1; slot <= kSlotCount; ++slot)
    if (SlotShown(slot)) exported.push_back(slot);
  return exported;
}

// A function set through setShownSlots replaces the posture view's answer entirely. Otherwise a
// slot is shown when its colour is above 0, and no slot is shown while that view does not exist.
bool TfmXLExp::SlotShown(int slot) const {
  if (shown_) return shown_(slot);
  const TfmAnaKelmo* posture = LongLived<TfmAnaKelmo>();
  return posture != nullptr && posture->CouleurMesure(slot, 0) > 0;
}

int TfmXLExp::ExporteFichiersPatient(const fs::path& folder, std::string* baseName) {
  TMesures* m = Mesures();
  // This early 0 comes without a message to the user.
  if (m == nullptr || data_ == nullptr) return 0;
  const TfmAnaKelmo* posture = LongLived<TfmAnaKelmo>();
  std::function<bool(int)> shown = shown_;
  // Same rule as SlotShown, wrapped in a function because the source carries one.
  if (!shown)
    shown = [posture](int slot) {
      return posture != nullptr && posture->CouleurMesure(slot, 0) > 0;
    };
  PatientFilesSource source{config_, data_->DB, *m, shown, 0};
  // The samples are taken about the base the graph page shows.
  if (const TfmGraph* graph = LongLived<TfmGraph>()) source.base = std::max(0, graph->BaseIndex());
  // The namespace is needed: inside the class the bare name finds this method, which hides the
  // free function.
  return vard99::ExporteFichiersPatient(source, folder, baseName);
}

Sheet* TfmXLExp::TrouveFeuille(Workbook& workbook, const std::string& name, std::string* error) {
  return workbook.sheetNamed(name, error);
}

// The acquisition and existing-file boxes are left out because they are options, not sheets. A
// sheet added to the table in WriteSheets must be added here too, or OK would do nothing when it
// is the only one ticked.
std::vector<QCheckBox*> TfmXLExp::SheetChoices() const {
  return {ui_->cbPat,    ui_->cbParam,  ui_->cbFFT,    ui_->cbCoord,  ui_->cbSensor, ui_->cbGraph0,
          ui_->cbGraph1, ui_->cbGraph2, ui_->cbGraph3, ui_->cbGraph4, ui_->cbGraph5};
}

// Without measurements or data it returns true and writes nothing. On failure it stops at once,
// and the sheets filled before that stay in the workbook object.
bool TfmXLExp::WriteSheets(Workbook& workbook, bool existing, std::string* error) {
  TMesures* m = Mesures();
  if (m == nullptr || data_ == nullptr) return true;
  // The values are matched to the fields of XlExport by position, so a change of field order there
  // must be followed here.
  XlExport x{config_, data_->DB, *m, ExportedSlots(), ui_->cbAcq->isChecked(), existing, {}, {},
             0,       {},        {}};
  if (const TfmAnaKelmo* posture = LongLived<TfmAnaKelmo>()) {
    x.base = posture->BaseCaption();
    // A negative index from the view becomes 0.
    x.baseIndex = std::max(0, posture->BaseIndex());
  }
  x.filter = footprint::MainDown(MainButton::AnalysisLowPass)    ? "PB"
             : footprint::MainDown(MainButton::AnalysisHighPass) ? "PH"
                                                                 : "Aucun";
  // This list holds every shown slot whatever the kind, whereas ExportedSlots gives the current
  // slot alone unless that one is coupled.
  for (int slot = 1; slot <= kSlotCount; ++slot)
    if (SlotShown(slot)) x.shown.push_back(slot);
  x.dataFolder = data_->DataFolder;

  using Write = std::function<void(Sheet&)>;
  auto graph = [&x](int g) -> Write {
    // g is copied because the parameter is gone when the writer runs; x is held by reference and
    // must outlive the table, which it does as a local declared before it.
    return [&x, g](Sheet& sheet) { ExporteGraphe(sheet, x, g); };
  };
  // The row order is the order in which sheets are requested.
  const struct {
    QCheckBox* box;
    std::string name;
    Write write;
  } sheets[] = {
      {ui_->cbPat, "Patient", [&x](Sheet& sheet) { ExportePatient(sheet, x); }},
      {ui_->cbParam, "Calculs", [&x](Sheet& sheet) { ExporteCalculs(sheet, x); }},
      {ui_->cbFFT, "Calculs FFT", [&x](Sheet& sheet) { ExporteFFT(sheet, x); }},
      {ui_->cbCoord, "Centres de pression", [&x](Sheet& sheet) { ExporteCentres(sheet, x); }},
      {ui_->cbSensor, "Données capteurs", [&x](Sheet& sheet) { ExporteCapteurs(sheet, x); }},
      {ui_->cbGraph0, ui_->cbGraph0->text().toStdString(), graph(0)},
      {ui_->cbGraph1, ui_->cbGraph1->text().toStdString(), graph(1)},
      {ui_->cbGraph2, ui_->cbGraph2->text().toStdString(), graph(2)},
      {ui_->cbGraph3, ui_->cbGraph3->text().toStdString(), graph(3)},
      {ui_->cbGraph4, ui_->cbGraph4->text().toStdString(), graph(4)},
      {ui_->cbGraph5, ui_->cbGraph5->text().toStdString(), graph(5)},
  };
  for (const auto& s : sheets) {
    if (!s.box->isChecked()) continue;
    Sheet* sheet =
        existing ? TrouveFeuille(workbook, s.name, error) : workbook.addSheet(s.name, error);
    if (sheet == nullptr) return false;
    s.write(*sheet);
  }
  return true;
}

void TfmXLExp::B_OKClick() {
  const auto choices = SheetChoices();
  // Ticking only an option box is not enough: the dialog stays open and no export starts.
  if (std::none_of(choices.begin(), choices.end(),
                   [](const QCheckBox* box) { return box->isChecked(); }))
    return;
  // Read once, so that the export run and the sheet writer work with the same choice.
  const bool existing = ui_->cbExist->isChecked();
  if (!RunWorkbookExport(config_, existing, [&](Workbook& workbook, std::string* error) {
        return WriteSheets(workbook, existing, error);
      }))
    return;
  accept();
}

}  // namespace vard99
