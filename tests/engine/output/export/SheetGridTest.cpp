#include "engine/output/export/SheetGrid.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

// Edges within the tolerance of a run's first edge are that edge; the run
// does not chain on from edge to edge across the page.
TEST(SheetGridTest, CloseEdgesBecomeOneAndThinObjectsKeepACell) {
    const GridAxis axis({20, 0, 1, 2, 3, 4, 5, 10, 11, 2}, 2, 100);
    EXPECT_EQ(axis.cellCount(), 3); // 0 | 3 | 10 | 20
    EXPECT_EQ(axis.edgeOf(2), 0);
    EXPECT_EQ(axis.edgeOf(5), axis.edgeOf(3));
    EXPECT_EQ(axis.edgeOf(6), -1);
    EXPECT_EQ(axis.start(1), 3);
    EXPECT_EQ(axis.size(1), 7);
    EXPECT_EQ(*axis.cellsOf(1, 11), (CellSpan{0, 1}));
    EXPECT_EQ(*axis.cellsOf(10, 11), (CellSpan{2, 2})); // thinner than the tolerance
    EXPECT_EQ(*axis.cellsOf(20, 20), (CellSpan{2, 2})); // on the last edge
    EXPECT_FALSE(axis.cellsOf(0, 7).has_value());       // 7 is no edge
    EXPECT_EQ(GridAxis({5, 5}, 2, 100).cellsOf(5, 5), std::nullopt);
}

TEST(SheetGridTest, CellsPastTheLimitAreLeftOut) {
    const GridAxis columns({0, 10, 20, 30, 40}, 2, 2);
    const GridAxis rows({0, 10}, 2, 100);
    const SheetGrid grid(columns, rows);
    EXPECT_EQ(columns.cellCount(), 2);
    EXPECT_EQ(*grid.cellsOf(QRect(0, 0, 40, 10)), (CellRange{0, 0, 0, 1}));
    EXPECT_EQ(*grid.cellsOf(QRect(10, 0, 10, 10)), (CellRange{0, 1, 0, 1}));
    EXPECT_FALSE(grid.cellsOf(QRect(20, 0, 10, 10)).has_value());
    EXPECT_FALSE(grid.cellsOf(QRect(40, 0, 0, 10)).has_value());
    EXPECT_FALSE(GridAxis({0, 10}, 2, 0).cellsOf(0, 10).has_value());
}

} // namespace
} // namespace vl
