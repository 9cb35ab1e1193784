// A picture shown from a file whose path is the bound value: the practice logo. The
// path is kept even when its file cannot be read; then no picture is shown.
#pragma once

#include <QImage>
#include <QLabel>
#include <QString>

namespace vard99 {

class LogoPicture : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString path READ path WRITE setPath USER true)

 public:
  explicit LogoPicture(QWidget* parent = nullptr);

  const QString& path() const { return path_; }
  void setPath(const QString& path);
  // The picture as read, before it was fitted to the label; null when none.
  const QImage& picture() const { return picture_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fit();

  QString path_;
  QImage picture_;
};

}  // namespace vard99
