#include <gtest/gtest.h>

#include "ui/dialog_layout.h"

namespace {

// RECT has no comparison of its own. GoogleTest's EXPECT_EQ would not find this one inside an
// unnamed namespace, hence EXPECT_TRUE with the edges printed by hand.
bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct PlaceCase {
    Anchor horizontal;
    Anchor vertical;
    RECT expected;
};

class PlaceControl : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceControl, MovesTheEdgesByTheGrowth) {
    RECT initial{10, 20, 110, 70};
    // The dialog grows by 30 across and shrinks by 5 down. Stretch moves only the far edge (right
    // 110 to 140), Follow moves both (left 10 to 40 as well), Fixed neither.
    RECT placed = placeControl(initial, GetParam().horizontal, GetParam().vertical, 30, -5);
    EXPECT_TRUE(placed == GetParam().expected)
        << placed.left << "," << placed.top << "," << placed.right << "," << placed.bottom;
}

INSTANTIATE_TEST_SUITE_P(Anchors, PlaceControl,
                         ::testing::Values(PlaceCase{Anchor::Fixed, Anchor::Fixed, {10, 20, 110, 70}},
                                           PlaceCase{Anchor::Stretch, Anchor::Fixed, {10, 20, 140, 70}},
                                           PlaceCase{Anchor::Follow, Anchor::Stretch, {40, 20, 140, 65}},
                                           PlaceCase{Anchor::Fixed, Anchor::Follow, {10, 15, 110, 65}}));

struct CentreCase {
    RECT window;
    bool withOwner;
    RECT owner;
    POINT expected;
};

class CentredPosition : public ::testing::TestWithParam<CentreCase> {};

TEST_P(CentredPosition, CentresAndStaysInsideTheWorkArea) {
    const CentreCase& c = GetParam();
    RECT workArea{0, 0, 1000, 700};
    POINT position = centredPosition(c.window, c.withOwner ? &c.owner : nullptr, workArea);
    EXPECT_EQ(position.x, c.expected.x);
    EXPECT_EQ(position.y, c.expected.y);
}

// In the third case centring gives (850, -90), which is pulled back to 1000 - 200 = 800 and 0. In
// the last, centring gives (-100, -100); the window cannot fit, so its top left corner is kept
// visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, CentredPosition,
    ::testing::Values(CentreCase{{0, 0, 200, 100}, false, {}, {400, 300}},          // over the work area
                      CentreCase{{50, 50, 250, 150}, true, {100, 100, 300, 300}, {100, 150}},  // over the owner
                      CentreCase{{0, 0, 200, 100}, true, {900, -80, 1000, 0}, {800, 0}},      // pushed inside
                      CentreCase{{0, 0, 1200, 900}, false, {}, {0, 0}}));                     // larger than the area

TEST(FittedSize, IsNoLargerThanTheWorkArea) {
    RECT workArea{100, 50, 1100, 750};
    EXPECT_EQ(fittedSize(SIZE{400, 300}, workArea).cx, 400);
    EXPECT_EQ(fittedSize(SIZE{400, 300}, workArea).cy, 300);
    EXPECT_EQ(fittedSize(SIZE{1200, 900}, workArea).cx, 1000);
    EXPECT_EQ(fittedSize(SIZE{1200, 900}, workArea).cy, 700);
    EXPECT_EQ(fittedSize(SIZE{400, 900}, workArea).cx, 400);
}

}  // namespace
