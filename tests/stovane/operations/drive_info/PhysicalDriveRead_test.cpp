/*
 * Runs the physical drive read against a stubbed controller and compares the attributes it leaves
 * on the drive with expected texts. A test fills a zeroed identify reply, registers it with the
 * stub under an opcode, performs the operation, and then looks at the drive and sometimes at the
 * commands the stub recorded. Replies, controller flags and earlier attribute values have to be in
 * place before the read, because the operation takes them in as it runs. The table-driven suites
 * share one body each and vary only the reply, the controller features and the expectation. An
 * expected value of ABSENT means the attribute must not be on the drive, which also covers values
 * left by an earlier read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "core/AttributeValue.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveEraseNames.h"
#include "interface/DriveReadNames.h"
#include "interface/HardwareSettings.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/drive_info/ReadPhysicalDriveInfo.h"
#include "schema/StorageSystem.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"
#include "support/ByteFields.h"
#include "tests/stovane/operations/ExpectedAttributes.h"

namespace {

namespace Names = Interface::StorageMod::PhysicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;
using Operations::ReadPhysicalDriveInfo;
using namespace ReadsTest;

// Opcodes by which the stub picks a reply and records what was sent. Each goes with one layout
// here: IDENTIFY with PHYSICAL_DRIVE_STATUS, STATISTICS with SENSE_MNP_STATISTICS and ERASE with
// ERASE_STATE.
constexpr std::uint8_t IDENTIFY = 0x15;
constexpr std::uint8_t STATISTICS = 0xA0;
constexpr std::uint8_t ERASE = 0xE5;
// Goes into the top byte of the command address, 0x03000000 on a SAS controller, and is also the
// zero-based index of the drive's word in the erase array.
constexpr std::uint16_t DEVICE_NUMBER = 3;

using Configure = std::function<void(PHYSICAL_DRIVE_STATUS&)>;

using TestSupport::putText;

// A usable drive of 1000 blocks unless a case says otherwise.
PHYSICAL_DRIVE_STATUS usableDrive()
{
    // Zeroing matters: a field that a case leaves alone reads as zero, so no failure reason, path,
    // erase bit or wear bit is present by accident.
    PHYSICAL_DRIVE_STATUS reply{};
    // Bit 0x01 is what keeps the drive from being reported as failed; cases that clear the byte
    // expect a failed status.
    reply.bDeviceFlags = 0x01;
    reply.dwTotalBlocks = 1000;
    reply.wBlockSize = 512;
    // Type 2 is neutral for these tests. Cases switch to 0 for parallel drives, 1 for SATA drives
    // and 5 for an expander.
    reply.bDeviceType = 2;
    return reply;
}

// One physical drive on a controller with the given features.
struct DriveSetup {
    // Features become private flags on the controller, not on the drive, and are set here so that
    // they exist before the first read.
    explicit DriveSetup(bool sas = true, std::vector<Interface::FlagNames> features = {}) : tree(sas)
    {
        drive = tree.addPhysicalDrive(DEVICE_NUMBER, 0x6003);
        for (const Interface::FlagNames& feature : features)
            Operations::Publish::privateFlag(*tree.controller, feature, true);
        // The legacy form adds 0x80 to the number, so device 3 gives 0x83000000 instead of
        // 0x03000000. The cast to unsigned comes before the shift because 0x83 shifted by 24 does
        // not fit a signed 32-bit int.
        address = static_cast<std::uint32_t>(sas ? DEVICE_NUMBER : DEVICE_NUMBER + 0x80) << 24;
    }

    // Ties the reply to this drive's address, so a read that addressed the drive wrongly would not
    // be given this record. Calling it again before another read replaces what the drive reports.
    void answer(const PHYSICAL_DRIVE_STATUS& reply) { stub.answer(CONTROLLER_HANDLE, IDENTIFY, bytesOf(reply), ControllerStub::ANY, address); }

    // Each call runs a new operation on the same drive object, so attributes from an earlier read
    // are still there when the next one starts. Several tests rely on that.
    Core::OperationReturn read() { return ReadsTest::perform(*drive, new ReadPhysicalDriveInfo); }

    // Members are built in declaration order and destroyed in reverse, so the stub exists before
    // the tree and outlives it.
    ControllerStub stub;
    DriveTree tree;
    Common::shared_ptr<Schema::PhysicalDrive> drive;
    std::uint32_t address;
};

// The baseline: a healthy drive takes exactly two commands, both to the drive's own address. No
// statistics reply is prepared here, and the read is still expected to succeed.
TEST(PhysicalDriveRead, IdentifiesTheDriveAndReadsItsCounters)
{
    DriveSetup setup;
    setup.answer(usableDrive());
    EXPECT_TRUE(setup.read().IsSuccess());
    // Compares the whole sequence, so it also proves that identify comes first and that no erase
    // command goes out when the reply lacks the erase bit.
    EXPECT_EQ(setup.stub.opcodes(), (std::vector<std::uint8_t>{IDENTIFY, STATISTICS}));
    EXPECT_EQ(setup.stub.sentWith(IDENTIFY)[0].address, setup.address);
    EXPECT_EQ(setup.stub.sentWith(STATISTICS)[0].address, setup.address);
    EXPECT_EQ(textOf(*setup.drive, Names::ATTR_NAME_STATUS), Names::ATTR_VALUE_STATUS_OK);
}

// Spells the expected address out instead of using setup.address, so an error in the fixture's own
// calculation would show up as well.
TEST(PhysicalDriveRead, ALegacyControllerKnowsTheDriveByItsNumberAndAnOffset)
{
    DriveSetup setup(false);
    setup.answer(usableDrive());
    setup.read();
    // The U suffix keeps the sum unsigned; 0x83 shifted left by 24 would overflow a signed int.
    EXPECT_EQ(setup.stub.sentWith(IDENTIFY)[0].address, (DEVICE_NUMBER + 0x80U) << 24);
    EXPECT_EQ(setup.stub.sentWith(STATISTICS)[0].address, (DEVICE_NUMBER + 0x80U) << 24);
}

// Three reads of one drive: a good one, a refusal that still carries the drive's record, and the
// same refusal with a failure reason. The failed record is used for the status alone, and the
// operation still counts as successful.
TEST(PhysicalDriveRead, AFailedIdentifyPublishesOnlyTheFailedStatusAndStillSucceeds)
{
    DriveSetup setup;
    PHYSICAL_DRIVE_STATUS reply = usableDrive();
    // Publishes a temperature that the later failed reads must take away again.
    reply.bCurrentTemperature = 40;
    setup.answer(reply);
    setup.read();
    // Asserted first, since the absence checked at the end proves nothing unless the attribute was
    // there once.
    ASSERT_EQ(textOf(*setup.drive, Names::ATTR_NAME_CURRENT_TEMPERATURE), "40");
    ReadsTest::StubReply failed = ReadsTest::StubReply::checkCondition(4, 0x44);
    // A size that differs from the published 1000, so that using the failed record's capacity
    // would be noticed.
    reply.dwTotalBlocks = 5;
    // The attached record is what separates this refusal from one without data, which makes the
    // whole read fail.
    failed.data = bytesOf(reply);
    setup.stub.answer(CONTROLLER_HANDLE, IDENTIFY, failed);
    setup.read();
    EXPECT_EQ(textOf(*setup.drive, Names::ATTR_NAME_STATUS), Names::ATTR_VALUE_STATUS_FAILED);
    // Reason 0x37 turns the plain failed status into the one due to PSA, so the failure reason is
    // read from the refused reply too.
    reply.bLastFailureReason = 0x37;
    failed.data = bytesOf(reply);
    setup.stub.answer(CONTROLLER_HANDLE, IDENTIFY, failed);
    EXPECT_TRUE(setup.read().IsSuccess());
    // Old attributes are treated differently after a failure: the capacity stays at 1000 although
    // the reply said 5, while the current temperature is removed.
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA},
                                    {Names::ATTR_NAME_TOTAL_BLOCKS, "1000"},
                                    {Names::ATTR_NAME_CURRENT_TEMPERATURE, ABSENT}});
}

// A refusal that moved no data leaves a record of zeros, no drive's identity: the read fails and
// the drive keeps what it showed, neither a failed status nor a location or size made of zeros.
TEST(PhysicalDriveRead, ARefusalWithoutTheDrivesRecordFailsTheReadAndKeepsWhatTheDriveShowed)
{
    DriveSetup setup;
    setup.answer(usableDrive());
    ASSERT_TRUE(setup.read().IsSuccess());
    // Remembers whatever text the first read produced, so the test does not depend on how device
    // type 2 is worded.
    const std::optional<std::string> interface = textOf(*setup.drive, Names::ATTR_NAME_INTERFACE);
    // Without this check, an attribute missing both before and after would compare equal and the
    // test would pass for nothing.
    ASSERT_TRUE(interface.has_value());
    // The same check condition as in the test above, but with no data attached, so there is no
    // record to take a status from.
    setup.stub.answer(CONTROLLER_HANDLE, IDENTIFY, ReadsTest::StubReply::checkCondition(4, 0x44));
    EXPECT_FALSE(setup.read().IsSuccess());
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_OK},
                                    {Names::ATTR_NAME_TOTAL_BLOCKS, "1000"},
                                    {Names::ATTR_NAME_INTERFACE, interface}});
}

// A reply whose model arrived as raw bytes says nothing of the drive: the read fails, as for a
// reply cut short, and the drive keeps what it showed, neither a status nor a size of the reply.
TEST(PhysicalDriveRead, AnIdentityThatDoesNotHoldTogetherFailsTheReadAndKeepsWhatTheDriveShowed)
{
    DriveSetup setup;
    // The first read must be good, so that the drive has a model, a size and an OK status to keep.
    PHYSICAL_DRIVE_STATUS reply = usableDrive();
    putText(reply.sDriveModel, "TARSEL  EG0600FBDSR");
    setup.answer(reply);
    ASSERT_TRUE(setup.read().IsSuccess());
    ASSERT_EQ(textOf(*setup.drive, Names::ATTR_NAME_STATUS), Names::ATTR_VALUE_STATUS_OK);
    PHYSICAL_DRIVE_STATUS garbled = reply;
    // Replaces the S in the model by a byte outside ASCII. The command itself succeeds, so only
    // the content of the record can make the read fail.
    garbled.sDriveModel[3] = static_cast<char>(0xF5);
    // This size and the cleared usable bit below would show as 5 blocks and a failed status if any
    // of the garbled record were published.
    garbled.dwTotalBlocks = 5;
    garbled.bDeviceFlags = 0;
    setup.answer(garbled);
    EXPECT_FALSE(setup.read().IsSuccess());
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_OK},
                                    {Names::ATTR_NAME_TOTAL_BLOCKS, "1000"},
                                    {Names::ATTR_NAME_DRIVE_MODEL, "TARSEL  EG0600FBDSR"}});
    // The single statistics command belongs to the first read; the second one has to stop after
    // identify.
    EXPECT_EQ(setup.stub.sentWith(STATISTICS).size(), 1U) << "nothing more is read of the drive";
}

// The capacity, identity and property attributes of a good identify reply.
struct IdentityCase {
    // Becomes the last part of the test name through the generator at the end of the suite, so it
    // must be unique within the suite and made only of characters GoogleTest accepts, which
    // excludes blanks and hyphens.
    const char* name;
    // False selects a legacy controller, which changes the command address and makes the parallel
    // transfer attributes possible.
    bool sas;
    std::vector<Interface::FlagNames> features;
    // Edits a usableDrive() reply in place, so a case states only the fields in which it differs.
    Configure configure;
    // Only the attributes listed here are compared; others that the read publishes do not disturb
    // the case.
    Expected expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it, a failing case would be printed as raw bytes.
void PrintTo(const IdentityCase& c, std::ostream* out) { *out << c.name; }

class PhysicalDriveIdentity : public ::testing::TestWithParam<IdentityCase> {};

// The result of the read is not checked here; a failure shows through missing or wrong attributes.
TEST_P(PhysicalDriveIdentity, FollowsTheIdentifyReply)
{
    const IdentityCase& c = GetParam();
    DriveSetup setup(c.sas, c.features);
    PHYSICAL_DRIVE_STATUS reply = usableDrive();
    c.configure(reply);
    setup.answer(reply);
    setup.read();
    expectAttributes(*setup.drive, c.expected);
}

// Prepares a parallel drive, device type 0. Bit 0x01 is added to the flags so the drive stays
// usable: 0xCC is stored as 0xCD. The two flag bytes together decide transfer rate and mode, and a
// combination without an entry, such as 0x44 with 0, yields neither attribute.
void setFlag(PHYSICAL_DRIVE_STATUS& reply, std::uint8_t deviceFlags, std::uint8_t yetMore)
{
    reply.bDeviceType = 0;
    reply.bDeviceFlags = static_cast<std::uint8_t>(0x01 | deviceFlags);
    reply.bYetMoreDeviceFlags = yetMore;
}

// With this flag the 64-bit block count is published; without it the 32-bit field is, even when
// that field is all ones.
const Interface::FlagNames GT_2TIB = Controller::FLAG_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED;

// Rotational speed is rounded to the nearest hundred with halves going up: 15049 gives 15000 and
// 15050 gives 15100. The largest field value, 4294967295, gives 4294967300, which no longer fits
// 32 bits, so the rounding has to be done in a wider type. A speed of 1 marks a drive that does
// not rotate and publishes no speed.
INSTANTIATE_TEST_SUITE_P(
    PhysicalDriveRead, PhysicalDriveIdentity,
    ::testing::Values(
        IdentityCase{"CapacityAndIdentity", true, {},
                     [](PHYSICAL_DRIVE_STATUS& r) {
                         // The reserved blocks are published under their own attribute and are not
                         // taken off the total, which stays at 1000.
                         r.dwReservedBlocks = 32;
                         // An exponent, not a count: 512 shifted left by 3 gives the native block
                         // size of 4096.
                         r.bLogicalBlocksPerPhysicalBlock = 3;
                         // The trailing blanks must survive in the published model, while the
                         // firmware update check has to ignore them and still recognise the drive.
                         putText(r.sDriveModel, "ATA     MK0200GCTYV                     ");
                         putText(r.sDriveSerialNumber, "ABC");
                         putText(r.sDriveFirmwareRevision, "DB0B    ");
                         // Only the first eight bytes appear in the text, as upper-case
                         // hexadecimal without separators. The ninth, 0xFF, is there to show up if
                         // too many bytes were formatted.
                         const std::uint8_t wwid[] = {0x50, 0x00, 0xC5, 0x00, 0x12, 0x34, 0xAB, 0xCD, 0xFF};
                         std::memcpy(r.bWWID, wwid, sizeof wwid);
                         r.bTarselDriveStamped = 1;
                         // Published for this SAS drive; the parallel case below expects the
                         // attribute to be absent.
                         r.wPHYCount = 2;
                     },
                     {{Names::ATTR_NAME_TOTAL_BLOCKS, "1000"},
                      {Names::ATTR_NAME_RIS_BLOCKS, "32"},
                      {Names::ATTR_NAME_BLOCK_SIZE, "512"},
                      {Names::ATTR_NAME_NATIVE_BLOCK_SIZE, "4096"},
                      {Names::ATTR_NAME_DRIVE_MODEL, "ATA     MK0200GCTYV                     "},
                      {Names::ATTR_NAME_SERIAL_NUMBER, "ABC"},
                      {Names::ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE, Names::ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE},
                      {Names::ATTR_NAME_WWID, "5000C5001234ABCD"},
                      {Names::ATTR_NAME_FIRMWARE_REVISION, "DB0B    "},
                      {Names::ATTR_NAME_STAMPED, Names::ATTR_VALUE_STAMPED_YES},
                      {Names::ATTR_NAME_PHY_COUNT, "2"},
                      {Names::ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER, Names::ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_FALSE},
                      {Names::ATTR_NAME_MULTI_DOMAIN_STATUS, ABSENT},
                      {Names::ATTR_NAME_RPI_CAPABLE, ABSENT},
                      {Names::ATTR_NAME_TRANSFER_RATE, ABSENT}}},
        IdentityCase{"AnotherRevisionNeedsNoUpdate", true, {},
                     [](PHYSICAL_DRIVE_STATUS& r) {
                         // The model is the one from the case above but the revision differs, so
                         // the update check must look at both. The unset stamp byte reads as zero
                         // and gives the value for not stamped.
                         putText(r.sDriveModel, "ATA     MK0200GCTYV");
                         putText(r.sDriveFirmwareRevision, "DB0D");
                     },
                     {{Names::ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE, Names::ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_FALSE},
                      {Names::ATTR_NAME_STAMPED, Names::ATTR_VALUE_STAMPED_NO}}},
        IdentityCase{"AFullModelTextIsTakenWhole", true, {},
                     [](PHYSICAL_DRIVE_STATUS& r) { std::memset(r.sDriveModel, 'M', sizeof r.sDriveModel); },
                     {{Names::ATTR_NAME_DRIVE_MODEL, std::string(40, 'M')}}},
        IdentityCase{"LargeDriveWithTheFeature", true, {GT_2TIB},
                     [](PHYSICAL_DRIVE_STATUS& r) {
                         // All ones in the 32-bit field, with the true size in the 64-bit field.
                         // Since the feature is on, 5860533168 is expected.
                         r.dwTotalBlocks = 0xFFFFFFFF;
                         r.qwBIGTotalBlockCount = 5860533168ULL;
                     },
                     {{Names::ATTR_NAME_TOTAL_BLOCKS, "5860533168"}}},
        IdentityCase{"LargeDriveWithoutTheFeature", true, {},
                     [](PHYSICAL_DRIVE_STATUS& r) {
                         // The same reply as above without the controller feature: the 64-bit
                         // count is ignored and 0xFFFFFFFF is published as it stands, 4294967295.
                         r.dwTotalBlocks = 0xFFFFFFFF;
                         r.qwBIGTotalBlockCount = 5860533168ULL;
                     },
                     {{Names::ATTR_NAME_TOTAL_BLOCKS, "4294967295"}}},
        IdentityCase{"SpeedRoundsToTheHundred", true, {}, [](PHYSICAL_DRIVE_STATUS& r) { r.dwRPM = 15049; },
                     {{Names::ATTR_NAME_ROTATIONAL_SPEED, "15000"}}},
        IdentityCase{"SpeedHalvesRoundUp", true, {}, [](PHYSICAL_DRIVE_STATUS& r) { r.dwRPM = 15050; },
                     {{Names::ATTR_NAME_ROTATIONAL_SPEED, "15100"}}},
        IdentityCase{"ALargestSpeedDoesNotWrap", true, {}, [](PHYSICAL_DRIVE_STATUS& r) { r.dwRPM = 0xFFFFFFFF; },
                     {{Names::ATTR_NAME_ROTATIONAL_SPEED, "4294967300"}}},
        IdentityCase{"ANonRotatingDriveHasNoSpeed", true, {}, [](PHYSICAL_DRIVE_STATUS& r) { r.dwRPM = 1; },
                     {{Names::ATTR_NAME_ROTATIONAL_SPEED, ABSENT}}},
        IdentityCase{"AnExpanderHasNoSpeed", true, {},
                     [](PHYSICAL_DRIVE_STATUS& r) {
                         // A speed that would be published for a disk, so it is device type 5 that
                         // suppresses the attribute.
                         r.dwRPM = 7200;
                         r.bDeviceType = 5;
                     },
                     {{Names::ATTR_NAME_ROTATIONAL_SPEED, ABSENT}}},
        IdentityCase{"TemperaturesOfOneToTwoFiftyFour", true, {},
                     [](PHYSICAL_DRIVE_STATUS& r) {
                         // For the current temperature 255 means no reading and the attribute is
                         // left out. The threshold has no such rule, so the same byte is published
                         // there as 255.
                         r.bCurrentTemperature = 255;
                         r.bTemperatureThreshold = 255;
                         r.bMaximumTemperature = 61;
                     },
                     {{Names::ATTR_NAME_CURRENT_TEMPERATURE, ABSENT},
                      {Names::ATTR_NAME_TEMPERATURE_THRESHOLD, "255"},
                      {Names::ATTR_NAME_MAXIMUM_TEMPERATURE, "61"}}},
        IdentityCase{"SataWithoutQueueing", true, {},
                     [](PHYSICAL_DRIVE_STATUS& r) {
                         // Device type 1 is needed for the queueing attributes. Bit 0x80 without
                         // 0x40 does not make the drive capable, and for a drive that is not
                         // capable the enabled attribute is left out rather than set to false.
                         r.bDeviceType = 1;
                         r.bEvenMoreDeviceFlags = 0x80;
                     },
                     {{Names::ATTR_NAME_NCQ_CAPABLE, Names::ATTR_VALUE_NCQ_CAPABLE_FALSE}, {Names::ATTR_NAME_NCQ_ENABLED, ABSENT}}},
        IdentityCase{"SataWithQueueing", true, {},
                     [](PHYSICAL_DRIVE_STATUS& r) {
                         r.bDeviceType = 1;
                         // Bit 0x40 alone makes the drive capable but not enabled, so here both
                         // attributes exist.
                         r.bEvenMoreDeviceFlags = 0x40;
                     },
                     {{Names::ATTR_NAME_NCQ_CAPABLE, Names::ATTR_VALUE_NCQ_CAPABLE_TRUE},
                      {Names::ATTR_NAME_NCQ_ENABLED, Names::ATTR_VALUE_NCQ_ENABLED_FALSE}}},
        IdentityCase{"ParallelAsynchronousNarrow", false, {}, [](PHYSICAL_DRIVE_STATUS& r) { setFlag(r, 0, 0); },
                     {{Names::ATTR_NAME_TRANSFER_RATE, Names::ATTR_VALUE_TRANSFER_RATE_5_MB_PER_SEC},
                      {Names::ATTR_NAME_TRANSFER_MODE, Names::ATTR_VALUE_TRANSFER_MODE_ASYNC_NARROW},
                      {Names::ATTR_NAME_PHY_COUNT, ABSENT}}},
        IdentityCase{"ParallelUltra320Wide", false, {}, [](PHYSICAL_DRIVE_STATUS& r) { setFlag(r, 0xCC, 0x09); },
                     {{Names::ATTR_NAME_TRANSFER_RATE, Names::ATTR_VALUE_TRANSFER_RATE_320_MB_PER_SEC},
                      {Names::ATTR_NAME_TRANSFER_MODE, Names::ATTR_VALUE_TRANSFER_MODE_ULTRA_320_WIDE}}},
        IdentityCase{"ParallelUltra2Narrow", false, {}, [](PHYSICAL_DRIVE_STATUS& r) { setFlag(r, 0xC8, 0); },
                     {{Names::ATTR_NAME_TRANSFER_RATE, Names::ATTR_VALUE_TRANSFER_RATE_40_MB_PER_SEC},
                      {Names::ATTR_NAME_TRANSFER_MODE, Names::ATTR_VALUE_TRANSFER_MODE_ULTRA_2_NARROW}}},
        IdentityCase{"AnUnlistedKeyHasNoTransferAttributes", false, {}, [](PHYSICAL_DRIVE_STATUS& r) { setFlag(r, 0x44, 0); },
                     {{Names::ATTR_NAME_TRANSFER_RATE, ABSENT}, {Names::ATTR_NAME_TRANSFER_MODE, ABSENT}}},
        IdentityCase{"PathsAndConfigurationMembership", true, {Controller::FLAG_RAPID_PARITY_INITIALIZATION_SUPPORTED},
                     [](PHYSICAL_DRIVE_STATUS& r) {
                         // Two paths are present and the second has failed. One failed path is
                         // enough to make the overall status a path failure.
                         r.bRedundantPathPresentMap = 0x03;
                         r.bRedundantPathFailureMap = 0x02;
                         // Sets two separate bits, 0x4000 and 0x0040, for the two attributes
                         // expected to be true. The RPI attribute also needs the controller
                         // feature; the first case of this suite has no such feature and expects
                         // it absent.
                         r.wExtraDeviceFlags = 0x4040;
                     },
                     {{Names::ATTR_NAME_MULTI_DOMAIN_STATUS, Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE},
                      {Names::ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER, Names::ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE},
                      {Names::ATTR_NAME_RPI_CAPABLE, Names::ATTR_VALUE_RPI_CAPABLE_TRUE}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The status chain: the first rule that applies sets the status.
struct StatusCase {
    // Used as the test name suffix, with the same limits as in the identity cases.
    const char* name;
    Configure configure;
    // Whether the drive carries the transient data flag before the read; this state comes from the
    // drive object, not from the reply.
    bool transientDataDrive;
    const char* status;
    // Expected support text on the drive; ABSENT where the case sets no support value.
    std::optional<std::string> support;
};

void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class PhysicalDriveStatus : public ::testing::TestWithParam<StatusCase> {};

// Builds the reply, sets the flag on the drive if asked, and checks the status together with the
// support text, so a case also proves that the support attribute is not published without cause.
TEST_P(PhysicalDriveStatus, TakesTheFirstRuleThatApplies)
{
    const StatusCase& c = GetParam();
    DriveSetup setup;
    PHYSICAL_DRIVE_STATUS reply = usableDrive();
    c.configure(reply);
    setup.answer(reply);
    // With no erase answer to be had, a drive whose erase bit is set must fall back to erase in
    // progress. The other cases are not affected by this.
    setup.stub.fail(CONTROLLER_HANDLE, ERASE);
    if (c.transientDataDrive)
        Operations::Publish::privateFlag(*setup.drive, Names::FLAG_TRANSIENT_DATA_DRIVE, true);
    setup.read();
    EXPECT_EQ(textOf(*setup.drive, Names::ATTR_NAME_STATUS), c.status);
    // The attribute name comes from the controller's names but is looked up on the drive.
    EXPECT_EQ(textOf(*setup.drive, Controller::ATTR_NAME_ZOQ_SUPPORT), c.support);
}

// Bits have to come together for some rules. In the extra flags 0x0600 gives a predictive failure
// but 0x0200 alone stays OK. In bMoreDeviceFlags 0x0D gives a predictive failure, while 0x05,
// which lacks 0x08, stays OK. A usable drive with zero blocks is reported as having an invalid
// size.
INSTANTIATE_TEST_SUITE_P(
    PhysicalDriveRead, PhysicalDriveStatus,
    ::testing::Values(
        StatusCase{"Ok", [](PHYSICAL_DRIVE_STATUS&) {}, false, Names::ATTR_VALUE_STATUS_OK, ABSENT},
        StatusCase{"NotUsable", [](PHYSICAL_DRIVE_STATUS& r) { r.bDeviceFlags = 0; }, false, Names::ATTR_VALUE_STATUS_FAILED, ABSENT},
        StatusCase{"FailedByPredictiveSpareActivationBeforeErase",
                   [](PHYSICAL_DRIVE_STATUS& r) {
                       // Three conditions at once: not usable, failure reason 0x37, and the erase
                       // bit 0x0010, which alone would give erase in progress. The failure must
                       // win, which fixes the order of the two rules.
                       r.bDeviceFlags = 0;
                       r.bLastFailureReason = 0x37;
                       r.wExtraDeviceFlags = 0x0010;
                   },
                   false, Names::ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA, ABSENT},
        StatusCase{"WornOutSolidStateDrive", [](PHYSICAL_DRIVE_STATUS& r) { r.wExtraDeviceFlags = 0x0600; }, false,
                   Names::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE, ABSENT},
        StatusCase{"TheTripAloneGoesOn", [](PHYSICAL_DRIVE_STATUS& r) { r.wExtraDeviceFlags = 0x0200; }, false,
                   Names::ATTR_VALUE_STATUS_OK, ABSENT},
        StatusCase{"NotSupportedBehindAStorageSystem",
                   [](PHYSICAL_DRIVE_STATUS& r) {
                       // Support value 2 gives the not supported status. The expected text comes
                       // from the schema's own decoder, so the case checks that the value is
                       // passed on and not how it is worded.
                       r.bZoqSupport = 2;
                       r.bMoreDeviceFlags = 0x07;
                   },
                   false, Names::ATTR_VALUE_STATUS_NOT_SUPPORTED, std::string(Schema::ArrayController::decodeZoqSupport(2).c_str())},
        StatusCase{"TransientDataDrive", [](PHYSICAL_DRIVE_STATUS& r) { r.bMoreDeviceFlags = 0x07; }, true,
                   Names::ATTR_VALUE_STATUS_TRANSIENT_DATA_DRIVE, ABSENT},
        StatusCase{"EraseWithoutAnswerIsInProgress", [](PHYSICAL_DRIVE_STATUS& r) { r.wExtraDeviceFlags = 0x0010; }, false,
                   Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, ABSENT},
        StatusCase{"PredictiveFailureFlags", [](PHYSICAL_DRIVE_STATUS& r) { r.bMoreDeviceFlags = 0x0D; }, false,
                   Names::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE, ABSENT},
        StatusCase{"TwoPredictiveBitsAreNotEnough", [](PHYSICAL_DRIVE_STATUS& r) { r.bMoreDeviceFlags = 0x05; }, false,
                   Names::ATTR_VALUE_STATUS_OK, ABSENT},
        StatusCase{"NoBlocks", [](PHYSICAL_DRIVE_STATUS& r) { r.dwTotalBlocks = 0; }, false, Names::ATTR_VALUE_STATUS_SIZE_NOT_VALID,
                   ABSENT}),
    [](const auto& info) { return std::string(info.param.name); });

// The erase progress of a drive being erased.
struct EraseCase {
    // Used as the test name suffix, unique within this suite.
    const char* name;
    // The controller's drive limit. It gives the length of the word array when the reply itself
    // reports a count of zero.
    std::uint16_t maxPhysicalDrives;
    // Byte position of the word array within the erase reply, not an index.
    std::uint32_t offset;
    // Number of words the reply claims to hold; a drive whose number is not below it has no word.
    std::uint16_t countInReply;
    // State in the low four bits, pattern in the next four and percentage in the high byte.
    std::uint16_t word;
    const char* status;
    // Here and in the two fields below, a null pointer means the attribute must be absent.
    const char* eraseStatus;
    const char* pattern;
    const char* percent;
};

void PrintTo(const EraseCase& c, std::ostream* out) { *out << c.name; }

class PhysicalDriveErase : public ::testing::TestWithParam<EraseCase> {};

// Does not use DriveSetup because the controller's drive limit has to vary. An erase reply is
// built with one word at the drive's index, and the read must turn that word into a status and up
// to three erase attributes.
TEST_P(PhysicalDriveErase, PublishesTheStatusAndTheEraseState)
{
    const EraseCase& c = GetParam();
    ControllerStub stub;
    DriveTree tree(true, 32, c.maxPhysicalDrives);
    auto drive = tree.addPhysicalDrive(DEVICE_NUMBER, 0x6003);
    PHYSICAL_DRIVE_STATUS reply = usableDrive();
    // The bit that makes the operation ask for the erase state; without it no erase command is
    // sent.
    reply.wExtraDeviceFlags = 0x0010;
    stub.answer(CONTROLLER_HANDLE, IDENTIFY, bytesOf(reply));
    ERASE_STATE erase{};
    erase.wOffsetToPhysicalDriveEraseState = c.offset;
    erase.wMaximumPhysicalDevicesSupported = c.countInReply;
    Bytes bytes = bytesOf(erase);
    // Writes the word only if it fits. Drive 3 has its two bytes at offset + 6, so with an offset
    // of 64 the buffer must hold at least 72 bytes.
    if (c.offset + 2 * DEVICE_NUMBER + 2 <= bytes.size())
        std::memcpy(bytes.data() + c.offset + 2 * DEVICE_NUMBER, &c.word, 2);
    stub.answer(CONTROLLER_HANDLE, ERASE, bytes);
    // A leftover pattern from an earlier read. Cases that expect no pattern thereby prove that it
    // is removed and not just left unset.
    publish(*drive, Names::ATTR_NAME_ERASE_PATTERN, "EARLIER");
    ReadsTest::perform(*drive, new ReadPhysicalDriveInfo);
    expectAttributes(*drive, {{Names::ATTR_NAME_STATUS, c.status},
                              {Names::ATTR_NAME_ERASE_STATUS, textOrAbsent(c.eraseStatus)},
                              {Names::ATTR_NAME_ERASE_PATTERN, textOrAbsent(c.pattern)},
                              {Names::ATTR_NAME_ERASE_PERCENT_COMPLETE, textOrAbsent(c.percent)}});
}

namespace LD = Interface::StorageMod::LogicalDrive;

// Word 0x3222 reads as state 2, pattern 2 and 0x32, which is 50 percent. 0x6423 is state 3,
// completed, and its pattern and its 100 percent are not published. With a reported count of zero
// the controller's limit sizes the array: 200 words from byte 32 end at 432 and are used, while
// 256 words from byte 64 end at 576, count as outside the reply and leave the drive erasing
// without details. A reported count of 3 covers drives 0 to 2 only, so drive 3 has no word.
INSTANTIATE_TEST_SUITE_P(
    PhysicalDriveRead, PhysicalDriveErase,
    ::testing::Values(
        EraseCase{"Erasing", 128, 64, 128, 0x3222, Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, LD::ATTR_VALUE_ERASE_STATUS_ERASING,
                  LD::ATTR_VALUE_ERASE_PATTERN_2, "50"},
        EraseCase{"Queued", 128, 64, 128, 0x0061, Names::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE, LD::ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE,
                  LD::ATTR_VALUE_ERASE_PATTERN_4, "0"},
        EraseCase{"Completed", 128, 64, 128, 0x6423, Names::ATTR_VALUE_STATUS_ERASE_COMPLETED, LD::ATTR_VALUE_ERASE_STATUS_COMPLETED,
                  nullptr, nullptr},
        EraseCase{"Failed", 128, 64, 128, 0x0004, Names::ATTR_VALUE_STATUS_ERASE_FAILED, LD::ATTR_VALUE_ERASE_STATUS_FAILED, nullptr,
                  nullptr},
        EraseCase{"Aborted", 128, 64, 128, 0x0005, Names::ATTR_VALUE_STATUS_ERASE_ABORTED, LD::ATTR_VALUE_ERASE_STATUS_ABORTED, nullptr,
                  nullptr},
        EraseCase{"StateZeroIsErasing", 128, 64, 128, 0x0000, Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, LD::ATTR_VALUE_ERASE_STATUS_ERASING,
                  nullptr, nullptr},
        EraseCase{"ALargerControllerHasAWordPerDriveOfItsLimit", 200, 32, 0, 0x0003, Names::ATTR_VALUE_STATUS_ERASE_COMPLETED,
                  LD::ATTR_VALUE_ERASE_STATUS_COMPLETED, nullptr, nullptr},
        EraseCase{"AnArrayOutsideTheReplyLeavesTheDriveErasing", 256, 64, 0, 0x0003, Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, nullptr,
                  nullptr, nullptr},
        EraseCase{"ADriveBeyondTheReportedCountHasNoWord", 128, 64, 3, 0x0003, Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, nullptr,
                  nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the drive sits: by the controller kind, and its paths on multi-path controllers.
TEST(PhysicalDriveLocation, ASasDriveHasPortBoxAndBay)
{
    // The default setup is a SAS controller without the multi-path flag, so no path list is
    // expected either.
    DriveSetup setup;
    PHYSICAL_DRIVE_STATUS reply = usableDrive();
    putText(reply.sPhysicalPort, "1I");
    reply.bPhysicalBox = 1;
    reply.bPhysicalBay = 3;
    // Filled in on purpose: the bus number must not be published for a SAS drive even when the
    // reply has one.
    reply.bSCSIBus = 2;
    setup.answer(reply);
    setup.read();
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_PORT, "1I"},
                                    {Names::ATTR_NAME_BOX, "1"},
                                    {Names::ATTR_NAME_BAY, "3"},
                                    {Names::ATTR_NAME_SCSI_BUS, ABSENT},
                                    {Names::ATTR_NAME_SCSI_ID, ABSENT},
                                    {Names::ATTR_NAME_MULTI_DOMAIN_PATHS, ABSENT}});
}

// Port text, box and bay as the reply holds them, with the attributes expected from them. Box and
// bay use 0xFF for unknown.
struct PortCase {
    const char* name;
    const char* port;
    std::uint8_t box;
    std::uint8_t bay;
    Expected expected;
};

void PrintTo(const PortCase& c, std::ostream* out) { *out << c.name; }

class PhysicalDrivePort : public ::testing::TestWithParam<PortCase> {};

// Runs on a SAS controller, the kind for which a port is published at all.
TEST_P(PhysicalDrivePort, IsPublishedWhenItNamesAPort)
{
    const PortCase& c = GetParam();
    DriveSetup setup;
    PHYSICAL_DRIVE_STATUS reply = usableDrive();
    putText(reply.sPhysicalPort, c.port);
    reply.bPhysicalBox = c.box;
    reply.bPhysicalBay = c.bay;
    setup.answer(reply);
    setup.read();
    expectAttributes(*setup.drive, c.expected);
}

// A port that is empty or only blanks is left out, whereas two question marks are published as the
// unknown port. Box and bay turn unknown independently of each other and of the port: in one case
// the box is 0xFF and bay 7 still appears as 7.
INSTANTIATE_TEST_SUITE_P(PhysicalDriveLocation, PhysicalDrivePort,
                         ::testing::Values(PortCase{"TwoBlanks", "  ", 1, 2, {{Names::ATTR_NAME_PORT, ABSENT}}},
                                           PortCase{"Empty", "", 1, 2, {{Names::ATTR_NAME_PORT, ABSENT}}},
                                           PortCase{"Unknown", "??", 0xFF, 7,
                                                    {{Names::ATTR_NAME_PORT, Names::ATTR_VALUE_PORT_UNKNOWN},
                                                     {Names::ATTR_NAME_BOX, Names::ATTR_VALUE_BOX_UNKNOWN},
                                                     {Names::ATTR_NAME_BAY, "7"}}},
                                           PortCase{"OneCharacter", "5", 2, 0xFF,
                                                    {{Names::ATTR_NAME_PORT, "5"}, {Names::ATTR_NAME_BAY, Names::ATTR_VALUE_BAY_UNKNOWN}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the SAS case: a legacy controller publishes bus and target instead of the
// box.
TEST(PhysicalDriveLocation, AParallelDriveHasBusAndTarget)
{
    DriveSetup setup(false);
    PHYSICAL_DRIVE_STATUS reply = usableDrive();
    reply.bSCSIBus = 2;
    reply.bSCSIID = 9;
    // Present in the reply and still expected to be absent, so the controller kind decides, not
    // whether the field is filled.
    reply.bPhysicalBox = 1;
    setup.answer(reply);
    setup.read();
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_SCSI_BUS, "2"}, {Names::ATTR_NAME_SCSI_ID, "9"}, {Names::ATTR_NAME_BOX, ABSENT}});
}

// Builds root, storage system, controller and drive by hand, because the rule under test depends
// on the controller having a storage system as its parent. Such a drive gets both kinds of
// location, box and bay as well as bus and target.
TEST(PhysicalDriveLocation, ADriveOfAStorageSystemHasBoxBayPathsBusAndTarget)
{
    ControllerStub stub;
    auto root = SchemaTest::Make<SchemaTest::Plain>("root");
    Schema::StorageSystem::ControllerInfo path;
    // Differs from the controller's handle, under which the identify reply is registered, so the
    // command has to go to the controller and not to the storage system.
    path.handle = 0x71;
    auto box = SchemaTest::Attach(*root, Common::shared_ptr<Schema::StorageSystem>(
                                             new Schema::StorageSystem(path, 32, 128, "CHASSIS7", "MSA2000 SAS     ", "")));
    auto controller = SchemaTest::Attach(*box, Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(
                                                   ReadsTest::CONTROLLER_HANDLE, 0, 32, 128, "slot 1")));
    // These controllers are made directly from the schema, so the type attribute has to be
    // published by hand before the read.
    publish(*controller, Interface::MAVEMod::Device::ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    Operations::Publish::privateFlag(*controller, Controller::FLAG_MULTI_PATH_SUPPORTED, true);
    // The schema constructor takes 0x6003 before the device number, the reverse of
    // addPhysicalDrive in the tree helper.
    auto drive = SchemaTest::Attach(*controller, Common::shared_ptr<Schema::PhysicalDrive>(new Schema::PhysicalDrive(0x6003, DEVICE_NUMBER, 0)));
    PHYSICAL_DRIVE_STATUS reply = usableDrive();
    reply.bSCSIBus = 1;
    reply.bSCSIID = 4;
    reply.bPhysicalBox = 2;
    reply.bPhysicalBay = 5;
    // One present path, together with the multi-path flag above, is enough for the path list to
    // exist.
    reply.bRedundantPathPresentMap = 0x01;
    stub.answer(CONTROLLER_HANDLE, IDENTIFY, bytesOf(reply));
    ReadsTest::perform(*drive, new ReadPhysicalDriveInfo);
    expectAttributes(*drive, {{Names::ATTR_NAME_BOX, "2"},
                              {Names::ATTR_NAME_BAY, "5"},
                              {Names::ATTR_NAME_SCSI_BUS, "1"},
                              {Names::ATTR_NAME_SCSI_ID, "4"},
                              {Names::ATTR_NAME_PORT, ABSENT}});
    // Only the existence of the list is checked here; the next test covers the content of its
    // records.
    EXPECT_TRUE(drive->HasAttribute(Names::ATTR_NAME_MULTI_DOMAIN_PATHS));
}

// The path records of a drive, as texts of their five entries.
std::vector<std::map<std::string, std::string>> pathsOf(const Core::Device& drive)
{
    // Converts the nested attribute value into standard containers, so that whole path lists can
    // be compared at once and are readable in a failure message.
    std::vector<std::map<std::string, std::string>> paths;
    // A drive without the attribute gives an empty list, so a comparison with expected records
    // fails normally instead of reading a value that is not there.
    if (!drive.HasAttribute(Names::ATTR_NAME_MULTI_DOMAIN_PATHS))
        return paths;
    // Kept in a named local for the whole loop, since the list and the records are reached through
    // pointers obtained from it.
    const Core::AttributeValue value = drive.GetValue(Names::ATTR_NAME_MULTI_DOMAIN_PATHS);
    const auto* list = value.GetAs<Common::list<Core::AttributeValue>>();
    for (const Core::AttributeValue& element : *list) {
        // Relies on each element being a map from attribute name to value, which is how the read
        // stores one path.
        const auto* record = element.GetAs<Common::map<Common::string, Core::AttributeValue>>();
        std::map<std::string, std::string> texts;
        for (const auto& entry : *record)
            texts[entry.first.c_str()] = entry.second.toString().c_str();
        paths.push_back(texts);
    }
    return paths;
}

// Bit n of the maps stands for path n + 1. Present 0x03 and failed 0x82 combine to 0x83, so paths
// 1, 2 and 8 get a record, in that order. Path 8 has failed without being present and is still
// listed.
TEST(PhysicalDriveLocation, OneRecordPerPresentOrFailedPath)
{
    DriveSetup setup(true, {Controller::FLAG_MULTI_PATH_SUPPORTED});
    PHYSICAL_DRIVE_STATUS reply = usableDrive();
    reply.bRedundantPathPresentMap = 0x03;
    reply.bRedundantPathFailureMap = 0x82;
    // Counted from zero, so this makes the first path the active one.
    reply.bActivePathNumber = 0;
    // There is one bay for the drive, and every path record repeats it; port and box differ by
    // path.
    reply.bPhysicalBay = 6;
    putText(reply.sMultiPathPort1, "1E");
    putText(reply.sMultiPathPort2, "2E");
    putText(reply.sMultiPathPort8, "8");
    reply.bMultiPathBox1 = 1;
    reply.bMultiPathBox2 = 2;
    reply.bMultiPathBox8 = 8;
    setup.answer(reply);
    setup.read();
    // Builds the five entries expected in a record. A record with an extra or missing entry would
    // not compare equal.
    const auto record = [](const char* port, const char* box, bool failed, bool active) {
        return std::map<std::string, std::string>{
            {Names::ATTR_NAME_PORT, port},
            {Names::ATTR_NAME_BOX, box},
            {Names::ATTR_NAME_BAY, "6"},
            {Names::ATTR_NAME_MULTI_DOMAIN_STATUS, failed ? Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE : Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK},
            {Names::ATTR_NAME_IS_PATH_ACTIVE, active ? Names::ATTR_VALUE_IS_PATH_ACTIVE_TRUE : Names::ATTR_VALUE_IS_PATH_ACTIVE_FALSE}};
    };
    // The comparison is ordered: records must come in ascending path order.
    EXPECT_EQ(pathsOf(*setup.drive), (std::vector<std::map<std::string, std::string>>{
                                         record("1E", "1", false, true), record("2E", "2", true, false), record("8", "8", true, false)}));
}

// The monitoring and performance counters the controller keeps for the drive.
TEST(PhysicalDriveCounters, PublishesEveryCounterTheDriveKeeps)
{
    DriveSetup setup;
    setup.answer(usableDrive());
    SENSE_MNP_STATISTICS statistics{};
    // All ones marks a counter the drive does not keep. Starting from that, each counter not set
    // below must be absent, as the sectors written and the hard read errors show.
    std::memset(&statistics, 0xFF, sizeof statistics);
    // Minutes, turned into whole hours by dropping the rest: 119 / 60 gives 1.
    statistics.dwReferenceTime = 119;
    // The exception to the all-ones rule: this counter is published as 4294967295.
    statistics.dwPredictiveFailureErrors = 0xFFFFFFFF;
    // Two to the power of 40 does not fit 32 bits, so a truncated counter would come out as 0.
    statistics.qwSectorsRead = 1ULL << 40;
    // All ones at 16 bits also means not kept; the limit follows the width of the field.
    statistics.wSpinRetries = 0xFFFF;
    // One below the marker, so it is an ordinary value and is published as 65534.
    statistics.wFormatErrors = 0xFFFE;
    statistics.dwHotPlugCount = 7;
    // Zero is a real count and must be published, not treated as missing.
    statistics.qwSeekErrors = 0;
    setup.stub.answer(CONTROLLER_HANDLE, STATISTICS, bytesOf(statistics));
    setup.read();
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_MNP_SERVICE_HOURS, "1"},
                                    {Names::ATTR_NAME_MNP_PREDICTIVE_FAILURES, "4294967295"},
                                    {Names::ATTR_NAME_MNP_SECTORS_READ, "1099511627776"},
                                    {Names::ATTR_NAME_MNP_SECTORS_WRITTEN, ABSENT},
                                    {Names::ATTR_NAME_MNP_SPIN_UP_ERRORS, ABSENT},
                                    {Names::ATTR_NAME_MNP_FORMAT_ERRORS, "65534"},
                                    {Names::ATTR_NAME_MNP_HOT_PLUG_COUNT, "7"},
                                    {Names::ATTR_NAME_MNP_SEEK_ERRORS, "0"},
                                    {Names::ATTR_NAME_MNP_HARD_READ_ERRORS, ABSENT},
                                    {Names::ATTR_NAME_MNP_BAD_TARGET_ERRORS, ABSENT}});
}

// The reference time is not subject to the all-ones rule: 4294967295 minutes divided by 60 gives
// 71582788 whole hours.
TEST(PhysicalDriveCounters, ServiceHoursOfAnUnkeptReferenceTimeAreStillPublished)
{
    DriveSetup setup;
    setup.answer(usableDrive());
    // The other counters stay zero here, which is why the media failures are expected as 0.
    SENSE_MNP_STATISTICS statistics{};
    statistics.dwReferenceTime = 0xFFFFFFFF;
    setup.stub.answer(CONTROLLER_HANDLE, STATISTICS, bytesOf(statistics));
    setup.read();
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_MNP_SERVICE_HOURS, "71582788"}, {Names::ATTR_NAME_MNP_MEDIA_FAILURES, "0"}});
}

// A failed statistics command neither fails the read nor clears counters; the status from the
// identify reply is published all the same.
TEST(PhysicalDriveCounters, AFailedReadLeavesTheEarlierCounters)
{
    DriveSetup setup;
    setup.answer(usableDrive());
    // A text no counter could produce, so finding it afterwards proves that the old value was left
    // untouched.
    publish(*setup.drive, Names::ATTR_NAME_MNP_SEEK_COUNT, "EARLIER");
    setup.stub.fail(CONTROLLER_HANDLE, STATISTICS);
    EXPECT_TRUE(setup.read().IsSuccess());
    EXPECT_EQ(textOf(*setup.drive, Names::ATTR_NAME_MNP_SEEK_COUNT), "EARLIER");
    EXPECT_EQ(textOf(*setup.drive, Names::ATTR_NAME_STATUS), Names::ATTR_VALUE_STATUS_OK);
}

// The attributes that exist only with a controller feature.
struct FeatureCase {
    const char* name;
    // Private flags set on the controller before the read; an empty list checks the behaviour
    // without any feature.
    std::vector<Interface::FlagNames> features;
    Configure configure;
    Expected expected;
};

void PrintTo(const FeatureCase& c, std::ostream* out) { *out << c.name; }

class PhysicalDriveFeatures : public ::testing::TestWithParam<FeatureCase> {};

// The fixture is always a SAS controller here, so only the features and the reply differ between
// cases.
TEST_P(PhysicalDriveFeatures, FollowTheControllerFeature)
{
    const FeatureCase& c = GetParam();
    DriveSetup setup(true, c.features);
    PHYSICAL_DRIVE_STATUS reply = usableDrive();
    c.configure(reply);
    setup.answer(reply);
    setup.read();
    expectAttributes(*setup.drive, c.expected);
}

const Interface::FlagNames AUTHENTICATION = Controller::FLAG_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT;
const Interface::FlagNames GAS_GAUGE = Controller::FLAG_GASGAUGE_SUPPORTED;

// Makes the reply a solid state SATA drive, for which speed 1 is the marker. The used value is in
// hundredths of a percent, so 1234 is 12.34. With 1000 hours on, the full life is about 8104
// hours, leaving about 7104 hours, or 295 whole days. In the extra flags 0x0400 says that wear
// data is reported and 0x0200 is the wear-out trip. In the used value 0x8000 marks the log as full
// and is not part of the percentage; with zero use no remaining days can be worked out, so they
// are left out.
void solidState(PHYSICAL_DRIVE_STATUS& reply, std::uint16_t extra, std::uint16_t hours, std::uint16_t used)
{
    reply.dwRPM = 1;
    reply.bDeviceType = 1;
    reply.wExtraDeviceFlags = extra;
    reply.wPowerOnHours = hours;
    reply.wPercentEnduranceUsed = used;
}

// Sanitize support is a bit field: 0x01 is general support and 0x04 block erase, and in the second
// case 0x02 and 0x08 add the other two methods. These cases need no controller feature. The wear
// attributes need both the gas gauge feature and a drive that does not rotate, and the cases leave
// out one condition at a time.
INSTANTIATE_TEST_SUITE_P(
    PhysicalDriveRead, PhysicalDriveFeatures,
    ::testing::Values(
        FeatureCase{"NoCarrierAuthentication", {AUTHENTICATION},
                    [](PHYSICAL_DRIVE_STATUS& r) {
                        // The drive's own result 0x02 is a failure elsewhere, but here the carrier
                        // value is zero, so neither result applies and both are reported as not
                        // applicable.
                        r.bDriveAuthentication = 0x02;
                        r.bVantisCarrierApplicationVersion = 4;
                        r.bVantisCarrierBootloaderVersion = 9;
                    },
                    {{Names::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, Names::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK},
                     {Names::ATTR_NAME_DRIVE_AUTHENTICATION_STATUS, Names::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK},
                     {Names::ATTR_NAME_CARRIER_APPLICATION_VERSION, "4"},
                     {Names::ATTR_NAME_CARRIER_BOOTLOADER_VERSION, "9"}}},
        FeatureCase{"AuthenticationFailures", {AUTHENTICATION},
                    [](PHYSICAL_DRIVE_STATUS& r) {
                        // The same drive result as in the case above, now with a carrier value of
                        // 3: this time it counts as a failure. The carrier versions are unset and
                        // are published as 0, not left out.
                        r.bDriveAuthentication = 0x02;
                        r.bVantisCarrierAuthentication = 3;
                    },
                    {{Names::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, Names::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL},
                     {Names::ATTR_NAME_DRIVE_AUTHENTICATION_STATUS, Names::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL},
                     {Names::ATTR_NAME_CARRIER_APPLICATION_VERSION, "0"}}},
        FeatureCase{"Authenticated", {AUTHENTICATION},
                    [](PHYSICAL_DRIVE_STATUS& r) {
                        // A carrier value of 1 with a drive result of 0x80 is the combination in
                        // which both are reported as OK.
                        r.bDriveAuthentication = 0x80;
                        r.bVantisCarrierAuthentication = 1;
                    },
                    {{Names::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, Names::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK},
                     {Names::ATTR_NAME_DRIVE_AUTHENTICATION_STATUS, Names::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_OK}}},
        FeatureCase{"FirstFailureResultAndNoCarrierCommunication", {AUTHENTICATION},
                    [](PHYSICAL_DRIVE_STATUS& r) {
                        // Drive result 0x01 has its own failure text, apart from the general one
                        // for 0x02, and is reported even though the carrier value 2 means no
                        // communication.
                        r.bDriveAuthentication = 0x01;
                        r.bVantisCarrierAuthentication = 2;
                    },
                    {{Names::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, Names::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NO_COMMUNICATION},
                     {Names::ATTR_NAME_DRIVE_AUTHENTICATION_STATUS, Names::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT1}}},
        FeatureCase{"NoAuthenticationWithoutTheFeature", {}, [](PHYSICAL_DRIVE_STATUS& r) { r.bVantisCarrierAuthentication = 1; },
                    {{Names::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, ABSENT}, {Names::ATTR_NAME_CARRIER_APPLICATION_VERSION, ABSENT}}},
        FeatureCase{"ReportedWear", {GAS_GAUGE}, [](PHYSICAL_DRIVE_STATUS& r) { solidState(r, 0x0600, 1000, 1234); },
                    {{Names::ATTR_NAME_EXINFO_SUPPORTED, Names::ATTR_VALUE_EXINFO_SUPPORTED_TRUE},
                     {Names::ATTR_NAME_EXINFO_POWER_ON_HOURS, "1000"},
                     {Names::ATTR_NAME_EXINFO_SSD_UTILIZATION, "12.340000"},
                     {Names::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, "295"},
                     {Names::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, Names::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE},
                     {Names::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, Names::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE},
                     {Names::ATTR_NAME_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT, Names::ATTR_VALUE_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT_TRUE},
                     {Names::ATTR_NAME_EXINFO_LOG_FULL, Names::ATTR_VALUE_EXINFO_LOG_FULL_FALSE},
                     {Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE}}},
        FeatureCase{"AFullWearLogWithoutUse", {GAS_GAUGE}, [](PHYSICAL_DRIVE_STATUS& r) { solidState(r, 0x0400, 1000, 0x8000); },
                    {{Names::ATTR_NAME_EXINFO_SSD_UTILIZATION, "0.000000"},
                     {Names::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, ABSENT},
                     {Names::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, ABSENT},
                     {Names::ATTR_NAME_EXINFO_LOG_FULL, Names::ATTR_VALUE_EXINFO_LOG_FULL_TRUE}}},
        FeatureCase{"NoWearDataReported", {GAS_GAUGE}, [](PHYSICAL_DRIVE_STATUS& r) { solidState(r, 0x0000, 1000, 1234); },
                    {{Names::ATTR_NAME_EXINFO_SUPPORTED, Names::ATTR_VALUE_EXINFO_SUPPORTED_FALSE},
                     {Names::ATTR_NAME_EXINFO_POWER_ON_HOURS, ABSENT},
                     {Names::ATTR_NAME_EXINFO_LOG_FULL, ABSENT}}},
        FeatureCase{"NoWearOfRotatingDrives", {GAS_GAUGE}, [](PHYSICAL_DRIVE_STATUS& r) { r.wExtraDeviceFlags = 0x0400; },
                    {{Names::ATTR_NAME_EXINFO_SUPPORTED, ABSENT}}},
        FeatureCase{"NoWearWithoutTheGasGauge", {}, [](PHYSICAL_DRIVE_STATUS& r) { solidState(r, 0x0400, 1000, 1234); },
                    {{Names::ATTR_NAME_EXINFO_SUPPORTED, ABSENT}}},
        FeatureCase{"EncryptionKeyState", {Controller::FLAG_ENCRYPTION_ENABLED},
                    [](PHYSICAL_DRIVE_STATUS& r) {
                        // Two bits, 0x10 and 0x02, for the two states expected to be true: the
                        // drive has a key and a key save is pending. The remaining states are
                        // published as false, not left out.
                        r.bEncryptionFlags = 0x12;
                        // Fills the field to its last byte without a terminator, so the name must
                        // be bounded by the field's length of 64. It is published under a constant
                        // whose name begins with ATTR_VALUE although it serves as an attribute
                        // name.
                        std::memset(r.sEncryptionKeyName, 'K', sizeof r.sEncryptionKeyName);
                    },
                    {{Names::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_NEEDS_KEY, Names::ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_NEEDS_KEY_FALSE},
                     {Names::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_KEY, Names::ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_HAS_KEY_TRUE},
                     {Names::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY, Names::ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY_FALSE},
                     {Names::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_NVRAM_KEY, Names::ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_HAS_NVRAM_KEY_FALSE},
                     {Names::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING,
                      Names::ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING_TRUE},
                     {Names::ATTR_VALUE_ENCRYPTION_DRIVE_KEY_NAME, std::string(64, 'K')}}},
        FeatureCase{"AnEmptyKeyNameIsNotPublished", {Controller::FLAG_ENCRYPTION_ENABLED}, [](PHYSICAL_DRIVE_STATUS&) {},
                    {{Names::ATTR_VALUE_ENCRYPTION_DRIVE_KEY_NAME, ABSENT},
                     {Names::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_KEY, Names::ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_HAS_KEY_FALSE}}},
        FeatureCase{"SanitizeWithBlockErase", {}, [](PHYSICAL_DRIVE_STATUS& r) { r.bSanititzeEraseSupport = 0x05; },
                    {{Names::ATTR_NAME_SANITIZE_ERASE_SUPPORTED, Names::ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_TRUE},
                     {Names::ATTR_NAME_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED, Names::ATTR_VALUE_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED_FALSE},
                     {Names::ATTR_NAME_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED, Names::ATTR_VALUE_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED_TRUE},
                     {Names::ATTR_NAME_SANITIZE_METHOD_OVERWRITE_SUPPORTED, Names::ATTR_VALUE_SANITIZE_METHOD_OVERWRITE_SUPPORTED_FALSE}}},
        FeatureCase{"SanitizeWithCryptoScrambleAndOverwrite", {}, [](PHYSICAL_DRIVE_STATUS& r) { r.bSanititzeEraseSupport = 0x0B; },
                    {{Names::ATTR_NAME_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED, Names::ATTR_VALUE_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED_TRUE},
                     {Names::ATTR_NAME_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED, Names::ATTR_VALUE_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED_FALSE},
                     {Names::ATTR_NAME_SANITIZE_METHOD_OVERWRITE_SUPPORTED, Names::ATTR_VALUE_SANITIZE_METHOD_OVERWRITE_SUPPORTED_TRUE}}},
        FeatureCase{"NoSanitize", {}, [](PHYSICAL_DRIVE_STATUS&) {},
                    {{Names::ATTR_NAME_SANITIZE_ERASE_SUPPORTED, Names::ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_FALSE}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The feature cases set private flags; this one publishes the encryption flag through the public
// call instead, and the read must accept either form.
TEST(PhysicalDriveFeatures, TheEncryptionFeatureCountsAlsoAsTheControllersPublicAttribute)
{
    DriveSetup setup;
    Operations::Publish::flag(*setup.tree.controller, Controller::FLAG_ENCRYPTION_ENABLED, true);
    setup.answer(usableDrive());
    setup.read();
    EXPECT_TRUE(setup.drive->HasAttribute(Names::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_KEY));
}

// Calls the static check directly, without a drive or a controller, so the comparison is tested
// apart from the read.
TEST(PhysicalDriveFeatures, AModelOfTheFirmwareUpdateTableIsComparedWithoutBlanks)
{
    namespace Hardware = Interface::HardwareSettings;
    // Goes through the whole revision table, so a revision added there is covered without a change
    // here. The blanks around model and revision imitate padded reply fields.
    for (const char* revision : Hardware::FIRMWARE_UPDATE_DRIVE_REVISIONS)
        EXPECT_TRUE(ReadPhysicalDriveInfo::requiresFirmwareUpdate(Common::string("  ") + Hardware::FIRMWARE_UPDATE_DRIVE_MODEL + "   ",
                                                                  Common::string(" ") + revision + " "));
    // Only outer blanks are ignored. The matching model has several blanks between its two words,
    // so this text with a single one is a different model, even with a listed revision.
    EXPECT_FALSE(ReadPhysicalDriveInfo::requiresFirmwareUpdate("ATA MK0200GCTYV", Hardware::FIRMWARE_UPDATE_DRIVE_REVISIONS[0]));
}

} // namespace
