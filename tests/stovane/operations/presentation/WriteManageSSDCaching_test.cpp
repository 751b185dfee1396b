/*
 * Checks how the cache settings of a primary logical drive are sent. The operation reads the
 * drive's configuration, takes the cache partner and the present settings from it, lays the given
 * arguments over them and sends one block to the partner. The tests compare that block field by
 * field and check that an invalid argument or a failed read sends none. The last test covers the
 * filter, which depends on a static switch.
 */
#include "operations/presentation/WriteManageSSDCaching.h"

#include <cstring>
#include <optional>

#include <gtest/gtest.h>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/PresentationNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

namespace {

namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::MAVEMod::OperationReturn;
using ReadsTest::Bytes;
using Switch = Interface::StorageMod::CachingParametersMask;

constexpr std::uint8_t SENSE_CONFIGURATION = 0x50;
constexpr std::uint8_t SSD_CACHE_WRITE = 0xC0;
constexpr std::uint16_t PRIMARY = 3;
// Differs from PRIMARY so that a mix-up of the two numbers shows in the address or in the block.
constexpr std::uint16_t CACHE_PARTNER = 5;

std::string text(const Core::AttributeSource& source, const char* name) { return source.GetValueFor(name).c_str(); }

// A tree with one logical drive whose configuration names its cache partner. The fields set here
// are the ones the operation must carry into the block; a test only varies the policy and the two
// limits.
struct CachingTree : ReadsTest::DriveTree {
    CachingTree()
    {
        drive = addLogicalDrive(PRIMARY, 0x5003);
        LOGICAL_DRIVE_CONFIG record{};
        record.wLUCacheOtherUnitNumber = CACHE_PARTNER;
        record.bLUCacheCachingAlgorithm = 2;
        record.bLUCacheWritePolicy = 2;
        record.dwCacheLineSizeBlocks = 128;
        Bytes bytes = ReadsTest::bytesOf(record);
        bytes.resize(512);
        // The warm depth of the written block has to come from this byte, as the last check of the
        // first test shows.
        bytes[299] = 7;
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, bytes);
    }


    Common::shared_ptr<Schema::LogicalDrive> drive;
    ReadsTest::ControllerStub stub;
};

// The fields that arguments can change. The others are compared with the values in the stubbed
// configuration.
struct Sent {
    std::uint8_t policy;
    std::uint8_t maxWrite;
    std::uint8_t maxRead;
};

TEST(WriteManageSSDCachingTest, TheBlockIsBuiltFromTheConfigurationAndTheArguments)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> arguments;
        std::optional<Sent> sent; // none: nothing sent, the argument named refused
        const char* refused;
    };
    const char* const POLICY = LogicalNames::ATTR_NAME_CACHE_WRITE_POLICY;
    const char* const WRITES = LogicalNames::ATTR_NAME_MAX_LU_WRITE_COMMANDS;
    const char* const READS = LogicalNames::ATTR_NAME_MAX_LU_READ_COMMANDS;
    // Without a policy argument the 2 from the configuration is kept; WRITEBACKSAFE turns it into
    // 3. Limits do not come from the configuration and are 0 when left out or not numeric. A limit
    // of 64 is accepted and 65 is refused. One bad argument is enough to stop the command, even
    // beside valid ones, and the result names it.
    const Case cases[] = {
        {"no arguments: the present policy, limits 0", {}, Sent{2, 0, 0}, ""},
        {"a policy and limits", {{POLICY, LogicalNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKSAFE}, {WRITES, "64"}, {READS, "12"}},
         Sent{3, 64, 12}, ""},
        {"a limit that is no number is 0", {{READS, "many"}}, Sent{2, 0, 0}, ""},
        {"a limit of 65", {{WRITES, "65"}}, std::nullopt, WRITES},
        {"an unknown policy with valid limits", {{POLICY, "ATTR_VALUE_CACHE_WRITE_POLICY_FAST"}, {WRITES, "1"}}, std::nullopt, POLICY},
    };
    for (const Case& c : cases) {
        CachingTree tree;
        auto* operation = new Operations::WriteManageSSDCaching;
        for (const auto& [name, value] : c.arguments)
            operation->SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(name, Core::AttributeValue(value))});
        const Core::OperationReturn result = ReadsTest::perform(*tree.drive, operation);
        const auto writes = tree.stub.sentWith(SSD_CACHE_WRITE);
        // A refused case ends here, since there is no block to decode.
        if (!c.sent) {
            EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID) << c.what;
            EXPECT_EQ(text(result, Status::ATTR_NAME_ARGUMENT_NAME), c.refused) << c.what;
            EXPECT_TRUE(writes.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS) << c.what;
        // Stops the test if there is no write, because the lines below use writes[0].
        ASSERT_EQ(writes.size(), 1u) << c.what;
        // The low 16 bits carry the partner, so the address is 0x00050005. The command goes to the
        // cache volume, and the primary appears only inside the block.
        EXPECT_EQ(writes[0].address, (5u << 16) | CACHE_PARTNER) << c.what;
        LU_CACHE_CREATE block{};
        // Copied into a real struct so that the fields can be read by name from the raw bytes.
        std::memcpy(&block, writes[0].data.data(), sizeof block);
        EXPECT_EQ(block.bCachingAlgorithm, 2) << c.what;
        EXPECT_EQ(block.bWritePolicy, c.sent->policy) << c.what;
        EXPECT_EQ(block.wPrimaryLUN, PRIMARY) << c.what;
        EXPECT_EQ(block.dwCacheLineSizeBlocks, 128u) << c.what;
        EXPECT_EQ(block.bMaxWriteCommands, c.sent->maxWrite) << c.what;
        EXPECT_EQ(block.bMaxReadCommands, c.sent->maxRead) << c.what;
        EXPECT_EQ(block.bWarmDepth, 7) << c.what;
    }
}

// The block needs the partner number and the present policy, so nothing can be sent without the
// configuration.
TEST(WriteManageSSDCachingTest, AFailedConfigurationReadSendsNothing)
{
    CachingTree tree;
    tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION);
    auto* operation = new Operations::WriteManageSSDCaching;
    const Core::OperationReturn result = ReadsTest::perform(*tree.drive, operation);
    EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), LogicalNames::ATTR_VALUE_STATUS_FAILED);
    // The failure is reported as a plain failed status, without the sense data of the read that
    // failed.
    EXPECT_TRUE(text(result, Status::ATTR_NAME_SCSI_SENSE_KEY).empty());
    EXPECT_TRUE(tree.stub.sentWith(SSD_CACHE_WRITE).empty());
}

TEST(WriteManageSSDCachingTest, OfferedOnPrimaryCachingVolumesWhileTheSwitchIsOn)
{
    CachingTree tree;
    namespace Reasons = Interface::MAVEMod::UnavailableOperationReason;
    Operations::WriteManageSSDCaching operation;
    // The drive is already a primary one here, so the refusal that follows is due to the switch
    // alone.
    ReadsTest::publish(*tree.drive, LogicalNames::ATTR_NAME_CACHING_ASSOCIATION, LogicalNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
    EXPECT_EQ(text(operation.GetFilter()->Apply(tree.drive), Reasons::ATTR_NAME_UNAVAILABLE_REASON),
              Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
    // The switch is static and outlives this test. The check above relies on it being off at the
    // start.
    Switch::m_EnableBraskelDebug = true;
    EXPECT_TRUE(operation.GetFilter()->Apply(tree.drive).m_available);
    // With the switch still on, only the role changes: a cache volume is refused with a reason of
    // its own.
    ReadsTest::publish(*tree.drive, LogicalNames::ATTR_NAME_CACHING_ASSOCIATION, LogicalNames::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN);
    EXPECT_EQ(text(operation.GetFilter()->Apply(tree.drive), Reasons::ATTR_NAME_UNAVAILABLE_REASON),
              Interface::ConfigMod::LogicalDrive::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHING_VOLUME);
    // Puts the switch back for later tests. The checks above are EXPECTs, which carry on after a
    // failure, so this line is still reached; an ASSERT could skip it.
    Switch::m_EnableBraskelDebug = false;
}

} // namespace
