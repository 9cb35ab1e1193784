// What the loaded-measurement model asks of the views around it: the comparison page's
// child windows, the two-feet and colour-scale boxes, the main window's buttons it reads
// and the relayout after a change of plate. The main window implements it with the views
// of its pages (the model may not include them: they stand above it).
#pragma once

namespace platform {
class PaintBox;
}

namespace vard99 {

// The colour scale of the posture view, the two-feet view or the single footprint view.
enum class ScaleOf { Posture, TwoFeet, SingleFootprint };

class MeasureViewsLink {
 public:
  virtual ~MeasureViewsLink() = default;

  // The slot's comparison child window: opened unless it exists, freed, or repainted.
  virtual void OpenComparisonChild(int slot) = 0;
  virtual void FreeComparisonChild(int slot) = 0;
  virtual void RepaintComparisonChild(int slot) = 0;
  // The caption of the slot's comparison child, when it has one, follows the slot's texts.
  virtual void RefreshComparisonCaption(int slot) = 0;

  // The main window's two-feet button is down.
  virtual bool TwoFeetButtonDown() const = 0;
  // The main window's comparison-page load button becomes usable.
  virtual void EnableComparisonLoad() = 0;
  // A slot was loaded, emptied or copied: the pages drop what they show of a measurement
  // no longer in its slot.
  virtual void MeasuresChanged() {}
  // The base of analysis chosen in the posture view; 0 without a choice.
  virtual int AnalysisBase() const = 0;

  // The two-feet view's paint boxes by name ("pbDessin3", "pbDessin4"), or nullptr.
  virtual platform::PaintBox* TwoFeetBox(const char* name) = 0;
  // A view's colour scale, or nullptr.
  virtual platform::PaintBox* ColourScaleBox(ScaleOf view) = 0;

  // The report composer starts from an empty page.
  virtual void ClearComposer() = 0;
  // The main window, the single footprint view, the video page and the walkway view are
  // laid out again.
  virtual void RelayoutMainViews() = 0;
};

}  // namespace vard99
