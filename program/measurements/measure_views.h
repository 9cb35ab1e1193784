// The views around the loaded-measurement model, reached through the main window's link
// (shell/main_window_link.h): the comparison frame and its child windows, the analysis
// views, the report composer and the main window's buttons. Without a main window
// nothing is done.
#pragma once

#include <QtGlobal>
#include <initializer_list>
#include <string>

#include "shell/measure_views_link.h"

class QWidget;

namespace platform {
class PaintBox;
}

namespace vard99::measure_views {

using vard99::ScaleOf;

// The slot's comparison child window: opened unless it exists, freed, or repainted.
void OpenComparisonChild(int slot);
void FreeComparisonChild(int slot);
void RepaintComparisonChild(int slot);
// The caption of the slot's comparison child, when it has one, follows the slot's texts.
void RefreshComparisonCaption(int slot);

// The main window's two-feet button is down.
bool TwoFeetButtonDown();
// The main window's comparison-page load button becomes usable.
void EnableComparisonLoad();
// The pages drop what they show of a measurement no longer in its slot.
void MeasuresChanged();
// The base of analysis chosen in the posture view; 0 without a choice.
int AnalysisBase();

// The paint boxes of the views by name, or nullptr.
platform::PaintBox* TwoFeetBox(const char* name);  // "pbDessin3", "pbDessin4"
// The colour scale of the posture view, the two-feet view or the single footprint view.
platform::PaintBox* ColourScaleBox(ScaleOf view);

// The report composer starts from an empty page.
void ClearComposer();
// The main window, the single footprint view, the video page and the walkway view are
// laid out again.
void RelayoutMainViews();

// A box's draw routine runs and the box is shown at once; nothing for nullptr.
void PaintNow(platform::PaintBox* box);
// The same for the boxes of one refresh: all routines run, then one paint pass shows
// them; null boxes are skipped.
void PaintNow(std::initializer_list<platform::PaintBox*> boxes);

}  // namespace vard99::measure_views
