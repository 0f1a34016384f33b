// Without any Qt application object the platform layer answers with the classic desktop's values.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/colors.h"
#include "platform/metrics.h"

namespace velmora::platform {
namespace {

TEST(NoApplicationTest, SchemeColoursFallBackToTheClassicScheme) {
    // Has to hold before anything is compared: with an application object alive its palette could
    // supply the colours, and the fixed values below would no longer be what is tested. ASSERT
    // ends the test here instead of reporting misleading mismatches.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(ResolveColor(engine::clBtnFace), QColor(192, 192, 192));
    EXPECT_EQ(ResolveColor(engine::clBtnShadow), QColor(128, 128, 128));
    EXPECT_EQ(ResolveColor(engine::clBtnHighlight), QColor(255, 255, 255));
    EXPECT_EQ(ResolveColor(engine::cl3DDkShadow), QColor(0, 0, 0));
    EXPECT_EQ(ResolveColor(engine::clCaptionText), QColor(255, 255, 255));
}

TEST(NoApplicationTest, MetricsHaveDefaults) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    // Exact equality fits here because nothing from a desktop enters the result.
    EXPECT_EQ(CaptionHeight(), 18);
    EXPECT_EQ(ScreenSize(), QSize(1024, 768));
    EXPECT_EQ(FormFont().pixelSize(), 11);
}

} // namespace
} // namespace velmora::platform
