#include "app/print_clocks.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <sstream>
#include <string>

#include "platform/clock_reading.h"
#include "store/memory_registry_backend.h"
#include "store/registry_text.h"

namespace velmora {
namespace {

// Printing needs no application object: this program makes none, so that a print that reached
// for a widget, a font or a platform plugin would fail here.
class NoApplication : public testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(QCoreApplication::instance(), nullptr); }
    void TearDown() override { ASSERT_EQ(QCoreApplication::instance(), nullptr); }
};

[[maybe_unused]] testing::Environment* const NoApplicationAtAll = testing::AddGlobalTestEnvironment(new NoApplication);

} // namespace

namespace {

const char* const Header = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4]\n";

// Clock n of a set: London in 24 hours with seconds, New York in 12 hours without.
std::string London(int n) {
    return "[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4\\Clocks\\" + std::to_string(n) + "]\n" +
           R"("Clock.Left"=dword:00000064
"Clock.Top"=dword:00000050
"TimeZone"=dword:0000002c
"DST Info"=hex:01,00,fe,ff,00,04,01,00,3c,00,fe,ff,00,0a,01,00
"TimeZoneCaption"="(GMT) London"
"CaptionString"="$DATE, ($GMT) $CITY"
"CaptionString2"="$DATE, (GMT) London"
"Time.Color"=dword:80000015
"Time.Font.Color"=dword:80000009
"GMTString"="GMT"
"DateString"=""
"CityString"="London"
"Hour24"=dword:00000001
"ShowSeconds"=dword:00000001
)";
}

std::string NewYork(int n, const char* timeZone = "0000001a") {
    return "[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4\\Clocks\\" + std::to_string(n) + "]\n" +
           R"("Clock.Left"=dword:00000190
"Clock.Top"=dword:0000012c
"TimeZone"=dword:)" +
           timeZone +
           R"(
"DST Info"=hex:01,00,ff,ff,00,04,02,00,3c,00,fe,ff,00,0a,02,00
"TimeZoneCaption"="(GMT -05:00) New York"
"CaptionString"="$WEEKDAY in $CITY"
"CaptionString2"="$WEEKDAY in New York"
"Time.Color"=dword:00800000
"Time.Font.Color"=dword:0000ffff
"GMTString"="GMT -05:00"
"DateString"=""
"CityString"="New York"
"Hour24"=dword:00000000
"ShowSeconds"=dword:00000000
)";
}

std::string ClockSet(int count, bool hidden, const std::string& clocks) {
    return std::string(Header) + "\"Number of Clocks\"=dword:0000000" + std::to_string(count) +
           "\n\"Hiden\"=dword:0000000" + (hidden ? "1" : "0") + "\n\n" + clocks;
}

// Tuesday 15 December 2026, 09:20:57 local time on a machine at UTC; and a summer day.
const engine::ClockReading Winter{2026, 12, 15, 2, 9, 20, 57, 0, 0};
const engine::ClockReading Summer{2026, 7, 15, 3, 9, 20, 57, 0, 0};

struct SetRow {
    const char* Name;
    std::string Text;
    engine::ClockReading Reading;
    std::vector<std::pair<std::string, std::string>> Lines;
};

class SavedClockTextsTest : public testing::TestWithParam<SetRow> {};

TEST_P(SavedClockTextsTest, AreWhatTheClocksShow) {
    const SetRow& row = GetParam();
    store::MemoryRegistryBackend backend(store::ParseRegistryText(row.Text));
    const std::vector<engine::ClockTexts> texts = SavedClockTexts(backend, row.Reading);
    ASSERT_EQ(texts.size(), row.Lines.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].TimeText, row.Lines[i].first) << i;
        EXPECT_EQ(texts[i].InfoLine, row.Lines[i].second) << i;
    }
}

const char* const Version22 = R"(REGEDIT4

[HKEY_CURRENT_USER\Software\Orvanti\Velmora\2.2]
"Number of Clocks"=dword:00000001

[HKEY_CURRENT_USER\Software\Orvanti\Velmora\2.2\Clocks\0]
"Clock.Left"=dword:00000010
"Clock.Top"=dword:00000020
"TimeZone"=dword:0000002c
"TimeZoneCaption"="(GMT) London"
"CaptionString"="$CITY"
"CaptionString2"="London $SHORTMONTH"
"Time.Color"=dword:80000015
"Time.Font.Color"=dword:80000009
"GMTString"="GMT"
"DateString"=""
"CityString"="London"
)";

INSTANTIATE_TEST_SUITE_P(
    Sets, SavedClockTextsTest,
    testing::Values(
        SetRow{"TwoClocksInWinter",
               ClockSet(2, false, London(0) + "\n" + NewYork(1)),
               Winter,
               {{"09:20:57", "Tuesday, December 15, 2026, (GMT) London"}, {"04:20 AM", "Tuesday in New York"}}},
        SetRow{"DaylightSavingInSummer",
               ClockSet(2, false, London(0) + "\n" + NewYork(1)),
               Summer,
               {{"10:20:57", "Wednesday, July 15, 2026, (GMT) London"}, {"05:20 AM", "Wednesday in New York"}}},
        SetRow{"HiddenSetPrintsToo", ClockSet(1, true, NewYork(0)), Winter, {{"04:20 AM", "Tuesday in New York"}}},
        SetRow{"NoSettingsNoClocks", "REGEDIT4\n", Winter, {}},
        SetRow{"EarlierVersionCarriedOverInMemory", Version22, Winter, {{"09:20:57 AM", "London Dec"}}}),
    [](const testing::TestParamInfo<SetRow>& row) { return std::string(row.param.Name); });

TEST(SavedClockTextsFailureTest, ZoneOutsideTheListFailsAsTheStartUpDoes) {
    store::MemoryRegistryBackend backend(store::ParseRegistryText(ClockSet(1, false, NewYork(0, "000000ff"))));
    EXPECT_THROW(SavedClockTexts(backend, Winter), std::out_of_range);
}

// A fixed reading for PrintClocks, which reads the clock source as the clock windows do.
class FixedClock : public platform::ClockSource {
public:
    engine::ClockReading Read() override { return Winter; }
    std::int64_t TimeOfDayMs() override { return 0; }
};

class PrintClocksTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        Previous = platform::SetClockSource(&Clock);
    }
    void TearDown() override { platform::SetClockSource(Previous); }

    std::string Write(const std::string& text) {
        QFile file(Path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return Path.toStdString();
    }
    QByteArray Read() const {
        QFile file(Path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir Folder;
    QString Path = Folder.path() + QStringLiteral("/registry.reg");
    FixedClock Clock;
    platform::ClockSource* Previous = nullptr;
    std::ostringstream Out;
    std::ostringstream Err;
};

TEST_F(PrintClocksTest, PrintsOneTabSeparatedLinePerClock) {
    const std::string path = Write(ClockSet(2, false, London(0) + "\n" + NewYork(1)));
    EXPECT_EQ(PrintClocks(path, Out, Err), 0);
    EXPECT_EQ(Out.str(), "09:20:57\tTuesday, December 15, 2026, (GMT) London\n04:20 AM\tTuesday in New York\n");
    EXPECT_EQ(Err.str(), "");
}

// A running copy holds the folder's lock while it saves: --print neither waits for it nor takes
// it, and writes nothing, not even what a carried-over earlier version would write.
TEST_F(PrintClocksTest, TakesNoLockAndWritesNothing) {
    const std::string path = Write(Version22);
    const QByteArray before = Read();
    const int folder = ::open(Folder.path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(PrintClocks(path, Out, Err), 0);
    ::close(folder);
    EXPECT_EQ(Out.str(), "09:20:57 AM\tLondon Dec\n");
    EXPECT_EQ(Read(), before);
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("registry.reg")});
}

TEST_F(PrintClocksTest, MissingFilePrintsNothing) {
    EXPECT_EQ(PrintClocks(Path.toStdString(), Out, Err), 0);
    EXPECT_EQ(Out.str(), "");
    EXPECT_FALSE(QFile::exists(Path));
}

TEST_F(PrintClocksTest, UnreadableFileGivesTheStoresTextAndStatusOne) {
    const std::string path = Write(std::string(Header) + "\"Number of Clocks\"=dwrd:1\n");
    EXPECT_EQ(PrintClocks(path, Out, Err), 1);
    EXPECT_EQ(Out.str(), "");
    EXPECT_NE(Err.str().find("Cannot read the settings file '" + path + "': line 4"), std::string::npos) << Err.str();
}

} // namespace
} // namespace velmora
