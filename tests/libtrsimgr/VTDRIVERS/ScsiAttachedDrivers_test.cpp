// The drivers of the SCSI-attached and software-RAID array controllers over simulated
// machines: on the hypervisor the nodes they make from /proc/devices (made again only over a
// character node of another number), their controllers, host-device records, registrations and
// the logical drives' nodes from the storage tools (accepted only as plain names under /dev/);
// on Linux the controllers found through sysfs and their SCSI generic nodes, and a logical
// drive's disk found by its identification page.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <scsi/sg.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include "libtrsimgr/HARDWARE/LogicalDrive.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/VTDRIVERS/DefaultLinuxVorkScsiSGDriver.h"
#include "libtrsimgr/VTDRIVERS/EsxVorkDrivers.h"
#include "platform/CommandLine.h"
#include "platform/kernel/HypervisorTools.h"
#include "platform/kernel/ScsiAttachedControllers.h"
#include "standins/DriverOnMachine.h"

using namespace ReveVad;
namespace ScsiArray = Kernel::ScsiArray;
using TrsimgrTest::DriverOnMachine;
using TrsimgrTest::ObservedHost;

namespace {

constexpr char nadrId[] = "600508B1001C0102030405060708090A";
constexpr char ormelId[] = "600508B1001CAABBCCDDEEFF00112233";

std::string controller(const std::string& driver, const std::string& serial, const std::string& uniqueId,
                       const std::string& extra = "", unsigned slot = 2)
{
    return R"({"model": "Vantis Bramolen SAS", "family": "sas", "driver": ")" + driver +
           R"(", "slot": )" + std::to_string(slot) + R"(, "serialNumber": ")" + serial + R"(", "firmware": "6.60")" + extra + R"(, "drives": [
        {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": ")" + serial +
           R"(1", "model": "TARSEL EG0300"}],
      "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0", "size": "100 GB", "uniqueId": ")" + uniqueId +
           R"(", "mountPoint": "/data"}]}]})";
}

// A hypervisor with one controller of each of its drivers (nadr0 with sda, ormel0 with sdb).
std::string hypervisor(const std::string& nadrExtra = "")
{
    return R"({"system": {"systemName": "VMkernel"}, "controllers": [)" + controller("nadr", "NADR01", nadrId, nadrExtra) +
           ", " + controller("ormel", "ORMEL01", ormelId, "", 3) + "]}";
}

// Linux with a controller reached through its SCSI generic node.
std::string linuxWithScsiGeneric(const std::string& release = "5.15.0")
{
    return R"({"system": {"release": ")" + release + R"("}, "controllers": [)" + controller("sg", "SG01", nadrId) + "]}";
}

// A host on which /proc/devices cannot be opened, and whose storage tools answer what the test
// scripts (by argument); it counts the tool runs.
class ScriptedHost : public ObservedHost {
public:
    using ObservedHost::ObservedHost;
    std::FILE* fopen(const char* path, const char* mode) override
    {
        if (hideProcDevices && std::string(path) == ScsiArray::PROC_DEVICES) {
            errno = ENOENT;
            return nullptr;
        }
        return ObservedHost::fopen(path, mode);
    }
    int readProgramOutput(const std::vector<std::string>& arguments, std::string& output) override
    {
        ++toolRuns;
        if (tools.empty())
            return ObservedHost::readProgramOutput(arguments, output);
        output = tools[arguments.at(1)];
        return 0;
    }

    bool hideProcDevices = false;
    std::map<std::string, std::string> tools; // argument to output; empty: the machine's tools
    int toolRuns = 0;
};

template <class Driver>
using On = DriverOnMachine<Driver, ScriptedHost>;

struct stat statusOf(const char* path)
{
    struct stat status {};
    EXPECT_EQ(Platform::host().stat(path, &status), 0) << path;
    return status;
}

REVEVAD_DRIVE_INFO driveInfoOf(ManageableDevice* drive)
{
    REVEVAD_DRIVE_INFO info{};
    EXPECT_EQ(drive->funcGetObjInfo(0, &info, nullptr), Result::success);
    return info;
}

std::string nodeOf(const REVEVAD_DRIVE_INFO& info)
{
    return std::string(info.deviceNode, strnlen(info.deviceNode, sizeof info.deviceNode));
}

REVEVAD_HOST_DEVICE_INFO hostInfoOf(ManageableDevice* controller)
{
    REVEVAD_HOST_DEVICE_INFO info{};
    EXPECT_EQ(controller->funcGetObjInfo(0, &info, nullptr), Result::success);
    return info;
}

// What differs between the two hypervisor drivers.
struct EsxCase {
    const char* node;
    unsigned major;
    const char* driverName;
    std::uint32_t driverKind;
    std::uint16_t useFlags; // of its mounted logical drive
};

template <class Driver>
void findsItsController(const EsxCase& c)
{
    On<Driver> on(hypervisor());
    EXPECT_EQ(on.discoverer->identifier(), c.driverName);
    EXPECT_EQ(on.discoverer->classType(), ObjectType::hostArray);
    const auto controllers = on.discover(ObjectType::hostController);
    ASSERT_EQ(controllers.size(), 1u) << c.node;
    const struct stat node = statusOf(c.node);
    EXPECT_EQ(node.st_mode, S_IFCHR | 0644u);
    EXPECT_EQ(node.st_rdev, makedev(c.major, 0));
    EXPECT_EQ(controllers.front()->identifier(), "tvork ScsiSD ctrl 0");
    const REVEVAD_HOST_DEVICE_INFO host = hostInfoOf(controllers.front());
    EXPECT_EQ(+host.vendorId, 0x103Cu);
    EXPECT_EQ(+host.deviceId, 0x3241u);
    EXPECT_EQ(+host.boardId, 0x103C3241u);
    EXPECT_EQ(+host.driverKind, c.driverKind);
    EXPECT_EQ(+host.bladeSlot, 0xFFu);
    EXPECT_EQ(+host.slotKind, 1u);
    const auto drives = on.children(controllers.front(), ObjectType::logicalDisk);
    ASSERT_EQ(drives.size(), 1u);
    const REVEVAD_DRIVE_INFO info = driveInfoOf(drives.front());
    EXPECT_EQ(nodeOf(info), c.driverKind == DriverKind::vorkScsiSDDriver ? "/dev/sda" : "/dev/sdb");
    EXPECT_EQ(+info.deviceNodeEnd, c.useFlags);
    const int runs = on.machine.host().toolRuns;
    EXPECT_EQ(nodeOf(driveInfoOf(drives.front())), nodeOf(info));
    EXPECT_EQ(on.machine.host().toolRuns, runs); // the node found is kept in the drive
}

} // namespace

TEST(EsxVorkDrivers, EachMakesTheNodeTheKernelListsAndFindsItsControllerAndDriveNodes)
{
    findsItsController<DefaultLinuxVorkScsiSDDriver>({"/dev/nadr0", 254, "DefaultLinuxVorkScsiSDDriver",
                                                      DriverKind::vorkScsiSDDriver, 1});
    findsItsController<DefaultOrmelEsxDriver>({"/dev/ormel0", 253, "DefaultOrmelEsxDriver", DriverKind::ormelEsxDriver, 0});
}

TEST(EsxVorkDrivers, ANodeOfAnotherNumberIsMadeAgainOnlyWhenItIsACharacterNode)
{
    struct Case {
        mode_t kind;
        unsigned major;
        mode_t kindAfter;
        unsigned majorAfter;
        std::size_t controllers;
    };
    for (const Case& c : {Case{S_IFCHR, 253, S_IFCHR, 254, 1}, Case{S_IFCHR, 254, S_IFCHR, 254, 1},
                          Case{S_IFBLK, 253, S_IFBLK, 253, 0}}) {
        On<DefaultLinuxVorkScsiSDDriver> on(hypervisor());
        ASSERT_EQ(Platform::host().mknod("/dev/nadr0", c.kind | 0600, makedev(c.major, 0)), 0);
        EXPECT_EQ(on.discover(ObjectType::hostController).size(), c.controllers) << c.major;
        const struct stat node = statusOf("/dev/nadr0");
        EXPECT_EQ(node.st_mode & S_IFMT, c.kindAfter);
        EXPECT_EQ(node.st_rdev, makedev(c.majorAfter, 0));
    }
}

TEST(EsxVorkDrivers, WithoutProcDevicesTheProcEntriesGiveTheIndexesAndNoNodeIsMade)
{
    On<DefaultLinuxVorkScsiSDDriver> on(hypervisor());
    on.machine.host().hideProcDevices = true;
    std::list<int> indexes;
    on.node->makeNADRControllerNodes(indexes);
    EXPECT_EQ(indexes, std::list<int>{0});
    EXPECT_EQ(on.node->numberOfCtrlsFromSystem(), 1u);
    EXPECT_NE(Platform::host().access("/dev/nadr0", F_OK), 0);
    EXPECT_TRUE(on.discover(ObjectType::hostController).empty());
}

TEST(EsxVorkDrivers, DiscoveryOfAnotherTypeMakesTheNodesAndFindsNothing)
{
    On<DefaultOrmelEsxDriver> on(hypervisor());
    EXPECT_TRUE(on.discover(ObjectType::logicalDisk).empty());
    EXPECT_EQ(statusOf("/dev/ormel0").st_rdev, makedev(253, 0));
}

TEST(EsxVorkDrivers, ASixteenBitBoardIdIsTheMakersSubsystem)
{
    On<DefaultLinuxVorkScsiSDDriver> on(hypervisor(R"(, "boardId": "0x32410000")"));
    const auto controllers = on.discover(ObjectType::hostController);
    ASSERT_EQ(controllers.size(), 1u);
    const REVEVAD_HOST_DEVICE_INFO host = hostInfoOf(controllers.front());
    EXPECT_EQ(+host.vendorId, 0x103Cu);
    EXPECT_EQ(+host.deviceId, 0x3241u);
    EXPECT_EQ(+host.boardId, 0x103C3241u);
}

TEST(EsxVorkDrivers, RegistrationsAskTheKernelDriverThenPause)
{
    On<DefaultLinuxVorkScsiSDDriver> on(hypervisor());
    const auto controllers = on.discover(ObjectType::hostController);
    ASSERT_EQ(controllers.size(), 1u);
    const auto drives = on.children(controllers.front(), ObjectType::logicalDisk);
    ASSERT_EQ(drives.size(), 1u);
    ObservedHost& host = on.machine.host();
    std::vector<std::uint8_t> registered;
    host.onIoctl = [&](unsigned long request, void* argument) {
        if (request == ScsiArray::REGISTER_DISK)
            registered.assign(static_cast<std::uint8_t*>(argument), static_cast<std::uint8_t*>(argument) + 8);
    };
    REVEVAD_REG_NEW_DISK record{};
    EXPECT_EQ(controllers.front()->funcSetObjInfo(0, &record, nullptr), Result::success);
    EXPECT_EQ(host.countRequests(ScsiArray::REGISTER_NEW_DISKS), 1);
    EXPECT_EQ(on.clock.waitedMicroseconds(), 500000u);
    EXPECT_EQ(drives.front()->funcSetObjInfo(0, &record, nullptr), Result::success);
    EXPECT_EQ(registered, (std::vector<std::uint8_t>{0, 0, 0, 0x40, 0, 0, 0, 0}));
    EXPECT_EQ(on.clock.waitedMicroseconds(), 1000000u);

    // Without the node: nothing asked and no pause for the controller; the drive fails after it.
    ASSERT_EQ(Platform::host().unlink("/dev/nadr0"), 0);
    EXPECT_EQ(controllers.front()->funcSetObjInfo(0, &record, nullptr), Result::success);
    EXPECT_EQ(host.countRequests(ScsiArray::REGISTER_NEW_DISKS), 1);
    EXPECT_EQ(on.clock.waitedMicroseconds(), 1000000u);
    EXPECT_EQ(drives.front()->funcSetObjInfo(0, &record, nullptr), Result::commandFailed);
    EXPECT_EQ(on.clock.waitedMicroseconds(), 1500000u);
}

TEST(EsxVorkDrivers, AToolAnswerIsANodeOnlyAsAPlainNameUnderDev)
{
    struct Case {
        const char* answer;
        const char* accepted;
    };
    for (const Case& c : {Case{"/dev/sda", "/dev/sda"}, Case{"/dev/disks/naa.6005:1", "/dev/disks/naa.6"},
                          Case{"/dev/sdb1234567890123", "/dev/sdb12345678"}, Case{"/dev/sdb1 ", ""}, Case{"vmhba1:C0:T0:L1", ""}, Case{"/dev/sd;reboot", ""},
                          Case{"/dev/../etc/sdx", ""}, Case{"/dev/sd a", ""}, Case{"/dev/", ""}, Case{"sda", ""}})
        EXPECT_EQ(EsxVorkDriver::acceptedNodeName(c.answer), c.accepted) << c.answer;
}

TEST(EsxVorkDrivers, ADriveWhoseToolAnswersAreNoPlainNodesFallsBackToTheDeviceListThenToUnknown)
{
    const std::string key = "naa.600508b1001c0102030405060708090a";
    struct Case {
        std::map<std::string, std::string> tools;
        const char* node;
    };
    const Case cases[] = {
        {{{"-b", key + " vmhba1:C0:T0:L0 /dev/sd$(reboot) x\n"},
          {"-m", "vmhba1:C0:T0:L0 vmhba1 a b " + key + "\n"},
          {"-c", key + "  Direct-Access    /dev/sdq  95367MB  NMP     x\n"}},
         "/dev/sdq"},
        {{{"-b", key + " vmhba1:C0:T0:L0 - x\n"}, {"-m", ""}, {"-c", key + "  Direct-Access    /dev/sd*  1MB\n"}}, "unknown "},
        {{{"-b", ""}, {"-m", ""}, {"-c", ""}}, "unknown "},
    };
    for (const Case& c : cases) {
        On<DefaultLinuxVorkScsiSDDriver> on(hypervisor());
        const auto controllers = on.discover(ObjectType::hostController);
        ASSERT_EQ(controllers.size(), 1u);
        const auto drives = on.children(controllers.front(), ObjectType::logicalDisk);
        ASSERT_EQ(drives.size(), 1u);
        on.machine.host().tools = c.tools;
        const std::size_t opens = on.machine.host().opened.size();
        const REVEVAD_DRIVE_INFO info = driveInfoOf(drives.front());
        EXPECT_EQ(nodeOf(info), c.node);
        if (std::string(c.node) == "unknown ") {
            EXPECT_EQ(on.machine.host().opened.size(), opens); // no path of a tool's answer is opened
        }
    }
}

TEST(DefaultLinuxVorkScsiSGDriver, FindsTheMakersArrayControllersThroughSysfsAndTheirScsiGenericNodes)
{
    for (const char* release : {"5.15.0", "2.6.18"}) {
        On<DefaultLinuxVorkScsiSGDriver> on(linuxWithScsiGeneric(release));
        EXPECT_EQ(on.discoverer->identifier(), "DefaultLinuxVorkScsiSGDriver");
        EXPECT_TRUE(on.node->isSupportedController("0:3:0:0"));
        EXPECT_FALSE(on.node->isSupportedController("0:0:0:0")); // the controller's logical drive, a disk
        EXPECT_EQ(on.node->DevSGIndexFromSCSIEntry("0:3:0:0"), 0) << release;
        EXPECT_EQ(on.node->DevSGIndexFromSCSIEntry("host0"), -1);
        std::list<std::string> disks;
        on.node->listOfSDNodes(disks);
        EXPECT_EQ(disks, std::list<std::string>{"/dev/sda"});
        const auto controllers = on.discover(ObjectType::hostController);
        ASSERT_EQ(controllers.size(), 1u) << release;
        EXPECT_EQ(controllers.front()->identifier(), "tvork scsiSG ctrl 0");
        const REVEVAD_HOST_DEVICE_INFO host = hostInfoOf(controllers.front());
        EXPECT_EQ(+host.vendorId, 0x103Cu);
        EXPECT_EQ(+host.deviceId, 0x3241u);
        EXPECT_EQ(+host.driverKind, DriverKind::vorkScsiSGDriver);
        const auto drives = on.children(controllers.front(), ObjectType::logicalDisk);
        ASSERT_EQ(drives.size(), 1u);
        const REVEVAD_DRIVE_INFO info = driveInfoOf(drives.front());
        EXPECT_EQ(nodeOf(info), "/dev/sda");
        EXPECT_EQ(+info.deviceNodeEnd, 1u);
        EXPECT_EQ(UniqueIdFrom("/dev/sda"), nadrId);
        EXPECT_EQ(UniqueIdFrom("/dev/sdz"), "");
    }
}

TEST(DefaultLinuxVorkScsiSGDriver, DiscoveryOfAnotherTypeOpensNothing)
{
    On<DefaultLinuxVorkScsiSGDriver> on(linuxWithScsiGeneric());
    const std::size_t opens = on.machine.host().opened.size();
    const std::size_t listings = on.machine.host().listed.size();
    EXPECT_TRUE(on.discover(ObjectType::logicalDisk).empty());
    EXPECT_EQ(on.machine.host().opened.size(), opens);
    EXPECT_EQ(on.machine.host().listed.size(), listings);
}

// Each disk is asked for its identifier once for the first drive; every later drive's read asks
// only the disk it picks from those answers, so a pass costs one inquiry per drive, not one
// per disk for each drive.
TEST(DefaultLinuxVorkScsiSGDriver, EachDrivesReadAfterTheFirstAsksOnlyItsOwnDisk)
{
    const char* const identifiers[] = {"600508B1001C01020304050607080900", "600508B1001C01020304050607080901",
                                       "600508B1001C01020304050607080902", "600508B1001C01020304050607080903"};
    std::string controllers;
    for (std::size_t c = 0; c < std::size(identifiers); ++c) {
        controllers += (c == 0 ? "" : ", ") +
                       controller("sg", "SG0" + std::to_string(c), identifiers[c], "", static_cast<int>(c) + 2);
    }
    On<DefaultLinuxVorkScsiSGDriver> on(R"({"controllers": [)" + controllers + "]}");
    const auto found = on.discover(ObjectType::hostController);
    ASSERT_EQ(found.size(), std::size(identifiers));
    std::vector<std::string> nodes;
    std::vector<int> inquiries;
    for (ManageableDevice* each : found) {
        const auto drives = on.children(each, ObjectType::logicalDisk);
        ASSERT_EQ(drives.size(), 1u);
        const int before = on.machine.host().countRequests(SG_IO);
        nodes.push_back(nodeOf(driveInfoOf(drives.front())));
        inquiries.push_back(on.machine.host().countRequests(SG_IO) - before);
    }
    EXPECT_EQ(nodes, (std::vector<std::string>{"/dev/sda", "/dev/sdb", "/dev/sdc", "/dev/sdd"}));
    EXPECT_EQ(inquiries, (std::vector<int>{4, 1, 1, 1}));
}

std::vector<std::uint8_t> bytesOf(const char* hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t digit = 0; digit + 1 < std::strlen(hex); digit += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(std::string(hex + digit, 2), nullptr, 16)));
    return bytes;
}

struct DiskAnswerCase {
    const char* name;
    const char* fault; // of the identification (INQUIRY, 0x12) the search asks the disk for
    const char* node;
    std::uint16_t flags;
};

void PrintTo(const DiskAnswerCase& c, std::ostream* out) { *out << c.name; }

// A disk that answers a SCSI status has answered, only not with its identifier; one whose
// request the host adapter failed, that timed out or whose page came back short of the
// identifier did not, and the drive's disk may be it.
const DiskAnswerCase DISK_ANSWER_CASES[] = {
    {"Good", "", "/dev/sda", driveInUseFlag},
    {"CheckCondition",
     R"({"kind": "status", "controller": 0, "scsiCommand": "0x12", "scsiStatus": 2, "sense": "700005000000000A000000002400"})", "",
     0},
    {"Busy", R"({"kind": "status", "controller": 0, "scsiCommand": "0x12", "scsiStatus": 8})", "", 0},
    {"ReservationConflict", R"({"kind": "status", "controller": 0, "scsiCommand": "0x12", "scsiStatus": 24})", "", 0},
    {"TaskSetFull", R"({"kind": "status", "controller": 0, "scsiCommand": "0x12", "scsiStatus": 40})", "", 0},
    {"TaskAborted", R"({"kind": "status", "controller": 0, "scsiCommand": "0x12", "scsiStatus": 64})", "", 0},
    {"HostStatus", R"({"kind": "host", "controller": 0, "scsiCommand": "0x12", "hostStatus": 7})", "", driveDiskUnansweredFlag},
    {"TimeOut", R"({"kind": "timeout", "controller": 0, "scsiCommand": "0x12", "seconds": 30, "clock": "machine"})", "",
     driveDiskUnansweredFlag | driveDiskTimedOutFlag},
    // A page that ends before the identifier's last byte tells nothing of which disk it is; one
    // that ends just after it names the disk.
    {"CutBeforeTheIdentifiersEnd", R"({"kind": "short", "controller": 0, "scsiCommand": "0x12", "length": 23})", "",
     driveDiskUnansweredFlag | driveDiskCutShortFlag},
    {"CutAfterTheIdentifier", R"({"kind": "short", "controller": 0, "scsiCommand": "0x12", "length": 24})", "/dev/sda",
     driveInUseFlag},
};

class ScsiGenericDiskSearch : public ::testing::TestWithParam<DiskAnswerCase> {};

// Before, a disk that answered its identification with a SCSI status was taken for one that did
// not answer.
TEST_P(ScsiGenericDiskSearch, TheDriveRecordFlagsOnlyADiskThatDidNotAnswer)
{
    const DiskAnswerCase& c = GetParam();
    std::string machine = linuxWithScsiGeneric();
    if (*c.fault != '\0')
        machine.insert(machine.size() - 1, std::string(R"(, "faults": [)") + c.fault + "]");
    Platform::beginCommandLine();
    On<DefaultLinuxVorkScsiSGDriver> on(machine);
    // The drive stands alone: the fault meets the controller's own INQUIRY as well, which its
    // discovery sends.
    const std::vector<std::uint8_t> identifier = bytesOf(nadrId);
    auto* drive = new Hardware::DefaultLogicalDrive({}, {}, 0, identifier.data(), false, nullptr, nullptr, nullptr);
    const RequestChainNode::Sp held(drive);
    REVEVAD_DRIVE_INFO info{};
    EXPECT_EQ(on.node->read(drive, &info), Result::success);
    EXPECT_EQ(nodeOf(info), c.node);
    EXPECT_EQ(+info.deviceNodeEnd, +c.flags);
}

INSTANTIATE_TEST_SUITE_P(Statuses, ScsiGenericDiskSearch, ::testing::ValuesIn(DISK_ANSWER_CASES),
                         [](const ::testing::TestParamInfo<DiskAnswerCase>& info) { return std::string(info.param.name); });

// Before, a controller that did not answer identify controller, or whose INQUIRY told nothing,
// was left out without a word; now it is listed, and its host-device record tells only where it
// sits (an unidentified one, on the hypervisor) or cannot be read (identify failed).
TEST(ScsiAttachedDrivers, AControllerThatDoesNotAnswerIsListed)
{
    const std::string identifyFails = R"(, "faults": [{"kind": "status", "controller": 0, "controllerCommand": "0x11", "commandStatus": 4}])";
    const std::string inquiryFails = R"(, "faults": [{"kind": "status", "controller": 0, "scsiCommand": "0x12", "commandStatus": 4}])";
    const auto closed = [](std::string machine, const std::string& faults) { return machine.insert(machine.size() - 1, faults); };
    for (const std::string& faults : {identifyFails, inquiryFails}) {
        On<DefaultLinuxVorkScsiSGDriver> scsiGeneric(closed(linuxWithScsiGeneric(), faults));
        const auto found = scsiGeneric.discover(ObjectType::hostController);
        ASSERT_EQ(found.size(), 1u) << faults;
        EXPECT_EQ(found.front()->identifier(), "tvork scsiSG ctrl 0");
        On<DefaultLinuxVorkScsiSDDriver> hypervisorDriver(closed(hypervisor(), faults));
        const auto listed = hypervisorDriver.discover(ObjectType::hostController);
        ASSERT_EQ(listed.size(), 1u) << faults;
        EXPECT_EQ(listed.front()->identifier(), "tvork ScsiSD ctrl 0");
        REVEVAD_HOST_DEVICE_INFO host{};
        EXPECT_EQ(listed.front()->funcGetObjInfo(0, &host, nullptr),
                  faults == identifyFails ? Result::commandFailed : Result::success);
    }
}
