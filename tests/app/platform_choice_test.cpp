#include "app/platform_choice.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include "app/command_line.h"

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

void Set(const char* name, const char* value) {
    if (value) {
        qputenv(name, value);
    } else {
        qunsetenv(name);
    }
}

class ChoosePlatformTest : public testing::TestWithParam<PlatformRow> {
protected:
    void TearDown() override { qputenv("QT_QPA_PLATFORM", "offscreen"); }
};

TEST_P(ChoosePlatformTest, PrefersX11WhereThereIsADisplay) {
    const PlatformRow& row = GetParam();
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    Set("QT_QPA_PLATFORM", row.Chosen);
    Set("DISPLAY", row.Display);
    Set("WAYLAND_DISPLAY", row.Wayland);
    ChoosePlatform(QString::fromLatin1(row.CommandLine));
    const bool set = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (row.Expected) {
        EXPECT_TRUE(set);
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(row.Expected));
    } else {
        EXPECT_FALSE(set) << qgetenv("QT_QPA_PLATFORM").constData();
    }
    Set("DISPLAY", display.isEmpty() ? nullptr : display.constData());
    Set("WAYLAND_DISPLAY", wayland.isEmpty() ? nullptr : wayland.constData());
}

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

TEST_P(PreferOwnEventLoopTest, LeavesGlibOnlyWhereTheUserOrAGtkThemeWantsIt) {
    const EventLoopRow& row = GetParam();
    const QByteArray theme = qgetenv("QT_QPA_PLATFORMTHEME");
    const QByteArray noGlib = qgetenv("QT_NO_GLIB");
    Set("QT_QPA_PLATFORMTHEME", row.Theme);
    Set("QT_NO_GLIB", row.NoGlib);
    PreferOwnEventLoop();
    if (row.Expected) {
        EXPECT_EQ(qgetenv("QT_NO_GLIB"), QByteArray(row.Expected));
    } else {
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_NO_GLIB"));
    }
    Set("QT_QPA_PLATFORMTHEME", theme.isEmpty() ? nullptr : theme.constData());
    Set("QT_NO_GLIB", noGlib.isEmpty() ? nullptr : noGlib.constData());
}

INSTANTIATE_TEST_SUITE_P(Environments, PreferOwnEventLoopTest,
                         testing::Values(EventLoopRow{"NoTheme", nullptr, nullptr, "1"},
                                         EventLoopRow{"PortalTheme", "xdgdesktopportal", nullptr, "1"},
                                         EventLoopRow{"GtkTheme", "gtk3", nullptr, nullptr},
                                         EventLoopRow{"UsersChoiceKept", nullptr, "0", "0"}),
                         [](const testing::TestParamInfo<EventLoopRow>& row) { return std::string(row.param.Name); });

TEST(PlatformOptionTest, QtsOwnPlatformOptionIsAccepted) {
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
    const QString message = NoPlatformMessage();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EXPECT_TRUE(message.contains(QStringLiteral("\"wayland\""))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("qt6-wayland"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QLatin1Char('\n')));
}

} // namespace
} // namespace velmora
