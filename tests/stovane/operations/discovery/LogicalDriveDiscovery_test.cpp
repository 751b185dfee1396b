/*
 * Checks how the logical drives of an array, and the disk extents of a logical drive, become
 * devices. Logical drives have two sources: the volume records stored in the array, used when the
 * array itself is rediscovered, and the library's object list, used when a re-enumeration started
 * elsewhere. The fixture ties a library node and a schema controller together through one handle,
 * so that objects added to the node are found through the controller. Tests often run the
 * discovery from the records first and then from the library, to see what a merge keeps, replaces
 * or removes.
 */
#include "OperationTestFixture.h"

#include "core/OperationContext.h"
#include "operations/discovery/DiscoverDiskExtent.h"
#include "operations/discovery/DiscoverLogicalDrive.h"
#include "operations/discovery/DriveMaps.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/UnreadInformation.h"
#include "schema/Array.h"
#include "schema/LogicalDrive.h"

namespace {

using namespace OperationTest;
using FakeReveVad::Node;
namespace LogicalDriveNames = Interface::StorageMod::LogicalDrive;
namespace Extent = Interface::StorageMod::DiskExtent;

// The text must fit in deviceNode with its terminating zero, since strcpy checks nothing.
// deviceNodeEnd carries the usage value, and also the flags for a disk that did not answer.
ReveVad::REVEVAD_DRIVE_INFO localDrive(const char* node, std::uint16_t usage)
{
    ReveVad::REVEVAD_DRIVE_INFO info{};
    std::strcpy(info.deviceNode, node);
    info.deviceNodeEnd = usage;
    return info;
}

class LogicalDriveDiscovery : public OperationFixture {
protected:
    void SetUp() override
    {
        OperationFixture::SetUp();
        // The call fills node as well as returning the handle. The schema controller must get this
        // same handle, or the discovery would not see the children that tests add to node.
        handle = libraryController(node);
        controller = &addController(handle);
    }

    static Schema::Array::VolumeRecordList recordsOf(std::initializer_list<ArrayStringRecord> records)
    {
        Schema::Array::VolumeRecordList list;
        for (const ArrayStringRecord& record : records) {
            list.push_back(record);
        }
        return list;
    }

    // The drive map and the records are passed separately so that a test can let them disagree,
    // for example a map of {1, 2} with a record for drive 1 only. Each array gets the number 0.
    Schema::Array& addArray(std::initializer_list<unsigned> logicalDrives, const Schema::Array::VolumeRecordList& records)
    {
        LogicalDriveMap map = Operations::DriveMaps::emptyLogicalMap(*controller);
        for (unsigned number : logicalDrives) {
            map.setDrive(number);
        }
        auto* array = new Schema::Array(0, map, Operations::DriveMaps::emptyPhysicalMap(*controller), PhysicalDriveMap(),
                                        PhysicalDriveMap(), PhysicalDriveMap(), PhysicalDriveMap(), records, 0, false);
        controller->PublishDevice(Common::shared_ptr<Core::Device>(array));
        return *array;
    }

    // Performs the discovery as a re-enumeration started on the given device would.
    Core::OperationReturn discoverFrom(Schema::Array& array, const Common::string& sourceId)
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::DiscoverLogicalDrive);
        Common::shared_ptr<Core::OperationContext> context(new Core::OperationContext(Core::OperationContext::MODE_REENUMERATION));
        // The source id decides where the drives come from: an id other than the array's own sends
        // the discovery to the library instead of the volume records.
        context->SetAttribute(Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID, sourceId);
        operation->SetOperationContext(context);
        return array.PerformOperation(operation);
    }

    Node* node = nullptr;
    IMHandle handle = 0;
    Schema::ArrayController* controller = nullptr;
};

TEST_F(LogicalDriveDiscovery, ARediscoveryOfTheArrayItselfUsesItsVolumeRecords)
{
    ArrayStringRecord record;
    record.volumeNumber = 3;
    record.handle = 77;
    record.inUse = 1;
    Schema::Array& array = addArray({}, recordsOf({record}));
    // Calls made while the fixture was set up are dropped here, so the count at the end covers the
    // discovery alone.
    model->calls.clear();
    EXPECT_TRUE(perform<Operations::DiscoverLogicalDrive>(array).IsSuccess());
    const auto drives = childrenOf(array);
    ASSERT_EQ(drives.size(), 1U) << "every record gives a logical drive, whatever the map says";
    EXPECT_EQ(text(*drives[0], LogicalDriveNames::ATTR_NAME_DRIVE_NUMBER), "3");
    EXPECT_EQ(text(*drives[0], LogicalDriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS), LogicalDriveNames::ATTR_VALUE_DRIVE_IN_USE_BY_OS_TRUE);
    EXPECT_FALSE(drives[0]->HasAttribute(LogicalDriveNames::ATTR_NAME_DRIVE_ACCESS_NAME));
    EXPECT_EQ(model->count("ReveVadEnumObject"), 0U);
}

// A logical drive of the array's records that the library lists no object for (it could not
// identify it) leaves the array marked, and the discovery failed, so that nothing takes the
// array for one without it; a discovery that finds every number clears an earlier mark.
TEST_F(LogicalDriveDiscovery, ANumberOfTheRecordsWithoutADeviceMarksTheArray)
{
    ArrayStringRecord record;
    record.volumeNumber = 1;
    record.handle = 77;
    for (const bool whole : {false, true}) {
        Schema::Array& array = whole ? addArray({1}, recordsOf({record})) : addArray({1, 2}, recordsOf({record}));
        // The mark is first set to the opposite of the expected outcome. An incomplete array
        // starts unmarked and a complete one starts marked, so neither round can pass if the
        // discovery leaves the mark alone.
        Operations::markLogicalDrivesUnread(array, whole);
        EXPECT_EQ(perform<Operations::DiscoverLogicalDrive>(array).IsSuccess(), whole) << whole;
        EXPECT_EQ(Operations::isConfigurationRead(controller->GetSharedPtr()), whole) << whole;
        // Without this the marked array of the first round would still be under the controller
        // when the second round asks whether its configuration is read.
        controller->UnpublishDevice(array.GetSharedPtr());
    }
}

TEST_F(LogicalDriveDiscovery, ARediscoveryFromElsewhereEnumeratesTheLogicalDrivesOfTheArray)
{
    Node& first = indexedChild(*node, 0x8009, 9);
    model->setInfo(first, 7, localDrive("sda", 1));
    Node& other = indexedChild(*node, 0x8009, 2);
    model->setInfo(other, 7, localDrive("sdb", 0));
    // There are no volume records, so the drive can only come from the library, and the map {9}
    // picks it out of the two that the library lists.
    Schema::Array& array = addArray({9}, {});
    EXPECT_TRUE(discoverFrom(array, "SOMEWHERE ELSE").IsSuccess());
    const auto drives = childrenOf(array);
    ASSERT_EQ(drives.size(), 1U) << "logical drive 2 belongs to another array";
    EXPECT_EQ(text(*drives[0], LogicalDriveNames::ATTR_NAME_DRIVE_ACCESS_NAME), "sda");
    EXPECT_EQ(text(*drives[0], Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID), text(*controller, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID) + ",LD:9");
}

TEST_F(LogicalDriveDiscovery, AMergedLogicalDriveTakesTheFreshHandle)
{
    ArrayStringRecord record;
    record.volumeNumber = 9;
    record.handle = 77;
    Schema::Array& array = addArray({9}, recordsOf({record}));
    // This first pass runs before the library knows the drive, so the device is made from the
    // record and holds handle 77. The second pass must find the same object and change its handle,
    // not publish a new one.
    perform<Operations::DiscoverLogicalDrive>(array);
    const Core::Device* kept = childrenOf(array).at(0).get();
    Node& fresh = indexedChild(*node, 0x8009, 9);
    model->setInfo(fresh, 7, localDrive("sda", 0));
    discoverFrom(array, "ROOT");
    ASSERT_EQ(childrenOf(array).size(), 1U);
    EXPECT_EQ(childrenOf(array).at(0).get(), kept);
    EXPECT_EQ(static_cast<const ConcreteSCSIDevice&>(dynamic_cast<const Schema::LogicalDrive&>(*kept)).getHandle(),
              TransportTest::handleOf(fresh));
}

// Before, a drive whose disk did not answer the library's search showed as one without a disk
// that the operating system does not use, and a deletion took it for unused.
TEST_F(LogicalDriveDiscovery, ADriveWhoseDiskDidNotAnswerIsMarkedAndNotTakenForUnused)
{
    ArrayStringRecord record;
    record.volumeNumber = 9;
    record.handle = 77;
    Schema::Array& array = addArray({9}, recordsOf({record}));
    perform<Operations::DiscoverLogicalDrive>(array);
    const Common::shared_ptr<Core::Device> drive = childrenOf(array).at(0);
    // The record alone gives a definite answer, not in use, and no unread mark. The later pass has
    // to take this answer back from the existing device, not merely leave it unset on a new one.
    EXPECT_EQ(text(*drive, LogicalDriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS), LogicalDriveNames::ATTR_VALUE_DRIVE_IN_USE_BY_OS_FALSE);
    EXPECT_TRUE(Operations::unreadInformationOf(*drive).empty());
    Node& fresh = indexedChild(*node, 0x8009, 9);
    model->setInfo(fresh, 7, localDrive("", ReveVad::driveDiskUnansweredFlag | ReveVad::driveDiskTimedOutFlag));
    discoverFrom(array, "ROOT");
    EXPECT_FALSE(drive->HasAttribute(LogicalDriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS));
    // 0x12 is the INQUIRY command: the disk's missing answer is recorded as an INQUIRY that timed
    // out.
    const Operations::UnreadReads timedOut = {{0x12, Operations::ReadFault::TIMED_OUT, Operations::CommandKind::SCSI}};
    EXPECT_TRUE(Operations::unreadInformationOf(*drive) == timedOut);
    Operations::clearUnreadInformation(*drive);
    EXPECT_TRUE(Operations::unreadInformationOf(*drive) == timedOut) << "the start of the drive's information reads keeps it";
}

TEST_F(LogicalDriveDiscovery, DiskExtentsComeFromTheLibraryInBlocks)
{
    Node& driveNode = indexedChild(*node, 0x8009, 0);
    model->setInfo(driveNode, 7, localDrive("sda", 0));
    Schema::Array& array = addArray({0}, {});
    // The logical drive is discovered through the library first, because the extents are
    // enumerated below the library object whose handle it then holds.
    discoverFrom(array, "ROOT");
    auto& logicalDrive = dynamic_cast<Schema::LogicalDrive&>(*childrenOf(array).at(0));
    ReveVad::REVEVAD_DISK_EXTENT_INFO mounted{};
    mounted.startOffset = 1048576;
    mounted.extentSize = 1000;
    mounted.mountPointCount = 1;
    std::strcpy(mounted.mountPoint, "/boot");
    model->setInfo(model->addChild(driveNode, 0x8008), 9, mounted);
    // The failing index lies between the two good extents, so a walk that stopped at the first
    // failure would return only one.
    model->addFailingIndex(driveNode, 0x8008, 0x80000007);
    ReveVad::REVEVAD_DISK_EXTENT_INFO bare{};
    bare.extentIndex = 2;
    model->setInfo(model->addChild(driveNode, 0x8008), 9, bare);
    EXPECT_TRUE(perform<Operations::DiscoverDiskExtent>(logicalDrive).IsSuccess());
    const auto extents = childrenOf(logicalDrive);
    ASSERT_EQ(extents.size(), 2U) << "a failing index skips that index only";
    // The library gives bytes and the attributes hold 512-byte blocks, rounded down: 1048576 / 512
    // is 2048, and 1000 / 512 leaves 1.
    EXPECT_EQ(text(*extents[0], Extent::ATTR_NAME_DISK_EXTENT_OFFSET), "2048");
    EXPECT_EQ(text(*extents[0], Extent::ATTR_NAME_DISK_EXTENT_SIZE), "1");
    EXPECT_EQ(text(*extents[0], Extent::ATTR_NAME_DISK_EXTENT_MOUNT_POINT), "/boot");
    EXPECT_FALSE(extents[1]->HasAttribute(Extent::ATTR_NAME_DISK_EXTENT_MOUNT_POINT));
    // The number is the extent's own index, 2, and not its position among the published extents,
    // which is 1.
    EXPECT_EQ(text(*extents[1], Extent::ATTR_NAME_DISK_EXTENT_NUMBER), "2");
}

}  // namespace
