// TfmRealSize ("Cadrage de l'impression taille réelle"): the current pressure image at
// its true size on paper. The user chooses a paper format and places a rectangle of its
// printable size over the plate's drawing; the image is rendered at 3.78 pixels per
// millimetre, the part under the rectangle cut out and printed on a page of that
// format. Created by the main window for each use; it frees itself when closed.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <memory>

#include "footprint/real_size_frame.h"
#include "shell/named_controls.h"

namespace Ui {
class TfmRealSize;
}

namespace platform {
class PaintBox;
}

namespace vard99 {

struct Configuration;
class TF_Data;
class TMesures;

class TfmRealSize : public QDialog, public OwnControls<TfmRealSize> {
  Q_OBJECT

 public:
  TfmRealSize(Configuration& config, TMesures& measures, TF_Data* data, QWidget* parent = nullptr);
  ~TfmRealSize() override;

  // Prepares the geometry and shows the window modally.
  Q_INVOKABLE int Execute();
  // The geometry alone (the window not shown).
  void Prepare();

  int Plate() const { return plate_; }
  int PlateWidthMm() const { return plateWidthMm_; }
  int Format() const;
  // The rectangle on the drawing, in its pixels.
  QRect Rectangle() const { return {position_, size_}; }
  float Scale() const { return scale_; }
  int Margin() const { return margin_; }
  // The picture the last print cut out (null before one, or when the library wrote none).
  const QImage& LastCut() const { return lastCut_; }

  // Handlers, as the controls call them.
  void pbDessinMouseDown(QPoint point);
  void pbDessinMouseMove(QPoint point);
  void pbDessinMouseUp();
  void DimXChange();
  void DimYChange();
  void rgFormatsClick();
  void btPrintClick();

 public slots:
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void pbDessinPaint(platform::PaintBox& box);
  void MoveRect(QPoint at);
  void SizeEdited(bool width);
  QImage CutPicture(const QImage& rendered, real_size::Size render) const;

  Configuration& config_;
  TMesures& measures_;
  TF_Data* data_;
  std::unique_ptr<Ui::TfmRealSize> ui_;
  int plate_ = 0;
  int plateWidthMm_ = 1;
  float scale_ = 1;
  int margin_ = 0;
  QPoint position_;
  QSize size_;
  bool dragging_ = false;
  QPoint grab_;
  QImage lastCut_;
};

}  // namespace vard99
