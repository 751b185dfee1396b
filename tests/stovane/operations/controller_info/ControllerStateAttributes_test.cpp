#include <gtest/gtest.h>

#include "payload_layouts/ControllerLayouts.h"
#include "interface/ControllerReadNames.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"
#include "schema/StorageSystem.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"

namespace {

namespace Names = Interface::StorageMod::ArrayController;
using Operations::ReadArrayControllerInfo;
using ReadsTest::ControllerStub;
using ReadsTest::ControllerTree;
using ReadsTest::textOf;

struct DisabledConfigCase {
    std::uint8_t swapped;
    std::uint8_t moreSwapped;
    std::uint16_t yetMoreSwapped;
    const char* status;
};

TEST(DisabledConfigStatus, TheLastGroupThatAppliesGivesTheReason)
{
    const DisabledConfigCase cases[] = {
        {0x00, 0x00, 0x0000, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK},
        {0x04, 0x00, 0x0000, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG},
        {0x24, 0x00, 0x0000, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED},
        {0xE0, 0x00, 0x0000, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED},
        {0x40, 0x00, 0x0000, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_PDRIVES_REACHED},
        {0x80, 0x00, 0x0000, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_NOT_BACKWARDS_COMPATIBLE},
        {0x80, 0x10, 0x0000, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_PARITY_RAID},
        {0x80, 0x50, 0x0000, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_REDUNDANT_PATHS_NOT_SUPPORTED},
        {0x80, 0x50, 0x0030, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_VOLUME_POS_ON_YPK},
        {0x00, 0x00, 0x0004, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_EXPANDER_FOUND_ON_YPK},
        {0x00, 0x00, 0x0008, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_EXCEEDED_YPK_MAX_VOLUMES},
        {0x00, 0x00, 0x0020, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_YPK_RAID},
        {0x00, 0x00, 0x0040, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_DRIVE_INDEX_ON_YPK},
    };
    for (const DisabledConfigCase& c : cases) {
        ControllerTree tree;
        IDENTIFY_CONTROLLER identify{};
        identify.bSwappedCableFlags = c.swapped;
        identify.bMoreSwappedCableFlags = c.moreSwapped;
        identify.wYetMoreSwappedCableFlags = c.yetMoreSwapped;
        ReadArrayControllerInfo::publishDisabledConfigStatus(*tree.controller, ReadsTest::bytesOf(identify));
        EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS), c.status)
            << int(c.swapped) << " " << int(c.moreSwapped) << " " << c.yetMoreSwapped;
    }
}

TEST(DisabledConfigStatus, UnsupportedSasDrivesIsReplacedButRaid5WithoutCacheIsOnlyAdded)
{
    ControllerTree tree;
    IDENTIFY_CONTROLLER identify{};
    identify.wYetMoreSwappedCableFlags = 0x0600;
    ReadArrayControllerInfo::publishDisabledConfigStatus(*tree.controller, ReadsTest::bytesOf(identify));
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES),
              Names::ATTR_VALUE_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES_TRUE);
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE),
              Names::ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE);
    ReadArrayControllerInfo::publishDisabledConfigStatus(*tree.controller, ReadsTest::bytesOf(IDENTIFY_CONTROLLER{}));
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES),
              Names::ATTR_VALUE_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES_FALSE);
    EXPECT_TRUE(tree.controller->HasAttribute(Names::ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE));
}

struct RedundancyCase {
    const char* name;
    std::uint8_t supported;
    std::uint8_t mode;
    std::uint8_t status;
    std::uint8_t failure;
    std::optional<std::string> redundantState;
    std::optional<std::string> redundancyState;
    std::optional<std::string> redundancyStatus;
};

void PrintTo(const RedundancyCase& c, std::ostream* out) { *out << c.name; }

class RedundancyTest : public ::testing::TestWithParam<RedundancyCase> {};

TEST_P(RedundancyTest, ARemoteControllerShowsItsPairState)
{
    const RedundancyCase& c = GetParam();
    ControllerTree tree(Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, Names::ATTR_VALUE_LOCATION_REMOTE);
    ReadsTest::publish(*tree.controller, Names::ATTR_NAME_REDUNDANT_STATE, "stale");
    ReadsTest::publish(*tree.controller, Names::ATTR_NAME_REDUNDANCY_STATE, "stale");
    ReadsTest::publish(*tree.controller, Names::ATTR_NAME_REDUNDANCY_STATUS, "stale");
    REDUNDANT_CONTROLLER_PARAMETERS reply{};
    reply.bSupportedControllerModes = c.supported;
    reply.bCurrentControllerMode = c.mode;
    reply.bControllerStatus = c.status;
    reply.bRedundantFailureReason = c.failure;
    reply.bSlotControlFlags = 0x03;
    ReadArrayControllerInfo::publishRedundancyAttributes(*tree.controller, ReadsTest::bytesOf(reply));
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_REDUNDANT_STATE), c.redundantState);
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_REDUNDANCY_STATE), c.redundancyState);
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_REDUNDANCY_STATUS), c.redundancyStatus);
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_IO_SLOT), "1");
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_SUPPORTS_DISABLE_OTHER_CONTROLLER),
              (c.supported & 0x04) != 0 ? Names::ATTR_VALUE_SUPPORTS_DISABLE_OTHER_CONTROLLER_TRUE
                                        : Names::ATTR_VALUE_SUPPORTS_DISABLE_OTHER_CONTROLLER_FALSE);
    const bool problem = c.mode != 0 && c.failure != 0;
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CONTROLLER_STATE) ==
                  Names::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_REDUNDANCY_PROBLEM,
              problem);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RedundancyTest,
    ::testing::Values(
        RedundancyCase{"NoModeClearsEverything", 0x04, 0x00, 0x00, 3, std::nullopt, std::nullopt, std::nullopt},
        RedundancyCase{"StandbyBeforePrimary", 0x00, 0x03, 0x00, 0, Names::ATTR_VALUE_REDUNDANT_STATE_STANDBY, std::nullopt,
                       Names::ATTR_VALUE_REDUNDANCY_STATUS_OK},
        RedundancyCase{"PreferredActive", 0x00, 0x01, 0x04, 0, Names::ATTR_VALUE_REDUNDANT_STATE_ACTIVE, std::nullopt,
                       Names::ATTR_VALUE_REDUNDANCY_STATUS_OK},
        RedundancyCase{"Primary", 0x00, 0x02, 0x04, 0, Names::ATTR_VALUE_REDUNDANT_STATE_PRIMARY, std::nullopt,
                       Names::ATTR_VALUE_REDUNDANCY_STATUS_OK},
        RedundancyCase{"Secondary", 0x00, 0x02, 0x00, 0, Names::ATTR_VALUE_REDUNDANT_STATE_SECONDARY, std::nullopt,
                       Names::ATTR_VALUE_REDUNDANCY_STATUS_OK},
        RedundancyCase{"ActiveActive", 0x00, 0x10, 0x00, 0, Names::ATTR_VALUE_REDUNDANT_STATE_ACTIVE, std::nullopt,
                       Names::ATTR_VALUE_REDUNDANCY_STATUS_OK},
        RedundancyCase{"UnknownModeStillHasAStatus", 0x00, 0x20, 0x00, 0, std::nullopt, std::nullopt,
                       Names::ATTR_VALUE_REDUNDANCY_STATUS_OK},
        RedundancyCase{"DriveDisparity", 0x00, 0x01, 0x00, 8, Names::ATTR_VALUE_REDUNDANT_STATE_STANDBY,
                       Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY, Names::ATTR_VALUE_REDUNDANCY_STATUS_FAILED},
        RedundancyCase{"UnknownReason", 0x00, 0x01, 0x00, 200, Names::ATTR_VALUE_REDUNDANT_STATE_STANDBY,
                       Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON, Names::ATTR_VALUE_REDUNDANCY_STATUS_FAILED}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RedundancyAttributes, ALocalControllerIsLeftAlone)
{
    ControllerTree tree;
    REDUNDANT_CONTROLLER_PARAMETERS reply{};
    reply.bCurrentControllerMode = 0x01;
    ReadArrayControllerInfo::publishRedundancyAttributes(*tree.controller, ReadsTest::bytesOf(reply));
    EXPECT_FALSE(tree.controller->HasAttribute(Names::ATTR_NAME_IO_SLOT));
    EXPECT_FALSE(tree.controller->HasAttribute(Names::ATTR_NAME_REDUNDANCY_STATUS));
}

// A SCSI-attached controller inside a storage system whose host paths are asked for their
// access identifiers.
struct AccessTree {
    static constexpr IMHandle FIRST_PATH = 0x51;
    static constexpr IMHandle SECOND_PATH = 0x52;

    AccessTree()
    {
        Schema::StorageSystem::ControllerInfo first;
        first.handle = FIRST_PATH;
        first.active = true;
        storageSystem = SchemaTest::Attach(
            *root, Common::shared_ptr<Schema::StorageSystem>(new Schema::StorageSystem(first, 32, 128, "BOX1", "", "")));
        ReadsTest::publish(*storageSystem, Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                           Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
        Schema::StorageSystem::ControllerInfo second;
        second.handle = SECOND_PATH;
        storageSystem->addController(second);
        controller = SchemaTest::Attach(*storageSystem, Common::shared_ptr<Schema::ArrayController>(
                                                            new Schema::ArrayController(FIRST_PATH, 1, 32, 128, "A")));
        ReadsTest::publish(*controller, Names::ATTR_NAME_BUS_TYPE, Names::ATTR_VALUE_BUS_TYPE_SCSI);
    }

    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<Schema::StorageSystem> storageSystem;
    Common::shared_ptr<Schema::ArrayController> controller;
};

TEST(HostAccessIDs, APathWithoutAnAccessIdentifierSetsTheStateAndEndsTheCheck)
{
    ControllerStub stub;
    AccessTree tree;
    stub.fail(AccessTree::FIRST_PATH, 0x64);
    EXPECT_FALSE(ReadArrayControllerInfo::checkHostAccessIDs(*tree.controller));
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CONTROLLER_STATE), Names::ATTR_VALUE_CONTROLLER_STATE_HBA_HAS_NO_ACCESS_ID);
    EXPECT_EQ(stub.sentWith(0x64).size(), 2U);
}

TEST(HostAccessIDs, PathsThatAnswerWithAnIdentifierPass)
{
    ControllerStub stub;
    AccessTree tree;
    CONTROLLER_PARAMETERS parameters{};
    parameters.sAccessID[0] = 'H';
    stub.answer(AccessTree::FIRST_PATH, 0x64, ReadsTest::bytesOf(parameters));
    stub.answer(AccessTree::SECOND_PATH, 0x64, ReadsTest::bytesOf(parameters));
    EXPECT_TRUE(ReadArrayControllerInfo::checkHostAccessIDs(*tree.controller));
    EXPECT_FALSE(tree.controller->HasAttribute(Names::ATTR_NAME_CONTROLLER_STATE));
}

// A path whose parameters do not come back whole says nothing of its access identifier.
TEST(HostAccessIDs, APathWhoseParametersAreCutShortOrGarbledIsPassedOver)
{
    CONTROLLER_PARAMETERS garbled{};
    garbled.sHardwareName[0] = static_cast<char>(0xE3);
    ReadsTest::StubReply garbledReply;
    garbledReply.data = ReadsTest::bytesOf(garbled);
    for (const ReadsTest::StubReply& reply : {ReadsTest::StubReply::underrun(4), garbledReply}) {
        ControllerStub stub;
        AccessTree tree;
        CONTROLLER_PARAMETERS parameters{};
        parameters.sAccessID[0] = 'H';
        stub.answer(AccessTree::FIRST_PATH, 0x64, reply);
        stub.answer(AccessTree::SECOND_PATH, 0x64, ReadsTest::bytesOf(parameters));
        EXPECT_TRUE(ReadArrayControllerInfo::checkHostAccessIDs(*tree.controller));
        EXPECT_FALSE(tree.controller->HasAttribute(Names::ATTR_NAME_CONTROLLER_STATE));
        EXPECT_EQ(stub.sentWith(0x64).size(), 2U);
    }
}

TEST(HostAccessIDs, OnlyScsiControllersWithoutSasFeaturesAreChecked)
{
    const char* busTypes[] = {Names::ATTR_VALUE_BUS_TYPE_FIBRE, nullptr};
    for (const char* busType : busTypes) {
        ControllerStub stub;
        AccessTree tree;
        tree.controller->UnpublishAttribute(Names::ATTR_NAME_BUS_TYPE);
        if (busType != nullptr)
            ReadsTest::publish(*tree.controller, Names::ATTR_NAME_BUS_TYPE, busType);
        EXPECT_TRUE(ReadArrayControllerInfo::checkHostAccessIDs(*tree.controller));
        EXPECT_TRUE(stub.tolk.empty());
    }
    ControllerStub stub;
    AccessTree tree;
    IDENTIFY_CONTROLLER identify{};
    identify.bMoreControllerFlags = 0x20;
    tree.controller->setIdentifyFlags(identify);
    EXPECT_TRUE(ReadArrayControllerInfo::checkHostAccessIDs(*tree.controller));
    EXPECT_TRUE(stub.tolk.empty());
}

} // namespace
