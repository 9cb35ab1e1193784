// The wheel over a table's grid: one row per notch, on both engines.
#include "shell/grid_wheel.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWheelEvent>

#include "shell/tests/program_db_fixture.h"

namespace vard99::testing {
namespace {

namespace db = platform::db;

class GridWheel : public ProgramDbTest {};

QWheelEvent Wheel(int delta) {
  return QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
}

TEST_P(GridWheel, MovesTheCursorOneRowPerNotch) {
  for (const char* name : {"A", "B", "C", "D", "E"}) add("Path", {{"NOM", name}});
  db::Table table(db());
  ASSERT_OK(table.open("Path", "Pathologie existante"));
  struct Case {
    int delta;
    const char* reached;
  };
  // Toward the user (negative) the next rows; a cursor at an end stays there.
  const Case cases[] = {{-120, "B"}, {-240, "D"}, {120, "C"}, {-600, "E"},
                        {-120, "E"}, {360, "B"},  {240, "A"}, {-30, "B"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    QWheelEvent wheel = Wheel(c.delta);
    EXPECT_TRUE(MoveOneRowPerNotch(table, &wheel));
    EXPECT_EQ(table.value("NOM").asString(), c.reached);
  }
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  EXPECT_FALSE(MoveOneRowPerNotch(table, &key)) << "not a wheel: left to the grid";
  table.close();
  QWheelEvent wheel = Wheel(-120);
  EXPECT_TRUE(MoveOneRowPerNotch(table, &wheel)) << "a closed table's grid does not scroll";
}

INSTANTIATE_PROGRAM_DB_TEST(GridWheel);

}  // namespace
}  // namespace vard99::testing
