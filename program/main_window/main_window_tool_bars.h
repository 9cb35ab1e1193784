// The tool bars and option boxes of the main window's acquisition, analysis, graph,
// comparison, report and video pages, and the image animation timer: the controls the
// current-measurement routines show, hide and enable, kept in the window's Widgets().
#pragma once

class QTimer;

namespace vard99 {

class TfmVardMain;

// Builds them on their pages; returns the animation timer timerAnime.
QTimer* BuildMainWindowToolBars(TfmVardMain& window);

}  // namespace vard99
