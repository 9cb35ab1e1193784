// What the spectral band and peak windows share: one panel per slot in two rows (slots 1
// and 2 above, 3 and 4 below) with the slot's colour, its description and an X and a Y
// table; the slot buttons and markers, the filter buttons, the spectrum type and window
// lists, and the copy of every table to the clipboard as tab-separated text.
#pragma once

#include <QDialog>
#include <QString>

class QKeyEvent;
class QLabel;
class QResizeEvent;
class QScrollArea;
class QTableWidget;

namespace vard99 {

struct Configuration;
class TMesures;

class SpectralWindow : public QDialog {
  Q_OBJECT

 public:
  // Fills the panel of a slot (callers pass the slot number as the panel number).
  Q_INVOKABLE virtual void AfficheInfos(int slot, int panel) = 0;
  // The four panels anew.
  void RefreshSlots();
  // The text Ctrl+C puts on the clipboard.
  QString ClipboardText() const;

  void setMeasures(TMesures* measures) { measures_ = measures; }
  TMesures* Mesures() const;
  QTableWidget* Grid(char axis, int panel) const;

 protected:
  struct Layout {
    const char* gridPrefix;  // "sgFFT_" or "sgPic_"
    int rows, columns;
    int firstColumnWidth, columnWidth;
    int titleTabs;  // tabs between the X and Y titles of the copied text
  };
  SpectralWindow(Configuration& config, const Layout& layout, QWidget* parent);
  // Lays the panels out under the window's own tool bar; after the form is set up.
  void BuildPanels();
  // The window's own tool bar and bottom note (none for a window without one), which
  // follow the window's width.
  void SetToolBarAndNote(QWidget* toolBar, QLabel* note);
  // The window fitted to its panels and the screen again, once its children are all made.
  void FitPanels();
  // The panel's description and colour shape, or an empty panel.
  void ShowSlotHeader(int slot, int panel, bool loaded);
  QLabel* Description(int panel) const;

  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  Configuration& config_;

 private:
  void FormShow();
  // The window at the panels' size, within the screen; the panels scroll inside when the
  // screen is smaller.
  void FitToScreen(int panelsHeight);
  // The tool bar, the panels' scroll area and the bottom note placed in the window.
  void PlaceChildren();
  void B_FiltreClick(int tag);
  void cbTypeChange();

  Layout layout_;
  TMesures* measures_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* panels_ = nullptr;
  QWidget* toolBar_ = nullptr;
  QLabel* note_ = nullptr;
};

}  // namespace vard99
