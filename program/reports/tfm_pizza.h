// The report composer of the page "Rapport": a one-page report laid out by hand, items
// dragged from a palette of pictures onto six frames under the practice header and the
// patient block, layouts kept as files, printed in one of four print modes.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "shell/named_controls.h"

class QDrag;
class QLabel;

namespace Ui {
class TfmPizza;
}

namespace vard99 {

struct Configuration;
class TF_Data;
class TF_Print;
class TMesures;
class TPrints;

class TfmPizza : public QWidget, public OwnControls<TfmPizza> {
  Q_OBJECT

 public:
  explicit TfmPizza(Configuration& config, TF_Data* data = nullptr, QWidget* parent = nullptr);
  ~TfmPizza() override;

  // The model, data module and report module; the running program's when none is set.
  void setMeasures(TMesures* measures) { measures_ = measures; }
  void setData(TF_Data* data) { data_ = data; }
  void setPrint(TF_Print* print) { print_ = print; }
  TMesures* Mesures() const;
  TF_Print* Print() const;

  // The page model, built at the first showing; null before.
  TPrints* Prints() const { return prints_.get(); }

  // The palette for the current measurement's kind.
  Q_INVOKABLE void UpdatePalette();
  // Mode 0 to 3 of the main window's mode buttons.
  void SetPrintMode(int mode);
  Q_INVOKABLE void LoadTemplate();
  Q_INVOKABLE void SaveTemplate();
  Q_INVOKABLE void ClearLayout();
  Q_INVOKABLE void PrintReport();

  // What the print takes of the window.
  bool FullWidthTicked(int kind) const;
  bool StretchPhotos() const;
  QString PersonalNote() const;
  // The loaded photo of kind 1 to 6, null when none.
  QImage Photo(int kind) const;
  // The picture of an item as it stands on the page now.
  QSize PictureSizeOnPage(int kind) const;

  // Handlers.
  // The drop of a dragged item on frame `frame`: false when it cannot stand there.
  bool shRapport_DragDrop(int frame, int kind);
  void PopEffaceClipClick(int kind);
  void PopEditeClipClick();
  // A photo loaded from a file chosen by the user onto free frame `frame`.
  void PopImageClipClick(int frame);
  void btCloseNoteClick();

  // Runs a drag the window started; tests deliver its drop themselves.
  using DragRunner = std::function<void(QDrag& drag)>;
  void setDragRunner(DragRunner runner) { dragRunner_ = std::move(runner); }
  static const char* DragFormat();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void BuildPrints();
  // Lays every item's picture out from the page model: on the page or in its panel.
  void SyncPictures();
  QLabel* Picture(int kind) const;
  void ShowPhoto(int kind);
  void StartDrag(QLabel* picture);
  void ImgRapport_MouseDown(QLabel* picture, Qt::MouseButton button, QPoint globalPos);
  void ShowPerso(bool shown);
  // The layout dialogs' default extension and filter for the mode and kind; false when
  // the current kind has no layout files in that mode.
  bool LayoutFileKind(QString* extension, QString* filter) const;

  Configuration& config_;
  TF_Data* data_ = nullptr;
  TF_Print* print_ = nullptr;
  TMesures* measures_ = nullptr;
  std::unique_ptr<Ui::TfmPizza> ui_;
  std::unique_ptr<TPrints> prints_;
  std::array<QImage, 6> photos_;
  DragRunner dragRunner_;
  QLabel* pressed_ = nullptr;
  QPoint pressPos_;
  int menuKind_ = 0;   // the item under the pop-up menu
  int menuFrame_ = 0;  // the free frame under its pop-up menu
};

}  // namespace vard99
