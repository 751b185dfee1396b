// The array-controller block driver through the exported interface of the built library,
// loaded with dlopen on a simulated machine: its controllers and their logical drives and
// disk extents are found, controller and SCSI commands reach the emulated controller and
// come back (injected faults as the driver reports them), and a system variable written is
// still there for the next process. Each scenario runs in a child process of its own, which
// loads the library afresh. Requests carry no time-out, so they run on the calling thread.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadInterface.h"
#include "standins/ChildProcess.h"
#include "standins/LoadedLibrary.h"
#include "support/FileText.h"
#include "support/SimulatedMachine.h"
#include "support/TempDirectory.h"

using namespace ReveVad;
using TrsimgrTest::runInChild;

namespace {

constexpr std::uint8_t identifyControllerCommand = 0x11;
constexpr std::uint8_t inquiry = 0x12;

// The library of a child process, on the machine of `machineFile`.
class Library : public TrsimgrTest::LoadedLibrary {
public:
    explicit Library(const std::string& machineFile) : LoadedLibrary(simulating(machineFile)) {}

    std::vector<void*> children(void* parent, std::uint32_t type)
    {
        std::vector<void*> found;
        for (std::int32_t index = 0;; ++index) {
            void* child = nullptr;
            if (enumObject(parent, type, index, &child, nullptr, nullptr) != Result::success)
                return found;
            found.push_back(child);
        }
    }

    std::vector<void*> controllers()
    {
        void* arrayClass = nullptr;
        EXPECT_EQ(openObject(nullptr, ObjectType::hostArray, &arrayClass, nullptr, nullptr), Result::success);
        return children(arrayClass, ObjectType::hostController);
    }

    template <class Record>
    std::uint32_t info(void* handle, std::uint32_t code, Record& record)
    {
        record = Record{};
        std::uint32_t size = sizeof record;
        return getObjectInfo(handle, static_cast<std::int32_t>(code), 0, &record, &size);
    }

    std::string deviceNodeOf(void* drive)
    {
        REVEVAD_DRIVE_INFO record{};
        EXPECT_EQ(info(drive, InfoCode::driveInfo, record), Result::success);
        return std::string(record.deviceNode, strnlen(record.deviceNode, sizeof record.deviceNode));
    }

private:
    static const char* simulating(const std::string& machineFile)
    {
        setenv("REVEVAD_SIMULATION", machineFile.c_str(), 1);
        return TRSIMGR_LIBRARY_PATH;
    }
};

// A machine file the test writes, or a copy of the demo machine, in a scratch folder.
class BlockDriverThroughLibrary : public ::testing::Test {
protected:
    std::string machine(const std::string& json)
    {
        std::ofstream(file) << json;
        return file;
    }
    std::string demoMachine()
    {
        std::filesystem::copy_file(DEMO_MACHINE, file, std::filesystem::copy_options::overwrite_existing);
        return file;
    }
    std::string fileText() const { return TestSupport::fileText(file); }

    TestSupport::TempDirectory folder{"blockdriver"};
    std::string file = folder.file("machine.json");
};

REVEVAD_SCSI_REQUEST inquiryRequest(std::uint8_t* cdb, std::vector<std::uint8_t>& data, std::uint8_t* sense)
{
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb;
    request.cdbLength = 6;
    request.dataBuffer = data.data();
    request.dataLength = static_cast<std::uint32_t>(data.size());
    request.senseBuffer = sense;
    request.senseLength = 32;
    return request;
}

// One controller with two logical drives; `faults` is spliced into the root object.
std::string oneControllerMachine(const std::string& faults = "")
{
    return R"({
  "controllers": [{
    "model": "Vantis Beltorn", "family": "legacy", "slot": 5, "serialNumber": "S1", "firmware": "2.14",
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL DG0300"}
    ],
    "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [
      {"raid": "1", "size": "100 GB"},
      {"raid": "1", "size": "50 GB"}]}]
  }])" + faults + "\n}\n";
}

} // namespace

TEST_F(BlockDriverThroughLibrary, FindsTheDemoControllersWithTheirSlotsAndPciIdentity)
{
    const std::string machineFile = demoMachine();
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  EXPECT_EQ(lib.initStatus(), Result::success);
                  const std::vector<void*> controllers = lib.controllers();
                  ASSERT_EQ(controllers.size(), 2u);
                  const std::uint16_t slots[] = {2, 4};
                  const std::uint8_t buses[] = {16, 24};
                  for (std::size_t c = 0; c < controllers.size(); ++c) {
                      REVEVAD_OBJECT_INFO object{};
                      EXPECT_EQ(lib.info(controllers[c], InfoCode::objectInfo, object), Result::success);
                      EXPECT_EQ(+object.objectType, ObjectType::hostController);
                      EXPECT_EQ(+object.classType, ObjectType::hostArray);
                      EXPECT_EQ(+object.capabilities, 7u);
                      REVEVAD_HOST_DEVICE_INFO host{};
                      EXPECT_EQ(lib.info(controllers[c], InfoCode::hostDeviceInfo, host), Result::success);
                      EXPECT_EQ(+host.slotNumber, slots[c]);
                      EXPECT_EQ(+host.pciBus, buses[c]);
                      EXPECT_EQ(+host.pciDevice, 0u);
                      EXPECT_EQ(+host.slotKind, 1u);
                      EXPECT_EQ(+host.driverKind, DriverKind::vorkDriver);
                      EXPECT_EQ(+host.bladeSlot, 255u);
                      EXPECT_NE(+host.vendorId, 0u);
                      EXPECT_NE(+host.boardId, 0u);
                  }
              }),
              0);
}

TEST_F(BlockDriverThroughLibrary, ControllerAndScsiCommandsReachTheEmulatedControllerAndComeBack)
{
    const std::string machineFile = demoMachine();
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  const std::vector<void*> controllers = lib.controllers();
                  ASSERT_EQ(controllers.size(), 2u);
                  std::vector<std::uint8_t> identify(512, 0);
                  REVEVAD_TOLK_REQUEST legacy{};
                  legacy.command = identifyControllerCommand;
                  legacy.dataBuffer = identify.data();
                  legacy.dataLength = static_cast<std::uint32_t>(identify.size());
                  std::uint32_t size = sizeof legacy;
                  EXPECT_EQ(lib.controlObject(controllers[0], static_cast<std::int32_t>(ControlCode::tolkRequest),
                                              Direction::fromDevice, &legacy, &size, nullptr, 0),
                            Result::success);
                  EXPECT_EQ(+legacy.commandStatus, 0u);
                  EXPECT_EQ(identify[0], 3u); // the demo's first controller has three logical drives

                  std::uint8_t cdb[6] = {inquiry, 0, 0, 0, 36, 0};
                  std::vector<std::uint8_t> data(36, 0);
                  std::uint8_t sense[32] = {};
                  REVEVAD_SCSI_REQUEST scsi = inquiryRequest(cdb, data, sense);
                  size = sizeof scsi;
                  EXPECT_EQ(lib.controlObject(controllers[1], static_cast<std::int32_t>(ControlCode::scsiRequest),
                                              Direction::fromDevice, &scsi, &size, nullptr, 0),
                            Result::success);
                  EXPECT_EQ(+scsi.scsiStatus, 0u);
                  EXPECT_EQ(data[0] & 0x1F, 0x0C); // a storage array controller
                  EXPECT_EQ(std::string(reinterpret_cast<char*>(data.data()) + 8, 6), "TARSEL");
              }),
              0);
}

TEST_F(BlockDriverThroughLibrary, LogicalDrivesAreMatchedToTheirBlockDriverNodes)
{
    const std::string machineFile = demoMachine();
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  const std::vector<void*> controllers = lib.controllers();
                  ASSERT_EQ(controllers.size(), 2u);
                  const std::vector<void*> first = lib.children(controllers[0], ObjectType::logicalDisk);
                  ASSERT_EQ(first.size(), 3u);
                  EXPECT_EQ(lib.deviceNodeOf(first[0]), "/dev/tvork/c0d0");
                  EXPECT_EQ(lib.deviceNodeOf(first[1]), "/dev/tvork/c0d1");
                  EXPECT_EQ(lib.deviceNodeOf(first[2]), "/dev/tvork/c0d2");
                  const std::vector<void*> second = lib.children(controllers[1], ObjectType::logicalDisk);
                  ASSERT_EQ(second.size(), 2u);
                  EXPECT_EQ(lib.deviceNodeOf(second[1]), "/dev/tvork/c1d1");
                  REVEVAD_OBJECT_INFO object{};
                  EXPECT_EQ(lib.info(second[0], InfoCode::objectInfo, object), Result::success);
                  EXPECT_EQ(+object.capabilities, 1u);
                  REVEVAD_LVMNODE_INFO lvm{};
                  EXPECT_EQ(lib.info(second[0], InfoCode::lvmNodeInfo, lvm), Result::success);
                  EXPECT_EQ(lvm.lvmNode[0], '\0');
              }),
              0);
}

TEST_F(BlockDriverThroughLibrary, TheMountedPartitionsOfALogicalDriveAreItsDiskExtents)
{
    const std::string machineFile = demoMachine();
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  const std::vector<void*> controllers = lib.controllers();
                  ASSERT_EQ(controllers.size(), 2u);
                  const std::vector<void*> drives = lib.children(controllers[1], ObjectType::logicalDisk);
                  ASSERT_FALSE(drives.empty());
                  const std::vector<void*> extents = lib.children(drives[0], ObjectType::diskExtent);
                  ASSERT_EQ(extents.size(), 2u);
                  const char* mountPoints[] = {"/boot", "/srv"};
                  const std::uint64_t starts[] = {1ULL << 20, (1ULL << 20) + 1000000000ULL};
                  for (std::size_t e = 0; e < extents.size(); ++e) {
                      REVEVAD_DISK_EXTENT_INFO extent{};
                      extent.mountPointCount = 1;
                      std::uint32_t size = sizeof extent;
                      EXPECT_EQ(lib.getObjectInfo(extents[e], static_cast<std::int32_t>(InfoCode::diskExtentInfo), 0,
                                                  &extent, &size),
                                Result::success);
                      EXPECT_EQ(+extent.extentIndex, e);
                      EXPECT_STREQ(extent.mountPoint, mountPoints[e]);
                      EXPECT_EQ(+extent.startOffset, starts[e]);
                  }
              }),
              0);
}

TEST_F(BlockDriverThroughLibrary, ASystemVariableWrittenThroughTheRomIsReadByTheNextProcess)
{
    const std::string machineFile = demoMachine();
    const auto request = [](const char* name, std::uint8_t* value) {
        return REVEVAD_SYSTEM_EV_REQUEST{name, value, 2};
    };
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  EXPECT_EQ(lib.supportsEVs(), Result::success);
                  std::uint8_t value[2] = {0x07, 0x03};
                  REVEVAD_SYSTEM_EV_REQUEST write = request("TQHORD", value);
                  std::uint32_t size = sizeof write;
                  EXPECT_EQ(lib.controlObject(nullptr, static_cast<std::int32_t>(ControlCode::systemEVRequest),
                                              systemEVWrite, &write, &size, nullptr, 0),
                            Result::success);
              }),
              0);
    EXPECT_NE(fileText().find("\"TQHORD\": \"0703\""), std::string::npos);
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  std::uint8_t value[2] = {};
                  REVEVAD_SYSTEM_EV_REQUEST read = request("TQHORD", value);
                  std::uint32_t size = sizeof read;
                  EXPECT_EQ(lib.controlObject(nullptr, static_cast<std::int32_t>(ControlCode::systemEVRequest),
                                              systemEVRead, &read, &size, nullptr, 0),
                            Result::success);
                  EXPECT_EQ(value[0], 0x07);
                  EXPECT_EQ(value[1], 0x03);
                  REVEVAD_SYSTEM_EV_REQUEST missing = request("NOSUCH", value);
                  EXPECT_EQ(lib.controlObject(nullptr, static_cast<std::int32_t>(ControlCode::systemEVRequest),
                                              systemEVRead, &missing, &size, nullptr, 0),
                            Result::notSupported);
              }),
              0);
}

TEST_F(BlockDriverThroughLibrary, InjectedFaultsComeBackAsTheDriverReportsThem)
{
    const std::string machineFile = machine(oneControllerMachine(R"(,
  "faults": [
    {"kind": "status", "controller": 0, "scsiCommand": "0x00", "scsiStatus": 2, "sense": "70000500000000"},
    {"kind": "timeout", "controller": 0, "scsiCommand": "0x25", "seconds": 0}])"));
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  std::vector<void*> controllers = lib.controllers();
                  ASSERT_EQ(controllers.size(), 1u);
                  std::uint8_t testUnitReady[6] = {};
                  std::vector<std::uint8_t> none;
                  std::uint8_t sense[32] = {};
                  REVEVAD_SCSI_REQUEST status = inquiryRequest(testUnitReady, none, sense);
                  std::uint32_t size = sizeof status;
                  EXPECT_EQ(lib.controlObject(controllers[0], static_cast<std::int32_t>(ControlCode::scsiRequest),
                                              Direction::noData, &status, &size, nullptr, 0),
                            Result::success);
                  EXPECT_EQ(+status.scsiStatus, 2u);
                  EXPECT_EQ(sense[0], 0x70);
                  EXPECT_EQ(sense[2], 0x05);
                  std::uint8_t readCapacity[10] = {0x25};
                  std::vector<std::uint8_t> capacity(8, 0);
                  REVEVAD_SCSI_REQUEST hung = inquiryRequest(readCapacity, capacity, sense);
                  hung.cdbLength = sizeof readCapacity;
                  EXPECT_EQ(lib.controlObject(controllers[0], static_cast<std::int32_t>(ControlCode::scsiRequest),
                                              Direction::fromDevice, &hung, &size, nullptr, 0),
                            Result::timedOut);
              }),
              0);
}
