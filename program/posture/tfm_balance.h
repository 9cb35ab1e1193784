// TfmBalance ("Poussée G/D temps réel"): while the patient stands on both feet, how the
// load is shared between the left and the right foot: two gauges, the history of both
// loads as two curves, and each foot's maximum, mean and minimum since the last reset
// with a floating bar from its minimum to its maximum. Created at each press of the
// main window's B_BarGraph and shown modally; the balance report reads it while it is
// open.
#pragma once

#include <QColor>
#include <QDialog>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

#include "posture/balance_curves.h"
#include "shell/named_controls.h"

class QAreaSeries;
class QLineSeries;
class QValueAxis;

namespace Ui {
class TfmBalance;
}

namespace vard99 {

enum class MainButton : uint8_t;

struct Configuration;
class TAcqCgDora;

class TfmBalance : public QDialog, public OwnControls<TfmBalance> {
  Q_OBJECT

 public:
  // Reads through `reader`, whose period becomes 20 ms.
  TfmBalance(Configuration& config, TAcqCgDora& reader, QWidget* parent = nullptr);
  ~TfmBalance() override;

  // The window open now, which the balance report reads; nullptr when none is.
  static TfmBalance* Current();

  // Gauges 0; curves, bars and grids emptied; Min 100 and Max 0 for each foot.
  void Reset();
  // The display loop: the thread reads, a pass on the main thread at each reading
  // period shows what it read, until the loop's stop flag is set.
  void RunAcquisition();
  // The display loop runs.
  bool LoopRunning() const { return timer_.isActive(); }
  // One pass of the display loop (the timer's).
  void DisplayPass();
  // What a pass shows of the readings taken from the thread.
  void ShowReadings(const BalanceTake& take);

  void btStartClick();
  void btPauseClick();
  void btRAZClick();
  void btPrintClick();

  // What the report reads.
  QColor GaugeColour(bool left) const;
  QLineSeries* Serie(bool left) const { return left ? serieG_ : serieD_; }
  // Every value of a foot's curve since the last reset; a long curve's series draws it
  // by its extremes.
  const std::vector<int>& Values(bool left) const { return left ? valuesG_ : valuesD_; }
  // A foot's floating bar: the upper line at its Max, the lower at its Min.
  QAreaSeries* Bar(bool left) const { return left ? barG_ : barD_; }
  const FootStatistics& Statistics(bool left) const { return left ? statsG_ : statsD_; }

 public slots:
  // FormClose: the loop ends and the window closes with OK, however it is closed.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void BuildChart();
  // Ends the display loop: the thread stops, and what it read until then is shown.
  void EndLoop();
  void ShowCurve(bool left, size_t added);
  void ShowStatistics(bool left);
  void ShowBar(bool left);
  void TakeButtonLook(MainButton mainButton);

  Configuration& config_;
  TAcqCgDora& reader_;
  std::unique_ptr<Ui::TfmBalance> ui_;
  QTimer timer_;
  bool stopLoop_ = true;
  FootStatistics statsG_, statsD_;
  std::vector<int> valuesG_, valuesD_;
  QLineSeries* serieG_ = nullptr;
  QLineSeries* serieD_ = nullptr;
  QAreaSeries* barG_ = nullptr;
  QAreaSeries* barD_ = nullptr;
  QValueAxis* readingAxis_ = nullptr;
};

}  // namespace vard99
