/*
 * Checks how failures reach the user: the message gets its closing full stop, goes to the error
 * sink as a title and text, and is printed to standard error. The fixture swaps in a sink that
 * records each box in Boxes, so no test opens a real one. Guarded and ShowStartupFailure are
 * checked through the same sink.
 */
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace velmora::platform {
namespace {

struct Box {
    std::string Title;
    std::string Text;
    friend bool operator==(const Box&, const Box&) = default;
};

class ErrorBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // fixture is destroyed.
        Previous = SetErrorSink([this](const std::string& title, const std::string& text) {
            Boxes.push_back({title, text});
        });
    }
    void TearDown() override { SetErrorSink(Previous); }

    std::vector<Box> Boxes;
    ErrorSink Previous;
};

struct FullStopRow {
    const char* Name;
    std::string Message;
    std::string Text;
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in place of a dump
// of its bytes.
void PrintTo(const FullStopRow& row, std::ostream* out) {
    *out << row.Name;
}

class FullStopRuleTest : public ErrorBoxTest, public ::testing::WithParamInterface<FullStopRow> {};

TEST_P(FullStopRuleTest, BoxTextAndStandardError) {
    testing::internal::CaptureStderr();
    ShowErrorBox(GetParam().Message);
    // The capture ends before the first assertion, since an ASSERT that returned earlier would
    // leave standard error redirected.
    const std::string printed = testing::internal::GetCapturedStderr();

    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], (Box{"Velmora", GetParam().Text}));
    EXPECT_EQ(printed, "Velmora: " + GetParam().Text + "\n");
}

// Only a full stop as the last character counts: "Bad value 1.5" still gets one, and "Out of
// range!" becomes "Out of range!.". An empty message still produces a box, with empty text.
INSTANTIATE_TEST_SUITE_P(Messages, FullStopRuleTest,
                         ::testing::Values(FullStopRow{"PlainMessageGetsAFullStop", "Tick failed", "Tick failed."},
                                           FullStopRow{"FullStopNotDoubled", "Registry is locked.",
                                                       "Registry is locked."},
                                           FullStopRow{"InnerFullStopDoesNotCount", "Bad value 1.5", "Bad value 1.5."},
                                           FullStopRow{"OtherPunctuationGetsOne", "Out of range!", "Out of range!."},
                                           FullStopRow{"EmptyStaysEmpty", "", ""}),
                         [](const ::testing::TestParamInfo<FullStopRow>& row) { return std::string(row.param.Name); });

TEST_F(ErrorBoxTest, GuardedReportsTheFailureAndStopsIt) {
    Guarded([] { throw std::runtime_error("Clock list is empty"); });
    // A thrown int carries no message, so the fallback text is reported, and the exception still
    // does not leave Guarded.
    Guarded([] { throw 42; });
    bool ran = false;
    Guarded([&] { ran = true; });

    EXPECT_TRUE(ran);
    // Comparing the whole list also shows that the successful call added no box.
    EXPECT_EQ(Boxes, (std::vector<Box>{{"Velmora", "Clock list is empty."}, {"Velmora", "Unknown failure."}}));
}

TEST_F(ErrorBoxTest, StartupFailureNamesProgramAndFailure) {
    testing::internal::CaptureStderr();
    ShowStartupFailure("Cannot read settings");
    const std::string printed = testing::internal::GetCapturedStderr();

    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Title, "Application Error");
    EXPECT_NE(Boxes[0].Text.find("Velmora"), std::string::npos);
    EXPECT_NE(Boxes[0].Text.find("Cannot read settings."), std::string::npos);
    EXPECT_NE(printed.find(Boxes[0].Text), std::string::npos);
}

TEST(CurrentExceptionMessageTest, OutsideACatchIsUnknown) {
    // No full stop here: it is added when the box is shown.
    EXPECT_EQ(CurrentExceptionMessage(), "Unknown failure");
}

TEST(ErrorSinkTest, SetReturnsThePrevious) {
    int calls = 0;
    const ErrorSink original = SetErrorSink([&](const std::string&, const std::string&) { ++calls; });
    // Puts the original sink back and returns the counting one; calling that copy proves which
    // sink was returned.
    const ErrorSink mine = SetErrorSink(original);
    ASSERT_TRUE(mine);
    mine("t", "x");
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace velmora::platform
