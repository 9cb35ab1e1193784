// "Exporter dans Excel": the loaded measurements written into a spreadsheet workbook,
// new or opened from a file, then handed to the user. Created once at start; its ticks
// persist while the program runs.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/workbook/workbook.h"
#include "shell/named_controls.h"

namespace Ui {
class TfmXLExp;
}

class QCheckBox;

namespace vard99 {

struct Configuration;
class TF_Data;
class TMesures;

class TfmXLExp : public QDialog, public OwnControls<TfmXLExp> {
  Q_OBJECT

 public:
  TfmXLExp(Configuration& config, TF_Data* data = nullptr, QWidget* parent = nullptr);
  ~TfmXLExp() override;

  // The measurements exported; the main window's when none is set.
  void setMeasures(TMesures* measures) { measures_ = measures; }
  // Tests: which slots the posture view shows (the posture view's own answer by default).
  void setShownSlots(std::function<bool(int)> shown) { shown_ = std::move(shown); }
  TMesures* Mesures() const;

  // Writing needs no outside program: the export is available.
  Q_INVOKABLE void VerifieExcel();
  Q_INVOKABLE int ShowModal();

  // The opening steps: choices shown and ticked by the current kind, graph names.
  void FormShow();
  // Tag 1 ticks, tag 0 clears every shown choice but the existing-file one.
  void B_SelectClick(int tag);
  // Writes the ticked sheets and hands the workbook over; the dialog closes after it.
  void B_OKClick();

  // The files of the outside posture program written into `folder`: 1 with the base name
  // "Patient" in `baseName`; 0 after telling the user why they could not be written.
  int ExporteFichiersPatient(const std::filesystem::path& folder, std::string* baseName);

  // The slots exported: for a coupled current slot every slot the posture view shows,
  // else the current slot alone.
  std::vector<int> ExportedSlots() const;
  // The sheet of that name, added last when missing (every sheet is searched); nullptr
  // when the name is refused.
  platform::workbook::Sheet* TrouveFeuille(platform::workbook::Workbook& workbook,
                                           const std::string& name, std::string* error);

 private:
  // The posture view shows the slot.
  bool SlotShown(int slot) const;
  // The choices that are sheets, in the order they are written.
  std::vector<QCheckBox*> SheetChoices() const;
  // The ticked sheets written into `workbook`; false, with the reason, at the first failure.
  bool WriteSheets(platform::workbook::Workbook& workbook, bool existing, std::string* error);

  Configuration& config_;
  TF_Data* data_;
  TMesures* measures_ = nullptr;
  std::function<bool(int)> shown_;
  std::unique_ptr<Ui::TfmXLExp> ui_;
};

}  // namespace vard99
