/*
 * Exercises four settings of logical drives that differ in how they treat several targets. The
 * label and reenable try each target and collect the errors, the refresh stops at the first
 * failure, and the number accepts just one target. Tests offer an operation on chosen devices,
 * start the handler with run() or call(), and compare the text and the performs log. That log
 * starts empty for each run or call, so a comparison covers only the latest one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cli/modify/ModifyDriveHandlers.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DriveReadNames.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"
#include "support/RefusalTexts.h"

// logicaldrivelabel, number, reenable and ldrefresh on the test model: the argument each
// sends, the number's range and its controller's limit, and the target rules of each.
namespace {

using namespace ModifyTest;
namespace ConfigVolume = Interface::ConfigMod::LogicalDrive;
namespace Volume = Interface::StorageMod::LogicalDrive;

constexpr const char* LABEL = ConfigVolume::OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME;
constexpr const char* REORDER = ConfigVolume::OPERATION_WRITE_REORDER_LOGICAL_DRIVE;
constexpr const char* REENABLE = ConfigVolume::OPERATION_WRITE_REENABLE_LOGICAL_DRIVE;
constexpr const char* REFRESH = Interface::DiagnosticMod::Array::OPERATION_WRITE_REFRESH_LOGICAL_DRIVES;

using TestSupport::FORCED_REFUSAL;
using TestSupport::UNSUPPORTED;
using TestSupport::INCOMPLETE;
const std::string NOT_A_LOGICAL_DRIVE = "\nError: The specified target must be a logicaldrive.\n\n";

std::string syntaxError(const std::string& command, const std::string& word)
{
    return "\nCommand Line Entered: \n   " + command + "\n\nError: \"" + word + "\"  See help for usage.\n\n";
}

Perform labelled(const std::string& device, const std::string& label)
{
    return performed(device, LABEL, {{Volume::ATTR_NAME_LOGICAL_DRIVE_NAME, label}});
}

// number is the value as sent, one less than what the user types: number=32 is logged as "31".
Perform renumbered(const std::string& number)
{
    return performed("ld1", REORDER, {{Volume::ATTR_NAME_DRIVE_NUMBER, number}});
}

using IdentityTest = ModifyFixture;

TEST_F(IdentityTest, TheLabelGoesToEveryLogicalDriveAsTyped)
{
    const DevicePtr ld3 = addLogicalDrive(model->arrayA, "ld3", 2, "600508B1001C0003");
    offer(model->ld1, LABEL);
    // ld2 offers no label operation and the one of ld3 fails. Both errors are printed and neither
    // ends the loop; ld3 is in the log because a failed operation was still sent.
    offer(ld3, LABEL).status = Result::ATTR_VALUE_STATUS_FAILURE;
    EXPECT_EQ(
        call(Modify::handleLogicalDriveLabel, {model->ld1, model->ld2, ld3}, {{"logicaldrivelabel", "Mixed Case"}}),
        UNSUPPORTED + INCOMPLETE);
    EXPECT_EQ(performs, (PerformLog{labelled("ld1", "Mixed Case"), labelled("ld3", "Mixed Case")}));
    // An empty label is not a missing one: it is sent as an empty argument.
    EXPECT_EQ(call(Modify::handleLogicalDriveLabel, {model->ld1}, {{"logicaldrivelabel", ""}}), "");
    EXPECT_EQ(performs, PerformLog{labelled("ld1", "")});
}

TEST_F(IdentityTest, TheLabelRefusesAWrongTargetAndLeftovers)
{
    // With the operation on offer, the refusals can only come from the target and leftover checks.
    // The last run shows that the same label goes through once both are satisfied.
    offer(model->ld1, LABEL);
    EXPECT_EQ(run("controller slot=1 modify logicaldrivelabel=Data"), NOT_A_LOGICAL_DRIVE);
    EXPECT_EQ(run("controller slot=1 logicaldrive 1 modify logicaldrivelabel=Data raid=5"),
              syntaxError("controller slot=1 logicaldrive 1 modify logicaldrivelabel=Data raid=5", "raid"));
    EXPECT_EQ(performs, PerformLog{});
    EXPECT_EQ(run("controller slot=1 logicaldrive 1 modify logicaldrivelabel=Data"), "");
    EXPECT_EQ(performs, PerformLog{labelled("ld1", "Data")});
}

// After the shell has reported a syntax error, the label is checked but not written.
TEST_F(IdentityTest, NoLabelIsWrittenAfterASyntaxError)
{
    offer(model->ld1, LABEL);
    // With this flag set, ld1 passes without output and without a log entry, while ld2, which
    // offers no label operation, still gets its error.
    utils().m_syntaxError = true;
    EXPECT_EQ(call(Modify::handleLogicalDriveLabel, {model->ld1, model->ld2}, {{"logicaldrivelabel", "Data"}}),
              UNSUPPORTED);
    EXPECT_EQ(performs, PerformLog{});
}

struct NumberCase {
    const char* name;
    const char* parameters;
    std::string output;
    const char* sent; // nullptr: nothing runs
};

void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }

class NumberValues : public IdentityTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberValues, CountFromOneUpToTheLimit)
{
    const NumberCase& c = GetParam();
    offer(model->ld1, REORDER);
    EXPECT_EQ(run(std::string("controller slot=1 logicaldrive 1 modify ") + c.parameters), c.output);
    EXPECT_EQ(performs, c.sent == nullptr ? PerformLog{} : PerformLog{renumbered(c.sent)});
}

const std::string OUT_OF_RANGE = "\nError: Value must be between 1 and 32\n\n";

// The number typed counts from one, the number sent from zero, so 1 becomes 0 and 32 becomes 31.
// Characters after the digits are ignored: 5x is read as 5 and sent as 4. 4294967297 is 2^32 + 1
// and would turn into a valid 1 if it were cut to 32 bits. Text without a leading number, the
// question mark included, gets the range error. A leftover is reported before the range, in a
// shorter text than syntaxError() builds.
INSTANTIATE_TEST_SUITE_P(Number, NumberValues,
                         ::testing::Values(NumberCase{"One", "number=1", "", "0"},
                                           NumberCase{"TheLimit", "number=32", "", "31"},
                                           NumberCase{"DigitsUpToTheFirstOtherCharacter", "number=5x", "", "4"},
                                           NumberCase{"AboveTheLimit", "number=33", OUT_OF_RANGE, nullptr},
                                           NumberCase{"Zero", "number=0", OUT_OF_RANGE, nullptr},
                                           NumberCase{"Negative", "number=-1", OUT_OF_RANGE, nullptr},
                                           NumberCase{"PastThirtyTwoBitsDoesNotWrap", "number=4294967297", OUT_OF_RANGE, nullptr},
                                           NumberCase{"NoQuery", "number=?", OUT_OF_RANGE, nullptr},
                                           NumberCase{"NotANumber", "number=abc", OUT_OF_RANGE, nullptr},
                                           NumberCase{"LeftoverBeforeTheRange", "number=0 raid=5",
                                                      "\nError: Syntax error at \"raid\"\n\n", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IdentityTest, TheControllersLogicalDriveLimitReplaces32)
{
    offer(model->ld1, REORDER);
    // The limit is published as a 16-bit number. Both the accepted values and the upper bound in
    // the message follow it; the 32 of the other tests applies when no limit is published.
    model->c1->PublishPrivateAttribute(Core::PrivateAttribute(Common::string(Controller::ATTR_NAME_MAX_LOGICAL_VOLUMES),
                                                              Common::Any(std::uint16_t{8})));
    EXPECT_EQ(run("controller slot=1 logicaldrive 1 modify number=9"), "\nError: Value must be between 1 and 8\n\n");
    EXPECT_EQ(run("controller slot=1 logicaldrive 1 modify number=8"), "");
    EXPECT_EQ(performs, PerformLog{renumbered("7")});
}

// The range comes before the number of targets, and that before the operation.
TEST_F(IdentityTest, TheNumberTakesOneTargetThatOffersTheReorder)
{
    offer(model->ld1, REORDER);
    // Each call breaks one rule less than the one before: 40 with two targets fails on the range,
    // 1 with two targets on their count, and ld2 alone on the operation it does not offer.
    EXPECT_EQ(call(Modify::handleLogicalDriveNumber, {model->ld1, model->ld2}, {{"number", "40"}}), OUT_OF_RANGE);
    EXPECT_EQ(call(Modify::handleLogicalDriveNumber, {model->ld1, model->ld2}, {{"number", "1"}}),
              "\nError: Must specify only one device for this operation.\n\n");
    EXPECT_EQ(call(Modify::handleLogicalDriveNumber, {model->ld2}, {{"number", "1"}}), UNSUPPORTED);
    EXPECT_EQ(performs, PerformLog{});
    // Now that it is offered, the operation is sent and fails, so it is logged with 2 - 1 = 1 and
    // reported as incomplete.
    offer(model->ld2, REORDER).status = Result::ATTR_VALUE_STATUS_FAILURE;
    EXPECT_EQ(call(Modify::handleLogicalDriveNumber, {model->ld2}, {{"number", "2"}}), INCOMPLETE);
    EXPECT_EQ(performs, (PerformLog{performed("ld2", REORDER, {{Volume::ATTR_NAME_DRIVE_NUMBER, "1"}})}));
}

TEST_F(IdentityTest, ReenableNeedsForcedBeforeAnythingElse)
{
    offer(model->ld1, REENABLE);
    // The target is a controller, which is wrong as well, yet only the missing consent is
    // reported.
    EXPECT_EQ(run("controller slot=1 modify reenable"), FORCED_REFUSAL);
    EXPECT_EQ(performs, PerformLog{});
}

// Each target is checked on its own; further parameters stay unread.
TEST_F(IdentityTest, ReenableTriesEveryTarget)
{
    offer(model->ld1, REENABLE);
    // The last argument is the consent that forced gives. c1 and ld2 each add their error without
    // keeping ld1 from being reenabled, and raid=5 causes no leftover error.
    EXPECT_EQ(
        call(Modify::handleReenable, {model->c1, model->ld1, model->ld2}, {{"reenable", ""}, {"raid", "5"}}, true),
        NOT_A_LOGICAL_DRIVE + UNSUPPORTED);
    EXPECT_EQ(performs, PerformLog{performed("ld1", REENABLE)});
}

TEST_F(IdentityTest, RefreshRunsOnEveryArrayThroughTheRunner)
{
    const DevicePtr arrayB = addArray(model->c1, "B", 1, "B");
    offer(model->arrayA, REFRESH);
    EXPECT_EQ(call(Modify::handleLogicalDriveRefresh, {model->arrayA}, {{"ldrefresh", ""}, {"raid", "5"}}), "");
    EXPECT_EQ(performs, PerformLog{performed("A", REFRESH)});
    // B offers no refresh, and that ends the call before A, which would accept it, is reached.
    EXPECT_EQ(call(Modify::handleLogicalDriveRefresh, {arrayB, model->arrayA}, {{"ldrefresh", ""}}), UNSUPPORTED);
    EXPECT_EQ(performs, PerformLog{});
    EXPECT_EQ(call(Modify::handleLogicalDriveRefresh, {model->ld1}, {{"ldrefresh", ""}}),
              "\nError: The specified target must be an array.\n\n");
}

} // namespace
