// The analysis-page controls of the main window (display modes, feet, animation,
// navigation, print with its drop-down, detail windows, line boxes) and the page tool-bar
// buttons that pass their clicks on to the window docked in their page: their Tags, radio
// groups and starting states, and their wiring to the main window's handlers.
#pragma once

class QObject;

namespace vard99 {

class TfmVardMain;

// Adds the controls the tool bars do not have yet and gives every one its Tag and group.
void BuildAnalysisControls(TfmVardMain& window);
// Connects every control to its handler.
void WireAnalysisControls(TfmVardMain& window);
// The page tool-bar buttons whose click only passes on to the window docked in their page
// (the graph window, the comparison frame, the sequence view, the composer, the video page).
void WireForwardingButtons(TfmVardMain& window);

// The Tag of a control (shell/control_tag.h), 0 when it has none.
int ControlTag(const QObject* control);

}  // namespace vard99
