// The hardware classes through the exported interface of the built library, loaded with
// dlopen on simulated machines: the demo machine's controllers with their identity and
// drives, every information code on each kind of object, controller and SCSI commands to
// controllers, logical drives and the LUNs behind them, a device that vanishes at a
// rediscovery, injected faults, and the XML report. Each scenario runs in a child process of
// its own, which loads the library afresh.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadInterface.h"
#include "standins/ChildProcess.h"
#include "standins/LoadedLibrary.h"
#include "support/TempDirectory.h"

using namespace ReveVad;
using TrsimgrTest::runInChild;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The library of a child process, on the machine of `machineFile`.
class Library : public TrsimgrTest::LoadedLibrary {
public:
    explicit Library(const std::string& machineFile) : LoadedLibrary(simulating(machineFile)) {}

    // The children of `type` below `parent` that are there, enumerated with or without the
    // rescan flag (which has each child found rediscover its own children when next asked).
    std::vector<void*> children(void* parent, std::uint32_t type, bool rescan = false)
    {
        std::vector<void*> found;
        for (std::int32_t index = 0;; ++index) {
            void* child = nullptr;
            const std::uint32_t result =
                enumObject(parent, rescan ? (type | rescanFlag) : type, index, &child, nullptr, nullptr);
            if (result == Result::objectVanished)
                continue;
            if (result != Result::success)
                return found;
            found.push_back(child);
        }
    }

    std::vector<void*> controllers(bool rescan = false)
    {
        void* arrayClass = nullptr;
        EXPECT_EQ(openObject(nullptr, ObjectType::hostArray, &arrayClass, nullptr, nullptr), Result::success);
        return children(arrayClass, ObjectType::hostController, rescan);
    }

    template <class Record>
    std::uint32_t info(void* handle, std::uint32_t code, Record& record)
    {
        std::uint32_t size = sizeof record;
        return getObjectInfo(handle, static_cast<std::int32_t>(code), 0, &record, &size);
    }

    // The legacy-command index of each drive (a logical drive's is its number).
    std::vector<std::uint32_t> indexes(const std::vector<void*>& drives)
    {
        std::vector<std::uint32_t> found;
        for (void* drive : drives) {
            REVEVAD_TOLK_INFO index{};
            EXPECT_EQ(info(drive, InfoCode::tolkInfo, index), Result::success);
            found.push_back(index.driveIndex);
        }
        return found;
    }

    // The XML report of an object and its subtree.
    std::string report(void* handle)
    {
        std::vector<char> text(1 << 20, '\0');
        REVEVAD_XML_REPORT_INFO request{nullptr, text.data()};
        std::uint32_t size = static_cast<std::uint32_t>(text.size()) + 4;
        EXPECT_EQ(getObjectInfo(handle, static_cast<std::int32_t>(InfoCode::xmlReportInfo), 0, &request, &size),
                  Result::success);
        return text.data();
    }

    std::uint32_t legacy(void* handle, std::uint8_t command, Bytes& data, std::uint32_t unit = 0)
    {
        REVEVAD_TOLK_REQUEST request{};
        request.command = command;
        request.unitSelector = unit;
        request.dataBuffer = data.data();
        request.dataLength = static_cast<std::uint32_t>(data.size());
        std::uint32_t size = sizeof request;
        const std::uint32_t result = controlObject(handle, static_cast<std::int32_t>(ControlCode::tolkRequest),
                                                   Direction::fromDevice, &request, &size, nullptr, 0);
        lastCommandStatus = request.commandStatus;
        return result;
    }

    std::uint32_t scsi(void* handle, const Bytes& command, Bytes& data)
    {
        Bytes cdb = command;
        std::uint8_t sense[32] = {};
        REVEVAD_SCSI_REQUEST request = requestFor(cdb, data, sense);
        std::uint32_t size = sizeof request;
        const std::uint32_t result = controlObject(handle, static_cast<std::int32_t>(ControlCode::scsiRequest),
                                                   Direction::fromDevice, &request, &size, nullptr, 0);
        lastScsiStatus = request.scsiStatus;
        lastCommandStatus = request.commandStatus;
        return result;
    }

    std::uint32_t passthrough(void* handle, const std::uint8_t* lun, const Bytes& command, Bytes& data)
    {
        Bytes cdb = command;
        std::uint8_t sense[32] = {};
        REVEVAD_PASSTHRU_REQUEST request{};
        std::memcpy(request.targetAddress, lun, 8);
        request.scsiRequest = requestFor(cdb, data, sense);
        std::uint32_t size = sizeof request;
        const std::uint32_t result = controlObject(handle, static_cast<std::int32_t>(ControlCode::passthruRequest),
                                                   Direction::fromDevice, &request, &size, nullptr, 0);
        lastScsiStatus = request.scsiRequest.scsiStatus;
        return result;
    }

    std::uint8_t lastScsiStatus = 0;
    std::uint16_t lastCommandStatus = 0;

private:
    static const char* simulating(const std::string& machineFile)
    {
        setenv("REVEVAD_SIMULATION", machineFile.c_str(), 1);
        return TRSIMGR_LIBRARY_PATH;
    }

    static REVEVAD_SCSI_REQUEST requestFor(Bytes& cdb, Bytes& data, std::uint8_t* sense)
    {
        REVEVAD_SCSI_REQUEST request{};
        request.cdb = cdb.data();
        request.cdbLength = static_cast<std::uint32_t>(cdb.size());
        request.dataBuffer = data.data();
        request.dataLength = static_cast<std::uint32_t>(data.size());
        request.senseBuffer = sense;
        request.senseLength = 32;
        return request;
    }
};


// A machine of one controller of each family. The older-family controller has a tape drive
// and an external array controller behind it; the SAS-family controller has an enclosure
// controller behind it whose logical drives it presents as external logical drives.
const char storageMachine[] = R"({
  "controllers": [
    {
      "model": "Vantis Beltorn", "family": "legacy", "slot": 2, "serialNumber": "LEGACY01", "firmware": "2.14",
      "drives": [
        {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"},
        {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL DG0300"},
        {"port": "1I", "box": 1, "bay": 3, "size": "300 GB", "type": "sas", "serialNumber": "D3", "model": "TARSEL DG0300"}
      ],
      "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [
        {"raid": "1", "size": "100 GB", "partitions": [{"size": "10 GB", "mountPoint": "/data"}]},
        {"raid": "1", "size": "50 GB"}]}],
      "tapes": [{"model": "TARSEL Ultrium 6", "serialNumber": "TAPE01"}],
      "remoteControllers": [{
        "model": "Vantis Kestrel 2000", "serialNumber": "REMOTE01", "firmware": "7.20",
        "drives": [
          {"port": "1E", "box": 1, "bay": 1, "size": "600 GB", "type": "sas", "serialNumber": "R1", "model": "TARSEL EG0600"},
          {"port": "1E", "box": 1, "bay": 2, "size": "600 GB", "type": "sas", "serialNumber": "R2", "model": "TARSEL EG0600"}
        ],
        "arrays": [{"drives": ["1E:1:1", "1E:1:2"], "logicalDrives": [{"raid": "1", "size": "200 GB"}, {"raid": "1", "size": "100 GB"}]}]
      }]
    },
    {
      "model": "Vantis Bramolen SAS", "family": "sas", "slot": 4, "serialNumber": "SAS01", "firmware": "6.60",
      "drives": [
        {"port": "1I", "box": 1, "bay": 1, "size": "600 GB", "type": "sas", "serialNumber": "S1", "model": "TARSEL EG0600"},
        {"port": "1I", "box": 1, "bay": 2, "size": "600 GB", "type": "sas", "serialNumber": "S2", "model": "TARSEL EG0600"}
      ],
      "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [{"raid": "1", "size": "100 GB"}]}],
      "remoteControllers": [{
        "model": "Vantis Orlin Shelf", "serialNumber": "SHELF01", "firmware": "1.10",
        "drives": [
          {"port": "1E", "box": 1, "bay": 1, "size": "1 TB", "type": "sata", "serialNumber": "E1", "model": "TARSEL MB1000"},
          {"port": "1E", "box": 1, "bay": 2, "size": "1 TB", "type": "sata", "serialNumber": "E2", "model": "TARSEL MB1000"}
        ],
        "arrays": [{"drives": ["1E:1:1", "1E:1:2"], "logicalDrives": [{"raid": "1", "size": "300 GB"}, {"raid": "1", "size": "200 GB"}]}]
      }]
    }
  ]
})";

// The machine file of a test, written into a scratch folder (a copy of the demo machine when
// none is given).
class HardwareThroughLibrary : public ::testing::Test {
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

    TestSupport::TempDirectory folder{"hardware"};
    std::string file = folder.file("machine.json");
};

} // namespace

// An information code's answer on one kind of object.
struct Answer {
    std::uint32_t code;
    std::uint32_t result;
};

constexpr std::uint32_t ok = Result::success;
constexpr std::uint32_t none = Result::notSupported;

// Every information code but the XML report on `handle`, against the answers expected.
void expectAnswers(Library& lib, void* handle, const char* kind, const std::vector<std::uint32_t>& answering)
{
    for (std::uint32_t code = InfoCode::hostDeviceInfo; code <= InfoCode::csmiDeviceInfo; ++code) {
        if (code == InfoCode::xmlReportInfo)
            continue;
        std::vector<std::uint8_t> buffer(2048, 0);
        std::memcpy(buffer.data(), &versionSignature, sizeof versionSignature);
        std::uint32_t size = static_cast<std::uint32_t>(buffer.size());
        const bool answers = std::find(answering.begin(), answering.end(), code) != answering.end();
        EXPECT_EQ(lib.getObjectInfo(handle, static_cast<std::int32_t>(code), 0, buffer.data(), &size), answers ? ok : none)
            << kind << ", information code " << code;
    }
}

std::string text(const char* field, std::size_t width)
{
    return std::string(field, strnlen(field, width));
}

TEST_F(HardwareThroughLibrary, TheDemoControllersComeWithTheirIdentityAndDrives)
{
    const std::string machineFile = demoMachine();
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  const std::vector<void*> controllers = lib.controllers();
                  ASSERT_EQ(controllers.size(), 2u);
                  EXPECT_EQ(lib.controllers(true), controllers);
                  struct Identity {
                      std::uint16_t slot;
                      std::uint8_t bus;
                      const char* serial;
                      const char* firmware;
                      const char* romVersion;
                      std::vector<std::uint32_t> physicalIndexes;
                      std::vector<std::uint32_t> logicalIndexes;
                  };
                  const Identity expected[] = {
                      {2, 16, "PBKUD0BRH1A2B3", "3.66", "51 46 54 54", {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87}, {0, 1, 2}},
                      {4, 24, "PDNMF0ARH8Q4L1", "6.60", "54 46 54 48", {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}},
                  };
                  for (std::size_t c = 0; c < controllers.size(); ++c) {
                      const Identity& identity = expected[c];
                      REVEVAD_HOST_DEVICE_INFO host{};
                      ASSERT_EQ(lib.info(controllers[c], InfoCode::hostDeviceInfo, host), ok);
                      EXPECT_EQ(+host.busType, BusType::pci);
                      EXPECT_EQ(+host.slotNumber, identity.slot);
                      EXPECT_EQ(+host.pciBus, identity.bus);
                      EXPECT_EQ(+host.pciDevice, 0u);
                      EXPECT_EQ(+host.pciFunction, 0u);
                      EXPECT_EQ(text(host.serialNumber, sizeof host.serialNumber), identity.serial);
                      EXPECT_EQ(text(host.optionRomVersion, sizeof host.optionRomVersion), identity.romVersion);
                      // Identify controller answers with the firmware revision.
                      Bytes identify(512, 0);
                      ASSERT_EQ(lib.legacy(controllers[c], 0x11, identify), ok);
                      EXPECT_EQ(lib.lastCommandStatus, 0);
                      EXPECT_EQ(std::string(reinterpret_cast<char*>(identify.data()) + 5, 4), identity.firmware);
                      EXPECT_EQ(identify[0], identity.logicalIndexes.size());
                      for (bool rescan : {false, true}) {
                          const std::vector<void*> logical = lib.children(controllers[c], ObjectType::logicalDisk, rescan);
                          EXPECT_EQ(lib.indexes(logical), identity.logicalIndexes) << c;
                          EXPECT_EQ(lib.indexes(lib.children(controllers[c], ObjectType::logicalDiskLocal, rescan)),
                                    identity.logicalIndexes);
                          EXPECT_EQ(lib.indexes(lib.children(controllers[c], ObjectType::physicalDisk, rescan)),
                                    identity.physicalIndexes);
                          EXPECT_TRUE(lib.children(controllers[c], ObjectType::tape, rescan).empty());
                          EXPECT_TRUE(lib.children(controllers[c], ObjectType::remoteDevice, rescan).empty());
                      }
                  }
              }),
              0);
}

TEST_F(HardwareThroughLibrary, EveryKindOfObjectAnswersItsInformationCodes)
{
    const std::string machineFile = machine(storageMachine);
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  const std::vector<void*> controllers = lib.controllers();
                  ASSERT_EQ(controllers.size(), 2u);
                  using namespace InfoCode;
                  const std::vector<std::uint32_t> legacyDrive = {scsiAddressingInfo, presenceInfo, objectInfo, tolkInfo};
                  const std::vector<std::uint32_t> logicalDrive = {scsiAddressingInfo, presenceInfo, driveInfo, objectInfo,
                                                                   tolkInfo, lvmNodeInfo};
                  std::vector<std::uint32_t> sasLogicalDrive = logicalDrive;
                  sasLogicalDrive.push_back(scsiLunInfo);
                  for (bool rescan : {false, true}) {
                      void* legacyHost = controllers[0];
                      void* sasHost = controllers[1];
                      expectAnswers(lib, legacyHost, "older-family host controller",
                                    {hostDeviceInfo, scsiAddressingInfo, presenceInfo, objectInfo});
                      expectAnswers(lib, sasHost, "SAS host controller", {hostDeviceInfo, presenceInfo, objectInfo});
                      const std::vector<void*> legacyRemotes = lib.children(legacyHost, ObjectType::remoteDevice, rescan);
                      const std::vector<void*> sasRemotes = lib.children(sasHost, ObjectType::remoteDevice, rescan);
                      ASSERT_EQ(legacyRemotes.size(), 1u);
                      ASSERT_EQ(sasRemotes.size(), 1u);
                      expectAnswers(lib, legacyRemotes[0], "older-family remote controller",
                                    {scsiAddressingInfo, presenceInfo, remoteDeviceInfo, objectInfo});
                      expectAnswers(lib, sasRemotes[0], "SAS remote controller", {presenceInfo, remoteDeviceInfo, objectInfo});
                      for (void* drive : lib.children(legacyHost, ObjectType::logicalDisk, rescan))
                          expectAnswers(lib, drive, "older-family logical drive", logicalDrive);
                      for (void* drive : lib.children(legacyRemotes[0], ObjectType::logicalDisk, rescan))
                          expectAnswers(lib, drive, "remote logical drive", logicalDrive);
                      for (void* drive : lib.children(sasHost, ObjectType::logicalDisk, rescan))
                          expectAnswers(lib, drive, "SAS logical drive", sasLogicalDrive);
                      for (void* drive : lib.children(sasRemotes[0], ObjectType::logicalDisk, rescan))
                          expectAnswers(lib, drive, "SAS remote logical drive", sasLogicalDrive);
                      for (void* parent : {legacyHost, legacyRemotes[0]}) {
                          for (void* drive : lib.children(parent, ObjectType::physicalDisk, rescan))
                              expectAnswers(lib, drive, "older-family physical drive", legacyDrive);
                      }
                      for (void* parent : {sasHost, sasRemotes[0]}) {
                          for (void* drive : lib.children(parent, ObjectType::physicalDisk, rescan))
                              expectAnswers(lib, drive, "SAS physical drive", {presenceInfo, objectInfo, tolkInfo, scsiLunInfo});
                      }
                      const std::vector<void*> tapes = lib.children(legacyHost, ObjectType::tape, rescan);
                      ASSERT_EQ(tapes.size(), 1u);
                      expectAnswers(lib, tapes[0], "tape drive", {scsiAddressingInfo, objectInfo, tolkInfo});
                      const std::vector<void*> logical = lib.children(legacyHost, ObjectType::logicalDisk, rescan);
                      const std::vector<void*> extents = lib.children(logical.at(0), ObjectType::diskExtent, rescan);
                      ASSERT_EQ(extents.size(), 1u);
                      expectAnswers(lib, extents[0], "disk extent", {objectInfo, diskExtentInfo});
                  }
              }),
              0);
}

TEST_F(HardwareThroughLibrary, RemoteControllersAndTheirDrivesAreFoundBehindTheirHosts)
{
    const std::string machineFile = machine(storageMachine);
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  const std::vector<void*> controllers = lib.controllers();
                  ASSERT_EQ(controllers.size(), 2u);
                  struct Remote {
                      const char* product;
                      const char* serial;
                      std::uint8_t busType;
                      std::uint8_t lun[8];
                      std::vector<std::uint32_t> physicalIndexes;
                  };
                  const Remote expected[] = {
                      {"Kestrel 2000    ", "REMOTE01", 3, {0, 0, 0, 1, 0, 0, 0, 1}, {0x80, 0x81}},
                      {"Orlin Shelf     ", "SHELF01", 3, {1, 0, 0, 1, 0, 0, 0, 0}, {0, 1}},
                  };
                  for (std::size_t c = 0; c < controllers.size(); ++c) {
                      const std::vector<void*> remotes = lib.children(controllers[c], ObjectType::remoteDevice);
                      ASSERT_EQ(remotes.size(), 1u);
                      REVEVAD_REMOTE_DEVICE_INFO remote{};
                      ASSERT_EQ(lib.info(remotes[0], InfoCode::remoteDeviceInfo, remote), ok);
                      EXPECT_EQ(+remote.deviceType, 12);
                      EXPECT_EQ(+remote.busType, expected[c].busType);
                      EXPECT_EQ(std::string(remote.vendorId, 8), "TARSEL  ");
                      EXPECT_EQ(std::string(remote.productId, 16), expected[c].product);
                      EXPECT_EQ(text(remote.serialNumber, sizeof remote.serialNumber), expected[c].serial);
                      EXPECT_EQ(+remote.port, 0);
                      EXPECT_EQ(std::memcmp(remote.lunAddress, expected[c].lun, 8), 0);
                      REVEVAD_PRESENCE_INFO presence{1};
                      EXPECT_EQ(lib.info(remotes[0], InfoCode::presenceInfo, presence), ok);
                      EXPECT_EQ(+presence.absent, 0);
                      EXPECT_EQ(lib.indexes(lib.children(remotes[0], ObjectType::logicalDisk)), (std::vector<std::uint32_t>{0, 1}));
                      EXPECT_EQ(lib.indexes(lib.children(remotes[0], ObjectType::physicalDisk)), expected[c].physicalIndexes);
                  }
                  // The older-family remote controller's SCSI address: target and LUN from its LUN.
                  REVEVAD_SCSI_ADDRESSING_INFO address{9, 9, 9};
                  EXPECT_EQ(lib.info(lib.children(controllers[0], ObjectType::remoteDevice)[0], InfoCode::scsiAddressingInfo, address), ok);
                  EXPECT_EQ(+address.bus + address.target + address.lun, 0);
              }),
              0);
}

TEST_F(HardwareThroughLibrary, ASasHostPresentsItsEnclosuresLogicalDrivesAsExternal)
{
    const std::string machineFile = machine(storageMachine);
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  void* sasHost = lib.controllers().at(1);
                  const std::vector<void*> external = lib.children(sasHost, ObjectType::logicalDiskExternal);
                  ASSERT_EQ(external.size(), 2u);
                  EXPECT_EQ(lib.children(sasHost, ObjectType::logicalDisk).size(), 3u);
                  EXPECT_EQ(lib.indexes(lib.children(sasHost, ObjectType::logicalDiskLocal)), std::vector<std::uint32_t>{0});
                  // Their numbers are their places in the host's logical LUN report, after its own.
                  EXPECT_EQ(lib.indexes(external), (std::vector<std::uint32_t>{1, 2}));
                  for (std::size_t e = 0; e < external.size(); ++e) {
                      REVEVAD_SCSI_LUN_INFO lun{};
                      ASSERT_EQ(lib.info(external[e], InfoCode::scsiLunInfo, lun), ok);
                      const std::uint8_t expected[8] = {static_cast<std::uint8_t>(e), 0, 1, 0x40, 1, 0, 0, 0};
                      EXPECT_EQ(std::memcmp(lun.lunAddress, expected, 8), 0) << e;
                      // The operating system has no disk of its own for it.
                      REVEVAD_DRIVE_INFO drive{};
                      EXPECT_EQ(lib.info(external[e], InfoCode::driveInfo, drive), ok);
                      REVEVAD_PRESENCE_INFO presence{1};
                      EXPECT_EQ(lib.info(external[e], InfoCode::presenceInfo, presence), ok);
                      EXPECT_EQ(+presence.absent, 0);
                      // SCSI requests to an external logical drive are refused.
                      Bytes data(36, 0);
                      EXPECT_EQ(lib.scsi(external[e], {0x12, 0, 0, 0, 36, 0}, data), none);
                      // A passthrough of the host reaches it at its LUN.
                      EXPECT_EQ(lib.passthrough(sasHost, expected, {0x12, 0, 0, 0, 36, 0}, data), ok);
                      EXPECT_EQ(std::string(reinterpret_cast<char*>(data.data()) + 16, 16), "Orlin Shelf     ");
                  }
              }),
              0);
}

TEST_F(HardwareThroughLibrary, ControllerAndScsiCommandsReachEveryKindOfDevice)
{
    const std::string machineFile = machine(storageMachine);
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  const std::vector<void*> controllers = lib.controllers();
                  ASSERT_EQ(controllers.size(), 2u);
                  const Bytes inquiry = {0x12, 0, 0, 0, 36, 0};
                  const Bytes readCapacity = {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0};
                  for (void* host : controllers) {
                      void* remote = lib.children(host, ObjectType::remoteDevice).at(0);
                      // Identify controller of the remote controller, carried through its host.
                      Bytes identify(512, 0);
                      ASSERT_EQ(lib.legacy(remote, 0x11, identify), ok);
                      EXPECT_EQ(lib.lastCommandStatus, 0);
                      EXPECT_EQ(identify[0], 2);
                      Bytes data(36, 0);
                      ASSERT_EQ(lib.scsi(remote, inquiry, data), ok);
                      EXPECT_EQ(data[0], 0x0C);
                      // Identify logical drive of the host, as the program sends it.
                      Bytes logical(512, 0);
                      ASSERT_EQ(lib.legacy(host, 0x10, logical, 0), ok);
                      EXPECT_NE(logical[2] | logical[3] | logical[4] | logical[5], 0);
                      // READ CAPACITY of a logical drive of the host and of the remote controller.
                      const std::pair<void*, std::uint64_t> drives[] = {
                          {lib.children(host, ObjectType::logicalDiskLocal).at(0), 100000000000ULL},
                          {lib.children(remote, ObjectType::logicalDisk).at(1), host == controllers[0] ? 100000000000ULL : 200000000000ULL},
                      };
                      for (const auto& [drive, bytes] : drives) {
                          Bytes capacity(8, 0);
                          ASSERT_EQ(lib.scsi(drive, readCapacity, capacity), ok);
                          EXPECT_EQ(lib.lastScsiStatus, 0);
                          const std::uint32_t last = capacity[0] << 24 | capacity[1] << 16 | capacity[2] << 8 | capacity[3];
                          EXPECT_EQ(last + 1ULL, bytes / 512);
                      }
                      // INQUIRY of a physical drive of the remote controller.
                      Bytes disk(36, 0);
                      ASSERT_EQ(lib.scsi(lib.children(remote, ObjectType::physicalDisk).at(1), inquiry, disk), ok);
                      EXPECT_EQ(disk[0], 0x00);
                      EXPECT_EQ(std::string(reinterpret_cast<char*>(disk.data()) + 8, 6), "TARSEL");
                  }
                  Bytes tape(36, 0);
                  ASSERT_EQ(lib.scsi(lib.children(controllers[0], ObjectType::tape).at(0), inquiry, tape), ok);
                  EXPECT_EQ(tape[0], 0x01);
                  EXPECT_EQ(std::string(reinterpret_cast<char*>(tape.data()) + 16, 9), "Ultrium 6");
              }),
              0);
}

TEST_F(HardwareThroughLibrary, ADeviceGoneAtARediscoveryAnswersThatItVanished)
{
    const std::string machineFile = machine(storageMachine);
    std::string smaller = storageMachine;
    const std::string second = R"(,
        {"raid": "1", "size": "50 GB"}]}],)";
    smaller.replace(smaller.find(second), second.size(), "]}],");
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  void* host = lib.controllers().at(0);
                  const std::vector<void*> before = lib.children(host, ObjectType::logicalDisk);
                  ASSERT_EQ(before.size(), 2u);
                  std::ofstream(machineFile) << smaller;
                  // Without a rescan the tree keeps what it found.
                  EXPECT_EQ(lib.children(host, ObjectType::logicalDisk), before);
                  // Rescanning the controllers has them rediscover their drives when next asked.
                  EXPECT_EQ(lib.controllers(true).at(0), host);
                  void* child = nullptr;
                  EXPECT_EQ(lib.enumObject(host, ObjectType::logicalDisk, 0, &child, nullptr, nullptr), ok);
                  EXPECT_EQ(child, before[0]);
                  EXPECT_EQ(lib.enumObject(host, ObjectType::logicalDisk, 1, &child, nullptr, nullptr), Result::objectVanished);
                  EXPECT_EQ(child, before[1]);
                  EXPECT_EQ(lib.enumObject(host, ObjectType::logicalDisk, 2, &child, nullptr, nullptr), Result::noMoreEntries);
                  REVEVAD_TOLK_INFO index{};
                  EXPECT_EQ(lib.info(before[0], InfoCode::tolkInfo, index), ok);
                  EXPECT_EQ(+index.driveIndex, 0u);
              }),
              0);
}

// The storage machine with the faults given.
std::string withFaults(const std::string& faults)
{
    std::string faulty = storageMachine;
    faulty.replace(faulty.rfind('}'), 1, ", \"faults\": [" + faults + "]\n}");
    return faulty;
}

TEST_F(HardwareThroughLibrary, InjectedFaultsComeBackAsTheClassesResults)
{
    const std::string machineFile = machine(withFaults(R"(
    {"kind": "status", "controller": 0, "controllerCommand": "0x66", "commandStatus": 4},
    {"kind": "status", "controller": 1, "controllerCommand": "0x12", "commandStatus": 4},
    {"kind": "status", "controller": 1, "scsiCommand": "0x25", "scsiStatus": 2, "sense": "70000500000000"})"));
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  const std::vector<void*> controllers = lib.controllers();
                  ASSERT_EQ(controllers.size(), 2u);
                  // Without sense subsystem information the serial number is identify's four bytes.
                  REVEVAD_HOST_DEVICE_INFO host{};
                  ASSERT_EQ(lib.info(controllers[0], InfoCode::hostDeviceInfo, host), ok);
                  EXPECT_EQ(text(host.serialNumber, sizeof host.serialNumber), "2.14");
                  // ... and the remote controller cannot tell its remote-device information.
                  void* remote = lib.children(controllers[0], ObjectType::remoteDevice).at(0);
                  REVEVAD_REMOTE_DEVICE_INFO untouched;
                  std::memset(&untouched, 0x5A, sizeof untouched);
                  REVEVAD_REMOTE_DEVICE_INFO record = untouched;
                  EXPECT_EQ(lib.info(remote, InfoCode::remoteDeviceInfo, record), Result::commandFailed);
                  EXPECT_EQ(std::memcmp(&record, &untouched, sizeof record), 0);
                  // A logical drive whose status command fails reads as absent.
                  REVEVAD_PRESENCE_INFO presence{0};
                  void* drive = lib.children(controllers[1], ObjectType::logicalDiskLocal).at(0);
                  EXPECT_EQ(lib.info(drive, InfoCode::presenceInfo, presence), ok);
                  EXPECT_EQ(+presence.absent, 1);
                  // A SCSI command's status comes back in its request.
                  Bytes capacity(8, 0);
                  EXPECT_EQ(lib.scsi(drive, {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, capacity), ok);
                  EXPECT_EQ(lib.lastScsiStatus, 2);
              }),
              0);
}

// Before, the controller was left out without a word. Now it is listed, under the same handle at
// every rediscovery, with what the host tells of where it sits, and nothing of the controller
// itself can be read or sent to it.
TEST_F(HardwareThroughLibrary, AControllerWhoseInquiryFailsIsListedWithOnlyItsPlace)
{
    const std::string machineFile = machine(withFaults(R"(
    {"kind": "status", "controller": 1, "scsiCommand": "0x12", "scsiStatus": 2, "sense": "70000500000000"})"));
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  const std::vector<void*> controllers = lib.controllers();
                  ASSERT_EQ(controllers.size(), 2u);
                  REVEVAD_HOST_DEVICE_INFO host{};
                  ASSERT_EQ(lib.info(controllers[0], InfoCode::hostDeviceInfo, host), ok);
                  EXPECT_EQ(+host.slotNumber, 2u);
                  ASSERT_EQ(lib.info(controllers[1], InfoCode::hostDeviceInfo, host), ok);
                  EXPECT_EQ(+host.slotNumber, 4u);
                  EXPECT_EQ(+host.boardId, 0x103C3241u);
                  EXPECT_TRUE(lib.children(controllers[1], ObjectType::logicalDisk).empty());
                  Bytes reply(512, 0);
                  EXPECT_EQ(lib.legacy(controllers[1], 0x11, reply), Result::notSupported);
                  EXPECT_EQ(lib.controllers(true), controllers);
              }),
              0);
}

TEST_F(HardwareThroughLibrary, AControllerThatFailsIdentifyHasNoInformationAndNoDrives)
{
    const std::string machineFile = machine(withFaults(R"(
    {"kind": "status", "controller": 0, "controllerCommand": "0x11", "commandStatus": 4},
    {"kind": "timeout", "controller": 1, "controllerCommand": "0x11", "seconds": 0})"));
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  const std::vector<void*> controllers = lib.controllers();
                  ASSERT_EQ(controllers.size(), 2u);
                  REVEVAD_HOST_DEVICE_INFO host;
                  std::memset(&host, 0x3C, sizeof host);
                  EXPECT_EQ(lib.info(controllers[0], InfoCode::hostDeviceInfo, host), Result::commandFailed);
                  EXPECT_EQ(+host.busType, 0x3C3C3C3Cu);
                  EXPECT_TRUE(lib.children(controllers[0], ObjectType::logicalDisk).empty());
                  EXPECT_TRUE(lib.children(controllers[0], ObjectType::physicalDisk).empty());
                  EXPECT_TRUE(lib.children(controllers[0], ObjectType::tape).empty());
                  // Its own presence is an INQUIRY, which still answers.
                  REVEVAD_PRESENCE_INFO presence{1};
                  EXPECT_EQ(lib.info(controllers[0], InfoCode::presenceInfo, presence), ok);
                  EXPECT_EQ(+presence.absent, 0);
                  // A SAS controller whose identify times out is no better off; not marked as of the
                  // SAS family, it is an older-family controller, present by its INQUIRY.
                  EXPECT_EQ(lib.info(controllers[1], InfoCode::hostDeviceInfo, host), Result::commandFailed);
                  EXPECT_TRUE(lib.children(controllers[1], ObjectType::logicalDisk).empty());
                  REVEVAD_SCSI_ADDRESSING_INFO address{9, 9, 9};
                  EXPECT_EQ(lib.info(controllers[1], InfoCode::scsiAddressingInfo, address), ok);
                  EXPECT_EQ(lib.info(controllers[1], InfoCode::presenceInfo, presence), ok);
                  EXPECT_EQ(+presence.absent, 0);
              }),
              0);
}

// The number of elements of each name in a document.
void countElements(xmlNodePtr node, std::map<std::string, int>& counts)
{
    for (xmlNodePtr child = xmlFirstElementChild(node); child != nullptr; child = xmlNextElementSibling(child)) {
        ++counts[reinterpret_cast<const char*>(child->name)];
        countElements(child, counts);
    }
}

TEST_F(HardwareThroughLibrary, TheDemoMachinesXmlReportReadsBack)
{
    const std::string machineFile = demoMachine();
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  void* controller = lib.controllers().at(1);
                  for (void* handle : {static_cast<void*>(nullptr), controller}) {
                      const std::string document = lib.report(handle);
                      xmlDocPtr parsed = xmlReadMemory(document.data(), static_cast<int>(document.size()), "report.xml",
                                                       nullptr, XML_PARSE_NONET);
                      ASSERT_NE(parsed, nullptr);
                      xmlNodePtr report = xmlDocGetRootElement(parsed);
                      EXPECT_STREQ(reinterpret_cast<const char*>(report->name), "Report");
                      std::map<std::string, int> counts;
                      countElements(report, counts);
                      xmlFreeDoc(parsed);
                      if (handle == nullptr) {
                          // The two array controllers, the CSMI adapter and both Fibre Channel ports.
                          EXPECT_EQ(counts["HostController"], 5);
                          EXPECT_GE(counts["PhysicalDisk"], 12);
                      } else {
                          EXPECT_EQ(counts["HostController"], 1);
                          EXPECT_EQ(counts["PhysicalDisk"], 8);
                          EXPECT_GE(counts["DiskExtent"], 2);
                      }
                      EXPECT_GE(counts["LogicalDisk"], handle == nullptr ? 4 : 2);
                  }
              }),
              0);
}

TEST_F(HardwareThroughLibrary, TheClassesTellTheLogWhatTheyFound)
{
    const std::string machineFile = machine(storageMachine);
    const std::string logPath = folder.file("revevadlog.txt");
    std::ofstream(logPath).close();
    chmod(logPath.c_str(), 0600);
    EXPECT_EQ(runInChild([&] {
                  ASSERT_EQ(chdir(folder.path().c_str()), 0);
                  Library lib(machineFile);
                  const std::vector<void*> controllers = lib.controllers();
                  ASSERT_EQ(controllers.size(), 2u);
                  REVEVAD_HOST_DEVICE_INFO host{};
                  for (void* controller : controllers) {
                      lib.info(controller, InfoCode::hostDeviceInfo, host);
                      lib.children(controller, ObjectType::physicalDisk);
                      lib.children(controller, ObjectType::tape);
                      lib.children(controller, ObjectType::remoteDevice);
                  }
              }),
              0);
    std::ostringstream text;
    text << std::ifstream(logPath).rdbuf();
    const std::string log = text.str();
    for (const char* line : {
             "*  Lookup table constructed.    \n",
             "*  Device supported... Prod Id: Beltorn             \n",
             "---- [DefaultHostController::read HOST_DEVICE_INFO] ----\n",
             "*  DefaultHostController::read: PCI Option ROM Field says slot = 2    \n",
             "---- [DefaultSasHostController::read HOST_DEVICE_INFO] ----\n",
             "*  DefaultSasHostController::read: PCI Option ROM Field says slot = 4    \n",
             "\n ----- Entering DefaultTolkController::discoverPhysicalDisk -----\n\n",
             "Drive found! -> Index = 0x80,  BTL = 0:0:0 \n",
             "Drive found! -> Index = 0x82,  BTL = 0:2:0 \n",
             "\n ----- Leaving DefaultTolkController::discoverPhysicalDisk -----\n\n",
             "Tape Drive found! -> 0x83, BTL = 0:3:0\n",
             "*  Discovering pdrives...    \n",
             // The SAS controller's 256 drives come in the extended map of its identify reply.
             "*  maxPhysDevsSupported = 256    \n",
             "*  Is extended buffer size OK?  Yes    \n",
             "*  0..255:  0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000011    \n",
             "Drive found! -> 0x01, pos=1\n",
             "*  Drives found =  2    \n",
             "*       ...FW supports extflags for VORK Report Phys Luns    \n",
             "*          isControllersOnly = TRUE    \n",
         })
        EXPECT_NE(log.find(line), std::string::npos) << line;
}
