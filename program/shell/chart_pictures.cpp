#include "shell/chart_pictures.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QWidget>
#include <system_error>

#include "platform/files.h"
#include "platform/prompt.h"
#include "shell/screen_capture.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPictureFilter =
    "Tout (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
    "Bitmaps (*.bmp)";
// The scratch bitmap of the current folder a JPEG file is made from.
constexpr const char* kScratchBitmap = "_system.bmp";

}  // namespace

void CopyChartPicture(QWidget* chart) {
  if (chart != nullptr) QApplication::clipboard()->setImage(chart->grab().toImage());
}

bool SaveChartPicture(QWidget* chart, TF_Data& data, const fs::path& documentsFolder) {
  if (chart == nullptr) return false;
  platform::FileQuestion question;
  question.filter = kPictureFilter;
  question.folder = documentsFolder.string();
  std::string chosen;
  if (!data.SaveDial(question, chosen)) return false;
  const QImage picture = chart->grab().toImage();
  if (picture.isNull()) return false;
  const fs::path target(chosen);
  if (QString::fromStdString(target.extension().string()).toLower() == QStringLiteral(".bmp"))
    return picture.save(QString::fromStdString(target.string()), "BMP");
  const fs::path bitmap = platform::resolveNoCase(fs::current_path(), kScratchBitmap);
  bool written = false;
  if (picture.save(QString::fromStdString(bitmap.string()), "BMP")) {
    try {
      written = BmpToJpg(bitmap, target);
    } catch (const std::exception&) {
      written = false;
    }
  }
  std::error_code ec;
  fs::remove(bitmap, ec);
  return written;
}

}  // namespace vard99
