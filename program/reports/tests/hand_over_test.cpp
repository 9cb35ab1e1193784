// The picture a fill takes from the library's hand-over file, whatever case the file
// was written in.
#include "reports/hand_over.h"

#include <gtest/gtest.h>

#include <QImage>

#include "shell/tests/program_home.h"

namespace vard99 {
namespace {

TEST(HandOver, ThePictureIsFoundInAnyCaseAndRemovedAfterTheFill) {
  for (const char* written : {"_SYSTEM.BMP", "_system.bmp", "_SYSTEM.bmp"}) {
    testing::ProgramHome home;
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString((home.folder() / written).string()), "BMP"));
    const QImage loaded = LoadHandOverPicture(home.folder());
    EXPECT_EQ(loaded.size(), QSize(8, 4)) << written;
    RemoveHandOverFile(home.folder());
    EXPECT_FALSE(home.exists(written)) << written;
    EXPECT_TRUE(LoadHandOverPicture(home.folder()).isNull()) << written;
  }
}

}  // namespace
}  // namespace vard99
