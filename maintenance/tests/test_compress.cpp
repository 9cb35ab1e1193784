// The compression of stored images and the clean-up of measurements without acquisition.
#include <zlib.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>
#include <map>
#include <set>

#include "maintenance/tests/harvel_test_fixture.h"
#include "maintenance/tfm_compress.h"
#include "platform/clock.h"

namespace harvel::testing {
namespace {

namespace fs = std::filesystem;

// Ten images of this size make 23040 bytes, just over the 20000 that the size setting of 200
// stands for, so a ten-image row is compressed without touching the setting.
constexpr int kDim = 2304;  // bytes per image of the standing plate

// The buffer is one byte larger than the expected size, so a stream that holds more than expected
// shows up as a longer result or as a zlib error instead of being cut to fit. An error gives an
// empty result, which no comparison with real images accepts.
Bytes inflate(const Bytes& stream, size_t size) {
  Bytes out(size + 1);
  uLongf length = out.size();
  if (uncompress(out.data(), &length, stream.data(), stream.size()) != Z_OK) return {};
  out.resize(length);
  return out;
}

// A copy of the stored values of one Data row. zipped stays a Value because the tests must tell a
// null from a 0.
struct Row {
  Bytes blob;
  Value zipped;
  int images = 0;
  int dim = 0;
};

// Each test runs on its own data module and window. window is built on *data and declared after
// it, so it is destroyed first.
class CompressTest : public HarvelTest {
 protected:
  void SetUp() override {
    HarvelTest::SetUp();
    // A skip or a fatal failure in the base SetUp returns from that function alone; without this
    // check the data module would still be opened.
    if (IsSkipped() || HasFatalFailure()) return;
    data = openData();
    window = std::make_unique<TfmCompress>(*data);
  }

  // Opens the table anew on each call, so it gives what is stored at that moment and not what an
  // earlier call saw. It uses EXPECT because ASSERT cannot be used in a function that returns a
  // value.
  Row row(int64_t key) {
    platform::db::Table t(db());
    EXPECT_TRUE(t.open("Data").ok());
    EXPECT_TRUE(t.findKey({Value(key)})) << key;
    Row r;
    r.blob = t.field("Data").asBytes();
    r.zipped = t.value("Zipped");
    r.images = t.field("NbImages").asInt();
    r.dim = t.field("DimImage").asInt();
    return r;
  }

  // Finds the widget by its Qt object name and its type, so renaming a control in the window
  // breaks these tests.
  template <class W>
  W* control(const char* name) {
    auto* w = window->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Text that is not a number reads as 0, so an expected 0 is also met by an empty field.
  int counter(const char* name) { return control<QLineEdit>(name)->text().toInt(); }
  QStringList reportLines() { return control<QPlainTextEdit>("mErr")->toPlainText().split('\n'); }

  std::unique_ptr<TF_Data> data;
  std::unique_ptr<TfmCompress> window;
};

// The three rows hold the same 23040 bytes and differ in Zipped alone, so that column decides
// which of them is compressed.
TEST_P(CompressTest, LargeRowsWithZippedEmptyOrZeroAreCompressedOthersSkipped) {
  const Bytes images = pressureImages(10, kDim);
  const int64_t empty = addAcquisition(db(), 10, kDim, images, Value());
  const int64_t zero = addAcquisition(db(), 10, kDim, images, Value(int64_t{0}));
  const int64_t one = addAcquisition(db(), 10, kDim, images, Value(int64_t{1}));

  window->KompressClick();

  // The image count and the bytes per image must survive, since 10 x 2304 gives back the length to
  // inflate to.
  for (const int64_t key : {empty, zero}) {
    const Row r = row(key);
    EXPECT_EQ(r.zipped.asInt(), 1) << key;
    EXPECT_LT(r.blob.size(), images.size());
    EXPECT_EQ(inflate(r.blob, images.size()), images) << "one zlib stream of the images";
    EXPECT_EQ(r.images, 10) << "the uncompressed size stays readable";
    EXPECT_EQ(r.dim, kDim);
  }
  EXPECT_EQ(row(one).blob, images) << "marked compressed already";
  EXPECT_EQ(counter("eCompressed"), 2);
  EXPECT_EQ(control<QLabel>("LabProg")->text(), "Compression terminée");
  EXPECT_TRUE(control<QProgressBar>("Progress")->isHidden());
  // The row that was skipped counts in the position too, hence 3 and not 2.
  EXPECT_EQ(control<QLineEdit>("eEnrNo")->text(), "3/3");
  EXPECT_TRUE(prompts.asked().empty());
}

// The two rows stand on either side of the limit: 10 x 2000 is exactly 20000 bytes and stays as it
// is, 10 x 2001 is 20010 and is compressed.
TEST_P(CompressTest, ThresholdIsTheSizeSettingTimesOneHundredBytes) {
  const int64_t exact = addAcquisition(db(), 10, 2000, pressureImages(10, 2000), Value());
  const int64_t above = addAcquisition(db(), 10, 2001, pressureImages(10, 2001), Value());
  window->KompressClick();
  EXPECT_TRUE(row(exact).zipped.isNull()) << "20000 bytes is not above 200 x 100";
  EXPECT_EQ(row(above).zipped.asInt(), 1);
}

TEST_P(CompressTest, ShiftTShowsTheSizeSettingAndItsValueHolds) {
  auto* size = control<QLineEdit>("eTaille");
  // isHidden gives the widget's own state, which does not depend on the window being on screen.
  EXPECT_TRUE(size->isHidden());
  QTest::keyClick(window.get(), Qt::Key_T, Qt::ShiftModifier);
  EXPECT_FALSE(size->isHidden());
  EXPECT_FALSE(control<QLabel>("lbTaille")->isHidden());
  // 1000 x 100 makes the limit 100000 bytes. The small row, 40 x 2304 = 92160, would pass the
  // usual 20000, so leaving it alone shows that the typed value is used; the large one has 115200.
  size->setText("1000");
  const int64_t small = addAcquisition(db(), 40, kDim, pressureImages(40, kDim), Value());
  const int64_t large = addAcquisition(db(), 50, kDim, pressureImages(50, kDim), Value());
  window->KompressClick();
  EXPECT_TRUE(row(small).zipped.isNull()) << "92160 bytes is not above 100000";
  EXPECT_EQ(row(large).zipped.asInt(), 1);
  QTest::keyClick(window.get(), Qt::Key_T, Qt::ShiftModifier);
  EXPECT_TRUE(size->isHidden());
}

TEST_P(CompressTest, ASizeThatIsNotAnIntegerChangesNothing) {
  const Bytes images = pressureImages(10, kDim);
  const int64_t key = addAcquisition(db(), 10, kDim, images, Value());
  // The row is big enough to be compressed, so it stays unchanged because of the refused setting
  // and not because of its size.
  control<QLineEdit>("eTaille")->setText("2,5");
  window->KompressClick();
  EXPECT_TRUE(wasTold("'2,5' n'est pas une valeur entière correcte."));
  EXPECT_EQ(row(key).blob, images);
  EXPECT_TRUE(row(key).zipped.isNull());
}

TEST_P(CompressTest, EmptyRowsAreCountedAndAnEmptyBlobIsReportedThenTheRunGoesOn) {
  // Two kinds of emptiness: a row that declares no images is counted in eRecVide, while one that
  // declares ten but holds no bytes is reported by its key and not counted there. The good row
  // comes last to show that neither stops the run.
  const int64_t none = addAcquisition(db(), 0, kDim, {}, Value());
  const int64_t emptyBlob = addAcquisition(db(), 10, kDim, {}, Value());
  const int64_t after = addAcquisition(db(), 10, kDim, pressureImages(10, kDim), Value());
  window->KompressClick();

  EXPECT_EQ(counter("eRecVide"), 1);
  const QString line = QStringLiteral("*%1- Blob initial vide").arg(emptyBlob);
  EXPECT_TRUE(reportLines().contains(line));
  EXPECT_NE(readFile(home() / "COMPRESS.log").find(line.toStdString()), std::string::npos);
  EXPECT_TRUE(row(emptyBlob).zipped.isNull()) << "keeps its data and Zipped value";
  EXPECT_TRUE(row(none).zipped.isNull());
  EXPECT_EQ(row(after).zipped.asInt(), 1) << "the following row is still examined";
}

TEST_P(CompressTest, ASecondRunCompressesNothing) {
  const int64_t key = addAcquisition(db(), 10, kDim, pressureImages(10, kDim), Value());
  window->KompressClick();
  const Bytes once = row(key).blob;
  // No key has been shown yet in a new window, so nothing stands before the dash.
  EXPECT_EQ(reportLines().first(), "- Blob initial vide");

  window->KompressClick();
  EXPECT_EQ(row(key).blob, once);
  // Still the 1 of the first run: the second adds nothing to it.
  EXPECT_EQ(counter("eCompressed"), 1);
  // The run's first line names the key last shown.
  EXPECT_EQ(reportLines().first(), QStringLiteral("%1- Blob initial vide").arg(key));
}

TEST_P(CompressTest, TheWindowFollowsTheRunAtMostEveryTenthOfASecond) {
  std::vector<int64_t> keys;
  // Eight bytes are far below the limit, so the rows are walked through without being compressed.
  for (int i = 0; i < 30; ++i) keys.push_back(addAcquisition(db(), 1, 8, Bytes(8, 1), Value()));
  QStringList shown;
  // textChanged also fires when the program sets the text, so the list holds each new position the
  // window showed, in order.
  QObject::connect(control<QLineEdit>("eEnrNo"), &QLineEdit::textChanged,
                   [&](const QString& text) { shown << text; });
  {
    platform::FakeClock clock;  // stands still: only the first and the last row are shown
    window->KompressClick();
  }
  EXPECT_EQ(shown, (QStringList{"1/30", "30/30"}));
  EXPECT_EQ(control<QLineEdit>("eIdAcq")->text().toLongLong(), keys.back());
}

TEST_P(CompressTest, TheRunLeavesTheConnectionAsItFoundIt) {
  if (GetParam() != Engine::Sqlite) GTEST_SKIP() << "the disk sync level is SQLite's";
  const auto level = [&] {
    platform::db::ResultSet rs;
    // The sync level belongs to one SQLite connection, so it is read through the data module that
    // the window works on.
    EXPECT_TRUE(data->DB.query("PRAGMA synchronous", {}, &rs).ok());
    return rs.rows.empty() ? Value() : rs.rows[0][0];
  };
  const Value before = level();
  addAcquisition(db(), 10, kDim, pressureImages(10, kDim), Value());
  window->KompressClick();
  EXPECT_EQ(level(), before);
}

TEST_P(CompressTest, WithoutAZippedColumnNothingChanges) {
  platform::db::TableDef def = *db().describeTable("Data");
  // Taking one field out of the real definition keeps the other columns as they are, so the
  // missing Zipped is the one difference.
  std::erase_if(def.fields, [](const auto& f) { return f.name == "Zipped"; });
  ASSERT_OK(db().dropTable("Data"));
  ASSERT_OK(db().createTable(def));
  const Bytes images = pressureImages(10, kDim);
  const int64_t key = addAcquisition(db(), 10, kDim, images, Value());

  window->KompressClick();
  EXPECT_TRUE(wasTold("Champ Zipped non trouvé"));
  EXPECT_EQ(row(key).blob, images);
  EXPECT_EQ(counter("eCompressed"), 0);
}

TEST_P(CompressTest, TheLogReceivesTheRunsFirstLine) {
  window->KompressClick();
  // The first window must be gone before the second is made, so that the log is opened a second
  // time. The line holding a single space, expected below right after the first run's text, comes
  // from that reopening.
  window.reset();
  window = std::make_unique<TfmCompress>(*data);
  window->KompressClick();
  const std::string log = readFile(home() / "COMPRESS.log");
  EXPECT_NE(log.find(" : - Blob initial vide\n \n"), std::string::npos) << log;
}

// "&Nettoyer": a measurement whose acquisition row is gone is deleted; a posture
// measurement of the earlier product ("W") names a Posturo row instead.
TEST_P(CompressTest, CleanDeletesMeasurementsWithoutTheirRow) {
  // Two Data rows, so that the first Posturo key is not a Data key.
  addAcquisition(db(), 1, kDim, pressureImages(1, kDim), Value());
  const int64_t acquisition = addAcquisition(db(), 1, kDim, pressureImages(1, kDim), Value());
  platform::db::Table posturo(db());
  ASSERT_OK(posturo.open("Posturo"));
  ASSERT_OK(posturo.append());
  ASSERT_OK(posturo.setValue("TypeAcq", Value(int64_t{6})));
  ASSERT_OK(posturo.post());
  const int64_t posture = posturo.lastInsertId();
  // Larger than either key, so it names no row in Data or in Posturo.
  const int64_t missing = acquisition + posture + 1000;

  platform::db::Table mesure(db());
  ASSERT_OK(mesure.open("Mesure"));
  std::map<std::string, int64_t> keys;
  // Two orphans follow each other and another ends the table, because deleting moves the cursor: a
  // loop that steps on after each deletion would pass over the second one.
  const std::pair<const char*, std::pair<const char*, int64_t>> rows[] = {
      {"static with its row", {"S", acquisition}},      {"static orphan", {"S", missing}},
      {"W orphan just after", {"W", missing}},          {"W with its posture row", {"W", posture}},
      {"W naming a Data key only", {"W", acquisition}}, {"last, orphan", {"D", missing}},
  };
  for (const auto& [what, value] : rows) {
    ASSERT_OK(mesure.append());
    ASSERT_OK(mesure.setValue("TYPE", Value(std::string(value.first))));
    ASSERT_OK(mesure.setValue("FK_DAT", Value(value.second)));
    ASSERT_OK(mesure.post());
    keys[what] = mesure.lastInsertId();
  }
  // A Posturo key equal to the Data key would hide the difference.
  ASSERT_NE(posture, acquisition);

  window->CleanClick();

  // The table was opened before the clean-up ran on it, so it is read again first.
  ASSERT_OK(mesure.refresh());
  std::set<int64_t> left;
  for (auto s = mesure.first(); s && !mesure.eof(); s = mesure.next())
    left.insert(mesure.field("PK_MES").asInt64());
  EXPECT_EQ(left, (std::set<int64_t>{keys["static with its row"], keys["W with its posture row"]}));
  // Here eRecVide counts the deleted rows, 6 - 2 = 4, while the position below still runs to the
  // six rows there were at the start.
  EXPECT_EQ(counter("eRecVide"), 4);
  EXPECT_EQ(control<QLineEdit>("eEnrNo")->text(), "6/6");
}

// The button is hidden, yet the clean-up still works when CleanClick is called directly, as the
// test above does.
TEST_P(CompressTest, CleanStaysHidden) {
  EXPECT_TRUE(control<QPushButton>("Clean")->isHidden());
  EXPECT_FALSE(control<QPushButton>("Kompress")->isHidden());
}

// A TEST_P suite does not run until it is given its parameters; here they are the engines that
// GetParam returns.
HARVEL_BOTH_ENGINES(CompressTest);

}  // namespace
}  // namespace harvel::testing
