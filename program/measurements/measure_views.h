// The windows around the loaded-measurement model, reached through the application by
// their class names: the comparison frame and its child windows, the analysis views,
// the video page, the report composer and the main window's buttons. A window or
// control that does not exist (yet) is skipped. The frame's TrouveFenetre and
// OuvreFenetre, the composer's ClearLayout and the views' FormResize are called by name,
// so those forms declare them invokable.
#pragma once

#include <QtGlobal>
#include <initializer_list>
#include <string>

class QObject;
class QWidget;

namespace platform {
class PaintBox;
}

namespace vard99::measure_views {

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
// The base of analysis chosen in the posture view; 0 without a choice.
int AnalysisBase();

// The paint boxes of the views by name, or nullptr.
platform::PaintBox* TwoFeetBox(const char* name);  // "pbDessin3", "pbDessin4"
// The colour scale of the posture view, the two-feet view or the single footprint view.
enum class ScaleOf { Posture, TwoFeet, SingleFootprint };
platform::PaintBox* ColourScaleBox(ScaleOf view);

// The colour-scale panels pColor of the posture, two-feet and single footprint views.
void ShowColourScales(bool shown);
// Toggles the single footprint view's option-17 flag (its property "Option17", passed to
// the library by its drawing); false without the view.
bool ToggleSingleFootprintOption17();
// Toggles the posture view's "Stato dora" box; its new state, false without the view.
bool ToggleStatoDora(bool* ticked);
// The posture view draws the slot for every slot onto the clipboard (Dessine(slot, true, 2)).
void CopyPostureDrawing(int slot);
// The same into the hand-over bitmap file (Dessine(slot, true, 1)); false without the view.
bool DrawPostureToFile(int slot);
// The attached-documents window registers a file of the attached folder with the current
// examination: its result (1 registered), -1 while that window does not exist.
int AddAttachedDocument(const std::string& name);

// The report composer starts from an empty page.
void ClearComposer();
// The main window, the single footprint view, the video page and the walkway view are
// laid out again.
void RelayoutMainViews();

// A long-lived window by its class name, or nullptr while it does not exist (the miss is
// logged, shell/named_controls.h).
QWidget* WindowNamed(const char* name);
// That window runs an invokable routine; false while the window or the routine is missing.
bool CallWindow(const char* window, const char* routine);
bool CallWindow(const char* window, const char* routine, int a);
bool CallWindow(const char* window, const char* routine, bool on);
bool CallWindow(const char* window, const char* routine, int a, qint64 b);
// The routine is given the control that was clicked.
bool CallWindow(const char* window, const char* routine, QObject* sender);

// A box's draw routine runs and the box is shown at once; nothing for nullptr.
void PaintNow(platform::PaintBox* box);
// The same for the boxes of one refresh: all routines run, then one paint pass shows
// them; null boxes are skipped.
void PaintNow(std::initializer_list<platform::PaintBox*> boxes);

}  // namespace vard99::measure_views
