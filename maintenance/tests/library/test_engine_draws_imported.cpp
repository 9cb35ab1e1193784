// What the Lumbrack import stores, the measurement engine loads and draws as it loaded
// the source's images. (A test only: Harvel itself never links the library.)
#include <QColor>
#include <QImage>

#include "acquisition/acquisition.h"
#include "maintenance/import/tests/earlier_source.h"
#include "maintenance/import/tfm_lumbrack.h"
#include "maintenance/tests/harvel_test_fixture.h"
#include "platform/paint_box.h"
#include "settings/data_module.h"
#include "settings/library_state.h"
#include "vardbox.h"

namespace harvel::testing {
namespace {

// Builds a source of one measurement on disk, runs the import wizard over it into the test
// database, then reads the stored row in two ways. LoadFromDB must give back the bytes of the
// source, and the library's global data module must paint the first image into a box. The size of
// the images comes from the plate, so the plate is loaded before the source is built, and the key
// found after the import serves both readings.
constexpr int kModel = 14;  // a plate of 64 x 64 sensors
constexpr int kImages = 10;

class EngineDrawsImportedTest : public HarvelTest {
 protected:
  void TearDown() override {
    // The global module goes before the base class tears the test down, and HostFolder gets back
    // the value oldHost_ took when the fixture was built, so a later test finds the globals as
    // they were.
    vardbox::DataModule.reset();
    vardbox::HostFolder = oldHost_;
    HarvelTest::TearDown();
  }
  std::filesystem::path oldHost_ = vardbox::HostFolder;
};

TEST_P(EngineDrawsImportedTest, AnImportedMeasurementLoadsAndDraws) {
  platform::db::Table plates(db());
  ASSERT_OK(plates.open("Plates"));
  vardbox::TAcqui plate;
  ASSERT_TRUE(plate.Plate.LoadById(kModel, plates));
  const int dim = plate.Plate.SensorCount;
  const Bytes images = pressureImages(kImages, dim);

  EarlierSource s;
  s.patients = {{{"NAME", Value("MARTIN")}, {"FIRSTNAME", Value("Paul")}}};
  s.examinations = {{{"FK_PAT", Value(1)}}};
  s.measurements = {{{"FK_EXA", Value(1)},
                     {"FK_DAT", Value(1)},
                     {"TYPE", Value(0)},
                     {"NBIMAGE", Value(kImages)}}};
  s.acquisitions = {{{"TypeAcq", Value(static_cast<int>(vardbox::TAcqType::Sequence))},
                     {"NbImages", Value(kImages)},
                     {"Frequence", Value(50)},
                     {"DimImage", Value(dim)},
                     {"ID_Pla", Value(kModel)},
                     {"Poids", Value(70.0)},
                     {"Data", Value(images)}}};
  std::string error;
  ASSERT_TRUE(writeEarlierSource(home() / "source", s, &error)) << error;
  const auto module = openData();
  ASSERT_GT(addRow(db(), "Users", {{"NOM", Value("PRATICIEN")}}), 0);
  {
    // The block ends the wizard's life before the engine reads the row it stored.
    TfmLumbrack wizard(*module);
    wizard.setSourceFolder(home() / "source");
    wizard.btNextIntroClick();
    wizard.btNextUserClick();
    wizard.btNextImportClick();
    ASSERT_EQ(wizard.counters().measurements, 1);
  }
  platform::db::ResultSet keys;
  ASSERT_OK(db().query("SELECT \"ID_Acq\" FROM \"Data\"", {}, &keys));
  ASSERT_EQ(keys.rows.size(), 1u);
  const int32_t key = keys.rows[0][0].asInt();

  platform::db::Table data(db()), posturo(db());
  ASSERT_OK(data.open("Data"));
  ASSERT_OK(posturo.open("Posturo"));
  vardbox::TAcqui loaded;
  vardbox::TThreadTiming thread;
  ASSERT_EQ(loaded.LoadFromDB(key, data, plates, posturo, thread), kImages);
  // The loaded buffer may be longer than the source's images, so the comparison covers its first
  // images.size() bytes.
  EXPECT_EQ(std::vector<uint8_t>(loaded.Images.begin(), loaded.Images.begin() + images.size()),
            images);

  // The library on the same database, through its own alias, draws the first image.
  vardbox::HostFolder = home();
  vardbox::DataModule = std::make_unique<vardbox::TfmMain>();
  vardbox::DataModule->OpenDatabase(kTestAlias);
  vardbox::DataModule->OpenMainTables();
  vardbox::DataModule->OpenPosturo();
  platform::PaintBox box;
  box.resize(160, 120);
  box.ensureSize();
  // Marks the pixels nothing has painted: one that still has this colour is not counted as drawn.
  const QColor untouched(3, 141, 59);
  box.image().fill(untouched);
  VDInitDraw(&box, 0, 0, 120, 160);
  ASSERT_EQ(VDDraw(key, 1, 0, 1), 1);
  int drawn = 0;
  const QImage& picture = box.image();
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) drawn += picture.pixelColor(x, y) != untouched;
  // A picture of 160 x 120 has 19200 pixels, so more than 4800 of them must have changed.
  EXPECT_GT(drawn, picture.width() * picture.height() / 4) << "the image is drawn";
}

HARVEL_BOTH_ENGINES(EngineDrawsImportedTest);

}  // namespace
}  // namespace harvel::testing
