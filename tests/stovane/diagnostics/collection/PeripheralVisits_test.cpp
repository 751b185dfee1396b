/*
 * Hangs a device into a small tree, publishes the attributes its visit depends on and compares the
 * resulting records with the commands the stub saw. Plain devices are attached at the root and
 * described from their attributes; the others sit below the controller, whose handle receives
 * their controller commands. The stub lists controller commands and SCSI commands separately, and
 * both lists grow from one visit to the next within a test. A failed read shows as a name with an
 * exclamation mark, while the visit as a whole still reports success.
 */
#include "CollectionFixture.h"

#include "payload_layouts/EnclosureAddress.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/NonVantisController.h"
#include "schema/NonVantisPhysicalDrive.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/StorageSystem.h"
#include "schema/TapeDrive.h"
#include "tests/stovane/diagnostics/DumpTreeText.h"
#include "tests/stovane/operations/ReadsTree.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

#include <optional>

// The visits of the devices around the arrays: plain host adapters and their drives, which
// send nothing, enclosure processors, storage enclosures and tape drives.
namespace {

using namespace CollectionTest;
using TestSupport::treeText;
namespace Storage = Interface::StorageMod;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

// The first three are controller commands, looked up with sentWith; the last two are SCSI opcodes
// and are compared with the first byte of a command block.
constexpr std::uint8_t IDENTIFY_PHYSICAL_DRIVE = 0x15;
constexpr std::uint8_t SENSE_BUS_PARAMETERS = 0x65;
constexpr std::uint8_t SPECIAL_INQUIRY = 0x92;
constexpr std::uint8_t READ_BUFFER = 0x3C;
constexpr std::uint8_t RECEIVE_DIAGNOSTIC_RESULTS = 0x1C;
constexpr IMHandle PLAIN_HANDLE = 0x6100;
constexpr IMHandle TAPE_HANDLE = 0x6200;

class PeripheralVisits : public CollectionTestBase {
protected:
    // The tests use two places in it: root for the plain devices, and controller for those that
    // are reached through it.
    ReadsTest::DriveTree tree;

    // Takes over the raw pointer in a shared_ptr, so callers pass a fresh new expression and must
    // not delete or wrap the pointer again.
    template <class Device>
    Common::shared_ptr<Device> attach(Device* device)
    {
        return SchemaTest::Attach(*tree.controller, Common::shared_ptr<Device>(device));
    }

    // Checks on the way that the visit succeeded and that its record carries the device's unique
    // ID as its association, then returns the text of the one structure asked for. These are
    // EXPECT checks, so a failure is reported and the text is still returned.
    std::string structureText(Core::Device& device, const Core::OperationReturn& result, const char* name)
    {
        EXPECT_TRUE(result.IsSuccess());
        const DumpRecord record = recordOf(result);
        const std::string id = device.GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str();
        EXPECT_NE(treeText(record).find("ASSOCIATION={UNIQUE_ID=" + id + "}"), std::string::npos);
        return treeText(childNamed(record, name));
    }
};

using Attributes = std::vector<std::pair<const char*, const char*>>;

TEST_F(PeripheralVisits, APlainAdapterCopiesTheAttributesItCarriesAndSendsNothing)
{
    // The attributes are published in reverse so that the expected order can only be the visit's
    // own. SIZE is the length of the text, 15 for SAS3008 Adapter, and numbers stay text as well.
    // An attribute that is not published gives no member, down to a structure with no members at
    // all.
    const struct {
        const char* name;
        Attributes attributes;
        std::string members;
    } cases[] = {
        {"None", {}, ""},
        {"AllInReverseOrder",
         {{Controller::ATTR_NAME_SUBSYSTEM_ID, "12345"},
          {Controller::ATTR_NAME_PCI_FUNCTION, "0"},
          {Controller::ATTR_NAME_PCI_DEVICE, "3"},
          {Controller::ATTR_NAME_PCI_BUS, "130"},
          {Storage::NonVantisController::ATTR_NAME_CONTROLLER_DEVICE_NAME, "mpt3sas"},
          {Storage::NonVantisController::ATTR_NAME_CONTROLLER_DESCRIPTION, "SAS3008 Adapter"}},
         "  MEMBER NAME=ControllerDescription SIZE=15 TYPE=char [] VALUE=SAS3008 Adapter\n"
         "  MEMBER NAME=DeviceName SIZE=7 TYPE=char [] VALUE=mpt3sas\n"
         "  MEMBER NAME=PCIBus SIZE=3 TYPE=char [] VALUE=130\n"
         "  MEMBER NAME=PCIDevice SIZE=1 TYPE=char [] VALUE=3\n"
         "  MEMBER NAME=PCIFunction SIZE=1 TYPE=char [] VALUE=0\n"
         "  MEMBER NAME=PCISubsystemID SIZE=5 TYPE=char [] VALUE=12345\n"},
        {"BusOnly", {{Controller::ATTR_NAME_PCI_BUS, "0"}}, "  MEMBER NAME=PCIBus SIZE=1 TYPE=char [] VALUE=0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row attaches a new adapter to the same tree, so the attributes published for an
        // earlier row are not on the one visited here.
        auto adapter = SchemaTest::Attach(*tree.root, Common::shared_ptr<Schema::NonVantisController>(
                                                          new Schema::NonVantisController(PLAIN_HANDLE, c.name)));
        for (const auto& [name, value] : c.attributes) {
            ReadsTest::publish(*adapter, name, value);
        }
        const Core::OperationReturn result = read.visit(*adapter);
        EXPECT_EQ(childNames(recordOf(result)), "NON_VANTIS_CONTROLLER_INFO\n");
        EXPECT_EQ(structureText(*adapter, result, "NON_VANTIS_CONTROLLER_INFO"),
                  "STRUCTURE NAME=NON_VANTIS_CONTROLLER_INFO\n" + c.members);
    }
    // Checked after the loop, so both lists cover the visits of all rows.
    EXPECT_TRUE(stub.tolk.empty());
    EXPECT_TRUE(stub.scsiSent.empty());
}

// The interface loses its common prefix; a solid-state drive adds its wear gauge after the
// identity; a missing attribute leaves its member out.
TEST_F(PeripheralVisits, APlainDriveCopiesItsIdentityAndASolidStateOneItsWearGauge)
{
    // The serial number keeps its blanks, so the text with one blank on either side of S1 has
    // SIZE=4. The wear gauge is expected for the SAS_SSD and SATA_SSD interfaces; a drive with no
    // interface published gets none, and its identity record is there but empty.
    const struct {
        const char* name;
        Attributes attributes;
        std::string records;
        std::string members;
    } cases[] = {
        {"Sata",
         {{Drive::ATTR_NAME_TOTAL_BLOCKS, "286749488"},
          {Drive::ATTR_NAME_FIRMWARE_REVISION, "HPD4"},
          {Drive::ATTR_NAME_SERIAL_NUMBER, " S1 "},
          {Drive::ATTR_NAME_DRIVE_MODEL, "MB0500"},
          {Drive::ATTR_NAME_WWID, "5000C500"},
          {Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA}},
         "PHYSICAL_DRIVE_INFO\n",
         "  MEMBER NAME=Interface SIZE=4 TYPE=char [] VALUE=SATA\n"
         "  MEMBER NAME=WWID SIZE=8 TYPE=char [] VALUE=5000C500\n"
         "  MEMBER NAME=DriveModel SIZE=6 TYPE=char [] VALUE=MB0500\n"
         "  MEMBER NAME=SerialNumber SIZE=4 TYPE=char [] VALUE= S1 \n"
         "  MEMBER NAME=FirmwareRevision SIZE=4 TYPE=char [] VALUE=HPD4\n"
         "  MEMBER NAME=TotalBlocks SIZE=9 TYPE=char [] VALUE=286749488\n"},
        {"SasSsdWithoutWwid",
         {{Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS_SSD}, {Drive::ATTR_NAME_DRIVE_MODEL, "MO0400"}},
         "PHYSICAL_DRIVE_INFO\nVANTIS_SSD_WEAR_GAUGE\n",
         "  MEMBER NAME=Interface SIZE=7 TYPE=char [] VALUE=SAS_SSD\n"
         "  MEMBER NAME=DriveModel SIZE=6 TYPE=char [] VALUE=MO0400\n"},
        {"SataSsd", {{Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA_SSD}},
         "PHYSICAL_DRIVE_INFO\nVANTIS_SSD_WEAR_GAUGE\n", "  MEMBER NAME=Interface SIZE=8 TYPE=char [] VALUE=SATA_SSD\n"},
        {"Sas", {{Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS}}, "PHYSICAL_DRIVE_INFO\n",
         "  MEMBER NAME=Interface SIZE=3 TYPE=char [] VALUE=SAS\n"},
        {"None", {}, "PHYSICAL_DRIVE_INFO\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto drive = SchemaTest::Attach(*tree.root, Common::shared_ptr<Schema::NonVantisPhysicalDrive>(
                                                        new Schema::NonVantisPhysicalDrive(PLAIN_HANDLE)));
        for (const auto& [name, value] : c.attributes) {
            ReadsTest::publish(*drive, name, value);
        }
        const Core::OperationReturn result = read.visit(*drive);
        EXPECT_EQ(childNames(recordOf(result)), c.records);
        EXPECT_EQ(structureText(*drive, result, "PHYSICAL_DRIVE_INFO"), "STRUCTURE NAME=PHYSICAL_DRIVE_INFO\n" + c.members);
    }
    // The solid-state rows count here too: their wear gauge record comes without a controller
    // command.
    EXPECT_TRUE(stub.tolk.empty());
}

// Without its information read the processor gets its drive status alone, or its error record.
TEST_F(PeripheralVisits, AProcessorWithoutItsInformationReadGetsItsDriveStatusOrItsError)
{
    // The typed braces select the constructor that takes a device number; a SEP can also be built
    // from a pass-through address, as the subcomponent test does.
    const auto sep = attach(new Schema::SEP(std::uint16_t{7}));
    EXPECT_EQ(childNames(recordOf(read.visit(*sep))), "PHYSICAL_DRIVE_STATUS\n");
    // Looked up before the second visit, which sends the same opcode again and would raise the
    // count.
    const auto sent = stub.sentWith(IDENTIFY_PHYSICAL_DRIVE);
    ASSERT_EQ(sent.size(), 1u);
    // The low byte of the device number travels in the top byte of the address, so a number of 7
    // gives 0x07 there.
    EXPECT_EQ(sent[0].address >> 24, sep->getDeviceNumber() & 0xFFu);
    stub.fail(CONTROLLER_HANDLE, IDENTIFY_PHYSICAL_DRIVE);
    const Core::OperationReturn failed = read.visit(*sep);
    EXPECT_TRUE(failed.IsSuccess());
    EXPECT_EQ(childNames(recordOf(failed)), "PHYSICAL_DRIVE_STATUS!\n");
}

// One bus-parameter record per path, in list order, addressed box x 256 + bus; a failed one
// leaves its error record between the others.
TEST_F(PeripheralVisits, AnEnclosureGetsTheBusParametersOfEachPathInOrder)
{
    const std::uint8_t target = 0;
    const auto enclosure = attach(new Schema::StorageEnclosure(1, "ENC01", "KEY01", &target));
    // An enclosure with no path yet has nothing to ask: no record, not even an error, and no
    // command.
    EXPECT_EQ(childNames(recordOf(read.visit(*enclosure))), "");
    EXPECT_TRUE(stub.sentWith(SENSE_BUS_PARAMETERS).empty());

    // Bus first, then box: {3, 1} is 1 x 256 + 3 = 0x0103 and {5, 2} is 2 x 256 + 5 = 0x0205.
    enclosure->addDriveCageAddress({3, 1});
    enclosure->addDriveCageAddress({4, 1});
    enclosure->addDriveCageAddress({5, 2});
    // The address word narrows the failure to the second path, 0x0104; a match on the opcode alone
    // would make all three fail.
    stub.answer(CONTROLLER_HANDLE, SENSE_BUS_PARAMETERS, StubReply::checkCondition(5, 0x20), ControllerStub::ANY,
                Interface::EnclosureAddress::word(4, 1));
    const Core::OperationReturn result = read.visit(*enclosure);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(childNames(recordOf(result)), "SENSE_BUS_PARAMETERS\nSENSE_BUS_PARAMETERS!\nSENSE_BUS_PARAMETERS\n");
    const auto sent = stub.sentWith(SENSE_BUS_PARAMETERS);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].address, 0x0103u);
    EXPECT_EQ(sent[2].address, 0x0205u);
}

// Only the first processor's product identifier, trimmed and compared exactly, decides which
// subcomponent versions are read.
TEST_F(PeripheralVisits, AnEnclosureReadsTheSubcomponentVersionsOfKnownModelsOnly)
{
    // The identifiers are padded to 16 characters, so the trailing blanks have to go before a
    // match, and the lower-case row shows that case counts. The first opcode tells which way the
    // versions are read, as the two known models start with different commands; 0 stands for no
    // SCSI command at all.
    const struct {
        const char* productId;
        bool versions;
        std::uint8_t firstScsiOpcode;
    } cases[] = {
        {"D2600 ENCLOSURE ", true, READ_BUFFER},
        {"D3700 ENCLOSURE ", true, RECEIVE_DIAGNOSTIC_RESULTS},
        {"d2600 enclosure ", false, 0},
        {"KELMORAN CAGE   ", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.productId);
        const std::uint8_t target = 0;
        const auto enclosure = attach(new Schema::StorageEnclosure(1, "ENC01", c.productId, &target));
        const Schema::PassThru::Address address = {CONTROLLER_HANDLE, 9, 0x4000};
        // The processor hangs below the enclosure, not directly below the controller, and is the
        // only one there, so its product identifier decides.
        auto sep = SchemaTest::Attach(*enclosure, Common::shared_ptr<Schema::SEP>(new Schema::SEP(address)));
        ReadsTest::publish(*sep, Storage::SEP::ATTR_NAME_PRODUCT_ID, c.productId);
        // Drops what earlier rows sent; front() below has to be this row's first command.
        stub.scsiSent.clear();
        const std::string names = childNames(recordOf(read.visit(*enclosure)));
        EXPECT_EQ(names.find("SUBCOMPONENT_VERSIONS") != std::string::npos, c.versions) << names;
        // front() on an empty list is undefined, so a row without commands is mapped to 0 before
        // the comparison.
        EXPECT_EQ(stub.scsiSent.empty() ? 0 : stub.scsiSent.front().cdb.at(0), c.firstScsiOpcode);
        EXPECT_LE(occurrences(names, "SUBCOMPONENT_VERSIONS"), 1u) << names;
    }
}

// One row: deviceNumber is what the tape drive is built with, sas sets the controller's numbering,
// and address and addressByte are the two places of the command where the bytes of the resulting
// number must turn up.
struct TapeCase {
    const char* name;
    bool sas;
    std::uint16_t deviceNumber;
    std::uint32_t address;
    std::uint32_t addressByte;
};

void PrintTo(const TapeCase& c, std::ostream* out) { *out << c.name; }

class TapeDriveNumber : public PeripheralVisits, public ::testing::WithParamInterface<TapeCase> {};

// Without the SAS features the controller numbers its drives from 128; the number's low byte
// goes into the top byte of the address, its high byte into the address byte.
TEST_P(TapeDriveNumber, AddressesTheSpecialInquiry)
{
    tree.setSas(GetParam().sas);
    const auto tape = attach(new Schema::TapeDrive(TAPE_HANDLE, GetParam().deviceNumber));
    const Core::OperationReturn result = read.visit(*tape);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(childNames(recordOf(result)), "PHYSICAL_DRIVE_STATUS\nPASS_THROUGH_SPECIAL_INQUIRY\nVPD_PAGE_80\nVPD_PAGE_83\n");
    const auto sent = stub.sentWith(SPECIAL_INQUIRY);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].address, GetParam().address);
    // The address byte sits above the low eight bits of the unit. Among the rows only number 300
    // makes it nonzero, since the others fit into one byte.
    EXPECT_EQ(sent[0].unit >> 8, GetParam().addressByte);
    // A lower bound, not an exact size: the command must allow for a reply of at least 802 bytes.
    EXPECT_GE(sent[0].length, 802u);
}

// Number 5 with SAS gives 0x05 in the top byte; without it 5 + 128 = 133 = 0x85. Number 300 is
// 0x012C, so 0x2C goes into the address and 1 into the address byte.
INSTANTIATE_TEST_SUITE_P(Numbers, TapeDriveNumber,
                         ::testing::Values(TapeCase{"Sas", true, 5, 0x05000000, 0}, TapeCase{"Legacy", false, 5, 0x85000000, 0},
                                           TapeCase{"SasHighNumber", true, 300, 0x2C000000, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed inquiry leaves its error record and the pages still follow; every read failing
// still gives a successful visit.
TEST_F(PeripheralVisits, ATapeDriveWhoseReadsFailStillFinishes)
{
    const auto tape = attach(new Schema::TapeDrive(TAPE_HANDLE, 5));
    // This failure stays set for the second visit, where the drive status and both pages are made
    // to fail on top of it.
    stub.fail(CONTROLLER_HANDLE, SPECIAL_INQUIRY);
    EXPECT_EQ(childNames(recordOf(read.visit(*tape))),
              "PHYSICAL_DRIVE_STATUS\nPASS_THROUGH_SPECIAL_INQUIRY!\nVPD_PAGE_80\nVPD_PAGE_83\n");
    stub.fail(CONTROLLER_HANDLE, IDENTIFY_PHYSICAL_DRIVE);
    // The return type is spelled out because the lambda would otherwise return a plain StubReply
    // and not the optional.
    stub.scsi = [](IMHandle, const Bytes&) -> std::optional<StubReply> { return StubReply::checkCondition(5, 0x24); };
    const Core::OperationReturn failed = read.visit(*tape);
    EXPECT_TRUE(failed.IsSuccess());
    EXPECT_EQ(childNames(recordOf(failed)),
              "PHYSICAL_DRIVE_STATUS!\nPASS_THROUGH_SPECIAL_INQUIRY!\nVPD_PAGE_80!\nVPD_PAGE_83!\n");
}

// The controllers that pass no SCSI commands to their drives keep the tape drive's pages away.
TEST_F(PeripheralVisits, ATapeDriveBehindAControllerThatPassesNoScsiGetsNoPages)
{
    // Published before the visit, which has to find the firmware family on the controller above
    // the tape drive.
    tree.controller->PublishPrivateAttribute(
        Core::PrivateAttribute(Common::string(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY),
                               Common::Any(Common::string(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV))));
    const auto tape = attach(new Schema::TapeDrive(TAPE_HANDLE, 5));
    // The status and the inquiry are controller commands and are still made. The two pages are
    // left out altogether rather than listed as failed.
    EXPECT_EQ(childNames(recordOf(read.visit(*tape))), "PHYSICAL_DRIVE_STATUS\nPASS_THROUGH_SPECIAL_INQUIRY\n");
}

} // namespace
