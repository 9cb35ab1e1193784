// make_branding <folder>: draws the branding pictures of the installations (one per
// edition of each plate family) into the folder, as PNG files.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace {

// The accent colours both the title and the feet; the background is the upper end of the gradient
// and also decides how dark the subtitle is.
struct Picture {
  const char* file;
  QColor background;
  QColor accent;
  const char* title;
  const char* subtitle;
};

// These file names have to match those in BrandingRows; a name changed on one side only leaves
// that edition's picture unfound.
const Picture kPictures[] = {
    {"vard_podo.png", QColor(29, 59, 92), QColor(255, 74, 81), "Vard", "Podologie"},
    {"vard_sport.png", QColor(42, 79, 166), QColor(255, 255, 255), "Vard Sport",
     "Analyse du sportif"},
    {"vard_studio.png", QColor(242, 242, 242), QColor(47, 82, 122), "Vard Studio",
     "Posture et podologie"},
    {"vard_kelmo.png", QColor(15, 46, 68), QColor(63, 169, 243), "kelmo", "Posturologie"},
    {"vard_drovan.png", QColor(58, 36, 16), QColor(255, 147, 30), "Drovan",
     "Analyse de la marche"},
    {"vard_melka.png", QColor(64, 42, 18), QColor(255, 147, 30), "Melka", "Empreinte plantaire"},
    {"vard_passoc.png", QColor(6, 48, 77), QColor(0, 153, 255), "Passoc", "Analyse de la marche"},
};

// The vertical positions of the feet and the texts are fixed numbers laid out for this size, so a
// new height does not move them.
constexpr int kWidth = 600;
constexpr int kHeight = 455;

// Two footprints, as a pressure plate shows them.
void DrawFeet(QPainter& painter, const QColor& accent) {
  painter.setPen(Qt::NoPen);
  // The two passes, -1 and 1, put the feet at x = 255 and x = 345, 45 pixels either side of the
  // middle.
  for (int side = -1; side <= 1; side += 2) {
    const int cx = kWidth / 2 + side * 45;
    QColor colour = accent;
    // Rings go from large and faint to small and strong, each painted over the last: alpha 70,
    // 115, 160, 205, widths 46, 37, 28, 19 and heights 120, 98, 76, 54. The centre rises by 4
    // pixels per ring.
    for (int ring = 0; ring < 4; ++ring) {
      colour.setAlpha(70 + ring * 45);
      painter.setBrush(colour);
      const int w = 46 - ring * 9, h = 120 - ring * 22;
      painter.drawEllipse(QPoint(cx, 330 - ring * 4), w / 2, h / 2);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  // Tested after the application object exists, because Qt first takes its own options, such as
  // -platform, out of argc.
  if (argc != 2) return 2;
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  for (const Picture& picture : kPictures) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, kHeight);
    gradient.setColorAt(0, picture.background);
    // Of the pictures above only vard_studio.png, with lightness 242, is over 128: it fades to
    // light grey and gets a dark subtitle, while the others fade to black under a light one.
    gradient.setColorAt(1, picture.background.lightness() > 128 ? QColor(200, 200, 200)
                                                                 : QColor(0, 0, 0));
    painter.fillRect(image.rect(), gradient);
    DrawFeet(painter, picture.accent);
    painter.setPen(picture.accent);
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 48, QFont::Bold));
    painter.drawText(QRect(0, 60, kWidth, 90), Qt::AlignCenter, QString::fromUtf8(picture.title));
    painter.setPen(picture.background.lightness() > 128 ? QColor(60, 60, 60)
                                                        : QColor(217, 217, 217));
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 20));
    painter.drawText(QRect(0, 150, kWidth, 40), Qt::AlignCenter,
                     QString::fromUtf8(picture.subtitle));
    // Painting has to be finished before the image is saved.
    painter.end();
    // The first failed save ends the run with 1; pictures written before it stay in the folder.
    if (!image.save(folder.filePath(QString::fromLatin1(picture.file)))) return 1;
  }
  return 0;
}
