/*
 * Checks where a window is put for a given set of screens: it stays if any pixel of it can be
 * seen, and otherwise moves to the nearest spot on a screen. Rectangles go in and a top left
 * corner comes out, with no real window or display.
 */
#include <QList>
#include <QPoint>
#include <QRect>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/desktop_windows.h"

namespace velmora::platform {
namespace {

struct PlaceCase {
    std::string Name;
    QRect Window;
    QList<QRect> Screens;
    QPoint Expected;
};

// Lets the test framework print a failing row by its name instead of its raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.Name;
}

class VisiblePlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(VisiblePlaceTest, PlacesTheWindowWhereItCanBeSeen) {
    const PlaceCase& c = GetParam();
    const QPoint place = VisiblePlace(c.Window, c.Screens);
    EXPECT_EQ(place.x(), c.Expected.x());
    EXPECT_EQ(place.y(), c.Expected.y());
}

// Covers x from 0 to 1279 and y from 0 to 799.
const QRect Laptop(0, 0, 1280, 800);
const QRect RightMonitor(1280, 0, 1920, 1080);

// A moved window fits in fully where it can: 1280 - 146 = 1134 and 800 - 38 = 762 on the laptop,
// 3200 - 146 = 3054 on the right monitor. A width of 2000 would give -720, so the left edge wins
// with 0. An empty window would land on 1280, just outside, and is held at the last pixel, 1279.
INSTANTIATE_TEST_SUITE_P(
    Places, VisiblePlaceTest,
    ::testing::Values(
        PlaceCase{"inside stays", QRect(100, 80, 280, 38), {Laptop}, {100, 80}},
        PlaceCase{"partly left of the screen stays", QRect(-4, 300, 146, 38), {Laptop}, {-4, 300}},
        PlaceCase{"one pixel on the screen stays", QRect(1279, 799, 146, 38), {Laptop}, {1279, 799}},
        PlaceCase{"far below and right comes to the corner", QRect(5000, 5000, 146, 38), {Laptop}, {1134, 762}},
        PlaceCase{"wholly left comes to the left edge", QRect(-500, 300, 146, 38), {Laptop}, {0, 300}},
        PlaceCase{"wholly above comes to the top edge", QRect(100, -200, 146, 38), {Laptop}, {100, 0}},
        PlaceCase{"on a monitor that went away comes to the nearest", QRect(2500, 500, 146, 38), {Laptop}, {1134, 500}},
        PlaceCase{"on the second monitor stays", QRect(2500, 500, 146, 38), {Laptop, RightMonitor}, {2500, 500}},
        PlaceCase{"nearest of two screens", QRect(3500, 200, 146, 38), {Laptop, RightMonitor}, {3054, 200}},
        PlaceCase{"larger than the screen takes its corner", QRect(4000, 100, 2000, 38), {Laptop}, {0, 100}},
        PlaceCase{"no screens: stays", QRect(5000, 5000, 146, 38), {}, {5000, 5000}},
        PlaceCase{"empty window far away", QRect(5000, 5000, 0, 0), {Laptop}, {1279, 799}}),
    [](const ::testing::TestParamInfo<PlaceCase>& row) {
        std::string name;
        for (char ch : row.param.Name) {
            // Test names allow no blanks or colons, so these become underscores.
            name += (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ? ch : '_';
        }
        return name;
    });

} // namespace
} // namespace velmora::platform
