/*
 * Runs the discovery of physical drives and tape drives against a scripted controller and checks
 * which devices appear in the tree, under which parent and with which attributes. A test calls
 * makeController first, fills in the script's drive lists and logical drives, performs the
 * operation, and collects the resulting children by device number through drivesOf. The tape tests
 * add inquiry and identify replies for the device itself on the same router.
 */
#include "ControllerScript.h"

#include "operations/discovery/DiscoverPhysicalDrive.h"
#include "operations/discovery/DriveMaps.h"
#include "operations/discovery/DiscoverTapeDrive.h"
#include "schema/Array.h"
#include "schema/DriveCage.h"
#include "schema/PhysicalDrive.h"
#include "schema/StorageEnclosure.h"
#include "schema/TapeDrive.h"

#include <map>

namespace {

using namespace OperationTest;
using FakeReveVad::Node;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Tape = Interface::StorageMod::TapeDrive;

// The controller is not made in SetUp, because each test chooses its kind and drive limit. Until
// makeController has run, controller and script are null.
class DriveDiscovery : public OperationFixture {
protected:
    void SetUp() override
    {
        OperationFixture::SetUp();
        handle = libraryController(node);
    }

    void makeController(bool sas, std::uint16_t maxPhysical = 128)
    {
        // The controller and its script get the same handle and the same drive limit. With
        // different limits, the script would place its maps where the operation does not look for
        // them.
        controller = &addController(handle, sas, maxPhysical);
        script = std::make_unique<ControllerScript>(router, handle, maxPhysical);
        if (sas) {
            script->identify.bit(145, 5);
        }
    }

    std::map<unsigned, const Core::Device*> drivesOf(Core::Device& parent, const char* type)
    {
        std::map<unsigned, const Core::Device*> drives;
        for (const auto& child : childrenOf(parent)) {
            if (child->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, type)) {
                // std::stoul throws if the number is missing or not numeric, which fails the test.
                // Only direct children are seen, so drives inside a cage do not show up when the
                // controller is asked.
                drives[std::stoul(text(*child, Drive::ATTR_NAME_DEVICE_NUMBER))] = child.get();
            }
        }
        return drives;
    }

    Node* node = nullptr;
    IMHandle handle = 0;
    Schema::ArrayController* controller = nullptr;
    std::unique_ptr<ControllerScript> script;
};

TEST_F(DriveDiscovery, DriveRolesComeFromTheControllerMaps)
{
    makeController(false);
    script->present = {0, 1, 2, 3, 4, 5, 6};
    script->nonDisk = {6};
    // By position: data drives 0 and 1, spares 2 and 3, active spare 3, no failed drive, original
    // data drives 0, 1 and 4. Drive 4 belongs only to the original configuration and so becomes a
    // transient data drive, while drive 5 is in no list and ends up unassigned.
    script->logicalDrives[0] = {{0, 1}, {2, 3}, {3}, {}, {0, 1, 4}};
    const Node& drive5 = indexedChild(*node, 0x8005, 5 + 128);
    EXPECT_TRUE(perform<Operations::DiscoverPhysicalDrive>(*controller).IsSuccess());
    const auto drives = drivesOf(*controller, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    ASSERT_EQ(drives.size(), 6U) << "the non-disk device is no physical drive";
    EXPECT_EQ(text(*drives.at(0), Drive::ATTR_NAME_DRIVE_TYPE), Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
    EXPECT_FALSE(drives.at(0)->HasPrivateAttribute(Drive::ATTR_NAME_TRANSIENT_DATA_DRIVE));
    EXPECT_TRUE(drives.at(4)->HasPrivateAttribute(Drive::ATTR_NAME_TRANSIENT_DATA_DRIVE));
    EXPECT_EQ(text(*drives.at(2), Drive::ATTR_NAME_IS_ACTIVE_SPARE), Drive::ATTR_VALUE_IS_ACTIVE_SPARE_FALSE);
    EXPECT_EQ(text(*drives.at(3), Drive::ATTR_NAME_IS_ACTIVE_SPARE), Drive::ATTR_VALUE_IS_ACTIVE_SPARE_TRUE);
    EXPECT_EQ(text(*drives.at(5), Drive::ATTR_NAME_DRIVE_TYPE), Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    const auto& fifth = dynamic_cast<const Schema::PhysicalDrive&>(*drives.at(5));
    EXPECT_EQ(static_cast<const ConcreteSCSIDevice&>(fifth).getHandle(), TransportTest::handleOf(drive5))
        << "a parallel SCSI controller addresses drive 5 as 133";
}

// The status of logical drive 0 can be read and that of 1 cannot. Drives 0 and 2 must be held back
// as well, since with one read missing the roles of the drives are not fully known.
TEST_F(DriveDiscovery, AFailingLogicalDriveReadPublishesNoDrive)
{
    makeController(true);
    script->present = {0, 1, 2};
    script->logicalDrives[0] = {{0}};
    script->logicalDrives[1] = {{1}};
    script->failStatusOf = 1;
    EXPECT_FALSE(perform<Operations::DiscoverPhysicalDrive>(*controller).IsSuccess());
    EXPECT_TRUE(drivesOf(*controller, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE).empty());
}

TEST_F(DriveDiscovery, DrivesInAServerCageGoToTheCage)
{
    makeController(false);
    script->identify.byte(44, 1).byte(53, 0x20);
    script->present = {0, 17, 20};
    router.onTolk(handle, SENSE_BUS_PARAMETERS_OPCODE, [](const TestSupport::TolkCall& call) -> std::optional<RouterReply> {
        // Only this one address answers; a request for any other address fails, so a single cage
        // is reported.
        if (call.address != 0x0100) {
            return std::nullopt;
        }
        return ReplyBuilder(1024).text(8, "QV      ").text(16, "KELMORAN CAGE").byte(36, 1).reply();
    });
    // Drives 17 and 20 lie in the range of the reported cage, which leaves only drive 0 for the
    // controller.
    perform<Operations::DiscoverPhysicalDrive>(*controller);
    EXPECT_EQ(drivesOf(*controller, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE).size(), 1U) << "drives 16 to 31 are the cage's";
    std::uint8_t target = 0;
    auto* enclosure = new Schema::StorageEnclosure(1, "S", "K", &target);
    // The enclosure goes below the controller and the cage below the enclosure before the
    // operation runs on the cage, which has to reach its controller through these parents.
    controller->PublishDevice(Common::shared_ptr<Core::Device>(enclosure));
    PhysicalDriveMap none;
    auto* cage = new Schema::DriveCage(0, 1, "1I", none);
    enclosure->PublishDevice(Common::shared_ptr<Core::Device>(cage));
    EXPECT_TRUE(perform<Operations::DiscoverPhysicalDrive>(*cage).IsSuccess());
    const auto inCage = drivesOf(*cage, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    EXPECT_EQ(inCage.size(), 2U);
    EXPECT_EQ(inCage.count(17), 1U);
}

// With 16 drives a box, bus 4 and box 1 start at (4 * 4 + 1) * 16 = 272. Cut to eight bits that
// would be 16. Drive 300 is present too, but lies beyond 287 and so must stay out of this cage.
TEST_F(DriveDiscovery, CageDriveNumbersBeyondTheFirst256StayTheirOwn)
{
    makeController(false, 512);
    script->identify.byte(53, 0x40);
    script->present = {272, 300};
    std::uint8_t target = 0;
    auto* enclosure = new Schema::StorageEnclosure(1, "S", "K", &target);
    controller->PublishDevice(Common::shared_ptr<Core::Device>(enclosure));
    auto* cage = new Schema::DriveCage(4, 1, "2E", PhysicalDriveMap());
    enclosure->PublishDevice(Common::shared_ptr<Core::Device>(cage));
    perform<Operations::DiscoverPhysicalDrive>(*cage);
    const auto inCage = drivesOf(*cage, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    ASSERT_EQ(inCage.size(), 1U) << "bus 4, box 1 with four boxes a bus: drives 272 to 287, not 16 to 31";
    EXPECT_EQ(inCage.begin()->first, 272U);
}

// The script has no logical drives, so the role of drive 1 can only come from the data map of the
// array that is already in the tree. The array must be published before the operation runs.
TEST_F(DriveDiscovery, ArraysWithoutLogicalDrivesKeepTheirDrivesInRole)
{
    makeController(true);
    script->present = {0, 1};
    PhysicalDriveMap data = Operations::DriveMaps::emptyPhysicalMap(*controller);
    data.setDrive(1);
    controller->PublishDevice(Common::shared_ptr<Core::Device>(
        new Schema::Array(0, LogicalDriveMap(), data, PhysicalDriveMap(), PhysicalDriveMap(), PhysicalDriveMap(),
                          PhysicalDriveMap(), {}, 0, false)));
    perform<Operations::DiscoverPhysicalDrive>(*controller);
    const auto drives = drivesOf(*controller, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    ASSERT_EQ(drives.size(), 2U);
    EXPECT_EQ(text(*drives.at(1), Drive::ATTR_NAME_DRIVE_TYPE), Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
}

// The tape drive answers: its special inquiry and its identify reply.
ReplyBuilder specialInquiry(const char* vendor, const char* mark, std::uint8_t type, const char* serial)
{
    // Callers vary the vendor, mark, type and serial number; the rest is the same for all. Byte
    // 280 is fixed at 1 here, and the test with another device type overwrites it.
    ReplyBuilder inquiry(802);
    inquiry.byte(14, type).text(22, vendor).text(30, "ULTRIUM").text(46, "B6W1").text(58, mark).byte(280, 1);
    inquiry.text(284, serial).text(554, "TARSEL").text(562, "TAPE 6");
    return inquiry;
}

// Adds the replies of a device behind the controller, which the controller script does not give
// itself.
class TapeDriveDiscovery : public DriveDiscovery {
protected:
    void scriptTape(unsigned index, const ReplyBuilder& inquiry)
    {
        // The inquiry is captured by value because the handler runs after the caller's temporary
        // is gone. Another index gets no reply, so a test also proves the address used. Calling
        // scriptTape again puts a new reply in place of the old one.
        router.onTolk(handle, PASS_THROUGH_INQUIRY_OPCODE, [index, inquiry](const TestSupport::TolkCall& call) -> std::optional<RouterReply> {
            return physicalIndexOf(call) == index ? std::optional<RouterReply>(inquiry.reply()) : std::nullopt;
        });
        // Answers alike for every index. The tests read from it bus 1 and ID 4 for parallel SCSI,
        // and an unknown port, an unknown box and bay 2 for SAS.
        router.onTolk(handle, IDENTIFY_PHYSICAL_DRIVE_OPCODE, ReplyBuilder(2048).byte(0, 1).byte(1, 4).text(112, "??").byte(114, 0xFF).byte(115, 2).reply());
    }
};

// The controller lists the tape as number 5, but commands to it must carry 5 + 128 = 133, the only
// index scripted. The published device number stays 5.
TEST_F(TapeDriveDiscovery, ATapeOfAParallelScsiControllerIsAddressedAbove128)
{
    makeController(false);
    script->nonDisk = {5};
    scriptTape(133, specialInquiry("TARSEL  ", "DR-", 5, "TAPE-SERIAL"));
    const Node& tape = indexedChild(*node, 0x8007, 133);
    EXPECT_TRUE(perform<Operations::DiscoverTapeDrive>(*controller).IsSuccess());
    const auto tapes = drivesOf(*controller, Tape::ATTR_VALUE_TYPE_TAPE_DRIVE);
    ASSERT_EQ(tapes.size(), 1U);
    const Core::Device& found = *tapes.at(5);
    EXPECT_EQ(text(found, Tape::ATTR_NAME_ZELR_MODE), Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_ENABLED);
    EXPECT_EQ(text(found, Tape::ATTR_NAME_STATUS), Tape::ATTR_VALUE_STATUS_OK_ZELR_MODE);
    EXPECT_EQ(text(found, Tape::ATTR_NAME_SCSI_BUS), "1");
    EXPECT_EQ(text(found, Tape::ATTR_NAME_SCSI_ID), "4");
    EXPECT_FALSE(found.HasAttribute(Tape::ATTR_NAME_PORT));
    EXPECT_FALSE(found.HasAttribute(Tape::ATTR_NAME_BOX)) << "box and bay only on SAS or behind a storage system";
    EXPECT_EQ(static_cast<const ConcreteSCSIDevice&>(dynamic_cast<const Schema::TapeDrive&>(found)).getHandle(),
              TransportTest::handleOf(tape));
}

// On SAS the index is the device number itself, without the added 128. The operation runs twice
// with a changed inquiry in between, to show what a second discovery does to a tape already in the
// tree.
TEST_F(TapeDriveDiscovery, ASasTapeHasAPortBoxAndBayAndLosesWhatIsNoLongerPublished)
{
    makeController(true);
    script->nonDisk = {5};
    scriptTape(5, specialInquiry("QV      ", "XX-", 1, "FIRST"));
    perform<Operations::DiscoverTapeDrive>(*controller);
    const Core::Device* tape = drivesOf(*controller, Tape::ATTR_VALUE_TYPE_TAPE_DRIVE).at(5);
    EXPECT_EQ(text(*tape, Tape::ATTR_NAME_PORT), Tape::ATTR_VALUE_PORT_UNKNOWN);
    EXPECT_EQ(text(*tape, Tape::ATTR_NAME_BOX), Tape::ATTR_VALUE_BOX_UNKNOWN);
    EXPECT_EQ(text(*tape, Tape::ATTR_NAME_BAY), "2");
    EXPECT_EQ(text(*tape, Tape::ATTR_NAME_ZELR_MODE), Tape::ATTR_VALUE_ZELR_MODE_NOT_SUPPORTED);
    EXPECT_EQ(text(*tape, Tape::ATTR_NAME_SERIAL_NUMBER), "FIRST");
    scriptTape(5, specialInquiry("QV      ", "XX-", 1, ""));
    perform<Operations::DiscoverTapeDrive>(*controller);
    const Core::Device* kept = drivesOf(*controller, Tape::ATTR_VALUE_TYPE_TAPE_DRIVE).at(5);
    // The pointers are equal, so the second run brings the existing device up to date and does not
    // replace it; references held elsewhere stay valid.
    EXPECT_EQ(kept, tape);
    EXPECT_FALSE(kept->HasAttribute(Tape::ATTR_NAME_SERIAL_NUMBER)) << "a serial number no longer read is gone";
    EXPECT_TRUE(kept->HasAttribute(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID));
}

// The device answers its inquiry and is in the non-disk list, just like a tape. Only the type in
// bytes 14 and 280 differs, and it must keep the device from being published.
TEST_F(TapeDriveDiscovery, ADeviceOfAnotherTypeIsNoTape)
{
    makeController(true);
    script->nonDisk = {5};
    ReplyBuilder enclosure = specialInquiry("QV      ", "", 0x0D, "S");
    enclosure.byte(280, 0x0D);
    scriptTape(5, enclosure);
    perform<Operations::DiscoverTapeDrive>(*controller);
    EXPECT_TRUE(drivesOf(*controller, Tape::ATTR_VALUE_TYPE_TAPE_DRIVE).empty());
}

}  // namespace
