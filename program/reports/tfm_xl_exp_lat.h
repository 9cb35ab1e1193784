// "Exporter dans Excel" of the medio-lateral analysis: per chosen quantity a sheet of the
// left and right index curves of the window's drawings and a sheet of their indices
// image by image. Made for one opening and freed when it closes; the analysis window
// shows its quantity and indices of before, however the export ends.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "platform/workbook/workbook.h"
#include "shell/named_controls.h"

namespace Ui {
class TfmXLExpLat;
}

namespace vard99 {

struct Configuration;
struct XlExport;
class TF_Data;
class TfmAnaLateral;
class TMesures;

class TfmXLExpLat : public QDialog, public OwnControls<TfmXLExpLat> {
  Q_OBJECT

 public:
  TfmXLExpLat(Configuration& config, TF_Data* data, QWidget* parent = nullptr);
  ~TfmXLExpLat() override;

  // The model and the analysis window read; the running program's when none is set.
  void setMeasures(TMesures* measures) { measures_ = measures; }
  void setWindow(TfmAnaLateral* window) { window_ = window; }

  Q_INVOKABLE int ShowModal();
  void B_SelectClick(int tag);
  // Writes the ticked sheets and hands the workbook over; the dialog closes after it.
  void B_OKClick();
  void ExporteCourbes(platform::workbook::Sheet& sheet, const XlExport& x, int quantity);
  void ExporteQuotients(platform::workbook::Sheet& sheet, const XlExport& x, int quantity);

 private:
  TMesures* Mesures() const;
  TfmAnaLateral* Window() const;
  // The drawings shown (1, 2): those whose measurement key is above 0.
  std::vector<int> Drawings() const;
  static int SlotOf(int drawing) { return drawing == 1 ? 1 : 3; }

  Configuration& config_;
  TF_Data* data_;
  TMesures* measures_ = nullptr;
  TfmAnaLateral* window_ = nullptr;
  std::unique_ptr<Ui::TfmXLExpLat> ui_;
};

}  // namespace vard99
