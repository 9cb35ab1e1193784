// The sizes, names and stamps of the main window's picture exports.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "shell/configuration.h"
#include "exchange/export_files.h"

namespace vard99 {
namespace {

// The kind is looked at before the plate: a walkway on plate 13 keeps 1200 by 400, while other
// kinds on that plate get 800 by 400. Whatever is neither of these is a square of 500.
TEST(MeasurePictureSize, WalkwayWideTripartitePlateHalfHighElseSquare) {
  struct Case {
    const char* what;
    char kind;
    int plate;
    QSize size;
  };
  const Case cases[] = {{"walkway", 'T', 2, {1200, 400}},
                        {"walkway on plate 13 stays a walkway", 'T', 13, {1200, 400}},
                        {"plate 13", 'S', 13, {800, 400}},
                        {"dynamic on plate 13", 'D', 13, {800, 400}},
                        {"static", 'S', 1, {500, 500}},
                        {"posture", 'P', 12, {500, 500}}};
  for (const Case& c : cases)
    EXPECT_EQ(MeasurePictureSize(KindFromStored(std::string(1, c.kind)), c.plate), c.size)
        << c.what;
  EXPECT_EQ(ExportPictureSize(MeasureKind::Walkway), QSize(1200, 400));
  EXPECT_EQ(ExportPictureSize(MeasureKind::Dynamic), QSize(500, 500))
      << "the outside programs' image ignores plate 13";
}

TEST(RealSizePicture, ThePlatesMillimetresAt96Dpi) {
  struct Case {
    const char* what;
    double pitch;
    int sensors, plate;
    QSize size;
  };
  // Pitch times sensors is first rounded to whole millimetres, then multiplied by 3.78 pixels:
  // 7.62 x 64 = 487.68 gives 488, hence 1844.64 and 1845. Plate 12 is three times as wide, 5533.92
  // or 5534. The reduced heights drop their fraction, so a third of 5534 is 1844 and half of 1845
  // is 922.
  const Case cases[] = {
      // 488 mm, 1844.64 pixels.
      {"64 sensors of 7.62 mm", 7.62, 64, 1, {1845, 1845}},
      {"plate 12: three plates side by side, a third as high", 7.62, 64, 12, {5534, 1844}},
      {"plate 13: half as high", 7.62, 64, 13, {1845, 922}},
      {"no plate row: one millimetre", 0.0, 0, 1, {4, 4}},
      // 2.5 mm rounds to 2 (halves go to even): 7.56 pixels.
      {"half a millimetre rounds to even", 0.5, 5, 1, {8, 8}}};
  for (const Case& c : cases)
    EXPECT_EQ(RealSizePicture(c.pitch, c.sensors, c.plate), c.size) << c.what;
}

TEST(FreeAttachmentName, ANameInUseTakesTheFirstFreeNumber) {
  QTemporaryDir dir;
  const std::filesystem::path folder = dir.path().toStdString();
  // The plain name counts as the first, so numbering starts at _2. The test creates each file
  // itself between the calls, because the answer depends on what lies in the folder at that
  // moment.
  EXPECT_EQ(FreeAttachmentName(folder, "MES_1512202609301", ".jpg"), "MES_1512202609301.jpg");
  std::ofstream(folder / "MES_1512202609301.jpg") << "first";
  EXPECT_EQ(FreeAttachmentName(folder, "MES_1512202609301", ".jpg"), "MES_1512202609301_2.jpg");
  std::ofstream(folder / "MES_1512202609301_2.jpg") << "second";
  EXPECT_EQ(FreeAttachmentName(folder, "MES_1512202609301", ".jpg"), "MES_1512202609301_3.jpg");
  EXPECT_EQ(FreeAttachmentName(folder, "MES_1512202609301", ".pdf"), "MES_1512202609301.pdf")
      << "another extension is another file";
}

TEST(ExportTimeStamp, TheSystemsDateAndTimeWithoutSeparators) {
  Configuration config;
  // Day, month, hour, minute and second are all below ten, so a lost zero shows. The date follows
  // the format, 0403 or 34 for the fourth of March, while the time keeps two digits per part,
  // 090507.
  const QDateTime when(QDate(2026, 3, 4), QTime(9, 5, 7));
  config.ShortDateFormat = "dd/mm/yyyy";
  EXPECT_EQ(ExportTimeStamp(when, config), "04032026090507");
  config.ShortDateFormat = "m/d/yyyy";
  EXPECT_EQ(ExportTimeStamp(when, config), "342026090507");
}

}  // namespace
}  // namespace vard99
