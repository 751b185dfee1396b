#include <gtest/gtest.h>

#include <algorithm>

#include "common/BootUtils.h"
#include "core/OperationContext.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/ReadArrayControllerBootableStatus.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"
#include "tests/stovane/common/FakeSystemEVLibrary.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"

namespace {

namespace Names = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace ArrayNames = Interface::StorageMod::Array;
using ReadsTest::ControllerTree;
using ReadsTest::publish;
using ReadsTest::textOf;

Common::shared_ptr<SchemaTest::Plain> addDevice(Core::Device& parent, const char* key, const char* type, const char* typeName,
                                                const char* typeValue)
{
    auto device = SchemaTest::Attach(parent, SchemaTest::Make<SchemaTest::Plain>(key));
    publish(*device, Interface::MAVEMod::Device::ATTR_NAME_TYPE, type);
    if (typeValue != nullptr)
        publish(*device, typeName, typeValue);
    return device;
}

TEST(LogicalDriveCounts, CountsDataAndCacheLogicalDrivesAndCacheArraysAtAnyDepth)
{
    ControllerTree tree;
    auto data = addDevice(*tree.controller, "A", ArrayNames::ATTR_VALUE_TYPE_ARRAY, ArrayNames::ATTR_NAME_ARRAY_TYPE, "ATTR_VALUE_ARRAY_TYPE_DATA");
    auto cache = addDevice(*tree.controller, "B", ArrayNames::ATTR_VALUE_TYPE_ARRAY, ArrayNames::ATTR_NAME_ARRAY_TYPE,
                           ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE);
    addDevice(*tree.controller, "C", ArrayNames::ATTR_VALUE_TYPE_ARRAY, ArrayNames::ATTR_NAME_ARRAY_TYPE, nullptr);
    addDevice(*data, "1", DriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE,
              DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA);
    addDevice(*data, "2", DriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE,
              DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA);
    addDevice(*data, "3", DriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE,
              DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY);
    addDevice(*data, "4", DriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, nullptr);
    addDevice(*cache, "5", DriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE,
              DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE);
    Operations::ReadArrayControllerInfo::publishLogicalDriveCounts(*tree.controller);
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT), "2");
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CACHE_ARRAY_COUNT), "1");
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT), "1");
}

// The boot-controller order of the machine and the process's copy of it, put back after each test.
class BootableStatusTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        std::fill(std::begin(Common::BootUtils::m_records), std::end(Common::BootUtils::m_records), 0);
        Common::BootUtils::m_recordsLength = 0;
        Common::BootUtils::m_bRecordsValid = false;
    }

    void firstRecord(std::uint32_t identifier, std::uint8_t slot)
    {
        library.variables["TQHORD"] = {static_cast<std::uint8_t>(identifier >> 24), static_cast<std::uint8_t>(identifier >> 16),
                                       static_cast<std::uint8_t>(identifier >> 8), static_cast<std::uint8_t>(identifier), slot, 0, 0, 1};
    }

    std::optional<std::string> bootState(const char* slot, const char* subsystemId)
    {
        ControllerTree tree;
        publish(*tree.controller, Names::ATTR_NAME_SLOT, slot);
        publish(*tree.controller, Names::ATTR_NAME_SUBSYSTEM_ID, subsystemId);
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::ReadArrayControllerBootableStatus);
        EXPECT_TRUE(tree.controller->PerformOperation(operation).IsSuccess());
        return textOf(*tree.controller, Names::ATTR_NAME_IS_BOOT_CONTROLLER);
    }

    FakeSystemEVLibrary library;
};

TEST_F(BootableStatusTest, TheFirstRecordMustMatchSlotAndSubsystemId)
{
    firstRecord(0x0E114070, 3);
    EXPECT_EQ(bootState("3", "236011632"), Names::ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE);
    EXPECT_EQ(bootState("4", "236011632"), Names::ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE);
    EXPECT_EQ(bootState("3", "236011633"), Names::ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE);
}

TEST_F(BootableStatusTest, OneModelCarriesASuffixOnItsSlotText)
{
    firstRecord(236011677, 3);
    EXPECT_EQ(bootState("31", "236011677"), Names::ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE);
    EXPECT_EQ(bootState("3", "236011677"), Names::ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE);
    firstRecord(0x0E114070, 31);
    reset();
    EXPECT_EQ(bootState("31", "236011632"), Names::ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE);
}

TEST_F(BootableStatusTest, WithoutRecordsNoControllerBoots)
{
    EXPECT_EQ(bootState("3", "236011632"), Names::ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE);
}

TEST_F(BootableStatusTest, TheFilterWantsSlotAndSubsystemIdAndVariableAccess)
{
    namespace Reason = Interface::MAVEMod::UnavailableOperationReason;
    Operations::ReadArrayControllerBootableStatus operation;
    const auto reason = [&](Core::Device& device) {
        Common::shared_ptr<Core::Device> self = device.GetSharedPtr();
        const Core::FilterReturn answer = operation.GetFilter()->Apply(self);
        return answer.m_available ? std::string("available") : std::string(answer.GetValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON).c_str());
    };
    ControllerTree tree;
    publish(*tree.controller, Names::ATTR_NAME_SLOT, "3");
    EXPECT_EQ(reason(*tree.controller), Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    publish(*tree.controller, Names::ATTR_NAME_SUBSYSTEM_ID, "1");
    EXPECT_EQ(reason(*tree.controller), "available");
    publish(*tree.controller, Names::ATTR_NAME_CABINET, "1");
    EXPECT_EQ(reason(*tree.controller), Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    tree.controller->UnpublishAttribute(Names::ATTR_NAME_CABINET);
    publish(*tree.controller, Names::ATTR_NAME_SLOT, Names::ATTR_VALUE_SLOT_UNKNOWN);
    EXPECT_EQ(reason(*tree.controller), Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    library.supported = false;
    EXPECT_EQ(reason(*tree.controller), Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_SUPPORTED);
}

} // namespace
