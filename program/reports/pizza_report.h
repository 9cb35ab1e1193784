// The composed page "ppPizza": the practice header, the block naming the measurement or
// measurements shown, and one sub-report per placed item at its frame, filled from the
// composer slots that the items were just rendered into.
#pragma once

#include <QString>
#include <memory>

namespace platform::report {
class Report;
}

namespace vard99 {

struct Configuration;
class CursorSource;
class MeasureRows;
class TF_Data;
class TF_Print;
class TfmPizza;
class TMesures;

class PizzaReport {
 public:
  PizzaReport(TF_Print& print, Configuration& config);
  ~PizzaReport();
  PizzaReport(const PizzaReport&) = delete;
  PizzaReport& operator=(const PizzaReport&) = delete;

  // The model, data module and composer; the running program's when none is set.
  void setMeasures(TMesures* measures) { measures_ = measures; }
  void setData(TF_Data* data) { data_ = data; }
  void setComposer(TfmPizza* composer) { composer_ = composer; }

  // The two measurements of print mode 2 (slot numbers, 0 for none).
  int FirstChoice = 1;
  int SecondChoice = 2;

  // Fills the page: `page` is the slot (or pair) of print mode 1, 1 otherwise. Null when
  // the layout cannot be read or no composer exists.
  platform::report::Report* PreparePizzaReport(int page);
  // The layout as the last preparation left it; null before.
  platform::report::Report* Layout() const { return layout_.get(); }

  void FillMeasureBlock(int target);
  void FillFootprintItem(int target, int frame, int resultFoot);
  void FillPictureItem(int frame);
  void FillNoteItem(int frame, int kind);
  void FillResultsItem(int slot, int frame, int kind);
  void FillPostureResults(int firstSlot, int secondSlot, int kind, int frame);

 private:
  TMesures* Measures() const;
  TF_Data* Data() const;
  TfmPizza* Composer() const;
  // Shows sub-report `name` at the position of frame `frame`.
  void ShowAt(const QString& name, int frame);
  int CurrentSlot() const;

  TF_Print& print_;
  Configuration& config_;
  TMesures* measures_ = nullptr;
  TF_Data* data_ = nullptr;
  TfmPizza* composer_ = nullptr;
  std::unique_ptr<platform::report::Report> layout_;
  std::unique_ptr<MeasureRows> rows_;
  std::unique_ptr<CursorSource> practice_;
};

}  // namespace vard99
