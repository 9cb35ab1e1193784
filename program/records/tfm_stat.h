// TfmStat: the practice's patients counted by pathology, shoe size, correspondent or
// profession, for all patients, men and women, shown as a bar chart or a list and
// printed. Created by the Statistics menu for one showing, maximised.
#pragma once

#include <QDialog>
#include <QLocale>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/db.h"
#include "records/stat_bars_3d.h"
#include "shell/named_controls.h"

namespace Ui {
class TfmStat;
}

namespace platform::db {
class QueryModel;
}

QT_BEGIN_NAMESPACE
class QBarSeries;
class QBarCategoryAxis;
class QChart;
class QChartView;
class QGraphicsItem;
class QTableView;
class QValueAxis;
QT_END_NAMESPACE

namespace vard99 {

struct Configuration;
class TF_Data;

// The counting rules, free of windows.
namespace stat_counts {

enum Group { kAll = 0, kMale = 1, kFemale = 2 };

// A stored shoe size as the statistics store it back: 42,0 and 42. give 42, 8 gives 08,
// ,5 gives 0,5; at most 6 characters.
std::string NormalisedShoeSize(const std::string& stored);
// A size counts when it reads as a number above zero, with a comma or a point.
bool CountedShoeSize(const std::string& stored);
// The mark of a bar: its share of `total` as "##0.0 %" (`oneDecimal`) or "##0.# %", or
// the value as "#,##0.###", with the separators of `locale`.
QString MarkText(double value, double total, bool percent, bool oneDecimal,
                 const QLocale& locale);

// The value axis of counts: from 0 to a whole top above the largest count, its marks a
// whole step apart (1, 2 or 5 times a power of ten), eleven at most.
struct CountScale {
  double top = 1;
  int ticks = 2;
};
CountScale CountAxis(double largest);

}  // namespace stat_counts

class TfmStat : public QDialog, public OwnControls<TfmStat> {
  Q_OBJECT

 public:
  enum Kind { kPathologies = 0, kShoeSizes = 1, kCorrespondents = 2, kProfessions = 3 };

  // FormCreate.
  TfmStat(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmStat() override;

  // Counts (kind 1: sizes normalised first) and fills the chart and list; false (said,
  // logged) when the database could not be read: the window then does not open.
  bool Prepare(int kind);
  // Shown maximised and modally.
  int ShowPrepared();
  // The modal result after Prepare and ShowPrepared; 0 when nothing could be counted.
  int ShowModal(int kind);

  // Handlers.
  void rbGraphClick();
  void rbAllClick();
  void cbPercentClick();
  void cbLibClick();
  void cbColorClick();
  void cb3DClick();
  void btPrintClick();

  int Kind() const { return kind_; }
  int64_t Patients() const { return patients_; }
  int64_t Examinations() const { return exams_; }
  int64_t Measurements() const { return measures_; }
  // The counted rows of a group (Item, Cpt), read when its series was chosen.
  const platform::db::QueryModel& Counts(int group) const { return *counts_[size_t(group)]; }
  // The active series' bar labels and values, and the marks shown on them.
  QStringList Categories() const;
  std::vector<double> Values() const;
  QStringList Marks() const;
  QChartView* Chart() const { return view_; }
  // The 3D view of the bars ("3D"), and what it draws: the active series as the chart
  // shows it.
  StatBars3D* Bars3D() const { return bars3D_; }
  StatBars ShownBars() const;
  QTableView* List() const { return list_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool Count(const char* sql, int64_t& into);
  bool NormaliseShoeSizes();
  bool OpenGroup(int group);
  std::string GroupStatement(int group, std::vector<platform::db::Value>& params) const;
  void ShowSeries(int group);
  void PlaceMarks();
  int Group() const;

  Configuration& config_;
  TF_Data& data_;
  std::unique_ptr<Ui::TfmStat> ui_;
  std::array<std::unique_ptr<platform::db::QueryModel>, 3> counts_;
  std::array<bool, 3> opened_{};
  int kind_ = kPathologies;
  bool userFilter_ = false;
  int64_t user_ = 0;
  int64_t patients_ = 0, exams_ = 0, measures_ = 0;
  // The size texts that count (kind 1), bound into the counting statements.
  std::vector<std::string> sizes_;
  QChart* chart_ = nullptr;
  QChartView* view_ = nullptr;
  StatBars3D* bars3D_ = nullptr;
  QTableView* list_ = nullptr;
  std::array<QBarSeries*, 3> series_{};
  QBarCategoryAxis* axisX_ = nullptr;
  QValueAxis* axisY_ = nullptr;
  std::vector<QGraphicsItem*> overlay_;
  int shownGroup_ = 0;
};

}  // namespace vard99
