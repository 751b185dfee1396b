// The Fibre Channel drivers over the simulated vendor libraries: the binding (a missing
// library or entry point, a refused load), the adapter ports with their identity, attributes
// and host records, adapters opened once however many discoveries (also at the same time), the
// storage-system controllers and switches behind a port, and their SCSI requests.
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/PELSKDRIVER/DefaultLinuxPelskDriver.h"
#include "platform/kernel/FibreChannelLibrary.h"
#include "standins/DriverOnMachine.h"
#include "support/AdapterMachine.h"

using namespace ReveVad;
namespace Fibre = Kernel::Fibre;
using Bytes = std::vector<std::uint8_t>;

namespace {

using PelskOn = TrsimgrTest::DriverOnMachine<Driver::DefaultLinuxPelskDriver>;

// The Emulex driver on the Fibre Channel machine of the test support with `extra` spliced in.
struct EmulexOn : PelskOn {
    explicit EmulexOn(const std::string& machine = TestSupport::fibreMachine())
        : PelskOn(machine, Fibre::LIBRARY_DIRECTORY, Fibre::EMULEX_LIBRARY)
    {
    }
    // The simulated machine counts calls under the library's file name, a space and the entry's
    // name. An entry that was not called has no record, which is reported as 0.
    unsigned calls(const char* entry)
    {
        const auto& calls = machine.host().runtime().libraryCalls;
        const auto found = calls.find(std::string(Fibre::EMULEX_LIBRARY) + " " + entry);
        return found == calls.end() ? 0 : found->second;
    }
};

// A machine whose Emulex library is as `fields` describe it.
std::string emulexMachine(const std::string& fields)
{
    // The library object is left open here, so fields must be empty or begin with a comma. For
    // example a loadStatus of 1 gives {"library": "emulex", "loadStatus": 1}, closed by the text
    // added last.
    return TestSupport::smallMachine(R"(, "fibreLibraries": [{"library": "emulex")" + fields + "}]");
}

// Sends a standard INQUIRY (0x12) asking for 36 bytes, the length in byte 4 of the command. The
// buffer starts as zeros and is returned even when the result is not the expected one, so callers
// then see whatever was filled in.
Bytes inquiryOf(ManageableDevice* device, std::uint32_t expected = Result::success)
{
    std::uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
    Bytes data(36, 0);
    std::uint8_t sense[32] = {};
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb;
    request.cdbLength = sizeof cdb;
    request.dataBuffer = data.data();
    request.dataLength = 36;
    request.senseBuffer = sense;
    request.senseLength = sizeof sense;
    EXPECT_EQ(device->funcControlObjInfo(Direction::fromDevice, &request, nullptr), expected);
    return data;
}

// World wide names are compared most significant byte first: the first step shifts by 56 and the
// last by 0, so 0x10000000C9A1B2C3 becomes 10 00 00 00 C9 A1 B2 C3.
Bytes wwnBytes(std::uint64_t value)
{
    Bytes bytes(8);
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (56 - 8 * i));
    return bytes;
}

} // namespace

TEST(PelskBinding, BothLibrariesBindFromTheirDirectoryTheOlderAttributesEntryWillDo)
{
    for (const char* file : {Fibre::EMULEX_LIBRARY, Fibre::QLOGIC_LIBRARY}) {
        PelskOn on(TestSupport::fibreMachine(), Fibre::LIBRARY_DIRECTORY, file);
        EXPECT_TRUE(on.ok) << file;
        EXPECT_EQ(on.discoverer->identifier(), file);
        EXPECT_EQ(on.discoverer->classType(), ObjectType::fibreChannel);
    }
    // This machine does have the library; the binding is refused because the directory is not an
    // absolute path.
    PelskOn relative(TestSupport::fibreMachine(), "lib64", Fibre::EMULEX_LIBRARY);
    EXPECT_FALSE(relative.ok);
    PelskOn missing(TestSupport::smallMachine(), nullptr, Fibre::EMULEX_LIBRARY);
    EXPECT_FALSE(missing.ok);
}

TEST(PelskBinding, AnIncompleteOrRefusingLibraryIsFreedWhenItsFreeEntryWasFoundAndClosed)
{
    // The two counts are the expected calls of the library's load and free entries while the
    // binding fails.
    struct Case {
        const char* fields;
        unsigned loads;
        unsigned frees;
    };
    // A missing entry stops the binding before the load entry is called, hence 0 loads. Without
    // TRSFC_GetVersion the free entry is not called either, while the other cases free once, even
    // after a refused load. Both attribute entries have to be missing for a failure, because
    // either one is enough.
    for (const Case& c : {Case{R"(, "missingEntries": ["TRSFC_SendScsiCommand"])", 0, 1},
                          Case{R"(, "missingEntries": ["TRSFC_CloseAdapter"])", 0, 1},
                          Case{R"(, "missingEntries": ["TRSFC_GetVersion"])", 0, 0},
                          Case{R"(, "missingEntries": ["TRSFC_GetAdapterAttributes", "TRSFC_GetAdapterAttributes2"])", 0, 1},
                          Case{R"(, "loadStatus": 1)", 1, 1}}) {
        EmulexOn on(emulexMachine(c.fields));
        EXPECT_FALSE(on.ok) << c.fields;
        EXPECT_EQ(on.calls(Fibre::LOAD_LIBRARY), c.loads) << c.fields;
        EXPECT_EQ(on.calls(Fibre::FREE_LIBRARY), c.frees) << c.fields;
        // A library that was refused is not asked for its version.
        EXPECT_EQ(on.calls(Fibre::GET_VERSION), 0u);
    }
}

TEST(PelskAdapters, EachPortOfAnAdapterIsADeviceWithItsIdentityAttributesAndHostRecord)
{
    EmulexOn on;
    ASSERT_TRUE(on.ok);
    const auto ports = on.discover(ObjectType::hostController);
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports.front()->identifier(), "pelsk Hba 0");
    EXPECT_EQ(ports.back()->identifier(), "pelsk Hba 1");
    EXPECT_EQ(ports.front()->classType(), ObjectType::fibreChannel);
    REVEVAD_FIBRE_DEVICE_INFO identity{};
    EXPECT_EQ(ports.front()->funcGetObjInfo(0, &identity, nullptr), Result::success);
    // An adapter's own port reports owner 2; the storage system behind it reports 1 in the remote
    // device test.
    EXPECT_EQ(+identity.portOwner, 2);
    EXPECT_EQ(Bytes(identity.portWwn, identity.portWwn + 8), wwnBytes(0x10000000C9A1B2C3));
    EXPECT_EQ(Bytes(identity.nodeWwn, identity.nodeWwn + 8), wwnBytes(0x20000000C9A1B2C3));
    // The port address 0x010203: bits 8-15, 16-23, 0-7.
    EXPECT_EQ(+identity.fcAddressMid, 0x02);
    EXPECT_EQ(+identity.fcAddressHigh, 0x01);
    EXPECT_EQ(+identity.fcAddressLow, 0x03);
    EXPECT_EQ(+identity.portState, Fibre::PORT_ONLINE);
    // Read from the second port: the attributes describe the whole adapter, so the port count is 2
    // here too.
    REVEVAD_FIBRE_HBA_INFO adapter{};
    EXPECT_EQ(ports.back()->funcGetObjInfo(0, &adapter, nullptr), Result::success);
    EXPECT_STREQ(adapter.model, "LPe12002");
    EXPECT_STREQ(adapter.driverVersion, "8.3.5");
    EXPECT_EQ(+adapter.numberOfPorts, 2u);
    REVEVAD_HOST_DEVICE_INFO host{};
    EXPECT_EQ(ports.front()->funcGetObjInfo(0, &host, nullptr), Result::success);
    EXPECT_EQ(+host.busType, BusType::pci);
    EXPECT_EQ(+host.slotNumber, 0xFFu);
    EXPECT_EQ(+host.pciBus, 14u);
    // 0x0E is 01110 in binary: the upper bits 01 give device 1 and the low three bits 110 give
    // function 6.
    EXPECT_EQ(+host.pciDevice, 1u); // device-and-function 0x0E
    EXPECT_EQ(+host.pciFunction, 6u);
    // Base class 0x0C is a serial bus controller and subclass 0x04 is Fibre Channel.
    EXPECT_EQ(+host.classCode, 0x000C0400u);
    // The subsystem vendor 0x103C is in the upper half and the subsystem identifier 0x3281 in the
    // lower.
    EXPECT_EQ(+host.boardId, 0x103C3281u);
    EXPECT_STREQ(host.serialNumber, "VM12345");
    EXPECT_STREQ(host.firmwareVersion, "2.01A12");
    EXPECT_STREQ(host.optionRomVersion, "5.03A0");
    // Remote devices are children of a port, so the discoverer itself lists none.
    EXPECT_TRUE(on.discover(ObjectType::remoteDevice).empty());
}

TEST(PelskAdapters, AnAdapterIsOpenedOnceAndThenAnswersFromItsDiscoveryWhenItGoesAway)
{
    EmulexOn on;
    ASSERT_EQ(on.discover(ObjectType::hostController).size(), 2u);
    // The second discovery makes new port devices but reuses the adapter that is already open, so
    // the count below stays at 1.
    const auto ports = on.discover(ObjectType::hostController);
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(on.calls(Fibre::OPEN_ADAPTER), 1u);
    // Closed behind the driver's back: the port records it read at discovery answer.
    void* library = Platform::host().dlopen((std::string(Fibre::LIBRARY_DIRECTORY) + "/" + Fibre::EMULEX_LIBRARY).c_str(), RTLD_NOW);
    // Calling the library's entry directly leaves the driver holding a handle that it still takes
    // for open.
    const auto close = reinterpret_cast<Fibre::CloseAdapterEntry>(Platform::host().dlsym(library, Fibre::CLOSE_ADAPTER));
    // This is a copy, so closing a handle cannot disturb the walk over the set.
    const std::set<std::uint32_t> handles = on.machine.host().runtime().openAdapterHandles;
    for (const std::uint32_t handle : handles)
        close(handle);
    REVEVAD_FIBRE_DEVICE_INFO identity{};
    EXPECT_EQ(ports.front()->funcGetObjInfo(0, &identity, nullptr), Result::success);
    EXPECT_EQ(Bytes(identity.portWwn, identity.portWwn + 8), wwnBytes(0x10000000C9A1B2C3));
    REVEVAD_HOST_DEVICE_INFO host{};
    // Unlike the identity, the host record needs the live adapter, so it fails. The bus type is
    // filled in all the same.
    EXPECT_EQ(ports.front()->funcGetObjInfo(0, &host, nullptr), Result::commandFailed);
    EXPECT_EQ(+host.busType, BusType::pci);
}

TEST(PelskAdapters, AdapterDiscoveriesAtTheSameTimeOpenEachAdapterOnce)
{
    EmulexOn on;
    // Each thread discovers ten times. The devices come back as raw pointers owned by the caller,
    // so each round deletes its own.
    const auto discover = [&] {
        for (int round = 0; round < 10; ++round) {
            std::list<ManageableDevice*> ports;
            EXPECT_EQ(on.discoverer->funcDiscover(ObjectType::hostController, ports), Result::success);
            EXPECT_EQ(ports.size(), 2u);
            for (ManageableDevice* port : ports)
                delete port;
        }
    };
    std::thread first(discover);
    std::thread second(discover);
    // Both threads must have ended before the calls are counted, or an adapter opened late could
    // be missed.
    first.join();
    second.join();
    EXPECT_EQ(on.calls(Fibre::OPEN_ADAPTER), 1u);
}

TEST(PelskRemoteDevices, TheMakersControllersAndTheSwitchesBehindAPortAreKept)
{
    EmulexOn on;
    const auto ports = on.discover(ObjectType::hostController);
    ASSERT_EQ(ports.size(), 2u);
    // The second port has nothing behind it, and a port offers no logical disks of its own; those
    // are found below the controller.
    EXPECT_TRUE(on.children(ports.back(), ObjectType::remoteDevice).empty());
    EXPECT_TRUE(on.children(ports.front(), ObjectType::logicalDisk).empty());
    // msa (a storage system) and the switch; the plain disk is dropped, the initiator does not answer.
    const auto remote = on.children(ports.front(), ObjectType::remoteDevice);
    ASSERT_EQ(remote.size(), 2u);
    ManageableDevice* controller = remote.front();
    ManageableDevice* fabricSwitch = remote.back();
    EXPECT_EQ(controller->identifier(), "fibre sw port 0");
    EXPECT_EQ(fabricSwitch->identifier(), "fibre sw port 1");
    REVEVAD_OBJECT_INFO object{};
    EXPECT_EQ(controller->funcGetObjInfo(0, &object, nullptr), Result::success);
    // 5 has bits 0 and 2 set, while the switch's 1 has bit 0 alone, so the two kinds of remote
    // device can be told apart.
    EXPECT_EQ(+object.capabilities, 5u);
    EXPECT_EQ(fabricSwitch->funcGetObjInfo(0, &object, nullptr), Result::success);
    EXPECT_EQ(+object.capabilities, 1u);
    REVEVAD_FIBRE_DEVICE_INFO identity{};
    EXPECT_EQ(controller->funcGetObjInfo(0, &identity, nullptr), Result::success);
    EXPECT_EQ(+identity.portOwner, 1);
    EXPECT_EQ(Bytes(identity.portWwn, identity.portWwn + 8), wwnBytes(0x207000C0FF000001));
    // The switch refuses the identity record that the controller gives, although both were found
    // behind the same port.
    EXPECT_EQ(fabricSwitch->funcGetObjInfo(0, &identity, nullptr), Result::notSupported);

    const Bytes controllerData = inquiryOf(controller);
    // The low five bits of the first INQUIRY byte are the device type, 0x0C being a storage array
    // controller. The vendor name starts at byte 8.
    EXPECT_EQ(controllerData[0] & 0x1F, 0x0C);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(controllerData.data()) + 8, 6), "TARSEL");
    const Bytes switchData = inquiryOf(fabricSwitch);
    // Type 0x0D is an enclosure services device, which is how the switch presents itself.
    EXPECT_EQ(switchData[0] & 0x1F, 0x0D);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(switchData.data()) + 8, 7), "BROCADE");
    const auto logical = on.children(controller, ObjectType::logicalDisk);
    ASSERT_EQ(logical.size(), 1u);
    // Type 0x00 is a direct-access block device, so this request reached the logical disk and not
    // its controller.
    EXPECT_EQ(inquiryOf(logical.front())[0] & 0x1F, 0x00);
}

// The fault is a JSON object that is placed in the machine's list of faults; the name becomes part
// of the test's name.
struct UnansweredInquiryCase {
    const char* name;
    const char* fault;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of its pointers.
void PrintTo(const UnansweredInquiryCase& c, std::ostream* out) { *out << c.name; }

// The storage system (controller 1) answers its INQUIRY so that it does not tell what it is.
const UnansweredInquiryCase UNANSWERED_INQUIRY_CASES[] = {
    {"CheckCondition", R"({"kind": "status", "controller": 1, "scsiCommand": "0x12", "scsiStatus": 2, "sense": "70000200000000"})"},
    {"NoDataMoved", R"({"kind": "status", "controller": 1, "scsiCommand": "0x12", "commandStatus": 4})"},
    {"CutShort", R"({"kind": "short", "controller": 1, "scsiCommand": "0x12", "length": 8})"},
    {"Garbled", R"({"kind": "garbled", "controller": 1, "scsiCommand": "0x12"})"},
    {"TimedOut", R"({"kind": "timeout", "controller": 1, "scsiCommand": "0x12", "seconds": 30, "clock": "machine"})"},
};

class PelskUnansweredInquiry : public ::testing::TestWithParam<UnansweredInquiryCase> {};

// Before, such a storage system was skipped without a word. A port that is no SCSI target (the
// initiator) and a device of another maker (the disk) are still left out.
TEST_P(PelskUnansweredInquiry, TheRemotePortIsListedWithoutItsRecordAndTheOthersStillLookedAt)
{
    // Two faults are active: the one of the case, on the storage system's INQUIRY, and a fixed one
    // that cuts the switch's answer to command 0x1C to 4 bytes. The second lets the test show that
    // requests still reach the switch.
    EmulexOn on(TestSupport::fibreMachine(std::string(R"(, "faults": [)") + GetParam().fault + R"(,
        {"kind": "short", "device": "switch", "scsiCommand": "0x1C", "length": 4}])"));
    const auto ports = on.discover(ObjectType::hostController);
    ASSERT_EQ(ports.size(), 2u);
    const auto remote = on.children(ports.front(), ObjectType::remoteDevice);
    // The count stays at 2 because an unanswered INQUIRY does not remove the storage system from
    // the list.
    ASSERT_EQ(remote.size(), 2u);
    EXPECT_EQ(remote.front()->identifier(), "fibre sw port 0");
    REVEVAD_REMOTE_DEVICE_INFO record{};
    std::uint32_t size = sizeof record;
    // The port is listed, but there is no INQUIRY answer to build its record from, so asking for
    // the record fails.
    EXPECT_EQ(remote.front()->funcGetObjInfo(InfoCode::remoteDeviceInfo, &record, &size), Result::commandFailed);
    EXPECT_EQ(remote.back()->identifier(), "fibre sw port 1");
    // RECEIVE DIAGNOSTIC RESULTS with the page code valid bit set asks for page 0 and allows 64
    // bytes of answer.
    std::uint8_t cdb[6] = {0x1C, 0x01, 0x00, 0x00, 64, 0x00};
    Bytes data(64, 0);
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb;
    request.cdbLength = sizeof cdb;
    request.dataBuffer = data.data();
    request.dataLength = 64;
    EXPECT_EQ(remote.back()->funcControlObjInfo(Direction::fromDevice, &request, nullptr), Result::fibreBufferUnderrun);
    // The length is updated even though the result is an error: 4 of the 64 bytes arrived, and the
    // caller can see how many are usable.
    EXPECT_EQ(+request.dataLength, 4u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PelskUnansweredInquiry, ::testing::ValuesIn(UNANSWERED_INQUIRY_CASES),
                         [](const ::testing::TestParamInfo<UnansweredInquiryCase>& info) {
                             // The result becomes part of a test name, so the names in the table
                             // must be distinct and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });
