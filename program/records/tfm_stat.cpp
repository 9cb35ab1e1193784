/*
 * Counts the patients by pathology, shoe size, correspondent or profession and shows the counts as
 * flat bars, bars in three dimensions or a list, which can also be printed. Prepare must come
 * first: it fixes the kind and the user filter, fills the totals, then opens and shows the group
 * of both sexes. Each group has its own query model and bar series, filled by OpenGroup when first
 * needed, and ShowSeries puts one of them in the chart. Marks and coloured bars are separate items
 * laid over the chart, so PlaceMarks rebuilds them when the series, the size or a display option
 * changes.
 */
#include "records/tfm_stat.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QValueAxis>
#include <cmath>
#include <set>
#include <unordered_map>

#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "platform/db/table.h"
#include "platform/prompt.h"
#include "records/exchange_context.h"
#include "reports/tf_print.h"
#include "shell/chart_pictures.h"
#include "shell/configuration.h"
#include "shell/database_failure.h"
#include "shell/form_style.h"
#include "shell/number_text.h"
#include "shell/tf_data.h"
#include "shell/vard_application.h"
#include "ui_tfm_stat.h"

namespace vard99 {

namespace db = platform::db;

namespace stat_counts {

// Brings the spellings of one size to a single text, so that they fall into one bar when grouped:
// "38, " and "38,0" both give "38". The result has at most six characters.
std::string NormalisedShoeSize(const std::string& stored) {
  // The masked field keeps its blanks ("38, "): the size is what stands between them. The
  // empty mask stays as it is, an unrecorded size.
  const size_t first = stored.find_first_not_of(' ');
  // Nothing but blanks, or an empty text: returned unchanged, so it is not rewritten in the
  // database.
  if (first == std::string::npos) return stored;
  std::string size = stored.substr(first, stored.find_last_not_of(' ') - first + 1);
  if (size == "," || size == ".") return stored;
  auto endsWith = [&size](const char* tail) {
    const std::string t(tail);
    return size.size() >= t.size() && size.compare(size.size() - t.size(), t.size(), t) == 0;
  };
  if (endsWith(",0") || endsWith(".0"))
    size.erase(size.size() - 2);
  else if (endsWith(",") || endsWith("."))
    size.erase(size.size() - 1);
  // A bare decimal gets its zero, ",5" giving "0,5", and a single character is padded, "7,0"
  // giving "7" and then "07". The test for empty covers ",0", of which nothing is left after the
  // cut above.
  if ((!size.empty() && (size[0] == ',' || size[0] == '.')) || size.size() == 1)
    size.insert(size.begin(), '0');
  if (size.size() > 6) size.resize(6);
  return size;
}

// Decides which sizes get a bar: a text that does not read as a number, or reads as zero, is left
// out.
bool CountedShoeSize(const std::string& stored) {
  const std::optional<double> size = StrToFloatAnySep(stored);
  return size.has_value() && *size > 0;
}

// Writes the text above a bar: the count itself, or its share of `total`. With percent, 1 of 8
// gives 12.5 % either way, while 1 of 4 gives 25 % or, with `oneDecimal`, 25.0 %.
QString MarkText(double value, double total, bool percent, bool oneDecimal,
                 const QLocale& locale) {
  if (!percent) {
    // "#,##0.###": the thousands grouped, at most three decimals.
    QString text = locale.toString(value, 'f', 3);
    const QString point = locale.decimalPoint();
    // The zeros are cut only behind a decimal point, and the loop stops at that point, so 1200.000
    // keeps the zeros of 1200.
    if (text.contains(point)) {
      while (text.endsWith(QLatin1Char('0'))) text.chop(1);
      if (text.endsWith(point)) text.chop(point.size());
    }
    return text;
  }
  // A total of zero gives a share of 0 instead of a division by zero.
  const double share = total > 0 ? 100.0 * value / total : 0.0;
  QString text = locale.toString(share, 'f', 1);
  // "##0.# %": no decimal when it would be 0.
  if (!oneDecimal && std::fabs(std::round(share * 10) - std::round(share) * 10) < 0.5)
    text = locale.toString(std::round(share), 'f', 0);
  return text + QStringLiteral(" %");
}

// Picks a top and a tick count that put every tick on a whole number, with at least 15 % of room
// above the largest bar. For 37: 42.55 is rounded up to 43, the step grows from 1 to 2 to 5 until
// at most ten steps are needed, and the top becomes 45 with 10 ticks. For 0 the axis runs from 0
// to 1.
CountScale CountAxis(double largest) {
  const double upper = largest <= 0 ? 1 : std::ceil(largest * 1.15);
  double step = 1;
  for (int k = 0; upper / step > 10; ++k) step *= k % 3 == 1 ? 2.5 : 2;  // 1, 2, 5, 10, 20...
  CountScale scale;
  scale.top = std::ceil(upper / step) * step;
  scale.ticks = static_cast<int>(std::lround(scale.top / step)) + 1;
  return scale;
}

}  // namespace stat_counts

namespace {

using stat_counts::kAll;
using stat_counts::kFemale;
using stat_counts::kMale;

QString Tr(const char* text) {
  return QCoreApplication::translate("TfmStat", text);
}

// Indexed by kind_, so the order must follow the values of the kinds; the two arrays below are
// indexed by group in the same way.
const char* const kCaptions[] = {"Pathologies", "Pointures", "Correspondants", "Professions"};
const char* const kSeriesNames[] = {"sAll", "sMale", "sFemale"};
const char* const kSeriesTitles[] = {"Hommes et femmes", "Hommes", "Femmes"};

// A colour per bar when "Colorier" is ticked.
QColor BarColour(int index) {
  static const QColor colours[] = {Qt::red,      Qt::green,   Qt::yellow,     Qt::blue,
                                   Qt::magenta,  Qt::cyan,    Qt::darkRed,    Qt::darkGreen,
                                   Qt::darkBlue, Qt::darkYellow, Qt::darkMagenta, Qt::darkCyan};
  // The colours start again after the twelfth bar.
  return colours[index % static_cast<int>(std::size(colours))];
}

}  // namespace

TfmStat::TfmStat(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent), config_(config), data_(data), ui_(std::make_unique<Ui::TfmStat>()) {
  ui_->setupUi(this);
  for (auto& model : counts_) model = std::make_unique<db::QueryModel>(data_.DB);
  chart_ = new QChart();
  chart_->legend()->setAlignment(Qt::AlignBottom);
  chart_->setAnimationOptions(QChart::NoAnimation);
  axisX_ = new QBarCategoryAxis(chart_);
  axisX_->setLabelsAngle(-90);
  axisY_ = new QValueAxis(chart_);
  axisY_->setLabelFormat(QStringLiteral("%d"));
  chart_->addAxis(axisX_, Qt::AlignBottom);
  chart_->addAxis(axisY_, Qt::AlignLeft);
  for (int g = kAll; g <= kFemale; ++g) {
    // The three series start out owned by the window and outside the chart; ShowSeries adds one at
    // a time.
    auto* series = new QBarSeries(this);
    series->setObjectName(QString::fromLatin1(kSeriesNames[g]));
    series->setName(Tr(kSeriesTitles[g]));
    series->setBarWidth(0.6);
    series_[size_t(g)] = series;
  }
  view_ = new QChartView(chart_, this);
  view_->setObjectName(QStringLiteral("ch"));
  view_->setRenderHint(QPainter::Antialiasing);
  list_ = new QTableView(this);
  list_->setObjectName(QStringLiteral("dbg"));
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->verticalHeader()->hide();
  // The names take the room, the counts what they need: the names were cut short.
  list_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  ui_->layShown->addWidget(view_);
  ui_->layShown->addWidget(list_);
  list_->hide();
  bars3D_ = new StatBars3D(this);
  ui_->layShown->addWidget(bars3D_);
  bars3D_->hide();
  connect(ui_->cb3D, &QCheckBox::toggled, this, [this] { cb3DClick(); });
  connect(ui_->rbGraph, &QRadioButton::toggled, this, [this] { rbGraphClick(); });
  for (QRadioButton* b : {ui_->rbAll, ui_->rbMale, ui_->rbFemale})
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      // A switch toggles two buttons, one off and one on; only the one turned on redraws the
      // chart.
      if (on) rbAllClick();
    });
  connect(ui_->cbPercent, &QCheckBox::toggled, this, [this] { cbPercentClick(); });
  connect(ui_->cbLib, &QCheckBox::toggled, this, [this] { cbLibClick(); });
  connect(ui_->cbColor, &QCheckBox::toggled, this, [this] { cbColorClick(); });
  connect(ui_->btPrint, &QPushButton::clicked, this, &TfmStat::btPrintClick);
  // The overlay items are placed in chart coordinates and do not follow the bars by themselves
  // when the plot area moves.
  connect(chart_, &QChart::plotAreaChanged, this, [this] { PlaceMarks(); });
  ApplyFormStyle(this, config_);
}

TfmStat::~TfmStat() {
  // The query models are members and are destroyed before the child widgets, so the list must let
  // go of its model here.
  list_->setModel(nullptr);
  // The series not shown are the window's; the one shown is the chart's.
  for (QBarSeries* s : series_)
    if (s->chart() != nullptr) chart_->removeSeries(s);
}

// Runs a one-number query, narrowed to the current user when userFilter_ is set. The WHERE is
// appended, so `sql` must not have one of its own. A failure is reported to the user and leaves
// `into` untouched; a result without rows gives 0.
bool TfmStat::Count(const char* sql, int64_t& into) {
  std::vector<db::Value> params;
  std::string statement = sql;
  if (userFilter_) {
    statement += " WHERE \"FK_USE\" = ?";
    params.emplace_back(user_);
  }
  db::ResultSet rs;
  const db::Status s = data_.DB.query(statement, params, &rs);
  if (!s) {
    platform::showMessage(LoggedFailure(kDatabaseNotRead, s), {}, platform::PromptIcon::Error);
    return false;
  }
  into = rs.rows.empty() || rs.rows[0].empty() ? 0 : rs.rows[0][0].asInt64();
  return true;
}

// Writes the normalised sizes back to the patients and fills sizes_ with those that count. The
// database does the grouping on the stored text, so without the rewrite "38" and "38,0" would be
// two bars. All patients are treated, whatever the user filter. On failure sizes_ keeps its former
// content.
bool TfmStat::NormaliseShoeSizes() {
  db::ResultSet sizes;
  db::Status s = data_.DB.query("SELECT \"PK_PAT\", \"POINTURE\" FROM \"Patient\"", {}, &sizes);
  std::vector<std::pair<int64_t, std::string>> changed;
  // A set, because different stored texts can end as the same size.
  std::set<std::string> counted;
  if (s) {
    // A practice has a few dozen sizes over all its patients: each text is worked out once.
    std::unordered_map<std::string, std::string> normal;
    for (const auto& row : sizes.rows) {
      const std::string stored = row[1].asString();
      auto known = normal.find(stored);
      if (known == normal.end()) {
        known = normal.emplace(stored, stat_counts::NormalisedShoeSize(stored)).first;
        if (stat_counts::CountedShoeSize(known->second)) counted.insert(known->second);
      }
      // Only rows whose text really changes are written; when there are none, no transaction is
      // opened.
      if (known->second != stored) changed.emplace_back(row[0].asInt64(), known->second);
    }
  }
  if (s && !changed.empty()) {
    // The current patient stays current: the rows are read again around it.
    db::Table& patients = data_.tPat;
    const bool onPatient = patients.isOpen() && !patients.isEmpty();
    const db::Value current = onPatient ? patients.value("PK_PAT") : db::Value();
    db::Transaction transaction(data_.DB);
    s = transaction.status();
    for (const auto& [key, size] : changed) {
      // The first failed update ends the loop, and the commit below is then not reached.
      if (!s) break;
      s = data_.DB.execute("UPDATE \"Patient\" SET \"POINTURE\" = ? WHERE \"PK_PAT\" = ?",
                           {db::Value(size), db::Value(key)});
    }
    if (s) s = transaction.commit();
    if (patients.isOpen()) {
      (void)patients.refresh();
      if (onPatient) (void)patients.locate("PK_PAT", current);
    }
  }
  if (!s) {
    platform::showMessage(LoggedFailure(kDatabaseNotRead, s), {}, platform::PromptIcon::Error);
    return false;
  }
  sizes_.assign(counted.begin(), counted.end());
  return true;
}

// Builds the query of one group for the current kind. Its first two columns must be the name and
// the count, in that order, because OpenGroup and ShowSeries read them by position. The values in
// `params` must stand in the order of the question marks in the text.
std::string TfmStat::GroupStatement(int group, std::vector<db::Value>& params) const {
  // The patients' conditions: the sex of the group, the current user's rows.
  std::string patient;
  // Each condition begins with AND, so the statement it is added to must already have a WHERE;
  // that is what "1 = 1" provides below.
  if (group != kAll) {
    patient += " AND \"Patient\".\"SEXE\" = ?";
    params.emplace_back(std::string(group == kMale ? "M" : "F"));
  }
  if (userFilter_) {
    patient += " AND \"Patient\".\"FK_USE\" = ?";
    params.emplace_back(user_);
  }
  switch (kind_) {
    case kPathologies:
    case kCorrespondents: {
      // Each patient once per reference: the distinct pairs, counted per name.
      const bool path = kind_ == kPathologies;
      // A patient with three examinations under one pathology gives one distinct pair and counts
      // once. The outer grouping is by name, so references that share a name add up in one row.
      const std::string table = path ? "\"Path\"" : "\"Pres\"";
      const std::string key = path ? "\"PK_PTH\"" : "\"PK_PRE\"";
      const std::string fk = path ? "\"FK_PTH\"" : "\"FK_PRE\"";
      std::string sql = "SELECT " + table + ".\"NOM\" AS \"Item\", COUNT(*) AS \"Cpt\"";
      // The first name comes third, which leaves the name and the count in their places. It is
      // also grouped on, so that correspondents with the same surname stay apart.
      if (!path) sql += ", \"Pres\".\"PRENOM\" AS \"Prenom\"";
      sql += " FROM (SELECT DISTINCT " + table + "." + key + " AS \"Ref\", \"Examen\".\"FK_PAT\" AS "
             "\"Pat\" FROM \"Examen\" INNER JOIN " + table + " ON \"Examen\"." + fk + " = " +
             table + "." + key + " INNER JOIN \"Patient\" ON \"Examen\".\"FK_PAT\" = "
             "\"Patient\".\"PK_PAT\" WHERE 1 = 1" + patient + ") \"Buffer\" INNER JOIN " + table +
             " ON " + table + "." + key + " = \"Buffer\".\"Ref\" GROUP BY " + table + ".\"NOM\"";
      if (!path) sql += ", \"Pres\".\"PRENOM\"";
      sql += " ORDER BY " + table + ".\"NOM\"";
      if (!path) sql += ", \"Pres\".\"PRENOM\"";
      return sql;
    }
    case kShoeSizes: {
      // The sizes that read as a number above zero, decided here, not by the engine.
      std::vector<db::Value> sizes(sizes_.begin(), sizes_.end());
      // Without any: a text no size is, so that nothing counts.
      if (sizes.empty()) sizes.emplace_back(std::string(1, '\x01'));
      std::string in(1, '?');
      for (size_t i = 1; i < sizes.size(); ++i) in.append(", ?");
      // The sizes' question marks come before the patient conditions in the text, so their values
      // go in front. Two sizes, men only, for one user: size, size, "M", user.
      params.insert(params.begin(), sizes.begin(), sizes.end());
      std::string sql =
          "SELECT \"POINTURE\" AS \"Item\", COUNT(*) AS \"Cpt\" FROM \"Patient\" WHERE "
          "\"POINTURE\" IN (";
      sql.append(in).append(")").append(patient);
      sql.append(" GROUP BY \"POINTURE\" ORDER BY \"POINTURE\"");
      return sql;
    }
    // Professions. The inner join leaves out patients whose profession has no row in "Prof".
    default:
      std::string sql =
          "SELECT \"Prof\".\"Nom\" AS \"Item\", COUNT(*) AS \"Cpt\" FROM \"Patient\" INNER "
          "JOIN \"Prof\" ON \"Patient\".\"FK_PRO\" = \"Prof\".\"PK_PRO\" WHERE 1 = 1";
      sql.append(patient).append(" GROUP BY \"Prof\".\"Nom\" ORDER BY \"Prof\".\"Nom\"");
      return sql;
  }
}

// Runs a group's query and fills its bars once; later calls return at once with what is there. The
// group is marked as opened only after the query succeeds, so a failed one is tried again at the
// next choice.
bool TfmStat::OpenGroup(int group) {
  if (opened_[size_t(group)]) return true;
  std::vector<db::Value> params;
  const std::string sql = GroupStatement(group, params);
  if (const db::Status s = counts_[size_t(group)]->setQuery(sql, params); !s) {
    platform::showMessage(LoggedFailure(kDatabaseNotRead, s), {}, platform::PromptIcon::Error);
    return false;
  }
  opened_[size_t(group)] = true;
  QBarSeries* series = series_[size_t(group)];
  series->clear();
  auto* set = new QBarSet(Tr(kSeriesTitles[group]));
  if (group == kFemale) set->setColor(Qt::blue);
  const db::QueryModel& rows = *counts_[size_t(group)];
  // One value per row, in row order: bar r belongs to the name in row r, which ShowSeries relies
  // on for its categories.
  for (int r = 0; r < rows.rowCount(); ++r) set->append(double(rows.value(r, 1).asInt64()));
  series->append(set);
  return true;
}

// Does all the reading before the window is shown. An unknown kind falls back to pathologies. The
// kind and the user filter are set first because Count and GroupStatement read them. False means
// that a query failed and the user has already been told.
bool TfmStat::Prepare(int kind) {
  kind_ = kind < kPathologies || kind > kProfessions ? kPathologies : kind;
  userFilter_ = ExchangeUserFilter();
  user_ = userFilter_ ? ExchangeUserKey() : 0;
  setWindowTitle(Tr(kCaptions[kind_]));
  {
    // The number of patients is never narrowed to a user.
    const bool filter = userFilter_;
    // Count reads userFilter_, so it is switched off for this one call and put back before the
    // result is looked at, on failure too.
    userFilter_ = false;
    const bool counted = Count("SELECT COUNT(*) FROM \"Patient\"", patients_);
    userFilter_ = filter;
    if (!counted) return false;
  }
  if (!Count("SELECT COUNT(*) FROM \"Examen\"", exams_)) return false;
  if (!Count("SELECT COUNT(*) FROM \"Mesure\"", measures_)) return false;
  const QLocale locale = QLocale::system();
  ui_->NbPat->setText(locale.toString(qlonglong(patients_)));
  ui_->NbExa->setText(locale.toString(qlonglong(exams_)));
  ui_->NbMes->setText(locale.toString(qlonglong(measures_)));
  // Must run before OpenGroup, whose shoe size query is built from sizes_.
  if (kind_ == kShoeSizes && !NormaliseShoeSizes()) return false;
  // No men and women split by correspondent.
  ui_->gbSex->setVisible(kind_ != kCorrespondents);
  if (!OpenGroup(kAll)) return false;
  // The list is bound to the group of both sexes and stays so, whichever series the chart shows.
  list_->setModel(counts_[kAll].get());
  // Only possible once the model is set: before that the header has no column 0.
  list_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  counts_[kAll]->setTitles({Tr(kCaptions[kind_]), Tr("Nombre")});
  ShowSeries(kAll);
  return true;
}

int TfmStat::ShowPrepared() {
  setWindowState(windowState() | Qt::WindowMaximized);
  return exec();
}

// The wait cursor covers the counting only and is gone before the dialog runs. The result is 0
// when the counts could not be read, and the window is then not shown.
int TfmStat::ShowModal(int kind) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool counted = Prepare(kind);
  QApplication::restoreOverrideCursor();
  return counted ? ShowPrepared() : 0;
}

int TfmStat::Group() const {
  if (ui_->rbMale->isChecked()) return kMale;
  if (ui_->rbFemale->isChecked()) return kFemale;
  return kAll;
}

// Replaces the series in the chart, then fits the categories and the scale to it. OpenGroup must
// have succeeded for the group first, since the names and counts come from its model.
void TfmStat::ShowSeries(int group) {
  for (QBarSeries* s : series_)
    if (s->chart() != nullptr) {
      chart_->removeSeries(s);
      // The chart gives up ownership of a series it removes, so the window takes it back for the
      // next time it is shown.
      s->setParent(this);
    }
  QBarSeries* series = series_[size_t(group)];
  chart_->addSeries(series);
  // The axes can be attached only after the series has been added to the chart.
  series->attachAxis(axisX_);
  series->attachAxis(axisY_);
  shownGroup_ = group;
  const db::QueryModel& rows = *counts_[size_t(group)];
  QStringList categories;
  double top = 0;
  for (int r = 0; r < rows.rowCount(); ++r) {
    categories << QString::fromStdString(rows.value(r, 0).asString());
    top = std::max(top, double(rows.value(r, 1).asInt64()));
  }
  axisX_->clear();
  axisX_->append(categories);
  // Whole marks only: the axis's own nice numbers halved a count of 1 or 2, and the
  // labels, whole numbers, then read "0 0 1 1 2".
  const stat_counts::CountScale scale = stat_counts::CountAxis(top);
  // Range and tick count belong together: a top of 45 with 10 ticks puts a label at every 5.
  axisY_->setRange(0, scale.top);
  axisY_->setTickCount(scale.ticks);
  PlaceMarks();
}

QStringList TfmStat::Categories() const {
  return axisX_->categories();
}

// The shown counts in bar order, read from the bars themselves; empty when the group has no bar
// set yet.
std::vector<double> TfmStat::Values() const {
  std::vector<double> values;
  const QBarSeries* s = series_[size_t(shownGroup_)];
  if (!s->barSets().isEmpty())
    for (int i = 0; i < s->barSets().first()->count(); ++i)
      values.push_back(s->barSets().first()->at(i));
  return values;
}

// The overlay also holds the coloured bars, so only its text items are taken.
QStringList TfmStat::Marks() const {
  QStringList marks;
  for (QGraphicsItem* item : overlay_)
    if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item)) marks << text->text();
  return marks;
}

// Gathers what the three-dimensional view needs from the flat chart, with the same scale, colours
// and marks. Colours and marks have one entry per bar; with the marks off their texts are empty,
// which keeps the indexes aligned.
StatBars TfmStat::ShownBars() const {
  StatBars bars;
  const QBarSeries* series = series_[size_t(shownGroup_)];
  bars.title = series->name();
  bars.categories = Categories();
  bars.values = Values();
  bars.top = axisY_->max();
  bars.ticks = axisY_->tickCount();
  double total = 0;
  for (double v : bars.values) total += v;
  // The chart's own colour of the series, or one per bar as "Colorier" paints them.
  const QColor own =
      series->barSets().isEmpty() ? QColor(Qt::blue) : series->barSets().first()->color();
  const QLocale locale = QLocale::system();
  for (size_t i = 0; i < bars.values.size(); ++i) {
    bars.colours.push_back(ui_->cbColor->isChecked() ? BarColour(int(i)) : own);
    bars.marks << (ui_->cbLib->isChecked()
                       ? stat_counts::MarkText(bars.values[i], total, ui_->cbPercent->isChecked(),
                                               shownGroup_ == kAll, locale)
                       : QString());
  }
  return bars;
}

// Deletes the overlay and builds it again from the shown series. The three-dimensional view is
// refreshed first, before the early return below, but only while it is ticked.
void TfmStat::PlaceMarks() {
  if (ui_->cb3D->isChecked()) bars3D_->SetBars(ShownBars());
  for (QGraphicsItem* item : overlay_) delete item;
  overlay_.clear();
  QBarSeries* series = series_[size_t(shownGroup_)];
  // The plot area can change before a first series is in the chart, and positions can be mapped
  // only for a series that is.
  if (series->chart() == nullptr || series->barSets().isEmpty()) return;
  const std::vector<double> values = Values();
  double total = 0;
  for (double v : values) total += v;
  const QLocale locale = QLocale::system();
  const bool colour = ui_->cbColor->isChecked();
  const bool marks = ui_->cbLib->isChecked();
  // In category units: with a width of 0.6, the bar of category 2 reaches from 1.7 to 2.3.
  const double half = series->barWidth() / 2;
  for (size_t i = 0; i < values.size(); ++i) {
    const double x = double(i);
    const QPointF top = chart_->mapToPosition(QPointF(x, values[i]), series);
    if (colour) {
      const QPointF left = chart_->mapToPosition(QPointF(x - half, 0), series);
      const QPointF right = chart_->mapToPosition(QPointF(x + half, values[i]), series);
      // Screen coordinates grow downwards, so the corner at the bar's value lies above the one at
      // 0 and the rectangle must be normalised.
      auto* bar = new QGraphicsRectItem(QRectF(left, right).normalized(), chart_);
      bar->setBrush(BarColour(int(i)));
      bar->setPen(QPen(Qt::black));
      // Over the series' own bars (the chart draws them above its plain items), under
      // the marks.
      bar->setZValue(9);
      overlay_.push_back(bar);
    }
    if (marks) {
      auto* mark = new QGraphicsSimpleTextItem(
          stat_counts::MarkText(values[i], total, ui_->cbPercent->isChecked(),
                                shownGroup_ == kAll, locale),
          chart_);
      const QRectF box = mark->boundingRect();
      // Centred on the bar, two pixels above its top.
      mark->setPos(top.x() - box.width() / 2, top.y() - box.height() - 2);
      mark->setZValue(10);
      overlay_.push_back(mark);
    }
  }
}

void TfmStat::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceMarks();
}

// Makes exactly one of the three views visible: the flat chart, the three-dimensional one or the
// list. The panel of chart options goes away with the chart.
void TfmStat::rbGraphClick() {
  const bool graph = ui_->rbGraph->isChecked();
  const bool deep = ui_->cb3D->isChecked();
  view_->setVisible(graph && !deep);
  bars3D_->setVisible(graph && deep);
  ui_->panGraph->setVisible(graph);
  list_->setVisible(!graph);
}

// PlaceMarks leaves the three-dimensional view alone while it is unticked, so its bars must be set
// again here before it appears.
void TfmStat::cb3DClick() {
  // The same bars, colours and marks drawn in three dimensions, and back.
  if (ui_->cb3D->isChecked()) bars3D_->SetBars(ShownBars());
  rbGraphClick();
}

// When the counts cannot be read, the series shown before stays in the chart.
void TfmStat::rbAllClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int group = Group();
  if (OpenGroup(group)) ShowSeries(group);
  QApplication::restoreOverrideCursor();
}

void TfmStat::cbPercentClick() {
  PlaceMarks();
}

// Percentages only change the marks' text, so their box is offered only while marks are shown.
void TfmStat::cbLibClick() {
  ui_->cbPercent->setVisible(ui_->cbLib->isChecked());
  PlaceMarks();
}

void TfmStat::cbColorClick() {
  PlaceMarks();
}

// Prints what is on view: the chart as a picture, or the list of both sexes as rows. Without a
// running application or its print object nothing happens. The button stays disabled until the
// report call returns.
void TfmStat::btPrintClick() {
  VardApplication* app = VardApplication::Instance();
  TF_Print* print = app != nullptr ? app->Print() : nullptr;
  if (print == nullptr) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ui_->btPrint->setEnabled(false);
  TF_Print::PracticeFill fill;
  const QString title = Tr("Statistiques :") + QLatin1Char(' ') + windowTitle();
  if (ui_->rbGraph->isChecked()) {
    // The chart at the size of the report's picture, by the clipboard as the chart's
    // own copy does, then back to fill the window.
    QImage picture;
    // An empty picture from the three-dimensional view falls through to the flat chart below.
    if (ui_->cb3D->isChecked()) picture = bars3D_->Picture(QSize(718, 560));
    if (picture.isNull()) {
      const QSize shown = view_->size();
      view_->resize(718, 560);
      // The marks are placed by pixel, so they are laid out again for the print size, and once
      // more after the window's own size is restored.
      PlaceMarks();
      CopyChartPicture(view_);
      picture = QApplication::clipboard()->image();
      // When the clipboard yields no image, the view is captured directly.
      if (picture.isNull()) picture = view_->grab().toImage();
      view_->resize(shown);
      PlaceMarks();
    }
    fill.labels = {{QStringLiteral("ppStatTitle"), title},
                   {QStringLiteral("ppStatNbPat"), ui_->NbPat->text()},
                   {QStringLiteral("ppStatNbExa"), ui_->NbExa->text()},
                   {QStringLiteral("ppStatNbMes"), ui_->NbMes->text()}};
    fill.pictures = {{QStringLiteral("ppStatImg"), picture}};
    print->PrintPracticeReport(QStringLiteral("ppStat"), nullptr, data_, fill, this);
  } else {
    fill.labels = {{QStringLiteral("ppStatListTitle"), title},
                   {QStringLiteral("ppStatListHItem"), Tr(kCaptions[kind_])}};
    // Always the model of both sexes, the same one the list on screen shows.
    print->PrintPracticeReport(QStringLiteral("ppStatList"), counts_[kAll].get(), data_, fill,
                               this);
  }
  ui_->btPrint->setEnabled(true);
  QApplication::restoreOverrideCursor();
}

}  // namespace vard99
