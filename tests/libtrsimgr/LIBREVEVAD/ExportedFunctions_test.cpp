// The exported functions end to end over stand-in drivers, controllers and drives (the
// library's own folders linked into the test, the stand-in drivers installed in place of the
// library's discoverers): handles, enumeration and discovery, every information, set and
// control code with its minimum size, the rescan flag, request time-outs and the XML report.
#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "libtrsimgr/BUSINESS/ReveVadRoot.h"
#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodeTable.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadFunctions.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInterface.h"
#include "standins/Eventually.h"
#include "standins/StandInMachine.h"
#include "standins/TestClocks.h"

using namespace ReveVad;
using TrsimgrTest::standInMachine;

namespace {

// Gives each test the same small machine: controller A with logical drives 1 and 2 and physical
// drive p1, and controller B with physical drives p2 and p3. The helpers go only through the
// exported functions, so a test works with opaque handles: openClass gets the class handle from
// the root, enumerate walks down from it, and objectInfo and serialNumber query the result. Tests
// change the machine through standInMachine() and then ask for a rescan, because the library keeps
// what it has already discovered.
class ExportedFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Order matters here. The machine is reset and filled first, then the discoverers that
        // report it are installed, and only then is the library initialised, so that its first
        // discovery already finds these controllers and drives.
        TrsimgrTest::resetStandInMachine();
        TrsimgrTest::StandInMachine& machine = standInMachine();
        machine.controllers = {"A", "B"};
        machine.logicalDrives["A"] = {"1", "2"};
        machine.physicalDrives["A"] = {"p1"};
        machine.physicalDrives["B"] = {"p2", "p3"};
        TrsimgrTest::installStandInDiscoverers();
        ASSERT_EQ(ReveVadInitStatus(), Result::success);
    }

    void TearDown() override
    {
        // A test may end while a worker is still blocked in the SCSI gate, for instance after a
        // failed assertion. Opening the gate lets that worker finish instead of waiting on into
        // the next test.
        standInMachine().scsiGate.open();
        TrsimgrTest::removeStandInDiscoverers();
        // The default time-out is set on the class, not on one device, so a value left by one test
        // would move the requests of later tests to a worker.
        ManageableDevice::SetTimeOutValue(0);
    }

    static void* openClass(std::uint32_t type)
    {
        // The class handle comes back through the third argument, and a null parent means the
        // root. The caller may add rescanFlag to the type to have the class rediscovered.
        void* deviceClass = nullptr;
        EXPECT_EQ(ReveVadOpenObject(nullptr, type, &deviceClass, nullptr, nullptr), Result::success);
        return deviceClass;
    }

    // The handle at an index of an enumeration, with the enumeration's result.
    static void* enumerate(void* parent, std::uint32_t type, std::int32_t index, std::uint32_t* result = nullptr)
    {
        // Starts as null so that a test can tell a call that gave no handle from one that did. The
        // result is handed out rather than checked here, because several tests expect
        // noMoreEntries or objectVanished.
        void* found = nullptr;
        const std::uint32_t answer = ReveVadEnumObject(parent, type, index, &found, nullptr, nullptr);
        if (result != nullptr)
            *result = answer;
        return found;
    }

    static void* controller(std::int32_t index)
    {
        // Opens the class without rescanFlag, so repeated calls go over the devices already known
        // and can be compared by handle.
        return enumerate(openClass(ObjectType::hostArray), ObjectType::hostController, index);
    }

    static REVEVAD_OBJECT_INFO objectInfo(void* handle)
    {
        REVEVAD_OBJECT_INFO info{};
        // The size goes in as the room in the buffer, and exactly the record's size is needed for
        // a plain success. A larger one would be answered with successLargerBuffer and fail the
        // check.
        std::uint32_t size = sizeof info;
        EXPECT_EQ(ReveVadGetObjectInfo(handle, InfoCode::objectInfo, 0, &info, &size), Result::success);
        return info;
    }

    static std::string serialNumber(void* handle)
    {
        REVEVAD_HOST_DEVICE_INFO info{};
        std::uint32_t size = sizeof info;
        EXPECT_EQ(ReveVadGetObjectInfo(handle, InfoCode::hostDeviceInfo, 0, &info, &size), Result::success);
        return info.serialNumber;
    }
};

// A SCSI request with its buffers, as a caller builds it.
struct ScsiCall {
    // A six-byte SCSI INQUIRY command. Its allocation length, the byte at index 4, is 36 and
    // matches the size of data below.
    std::uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
    std::uint8_t data[36] = {};
    std::uint8_t sense[32] = {};
    // Holds pointers into the arrays of this same object. A copied ScsiCall would still point at
    // the buffers of the one it was copied from, so tests use it where it was built.
    REVEVAD_SCSI_REQUEST request{};

    explicit ScsiCall(std::uint32_t timeoutSeconds)
    {
        request.cdb = cdb;
        request.cdbLength = sizeof cdb;
        request.dataBuffer = data;
        request.dataLength = sizeof data;
        request.timeoutSeconds = timeoutSeconds;
        request.senseBuffer = sense;
        request.senseLength = sizeof sense;
    }

    std::uint32_t send(void* handle)
    {
        // The request record serves as both input and output: status, sense length and command
        // status are read back from it after the call, while data and sense arrive through its
        // pointers.
        std::uint32_t size = sizeof request;
        return ReveVadControlObject(handle, ControlCode::scsiRequest, Direction::fromDevice, &request, &size, nullptr,
                                    0);
    }
};


} // namespace

// Asks the class for physical drives without enumerating controllers first, so the library has to
// discover the level between by itself. The machine has three such drives, p1 on A and p2 and p3
// on B, so index 2 is the last and index 3 must end the enumeration.
TEST_F(ExportedFunctions, FirstEnumerationOfATypeDiscoversTheWayDownOnce)
{
    void* deviceClass = openClass(ObjectType::hostArray);
    std::uint32_t result = 0;
    void* firstDrive = enumerate(deviceClass, ObjectType::physicalDisk, 0, &result);
    ASSERT_EQ(result, Result::success);
    const REVEVAD_OBJECT_INFO info = objectInfo(firstDrive);
    // The unary plus passes the value of the field instead of the field itself. The assertion
    // macros take their arguments by reference, and a reference cannot be bound to a field of a
    // packed record.
    EXPECT_EQ(+info.objectType, ObjectType::physicalDisk);
    EXPECT_EQ(+info.classType, ObjectType::hostArray);
    EXPECT_EQ(+info.capabilities, 0u);
    // Counted after the first enumeration, which does the discovering. The later calls, including
    // the one past the end, must leave the count as it is.
    const int discoveries = standInMachine().discoveries;
    EXPECT_NE(enumerate(deviceClass, ObjectType::physicalDisk, 2, &result), nullptr);
    EXPECT_EQ(result, Result::success);
    enumerate(deviceClass, ObjectType::physicalDisk, 3, &result);
    EXPECT_EQ(result, Result::noMoreEntries);
    EXPECT_EQ(standInMachine().discoveries, discoveries);
}

TEST_F(ExportedFunctions, DeviceClassesAnswerForThemselves)
{
    void* deviceClass = openClass(ObjectType::hostArray);
    REVEVAD_OBJECT_INFO info{};
    // Four bytes more than the 12-byte record, so the answer is successLargerBuffer. The record
    // lies at the start of the buffer and is copied out from there.
    std::uint32_t size = 16;
    std::uint8_t buffer[16] = {};
    EXPECT_EQ(ReveVadGetObjectInfo(deviceClass, InfoCode::objectInfo, 0, buffer, &size), Result::successLargerBuffer);
    std::memcpy(&info, buffer, sizeof info);
    EXPECT_EQ(+info.objectType, ObjectType::hostArray);
    EXPECT_EQ(+info.classType, ObjectType::hostArray);
    EXPECT_EQ(+info.capabilities, 0u);
    void* found = nullptr;
    // Three ways to find nothing, with different answers: a type that cannot be enumerated and a
    // class the root does not hold give notSupported, while a negative index for a valid type
    // gives noMoreEntries, just like an index past the end.
    EXPECT_EQ(ReveVadEnumObject(deviceClass, ObjectType::none, 0, &found, nullptr, nullptr), Result::notSupported);
    EXPECT_EQ(ReveVadEnumObject(deviceClass, ObjectType::hostController, -1, &found, nullptr, nullptr),
              Result::noMoreEntries);
    EXPECT_EQ(ReveVadEnumObject(nullptr, ObjectType::hostScsi, 0, &found, nullptr, nullptr), Result::notSupported);
    // The rescan flag is only a request added to the type. It must neither change which class is
    // found nor replace the class object, so the handle is the same as before.
    EXPECT_EQ(openClass(ObjectType::hostArray | rescanFlag), deviceClass);
}

// Closing a device handle closes the device but does not end the handle. The serial number can
// still be read afterwards, and opening the handle again reaches the device once more.
TEST_F(ExportedFunctions, DeviceHandlesStayValidAfterClosingAndOpening)
{
    void* first = controller(0);
    ASSERT_NE(first, nullptr);
    const REVEVAD_OBJECT_INFO info = objectInfo(first);
    EXPECT_EQ(+info.objectType, ObjectType::hostController);
    EXPECT_EQ(+info.classType, ObjectType::hostArray);
    EXPECT_EQ(+info.capabilities, TrsimgrTest::controllerCapabilities);
    EXPECT_EQ(ReveVadCloseObject(first), Result::success);
    EXPECT_EQ(standInMachine().closes, 1);
    EXPECT_EQ(serialNumber(first), "A");
    EXPECT_EQ(ReveVadOpenObject(first, 0, nullptr, nullptr, nullptr), Result::success);
    // Still 1 after the query in between, so reading the serial number of a closed device did not
    // count as an open.
    EXPECT_EQ(standInMachine().opens, 1);
    void* out = nullptr;
    // Opening a device handle takes type 0 and no output pointer. With a type or an output pointer
    // the call is refused before it reaches the device, which is why the count of opens stays at 1
    // below.
    EXPECT_EQ(ReveVadOpenObject(first, ObjectType::logicalDisk, nullptr, nullptr, nullptr), Result::notSupported);
    EXPECT_EQ(ReveVadOpenObject(first, 0, &out, nullptr, nullptr), Result::notSupported);
    EXPECT_EQ(standInMachine().opens, 1);
}

// Indexes are never handed on to another device. With A gone and C new, A stays at index 0 and is
// reported as vanished, B stays at index 1, and C is added at index 2. A caller that stored an
// index or a handle therefore keeps meaning the same device.
TEST_F(ExportedFunctions, VanishedDeviceKeepsItsHandleAndIndex)
{
    void* a = controller(0);
    void* b = controller(1);
    standInMachine().controllers = {"B", "C"};
    openClass(ObjectType::hostArray | rescanFlag);
    std::uint32_t result = 0;
    EXPECT_EQ(enumerate(openClass(ObjectType::hostArray), ObjectType::hostController, 0, &result), a);
    EXPECT_EQ(result, Result::objectVanished);
    EXPECT_EQ(enumerate(openClass(ObjectType::hostArray), ObjectType::hostController, 1, &result), b);
    EXPECT_EQ(result, Result::success);
    void* c = enumerate(openClass(ObjectType::hostArray), ObjectType::hostController, 2, &result);
    EXPECT_EQ(result, Result::success);
    EXPECT_EQ(serialNumber(c), "C");
    // A vanished device still answers with the device it had.
    EXPECT_EQ(serialNumber(a), "A");
    // When A comes back it is recognised and takes up its old handle and index again, instead of
    // being added at index 3.
    standInMachine().controllers = {"A", "B", "C"};
    openClass(ObjectType::hostArray | rescanFlag);
    EXPECT_EQ(enumerate(openClass(ObjectType::hostArray), ObjectType::hostController, 0, &result), a);
    EXPECT_EQ(result, Result::success);
}

TEST_F(ExportedFunctions, RescanFlagOnAChildRediscoversItsSubtreeAtTheNextEnumeration)
{
    void* a = controller(0);
    std::uint32_t result = 0;
    void* firstDrive = enumerate(a, ObjectType::logicalDisk, 0, &result);
    ASSERT_EQ(result, Result::success);
    // Drive 1 is removed and drive 3 added, but the library has not been told. The next
    // enumeration still returns the first drive from what it already knows.
    standInMachine().logicalDrives["A"] = {"2", "3"};
    EXPECT_EQ(enumerate(a, ObjectType::logicalDisk, 0), firstDrive);
    // A later enumeration with the rescan flag rescans the child it returns.
    EXPECT_EQ(enumerate(openClass(ObjectType::hostArray), ObjectType::hostController | rescanFlag, 0), a);
    // The drives are now rediscovered. Index 0 is drive 1, which has vanished, index 1 is still
    // drive 2, and the new drive 3 follows at index 2.
    enumerate(a, ObjectType::logicalDisk, 0, &result);
    EXPECT_EQ(result, Result::objectVanished);
    enumerate(a, ObjectType::logicalDisk, 2, &result);
    EXPECT_EQ(result, Result::success);
}

// Destroying the root invalidates the handles of classes and devices alike, and later calls with
// them must answer invalidHandle instead of using the freed objects. The next call with a null
// handle builds a new tree, so controller(0) works again.
TEST_F(ExportedFunctions, HandlesOfADestroyedTreeAreRefused)
{
    void* a = controller(0);
    void* deviceClass = openClass(ObjectType::hostArray);
    ReveVadRoot::Destroy();
    std::uint32_t size = sizeof(REVEVAD_OBJECT_INFO);
    REVEVAD_OBJECT_INFO info{};
    EXPECT_EQ(ReveVadGetObjectInfo(a, InfoCode::objectInfo, 0, &info, &size), Result::invalidHandle);
    EXPECT_EQ(ReveVadCloseObject(deviceClass), Result::invalidHandle);
    EXPECT_NE(controller(0), nullptr);
}

// Tries codes 1 to 17 on a controller, first one byte below the minimum and then with enough room.
// The short buffer must be refused even for a code the device does not support, so the size is
// checked before support is. Only codes 1, 6, 8 and 10 succeed here.
TEST_F(ExportedFunctions, EveryInformationCodeChecksItsMinimumSize)
{
    void* a = controller(0);
    struct Case {
        std::uint32_t code;
        std::uint32_t answer;
    };
    const Case cases[] = {{1, Result::success},       {2, Result::notSupported},  {3, Result::notSupported},
                          {4, Result::notSupported},  {5, Result::notSupported},  {6, Result::success},
                          {7, Result::notSupported},  {8, Result::success},       {9, Result::notSupported},
                          {10, Result::success},      {11, Result::notSupported}, {12, Result::notSupported},
                          {13, Result::notSupported}, {14, Result::notSupported}, {15, Result::notSupported},
                          {16, Result::notSupported}, {17, Result::notSupported}};
    for (const Case& c : cases) {
        // The minimum comes from the library's own table, so the test follows a changed record
        // size without being edited. Each code listed above needs an entry for devices in that
        // table, as the result is used at once.
        const std::uint32_t minimum = findCode(CodeFamily::info, c.code, Receiver::device)->minimumSize;
        // Filled with a marker byte, so that a write past the stated size can be seen.
        std::vector<std::uint8_t> buffer(2048, 0x5A);
        std::vector<char> text(4096);
        // The report code reads its buffer as a request holding a pointer to the text area. That
        // request must be in place before the call, unlike for the other codes, which only write.
        if (c.code == InfoCode::xmlReportInfo) {
            REVEVAD_XML_REPORT_INFO request{nullptr, text.data()};
            std::memcpy(buffer.data(), &request, sizeof request);
        }
        std::uint32_t size = minimum - 1;
        EXPECT_EQ(ReveVadGetObjectInfo(a, c.code, 0, buffer.data(), &size), Result::bufferTooSmall) << c.code;
        EXPECT_EQ(size, minimum - 1) << c.code;
        // The byte at minimum - 1 is the first one beyond the size passed in. It is not compared
        // for the report code, where the request has overwritten the marker.
        if (c.code != InfoCode::xmlReportInfo) {
            EXPECT_EQ(buffer[minimum - 1], 0x5A) << c.code;
        }
        // For the report, the size counts the room for text plus 4, not the size of the request
        // record: 4096 characters of room are passed as 4100.
        size = c.code == InfoCode::xmlReportInfo ? static_cast<std::uint32_t>(text.size()) + 4 : minimum;
        EXPECT_EQ(ReveVadGetObjectInfo(a, c.code, 0, buffer.data(), &size), c.answer) << c.code;
    }
    std::uint8_t buffer[8] = {};
    std::uint32_t size = sizeof buffer;
    // Codes 0 and 18 lie just outside the range tested above and must be answered with
    // notSupported.
    EXPECT_EQ(ReveVadGetObjectInfo(a, 0, 0, buffer, &size), Result::notSupported);
    EXPECT_EQ(ReveVadGetObjectInfo(a, 18, 0, buffer, &size), Result::notSupported);
    EXPECT_EQ(standInMachine().versionSignatureSeen, versionSignature);
}

// Asks the second logical drive rather than the first, so an answer that always came from the head
// of the chain would show: drive index 1 and target 1 are expected, not 0.
TEST_F(ExportedFunctions, LaterChainNodesAnswerForTheirDrives)
{
    void* a = controller(0);
    void* secondDrive = enumerate(a, ObjectType::logicalDisk, 1);
    // Preset to 9 so that a field the library fails to fill cannot pass for a correct 0, as the
    // bus number otherwise could.
    REVEVAD_SCSI_ADDRESSING_INFO address{9, 9, 9};
    std::uint32_t size = sizeof address;
    EXPECT_EQ(ReveVadGetObjectInfo(secondDrive, InfoCode::scsiAddressingInfo, 0, &address, &size), Result::success);
    EXPECT_EQ(address.bus, 0);
    EXPECT_EQ(address.target, 1);
    REVEVAD_TOLK_INFO index{};
    size = sizeof index;
    EXPECT_EQ(ReveVadGetObjectInfo(secondDrive, InfoCode::tolkInfo, 0, &index, &size), Result::success);
    EXPECT_EQ(+index.driveIndex, 1u);
}

TEST_F(ExportedFunctions, RemoteDeviceInformationIsAskedAtMostThreeTimes)
{
    void* a = controller(0);
    struct Case {
        int failures;
        int calls;
        std::uint32_t result;
    };
    // With five failures waiting, the library gives up after the third call and reports
    // commandFailed. With two, the third call succeeds. With none, it asks once and does not
    // repeat.
    for (const Case& c : {Case{5, 3, Result::commandFailed}, Case{2, 3, Result::success}, Case{0, 1, Result::success}}) {
        standInMachine().remoteInfoFailures = c.failures;
        standInMachine().remoteInfoCalls = 0;
        REVEVAD_REMOTE_DEVICE_INFO info{};
        std::uint32_t size = sizeof info;
        EXPECT_EQ(ReveVadGetObjectInfo(a, InfoCode::remoteDeviceInfo, 0, &info, &size), c.result) << c.failures;
        EXPECT_EQ(standInMachine().remoteInfoCalls, c.calls) << c.failures;
    }
}

TEST_F(ExportedFunctions, SetCodesOfADevice)
{
    void* a = controller(0);
    std::uint8_t buffer[10] = {};
    struct Case {
        std::uint32_t code;
        std::uint32_t size;
        std::uint32_t result;
    };
    // Code 0x6001 needs 10 bytes and 0x6002 needs 2, and one byte less is refused for its size.
    // Code 0x6005 is refused by a device although its 4 bytes are enough, because that setting
    // belongs to the root.
    for (const Case& c : {Case{0x6001, 9, Result::bufferTooSmall}, Case{0x6001, 10, Result::success},
                          Case{0x6002, 1, Result::bufferTooSmall}, Case{0x6002, 2, Result::notSupported},
                          Case{0x6005, 4, Result::notSupported}}) {
        std::uint32_t size = c.size;
        EXPECT_EQ(ReveVadSetObjectInfo(a, c.code, 0, buffer, &size), c.result) << c.code << " " << c.size;
    }
    // Only the call with 10 bytes may reach the driver. The one with 9 has to be stopped before
    // it.
    EXPECT_EQ(standInMachine().newDiskRegistrations, 1);
}

TEST_F(ExportedFunctions, ControlCodesCheckTheRequestSize)
{
    void* a = controller(0);
    for (const std::uint32_t code : {ControlCode::tolkRequest, ControlCode::scsiRequest, ControlCode::csmiRequest,
                                     ControlCode::passthruRequest}) {
        const std::uint32_t minimum = findCode(CodeFamily::control, code, Receiver::device)->minimumSize;
        // A request of zeros holds null buffer pointers, which does no harm here because the size
        // is refused before the request is carried out.
        std::vector<std::uint8_t> request(minimum, 0);
        std::uint32_t size = minimum - 1;
        EXPECT_EQ(ReveVadControlObject(a, code, 1, request.data(), &size, nullptr, 0), Result::bufferTooSmall) << code;
        EXPECT_EQ(size, minimum - 1);
    }
    std::uint8_t request[64] = {};
    std::uint32_t size = sizeof request;
    EXPECT_EQ(ReveVadControlObject(a, ControlCode::systemEVRequest, 1, request, &size, nullptr, 0),
              Result::notSupported);
    EXPECT_EQ(ReveVadControlObject(a, 0x8006, 1, request, &size, nullptr, 0), Result::notSupported);
}

TEST_F(ExportedFunctions, ScsiRequestRepliesInTheCallersBuffers)
{
    void* a = controller(0);
    ScsiCall call(0);
    // Kept aside to show that the record still names the caller's own buffer after the call,
    // whatever buffer the library used while the request ran.
    std::uint8_t* const data = call.data;
    EXPECT_EQ(call.send(a), Result::success);
    EXPECT_EQ(+call.request.dataBuffer, data);
    // The last of the 36 bytes, so the whole reply must have been copied and not just its
    // beginning.
    EXPECT_EQ(call.data[35], TrsimgrTest::scsiDataByte);
    EXPECT_EQ(+call.request.scsiStatus, TrsimgrTest::scsiStatusAnswered);
    EXPECT_EQ(+call.request.commandStatus, TrsimgrTest::scsiCommandStatus);
    // The sense length goes in as the room available, 32 bytes, and comes back as the number of
    // bytes actually returned.
    EXPECT_EQ(+call.request.senseLength, sizeof TrsimgrTest::scsiSense);
    EXPECT_STREQ(reinterpret_cast<char*>(call.sense), TrsimgrTest::scsiSense);
}

TEST_F(ExportedFunctions, OtherControlRequestsReplyInTheirRecords)
{
    void* a = controller(0);
    std::uint8_t tolkData[16] = {};
    REVEVAD_TOLK_REQUEST tolk{};
    tolk.command = 0x11;
    tolk.dataBuffer = tolkData;
    tolk.dataLength = sizeof tolkData;
    // Preset to a value other than success, so the 0 expected below has to be written by the call.
    tolk.commandStatus = 99;
    std::uint32_t size = sizeof tolk;
    EXPECT_EQ(ReveVadControlObject(a, ControlCode::tolkRequest, 1, &tolk, &size, nullptr, 0), Result::success);
    EXPECT_EQ(tolkData[15], 0x11);
    EXPECT_EQ(+tolk.commandStatus, 0);

    std::uint8_t csmiBuffer[32] = {};
    REVEVAD_CSMI_REQUEST csmi{csmiBuffer, sizeof csmiBuffer, 0};
    size = sizeof csmi;
    // The direction argument carries the CSMI control code here. It comes back as the return code,
    // which shows that the whole 32-bit value reached the driver unchanged.
    EXPECT_EQ(ReveVadControlObject(a, ControlCode::csmiRequest, 0xCC770001, &csmi, &size, nullptr, 0),
              Result::success);
    EXPECT_EQ(+csmi.returnCode, 0xCC770001u);
    EXPECT_EQ(csmiBuffer[0], 0xC5);

    ScsiCall embedded(0);
    REVEVAD_PASSTHRU_REQUEST passthru{};
    passthru.targetAddress[0] = 0x40;
    // Copies the record but not the buffers: the pointers still lead into embedded, so it must
    // live until the call is over, and the data is checked there.
    passthru.scsiRequest = embedded.request;
    size = sizeof passthru;
    EXPECT_EQ(ReveVadControlObject(a, ControlCode::passthruRequest, 1, &passthru, &size, nullptr, 0), Result::success);
    EXPECT_EQ(passthru.targetAddress[0], 0x40);
    EXPECT_EQ(+passthru.scsiRequest.scsiStatus, TrsimgrTest::scsiStatusAnswered);
    EXPECT_EQ(+passthru.scsiRequest.dataBuffer, embedded.data);
    EXPECT_EQ(embedded.data[0], TrsimgrTest::scsiDataByte);
}

// A time-out of 0, of 1000 seconds and of the two highest 32-bit values all run without a worker,
// in contrast to the 1 second used in the next test.
TEST_F(ExportedFunctions, RequestsWithoutAWorkerTimeOutRunOnTheCallingThread)
{
    void* a = controller(0);
    for (const std::uint32_t timeout : {0u, 1000u, 0xFFFFFFFFu, 0xFFFFFFFEu}) {
        ScsiCall call(timeout);
        // A default thread id belongs to no running thread, so a value left over from the previous
        // round cannot satisfy the check.
        standInMachine().lastScsiThread = std::thread::id();
        EXPECT_EQ(call.send(a), Result::success) << timeout;
        EXPECT_EQ(standInMachine().lastScsiThread.load(), std::this_thread::get_id()) << timeout;
    }
}

TEST_F(ExportedFunctions, TimedOutRequestLeavesTheCallerUntouchedAndKeepsItsDevice)
{
    TrsimgrTest::SteppingClock clock;
    TrsimgrTest::ScopedClock installed(clock);
    void* a = controller(0);
    controller(1);
    // With the gate closed the SCSI command cannot finish, so the call can only end by its
    // time-out.
    standInMachine().scsiGate.close();
    ScsiCall call(1);
    EXPECT_EQ(call.send(a), Result::timedOut);
    // After a time-out the reply must not be written to the caller, who may already have released
    // the buffers. Data and status are still 0, and the sense length is still the 32 bytes passed
    // in.
    EXPECT_EQ(call.data[0], 0);
    EXPECT_EQ(+call.request.scsiStatus, 0);
    EXPECT_EQ(+call.request.senseLength, sizeof call.sense);
    // Waits until the worker really stands in the gate. Without this the rescan below could run
    // before the request has reached the device.
    ASSERT_TRUE(standInMachine().scsiGate.awaitWaiting(1));
    EXPECT_NE(standInMachine().lastScsiThread.load(), std::this_thread::get_id());

    // A rediscovery replaces both devices; the one the worker still runs on stays alive.
    openClass(ObjectType::hostArray | rescanFlag);
    EXPECT_EQ(controller(0), a);
    // Two nodes from the new discovery plus the old one the worker is using. The old node of the
    // other controller is already gone.
    EXPECT_EQ(standInMachine().liveControllerNodes, 3);
    standInMachine().scsiGate.open();
    // The worker lets go of its node at some moment after the gate opens, so the count is polled
    // rather than read once. The reply that arrives late must still not reach the caller's data.
    EXPECT_TRUE(TrsimgrTest::eventually([] { return standInMachine().liveControllerNodes == 2; }));
    EXPECT_EQ(call.data[0], 0);
}

TEST_F(ExportedFunctions, DefaultTimeOutMovesOtherRequestsToAWorker)
{
    TrsimgrTest::SteppingClock clock;
    TrsimgrTest::ScopedClock installed(clock);
    void* a = controller(0);
    std::uint32_t seconds = 5;
    std::uint32_t size = sizeof seconds;
    // The default time-out is set on the root, through the null handle, and applies to requests
    // that bring no time-out of their own, such as the query below.
    ASSERT_EQ(ReveVadSetObjectInfo(nullptr, SetCode::defaultTimeout, 0, &seconds, &size), Result::success);
    // The calling thread waits on the clock only while a worker runs its request, so a growing
    // count shows that a worker was used and an unchanged count that none was.
    const std::uint64_t waitsBefore = clock.waits();
    EXPECT_EQ(serialNumber(a), "A");
    EXPECT_GT(clock.waits(), waitsBefore);
    // A legacy command with no time-out of its own still runs on the calling thread.
    std::uint8_t data[4] = {};
    REVEVAD_TOLK_REQUEST tolk{};
    tolk.dataBuffer = data;
    tolk.dataLength = sizeof data;
    size = sizeof tolk;
    const std::uint64_t waitsBeforeTolk = clock.waits();
    EXPECT_EQ(ReveVadControlObject(a, ControlCode::tolkRequest, 1, &tolk, &size, nullptr, 0), Result::success);
    EXPECT_EQ(clock.waits(), waitsBeforeTolk);
}

namespace {

void ampersandFormatter(void*, char* text)
{
    // Both the ampersand and the sequence ]]> are forbidden in plain XML text, and the second
    // would also end a CDATA section early, so the report has to escape what a formatter returns.
    std::strcpy(text, "a & b ]]> c");
}

std::string reportOf(void* handle, std::uint32_t type, XmlTextFormatter formatter, std::uint32_t* result = nullptr)
{
    std::vector<char> text(1 << 16, '#');
    REVEVAD_XML_REPORT_INFO request{formatter, text.data()};
    // The size is the room for text plus 4, as the report code expects. The type goes in the index
    // argument, and the text ends at the zero the library writes.
    std::uint32_t size = static_cast<std::uint32_t>(text.size()) + 4;
    const std::uint32_t answer = ReveVadGetObjectInfo(handle, InfoCode::xmlReportInfo, static_cast<std::int32_t>(type),
                                                      &request, &size);
    if (result != nullptr)
        *result = answer;
    return text.data();
}

// The names of the elements of a document, depth first.
void collectNames(xmlNodePtr node, std::vector<std::string>& names, std::vector<std::string>& texts)
{
    for (xmlNodePtr child = xmlFirstElementChild(node); child != nullptr; child = xmlNextElementSibling(child)) {
        names.push_back(reinterpret_cast<const char*>(child->name));
        // Only elements without child elements give a text. For the others the content would be
        // the joined text of everything below them.
        if (xmlFirstElementChild(child) == nullptr) {
            xmlChar* content = xmlNodeGetContent(child);
            texts.push_back(reinterpret_cast<const char*>(content));
            // The content is a copy allocated by libxml2 and has to be freed here, after the
            // string has taken its own copy.
            xmlFree(content);
        }
        collectNames(child, names, texts);
    }
}

} // namespace

TEST_F(ExportedFunctions, XmlReportIsWellFormedAndNamesEveryType)
{
    std::uint32_t result = 0;
    // Asking the root for logical disks makes the report go down to that type and leave out the
    // others, so no PhysicalDisk may appear although the machine has three.
    const std::string document = reportOf(nullptr, ObjectType::logicalDisk, ampersandFormatter, &result);
    ASSERT_EQ(result, Result::success);
    // Parsing is the real check that the report is well formed. XML_PARSE_NONET keeps the parser
    // off the network.
    xmlDocPtr parsed = xmlReadMemory(document.data(), static_cast<int>(document.size()), "report.xml", nullptr,
                                     XML_PARSE_NONET);
    ASSERT_NE(parsed, nullptr) << document;
    std::vector<std::string> names;
    std::vector<std::string> texts;
    collectNames(xmlDocGetRootElement(parsed), names, texts);
    xmlFreeDoc(parsed);
    for (const char* expected : {"Root", "HostArray", "Type_0x5", "HostController", "LogicalDisk"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected << "\n" << document;
    // The parser undoes the escaping, so the formatter's text has to come back exactly as it was
    // written.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "a & b ]]> c"), texts.end()) << document;
    EXPECT_EQ(std::find(names.begin(), names.end(), "PhysicalDisk"), names.end());
}

TEST_F(ExportedFunctions, XmlReportTellsWhenItDoesNotFit)
{
    void* a = controller(0);
    const std::string full = reportOf(a, 0, nullptr);
    // The length the library reports is two more than the characters of the text. For a report of
    // 100 characters it is 102.
    const std::uint32_t length = static_cast<std::uint32_t>(full.size()) + 2;
    for (const std::uint32_t extra : {4u, 5u}) {
        std::vector<char> text(length + extra, '#');
        REVEVAD_XML_REPORT_INFO request{nullptr, text.data()};
        // Tries the sizes on either side of the limit. With 100 characters, a size of 107 leaves
        // 103 for text and succeeds, while 106 leaves 102 and is refused.
        std::uint32_t size = length + extra;
        const std::uint32_t answer = ReveVadGetObjectInfo(a, InfoCode::xmlReportInfo, 0, &request, &size);
        EXPECT_EQ(answer, extra == 5 ? Result::success : Result::bufferTooSmall);
        EXPECT_EQ(size, extra == 5 ? length : length + extra - 4);
        // Even the refused call leaves terminated text in the buffer, cut to one character less
        // than the room. In this example that is 101, so the 100 characters are still all there.
        EXPECT_EQ(std::string(text.data()), extra == 5 ? full : full.substr(0, length + extra - 5));
    }
}

TEST_F(ExportedFunctions, FindClosestFindsTheDeepestObjectAnIdentifierBegins)
{
    void* a = controller(0);
    // Enumerating the drives first puts them into the tree, where the search below can find them.
    void* secondDrive = enumerate(a, ObjectType::logicalDisk, 1);
    ReveVadRoot* root = ReveVadRoot::instance();
    // An object matches when its identifier begins the given text, and the deepest match wins.
    // Controller A matches too, but its second drive matches more of the text. In the next search
    // no drive fits, so the controller is the answer.
    ReveVadAPIInterface* found = root->findClosest("ctrl A ld 2 and more");
    EXPECT_EQ(found != nullptr ? found->handle() : nullptr, secondDrive);
    found = root->findClosest("ctrl A pd");
    EXPECT_EQ(found != nullptr ? found->handle() : nullptr, a);
    EXPECT_EQ(root->findClosest("elsewhere"), nullptr);
}
