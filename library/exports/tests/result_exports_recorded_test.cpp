// Every foot result export and the normal view of the two-feet step that the library's
// benchmarks measure, checked against fingerprints recorded before those paths were
// made faster: a faster load, result or drawing must not move a single bit.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstring>
#include <vector>

#include "acquisition/tests/stored_acquisition_fixture.h"
#include "bench/two_feet_step.h"
#include "settings/current_measure.h"
#include "settings/display_options.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using namespace vardbox::testing;

// FNV-1a over every byte handed to it, the return codes included.
class Fingerprint {
 public:
  // The hash carries over from one call to the next, so the order of the Add calls counts as much
  // as their bytes: swapping two of them in a test below changes its recorded value.
  void Add(const void* bytes, std::size_t n) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    for (std::size_t i = 0; i < n; ++i) hash_ = (hash_ ^ b[i]) * 0x100000001b3ULL;
  }
  template <typename T>
  void Add(const T& value) {
    // The object is hashed as it lies in memory, so a changed field type, order or padding in a
    // result structure moves the fingerprint even when the values stay equal.
    Add(&value, sizeof value);
  }
  template <typename T>
  void AddAll(const std::vector<T>& values) {
    // The count goes in first, so that lists of one and two records do not hash like lists of two
    // and one holding the same bytes.
    Add(values.size());
    if (!values.empty()) Add(values.data(), values.size() * sizeof(T));
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ULL;
};

class RecordedResults : public StoredAcquisitions {
 protected:
  // The maximum images are built before the append, so that the stored record is made from the
  // complete acquisition. Every test reads it back through key_.
  void SetUp() override {
    StoredAcquisitions::SetUp();
    TAcqui a;
    ASSERT_TRUE(a.Plate.LoadById(kPlate64, DataModule->TPla));
    bench::RecordTwoFeetStep(a);
    a.BuildMaxImages();
    key_ = a.AppendToDB(DataModule->TAcq);
    ASSERT_GT(key_, 0);
  }
  int32_t key_ = -1;
};

TEST_F(RecordedResults, EveryFootResultExportGivesTheRecordedValues) {
  TDoraResult peak{};
  // A step without any loaded surface would still give a stable fingerprint, so contact is proved
  // first.
  ASSERT_EQ(VDResult(key_, 50, 0, &peak), 1);
  ASSERT_GT(peak.Surface, 0);
  Fingerprint f;
  // The loop below runs from 0 to one past this count, which takes in the refusals at both ends as
  // well as the results.
  const int images = bench::kStepImages + 2;
  for (int image = 0; image <= images + 1; ++image) {
    const auto n = static_cast<uint16_t>(image);
    for (uint8_t kind = 0; kind <= 2; ++kind) {
      TDoraResult r{};
      f.Add(VDResult(key_, n, kind, &r));
      f.Add(r);
      // Both are reused by the ratio calls below, so what a call leaves untouched in its outputs
      // is hashed again and counts too.
      TRepartResult upper{}, lower{};
      f.Add(VDResultDet(key_, n, kind, &upper, &lower));
      f.Add(upper);
      f.Add(lower);
      for (const float ratio : {0.25f, 0.6f}) {
        f.Add(VDResultRepart(key_, n, kind, ratio, &upper, &lower));
        f.Add(upper);
        f.Add(lower);
      }
      TMedialResult medial{}, lateral{};
      f.Add(VDResultMedial(key_, n, kind, 1, 64, &medial, &lateral));
      f.Add(medial);
      f.Add(lateral);
      float x = 0, y = 0;
      f.Add(VDGetCgCoord(key_, n, kind, &x, &y));
      f.Add(x);
      f.Add(y);
    }
  }
  for (uint8_t foot = 1; foot <= 2; ++foot) {
    std::vector<TZoneResultRec> zone;
    f.Add(VDResultZone(0, foot, 8, 4, 48, 28, &zone));
    f.AddAll(zone);
  }
  for (uint8_t kind = 0; kind <= 15; ++kind) {
    TPoint first{}, second{};
    // No key is passed here: the answer rests on library state, so this loop keeps its place after
    // the keyed calls.
    f.Add(VDGetAxisPoints(kind, &first, &second));
    f.Add(first);
    f.Add(second);
  }
  for (int32_t zone = 1; zone <= 12; ++zone) {
    std::vector<TZoneExtResultRec> list;
    f.Add(VDResultZoneExt(0, 0, 0, 0, 0.5f, 10, -0.5f, 40, 5, 15, 30, 45, 60, zone, &list));
    f.AddAll(list);
  }
  EXPECT_EQ(f.value(), 9854665909327991292ULL);
}

TEST_F(RecordedResults, TheLoadAndTheNormalViewGiveTheRecordedPixels) {
  const struct {
    uint8_t interpolation;
    bool global;
    bool square;
    uint64_t fingerprint;
  } cases[] = {
      {0, false, false, 6956716969767797438ULL}, {2, false, false, 4997731065288895289ULL},
      {2, true, true, 3754508825209509161ULL},   {4, true, false, 11449379250163562441ULL},
      {8, false, false, 11257624227634922804ULL}, {8, true, true, 3348975286996544825ULL},
  };
  const TDisplayOptions kept = DisplayOptions;
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.interpolation});
    DisplayOptions.OptInterpolation = c.interpolation;
    DisplayOptions.OptGlobalImage = c.global;
    DisplayOptions.OptSquareCells = c.square;
    DisplayOptions.OptOverlays = 0;
    // The load starts from an empty acquisition with this case's options already in force, so they
    // act on the load as well as on the drawing.
    TAcqui a;
    TThreadTiming thread;
    ASSERT_EQ(a.LoadFromDB(key_, DataModule->TAcq, DataModule->TPla, DataModule->TPosturo, thread),
              bench::kStepImages);
    Fingerprint f;
    f.AddAll(a.Images);
    f.AddAll(a.MaxImageLeft);
    f.AddAll(a.MaxImageRight);
    for (const uint16_t image : {0, 60, 150, 260, 399, 400, 401}) {
      QImage picture(800, 800, QImage::Format_RGB32);
      // A new QImage has undefined pixels; the fill gives those that the drawing leaves alone a
      // fixed value.
      picture.fill(Qt::magenta);
      {
        // The inner scope ends the painter before the pixels are read.
        QPainter dc(&picture);
        a.DrawNormalView(&dc, image, nullptr, {0, 0, 800, 800}, 0, CurrentMeasureSettings());
      }
      for (int y = 0; y < picture.height(); ++y)
        f.Add(picture.constScanLine(y), std::size_t(picture.width()) * 4);
    }
    // Interpolations 2 and 8 each occur twice, so the trace alone does not name the failing case;
    // the expected value does.
    EXPECT_EQ(f.value(), c.fingerprint);
  }
  DisplayOptions = kept;
}

}  // namespace
}  // namespace vardbox
