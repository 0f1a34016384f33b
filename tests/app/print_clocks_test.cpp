/*
 * Checks the text of the saved clocks at two levels. SavedClockTexts gets a registry held in
 * memory and a fixed reading, and its time and info texts are compared with a table. PrintClocks
 * then runs on files in a temporary folder, with a fake clock installed as the process-wide source
 * and string streams for output and errors. Both run without a QCoreApplication, which a global
 * test environment asserts before the first test and after the last.
 */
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

#include "clock_set_file.h"
#include "fake_clock.h"
#include "platform/clock_reading.h"
#include "store/memory_registry_backend.h"
#include "store/registry_text.h"
#include "test_data.h"

namespace velmora {
namespace {

// Printing needs no application object: this program makes none, so that a print that reached
// for a widget, a font or a platform plugin would fail here.
class NoApplication : public testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(QCoreApplication::instance(), nullptr); }
    void TearDown() override { ASSERT_EQ(QCoreApplication::instance(), nullptr); }
};

// Registered while globals are initialised, before the tests run. GoogleTest takes ownership of
// the object, so it must not be deleted here.
[[maybe_unused]] testing::Environment* const NoApplicationAtAll = testing::AddGlobalTestEnvironment(new NoApplication);

} // namespace

namespace {

using test::ClockSetFile;
using test::LondonClock;
using test::NewYorkClock;

// Tuesday 15 December 2026, 09:20:57 local time on a machine at UTC; and a summer day.
const engine::ClockReading Winter{2026, 12, 15, 2, 9, 20, 57, 0, 0};
// The fourth number is the day of the week, 3 for Wednesday, and has to agree with the date.
const engine::ClockReading Summer{2026, 7, 15, 3, 9, 20, 57, 0, 0};

// Text is a whole registry file, and Lines holds the expected time text and info line of each
// clock, in the order of the set.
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
    // Must stop the test on a mismatch, because the loop indexes row.Lines by the position in
    // texts.
    ASSERT_EQ(texts.size(), row.Lines.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].TimeText, row.Lines[i].first) << i;
        EXPECT_EQ(texts[i].InfoLine, row.Lines[i].second) << i;
    }
}

// Has no "Hour24" or "ShowSeconds" value. The expected "09:20:57 AM" shows what stands in for
// them: a twelve-hour clock with seconds.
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

// The readings are 09:20:57 at UTC. In winter New York is five hours behind, 04:20 AM; in summer
// both cities are an hour further on, 10:20:57 and 05:20 AM.
INSTANTIATE_TEST_SUITE_P(
    Sets, SavedClockTextsTest,
    testing::Values(
        SetRow{"TwoClocksInWinter",
               ClockSetFile({LondonClock(), NewYorkClock()}),
               Winter,
               {{"09:20:57", "Tuesday, December 15, 2026, (GMT) London"}, {"04:20 AM", "Tuesday in New York"}}},
        SetRow{"DaylightSavingInSummer",
               ClockSetFile({LondonClock(), NewYorkClock()}),
               Summer,
               {{"10:20:57", "Wednesday, July 15, 2026, (GMT) London"}, {"05:20 AM", "Wednesday in New York"}}},
        SetRow{
            "HiddenSetPrintsToo", ClockSetFile({NewYorkClock()}, true), Winter, {{"04:20 AM", "Tuesday in New York"}}},
        SetRow{"NoSettingsNoClocks", "REGEDIT4\n", Winter, {}},
        SetRow{"EarlierVersionCarriedOverInMemory", Version22, Winter, {{"09:20:57 AM", "London Dec"}}}),
    [](const testing::TestParamInfo<SetRow>& row) { return std::string(row.param.Name); });

test::ClockText OutsideTheList() {
    test::ClockText clock = NewYorkClock();
    clock.TimeZone = 255;
    return clock;
}

TEST(SavedClockTextsFailureTest, ZoneOutsideTheListFailsAsTheStartUpDoes) {
    store::MemoryRegistryBackend backend(store::ParseRegistryText(ClockSetFile({OutsideTheList()})));
    // The exception has to leave SavedClockTexts: a bad zone is not skipped or shown with some
    // other time.
    EXPECT_THROW(SavedClockTexts(backend, Winter), std::out_of_range);
}

class PrintClocksTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        // The source is a global pointer to a member of this fixture, so TearDown must put the
        // previous one back before the fixture is destroyed.
        Previous = platform::SetClockSource(&Clock);
    }
    void TearDown() override { platform::SetClockSource(Previous); }

    // Returns the path in the form PrintClocks takes. The file is closed, and so flushed, when the
    // function returns.
    std::string Write(const std::string& text) {
        QFile file(Path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return Path.toStdString();
    }
    // A missing file and an empty one both give an empty array.
    QByteArray Read() const {
        QFile file(Path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir Folder;
    // Initialised from Folder, which must therefore stay declared before it.
    QString Path = Folder.path() + QStringLiteral("/registry.reg");
    test::FakeClock Clock{Winter}; // PrintClocks reads the clock source as the clock windows do
    platform::ClockSource* Previous = nullptr;
    std::ostringstream Out;
    std::ostringstream Err;
};

TEST_F(PrintClocksTest, PrintsOneTabSeparatedLinePerClock) {
    const std::string path = Write(ClockSetFile({LondonClock(), NewYorkClock()}));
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
    // A flock lock belongs to the open file description, so it would also stop a second open of
    // the folder within this same process. A print that waited for it would hang the test.
    ASSERT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(PrintClocks(path, Out, Err), 0);
    ::close(folder);
    EXPECT_EQ(Out.str(), "09:20:57 AM\tLondon Dec\n");
    EXPECT_EQ(Read(), before);
    // Hidden files are listed too, so a lock file or temporary file with a leading dot would be
    // noticed.
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("registry.reg")});
}

// The set the end-to-end checks start from (tests/data) is the builder's London and New York: what
// the checks expect of it holds for the clocks these tests know.
TEST_F(PrintClocksTest, TheEndToEndSetIsTheBuildersTwoClocks) {
    EXPECT_EQ(PrintClocks(test::TestDataPath("two_clocks.reg"), Out, Err), 0);
    EXPECT_EQ(Out.str(), "09:20:57\tTuesday, December 15, 2026, (GMT) London\n04:20 AM\tTuesday in New York\n");
    EXPECT_EQ(Err.str(), "");
}

TEST_F(PrintClocksTest, MissingFilePrintsNothing) {
    // Nothing was written to Path, so the file does not exist. That counts as an empty set, status
    // 0, and reading must not create the file.
    EXPECT_EQ(PrintClocks(Path.toStdString(), Out, Err), 0);
    EXPECT_EQ(Out.str(), "");
    EXPECT_FALSE(QFile::exists(Path));
}

TEST_F(PrintClocksTest, UnreadableFileGivesTheStoresTextAndStatusOne) {
    const std::string path =
        Write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4]\n\"Number of Clocks\"=dwrd:1\n");
    EXPECT_EQ(PrintClocks(path, Out, Err), 1);
    EXPECT_EQ(Out.str(), "");
    EXPECT_NE(Err.str().find("Cannot read the settings file '" + path + "': line 4"), std::string::npos) << Err.str();
}

} // namespace
} // namespace velmora
