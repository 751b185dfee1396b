/*
 * Visits single devices against a stub that answers or fails their commands, and compares the
 * resulting records as text. A test attaches a device below the tree's controller or root, calls
 * read.visit on it, takes the record out of the result with recordOf and lists its children, where
 * a trailing "!" marks the error record of a failed read. Tests that check both outcomes visit the
 * same device twice and change the stub in between, so the good visit has to come first.
 */
#include "CollectionFixture.h"

#include "payload_layouts/EnclosureAddress.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/Array.h"
#include "schema/DriveCage.h"
#include "schema/Expander.h"
#include "schema/ExternalArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/Initiator.h"

#include <optional>

// The visits of the devices whose record is the frame and at most two dumps: arrays,
// initiators, drive cages, expanders, host bus adapters and external array controllers.
namespace {

using namespace CollectionTest;
using TestSupport::keyOf;
using TestSupport::treeText;
namespace Storage = Interface::StorageMod;
namespace External = Interface::StorageMod::ExternalArrayController;

// Both opcodes are used two ways: to tell the stub which command to fail and to look up what was
// sent.
constexpr std::uint8_t SENSE_BUS_PARAMETERS = 0x65;
constexpr std::uint8_t IDENTIFY_PHYSICAL_DRIVE = 0x15;
constexpr IMHandle ADAPTER_HANDLE = 0x6000;

// GoogleTest builds a fresh fixture for each test, so devices attached to the tree in one test are
// gone in the next.
class DeviceVisits : public CollectionTestBase {
protected:
    ReadsTest::DriveTree tree;

    // Takes ownership of the raw pointer, so callers pass a new object and never delete it. The
    // concrete type is kept in the returned pointer.
    template <class Device>
    Common::shared_ptr<Device> attach(Device* device)
    {
        return SchemaTest::Attach(*tree.controller, Common::shared_ptr<Device>(device));
    }

    // Tests vary the port alone. The handle is the controller's, which is why
    // stub.fail(CONTROLLER_HANDLE, ...) reaches the reads made for devices built from this
    // address.
    static Schema::PassThru::Address address(std::uint8_t port)
    {
        return {CONTROLLER_HANDLE, port, 0x4000};
    }
};

// The record's value holds the type and the association by unique id, and nothing else; the
// result holds the status and the record.
TEST_F(DeviceVisits, AnArrayAndAnInitiatorYieldARecordWithoutChildren)
{
    const auto initiator = attach(new Schema::Initiator("50014380AABBCC00"));
    // Both visits run while this table is initialised, before the loop starts, so the check of
    // stub.tolk covers the two of them even in the first pass.
    const struct {
        Core::Device& device;
        const char* type;
        Core::OperationReturn result;
    } cases[] = {
        {*tree.array, Storage::Array::ATTR_VALUE_TYPE_ARRAY, read.visit(*tree.array)},
        {*initiator, Storage::Initiator::ATTR_VALUE_TYPE_INITIATOR, read.visit(*initiator)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_TRUE(c.result.IsSuccess());
        const DumpRecord record = recordOf(c.result);
        // Asserted rather than expected, so that a null record ends the test before its text is
        // taken.
        ASSERT_TRUE(record);
        EXPECT_EQ(treeText(record), "DIAGNOSTIC_DATA ASSOCIATION={UNIQUE_ID=" + std::string(c.device.GetUniqueID().c_str()) +
                                        "} TYPE=" + c.type + "\n");
        EXPECT_TRUE(stub.tolk.empty());
    }
}

// Both records are held until the comparison. If the first were released early, the second could
// be allocated at the same address and the pointers would match by chance.
TEST_F(DeviceVisits, TwoVisitsOfOneDeviceYieldTwoRecords)
{
    const DumpRecord first = recordOf(read.visit(*tree.array));
    const DumpRecord second = recordOf(read.visit(*tree.array));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
}

// A failed bus-parameter read leaves its error record, and the visit still succeeds.
TEST_F(DeviceVisits, ADriveCageGetsItsBusParametersOrTheirErrorRecord)
{
    // Two different numbers make a swap visible: 2 and 5 give 2 x 256 + 5 = 517, the other way
    // round 1282.
    const auto cage = attach(new Schema::DriveCage(2, 5, "1I", PhysicalDriveMap()));
    const DumpRecord good = recordOf(read.visit(*cage));
    EXPECT_EQ(childNames(good), "SENSE_BUS_PARAMETERS\n");
    const auto sent = stub.sentWith(SENSE_BUS_PARAMETERS);
    // Guards the call of back() below, which is undefined on an empty list.
    ASSERT_FALSE(sent.empty());
    // Box before bus: the address is box x 256 + bus.
    EXPECT_EQ(sent.back().address, Interface::EnclosureAddress::word(2, 5));

    // The same cage is visited again, so this also shows that the parameters are read anew and not
    // kept from the first visit.
    stub.fail(CONTROLLER_HANDLE, SENSE_BUS_PARAMETERS);
    const Core::OperationReturn failed = read.visit(*cage);
    EXPECT_TRUE(failed.IsSuccess());
    EXPECT_EQ(childNames(recordOf(failed)), "SENSE_BUS_PARAMETERS!\n");
}

TEST_F(DeviceVisits, AnExpanderGetsTheDriveStatusOfItsDeviceNumber)
{
    const auto expander = attach(new Schema::Expander(address(0)));
    EXPECT_EQ(childNames(recordOf(read.visit(*expander))), "PHYSICAL_DRIVE_STATUS\n");
    // Counted before the second visit, because a failed command is recorded as sent too and would
    // raise the number to two.
    ASSERT_EQ(stub.sentWith(IDENTIFY_PHYSICAL_DRIVE).size(), 1u);
    stub.fail(CONTROLLER_HANDLE, IDENTIFY_PHYSICAL_DRIVE);
    EXPECT_EQ(childNames(recordOf(read.visit(*expander))), "PHYSICAL_DRIVE_STATUS!\n");
}

// Each inquiry page yields its own record: a failed page 0x80 does not keep page 0x83 away.
TEST_F(DeviceVisits, AHostBusAdapterGetsBothInquiryPagesWhateverTheFirstAnswers)
{
    // The adapter hangs below the root and not below the controller, so the attach helper does not
    // fit here.
    const auto adapter = SchemaTest::Attach(*tree.root, Common::shared_ptr<Schema::HostBusAdapter>(
                                                            new Schema::HostBusAdapter(ADAPTER_HANDLE)));
    EXPECT_EQ(childNames(recordOf(read.visit(*adapter))), "VPD_PAGE_80\nVPD_PAGE_83\n");
    // Intercepts just the INQUIRY (0x12) for page 0x80. The size is tested first so that cdb[2] is
    // never read from a shorter command. The refusal is SCSI's illegal request, sense key 5, with
    // code 0x24, invalid field in the command block.
    stub.scsi = [](IMHandle, const Bytes& cdb) -> std::optional<StubReply> {
        if (cdb.size() > 2 && cdb[0] == 0x12 && cdb[2] == 0x80) {
            return StubReply::checkCondition(5, 0x24);
        }
        // An empty optional leaves the command to the stub's normal reply, so page 0x83 still
        // succeeds.
        return std::nullopt;
    };
    const Core::OperationReturn result = read.visit(*adapter);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(childNames(recordOf(result)), "VPD_PAGE_80!\nVPD_PAGE_83\n");
}

// The name becomes the test's suffix, so it must be unique and hold letters, digits or underscores
// only. The attributes are published in the order listed; members is the text expected after the
// structure's own line, empty when no member is expected.
struct DeviceInfoCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> attributes;
    std::string members;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct.
void PrintTo(const DeviceInfoCase& c, std::ostream* out) { *out << c.name; }

// DeviceVisits is a plain fixture, so the parameter interface is added here for TEST_P.
class ExternalControllerDeviceInfo : public DeviceVisits, public ::testing::WithParamInterface<DeviceInfoCase> {};

// The members follow the table's order whatever order the attributes were published in; a
// missing attribute leaves its member out, an empty one gives size 0.
TEST_P(ExternalControllerDeviceInfo, CopiesTheIdentityAttributesItCarries)
{
    const auto controller = attach(new Schema::ExternalArrayController(address(3)));
    for (const auto& [name, value] : GetParam().attributes) {
        // Has to happen before the visit, which copies the attributes it finds at that moment.
        ReadsTest::publish(*controller, name, value);
    }
    const Core::OperationReturn result = read.visit(*controller);
    EXPECT_TRUE(result.IsSuccess());
    const DumpRecord record = recordOf(result);
    // Expected for each case, including the one without attributes: DEVICE_INFO is then present
    // but has no members.
    EXPECT_EQ(childNames(record), "PHYSICAL_DRIVE_STATUS\nDEVICE_INFO\n");
    const std::string text = treeText(childNamed(record, "DEVICE_INFO"));
    EXPECT_EQ(text, "STRUCTURE NAME=DEVICE_INFO\n" + GetParam().members);
}

// SIZE is the length of the text without a terminator: "1.50" gives 4 and "MSA KORVELL", space
// included, gives 11. The last case publishes the enclosure address before the WWID and still
// expects the WWID first.
INSTANTIATE_TEST_SUITE_P(
    Attributes, ExternalControllerDeviceInfo,
    ::testing::Values(
        DeviceInfoCase{"None", {}, ""},
        DeviceInfoCase{"AllInReverseOrder",
                       {{External::ATTR_NAME_ENCLOSURE_ADDRESS, "E1"},
                        {External::ATTR_NAME_TBM_ADDRESS, "T2"},
                        {External::ATTR_NAME_ACTIVE_PORT, "A"},
                        {External::ATTR_NAME_WWID, "500143800"},
                        {External::ATTR_NAME_CONTROLLER_PORT, "1"},
                        {External::ATTR_NAME_FIRMWARE_REVISION, "1.50"},
                        {External::ATTR_NAME_PRODUCT_ID, "MSA KORVELL"},
                        {External::ATTR_NAME_VENDOR_ID, "TARSEL"}},
                       "  MEMBER NAME=VendorID SIZE=6 TYPE=char [] VALUE=TARSEL\n"
                       "  MEMBER NAME=ProductID SIZE=11 TYPE=char [] VALUE=MSA KORVELL\n"
                       "  MEMBER NAME=FirmwareRevision SIZE=4 TYPE=char [] VALUE=1.50\n"
                       "  MEMBER NAME=ControllerPort SIZE=1 TYPE=char [] VALUE=1\n"
                       "  MEMBER NAME=WWID SIZE=9 TYPE=char [] VALUE=500143800\n"
                       "  MEMBER NAME=ActivePort SIZE=1 TYPE=char [] VALUE=A\n"
                       "  MEMBER NAME=TBMAddress SIZE=2 TYPE=char [] VALUE=T2\n"
                       "  MEMBER NAME=EnclosureAddress SIZE=2 TYPE=char [] VALUE=E1\n"},
        DeviceInfoCase{"TwoOfThemOneEmpty",
                       {{External::ATTR_NAME_ENCLOSURE_ADDRESS, ""}, {External::ATTR_NAME_WWID, "5001"}},
                       "  MEMBER NAME=WWID SIZE=4 TYPE=char [] VALUE=5001\n"
                       "  MEMBER NAME=EnclosureAddress SIZE=0 TYPE=char [] VALUE=\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The drive status of the port is read through the owning controller; when it fails the
// device information still follows.
TEST_F(DeviceVisits, AnExternalControllerWhoseDriveStatusFailsStillGetsItsDeviceInformation)
{
    // Port 255 sets all eight bits of the port, so one cut short or masked would show in the top
    // byte of the address checked below.
    const auto controller = attach(new Schema::ExternalArrayController(address(255)));
    stub.fail(CONTROLLER_HANDLE, IDENTIFY_PHYSICAL_DRIVE);
    const DumpRecord record = recordOf(read.visit(*controller));
    EXPECT_EQ(childNames(record), "PHYSICAL_DRIVE_STATUS!\nDEVICE_INFO\n");
    const auto sent = stub.sentWith(IDENTIFY_PHYSICAL_DRIVE);
    // Makes sure that sent[0] exists, and that the failed command is not sent a second time.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].address >> 24, 255u);
}

} // namespace
