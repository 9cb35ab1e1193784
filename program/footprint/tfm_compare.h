// The comparison frame of the Comparaison page: a multiple-document area holding one
// child window per loaded slot, tiled as a grid or in bands. The frame is docked in its
// page; its area lies under the main window's page control, over the rest of the main
// window, so that the children stand below the tabs and the page's tool bar.
#pragma once

#include <QMdiArea>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

#include "footprint/tmdi_child.h"
#include "shell/measure_kind.h"

namespace vard99 {

struct Configuration;
struct TMesureSlot;

class TfmCompare : public QWidget {
  Q_OBJECT

 public:
  explicit TfmCompare(Configuration& config, QWidget* parent = nullptr);
  ~TfmCompare() override;

  // "Couplage", "Dynamique", "Posturologique", "Statique", "Drovan" (the walkway); any
  // other kind an empty name.
  static QString NomType(MeasureKind kind);
  // The caption block of a slot's child: kind, patient, date, time (with the duration
  // and frequency but for a static, then the situation), the note; one line each.
  static QString CaptionBlock(const TMesureSlot& s);

  // The slot's child window, or nullptr.
  Q_INVOKABLE QWidget* TrouveFenetre(int slot);
  // Creates the slot's child unless it exists.
  Q_INVOKABLE void OuvreFenetre(int slot);
  // Rebuilds the child's caption block from the slot.
  Q_INVOKABLE void MajTitreComparaison(QWidget* child, int slot);
  // A grid of the children ("Mosaique verticale"), or bands ("Mosaique horizontale").
  Q_INVOKABLE void DisposeVertical();
  Q_INVOKABLE void DisposeHorizontal();
  // With two children or more, tiled as the main window's tiling buttons say.
  Q_INVOKABLE void FormResize();
  // The tiling of the load command: no more loading with four children, then tiled as
  // the buttons say.
  void AfterLoad();

  // Frees the slot's child; inside the child's own close, once the close returns.
  void FreeChild(int slot);
  int ChildCount() const;
  // Activations of children are not taken as the user's while one is alive.
  class QuietActivation {
   public:
    explicit QuietActivation(TfmCompare& frame) : frame_(frame) { ++frame_.quiet_; }
    ~QuietActivation() { --frame_.quiet_; }
    QuietActivation(const QuietActivation&) = delete;
    QuietActivation& operator=(const QuietActivation&) = delete;

   private:
    TfmCompare& frame_;
  };
  // The current slot's child made the active one, as no user's activation.
  void ActivateCurrentQuietly();

  QMdiArea* ClientArea() const { return area_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The area over the main window below its page control while the frame shows.
  void PlaceArea();
  void SubWindowActivated(QMdiSubWindow* window);
  void Tile(bool vertical);

  Configuration& config_;
  QPointer<QMdiArea> area_;
  std::array<QPointer<TMDIChild>, 5> children_;  // by slot, 0 unused
  QPointer<TMDIChild> active_;
  int16_t ChildSlot = 0;  // the slot of the child being created
  int quiet_ = 0;
  QPointer<QWidget> watchedMain_;
};

}  // namespace vard99
