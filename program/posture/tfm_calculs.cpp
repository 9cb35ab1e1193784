/*
 * Shows the computed values of one posture measurement beside the bounds of its norm. FormShow
 * copies the slots' buttons, hints and colours from the other windows and picks the slot to start
 * with; Affiche then refills every field from that slot, and each slot or filter click ends in
 * Affiche as well. The figures come from the slot held by TMesures, while the patient and the norm
 * are read from the database. ShownSlot belongs to this window alone: choosing a slot here does
 * not change the current slot of TMesures.
 */
#include "posture/tfm_calculs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <array>
#include <optional>

#include "shell/grid_cells.h"
#include "footprint/tfm_analyse.h"
#include "posture/tfm_ana_kelmo.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "platform/db/database.h"
#include "posture/calculs_values.h"
#include "posture/t_normes.h"
#include "posture/ui_tfm_calculs.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "measurements/t_mesures.h"
#include "shell/named_controls.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace db = platform::db;

namespace {

// The normed rows of the grid: the norm's column prefix, the value and its decimals.
struct NormRow {
  // ShowNorm adds the endings to this prefix: SURF leads to SURF_Min, SURF_Max and SURF_Moy.
  const char* column;
  CalculsValue value;
  int decimals;
};
// The order is shared: an entry's position is its row in both grids, its place among the row
// titles in MajTitres and its place in the norm query. A change here must be carried over to those
// titles and to kLfsRow.
constexpr std::array<NormRow, 9> kNormRows = {{{"SURF", CalculsValue::Surface, 1},
                                               {"LONG", CalculsValue::Length, 1},
                                               {"XMoy", CalculsValue::MeanX, 1},
                                               {"YMoy", CalculsValue::MeanY, 1},
                                               {"LFS", CalculsValue::Lfs, 2},
                                               {"VFY", CalculsValue::Vfy, 2},
                                               {"VarVit", CalculsValue::SpeedVariation, 2},
                                               {"AN02X", CalculsValue::An02X, 2},
                                               {"AN02Y", CalculsValue::An02Y, 2}}};
// The position of the LFS entry in kNormRows, counted from 0.
constexpr int kLfsRow = 4;

// The other parameters: ": " and the value.
struct OtherValue {
  // The object name of a label on the form. ShowValues uses the label it finds without a test, so
  // each name must exist there.
  const char* label;
  CalculsValue value;
  int decimals;
};
// The order is free, since each value reaches its label by name.
constexpr std::array<OtherValue, 16> kOtherValues = {{{"lAN03X", CalculsValue::An03X, 2},
                                                      {"lAN03Y", CalculsValue::An03Y, 2},
                                                      {"lEcartTypeX", CalculsValue::SdX, 1},
                                                      {"lEcartTypeY", CalculsValue::SdY, 1},
                                                      {"lVitMoy", CalculsValue::MeanSpeed, 2},
                                                      {"lLongX", CalculsValue::LengthX, 1},
                                                      {"lLongY", CalculsValue::LengthY, 1},
                                                      {"lCorr", CalculsValue::Correlation, 2},
                                                      {"lXMax", CalculsValue::XMax, 2},
                                                      {"lXmin", CalculsValue::XMin, 2},
                                                      {"lYMax", CalculsValue::YMax, 2},
                                                      {"lYMin", CalculsValue::YMin, 2},
                                                      {"lInclMoy", CalculsValue::MeanTilt, 2},
                                                      {"lInclStd", CalculsValue::TiltSd, 2},
                                                      {"lDeport", CalculsValue::Offset, 2},
                                                      {"lPente", CalculsValue::SlopeDegrees, 2}}};

// Free functions have no tr of their own; the explicit context finds the texts under the class's
// name.
QString Tr(const char* text) {
  return QCoreApplication::translate("TfmCalculs", text);
}

// A value the recording does not have shows nothing; one that rounds to zero shows no
// sign.
QString Fixed(std::optional<double> value, int decimals) {
  if (!value) return QString();
  // With one decimal, -0.04 becomes "-0.0", which has no digit from 1 to 9 and so loses its sign;
  // -0.06 becomes "-0.1" and keeps it.
  QString text = QLocale().toString(*value, 'f', decimals);
  if (text.startsWith(QLocale().negativeSign()) &&
      !text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
    text.remove(0, QLocale().negativeSign().size());
  return text;
}

// The caption of a label of another window, or `fallback` when that window or label is
// missing; both windows then use the same words.
QString CaptionOf(QWidget* window, const char* label, const char* fallback) {
  const auto* caption = NamedControlOf<QLabel>(window, label);
  return caption != nullptr ? caption->text() : Tr(fallback);
}

}  // namespace

TfmCalculs::TfmCalculs(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent), config_(config), data_(data), ui_(std::make_unique<Ui::TfmCalculs>()) {
  ui_->setupUi(this);
  FormCreate();
}

TfmCalculs::~TfmCalculs() {
  // The markers are child widgets and are destroyed only after this body, so they must stop
  // sending their events to a window whose own part is already gone.
  for (int n = 1; n <= kSlotCount; ++n)
    if (auto* marker = control<QFrame>(QStringLiteral("P_Calcul_%1").arg(n).toLatin1()))
      marker->removeEventFilter(this);
}

// Measurements set on this window come before the main window's. The result is null when there is
// neither, and callers must test it.
TMesures* TfmCalculs::Mesures() const {
  if (measures_ != nullptr) return measures_;
  const MainWindowLink* main = footprint::RealMainWindow();
  return main != nullptr ? main->Mesures() : nullptr;
}

void TfmCalculs::FormCreate() {
  MajTitres();
  ApplyFormStyle(this, config_);
  // Done after the titles and the style, because the height is computed from header and row sizes
  // that these may change.
  for (QTableWidget* grid : {ui_->sgVal, ui_->sgNormes}) {
    grid->setCurrentCell(-1, -1);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // As high as its nine rows.
    grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() +
                         grid->verticalHeader()->length() + 2 * grid->frameWidth());
  }
  // The rows of sgNormes match those of sgVal one for one, so the titles beside sgVal serve both
  // grids.
  ui_->sgNormes->verticalHeader()->hide();
  for (int n = 1; n <= kSlotCount; ++n) {
    auto* button = control<QAbstractButton>(QStringLiteral("B_Calcul_%1").arg(n).toLatin1());
    auto* marker = control<QFrame>(QStringLiteral("P_Calcul_%1").arg(n).toLatin1());
    footprint::SetTag(button, n);
    // eventFilter reads this tag to know which slot a pressed marker stands for; a QFrame has no
    // clicked signal to connect.
    footprint::SetTag(marker, n);
    connect(button, &QAbstractButton::clicked, this, [this, n] { B_CalculClick(n); });
    marker->installEventFilter(this);
  }
  // The numbers 1 and 2 are the ones TfmAnaKelmo::AppliqueFiltre accepts for a filter button.
  footprint::SetTag(ui_->B_Filtre1, 1);
  footprint::SetTag(ui_->B_Filtre2, 2);
  for (QAbstractButton* filter : {ui_->B_Filtre1, ui_->B_Filtre2})
    connect(filter, &QAbstractButton::clicked, this, [this, filter] { B_FiltreClick(filter); });
}

// Builds every title from the posture view's own captions and the configured units, with built-in
// words where a caption cannot be found.
void TfmCalculs::MajTitres() {
  QWidget* posture = LongLived<TfmAnaKelmo>();
  const UnitLabels& u = config_.Units;
  const auto withUnit = [](const QString& caption, const QString& unit) {
    return caption + " (" + unit + ")";
  };
  // Kept without its unit, because XY, X or Y has to stand between the word and the unit in the
  // three titles made from it.
  const QString length = CaptionOf(posture, "LabelLong", "Longueur");
  const QString surface = withUnit(CaptionOf(posture, "LabelSurf", "Surface"), u.Area);
  const QString lengthXY = length + " XY (" + u.Length + ")";
  const QString meanX = withUnit(CaptionOf(posture, "LabelXMoy", "X moyen"), u.Length);
  const QString meanY = withUnit(CaptionOf(posture, "LabelYMoy", "Y moyen"), u.Length);
  const QString speedVariation = withUnit(CaptionOf(posture, "LabelVarVit", "Var. Vit."), u.Speed);
  // Nine titles in the order of kNormRows. The plain LFS is only a start: ShowLfsTitle rewrites
  // that row for each measurement shown.
  ui_->sgVal->setVerticalHeaderLabels({surface, lengthXY, meanX, meanY, QStringLiteral("LFS"),
                                       QStringLiteral("VFY"), speedVariation,
                                       QStringLiteral("AN02X %"), QStringLiteral("AN02Y %")});
  ui_->labLongX->setText(length + " X (" + u.Length + ")");
  ui_->labLongY->setText(length + " Y (" + u.Length + ")");
  ui_->labEtypeX->setText(withUnit(CaptionOf(posture, "LabelETypeX", "Ecart type X"), u.Length));
  ui_->labEtypeY->setText(withUnit(CaptionOf(posture, "LabelETypeY", "Ecart type Y"), u.Length));
  ui_->labVitMoy->setText(withUnit(CaptionOf(posture, "LabelVitMoy", "Vit. moy."), u.Speed));
  ui_->labXMax->setText(withUnit("X " + Tr("Max"), u.Length));
  ui_->labYMax->setText(withUnit("Y " + Tr("Max"), u.Length));
  ui_->labXmin->setText(withUnit("X " + Tr("Min"), u.Length));
  ui_->labYmin->setText(withUnit("Y " + Tr("Min"), u.Length));
  ui_->sgVal->setHorizontalHeaderLabels({Tr("Valeur")});
  // The same order as the endings _Min, _Max and _Moy in ShowNorm, which fills the columns by
  // position.
  ui_->sgNormes->setHorizontalHeaderLabels({Tr("Min"), Tr("Max"), Tr("Moy")});
  ui_->labTaille->setText(
      withUnit(CaptionOf(footprint::MainWindow(), "lPatTaille", "Taille"), u.Height));
}

// The window is filled before exec opens it, so it never appears with the content of an earlier
// showing when measurements are available.
int TfmCalculs::ShowModal() {
  FormShow();
  return exec();
}

void TfmCalculs::FormShow() {
  const TMesures* m = Mesures();
  if (m == nullptr) return;
  QWidget* posture = LongLived<TfmAnaKelmo>();
  for (int n = 1; n <= kSlotCount; ++n) {
    const QByteArray suffix = QByteArray::number(n);
    auto* button = control<QAbstractButton>("B_Calcul_" + suffix);
    auto* marker = control<QFrame>("P_Calcul_" + suffix);
    const TMesureSlot& s = m->Slot(n);
    // The same test as in TfmAnaKelmo::MajBoutons, so the slots offered here are those with a
    // button in the posture view.
    const bool coupled = s.Kind == MeasureKind::Coupled && s.AcqKey > 0;
    button->setVisible(coupled);
    marker->setVisible(coupled);
    if (!coupled) continue;
    // The same hint as the posture view's slot button; none without that view.
    const auto* viewButton = NamedControlOf<QWidget>(posture, "B_Ana_" + suffix);
    const QString hint = viewButton != nullptr ? viewButton->toolTip() : QString();
    button->setToolTip(hint);
    button->setChecked(n == m->CurrentSlot);
    marker->setToolTip(hint);
    if (const auto* mainMarker = footprint::MainSlotMarker(n)) {
      // Only the window colour is taken over from the main window's marker; the other colours of
      // this one stay.
      QPalette palette = marker->palette();
      palette.setColor(QPalette::Window, mainMarker->palette().color(QPalette::Window));
      marker->setPalette(palette);
    }
  }
  // Has to be set before Affiche, which shows nothing while ShownSlot is 0.
  ShownSlot = m->CurrentSlot;
  Affiche();
  // The filter buttons only mirror the main window here. setChecked does not emit clicked, so
  // B_FiltreClick does not run and nothing is recomputed.
  ui_->B_Filtre1->setChecked(footprint::MainDown(MainButton::AnalysisLowPass));
  ui_->B_Filtre2->setChecked(footprint::MainDown(MainButton::AnalysisHighPass));
}

// Reached from the slot buttons and from the markers. A marker without a tag gives 0 and is
// refused by the range test.
void TfmCalculs::B_CalculClick(int slot) {
  if (slot < 1 || slot > kSlotCount) return;
  ShownSlot = static_cast<uint8_t>(slot);
  // A press on a marker has not touched the button, so it is pressed here to keep the two in step.
  control<QAbstractButton>(QStringLiteral("B_Calcul_%1").arg(slot).toLatin1())->setChecked(true);
  Affiche();
}

void TfmCalculs::B_FiltreClick(QAbstractButton* sender) {
  // One group that may be all up.
  if (sender->isChecked())
    (sender == ui_->B_Filtre1 ? ui_->B_Filtre2 : ui_->B_Filtre1)->setChecked(false);
  // The other filter is raised before the main window is told, so it finds both buttons in their
  // final state. The values are shown again only after it returns.
  if (MainWindowLink* main = footprint::RealMainWindow()) main->B_FiltreClick(sender);
  Affiche();
}

// Any mouse button on a marker selects its slot. The event still goes on to the base class, so it
// is not swallowed here.
bool TfmCalculs::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && watched->objectName().startsWith("P_Calcul_"))
    B_CalculClick(footprint::TagOf(watched));
  return QDialog::eventFilter(watched, event);
}

// Rewrites every field, including those without a value, so nothing of the slot shown before
// remains.
void TfmCalculs::Affiche() {
  const TMesures* m = Mesures();
  if (ShownSlot == 0 || m == nullptr) return;
  const TMesureSlot& s = m->Slot(ShownSlot);
  ShowPatient(s);
  ui_->eDate->setText(QString::fromStdString(s.ExamDate));
  ui_->eHeure->setText(QString::fromStdString(s.MeasureTime));
  ui_->eType->setText(QString::fromStdString(s.ProtocolCode));
  // The shortest form drops needless zeros: 25600 ms shows as 25.6 and 30000 ms as 30, with the
  // user's decimal separator.
  ui_->eDuration->setText(
      QLocale().toString(s.DurationMs / 1000.0, 'g', QLocale::FloatingPointShortest));
  ui_->eFrequence->setText(QString::number(s.Frequency));
  ui_->lSituation->setText(QString::fromStdString(s.StimulationLabel).replace('\r', '\n'));
  ui_->Memo->setPlainText(QString::fromStdString(s.MeasureNoteLine));
  ShowLfsTitle(s);
  for (int row = 0; row < static_cast<int>(kNormRows.size()); ++row) {
    const NormRow& r = kNormRows[static_cast<size_t>(row)];
    SetCell(ui_->sgVal, row, 0, Fixed(CalculsValueOf(s, r.value), r.decimals));
  }
  // Without a norms object the key is 0, which ShowNorm takes as no norm and does not look up.
  TNormes* normes = TNormes::Instance();
  ShowNorm(normes != nullptr ? normes->NormFor(ShownSlot) : 0);
  ShowValues(s);
}

// The patient's row read by its key: the shared patient cursor stays where the main
// window has it.
void TfmCalculs::ShowPatient(const TMesureSlot& s) {
  db::ResultSet rows;
  const db::Status status = data_.DB.query(
      "SELECT \"NOM\", \"PRENOM\", \"POINTURE\", \"TAILLE\" FROM \"Patient\" WHERE \"PK_PAT\" = ?",
      {db::Value(s.PatientKey)}, &rows);
  // The four columns are checked before they are indexed below. If the query fails or finds no
  // patient, the fields are emptied instead of keeping the previous patient's data.
  const bool found = status.ok() && !rows.rows.empty() && rows.rows[0].size() == 4;
  // In the order of the columns in the query, because the two are matched by position.
  QLineEdit* fields[] = {ui_->T_PatNom, ui_->T_PatPrenom, ui_->T_PatPointure, ui_->T_PatTaille};
  for (int i = 0; i < 4; ++i) {
    fields[i]->setText(found ? QString::fromStdString(rows.rows[0][static_cast<size_t>(i)].asString())
                             : QString());
  }
}

// The norm's bounds and mean beside the normed values, and its code.
void TfmCalculs::ShowNorm(int normKey) {
  db::ResultSet rows;
  if (normKey != 0) {
    // The code comes first and then three columns for each row, 1 + 3 * 9 = 28 in all, which is
    // the size tested below.
    std::string columns = "\"NOM\"";
    for (const NormRow& r : kNormRows)
      for (const char* part : {"_Min", "_Max", "_Moy"})
        columns += ", " + db::Database::quote(std::string(r.column) + part);
    const db::Status status = data_.DB.query(
        "SELECT " + columns + " FROM \"Norme\" WHERE \"PK_NORME\" = ?", {db::Value(normKey)}, &rows);
    // Drops whatever a failed query may have left, so that it counts as not found.
    if (!status.ok()) rows.rows.clear();
  }
  const bool found = !rows.rows.empty() && rows.rows[0].size() == 1 + 3 * kNormRows.size();
  ui_->lNorme->setText(found ? QString::fromStdString(rows.rows[0][0].asString()) : QString());
  for (int row = 0; row < static_cast<int>(kNormRows.size()); ++row) {
    for (int column = 0; column < 3; ++column) {
      QString text;
      if (found) {
        // Column 0 holds the code, hence the 1. For LFS, row 4, the mean in column 2 is at 1 + 12
        // + 2 = 15.
        const db::Value& v = rows.rows[0][static_cast<size_t>(1 + 3 * row + column)];
        // A bound that is NULL leaves its cell empty; converted to a number it could be read as a
        // real limit.
        if (!v.isNull()) text = QLocale().toString(v.asDouble(), 'g', QLocale::FloatingPointShortest);
      }
      SetCell(ui_->sgNormes, row, column, text);
    }
  }
  // The norms are counted only when none was found for this slot, which spares a query in the
  // usual case.
  ShowNormsMissing(!found && !NormsInDatabase());
}

// A query that fails counts as a database without norms.
bool TfmCalculs::NormsInDatabase() const {
  db::ResultSet rows;
  const db::Status status = data_.DB.query("SELECT COUNT(*) FROM \"Norme\"", {}, &rows);
  return status.ok() && !rows.rows.empty() && !rows.rows[0].empty() && rows.rows[0][0].asInt() > 0;
}

// Empty norm cells would read as "no norm for this measurement": a database that holds
// no norm at all says so across the norm columns.
void TfmCalculs::ShowNormsMissing(bool missing) {
  QTableWidget& grid = *ui_->sgNormes;
  // Removes the span of an earlier call; otherwise a norm found later would stay hidden under the
  // merged cell.
  grid.clearSpans();
  if (missing) {
    grid.setSpan(0, 0, grid.rowCount(), grid.columnCount());
    SetCell(&grid, 0, 0, Tr("Aucune norme dans la base de données"));
  }
  // Set in both cases, since the first cell serves for the message and for a norm value, and would
  // keep the centring.
  grid.item(0, 0)->setTextAlignment(missing ? Qt::Alignment(Qt::AlignCenter)
                                            : Qt::AlignLeft | Qt::AlignVCenter);
}

void TfmCalculs::ShowValues(const TMesureSlot& s) {
  for (const OtherValue& o : kOtherValues) {
    const std::optional<double> value = CalculsValueOf(s, o.value);
    // A missing value clears the whole label, its colon included.
    control<QLabel>(o.label)->setText(value ? ": " + Fixed(value, o.decimals) : QString());
  }
}

// A posture measurement of the pressure plate has no LFS: its row shows the length over
// the surface, under the posture page's own words.
void TfmCalculs::ShowLfsTitle(const TMesureSlot& s) {
  QString title = QStringLiteral("LFS");
  if (IsPlatePosture(s)) {
    QWidget* page = LongLived<TfmAnalyse>();
    const auto* caption = NamedControlOf<QLabel>(page, "labLS");
    const QString words = caption != nullptr ? caption->text() : Tr("L/S");
    // A length divided by a surface has the unit of one over a length: with mm the title reads
    // "L/S (1/mm)".
    title = words + " (1/" + config_.Units.Length + ")";
  }
  if (QTableWidgetItem* header = ui_->sgVal->verticalHeaderItem(kLfsRow)) header->setText(title);
}

}  // namespace vard99
