// The adapter drivers through the exported interface of the built library, loaded with dlopen
// on the demo machine: its plain SAS adapter with the SAS and SATA drives, the CSMI adapter with
// the expander, disks and enclosure processor of its SAS domain and the tape drive beside them,
// and the Fibre Channel adapter with the storage system and switch behind its first port. Every
// device found answers SCSI requests. Each scenario runs in a child process of its own.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadInterface.h"
#include "platform/kernel/CsmiInterface.h"
#include "standins/ChildProcess.h"
#include "standins/SimulatedLibrary.h"
#include "support/TempDirectory.h"

using namespace ReveVad;
using TrsimgrTest::runInChild;
using TrsimgrTest::textOf;
using Bytes = std::vector<std::uint8_t>;
namespace Csmi = Kernel::Csmi;

namespace {

const Bytes inquiry = {0x12, 0x00, 0x00, 0x00, 36, 0x00};

class Library : public TrsimgrTest::SimulatedLibrary {
public:
    explicit Library(const std::string& machineFile) : SimulatedLibrary(machineFile, TRSIMGR_LIBRARY_PATH) {}

    // The standard INQUIRY of a device through control 0x8002.
    Bytes inquire(void* device)
    {
        Bytes data(36, 0);
        const Scsi sent = scsi(device, inquiry, data);
        EXPECT_EQ(sent.result, Result::success);
        EXPECT_EQ(+sent.scsiStatus, 0);
        return data;
    }

    // One raw CSMI buffer through control 0x8004; the header's return code comes back.
    template <class Buffer>
    std::uint32_t csmi(void* adapter, std::uint32_t code, Buffer& buffer, std::uint32_t length = sizeof(Buffer))
    {
        REVEVAD_CSMI_REQUEST request{&buffer, length, 0xFFFFFFFF};
        EXPECT_EQ(control(adapter, ControlCode::csmiRequest, code, request), Result::success);
        return request.returnCode;
    }
};

std::string productOf(const Bytes& inquiryData)
{
    return std::string(reinterpret_cast<const char*>(inquiryData.data()) + 16, 16);
}

class AdaptersThroughLibrary : public ::testing::Test {
protected:
    std::string demoMachine()
    {
        std::filesystem::copy_file(DEMO_MACHINE, file, std::filesystem::copy_options::overwrite_existing);
        return file;
    }
    std::string logText() const
    {
        std::ostringstream text;
        text << std::ifstream(folder.file("revevadlog.txt")).rdbuf();
        return text.str();
    }
    // Turns the library log on for a child that changes into the folder.
    void logInFolder() const
    {
        const std::string log = folder.file("revevadlog.txt");
        std::ofstream(log).close();
        chmod(log.c_str(), 0600);
    }

    TestSupport::TempDirectory folder{"adapters"};
    std::string file = folder.file("machine.json");
};

} // namespace

TEST_F(AdaptersThroughLibrary, ThePlainAdapterShowsItsDrivesWhichAnswerScsiAndAtaCommands)
{
    const std::string machineFile = demoMachine();
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  void* adapter = nullptr;
                  for (void* candidate : lib.devicesOf(ObjectType::nonVantisClass, ObjectType::nonVantisController)) {
                      REVEVAD_NONVT_HOST_DEVICE_INFO host{};
                      EXPECT_EQ(lib.info(candidate, InfoCode::nonVtHostDeviceInfo, host), Result::success);
                      if (textOf(host.deviceName, sizeof host.deviceName) != "mpt2sas")
                          continue;
                      adapter = candidate;
                      EXPECT_EQ(+host.pciBus, 32);
                      EXPECT_EQ(+host.boardId, 0x103C3229u);
                      EXPECT_EQ(+host.adapterFlags, 1);
                      EXPECT_EQ(textOf(host.description, sizeof host.description), "host" + std::to_string(host.scsiHost));
                  }
                  ASSERT_NE(adapter, nullptr);
                  const std::vector<void*> drives = lib.children(adapter, ObjectType::nonVantisPhysicalDisk);
                  ASSERT_EQ(drives.size(), 3u);
                  const std::uint8_t types[] = {1, 1, 2};
                  for (std::size_t d = 0; d < drives.size(); ++d) {
                      REVEVAD_NONVT_PHYS_DRV_INFO drive{};
                      EXPECT_EQ(lib.info(drives[d], InfoCode::nonVtPhysDrvInfo, drive), Result::success);
                      EXPECT_EQ(+drive.driveType, types[d]) << d;
                      EXPECT_EQ(+drive.scsiTarget, d);
                      EXPECT_EQ(textOf(drive.deviceName, sizeof drive.deviceName).rfind("/dev/sd", 0), 0u);
                  }
                  for (std::size_t d = 0; d < 2; ++d)
                      EXPECT_EQ(productOf(lib.inquire(drives[d])).rfind("EG0300FBDBR", 0), 0u) << d;
                  // A SATA drive's requests carry an ATA command in CDB bytes 8 to 14, which reaches
                  // it as ATA PASS-THROUGH: IDENTIFY DEVICE has the model in words 27 to 46, each
                  // word's bytes swapped.
                  Bytes identify(512, 0);
                  Bytes ata(16, 0);
                  ata[14] = 0xEC;
                  EXPECT_EQ(lib.scsi(drives[2], ata, identify).result, Result::success);
                  std::string model;
                  for (std::size_t word = 27; word < 47; ++word)
                      model += {static_cast<char>(identify[2 * word + 1]), static_cast<char>(identify[2 * word])};
                  EXPECT_EQ(model.rfind("MB1000GCWCV", 0), 0u) << model;
              }),
              0);
}

TEST_F(AdaptersThroughLibrary, TheCsmiAdapterShowsItsSasDomainAndTheTapeBesideItAnswersToo)
{
    const std::string machineFile = demoMachine();
    logInFolder();
    EXPECT_EQ(runInChild([&] {
                  ASSERT_EQ(chdir(folder.path().c_str()), 0);
                  Library lib(machineFile);
                  const std::vector<void*> adapters = lib.devicesOf(ObjectType::hostScsi, ObjectType::hostController);
                  ASSERT_EQ(adapters.size(), 1u);
                  void* adapter = adapters[0];
                  REVEVAD_OBJECT_INFO object{};
                  EXPECT_EQ(lib.info(adapter, InfoCode::objectInfo, object), Result::success);
                  EXPECT_EQ(+object.classType, ObjectType::hostScsi);
                  EXPECT_EQ(+object.capabilities, 9u);
                  REVEVAD_HOST_DEVICE_INFO host{};
                  EXPECT_EQ(lib.info(adapter, InfoCode::hostDeviceInfo, host), Result::success);
                  EXPECT_EQ(textOf(host.serialNumber, sizeof host.serialNumber), "P4123A0B7C");
                  EXPECT_EQ(+host.slotNumber, 5);
                  EXPECT_EQ(+host.pciBus, 40);
                  EXPECT_EQ(+host.driverKind, DriverKind::dravoDriver);
                  EXPECT_EQ(textOf(host.firmwareVersion, sizeof host.firmwareVersion), "11.0-0.0");
                  EXPECT_EQ(textOf(host.optionRomVersion, sizeof host.optionRomVersion), "7.29-0.0");
                  REVEVAD_PRESENCE_INFO presence{1};
                  EXPECT_EQ(lib.info(adapter, InfoCode::presenceInfo, presence), Result::success);
                  EXPECT_EQ(+presence.absent, 0);

                  // The expander first, then the disks and the enclosure processor behind it.
                  const std::vector<void*> devices = lib.children(adapter, ObjectType::csmiDevice);
                  ASSERT_EQ(devices.size(), 5u);
                  const std::uint8_t types[] = {0x20, 0x10, 0x10, 0x10, 0x0D};
                  const char* products[] = {nullptr, "EG0600FBVFP", "EG0600FBVFP", "MB2000GCWDA", "D2700 SAS AJ941A"};
                  for (std::size_t d = 0; d < devices.size(); ++d) {
                      REVEVAD_CSMI_DEVICE_INFO address{};
                      EXPECT_EQ(lib.info(devices[d], InfoCode::csmiDeviceInfo, address), Result::success);
                      EXPECT_EQ(+address.deviceType, types[d]) << d;
                      if (products[d] == nullptr)
                          continue;
                      Bytes data(36, 0);
                      Bytes cdb = inquiry;
                      std::uint8_t sense[32] = {};
                      REVEVAD_PASSTHRU_REQUEST passthrough{};
                      passthrough.scsiRequest = Library::requestFor(cdb, data, sense);
                      EXPECT_EQ(lib.control(devices[d], ControlCode::passthruRequest, Direction::fromDevice, passthrough),
                                Result::success);
                      EXPECT_EQ(+passthrough.scsiRequest.scsiStatus, 0);
                      EXPECT_EQ(productOf(data).rfind(products[d], 0), 0u) << d;
                  }

                  // The tape drive is no device of the tree, but the adapter's phys show it and it
                  // answers SSP passthrough sent as a raw CSMI request.
                  Csmi::PhyInformationBuffer phys{};
                  EXPECT_EQ(lib.csmi(adapter, Csmi::GET_PHY_INFORMATION, phys), Csmi::SUCCESS);
                  const Csmi::PhyEntity& tapePhy = phys.phy[4];
                  EXPECT_EQ(+tapePhy.attached.deviceType, Csmi::END_DEVICE);
                  std::vector<std::uint8_t> buffer(sizeof(Csmi::SspPassthroughBuffer) + 36, 0);
                  auto* ssp = reinterpret_cast<Csmi::SspPassthroughBuffer*>(buffer.data());
                  ssp->phyIdentifier = tapePhy.identify.phyIdentifier;
                  ssp->portIdentifier = Csmi::ANY_PORT;
                  std::memcpy(ssp->destinationSasAddress, tapePhy.attached.sasAddress, 8);
                  ssp->cdbLength = 6;
                  std::memcpy(ssp->cdb, inquiry.data(), inquiry.size());
                  ssp->flags = Csmi::SSP_READ;
                  ssp->dataLength = 36;
                  EXPECT_EQ(lib.csmi(adapter, Csmi::SSP_PASSTHROUGH, *ssp, static_cast<std::uint32_t>(buffer.size())),
                            Csmi::SUCCESS);
                  const Bytes tape(buffer.end() - 36, buffer.end());
                  EXPECT_EQ(tape[0] & 0x1F, 0x01);
                  EXPECT_EQ(productOf(tape).rfind("Ultrium 5-SCSI", 0), 0u);
              }),
              0);
    const std::string log = logText();
    for (const char* line : {"*    Dravo HBA Added    \n", "*  Expander found! Type = Edge    \n",
                             "*  Expander SASAddress  = 5001438011A2B3C0    \n",
                             "*     SEQUENTIAL_ACCESS_DEVICE: Ultrium 5-SCSI  ",
                             "*     SES_DEVICE:   Product Id = D2700 SAS AJ941A",
                             "*  Phys Drvs found: 3, Expanders found: 1, SEPs found: 1    \n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(AdaptersThroughLibrary, TheFibreChannelAdapterShowsItsPortsAndTheDevicesBehindThem)
{
    const std::string machineFile = demoMachine();
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  const std::vector<void*> ports = lib.devicesOf(ObjectType::fibreChannel, ObjectType::hostController);
                  ASSERT_EQ(ports.size(), 2u);
                  REVEVAD_FIBRE_DEVICE_INFO identity{};
                  EXPECT_EQ(lib.info(ports[0], InfoCode::fibreDeviceInfo, identity), Result::success);
                  EXPECT_EQ(+identity.portOwner, 2);
                  const std::uint8_t portWwn[8] = {0x10, 0x00, 0x00, 0x00, 0xC9, 0xA1, 0xB2, 0xC3};
                  EXPECT_EQ(std::memcmp(identity.portWwn, portWwn, 8), 0);
                  EXPECT_EQ(+identity.fcAddressHigh, 0x01);
                  EXPECT_EQ(+identity.fcAddressMid, 0x02);
                  REVEVAD_FIBRE_HBA_INFO adapter{};
                  EXPECT_EQ(lib.info(ports[1], InfoCode::fibreHbaInfo, adapter), Result::success);
                  EXPECT_EQ(textOf(adapter.model, sizeof adapter.model), "LPe12002");
                  EXPECT_EQ(+adapter.numberOfPorts, 2u);
                  REVEVAD_HOST_DEVICE_INFO host{};
                  EXPECT_EQ(lib.info(ports[0], InfoCode::hostDeviceInfo, host), Result::success);
                  EXPECT_EQ(+host.pciBus, 48);
                  EXPECT_EQ(+host.boardId, 0x103C3282u);
                  EXPECT_EQ(+host.classCode, 0x000C0400u);
                  EXPECT_EQ(textOf(host.serialNumber, sizeof host.serialNumber), "VM01234567");

                  // The storage system's controller and the switch behind the first port; none
                  // behind the port whose link is down.
                  EXPECT_TRUE(lib.children(ports[1], ObjectType::remoteDevice).empty());
                  const std::vector<void*> remote = lib.children(ports[0], ObjectType::remoteDevice);
                  ASSERT_EQ(remote.size(), 2u);
                  const Bytes controller = lib.inquire(remote[0]);
                  EXPECT_EQ(controller[0] & 0x1F, 0x0C);
                  EXPECT_EQ(std::string(reinterpret_cast<const char*>(controller.data()) + 8, 6), "TARSEL");
                  const Bytes fabricSwitch = lib.inquire(remote[1]);
                  EXPECT_EQ(fabricSwitch[0] & 0x1F, 0x0D);
                  EXPECT_EQ(std::string(reinterpret_cast<const char*>(fabricSwitch.data()) + 8, 7), "BROCADE");
                  EXPECT_EQ(lib.info(remote[0], InfoCode::fibreDeviceInfo, identity), Result::success);
                  EXPECT_EQ(+identity.portOwner, 1);
                  const std::uint8_t remoteWwn[8] = {0x20, 0x70, 0x00, 0xC0, 0xFF, 0x1A, 0x2B, 0x3C};
                  EXPECT_EQ(std::memcmp(identity.portWwn, remoteWwn, 8), 0);
                  REVEVAD_OBJECT_INFO object{};
                  EXPECT_EQ(lib.info(remote[0], InfoCode::objectInfo, object), Result::success);
                  EXPECT_EQ(+object.classType, ObjectType::fibreChannel);
                  EXPECT_EQ(+object.capabilities, 5u);

                  // The storage system's logical drive answers through its Fibre Channel LUN as
                  // the disk it is, with the unique identifier the storage system gave it.
                  const std::vector<void*> logical = lib.children(remote[0], ObjectType::logicalDisk);
                  ASSERT_EQ(logical.size(), 1u);
                  const Bytes volume = lib.inquire(logical[0]);
                  EXPECT_EQ(volume[0], 0x00);
                  EXPECT_EQ(std::string(reinterpret_cast<const char*>(volume.data()) + 8, 24), "TARSEL  LOGICAL VOLUME  ");
                  Bytes identifier(24, 0);
                  const Library::Scsi page = lib.scsi(logical[0], {0x12, 0x01, 0x83, 0x00, 24, 0x00}, identifier);
                  EXPECT_EQ(page.result, Result::success);
                  EXPECT_EQ(+page.scsiStatus, 0);
                  const Bytes uniqueId = {0x60, 0x05, 0x08, 0xB1, 0x79, 0x90, 0x33, 0x3C,
                                          0x01, 0xBC, 0x22, 0xB9, 0x00, 0x00, 0x00, 0x00};
                  EXPECT_EQ(Bytes(identifier.begin() + 8, identifier.end()), uniqueId);
              }),
              0);
}
