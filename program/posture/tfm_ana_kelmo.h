// The combined posture and footprint view, docked on the Analyse page for coupled
// measurements: the footprint of the current slot under the centre-of-pressure paths of
// every shown slot, the posture parameters with their norm marks, the load of each
// foot above and below a movable split line, the base of analysis, the display options,
// the posture filters and the unloading of slots. Its drawing routine, its slot colour
// test and its drawing-area mouse handlers serve the whole program.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "posture/posture_norms.h"
#include "shell/library_picture.h"
#include "shell/palette_entry.h"
#include "shell/named_controls.h"

class QAbstractButton;
class QLabel;

namespace platform {
class PaintBox;
}

namespace Ui {
class TfmAnaKelmo;
}

namespace vard99 {

struct SplitLine;

struct Configuration;
struct Settings;
class TF_Data;
class TMesures;
struct TMesureSlot;

// Where Dessine draws.
enum PostureOutput : uint8_t { kOutputWindow = 0, kOutputFile = 1, kOutputClipboard = 2 };

class TfmAnaKelmo : public QWidget, public OwnControls<TfmAnaKelmo> {
  Q_OBJECT

 public:
  // `data` is the database module; without it the examination weight is not read.
  explicit TfmAnaKelmo(Configuration& config, TF_Data* data = nullptr, QWidget* parent = nullptr);
  ~TfmAnaKelmo() override;

  // The model the view shows; the main window's when none is given.
  void setMeasures(TMesures* measures) { measures_ = measures; }
  TMesures* Mesures() const;

  // The paths of every shown slot (all) or of the given slot alone, and the given slot's
  // footprint, into the window of the last VDInitDraw, the hand-over file or the clipboard.
  Q_INVOKABLE void Dessine(int slot, bool all, int output);
  // The colour of slot n's path; -1 when the slot is not shown. print: 1 the print colours.
  Q_INVOKABLE int CouleurMesure(int slot, int print) const;
  // The current slot and every shown slot into the sender's paint box.
  void pbDessin2Paint(platform::PaintBox* sender);
  // The drawing area's mouse: measuring tools, zoom rectangle and pan. Other views pass
  // their own paint box as the sender; x and y are in the sender's pixels.
  Q_INVOKABLE void pbDessin2MouseDown(QObject* sender, int button, int x, int y);
  Q_INVOKABLE void pbDessin2MouseMove(QObject* sender, int x, int y);
  Q_INVOKABLE void pbDessin2MouseUp(QObject* sender, int button, int x, int y);

  Q_INVOKABLE void AfficheResultats();
  // The values shown are cleared when their measurement left its slot.
  void ForgetUnloaded();
  Q_INVOKABLE void MajUnites();
  Q_INVOKABLE void MajBoutons(bool keepMarkers);
  Q_INVOKABLE void AppliqueFiltre(QObject* sender);
  Q_INVOKABLE void DechargeMesure();
  Q_INVOKABLE void MajReperes();
  Q_INVOKABLE void B_MesClick(QObject* sender);
  Q_INVOKABLE void B_MesMouseDown(QObject* sender, int button, int modifiers, int x, int y);
  void cbBaseAnaChange();
  // The base of analysis chosen in the list, by position (-1 none) and by caption.
  int BaseIndex() const;
  QString BaseCaption() const;
  void cbStatoClick();
  void cbAxesClick();
  void cbRefClick();
  void B_CGClick();
  void tbSpeedChange();
  // The split line dropped at height y of the drawing area, and back in the middle.
  void pLigneEndDrag(int y);
  void pHauteurDblClick();
  void pbColorPaint(platform::PaintBox& box);
  void pbDessin2Click();
  Q_INVOKABLE void FormResize();

  // The rectangle of the last zoom drag, in paint-box pixels (the save at real size
  // reads it).
  QRect DragRect() const { return QRect(dragStart_, dragEnd_).normalized(); }
  bool Dragging() const { return dragging_; }
  // The path and tool colours and norm keys last passed to the library, one per slot.
  const std::array<int32_t, 4>& PathColours() const { return pathColours_; }
  const std::array<int32_t, 4>& ToolColours() const { return toolColours_; }
  const std::array<int32_t, 4>& NormKeys() const { return normKeys_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void ClearResults();
  void ShowPostureValues(int slot, const TMesureSlot& s);
  // Everything the posture values, their hints and colours are written from: the
  // animation leaves them as they are while these stay equal.
  struct PostureValuesInputs {
    std::array<float, 17> values{};  // a NaN never equals: written at every image
    QString area, length, speed;
    AllNormBounds norms{};
    bool operator==(const PostureValuesInputs&) const = default;
  };
  void ShowAcquisition(const TMesureSlot& s);
  // The posture results of slots 1 to 4 computed anew about the chosen base.
  void RecomputeSlots();
  // The main window's show routine and the repaint of its current page.
  void ShowAndRefresh();
  void ShowMarkersAndLine();
  SplitLine SplitLineOf() const;
  // The palette (screen or print set) and the four buffers of the drawing.
  static PaletteColours Palette(const Settings& settings, bool print);
  void FillBuffers(const Settings& settings, int slot, bool all, bool print);
  // The main window's marker of a slot, found again for another main window or once gone.
  const QWidget* Marker(int slot);
  // The drawing of the slot, none while the settings window does not exist.
  std::optional<PictureRequest> Picture(int slot, bool all, int output);
  void AddFootprint(const Settings& settings, PictureRequest& r, int slot);
  // Zoom-mode drags.
  bool ZoomMode(int button) const;
  void EndZoomDrag(platform::PaintBox* box, int button);
  bool PaintBoxEvent(QObject* box, QEvent* event);
  void SelectSlot(int slot);
  // The weight of the examination, read again only for another examination or after the
  // examinations table changed.
  float ExaminationWeight(int32_t examKey);

  Configuration& config_;
  TF_Data* data_ = nullptr;
  TMesures* measures_ = nullptr;
  std::unique_ptr<Ui::TfmAnaKelmo> ui_;
  // The library reads these until the next coupled drawing: they live with the view.
  std::array<uint16_t, 4> images_{};
  std::array<int32_t, 4> pathColours_{};
  std::array<int32_t, 4> toolColours_{};
  std::array<int32_t, 4> normKeys_{};
  // The slot markers of the main window `markersOf_`.
  QPointer<QWidget> markersOf_;
  std::array<QPointer<QWidget>, 4> markers_;
  // What the animation would otherwise read from the database at every image.
  PostureNorms norms_;
  std::optional<PostureValuesInputs> shownPosture_;  // none after the values were cleared
  // The slot and measurement whose values are shown; 0 when none.
  int shownSlot_ = 0;
  int32_t shownKey_ = 0;
  std::optional<int32_t> weightExam_;  // whose weight `weight_` is
  float weight_ = 0;
  int examListener_ = -1;
  // The drag under way in the drawing area.
  bool draggingLine_ = false;
  bool dragging_ = false;
  int dragButton_ = 0;
  bool timerWasRunning_ = false;
  int16_t savedOffsetX_ = 0, savedOffsetY_ = 0;
  QPoint dragStart_, dragEnd_;
  // The repainted rubber band over the drawing area while a zoom rectangle is drawn;
  // it goes over the paint box of whichever view passes the drag on.
  QPointer<QWidget> band_;
  // The single footprint view, whose handlers edit and store the note.
  QPointer<QObject> noteHandler_;
  QWidget& Band(QWidget* over);
};

}  // namespace vard99
