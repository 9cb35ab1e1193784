// The 3D view's surface points: each point at the height of its doubled cell as the view
// turns it, the same points rewritten from one image to the next, built anew only when
// their number or the chart's array changed.
#include "footprint/surface_data.h"

#include <gtest/gtest.h>

#include <QSurfaceDataProxy>
#include <string>
#include <vector>

namespace vard99 {
namespace {

using surface::SensorGrid;

// Cells that all differ from their neighbours, so that a point reading the wrong cell shows.
std::vector<uint8_t> Ramp(SensorGrid grid, int from) {
  std::vector<uint8_t> cells(static_cast<std::size_t>(grid.rows * grid.columns));
  // 37 shares no factor with 256, so values repeat only after 256 cells, far more than these grids
  // hold. Sums past 255 wrap: from 100, cell 5 is 285 - 256 = 29.
  for (std::size_t i = 0; i < cells.size(); ++i)
    cells[i] = static_cast<uint8_t>((from + 37 * int(i)) % 256);
  return cells;
}

void ExpectPointsOf(const QSurfaceDataProxy& proxy, const surface::DoubledImage& image,
                    int orientation, int threshold) {
  const surface::SurfaceSize points = surface::SizeOf(image, orientation);
  // The proxy's rows run along z and its columns along x. The counts are asserted first because
  // the loops below index by them; a failed assertion leaves this helper but not the test that
  // called it.
  ASSERT_EQ(proxy.rowCount(), points.deep);
  ASSERT_EQ(proxy.columnCount(), points.across);
  for (int z = 1; z <= points.deep; ++z)
    for (int x = 1; x <= points.across; ++x) {
      const QVector3D expected(
          float(x), float(surface::HeightAt(image, orientation, x, z, threshold)), float(z));
      // Points count from 1 and the proxy's items from 0, so point 1, 1 is item 0, 0.
      ASSERT_EQ(proxy.itemAt(z - 1, x - 1)->position(), expected) << "point " << x << ", " << z;
    }
}

TEST(SurfacePoints, EachPointTakesTheHeightOfItsCellInEveryQuarterTurn) {
  const struct {
    const char* what;
    SensorGrid grid;
    int threshold;
  } cases[] = {
      {"a square image", {3, 3}, -1},
      {"an image wider than deep", {2, 5}, -1},
      {"an image deeper than wide, values up to the threshold flat", {5, 2}, 100},
      {"a single row", {1, 4}, 0},
  };
  for (const auto& c : cases) {
    for (int orientation = 0; orientation < 4; ++orientation) {
      SCOPED_TRACE(std::string(c.what) + ", quarter turn " + std::to_string(orientation));
      // A new object and proxy for each turn, so that no points are carried over from the turn
      // before.
      surface::SurfaceData data;
      QSurfaceDataProxy proxy;
      // Take returns 1 for a new image. The vector from Ramp is gone after this statement, so the
      // bytes must have been read by then.
      ASSERT_EQ(data.Take(Ramp(c.grid, 1).data(), c.grid), 1);
      data.Fill(proxy, orientation, c.threshold);
      ExpectPointsOf(proxy, data.Doubled(), orientation, c.threshold);
    }
  }
}

TEST(SurfacePoints, TheNextImageRewritesTheSamePointsAndAnUnchangedOneNothing) {
  const SensorGrid grid{4, 4};
  surface::SurfaceData data;
  QSurfaceDataProxy proxy;
  int resets = 0;
  // The signal is how the chart learns of new points, so the count shows which fills reached it.
  QObject::connect(&proxy, &QSurfaceDataProxy::arrayReset, [&resets] { ++resets; });
  ASSERT_EQ(data.Take(Ramp(grid, 0).data(), grid), 1);
  data.Fill(proxy, 0, 10);
  // Kept to tell a rewrite from a rebuild: the same address later means the same array was reused.
  const QSurfaceDataArray* points = proxy.array();
  EXPECT_EQ(resets, 1);

  const std::vector<uint8_t> next = Ramp(grid, 100);
  ASSERT_EQ(data.Take(next.data(), grid), 1);
  data.Fill(proxy, 0, 10);
  EXPECT_EQ(proxy.array(), points) << "the points of the image before, rewritten";
  EXPECT_EQ(resets, 2) << "the chart told";
  ExpectPointsOf(proxy, data.Doubled(), 0, 10);

  // A copy, so it can still be compared after further calls on data.
  const surface::DoubledImage before = data.Doubled();
  EXPECT_EQ(data.Take(next.data(), grid), 0) << "the same bytes again";
  data.Fill(proxy, 0, 10);
  EXPECT_EQ(resets, 2) << "nothing changed: the chart is not told";
  EXPECT_EQ(data.Doubled().cells, before.cells);

  // The bytes stay the same here, so a fill must also notice a changed orientation or threshold.
  // The 4 x 4 grid gives 7 x 7 points in each turn, which lets the array be reused.
  const struct {
    const char* what;
    int orientation;
    int threshold;
  } changes[] = {
      {"a quarter turn of a square image", 1, 10}, {"another threshold", 1, 0}, {"back", 0, 10}};
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    data.Fill(proxy, c.orientation, c.threshold);
    EXPECT_EQ(proxy.array(), points);
    ExpectPointsOf(proxy, data.Doubled(), c.orientation, c.threshold);
  }
  // Two resets from the images and one for each of the three changes.
  EXPECT_EQ(resets, 5);

  EXPECT_EQ(data.Tick(0, 1, 0, 0, grid, &proxy, 2, 10), -1) << "an image of no size is not read";
  EXPECT_EQ(data.Doubled().cells, before.cells) << "the image stays";
  // The points stay as the last fill left them, at orientation 0 and threshold 10.
  ExpectPointsOf(proxy, data.Doubled(), 0, 10);
}

TEST(SurfacePoints, PointsAreBuiltAnewWhenTheirNumberOrTheChartsArrayChanged) {
  const SensorGrid wide{2, 5};
  surface::SurfaceData data;
  QSurfaceDataProxy proxy;
  ASSERT_EQ(data.Take(Ramp(wide, 3).data(), wide), 1);
  data.Fill(proxy, 0, 0);
  ExpectPointsOf(proxy, data.Doubled(), 0, 0);
  // The turn changes 9 x 3 points into 3 x 9: the total is still 27, but the rows and columns no
  // longer fit the old array.
  data.Fill(proxy, 1, 0);
  ExpectPointsOf(proxy, data.Doubled(), 1, 0);

  // Another array handed to the chart frees the one the points were in.
  proxy.resetArray(new QSurfaceDataArray);
  // Image, orientation and threshold are all unchanged, yet the fill may not be skipped: it has to
  // see that the proxy now holds an array it did not build.
  data.Fill(proxy, 1, 0);
  ExpectPointsOf(proxy, data.Doubled(), 1, 0);

  // A second chart has no points of its own yet, so the fill must go by the proxy it is given as
  // well as by the image.
  QSurfaceDataProxy other;
  data.Fill(other, 1, 0);
  ExpectPointsOf(other, data.Doubled(), 1, 0);

  const SensorGrid square{3, 3};
  // The nine bytes equal the first nine of the wide image, so comparing bytes alone would report
  // no change; the grid has to be compared too.
  ASSERT_EQ(data.Take(Ramp(square, 3).data(), square), 1) << "same first bytes, another grid";
  data.Fill(other, 1, 0);
  ExpectPointsOf(other, data.Doubled(), 1, 0);
}

}  // namespace
}  // namespace vard99
