// The single footprint view, docked on the Analyse page: one drawing area with its
// split line, the colour scale, the results of the shown image and of each foot's fore
// and rear parts, the posture-trace results, the measurement's note and the framing and
// speed controls. Dessine, pbDessin2Paint and the note handlers serve the whole program.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "shell/library_picture.h"
#include "shell/palette_entry.h"
#include "shell/named_controls.h"

class QAbstractButton;
class QPlainTextEdit;

namespace platform {
class PaintBox;
}

namespace Ui {
class TfmAnalyse;
}

namespace vard99 {

struct SplitLine;

struct Configuration;
struct Settings;
class TF_Data;
class TMesures;
struct TMesureSlot;

class TfmAnalyse : public QWidget, public OwnControls<TfmAnalyse> {
  Q_OBJECT

 public:
  // `data` is the database module; without it the note and the weight are not read.
  explicit TfmAnalyse(Configuration& config, TF_Data* data = nullptr, QWidget* parent = nullptr);
  ~TfmAnalyse() override;

  // The model the view shows; the main window's when none is given.
  void setMeasures(TMesures* measures) { measures_ = measures; }
  TMesures* Mesures() const;

  // Draws the slot into the window and rectangle last given to VDInitDraw; forPrint
  // takes the print colours and asks the library for its hand-over picture.
  Q_INVOKABLE void Dessine(int8_t slot, bool forPrint);
  // The current slot into the given paint box.
  void pbDessin2Paint(platform::PaintBox* sender);
  Q_INVOKABLE void AfficheResultats();
  Q_INVOKABLE void MajUnites();
  void ChoisitPied();
  // Framing by the sender's Tag (0 left, 1 up, 2 right, 3 down, 4 and 5 rotations).
  void B_MoveUpClick(QObject* sender);
  void B_CenterClick(QObject* sender);
  // The main window's max-line, gait-line and phase boxes, kept together.
  void SynchroMaxLine(QAbstractButton* box);
  void SynchroGaitLine(QAbstractButton* box);
  void SynchroPhase(QAbstractButton* box);
  // The note handlers of every note memo of the program.
  void ed_NoteExit(QPlainTextEdit* sender);
  void ed_NoteChange(QPlainTextEdit* sender);
  // True when the key is dropped.
  bool ed_NoteKeyPress(QPlainTextEdit* sender, int key);
  // Gives a memo this view's note handling: change, keys, focus-out, 200 characters.
  void AttachNote(QPlainTextEdit* memo);

  void tbZoomChange();
  void tbSpeedChange(QObject* sender);
  // The split line dropped at height y of the drawing area.
  void DropSplitLine(int y);
  void pHauteurDblClick();
  void pbColorPaint(platform::PaintBox& box);
  void pbDessin2Click();
  Q_INVOKABLE void FormResize();

  // The "+" key of the main window toggles the foot lines of the drawing.
  bool LinesOn = true;
  // The gait-line and max-line switches of the single plate for "P" and "S" measurements.
  uint8_t GaitLineByte = 0, MaxLineByte = 0;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  // The slot's picture, none while the settings window does not exist.
  std::optional<PictureRequest> Picture(int8_t slot, bool forPrint);
  PaletteColours Palette(const Settings& settings, bool forPrint);
  void ShowFootResults(const TMesureSlot& s);
  void ShowPostureResults(const TMesureSlot& s);
  // After a framing change: stored, redrawn, results read again.
  void AfterFraming();
  void SynchroLine(QAbstractButton* box, bool maxLine);
  void ClearResults();
  SplitLine SplitLineOf() const;

  Configuration& config_;
  TF_Data* data_ = nullptr;
  TMesures* measures_ = nullptr;
  std::unique_ptr<Ui::TfmAnalyse> ui_;
  bool draggingLine_ = false;
  // The slot and key whose results the fields show.
  int shownSlot_ = 0;
  int32_t shownKey_ = 0;
};

}  // namespace vard99
