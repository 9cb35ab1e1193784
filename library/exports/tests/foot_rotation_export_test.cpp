// VDRotateFoot on a stored two-feet acquisition: where the sensors land, what is
// stored, the progress window and the debug files.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exports/tests/alias_database.h"
#include "settings/data_module.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "forms/progress_window.h"
#include "acquisition/acquisition.h"
#include "numeric/foot_rotation.h"
#include "acquisition/tests/acquisition_fixture.h"
#include "platform/tests/qt_test_app.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using testing::EngineState;
using testing::LibraryHome;
using Bytes = std::vector<uint8_t>;

// Stores small two-feet acquisitions, turns them with VDRotateFoot and compares the sensors with
// positions computed from the turn. The call takes a key, an angle for the left foot, one for the
// right and a save flag. Saving turns the recorded images, rebuilds the maximum images and appends
// a record; a preview changes only the maximum images of the current acquisition. The fixture
// opens the tables and creates the progress window first, since the tests store records and read
// the window back.
constexpr const char* kRotationAlias = "VARDROTATE";
constexpr int kSide = 48;
constexpr int32_t kSquarePlate = 9;  // 48 x 48 sensors
constexpr uint16_t kRecorded = 4;    // two images a foot
// The cell values used in these images are above it, the lowest being 12, so a sensor that
// disappears was lost by the turn and not by the threshold.
constexpr uint8_t kPlateThreshold = 10;

struct Cell {
  int line;
  int column;
  uint8_t value;
};

Bytes Image(const std::vector<Cell>& cells, int columns = kSide, int lines = kSide) {
  Bytes b(static_cast<std::size_t>(columns) * lines, 0);
  for (const Cell& c : cells) b[static_cast<std::size_t>(c.line) * columns + c.column] = c.value;
  return b;
}

Bytes Stream(const std::vector<Bytes>& images) {
  Bytes s;
  for (const Bytes& i : images) s.insert(s.end(), i.begin(), i.end());
  return s;
}

// The recorded images of the usual source: a peak of 255, a value that tells the image
// and a lower one.
Bytes SourceImage(int n) {
  return Image({{10, 5, 255}, {20, 30, uint8_t(100 + n)}, {40, 2, 60}});
}
Bytes SourceStream() {
  // Within a foot only the middle value grows with the image number, so image 1 is also the
  // maximum of images 0 and 1, and image 3 that of 2 and 3.
  return Stream({SourceImage(0), SourceImage(1), SourceImage(2), SourceImage(3), SourceImage(1),
                 SourceImage(3)});
}

// Turned by hand: a clockwise quarter turn takes (l, c) to (c, 47 - l), an anticlockwise
// one to (47 - c, l).
Bytes LeftTurned(int n) {
  return Image({{5, 37, 255}, {30, 27, uint8_t(100 + n)}, {2, 7, 60}});
}
Bytes RightTurned(int n) {
  return Image({{42, 10, 255}, {17, 20, uint8_t(100 + n)}, {45, 40, 60}});
}

class RotateFootExport : public ::testing::Test {
 protected:
  void SetUp() override {
    database_ = testing::AliasDatabase(home_, kRotationAlias);
    ASSERT_TRUE(database_);
    DataModule = std::make_unique<TfmMain>();
    DataModule->OpenDatabase(kRotationAlias);
    DataModule->OpenMainTables();
    DataModule->OpenPosturo();
    FilterZpd = kPlateThreshold;  // the threshold a load of the plate takes
    CreateProgressForm();
  }
  void TearDown() override { ReleaseProgressForm(); }

  // Stores an acquisition of `type` whose stream is `stream`: its key.
  int32_t Store(const Bytes& stream, uint16_t recorded = kRecorded, uint8_t type = 1) {
    TAcqui a;
    EXPECT_TRUE(a.Plate.LoadById(kSquarePlate, DataModule->TPla));
    a.TypeAcq = AcqTypeOf(type);
    // Counts the recorded images only; the two maximum images at the end of the stream are not
    // included.
    a.NbImages = recorded;
    a.DimImage = a.Plate.SensorCount;
    a.Frequence = 50;
    a.Poids = 70;
    a.Images = stream;
    return a.AppendToDB(DataModule->TAcq);
  }
  Bytes Stored(int32_t key) { return Field(key, "Data").asBytes(); }
  int DataRows() {
    // Opens the table anew for each count, apart from the tables held by the data module.
    platform::db::Table t(database_->db());
    EXPECT_TRUE(t.open(kDataTable).ok());
    return t.recordCount();
  }
  platform::db::Value Field(int32_t key, const char* field) {
    platform::db::Table t(database_->db());
    EXPECT_TRUE(t.open(kDataTable).ok());
    EXPECT_TRUE(t.findKey({platform::db::Value(key)})) << key;
    return t.value(field);
  }
  // Image n of the current acquisition.
  Bytes Current(int n) {
    // Numbers from kRecorded on reach the maximum images: 4 is the left foot's and 5 the right
    // foot's.
    const auto i = CurrentAcqui->Image(n);
    return Bytes(i.begin(), i.end());
  }
  // What the progress window showed when the rotation first let messages through.
  void WatchProgress() {
    // A zero delay runs this when events are next processed, which happens inside the rotation. It
    // must be set before the call, because afterwards the window is hidden and its label has moved
    // on.
    QTimer::singleShot(0, &watch_, [this] {
      seenVisible_ = ProgressForm()->isVisible();
      seenLabel_ = ProgressForm()->NbImg->text().toStdString();
    });
  }

  std::unique_ptr<schema::TestDatabase> database_;
  LibraryHome home_;
  EngineState state_;
  bool seenVisible_ = false;
  std::string seenLabel_;
  QObject watch_;  // a watch not yet run ends with the test, before the progress window
};

TEST_F(RotateFootExport, SaveTurnsEveryImageAndAppendsANewRecord) {
  const int32_t source = Store(SourceStream());
  ASSERT_GT(source, 0);
  const int rows = DataRows();
  WatchProgress();

  const int32_t key = VDRotateFoot(source, 90, -90, 1);

  ASSERT_GT(key, source);
  EXPECT_EQ(DataRows(), rows + 1);
  EXPECT_EQ(CurrentAcqui->IdAcq, key);
  // Every peak of 255 survives, so the normalisation changes nothing; the maximum
  // images are built again from the turned ones.
  EXPECT_EQ(Stored(key), Stream({LeftTurned(0), LeftTurned(1), RightTurned(2), RightTurned(3),
                                 LeftTurned(1), RightTurned(3)}));
  EXPECT_EQ(Field(key, "NbImages").asInt(), kRecorded);
  EXPECT_EQ(Field(key, "TypeAcq").asInt(), 1);
  EXPECT_EQ(Stored(source), SourceStream()) << "the source record is left as it was";

  EXPECT_TRUE(seenVisible_);
  EXPECT_EQ(seenLabel_, "Pied gauche");
  TfmProgress* form = ProgressForm();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->NbImg->text().toStdString(), "Pied droit");
  EXPECT_EQ(form->Progress->maximum(), kRecorded);
  // The bar stops at the number of the last image counted from 0: 3, one below its maximum of 4.
  EXPECT_EQ(form->Progress->value(), kRecorded - 1);
}

TEST_F(RotateFootExport, SaveWritesTheDebugFilesOfTheLeftFootsLastImage) {
  // Old content shows that the rotation empties an existing file rather than leaving it alone.
  home_.write("_left.txt", "old");
  const int32_t source = Store(SourceStream());
  ASSERT_GT(VDRotateFoot(source, 90, -90, 1), 0);

  EXPECT_TRUE(home_.exists("_left.txt"));
  EXPECT_EQ(home_.read("_left.txt"), "");
  // The input dump holds image 1 before its turn; image 0 was turned first and its dump does not
  // remain.
  EXPECT_EQ(home_.read("_in.txt"), RotationDumpText(SourceImage(1)));
  const std::string bmp = home_.read("_in.bmp");
  ASSERT_GT(bmp.size(), 30u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // Bytes 28 and 29 of a BMP hold the bits per pixel, low byte first, hence the size check above.
  EXPECT_EQ(static_cast<uint8_t>(bmp[28]), 24) << "a 24-bit bitmap";
  const QImage in(QString::fromStdString((home_.folder() / "_in.bmp").string()));
  const QImage out(QString::fromStdString((home_.folder() / "_out.bmp").string()));
  ASSERT_EQ(in.size(), QSize(8 * kSide, 8 * kSide));
  ASSERT_EQ(out.size(), in.size());
  EXPECT_EQ(in.pixel(8 * 30 + 4, 8 * 20 + 4), qRgb(101, 101, 101));
  EXPECT_EQ(out.pixel(8 * 27 + 4, 8 * 30 + 4), qRgb(101, 101, 101));
  // The peak paints white in the pictures, and still turns as 255 in the values.
  EXPECT_EQ(out.pixel(8 * 37 + 4, 8 * 5 + 4), qRgb(255, 255, 255));
}

TEST_F(RotateFootExport, TheRightFootWritesNoDebugFile) {
  const int32_t source = Store(SourceStream());
  // The right foot is turned and a record is saved, yet with a left angle of 0 none of the debug
  // files appears.
  ASSERT_GT(VDRotateFoot(source, 0, -90, 1), 0);
  EXPECT_FALSE(home_.exists("_left.txt"));
  EXPECT_FALSE(home_.exists("_in.txt"));
  EXPECT_FALSE(home_.exists("_in.bmp"));
  EXPECT_FALSE(home_.exists("_out.bmp"));
}

TEST_F(RotateFootExport, PreviewTurnsOnlyTheMaximumImagesInMemory) {
  const int32_t source = Store(SourceStream());
  const int rows = DataRows();
  WatchProgress();

  // A preview returns -1 even when it succeeds, because no new record exists to give a key for.
  EXPECT_EQ(VDRotateFoot(source, 90, -90, 0), -1);

  EXPECT_EQ(DataRows(), rows);
  EXPECT_EQ(CurrentAcqui->IdAcq, source);
  for (int n = 0; n < kRecorded; ++n) EXPECT_EQ(Current(n), SourceImage(n)) << n;
  EXPECT_EQ(Current(kRecorded), LeftTurned(1));
  EXPECT_EQ(Current(kRecorded + 1), RightTurned(3));
  EXPECT_EQ(Stored(source), SourceStream());
  // The results are those of the turned images.
  ASSERT_EQ(CurrentAcqui->Results.size(), kRecorded + 2u);
  const TResults& left = CurrentAcqui->Results[kRecorded];
  EXPECT_EQ(left.PeakValue, 255);
  EXPECT_EQ(left.PeakPoint.X, 37);
  EXPECT_EQ(left.PeakPoint.Y, 5);

  EXPECT_FALSE(seenVisible_) << "a preview shows no progress window";
  // The label is updated even though the window stays hidden.
  EXPECT_EQ(seenLabel_, "Pied gauche");
  EXPECT_FALSE(ProgressForm()->isVisible());
}

TEST_F(RotateFootExport, AFullTurnKeepsTheImageButItsLastLineAndColumn) {
  const Bytes leftMax = Image({{10, 5, 255}, {20, 47, 80}, {47, 3, 70}, {30, 30, 120}});
  const Bytes rightMax = SourceImage(3);
  const int32_t source = Store(
      Stream({SourceImage(0), SourceImage(1), SourceImage(2), SourceImage(3), leftMax, rightMax}));

  EXPECT_EQ(VDRotateFoot(source, 360, 0, 0), -1);

  EXPECT_EQ(Current(kRecorded), Image({{10, 5, 255}, {30, 30, 120}}));
  EXPECT_EQ(Current(kRecorded + 1), rightMax) << "an angle of 0 leaves the foot alone";
}

TEST_F(RotateFootExport, BothAnglesZeroStillAppendANormalisedCopy) {
  auto image = [](uint8_t v) { return Image({{12, 12, v}, {13, 12, 40}, {14, 12, 80}}); };
  const int32_t source =
      Store(Stream({image(200), image(100), image(160), image(120), image(200), image(160)}));

  const int32_t key = VDRotateFoot(source, 0, 0, 1);

  ASSERT_GT(key, source);
  const Bytes stored = Stored(key);
  // One factor serves every image, taken from the highest peak of the record. Image 3 peaks at
  // 120, yet its 80 becomes 102 and not 170.
  ASSERT_EQ(stored.size(), 6u * kSide * kSide);
  // 255 / 200 takes 200 to 255, 40 to 51 and 80 to 102.
  auto at = [&](int n, int line) { return stored[n * kSide * kSide + line * kSide + 12]; };
  EXPECT_EQ(at(0, 12), 255);
  EXPECT_EQ(at(0, 13), 51);
  EXPECT_EQ(at(3, 14), 102);
  EXPECT_EQ(at(4, 12), 255) << "the maximum images are built from the normalised images";
  EXPECT_FALSE(home_.exists("_left.txt"));
}

TEST_F(RotateFootExport, AnUnknownKeyTurnsAndStoresNothing) {
  const int32_t source = Store(SourceStream());
  ASSERT_EQ(VDRotateFoot(source, 0, 0, 0), -1);  // the source is now the current one
  const int rows = DataRows();
  // Shown beforehand, so that the final check proves the failed call hides the window.
  ShowProgress();

  // The -1 is the same as a preview's, so the row count and the current images have to show that
  // nothing was turned or stored.
  EXPECT_EQ(VDRotateFoot(source + 100, 90, 90, 1), -1);

  EXPECT_EQ(DataRows(), rows);
  EXPECT_EQ(Current(0), SourceImage(0));
  EXPECT_FALSE(ProgressForm()->isVisible());
}

TEST_F(RotateFootExport, APlateOfFewerLinesThanColumnsTurnsOnItsTrueGrid) {
  constexpr int kLines = 32;
  {
    // The plate must be changed before Store, which loads it to get the sensor count of an image.
    platform::db::Table plates(database_->db());
    ASSERT_TRUE(plates.open(kPlatesTable).ok());
    ASSERT_TRUE(plates.findKey({platform::db::Value(kSquarePlate)}));
    ASSERT_TRUE(plates.edit().ok());
    ASSERT_TRUE(plates.setValue("NbCapY", platform::db::Value(kLines)).ok());
    ASSERT_TRUE(plates.post().ok());
  }
  auto image = [](std::vector<Cell> cells) { return Image(cells, kSide, kLines); };
  const Bytes other = image({{3, 3, 50}});
  const Bytes leftMax = image({{3, 5, 35}, {1, 2, 12}, {31, 47, 90}});
  const int32_t source = Store(Stream({other, other, other, other, leftMax, other}));
  ASSERT_GT(source, 0);

  EXPECT_EQ(VDRotateFoot(source, 180, 0, 0), -1);

  ASSERT_EQ(CurrentAcqui->DimImage, kSide * kLines);
  // A half turn takes (l, c) to (31 - l, 47 - c).
  EXPECT_EQ(Current(kRecorded), image({{28, 42, 35}, {30, 45, 12}, {0, 0, 90}}));
}

}  // namespace
}  // namespace vardbox
