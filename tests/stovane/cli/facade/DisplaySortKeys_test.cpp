/*
 * Checks the sort keys that order devices in a listing, and the cache behind them that steers
 * under which array a shared spare is placed. The fixture clears that cache and then builds a new
 * machine before each test. A key can depend on the calls made before it, so the order of the
 * expectations within a test matters. Expected keys are written out in full, trailing blanks
 * included.
 */
#include "cli/facade/DisplaySortKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cli/target/CommandTarget.h"
#include "tests/stovane/cli/TargetTestMachine.h"

namespace {

using namespace TargetTest;

// The names the keys start with, as the shell shows them.
const std::string CONTROLLER = "Vantis Tuvell in Slot 1";
// Port, box and bay are padded to five characters, so that 2I:1:5 reads 0002I:00001:00005 and
// plain text order follows the numbers.
constexpr char SPARE[] = "physicaldrive 0002I:00001:00005";

class DisplaySortKeysTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        // The cache lives outside the fixture and would carry placements from an earlier test into
        // this one.
        clearSortKeyCache();
        machine = std::make_unique<Machine>(root);
    }

    // The key of a spare listed under the array.
    static std::string spareKey(const std::string& array)
    {
        // The z sorts after the p of physicaldrive, so a spare comes after the drives that are
        // keyed under the same array.
        return std::string(CONTROLLER) + " " + array + " z" + SPARE + " ";
    }

    std::unique_ptr<Machine> machine;
};

// A spare of two arrays is listed under each in turn, then under the first again.
TEST_F(DisplaySortKeysTest, ASharedSpareIsPlacedUnderEachArrayInTurn)
{
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(getDeviceSortKey(machine->sp, false), spareKey("array 0000A")) << round;
        EXPECT_EQ(getDeviceSortKey(machine->sp, false), spareKey("array 0000B")) << round;
        EXPECT_EQ(getDeviceSortKey(machine->sp, false), spareKey("array 0000A")) << round;
        // Forgets the turn, so that the second round starts at array A again.
        clearSortKeyCache();
    }
    // The result moves on with each call for the spare: array A, array B, then the drive itself.
    // These lines cannot be reordered.
    EXPECT_EQ(labelOf(getDriveSortKey(machine->sp, true)), "A");
    EXPECT_EQ(labelOf(getDriveSortKey(machine->sp, false)), "B");
    EXPECT_EQ(labelOf(getDriveSortKey(machine->sp, false)), "sp");
    EXPECT_EQ(labelOf(getDriveSortKey(machine->a1, false)), "a1");
}

TEST_F(DisplaySortKeysTest, KeysOfEachKindOfDevice)
{
    publish(*machine->ld1, StorageMod::LogicalDrive::ATTR_NAME_DATA_OFFSET, "2000");
    publish(*machine->ld2, StorageMod::LogicalDrive::ATTR_NAME_DATA_OFFSET, "100");
    // Offsets are padded to 31 digits: 100 becomes 27 zeros and 0100. The smaller offset puts ld2
    // before ld1, although its number is higher.
    const std::string zeros(27, '0');
    EXPECT_EQ(getDeviceSortKey(machine->c1, false), CONTROLLER + " P1");
    // Without a serial number the key ends in the blank that would have stood before it.
    machine->c2->UnpublishAttribute(Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER);
    EXPECT_EQ(getDeviceSortKey(machine->c2, false), "Vantis Tuvell in Slot 2 ");
    EXPECT_EQ(getDeviceSortKey(machine->arrayA, false), CONTROLLER + " array 0000A array 0000A ");
    EXPECT_EQ(getDeviceSortKey(machine->ld1, false),
              CONTROLLER + " array 0000A array 0000A " + zeros + "2000logicaldrive 00001 ");
    EXPECT_EQ(getDeviceSortKey(machine->ld2, false),
              CONTROLLER + " array 0000A array 0000A " + zeros + "0100logicaldrive 00002 ");
    EXPECT_LT(getDeviceSortKey(machine->ld2, false), getDeviceSortKey(machine->ld1, false));
    EXPECT_EQ(getDeviceSortKey(machine->a1, false),
              CONTROLLER + " array 0000A physicaldrive 0001I:00001:00001 ");
    EXPECT_EQ(getDeviceSortKey(machine->u1, false),
              CONTROLLER + " physicaldrive 0002I:00001:00006 physicaldrive 0002I:00001:00006 ");
    EXPECT_EQ(getDeviceSortKey(machine->s1, false), "zEnclosure SEP (Model VANTIS JBOD 12G) ");
    EXPECT_EQ(getDeviceSortKey(machine->s1, true), "zEnclosure SEP (Model VANTIS JBOD 12G) ");
    // With the flag set, AAA takes the place of the array label. Capitals sort before lower case,
    // so these keys come before those with "array".
    EXPECT_EQ(getDeviceSortKey(machine->a1, true),
              CONTROLLER + " AAA physicaldrive 0001I:00001:00001 physicaldrive 0001I:00001:00001 ");
    EXPECT_EQ(getDeviceSortKey(machine->u1, true), CONTROLLER + " physicaldrive 0002I:00001:00006 physicaldrive 0002I:00001:00006 ");
}

// A drive target restricted to one array keeps the spare it shares with another array
// under the targeted one.
TEST_F(DisplaySortKeysTest, ADriveTargetPlacesItsSpareUnderItsArray)
{
    CTarget target(&std::cout);
    target.setTarget("controller slot=1 array B physicaldrive all", TargetList{}, false, false, "show");
    EXPECT_EQ(labels(target.m_devices), (std::vector<std::string>{"b1", "b2", "sp"}));
    EXPECT_EQ(target.m_arrayLabel, "B");
    // Setting the target already placed the spare under array B. Clearing the cache forgets this,
    // and the next key starts at array A.
    EXPECT_EQ(getDeviceSortKey(machine->sp, false), spareKey("array 0000B"));
    clearSortKeyCache();
    EXPECT_EQ(getDeviceSortKey(machine->sp, false), spareKey("array 0000A"));
}

// The shell clears the cache through its service table.
TEST_F(DisplaySortKeysTest, TheShellClearsThroughItsServices)
{
    recordSparePlacement(machine->sp, machine->arrayA);
    ShellServices::services().clearSortKeyCache();
    EXPECT_EQ(getDeviceSortKey(machine->sp, false), spareKey("array 0000A"));
}

} // namespace
