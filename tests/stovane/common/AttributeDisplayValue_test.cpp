#include "common/AttributeDisplayValue.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "FakeStringMapper.h"
#include "interface/StorageModNames.h"

namespace {

using Common::formatAttributeDisplayValue;
using Common::formatPercentText;
using Common::incrementNumberText;

namespace ArrayController = Interface::StorageMod::ArrayController;
namespace Array = Interface::StorageMod::Array;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
namespace PhysicalDrive = Interface::StorageMod::PhysicalDrive;

constexpr char OTHER_TYPE[] = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";

struct DisplayCase {
    const char* name;
    const char* value;
    const char* deviceType;
    const char* expected;
};

class AttributeDisplayValueTest : public testing::Test {
protected:
    Common::shared_ptr<QVYUDCOMMON::StringMapper> shellMapper = FakeStringMapper::make({
        {Common::string("STR_MB"), Common::string(" MB")},
        {Common::string("STR_DISABLED"), Common::string("Disabled")},
        {Common::string("STR_UNITS_MINUTES"), Common::string(" min")},
        {Common::string("ATTR_VALUE_STATUS_OK"), Common::string("OK")},
    });
    Common::shared_ptr<QVYUDCOMMON::StringMapper> noMapper;

    static void expectDisplays(std::span<const DisplayCase> cases,
                               const Common::shared_ptr<QVYUDCOMMON::StringMapper>& mapper)
    {
        for (const DisplayCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " = '" << c.value << "' on " << c.deviceType);
            const Common::string shown = formatAttributeDisplayValue(Common::string(c.name), Common::string(c.value),
                                                                     Common::string(c.deviceType), mapper);
            EXPECT_EQ(std::string(shown.view()), c.expected);
        }
    }
};

TEST_F(AttributeDisplayValueTest, ConvertsNamedAttributesWithTheShellTable)
{
    const DisplayCase cases[] = {
        {Interface::StorageMod::StorageSystem::ATTR_NAME_BOX_NAME, "STR_MB", OTHER_TYPE, "STR_MB"},
        {LogicalDrive::ATTR_NAME_SECTORS, "ATTR_VALUE_STATUS_OK", OTHER_TYPE, "ATTR_VALUE_STATUS_OK"},
        {LogicalDrive::ATTR_NAME_DRIVE_NUMBER, "0", OTHER_TYPE, "1"},
        {LogicalDrive::ATTR_NAME_DRIVE_NUMBER, "", OTHER_TYPE, "1"},
        {ArrayController::ATTR_NAME_IO_SLOT, "4294967295", OTHER_TYPE, "0"},
        {Interface::StorageMod::DriveCage::ATTR_NAME_BUS, "2", OTHER_TYPE, "3"},
        {PhysicalDrive::ATTR_NAME_SCSI_BUS, "7", OTHER_TYPE, "8"},
        {ArrayController::ATTR_NAME_HBA_PORT, "1", OTHER_TYPE, "2"},
        {LogicalDrive::ATTR_NAME_USEABLE_BLOCKS, "1048576", OTHER_TYPE, "512 MB"},
        {LogicalDrive::ATTR_NAME_STRIPE_SIZE, "512", OTHER_TYPE, "256 KB"},
        {Interface::StorageMod::DiskExtent::ATTR_NAME_DISK_EXTENT_SIZE, "3221225472", OTHER_TYPE, "1.5 TB"},
        {PhysicalDrive::ATTR_NAME_TOTAL_BLOCKS, "286749488", PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "146 GB"},
        {PhysicalDrive::ATTR_NAME_TOTAL_BLOCKS, "286749488", OTHER_TYPE, "286749488"},
        {ArrayController::ATTR_NAME_MNP_DELAY, "0", OTHER_TYPE, "Disabled"},
        {ArrayController::ATTR_NAME_MNP_DELAY, "5", OTHER_TYPE, "5  min"},
        {ArrayController::ATTR_NAME_CACHE_SIZE_READ, "262144", OTHER_TYPE, "128 MB"},
        {ArrayController::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, "262144.9", OTHER_TYPE, "128 MB"},
        {ArrayController::ATTR_NAME_CONTROLLER_MEMORY_SIZE, "x", OTHER_TYPE, "0 MB"},
        {LogicalDrive::ATTR_NAME_REBUILD_PERCENT_COMPLETE, "42", OTHER_TYPE, "42%"},
        {PhysicalDrive::ATTR_NAME_ERASE_PERCENT_COMPLETE, "99.6", OTHER_TYPE, "100%"},
        {LogicalDrive::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, "33.3333", OTHER_TYPE, "33.33%"},
        {LogicalDrive::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, "99.987", OTHER_TYPE, "99.99%"},
        {LogicalDrive::ATTR_NAME_EXPAND_PERCENT_COMPLETE, "done", OTHER_TYPE, "0%"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK", OTHER_TYPE, "OK"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_UNKNOWN", OTHER_TYPE, "ATTR_VALUE_STATUS_UNKNOWN"},
    };
    expectDisplays(cases, shellMapper);
}

TEST_F(AttributeDisplayValueTest, FreeSpaceOfAnArrayIsRoundedWholeMegabytes)
{
    const DisplayCase cases[] = {
        {Array::ATTR_NAME_FREE_BLOCKS, "30720", Array::ATTR_VALUE_TYPE_ARRAY, "15  MB"},
        {Array::ATTR_NAME_FREE_BLOCKS, "30719", Array::ATTR_VALUE_TYPE_ARRAY, "0  MB"},
        {Array::ATTR_NAME_FREE_BLOCKS, "2097152", Array::ATTR_VALUE_TYPE_ARRAY, "1024  MB"},
        {Array::ATTR_NAME_FREE_BLOCKS, "2098175", Array::ATTR_VALUE_TYPE_ARRAY, "1025  MB"},  // 1024.4995 MB
        {Array::ATTR_NAME_FREE_BLOCKS, "2098153", Array::ATTR_VALUE_TYPE_ARRAY, "1024  MB"},  // 1024.4897 MB
        {Array::ATTR_NAME_FREE_BLOCKS, "", Array::ATTR_VALUE_TYPE_ARRAY, "0  MB"},
        {Array::ATTR_NAME_FREE_BLOCKS, "9007199254740992", Array::ATTR_VALUE_TYPE_ARRAY, "4398046511104  MB"},
        {Array::ATTR_NAME_FREE_BLOCKS, "30719", OTHER_TYPE, "0 MB"},
        {Array::ATTR_NAME_FREE_BLOCKS, "4194304", OTHER_TYPE, "2.0 GB"},
    };
    expectDisplays(cases, shellMapper);
}

TEST_F(AttributeDisplayValueTest, WithoutAMapperValuesStayAndKeysStandForTheirTexts)
{
    const DisplayCase cases[] = {
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK", OTHER_TYPE, "ATTR_VALUE_STATUS_OK"},
        {LogicalDrive::ATTR_NAME_DRIVE_NUMBER, "0", OTHER_TYPE, "1"},
        {ArrayController::ATTR_NAME_MNP_DELAY, "0", OTHER_TYPE, "STR_DISABLED"},
        {ArrayController::ATTR_NAME_MNP_DELAY, "5", OTHER_TYPE, "5 STR_UNITS_MINUTES"},
        {Array::ATTR_NAME_FREE_BLOCKS, "30720", Array::ATTR_VALUE_TYPE_ARRAY, "15 STR_MB"},
    };
    expectDisplays(cases, noMapper);
}

TEST(NumberTextTest, IncrementAndPercent)
{
    EXPECT_EQ(std::string(incrementNumberText(Common::string(" 41 apples")).view()), "42");
    EXPECT_EQ(std::string(formatPercentText(Common::string("45"), 0).view()), "45%");
    EXPECT_EQ(std::string(formatPercentText(Common::string("1e300"), 0).view()), "inf%");
    EXPECT_EQ(std::string(formatPercentText(Common::string("-1e300"), 1).view()), "-inf%");
}

} // namespace
