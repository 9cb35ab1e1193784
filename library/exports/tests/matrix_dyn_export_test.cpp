// The standard matrix files and pictures of a stored recording in the link folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QSize>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/tests/stored_acquisition_fixture.h"
#include "platform/tests/qt_test_app.h"
#include "vardbox.h"

namespace vardbox {
namespace {

namespace fs = std::filesystem;
using namespace vardbox::testing;
using ::testing::ElementsAreArray;

// Stores recordings, loads them and checks which files VDExportMatrixDyn leaves in a folder named
// link. The export takes only a format number, so SetUp makes the temporary home folder the
// current one and creates link inside it before a test runs. StoreAndLoad has to come before a
// successful export, because without a loaded recording the call answers -1. LinkFiles and
// PictureSize then read the results back from disk.
class MatrixDyn : public StoredAcquisitions {
 protected:
  void SetUp() override {
    StoredAcquisitions::SetUp();
    // Saved before the next line changes it. The current folder belongs to the whole process, so
    // TearDown must put it back for the tests that follow.
    oldFolder_ = fs::current_path();
    fs::current_path(home_.folder());
    fs::create_directory(Link());
  }
  void TearDown() override { fs::current_path(oldFolder_); }

  fs::path Link() const { return home_.folder() / "link"; }
  std::vector<std::string> LinkFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Link()))
      names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no fixed order, while ElementsAreArray compares position
    // by position. The expected lists in the cases must therefore be sorted by name too.
    std::sort(names.begin(), names.end());
    return names;
  }
  QSize PictureSize(const char* name) const {
    return QImage(QString::fromStdString((Link() / name).string())).size();
  }
  // A recording of `images` images of the plate, a footprint on each half, loaded.
  void StoreAndLoad(uint8_t type, uint16_t images, int32_t model = kPlate48, int32_t vp = 0) {
    const int side = model == kPlate48 ? 48 : 64;
    std::vector<Cell> cells = Block(10, 20, 5, 10, 90);
    const auto right = Block(12, 22, 30, 36, 150);
    cells.insert(cells.end(), right.begin(), right.end());
    TAcqui kind;
    kind.TypeAcq = AcqTypeOf(type);
    // Store is given more pictures than the recording has images: MaxImageCount() of the type is
    // added to the count.
    const int stored = images + kind.MaxImageCount();
    const int32_t key = Store(type, images, Repeat(Picture(cells, side), stored), model, 50, vp);
    // A fatal assertion in a helper leaves only the helper. The calling test goes on and then
    // fails at its first export.
    ASSERT_GT(VDLoadData(key, nullptr), 0);
  }

  // The comma expression runs qtApp() while the fixture is being built, so the application exists
  // before a test body runs. The value itself is just true.
  const bool appReady_ = (platform::testing::qtApp(), true);
  fs::path oldFolder_;
};

TEST_F(MatrixDyn, EachTypeWritesItsMatrixFilesAndPictures) {
  const struct {
    const char* name;
    uint8_t type;
    uint16_t images;
    int32_t model;
    std::vector<std::string> files;
    QSize picture;  // of the first picture named
  } cases[] = {
      {"two feet", 1, 10, kPlate48, {"DynLF.bmp", "DynLF.txt", "DynRF.bmp", "DynRF.txt"}, {400, 400}},
      {"static", 0, 1, kPlate48, {"St.bmp", "St.txt"}, {400, 400}},
      {"sequence", 2, 6, kPlate48, {"Pos.bmp", "Pos.txt"}, {400, 400}},
      {"sequence on the long plate", 2, 6, kPlate13, {"Pos.bmp", "Pos.txt"}, {800, 400}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The comparison below is on the exact list of files, so the ones from the case before have to
    // go first.
    fs::remove_all(Link());
    fs::create_directory(Link());
    StoreAndLoad(c.type, c.images, c.model);
    EXPECT_EQ(VDExportMatrixDyn(1), 1);
    EXPECT_THAT(LinkFiles(), ElementsAreArray(c.files));
    // The bitmap sorts before the text file of the same stem, so the first name in each list is a
    // picture.
    EXPECT_EQ(PictureSize(c.files.front().c_str()), c.picture);
    if (c.type == 1) {
      EXPECT_EQ(PictureSize("DynRF.bmp"), QSize(400, 400));
    }
  }
}

TEST_F(MatrixDyn, ACoupledRecordingHasAMatrixAndNoPicture) {
  // The key of the posture recording is passed on as the last argument of StoreAndLoad, which
  // couples the two.
  const int32_t posture = StorePosturo(std::vector<float>(8 * 20, 1.0f));
  StoreAndLoad(4, 5, kPlate48, posture);
  EXPECT_EQ(VDExportMatrixDyn(1), 1);
  EXPECT_THAT(LinkFiles(), ElementsAreArray({"Kelmo.txt"}));
}

TEST_F(MatrixDyn, TheFormatChoosesTheExtensionAndTheFormOfTheMatrices) {
  StoreAndLoad(1, 10);
  const struct {
    int32_t format;
    const char* file;
    // Size in bytes, compared for format 2 only. Five images of 48 x 48 cells at one byte each
    // make 11520.
    std::size_t size;
  } cases[] = {
      {2, "DynRF.dat", 5u * 48 * 48},
      {3, "DynRF.txt", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(VDExportMatrixDyn(c.format), 1);
    ASSERT_TRUE(fs::exists(Link() / c.file));
    if (c.format == 2) {
      EXPECT_EQ(fs::file_size(Link() / c.file), c.size);
    }
  }
  // Both texts come from the format 3 call, the last of the loop. The ten images are split between
  // the feet: the left file starts at image 1, the right one at image 6.
  EXPECT_EQ(home_.read("link/DynLF.txt").substr(0, 10), "Picture1\r\n");
  EXPECT_EQ(home_.read("link/DynRF.txt").substr(0, 10), "Picture6\r\n");
}

TEST_F(MatrixDyn, RefusalsAndAMissingLinkFolder) {
  EXPECT_EQ(VDExportMatrixDyn(1), -1);
  StoreAndLoad(0, 1);
  // The type is overwritten on the loaded recording, so each refusal is reached without storing
  // another one.
  Acqui().TypeAcq = TAcqType::SingleImage;
  EXPECT_EQ(VDExportMatrixDyn(1), -2);
  Acqui().TypeAcq = TAcqType::Stabilometry;
  EXPECT_EQ(VDExportMatrixDyn(1), -2);
  EXPECT_TRUE(LinkFiles().empty());
  // A type that can be exported again, so the last call gets past the type check and reaches the
  // writing.
  Acqui().TypeAcq = TAcqType::Static;
  fs::remove_all(Link());
  EXPECT_EQ(VDExportMatrixDyn(1), 1) << "the files' own failures are not passed on";
  EXPECT_FALSE(fs::exists(Link())) << "never created";
  // home_ is the current folder here, so this shows that the files did not land beside the absent
  // link folder.
  EXPECT_FALSE(home_.exists("St.bmp"));
  EXPECT_FALSE(home_.exists("St.txt"));
}

}  // namespace
}  // namespace vardbox
