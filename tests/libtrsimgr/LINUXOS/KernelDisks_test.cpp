// The kernel variants' SCSI disks of a logical drive over a simulated machine whose logical
// drives are the disks sda and sdb (and whose removable medium is sdc): the disk found by its
// VPD identifier, its SCSI address, and the SCSI requests of both kernels' executors, a
// command that timed out at a disk not sent there again.
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <scsi/sg.h>

#include "libtrsimgr/HARDWARE/LogicalDrive.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LINUXOS/KernelLinuxOs.h"
#include "platform/CommandLine.h"
#include "standins/ObservedMachine.h"
#include "support/HostFiles.h"

using namespace ReveVad;
using OperatingSystem::Kernel24LinuxOs;
using OperatingSystem::Kernel26LinuxOs;
using OperatingSystem::KernelVMLinuxOs;

namespace {

// Takes two digits at a time, so A0FF gives the bytes A0 and FF; a last digit without a partner is
// dropped.
std::vector<std::uint8_t> bytesOf(const std::string& hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The identifier the simulated controller gives a logical drive, as its sysfs unit tells it.
std::string identifierOf(const char* node)
{
    // Sysfs writes the slash of a node name as an exclamation mark, so c0d0 is looked up as
    // tvork!c0d0. The line is cut at its newline because the rest must be pure hexadecimal for
    // bytesOf.
    const std::string line = TestSupport::hostFileText((std::string("/sys/block/tvork!") + node + "/device/unique_id").c_str());
    return line.substr(0, line.find('\n'));
}

class KernelDisksTest : public ::testing::Test {
protected:
    // Takes the machine's description as an argument so that a derived fixture can add faults
    // before the machine is built.
    explicit KernelDisksTest(const std::string& machineText = TestSupport::smallMachine()) : machine{machineText} {}

    Hardware::DefaultLogicalDrive* driveWith(const std::string& identifier, std::uint32_t number)
    {
        // The bytes are kept in the fixture because the drive is given a pointer to them. When the
        // outer vector grows it moves the inner ones, which leaves their storage in place, so
        // earlier pointers stay valid.
        identifiers.push_back(bytesOf(identifier));
        auto* drive = new Hardware::DefaultLogicalDrive({}, {}, number, identifiers.back().data(), false, nullptr,
                                                        nullptr, nullptr);
        nodes.emplace_back(drive);
        return drive;
    }

    template <class Os>
    REVEVAD_DRIVE_INFO recordOf(Os& os, Hardware::DefaultLogicalDrive* drive)
    {
        REVEVAD_DRIVE_INFO info{};
        // Filling the record with 0x5A first shows whether the read clears what it does not set.
        std::memset(&info, 0x5A, sizeof info);
        EXPECT_EQ(os.read(drive, &info), Result::success);
        EXPECT_EQ(info.lvmNode[0], '\0'); // the rest of the record is zeroed
        return info;
    }

    template <class Os>
    std::string diskOf(Os& os, Hardware::DefaultLogicalDrive* drive)
    {
        const REVEVAD_DRIVE_INFO info = recordOf(os, drive);
        return std::string(info.deviceNode, strnlen(info.deviceNode, sizeof info.deviceNode));
    }

    // Declared first and so destroyed last, after the drives; likewise the identifiers outlive the
    // nodes that were given pointers to them.
    TrsimgrTest::ObservedMachine machine;
    bool ok = true;
    std::vector<std::vector<std::uint8_t>> identifiers;
    std::vector<RequestChainNode::Sp> nodes;
};

// A six-byte INQUIRY of 36 bytes with its own data area.
struct Inquiry {
    // The request points into this object's own arrays and vector, so a copy would still refer to
    // the original's buffers; create one per request and do not copy it.
    Inquiry()
    {
        request.cdb = cdb;
        request.cdbLength = sizeof cdb;
        request.dataBuffer = data.data();
        request.dataLength = static_cast<std::uint32_t>(data.size());
        request.senseBuffer = sense;
        request.senseLength = sizeof sense;
    }
    // Operation code 0x12 is INQUIRY and the fifth byte is the allocation length, which has to
    // match the 36 bytes of the data area.
    std::uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
    // The 0xEE filling tells an area that was left alone from one that received data.
    std::vector<std::uint8_t> data = std::vector<std::uint8_t>(36, 0xEE);
    std::uint8_t sense[32] = {};
    REVEVAD_SCSI_REQUEST request{};
};

} // namespace

TEST_F(KernelDisksTest, ALogicalDriveIsTheDiskWithItsIdentifier)
{
    Kernel26LinuxOs kernel26(ok);
    KernelVMLinuxOs hypervisor(ok);
    Kernel24LinuxOs kernel24(ok);
    Hardware::DefaultLogicalDrive* first = driveWith(identifierOf("c0d0"), 0);
    Hardware::DefaultLogicalDrive* second = driveWith(identifierOf("c0d1"), 1);
    EXPECT_EQ(diskOf(kernel26, first), "/dev/sda");
    EXPECT_EQ(diskOf(kernel26, second), "/dev/sdb");
    EXPECT_EQ(diskOf(hypervisor, second), "/dev/sdb");
    EXPECT_EQ(diskOf(kernel24, second), "/dev/sdb");
}

TEST_F(KernelDisksTest, OnlyTheDisksThePartitionListMentionsAreAskedInTheirOrder)
{
    Kernel26LinuxOs kernel26(ok);
    Hardware::DefaultLogicalDrive* unknown = driveWith("000102030405060708090A0B0C0D0E0F", 4);
    // Forgets the files opened so far, so the list below covers the search for this one drive.
    machine.host().opened.clear();
    const REVEVAD_DRIVE_INFO info = recordOf(kernel26, unknown);
    EXPECT_EQ(info.deviceNode[0], '\0');
    // Zero tells a drive without a disk from one whose disk could not be asked; the fault cases
    // further down expect flags in this field.
    EXPECT_EQ(+info.deviceNodeEnd, 0) << "every disk answered";
    std::vector<std::string> disks;
    for (const std::string& path : machine.host().opened) {
        // The search opens other files too, so the list is reduced to the disk nodes, still in the
        // order of opening.
        if (path.rfind("/dev/sd", 0) == 0)
            disks.push_back(path);
    }
    EXPECT_EQ(disks, (std::vector<std::string>{"/dev/sda", "/dev/sdb", "/dev/sdc"}));
}

TEST_F(KernelDisksTest, TheScsiAddressIsTheKernelsForTheDisk)
{
    Kernel26LinuxOs kernel26(ok);
    // The nines differ from the address expected, 0, 1, 0, so fields that were not set would be
    // noticed.
    REVEVAD_SCSI_ADDRESSING_INFO address{9, 9, 9};
    EXPECT_EQ(kernel26.read(driveWith(identifierOf("c0d1"), 1), &address), Result::success);
    EXPECT_EQ(+address.bus, 0);
    EXPECT_EQ(+address.target, 1);
    EXPECT_EQ(+address.lun, 0);
    address = {9, 9, 9};
    EXPECT_EQ(kernel26.read(driveWith("000102030405060708090A0B0C0D0E0F", 4), &address), Result::commandFailed);
    // Three nines add up to 27: a failed read has to leave the address as it was.
    EXPECT_EQ(+address.bus + address.target + address.lun, 27);
}

TEST_F(KernelDisksTest, ScsiGenericRequestsGiveTheKernelThirtyMinutesWhenTheyCarryNoTimeOut)
{
    std::vector<unsigned> timeouts;
    // The hook sees each ioctl, so it must check for SG_IO before it treats the argument as a
    // header of that type.
    machine.host().onIoctl = [&](unsigned long request, void* argument) {
        if (request == SG_IO)
            timeouts.push_back(static_cast<sg_io_hdr_t*>(argument)->timeout);
    };
    Kernel26LinuxOs::LinuxOsScsiDevice disk("/dev/sda");
    Inquiry untimed;
    EXPECT_EQ(disk.funcControlObjInfo(Direction::fromDevice, &untimed.request, nullptr), Result::success);
    EXPECT_EQ(untimed.request.scsiStatus, 0);
    // The vendor name starts at byte 8 of INQUIRY data; six characters of it are enough to show
    // that real data arrived.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(untimed.data.data()) + 8, 6), "TARSEL");
    Inquiry timed;
    timed.request.timeoutSeconds = 5;
    EXPECT_EQ(disk.funcControlObjInfo(Direction::fromDevice, &timed.request, nullptr), Result::success);
    // The header counts in milliseconds: 30 minutes are 30 * 60 * 1000 = 1800000, and the 5
    // seconds of the second request are 5000.
    EXPECT_EQ(timeouts, (std::vector<unsigned>{1800000, 5000}));
    Kernel26LinuxOs::LinuxOsScsiDevice missing("/dev/sdz");
    Inquiry unsent;
    unsent.request.scsiStatus = 7;
    EXPECT_EQ(missing.funcControlObjInfo(Direction::fromDevice, &unsent.request, nullptr), Result::commandFailed);
    // The status is cleared even when the disk cannot be opened, so an old 7 is not mistaken for
    // the disk's answer.
    EXPECT_EQ(unsent.request.scsiStatus, 0);
    REVEVAD_SCSI_ADDRESSING_INFO address{};
    // The disk object does not tell its address; that is read from the operating-system node with
    // the logical drive.
    EXPECT_EQ(disk.funcGetObjInfo(0, &address, nullptr), Result::noScsiAddress);
}

TEST_F(KernelDisksTest, SendCommandRequestsCopyDataBackOnlyWhenTheKernelTookThem)
{
    Kernel24LinuxOs::LinuxOsScsiDevice disk("/dev/sda");
    Inquiry inquiry;
    EXPECT_EQ(disk.funcControlObjInfo(Direction::fromDevice, &inquiry.request, nullptr), Result::success);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(inquiry.data.data()) + 8, 6), "TARSEL");
    Kernel24LinuxOs::LinuxOsScsiDevice missing("/dev/sdz");
    Inquiry unsent;
    EXPECT_EQ(missing.funcControlObjInfo(Direction::fromDevice, &unsent.request, nullptr), Result::commandFailed);
    // A request that was not taken must leave the caller's area alone, so the filling is still
    // there.
    EXPECT_EQ(unsent.data, std::vector<std::uint8_t>(36, 0xEE));
    REVEVAD_SCSI_ADDRESSING_INFO address{};
    EXPECT_EQ(disk.funcGetObjInfo(0, &address, nullptr), Result::noScsiAddress);
}

// Before, a request that the host adapter failed (host status) or that came back with sense data
// (driver status) went for done: 0 with the data area as it was.
TEST(KernelDiskStatus, ARequestTheHostAdapterOrTheDriverFailedFailsKeepingItsScsiStatus)
{
    struct Case {
        const char* fault;
        std::uint8_t scsiStatus;
    };
    // Both commands fail, but the status tells them apart: a host adapter failure gives 0, because
    // the disk reported nothing, while the check condition keeps its 2.
    for (const Case& c : {Case{R"({"kind": "host", "controller": 0, "scsiCommand": "0x12", "hostStatus": 7})", 0},
                          Case{R"({"kind": "status", "controller": 0, "scsiCommand": "0x12", "scsiStatus": 2,
                                   "sense": "700005000000000A000000002400"})",
                               2}}) {
        TrsimgrTest::ObservedMachine machine{TestSupport::smallMachine(std::string(R"(, "faults": [)") + c.fault + "]")};
        Kernel26LinuxOs::LinuxOsScsiDevice disk("/dev/sda");
        Inquiry inquiry;
        // 0x55 is neither of the expected values, so the status must have been written in both
        // cases.
        inquiry.request.scsiStatus = 0x55;
        EXPECT_EQ(disk.funcControlObjInfo(Direction::fromDevice, &inquiry.request, nullptr), Result::commandFailed) << c.fault;
        EXPECT_EQ(+inquiry.request.scsiStatus, +c.scsiStatus) << c.fault;
    }
}

struct UnansweredDiskCase {
    const char* name;
    const char* fault;
    // The flags expected in the record's deviceNodeEnd after the search.
    std::uint16_t flags;
};

// Test output then shows the case's name instead of the raw bytes of the structure.
void PrintTo(const UnansweredDiskCase& c, std::ostream* out) { *out << c.name; }

// A check condition is still an answer from the disk and sets no flag. A host adapter failure
// marks the disk as unanswered, and a time-out sets both flags, so a time-out can be told from
// other failures.
const UnansweredDiskCase UNANSWERED_DISK_CASES[] = {
    {"CheckCondition",
     R"({"kind": "status", "controller": 0, "scsiCommand": "0x12", "scsiStatus": 2, "sense": "700005000000000A000000002400"})", 0},
    {"HostStatus", R"({"kind": "host", "controller": 0, "scsiCommand": "0x12", "hostStatus": 7})", driveDiskUnansweredFlag},
    {"TimeOut", R"({"kind": "timeout", "controller": 0, "scsiCommand": "0x12", "seconds": 30, "clock": "machine"})",
     driveDiskUnansweredFlag | driveDiskTimedOutFlag},
};

class KernelDiskSearchFaults : public KernelDisksTest, public ::testing::WithParamInterface<UnansweredDiskCase> {
protected:
    // GetParam is static and its value is set before the fixture is built, so it can be used here
    // although the parameter base is constructed after KernelDisksTest.
    KernelDiskSearchFaults()
        : KernelDisksTest(TestSupport::smallMachine(std::string(R"(, "faults": [)") + GetParam().fault + "]"))
    {
    }
};

// Before, a disk that did not answer its identification was passed over as another drive's, and
// the drive showed as one without a disk.
TEST_P(KernelDiskSearchFaults, ADriveWhoseDiskDidNotAnswerIsNotTakenForOneWithoutADisk)
{
    // Time-outs are remembered for the length of a command line; starting a new one keeps an
    // earlier test's time-out from deciding this search.
    Platform::beginCommandLine();
    Kernel26LinuxOs kernel26(ok);
    const REVEVAD_DRIVE_INFO info = recordOf(kernel26, driveWith(identifierOf("c0d1"), 1));
    // The node stays empty in the three cases, so the flags are what separates them from a drive
    // that has no disk.
    EXPECT_EQ(info.deviceNode[0], '\0');
    EXPECT_EQ(+info.deviceNodeEnd, +GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(Cases, KernelDiskSearchFaults, ::testing::ValuesIn(UNANSWERED_DISK_CASES),
                         [](const ::testing::TestParamInfo<UnansweredDiskCase>& info) { return std::string(info.param.name); });

// Before, both kernels' executors answered a time-out as any failure (0x80000009), and each later
// request to the disk waited it out again.
TEST(KernelDiskTimeouts, ACommandThatTimedOutAtADiskIsNotSentThereAgainInTheCommandLine)
{
    TrsimgrTest::ObservedMachine machine{TestSupport::smallMachine(R"(, "faults": [
        {"kind": "timeout", "controller": 0, "scsiCommand": "0x12", "seconds": 30, "clock": "machine"}])")};
    unsigned sent = 0;
    // Counts each ioctl whatever its request code, because the two executors do not send their
    // commands in the same way.
    machine.host().onIoctl = [&](unsigned long, void*) { ++sent; };
    Kernel26LinuxOs::LinuxOsScsiDevice kernel26("/dev/sda");
    Kernel24LinuxOs::LinuxOsScsiDevice kernel24("/dev/sda");
    for (ScsiDevice* disk : std::initializer_list<ScsiDevice*>{&kernel26, &kernel24}) {
        // Both objects address the same disk, so without a new command line the second executor
        // would meet the first one's time-out and send nothing.
        Platform::beginCommandLine();
        sent = 0;
        Inquiry first;
        EXPECT_EQ(disk->funcControlObjInfo(Direction::fromDevice, &first.request, nullptr), Result::timedOut);
        EXPECT_EQ(sent, 1u);
        Inquiry again;
        // The remembered time-out is answered with the same code as a real one, so a caller cannot
        // tell the two apart and needs no special handling.
        EXPECT_EQ(disk->funcControlObjInfo(Direction::fromDevice, &again.request, nullptr), Result::timedOut);
        EXPECT_EQ(sent, 1u) << "not sent again";
        EXPECT_EQ(again.data, std::vector<std::uint8_t>(36, 0xEE));
    }
    // The count stands at 1 from the second executor's round, so one more request sent brings it
    // to 2.
    Platform::beginCommandLine();
    Inquiry nextLine;
    EXPECT_EQ(kernel26.funcControlObjInfo(Direction::fromDevice, &nextLine.request, nullptr), Result::timedOut);
    EXPECT_EQ(sent, 2u) << "the next command line sends it again";
}
