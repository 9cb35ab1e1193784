// "Exporter dans Excel" of the 12-zone analysis: per chosen quantity one sheet with one
// column per chosen zone and one row per image, under the measurement's header. Made for
// one opening and freed when it closes.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "platform/workbook/workbook.h"
#include "shell/named_controls.h"

namespace Ui {
class TfmXLExpSeq;
}

namespace vard99 {

struct Configuration;
struct XlExport;
class TF_Data;
class TfmAnaSeq;
class TMesures;

class TfmXLExpSeq : public QDialog, public OwnControls<TfmXLExpSeq> {
  Q_OBJECT

 public:
  TfmXLExpSeq(Configuration& config, TF_Data* data, QWidget* parent = nullptr);
  ~TfmXLExpSeq() override;

  // The model and the 12-zone page read; the running program's when none is set.
  void setMeasures(TMesures* measures) { measures_ = measures; }
  void setPage(TfmAnaSeq* page) { page_ = page; }

  Q_INVOKABLE int ShowModal();
  // Tag 1 ticks, tag 0 clears every shown choice but the existing-file one.
  void B_SelectClick(int tag);
  // Writes the ticked quantities and hands the workbook over; the dialog closes after it.
  void B_OKClick();
  // One quantity's sheet (0 force, 1 surface, 2 peak, 3 mean pressure).
  void ExporteZones(platform::workbook::Sheet& sheet, const XlExport& x, int quantity);
  // The sheet name of a quantity: its caption before " (" and " par zone".
  std::string SheetName(int quantity) const;

 private:
  void FormCreate();
  TMesures* Mesures() const;
  TfmAnaSeq* Page() const;

  Configuration& config_;
  TF_Data* data_;
  TMesures* measures_ = nullptr;
  TfmAnaSeq* page_ = nullptr;
  std::unique_ptr<Ui::TfmXLExpSeq> ui_;
};

}  // namespace vard99
