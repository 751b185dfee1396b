/*
 * Checks how a typed drive list is turned into the list the shell works with. Plain entries pass
 * through, and a range is replaced by the places it covers, each marked with an asterisk. The
 * tests go from the whole text, with its messages and error code, down to the single steps: the
 * value of a component, the move to the next drive and the clamping of a range end. The fixture
 * catches std::cout, so that messages can be compared as text.
 */
#include "cli/facade/PhysicalDriveList.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "cli/output/ErrorReporter.h"

namespace {

struct Case {
    const char* value;
    const char* list;
    const char* output;  // what the shell prints
};

class PhysicalDriveListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CError::m_nErrorCode = 0;
        // Keeps the real buffer of std::cout while the test's own buffer takes its place.
        m_saved = std::cout.rdbuf(m_output.rdbuf());
    }
    // Must run before m_output is destroyed, or std::cout would go on writing to a buffer that no
    // longer exists.
    void TearDown() override { std::cout.rdbuf(m_saved); }

    std::string takeOutput()
    {
        const std::string text = m_output.str();
        // Emptied after the copy is taken, so that each case sees only its own messages.
        m_output.str("");
        return text;
    }

private:
    std::ostringstream m_output;
    std::streambuf* m_saved = nullptr;
};

TEST_F(PhysicalDriveListTest, RangesBecomeTheirMarkedPlaces)
{
    // Bays run from 0 to 35 within a box, so 1I:1:34-1I:2:1 gives 34, 35, then 0 and 1 of box 2.
    // The start keeps a typed 01, while the places after it are written without padding. 1E counts
    // as 5 and 2I as 2, so 1E:1:1-2I:1:1 stops after its first place. A refused range empties the
    // whole list, and only the first bad range is reported.
    const Case cases[] = {
        {"all", "all", ""},
        {"allunassigned", "allunassigned", ""},
        {"All", "ALL", ""},
        {"all,1I:1:1", "ALL,1I:1:1", ""},
        {"1i:1:1", "1I:1:1", ""},
        {"", "", ""},
        {",,", ",,", ""},
        {"1I:1:1-1I:1:3", "1I:1:1*,1I:1:2*,1I:1:3*", ""},
        {"1I:1:1-1I:1:3,2I:1:1", "1I:1:1*,1I:1:2*,1I:1:3*,2I:1:1", ""},
        {"1I:1:1-1I:1:1", "1I:1:1*", ""},
        {"1:1-1:3", "1:1*,1:2*,1:3*", ""},
        // A box past the eighth ends the range at the last bay of box 8.
        {"8:35-9:1", "8:35*", ""},
        {"1I:1:34-1I:2:1", "1I:1:34*,1I:1:35*,1I:2:0*,1I:2:1*", ""},
        {"1I:1:01-1I:1:03", "1I:1:01*,1I:1:2*,1I:1:3*", ""},
        {"1I:1:00-1I:1:1", "1I:1:0*,1I:1:1*", ""},
        {"1E:1:1-2I:1:1", "1E:1:1*", ""},
        {"31:1:1-31:1:3", "31:1:1*,31:1:2*,31:1:3*", ""},
        {"1I:1:3,1I:1:3-1I:1:3", "1I:1:3,1I:1:3*", ""},
        {"1I:1:3-1I:1:1", "", "\n"
         "Error: The following drive range must be specified in ascending order:\n"
         "       1I:1:3-1I:1:1\n"
         "\n"},
        {"1I:1:1-1I:1:2-1I:1:3", "", "\nError: Invalid physical drive syntax: 1I:1:1-1I:1:2-1I:1:3\n\n"},
        {"1I:1:1-1I:1", "", "\nError: Invalid physical drive syntax: 1I:1:1-1I:1\n\n"},
        {"1I:1:A-1I:1:3", "", "\nError: Invalid physical drive syntax: 1I:1:A-1I:1:3\n\n"},
        {"31:1:1-32:1:3", "",
         "\n"
         "Error: For SwitchBay:PortId:Bay configurations, the beginning and ending\n"
         "       SwitchBay number must be the same: \n"
         "\n"},
        {"5-7", "", "\n"
         "Error: For SwitchBay:PortId:Bay configurations, the beginning and ending\n"
         "       SwitchBay number must be the same: \n"
         "\n"},
        {"5-5", "", "\nError: Invalid physical drive syntax: 5-5\n\n"},
        {"1I:1:3-1I:1:1,1I:1:1-1I:1:2-1I:1:3", "",
         "\n"
         "Error: The following drive range must be specified in ascending order:\n"
         "       1I:1:3-1I:1:1\n"
         "\n"},
    };
    for (const Case& item : cases) {
        // The error code is static and would otherwise stay at 1 after the first refused case.
        CError::m_nErrorCode = 0;
        EXPECT_EQ(parsePhysicalDriveList(item.value), item.list) << item.value;
        EXPECT_EQ(takeOutput(), item.output) << item.value;
        // An empty expected output stands for success, so the expected code follows from its first
        // character.
        EXPECT_EQ(CError::m_nErrorCode, *item.output == '\0' ? 0 : 1) << item.value;
    }
}

// A clamped end stops the walk at the maxima of its form, whatever was typed.
TEST_F(PhysicalDriveListTest, TheWalkStaysInsideTheMaxima)
{
    std::string list = parsePhysicalDriveList("1I:1:1-1I:1:40");
    EXPECT_EQ(list.substr(list.rfind(',') + 1), "1I:1:35*");
    list = parsePhysicalDriveList("1I:1:1-1I:9:1");
    EXPECT_EQ(list.substr(list.rfind(',') + 1), "1I:8:35*");
    // 2E counts as 6, above the highest port of 4, so the walk goes on through 2I:0:0 and ends at
    // 4I:8:35 without reaching an E port.
    list = parsePhysicalDriveList("1I:8:35-2E:1:1");
    EXPECT_NE(list.find(",2I:0:0*,"), std::string::npos);
    EXPECT_EQ(list.substr(list.rfind(',') + 1), "4I:8:35*");
    EXPECT_EQ(list.find("1E"), std::string::npos);
    // Both ends name port 99I, so the port stays although it is above 4; only box and bay are held
    // to 8 and 35.
    list = parsePhysicalDriveList("99I:1:1-99I:99:99");
    EXPECT_EQ(list.substr(list.rfind(',') + 1), "99I:8:35*");
    EXPECT_EQ(takeOutput(), "");
}

TEST_F(PhysicalDriveListTest, ComponentValuesAndSteps)
{
    // The leading digits give the value and an E adds four, so 2E is 6. Text without digits gives
    // 0, and a number too large for an int stops at its maximum.
    EXPECT_EQ(driveComponentValue("1I"), 1);
    EXPECT_EQ(driveComponentValue("2E"), 6);
    EXPECT_EQ(driveComponentValue("12*"), 12);
    EXPECT_EQ(driveComponentValue("X"), 0);
    EXPECT_EQ(driveComponentValue(""), 0);
    EXPECT_EQ(driveComponentValue("99999999999"), 2147483647);
    EXPECT_TRUE(componentNotBelow("1E", "4I"));
    EXPECT_FALSE(componentNotBelow("3", "4I"));

    // This address already stands at its maxima, so there is no next drive, although the end lies
    // further on.
    DriveAddress address{"4I", "8", "35"};
    EXPECT_FALSE(nextDriveInRange(address, {"9", "9", "99"}, {"4", "8", "35"}, LAST_COMPONENT));
    // Bay 35 is the last one, so the bay returns to 0 and the box moves from 1 to 2.
    address = {"1", "35"};
    EXPECT_TRUE(nextDriveInRange(address, {"2", "3"}, {"8", "35"}, LAST_COMPONENT));
    EXPECT_EQ(address, (DriveAddress{"2", "0"}));
    // An empty address, or one with fewer components than the end, yields no step.
    DriveAddress empty;
    EXPECT_FALSE(nextDriveInRange(empty, {}, {}, LAST_COMPONENT));
    DriveAddress mismatched{"1", "1"};
    EXPECT_FALSE(nextDriveInRange(mismatched, {"1", "1", "3"}, {"4", "8", "35"}, LAST_COMPONENT));
}

TEST_F(PhysicalDriveListTest, RangeEndsAreCheckedAndClamped)
{
    struct End {
        DriveAddress address;
        DriveAddress maxima;
        bool passes;
        DriveAddress normalised;
    };
    const DriveAddress port{"4", "8", "35"};
    // A box above 8 becomes box 8 with bay 35, whatever bay was typed: 1I:9:3 ends at 1I:8:35.
    // Zeros and empty components become 0. The first component is not clamped, so 12E stays as it
    // is. A wrong number of components or a sign, as in +2, is refused.
    const End cases[] = {
        {{"1I", "9", "3"}, port, true, {"1I", "8", "35"}},
        {{"1I", "00", ""}, port, true, {"1I", "0", "0"}},
        {{"12E", "1", "1"}, port, true, {"12E", "1", "1"}},
        {{"A1E", "1", "1"}, port, true, {"A1E", "1", "1"}},
        {{"A1E5", "1", "1"}, port, false, {"A1E5", "1", "1"}},
        {{"AE", "1", "1"}, port, true, {"AE", "1", "1"}},
        {{"C7", "1", "1"}, port, true, {"C7", "1", "1"}},
        {{"31", "1", "1"}, {"9", "8", "35"}, true, {"31", "1", "1"}},
        {{"29", "1", "1"}, {"9", "8", "35"}, false, {"29", "1", "1"}},
        {{"1", "2", "3", "4"}, port, false, {"1", "2", "3", "4"}},
        {{"1"}, port, false, {"1"}},
        {{"1", "+2"}, {"8", "35"}, false, {"1", "+2"}},
    };
    for (const End& item : cases) {
        DriveAddress address = item.address;
        EXPECT_EQ(checkRangeEnd(address, item.maxima), item.passes) << item.address.front();
        // A refused address has no defined form, so it is compared only after a pass.
        if (item.passes) {
            EXPECT_EQ(address, item.normalised) << item.address.front();
        }
    }
}

} // namespace
