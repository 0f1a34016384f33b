/*
 * Runs ChoosePlatform and PreferOwnEventLoop against tables of environments and compares the
 * variable each of them leaves behind with the one its row expects. The rows share one process
 * environment, so each test body puts its variables in place before the call and reads the result
 * straight afterwards. The last two tests cover the same choice at its edges: reading a platform
 * from the command line, and the message for when no platform can be used.
 */
#include "app/platform_choice.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include "app/command_line.h"
#include "scoped_environment.h"

namespace velmora {
namespace {

struct PlatformRow {
    const char* Name;
    const char* Chosen;  // QT_QPA_PLATFORM before; nullptr: unset
    const char* Display; // DISPLAY; nullptr: unset
    const char* Wayland; // WAYLAND_DISPLAY; nullptr: unset
    const char* CommandLine;
    const char* Expected; // QT_QPA_PLATFORM after; nullptr: unset
};

class ChoosePlatformTest : public testing::TestWithParam<PlatformRow> {};

// For example, with "wayland-egl" chosen and both displays present the result is
// "xcb;wayland-egl": X11 goes in front and the user's own variant stays as the fallback, not plain
// "wayland".
TEST_P(ChoosePlatformTest, PrefersX11WhereThereIsADisplay) {
    const PlatformRow& row = GetParam();
    const test::ScopedEnvironment platform("QT_QPA_PLATFORM", row.Chosen);
    const test::ScopedEnvironment display("DISPLAY", row.Display);
    const test::ScopedEnvironment wayland("WAYLAND_DISPLAY", row.Wayland);
    ChoosePlatform(QString::fromLatin1(row.CommandLine));
    // qgetenv gives an empty array both for an unset variable and for an empty one, so whether it
    // is set has to be asked separately.
    const bool set = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (row.Expected) {
        EXPECT_TRUE(set);
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(row.Expected));
    } else {
        EXPECT_FALSE(set) << qgetenv("QT_QPA_PLATFORM").constData();
    }
}

// Qt tries the names in a semicolon-separated list from left to right, so "xcb;wayland" means X11
// first. The row's Name becomes part of the test's name and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Sessions, ChoosePlatformTest,
    testing::Values(
        PlatformRow{"PlainX11", nullptr, ":0", nullptr, "", nullptr},
        PlatformRow{"WaylandWithXWayland", nullptr, ":0", "wayland-0", "", "xcb;wayland"},
        PlatformRow{"WaylandExportedWithXWayland", "wayland", ":0", "wayland-0", "", "xcb;wayland"},
        PlatformRow{"WaylandEglExportedWithXWayland", "wayland-egl", ":0", "wayland-0", "", "xcb;wayland-egl"},
        PlatformRow{"WaylandWithoutXWayland", "wayland", nullptr, "wayland-0", "", "wayland"},
        PlatformRow{"NativeWaylandAskedOnTheCommandLine", "wayland", ":0", "wayland-0", "wayland", "wayland"},
        PlatformRow{"OtherPlatformKept", "offscreen", ":0", "wayland-0", "", "offscreen"}),
    [](const testing::TestParamInfo<PlatformRow>& row) { return std::string(row.param.Name); });

struct EventLoopRow {
    const char* Name;
    const char* Theme;    // QT_QPA_PLATFORMTHEME; nullptr: unset
    const char* NoGlib;   // QT_NO_GLIB before; nullptr: unset
    const char* Expected; // QT_NO_GLIB after; nullptr: unset
};

class PreferOwnEventLoopTest : public testing::TestWithParam<EventLoopRow> {};

// A null Expected means the variable must still be unset; "0" in the last row must come back as
// "0", not be replaced by "1".
TEST_P(PreferOwnEventLoopTest, LeavesGlibOnlyWhereTheUserOrAGtkThemeWantsIt) {
    const EventLoopRow& row = GetParam();
    const test::ScopedEnvironment theme("QT_QPA_PLATFORMTHEME", row.Theme);
    const test::ScopedEnvironment noGlib("QT_NO_GLIB", row.NoGlib);
    PreferOwnEventLoop();
    if (row.Expected) {
        EXPECT_EQ(qgetenv("QT_NO_GLIB"), QByteArray(row.Expected));
    } else {
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_NO_GLIB"));
    }
}

INSTANTIATE_TEST_SUITE_P(Environments, PreferOwnEventLoopTest,
                         testing::Values(EventLoopRow{"NoTheme", nullptr, nullptr, "1"},
                                         EventLoopRow{"PortalTheme", "xdgdesktopportal", nullptr, "1"},
                                         EventLoopRow{"GtkTheme", "gtk3", nullptr, nullptr},
                                         EventLoopRow{"UsersChoiceKept", nullptr, "0", "0"}),
                         [](const testing::TestParamInfo<EventLoopRow>& row) { return std::string(row.param.Name); });

TEST(PlatformOptionTest, QtsOwnPlatformOptionIsAccepted) {
    // Three spellings of one option: a single dash, a double dash, and the value joined with an
    // equals sign. The first entry stands for the program's name.
    for (const QStringList& arguments :
         {QStringList{"velmora", "-platform", "wayland"}, QStringList{"velmora", "--platform", "wayland"},
          QStringList{"velmora", "--platform=wayland"}}) {
        const CommandLine result = ParseCommandLine(arguments);
        EXPECT_EQ(result.Action, CommandLine::Command::Run) << result.Message.toStdString();
        EXPECT_EQ(result.Platform, QStringLiteral("wayland"));
    }
}

TEST(PlatformOptionTest, NoPlatformMessageSaysWhatToDo) {
    qputenv("QT_QPA_PLATFORM", "wayland");
    // The message is built while the variable says "wayland", since that name must appear in it;
    // the checks work on this copy after the variable has changed.
    const QString message = NoPlatformMessage();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EXPECT_TRUE(message.contains(QStringLiteral("\"wayland\""))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("qt6-wayland"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QLatin1Char('\n')));
}

} // namespace
} // namespace velmora
