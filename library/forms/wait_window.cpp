/*
 * Builds a fixed-size black frameless dialog with a centred picture label, which stays empty until
 * LoadPicture finds and starts the animation.
 */
#include "forms/wait_window.h"

#include <QLabel>
#include <QMovie>
#include <QPalette>
#include <filesystem>

#include "platform/files.h"

namespace vardbox {

namespace {

constexpr int kClientWidth = 115;
constexpr int kClientHeight = 83;
constexpr int kPictureSide = 64;

}  // namespace

TfmWait::TfmWait(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), Image1(new QLabel(this)) {
  setObjectName("fmWait");
  setFixedSize(kClientWidth, kClientHeight);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  Image1->setObjectName("Image1");
  Image1->setAttribute(Qt::WA_TranslucentBackground);
  // Half the spare room on each side, in whole pixels: 25 across and 9 down.
  Image1->setGeometry((kClientWidth - kPictureSide) / 2, (kClientHeight - kPictureSide) / 2,
                      kPictureSide, kPictureSide);
}

bool TfmWait::LoadPicture() {
  const auto file = platform::findFileNoCase(std::filesystem::current_path(), kWaitAnimationFile);
  if (!file) return false;
  auto* movie = new QMovie(QString::fromStdString(file->string()), QByteArray(), this);
  // The new movie is checked before the old one is touched, so a failed reload leaves the current
  // animation in place.
  if (!movie->isValid()) {
    delete movie;
    return false;
  }
  // On the first load this is null, which delete accepts.
  delete movie_;
  movie_ = movie;
  Image1->setMovie(movie_);
  movie_->start();
  return true;
}

}  // namespace vardbox
