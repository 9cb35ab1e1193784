// The two-feet dynamic page, docked on the Analyse page: the left foot from the current
// slot and the right foot from the next one, side by side, with their results, one
// colour scale and the measurement's note.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

namespace platform {
class PaintBox;
}

namespace Ui {
class TfmAnaDyn;
}

#include "footprint/tfm_analyse.h"
#include "shell/named_controls.h"

namespace vard99 {

struct Configuration;
class TMesures;

class TfmAnaDyn : public QWidget, public OwnControls<TfmAnaDyn> {
  Q_OBJECT

 public:
  explicit TfmAnaDyn(Configuration& config, QWidget* parent = nullptr);
  ~TfmAnaDyn() override;

  // The single footprint view that draws and keeps the note; the application's when
  // none is given.
  void setSingleView(TfmAnalyse* view);
  TfmAnalyse* SingleView() const;

  Q_INVOKABLE void AfficheResultats();
  Q_INVOKABLE void MajUnites();
  // Both paint boxes: the sender's Tag is added to the current slot while it draws.
  void pbDessin3Paint(platform::PaintBox* sender);
  void pbDessin3Click();
  void pbColorPaint(platform::PaintBox& box);
  Q_INVOKABLE void FormResize();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TMesures* Mesures() const;

  Configuration& config_;
  QPointer<TfmAnalyse> single_;
  std::unique_ptr<Ui::TfmAnaDyn> ui_;
};

}  // namespace vard99
