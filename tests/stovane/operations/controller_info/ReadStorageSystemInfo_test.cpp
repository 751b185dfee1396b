/*
 * Runs the storage system information read against the same kind of stub and checks its command
 * order, the published counts and names, the redundancy modes and the record of logical drive
 * ownership. A Box attaches a storage system to a plain root; a test scripts replies for its
 * handle, calls read and looks at the attributes and the stub's log. The order of commands differs
 * from the array controller's read: cache, parameters, surface and monitoring come straight after
 * identify, then redundancy and subsystem. Failures are treated unequally as well, since surface
 * and monitoring failures are only marked, while a failed identify or parameters command ends the
 * read.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "payload_layouts/ControllerLayouts.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/ReadStorageSystemInfo.h"
#include "operations/framework/UnreadInformation.h"
#include "schema/StorageSystem.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"

namespace {

namespace Names = Interface::StorageMod::StorageSystem;
namespace Controller = Interface::StorageMod::ArrayController;
using ReadsTest::ControllerStub;
using ReadsTest::privateText;
using ReadsTest::textOf;

// Given to the storage system as its path, so replies must be scripted for this handle to reach
// its commands.
constexpr IMHandle BOX = 0x71;

struct Box {
    // The limit decides the size of the ownership map, one bit for each logical drive: 64 gives 8
    // bytes. The serial number doubles as the box name when the parameters reply holds no hardware
    // name.
    explicit Box(std::uint16_t maxLogicalDrives = 32)
    {
        Schema::StorageSystem::ControllerInfo path;
        path.handle = BOX;
        storageSystem = SchemaTest::Attach(*root, Common::shared_ptr<Schema::StorageSystem>(new Schema::StorageSystem(
                                                      path, maxLogicalDrives, 128, "CHASSIS7", "MSA2000 SAS     ", "")));
        ReadsTest::publish(*storageSystem, Names::ATTR_NAME_CHASSIS_SERIAL_NUMBER, "CHASSIS7");
    }

    Core::OperationReturn read()
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::ReadStorageSystemInfo);
        return storageSystem->PerformOperation(operation);
    }

    // Default member initialisers run before the constructor body, which needs the root to attach
    // the storage system to.
    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<Schema::StorageSystem> storageSystem;
};

TEST(ReadStorageSystemInfo, SendsItsSevenCommandsAndPublishesCountsAndNames)
{
    ControllerStub stub;
    Box box;
    IDENTIFY_CONTROLLER identify{};
    // 0xFF sends the reader to the extended count, so 300 is published, a number the single byte
    // could not hold.
    identify.bConfiguredLogicalDrives = 0xFF;
    identify.wExtendedLogicalUnitCount = 300;
    // The two maps overlap and are merged, not added: 0x03 marks drives 0 and 1, 0x06 marks 1 and
    // 2, together three drives. Adding the two counts would give 4.
    identify.pbBigDrivePresentMap[0] = 0x03;
    identify.pbBigExternalDriveMap[0] = 0x06;
    stub.answer(BOX, 0x11, ReadsTest::bytesOf(identify));
    SUBSYSTEM_PARAMETERS subsystem{};
    // Published as two hexadecimal digits for each byte in stored order, zeros included, which
    // gives sixteen characters.
    const std::uint8_t node[8] = {0x50, 0x01, 0x43, 0x80, 0, 0, 0, 0x01};
    std::memcpy(subsystem.bNodeName, node, 8);
    stub.answer(BOX, 0x66, ReadsTest::bytesOf(subsystem));
    const Core::OperationReturn result = box.read();
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{0x11, 0xC1, 0x64, 0x70, 0x72, 0x82, 0x66}));
    EXPECT_EQ(textOf(*box.storageSystem, Names::ATTR_NAME_STATUS), Names::ATTR_VALUE_STATUS_OK);
    EXPECT_EQ(textOf(*box.storageSystem, Names::ATTR_NAME_LOGICAL_DRIVE_COUNT), "300");
    EXPECT_EQ(textOf(*box.storageSystem, Names::ATTR_NAME_PHYSICAL_DRIVE_COUNT), "3");
    EXPECT_EQ(textOf(*box.storageSystem, Names::ATTR_NAME_BOX_NAME), "CHASSIS7");
    EXPECT_EQ(textOf(*box.storageSystem, Names::ATTR_NAME_NODE_NAME), "5001438000000001");
    // The cache and priority values are published on the storage system under the array
    // controller's attribute names.
    EXPECT_EQ(textOf(*box.storageSystem, Controller::ATTR_NAME_CACHE_RATIO), "ATTR_VALUE_CACHE_RATIO_100_0");
    EXPECT_TRUE(box.storageSystem->HasAttribute(Controller::ATTR_NAME_REBUILD_PRIORITY));
}

// The status does not depend on any reply, so it is there even when the first command fails and
// nothing else is sent.
TEST(ReadStorageSystemInfo, AFailedIdentifyLeavesOnlyTheStatus)
{
    ControllerStub stub;
    Box box;
    stub.fail(BOX, 0x11);
    EXPECT_FALSE(box.read().IsSuccess());
    EXPECT_EQ(textOf(*box.storageSystem, Names::ATTR_NAME_STATUS), Names::ATTR_VALUE_STATUS_OK);
    EXPECT_FALSE(box.storageSystem->HasAttribute(Names::ATTR_NAME_LOGICAL_DRIVE_COUNT));
    EXPECT_EQ(stub.tolk.size(), 1U);
}

// Subsystem is the last of the seven commands, so its being sent shows that neither failure
// stopped the rest.
TEST(ReadStorageSystemInfo, SurfaceAndMonitoringFailuresAreNotReported)
{
    ControllerStub stub;
    Box box;
    stub.fail(BOX, 0x70);
    stub.fail(BOX, 0x72);
    EXPECT_TRUE(box.read().IsSuccess());
    EXPECT_EQ(stub.sentWith(0x66).size(), 1U);
}

TEST(ReadStorageSystemInfo, AFailedReportedCommandStopsTheRest)
{
    ControllerStub stub;
    Box box;
    stub.fail(BOX, 0x64);
    EXPECT_FALSE(box.read().IsSuccess());
    EXPECT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{0x11, 0xC1, 0x64}));
}

// Each read that gives nothing is marked on the storage system, with why; a reported failure
// also marks the reads it stops.
struct BoxUnreadCase {
    const char* name;
    std::uint8_t opcode;
    ReadsTest::StubReply reply;
    bool succeeds;
    // Listed in sending order, which the comparison also checks.
    Operations::UnreadReads marks;
};

void PrintTo(const BoxUnreadCase& c, std::ostream* out) { *out << c.name; }

// The bytes of the name all lie above 0x7F. The reply arrives whole and with success, so the fault
// is found in the contents and marked as not valid.
ReadsTest::StubReply garbledParameters()
{
    CONTROLLER_PARAMETERS parameters{};
    std::memcpy(parameters.sHardwareName, "\xE3\xEA\xF1\xF8", 4);
    ReadsTest::StubReply reply;
    reply.data = ReadsTest::bytesOf(parameters);
    return reply;
}

using Operations::ReadFault;

// Success does not mean that everything was read: a short identify reply leaves the operation
// successful with all seven reads marked. A quiet surface failure marks itself alone, while
// refused parameters also mark the four commands after them.
const BoxUnreadCase BOX_UNREAD_CASES[] = {
    {"QuietSurfaceFailure", 0x70, ReadsTest::StubReply::checkCondition(5, 0x20), true, {{0x70, ReadFault::COMMAND_FAILED}}},
    {"GarbledParameters", 0x64, garbledParameters(), true, {{0x64, ReadFault::NOT_VALID}}},
    {"RefusedParameters",
     0x64,
     ReadsTest::StubReply::checkCondition(5, 0x20),
     false,
     {{0x64, ReadFault::COMMAND_FAILED},
      {0x70, ReadFault::NOT_SENT},
      {0x72, ReadFault::NOT_SENT},
      {0x82, ReadFault::NOT_SENT},
      {0x66, ReadFault::NOT_SENT}}},
    {"IdentifyCutShort",
     0x11,
     ReadsTest::StubReply::underrun(4),
     true,
     {{0x11, ReadFault::CUT_SHORT},
      {0xC1, ReadFault::NOT_SENT},
      {0x64, ReadFault::NOT_SENT},
      {0x70, ReadFault::NOT_SENT},
      {0x72, ReadFault::NOT_SENT},
      {0x82, ReadFault::NOT_SENT},
      {0x66, ReadFault::NOT_SENT}}},
};

class BoxUnread : public ::testing::TestWithParam<BoxUnreadCase> {};

TEST_P(BoxUnread, IsMarkedAndLeavesNoBoxNameOfItsOwn)
{
    const BoxUnreadCase& c = GetParam();
    ControllerStub stub;
    Box box;
    stub.answer(BOX, c.opcode, c.reply);
    EXPECT_EQ(box.read().IsSuccess(), c.succeeds);
    EXPECT_EQ(Operations::unreadInformationOf(*box.storageSystem), c.marks);
    // When the parameters were not read, the box name must stay absent rather than fall back to
    // the serial number. The fallback is for a valid reply without a hardware name.
    EXPECT_EQ(box.storageSystem->HasAttribute(Names::ATTR_NAME_BOX_NAME), !Operations::isUnread(*box.storageSystem, 0x64));
}

INSTANTIATE_TEST_SUITE_P(Faults, BoxUnread, ::testing::ValuesIn(BOX_UNREAD_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadStorageSystemInfo, TheHardwareNameIsTheBoxName)
{
    ControllerStub stub;
    Box box;
    CONTROLLER_PARAMETERS parameters{};
    // Copies ten characters without a terminator; the rest of the field is already zero from the
    // initialiser.
    std::memcpy(parameters.sHardwareName, "Rack 4 box", 10);
    stub.answer(BOX, 0x64, ReadsTest::bytesOf(parameters));
    box.read();
    EXPECT_EQ(textOf(*box.storageSystem, Names::ATTR_NAME_BOX_NAME), "Rack 4 box");
}

struct RedundancyCase {
    const char* name;
    std::uint8_t current;
    std::uint8_t supported;
    bool alternatePath;
    // Empty means that the attribute must be absent after the read.
    std::optional<std::string> mode;
    std::optional<std::string> submode;
    std::optional<std::string> modesSupported;
    bool ownershipValid;
};

void PrintTo(const RedundancyCase& c, std::ostream* out) { *out << c.name; }

class StorageSystemRedundancyTest : public ::testing::TestWithParam<RedundancyCase> {};

TEST_P(StorageSystemRedundancyTest, PublishesModesAndRecordsTheOwnership)
{
    const RedundancyCase& c = GetParam();
    ControllerStub stub;
    Box box;
    // Planted as leftovers of an earlier read. The mode must be replaced or, when the reply gives
    // none, removed; the proxied request percentage must be gone in each case.
    ReadsTest::publish(*box.storageSystem, Names::ATTR_NAME_REDUNDANCY_MODE, "stale");
    ReadsTest::publish(*box.storageSystem, Names::ATTR_NAME_MINIMUM_PERCENT_PROXIED_REQUESTS, "stale");
    IDENTIFY_CONTROLLER identify{};
    identify.dwYetMoreControllerFlags = c.alternatePath ? 1U << 12 : 0;
    stub.answer(BOX, 0x11, ReadsTest::bytesOf(identify));
    REDUNDANT_CONTROLLER_PARAMETERS redundant{};
    redundant.bCurrentControllerMode = c.current;
    redundant.bSupportedControllerModes = c.supported;
    redundant.wMoreSlotControlFlags = 0x0001;
    // Bits 0 and 2 are set, so logical drive 2 appears in the recorded map when the ownership is
    // valid. The same value is sent in each case, which leaves the decision to the mode.
    redundant.dwCurrentLunOwnership = 0x5;
    stub.answer(BOX, 0x82, ReadsTest::bytesOf(redundant));
    EXPECT_TRUE(box.read().IsSuccess());
    EXPECT_EQ(textOf(*box.storageSystem, Names::ATTR_NAME_REDUNDANCY_MODE), c.mode);
    EXPECT_EQ(textOf(*box.storageSystem, Names::ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE), c.submode);
    EXPECT_EQ(textOf(*box.storageSystem, Names::ATTR_NAME_REDUNDANCY_MODES_SUPPORTED), c.modesSupported);
    EXPECT_FALSE(box.storageSystem->HasAttribute(Names::ATTR_NAME_MINIMUM_PERCENT_PROXIED_REQUESTS));
    EXPECT_EQ(box.storageSystem->isPreferredPathValid(), c.ownershipValid);
    EXPECT_EQ(box.storageSystem->getPreferredPath().isDriveSet(2), c.ownershipValid);
}

// In 0x18 two mode bits are set at once: the current mode takes the asymmetrical one, while the
// supported modes list both, separated by a space. With the alternate path flag, 0x08 still gives
// the asymmetrical mode, but no submode and no ownership. A bit without a known mode, 0x04,
// publishes nothing.
INSTANTIATE_TEST_SUITE_P(
    Modes, StorageSystemRedundancyTest,
    ::testing::Values(
        RedundancyCase{"NoCurrentMode", 0x00, 0x03, false, std::nullopt, std::nullopt,
                       "ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ACTIVE_STANDBY ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_PRIMARY_SECONDARY",
                       false},
        RedundancyCase{"AsymmetricalFirst", 0x18, 0x18, false, Names::ATTR_VALUE_REDUNDANCY_MODE_ASYMMETRICAL_ACTIVE_ACTIVE,
                       Names::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_EXPLICIT,
                       "ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ASYMMETRICAL_ACTIVE_ACTIVE "
                       "ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_SYMMETRICAL_ACTIVE_ACTIVE",
                       true},
        RedundancyCase{"AlternatePathAlgorithm", 0x08, 0x00, true, Names::ATTR_VALUE_REDUNDANCY_MODE_ASYMMETRICAL_ACTIVE_ACTIVE,
                       std::nullopt, std::nullopt, false},
        RedundancyCase{"UnknownModeBit", 0x04, 0x00, false, std::nullopt, std::nullopt, std::nullopt, false},
        RedundancyCase{"ActiveStandby", 0x01, 0x01, false, Names::ATTR_VALUE_REDUNDANCY_MODE_ACTIVE_STANDBY, std::nullopt,
                       "ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ACTIVE_STANDBY", false}),
    [](const auto& info) { return std::string(info.param.name); });

// With 64 logical drives the map is taken from the extended area, whose offset here, 65534, lies
// beyond the reply. The ownership still counts as valid, with a map of full size, 64 / 8 = 8
// bytes, and no bit set.
TEST(ReadStorageSystemInfo, AnOwnershipMapOutsideTheReplyIsRecordedEmpty)
{
    ControllerStub stub;
    Box box(64);
    REDUNDANT_CONTROLLER_PARAMETERS redundant{};
    redundant.bCurrentControllerMode = 0x08;
    redundant.wOffsetToExtendedCurrentLunOwnership = 0xFFFE;
    stub.answer(BOX, 0x82, ReadsTest::bytesOf(redundant));
    EXPECT_TRUE(box.read().IsSuccess());
    EXPECT_TRUE(box.storageSystem->isPreferredPathValid());
    EXPECT_EQ(box.storageSystem->getPreferredPath().getByteCount(), 8U);
    EXPECT_FALSE(box.storageSystem->getPreferredPath().isDriveSet(0));
}

// The default subsystem reply carries a node name of zeros, which counts as no name; publishing it
// would show sixteen zeros.
TEST(ReadStorageSystemInfo, AnAllZeroNodeNameIsNotPublished)
{
    ControllerStub stub;
    Box box;
    EXPECT_TRUE(box.read().IsSuccess());
    EXPECT_FALSE(box.storageSystem->HasAttribute(Names::ATTR_NAME_NODE_NAME));
}

} // namespace
