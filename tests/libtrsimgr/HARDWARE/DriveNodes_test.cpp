// The drive and extent nodes: their identifiers, what a logical drive keeps for the drivers,
// its address cache, the extent record, the VPD page 0x83 identifier of a disk, and the
// text-file search.
#include <fstream>

#include <gtest/gtest.h>

#include "HARDWARE/ScriptedDriver.h"
#include "libtrsimgr/HARDWARE/DiskExtent.h"
#include "libtrsimgr/HARDWARE/Grep.h"
#include "libtrsimgr/HARDWARE/LogicalDrive.h"
#include "libtrsimgr/HARDWARE/NumberedDrives.h"
#include "libtrsimgr/HARDWARE/VpdDeviceIdentifier.h"
#include "support/TempDirectory.h"

using namespace HardwareTest;
using namespace ReveVad;
using Hardware::DefaultLogicalDrive;

namespace {

const std::uint8_t counting[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

std::string identifierOf(RequestChainNode* node)
{
    using Identifier = ReadOp<void, std::string>;
    std::string text;
    EXPECT_EQ(dynamic_cast<Identifier*>(node)->read(nullptr, &text), Result::success);
    return text;
}

// A later node that answers a logical drive's SCSI address and counts the questions.
struct AddressAnswer : RequestChainNode, ReadOp<DefaultLogicalDrive, REVEVAD_SCSI_ADDRESSING_INFO> {
    AddressAnswer() : RequestChainNode({}, {}) {}
    std::uint32_t read(DefaultLogicalDrive*, REVEVAD_SCSI_ADDRESSING_INFO* address) override
    {
        ++asked;
        *address = {1, 2, 3};
        return Result::commandFailed;
    }
    int asked = 0;
};

REVEVAD_SCSI_ADDRESSING_INFO addressOf(DefaultLogicalDrive& drive)
{
    REVEVAD_SCSI_ADDRESSING_INFO address{9, 9, 9};
    EXPECT_EQ(drive.read(nullptr, &address), Result::success);
    return address;
}

// A disk that answers VPD page 0x83 with the page given.
struct VpdDisk : ScsiDevice {
    std::uint32_t funcControlObjInfo(std::uint32_t code, REVEVAD_SCSI_REQUEST* in, REVEVAD_SCSI_REQUEST*) override
    {
        cdb.assign(in->cdb, in->cdb + in->cdbLength);
        direction = code;
        std::memcpy(in->dataBuffer, page.data(), std::min<std::size_t>(page.size(), in->dataLength));
        in->scsiStatus = scsiStatus;
        in->commandStatus = commandStatus;
        return result;
    }
    Bytes page = Bytes(255, 0);
    Bytes cdb;
    std::uint32_t direction = 0;
    std::uint32_t result = Result::success;
    std::uint8_t scsiStatus = 0;
    std::uint16_t commandStatus = 0;
};

} // namespace

TEST(DriveNodes, IdentifiersFollowEachKindsFormat)
{
    const RequestChainNode::Sp logical(new DefaultLogicalDrive({}, {}, 3, counting, false, nullptr, nullptr, nullptr));
    const RequestChainNode::Sp physical(new Hardware::DefaultPhysicalDrive(0x80, {}, {}));
    const RequestChainNode::Sp tape(new Hardware::DefaultTapeDrive(10, {}, {}));
    const RequestChainNode::Sp extent(new Hardware::DefaultDiskExtent({}, 2, 0, 0, {}));
    EXPECT_EQ(identifierOf(logical.get()), "ldrive 3");
    EXPECT_EQ(identifierOf(physical.get()), "pdrive 128");
    EXPECT_EQ(identifierOf(tape.get()), "tape a");
    EXPECT_EQ(identifierOf(extent.get()), "extent 2");
}

TEST(DriveNodes, ALogicalDriveKeepsWhatTheDriversNeed)
{
    const std::uint8_t product[16] = {'E', 'N', 'C'};
    const std::uint8_t wwid[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::uint8_t lun[8] = {2, 0, 1, 0x40, 1, 0, 0, 0};
    DefaultLogicalDrive external({}, {}, 7, counting, true, product, wwid, lun);
    EXPECT_EQ(external.uniqueId(), "000102030405060708090A0B0C0D0E0F");
    EXPECT_EQ(external.driveNumber(), 7u);
    EXPECT_TRUE(external.external());
    EXPECT_EQ(Bytes(external.lunAddress(), external.lunAddress() + 8), Bytes(lun, lun + 8));
    std::uint8_t out[16];
    EXPECT_TRUE(external.getEnclosureProdId(out));
    EXPECT_EQ(Bytes(out, out + 16), Bytes(product, product + 16));
    EXPECT_TRUE(external.getEnclosureWWID(out));
    EXPECT_EQ(Bytes(out, out + 8), Bytes(wwid, wwid + 8));
    EXPECT_TRUE(external.getVPD83Identifier(out));
    EXPECT_EQ(Bytes(out, out + 16), Bytes(counting, counting + 16));

    DefaultLogicalDrive local({}, {}, 0, counting, false, nullptr, nullptr, nullptr);
    std::memset(out, 0x55, sizeof out);
    EXPECT_TRUE(local.getEnclosureProdId(out));
    EXPECT_EQ(Bytes(out, out + 16), Bytes(16, 0));
    EXPECT_TRUE(local.getEnclosureWWID(out));
    EXPECT_EQ(Bytes(out, out + 8), Bytes(8, 0));
    EXPECT_EQ(Bytes(local.lunAddress(), local.lunAddress() + 8), Bytes(8, 0));
    REVEVAD_TOLK_INFO index{};
    EXPECT_EQ(external.read(nullptr, &index), Result::success);
    EXPECT_EQ(+index.driveIndex, 7u);
}

TEST(DriveNodes, TheDeviceNodeIsKnownOnceADriverNamesIt)
{
    DefaultLogicalDrive drive({}, {}, 0, counting, false, nullptr, nullptr, nullptr);
    EXPECT_FALSE(drive.hasDeviceNode());
    EXPECT_EQ(drive.deviceNode(), "Empty");
    drive.deviceNodeIs("");
    EXPECT_TRUE(drive.hasDeviceNode());
    drive.deviceNodeIs("sdb");
    EXPECT_TRUE(drive.hasDeviceNode());
    EXPECT_EQ(drive.deviceNode(), "sdb");
    drive.deviceNodeIs("Empty");
    EXPECT_FALSE(drive.hasDeviceNode());
    EXPECT_EQ(drive.lvmNode(), "");
    drive.lvmNodeIs("/dev/mapper/vg-lv");
    EXPECT_EQ(drive.lvmNode(), "/dev/mapper/vg-lv");
}

TEST(DriveNodes, TheSCSIAddressIsAskedOnceOfTheChainAndKept)
{
    auto* answer = new AddressAnswer;
    const RequestChainNode::Sp later(answer);
    DefaultLogicalDrive drive({}, later, 1, counting, false, nullptr, nullptr, nullptr);
    const REVEVAD_SCSI_ADDRESSING_INFO first = addressOf(drive);
    const REVEVAD_SCSI_ADDRESSING_INFO second = addressOf(drive);
    EXPECT_EQ(answer->asked, 1);
    for (const auto& address : {first, second}) {
        EXPECT_EQ(+address.bus, 1);
        EXPECT_EQ(+address.target, 2);
        EXPECT_EQ(+address.lun, 3);
    }

    DefaultLogicalDrive alone({}, {}, 1, counting, false, nullptr, nullptr, nullptr);
    const REVEVAD_SCSI_ADDRESSING_INFO none = addressOf(alone);
    EXPECT_EQ(+none.bus, 0);
    EXPECT_EQ(+none.target, 0);
    EXPECT_EQ(+none.lun, 0);
}

TEST(DriveNodes, TheExtentRecordHoldsOneNameCutToItsSlot)
{
    struct Case {
        std::vector<std::string> names;
        std::uint32_t slots;
        std::uint32_t written;
        std::string name;
    };
    const std::string longName(300, 'x');
    const Case cases[] = {
        {{"/srv"}, 1, 1, "/srv"},
        {{"/srv", "/backup"}, 1, 1, "/srv"},
        // The record has one slot: more asked for still fills only that one.
        {{"/srv", "/backup"}, 2, 1, "/srv"},
        {{"/srv"}, 0, 0, ""},
        {{}, 1, 0, ""},
        {{std::string(255, 'y')}, 1, 1, std::string(255, 'y')},
        // Names of 256 characters or more are cut to 255 and terminated.
        {{std::string(256, 'z')}, 1, 1, std::string(255, 'z')},
        {{longName}, 1, 1, std::string(255, 'x')},
    };
    for (const Case& c : cases) {
        Hardware::DefaultDiskExtent extent({}, 4, 1 << 20, 700ULL << 30, c.names);
        struct {
            REVEVAD_DISK_EXTENT_INFO info;
            char after[16];
        } record;
        std::memset(&record, 0x7E, sizeof record);
        record.info.mountPointCount = c.slots;
        EXPECT_EQ(extent.read(nullptr, &record.info), Result::success);
        EXPECT_EQ(+record.info.extentIndex, 4u);
        EXPECT_EQ(+record.info.startOffset, 1u << 20);
        EXPECT_EQ(+record.info.extentSize, 700ULL << 30);
        EXPECT_EQ(+record.info.mountPointCount, c.written);
        if (c.written != 0) {
            EXPECT_EQ(std::string(record.info.mountPoint), c.name);
            EXPECT_EQ(record.info.mountPoint[255], '\0');
        }
        EXPECT_EQ(std::string(record.after, 16), std::string(16, '\x7E'));
    }
}

TEST(DriveNodes, ADisksVpdIdentifierReadsLikeALogicalDrivesUniqueId)
{
    VpdDisk disk;
    disk.page[3] = 0x14;
    disk.page[7] = 0x10;
    std::copy(counting, counting + 16, disk.page.begin() + 8);
    EXPECT_EQ(GetVPDDeviceIdentifier()(&disk), DefaultLogicalDrive({}, {}, 0, counting, false, nullptr, nullptr, nullptr).uniqueId());
    EXPECT_EQ(disk.cdb, (Bytes{0x12, 0x01, 0x83, 0x00, 0xFF, 0x00}));
    EXPECT_EQ(disk.direction, 1u);

    // A first descriptor of 8 bytes still gives 16 bytes from byte 8.
    disk.page[7] = 8;
    EXPECT_EQ(GetVPDDeviceIdentifier()(&disk).size(), 32u);
}

TEST(DriveNodes, ADiskWithoutAUsablePageHasNoVpdIdentifier)
{
    struct Case {
        std::uint8_t pageLength, descriptorLength;
        std::uint32_t result;
        std::uint8_t scsiStatus;
        std::uint16_t commandStatus;
    };
    const Case cases[] = {
        {0, 0x10, Result::success, 0, 0},
        {0x14, 0, Result::success, 0, 0},
        {0x14, 0x10, Result::commandFailed, 0, 0},
        {0x14, 0x10, Result::success, 2, 0},
        {0x14, 0x10, Result::success, 0, 1},
    };
    for (const Case& c : cases) {
        VpdDisk disk;
        disk.page[3] = c.pageLength;
        disk.page[7] = c.descriptorLength;
        disk.result = c.result;
        disk.scsiStatus = c.scsiStatus;
        disk.commandStatus = c.commandStatus;
        EXPECT_EQ(GetVPDDeviceIdentifier()(&disk), "");
    }
}

TEST(DriveNodes, GrepSearchesTheFilesWordsRunTogether)
{
    TestSupport::TempDirectory folder;
    const std::string path = folder.file("partitions");
    std::ofstream(path) << "major minor  #blocks  name\n\n   8  0 sda 1\n\tsdb\n";
    const Grep grep(path.c_str());
    for (const char* found : {"sda1", "a1s", "1sdb", "sda", "blocksname", "", "majorminor"})
        EXPECT_TRUE(grep(found)) << found;
    for (const char* absent : {"sda 1", "sda\n", "sdc", "sda1sdbx"})
        EXPECT_FALSE(grep(absent)) << absent;

    const Grep missing(folder.file("none").c_str());
    EXPECT_TRUE(missing(""));
    EXPECT_FALSE(missing("sda"));
}
