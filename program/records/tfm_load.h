// TfmLoad, the measurement chooser: the user finds a patient, one of the patient's
// examinations and one or more of its measurements on the data module's shared cursors,
// previews a measurement through the library, deletes records, and decides what the main
// window loads. Created at start and shown modally by the main window's Load buttons; the
// rows chosen stay current in the whole program.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "shell/measure_kind.h"

class QTableView;
class QTimer;

namespace platform {
class PaintBox;
namespace db {
class TableModel;
}
}  // namespace platform

namespace Ui {
class TfmLoad;
}

namespace vard99 {

struct Configuration;
class TF_Data;
class TMesures;

// The chooser's modal results besides 1 (validated) and 2 (cancelled): a double-click in
// the patient, examination or measurement grid.
enum LoadResultCode : int {
  kLoadValidated = 1,
  kLoadCancelled = 2,
  kLoadPatientChosen = 11,
  kLoadExamChosen = 12,
  kLoadMeasureChosen = 13,
};

// The pages of the left side, following the grid last clicked.
enum class LoadPage { Patient = 0, Examen = 1, Mesure = 2 };

class TfmLoad : public QDialog {
  Q_OBJECT

 public:
  TfmLoad(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmLoad() override;

  // The loaded-measurement model the chooser queues into and unloads from; by default
  // the main window's.
  void setMeasures(TMesures* measures) { measures_ = measures; }

  // The measurement under the cursor: the preview's key, kind text, size and corrections
  // of a coupled measurement. The main window's own measurement grid runs it too.
  void dbgMesureCellClick();
  void dbgPatientCellClick();
  void dbgExamenCellClick();
  void edSearchPatChange(const QString& text);
  // By the sender's tag: 0 first, 1 previous, 2 next, 3 last image, 4 play or pause.
  void btnControlClick(int tag);
  void TimerTimer();
  void btnDeleteClick();
  // The closing steps for the result; false when a refusal keeps the window open.
  bool CloseSteps(int result);

  int32_t PreviewKey = 0;
  int32_t PreviewCount = 0;
  int32_t PreviewImage = 1;
  int LoadCount = 1;

  LoadPage CurrentPage() const;
  QTableView* Grid(LoadPage page) const;
  platform::PaintBox* pbMes() const;
  QTimer* Timer() const { return timer_; }
  // The measurements selected in the measurement grid, in the order of their selection.
  struct Selected {
    int32_t key;  // PK_MES
    MeasureKind kind;
  };
  const std::vector<Selected>& SelectionOrder() const { return selectionOrder_; }

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void ButtonSet();
  void ShowPage(LoadPage page);
  void pbMesPaint(platform::PaintBox& box);
  void ShowRecordTexts();
  void SizePreview(int32_t plate);
  void SwitchMultiSelect();
  void FollowCursor(LoadPage page);
  void TrackSelection();
  // Close steps 3 and 5: the refusals, run before anything is unloaded.
  bool RefusedKind();
  bool QueueCoupled();
  void AppendMissingBilan();
  TMesures* Measures() const;
  int CurrentView() const;
  MeasureKind CurrentKind();

  std::unique_ptr<Ui::TfmLoad> ui_;
  Configuration& config_;
  TF_Data& data_;
  TMesures* measures_ = nullptr;
  platform::db::TableModel* patients_ = nullptr;
  platform::db::TableModel* exams_ = nullptr;
  platform::db::TableModel* measuresModel_ = nullptr;
  std::vector<int> listeners_;
  QTimer* timer_ = nullptr;
  std::vector<Selected> selectionOrder_;
  bool following_ = false;  // the grids are being put on the cursors' rows
  std::optional<int32_t> gaitLine_, phases_;  // the main window's switches at show time
};

}  // namespace vard99
