#include "shell/logo_picture.h"

#include <QImageReader>
#include <QPixmap>
#include <QResizeEvent>

namespace vard99 {

LogoPicture::LogoPicture(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
}

void LogoPicture::setPath(const QString& path) {
  path_ = path;
  picture_ = QImage();
  if (!path.isEmpty()) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    picture_ = reader.read();  // null when the file is gone or not a picture
  }
  fit();
}

void LogoPicture::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  fit();
}

// Proportional, within the label.
void LogoPicture::fit() {
  if (picture_.isNull()) {
    clear();
    return;
  }
  setPixmap(
      QPixmap::fromImage(picture_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

}  // namespace vard99
