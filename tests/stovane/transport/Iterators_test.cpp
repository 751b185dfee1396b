#include "FakeLibrary.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "operations/topology/ArrayControllerIterator.h"
#include "transport/SupportedHostAdapters.h"
#include "transport/iterators/CSMIDeviceIterator.h"
#include "transport/iterators/DriveIterators.h"
#include "transport/iterators/EnumerationWalk.h"
#include "transport/iterators/HostBusAdapterIterator.h"
#include "transport/iterators/HostControllerIterator.h"
#include "transport/iterators/LogicalDriveIterator.h"
#include "transport/iterators/RemoteDeviceIterator.h"

#include <algorithm>
#include <iterator>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace TransportTest;
using FakeReveVad::Bytes;
using FakeReveVad::Node;

std::vector<IMHandle> listed(const IMHandleIterator& iterator)
{
    return std::vector<IMHandle>(iterator.begin(), iterator.end());
}

ReveVad::REVEVAD_HOST_DEVICE_INFO hostRecord(std::uint32_t busType, std::uint32_t boardId = 0, const char* name = "")
{
    ReveVad::REVEVAD_HOST_DEVICE_INFO record{};
    record.busType = busType;
    record.boardId = boardId;
    std::strncpy(record.serialNumber, name, sizeof record.serialNumber);
    return record;
}

class Iterators : public FakeLibraryTest {
protected:
    std::vector<std::string> functions() const
    {
        std::vector<std::string> names;
        for (const FakeReveVad::Call& call : model->calls) {
            names.push_back(call.function);
        }
        return names;
    }

    // A host controller of the class answering its host-device record.
    Node& hostController(Node& parent, const ReveVad::REVEVAD_HOST_DEVICE_INFO& record)
    {
        Node& node = model->addChild(parent, 0x8000);
        model->setInfo(node, 1, record);
        return node;
    }
};

TEST_F(Iterators, AnUninitialisedLibraryIsNeverOpenedOrEnumerated)
{
    model->addClass(1);
    model->initStatus = 0x80000003;
    EXPECT_EQ(HostBusAdapterIterator().size(), 0U);
    EXPECT_EQ(ArrayControllerIterator().size(), 0U);
    EXPECT_EQ(HostControllerIterator().size(), 0U);
    EXPECT_EQ(CSMIDeviceIterator(1).size(), 0U);
    EXPECT_EQ(RemoteDeviceIterator(1).size(), 0U);
    for (const std::string& function : functions()) {
        EXPECT_EQ(function, "ReveVadInitStatus");
    }
    model->calls.clear();
    EXPECT_EQ(PhysicalDriveIterator(1).size(), 0U);
    EXPECT_EQ(model->count("ReveVadOpenObject"), 2U) << "the drive walks ask for their rescans first";
    EXPECT_EQ(model->count("ReveVadCloseObject"), 2U);
    EXPECT_EQ(model->count("ReveVadEnumObject"), 0U);
}

TEST_F(Iterators, HostBusAdaptersAreTheFibreChannelControllersWithBothRecords)
{
    Node& fibre = model->addClass(1);
    ReveVad::REVEVAD_FIBRE_DEVICE_INFO port{};
    port.portOwner = 2;
    Node& first = hostController(fibre, hostRecord(2));
    model->setInfo(first, 2, port);
    model->addFailingIndex(fibre, 0x8000, 0x80000007);
    Node& third = hostController(fibre, hostRecord(2, 7));
    model->setInfo(third, 2, port);
    Node& withoutPort = hostController(fibre, hostRecord(2));
    HostBusAdapterIterator iterator;
    EXPECT_EQ(listed(iterator), (std::vector<IMHandle>{handleOf(first), handleOf(third)}));
    EXPECT_EQ(iterator.getFibreDeviceInfo(handleOf(third)).portOwner, 2);
    EXPECT_EQ(iterator.getHostDeviceInfo(handleOf(third)).boardId, 7U);
    EXPECT_EQ(iterator.getFibreDeviceInfo(handleOf(withoutPort)).portOwner, 0);
    EXPECT_EQ(iterator.getHostDeviceInfo(handleOf(withoutPort)).busType, 0U);
    EXPECT_EQ(iterator.size(), 2U);
    EXPECT_EQ(model->count("ReveVadCloseObject"), 1U);
    EXPECT_EQ(model->calls.back().function, "ReveVadCloseObject");
}

TEST_F(Iterators, AnEmptyClassIsClosedOnceAndAnUnknownClassEndsAtTheRoot)
{
    model->addClass(1);
    EXPECT_EQ(HostBusAdapterIterator().size(), 0U);
    EXPECT_EQ(model->count("ReveVadCloseObject"), 1U);
    model->calls.clear();
    EXPECT_EQ(HostControllerIterator().size(), 0U);
    EXPECT_EQ(model->count("ReveVadEnumObject"), 1U) << "the root answers 'not supported', which ends the walk";
    EXPECT_EQ(model->count("ReveVadCloseObject"), 1U);
}

TEST_F(Iterators, AWalkEndsOnAnInvalidHandleOrAnUnsupportedTypeAndAtTheIndexBound)
{
    EXPECT_EQ(CSMIDeviceIterator(0xBAD).size(), 0U);
    Node& adapter = model->addClass(3);
    EXPECT_EQ(CSMIDeviceIterator(handleOf(adapter)).size(), 0U);
    EXPECT_EQ(model->count("ReveVadEnumObject"), 1U);
    for (int index = 0; index < EnumerationWalk::MAX_INDEX + 10; ++index) {
        model->addFailingIndex(adapter, 0x800E, 0x80000007);
    }
    model->calls.clear();
    EXPECT_EQ(CSMIDeviceIterator(handleOf(adapter)).size(), 0U);
    EXPECT_EQ(model->count("ReveVadEnumObject"), static_cast<std::size_t>(EnumerationWalk::MAX_INDEX));
}

TEST_F(Iterators, CsmiDevicesKeepTheirRearrangedAddressing)
{
    Node& adapter = model->addClass(3);
    Node& behindExpander = model->addChild(adapter, 0x800E);
    Node& direct = model->addChild(adapter, 0x800E);
    Node& unreadable = model->addChild(adapter, 0x800E);
    ReveVad::REVEVAD_CSMI_DEVICE_INFO record{0x10, 4, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}, 6,
                                             {0x0A, 0, 0, 0, 0, 0, 0, 0}, 9};
    model->setInfo(behindExpander, 17, record);
    model->setInfo(direct, 17, ReveVad::REVEVAD_CSMI_DEVICE_INFO{0x0D, 1, {}, 0, {}, 2});
    model->setInfo(unreadable, 17, record, 0x80000009);
    CSMIDeviceIterator iterator(handleOf(adapter));
    EXPECT_EQ(listed(iterator), (std::vector<IMHandle>{handleOf(behindExpander), handleOf(direct)}));
    const IMHandle device = handleOf(behindExpander);
    EXPECT_EQ(iterator.getDeviceType(device), 0x10);
    EXPECT_EQ(iterator.getPortIdentifier(device), 4);
    EXPECT_EQ(iterator.getExpanderPortIdentifier(device), 6);
    EXPECT_EQ(iterator.getPhyIndex(device), 9);
    EXPECT_EQ(iterator.getWWID(device), "0123456789ABCDEF");
    EXPECT_EQ(iterator.getExpanderWWID(device), "0A00000000000000");
    EXPECT_EQ(iterator.getExpanderWWID(handleOf(direct)), "0000000000000000");
    EXPECT_EQ(iterator.getExpanderPortIdentifier(handleOf(direct)), 0);
    EXPECT_EQ(iterator.getDeviceType(handleOf(unreadable)), 0);
    EXPECT_EQ(iterator.getWWID(handleOf(unreadable)), "");
    std::uint8_t bytes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    iterator.getWWIDBytes(handleOf(unreadable), bytes);
    EXPECT_EQ(bytes[0], 1);
    iterator.getWWIDBytes(device, bytes);
    EXPECT_EQ(bytes[7], 0xEF);
    EXPECT_EQ(model->count("ReveVadCloseObject"), 0U);
}

TEST_F(Iterators, ArrayControllersArePciControllersThatCompleteTheParametersRead)
{
    Node& hostArray = model->addClass(2);
    Bytes parameters(512);
    std::memcpy(&parameters[140], "ABC", 3);
    Node& first = hostController(hostArray, hostRecord(2));
    first.tolkReplies[0x64] = {0, parameters, 0, 0};
    Node& failing = hostController(hostArray, hostRecord(2));
    failing.tolkReplies[0x64] = {0x80000009, {}, 0, 0};
    Node& unnamed = hostController(hostArray, hostRecord(2, 0x1234));
    unnamed.tolkReplies[0x64] = {0, Bytes(512), 0, 0};
    Node& eisa = hostController(hostArray, hostRecord(1));
    Bytes unterminated(512, 'Z');
    Node& longName = hostController(hostArray, hostRecord(2));
    longName.tolkReplies[0x64] = {0, unterminated, 0, 0};
    ArrayControllerIterator iterator;
    EXPECT_EQ(listed(iterator),
              (std::vector<IMHandle>{handleOf(first), handleOf(unnamed), handleOf(longName)}));
    EXPECT_EQ(iterator.getName(handleOf(first)), "ABC");
    EXPECT_EQ(iterator.getName(handleOf(unnamed)), "");
    EXPECT_EQ(iterator.getName(handleOf(longName)), std::string(372, 'Z'));
    EXPECT_EQ(iterator.getHostDeviceInfo(handleOf(unnamed)).boardId, 0x1234U);
    EXPECT_EQ(iterator.getName(handleOf(failing)), "");
    EXPECT_EQ(iterator.getHostDeviceInfo(handleOf(failing)).busType, 0U);
    for (const FakeReveVad::Call& call : model->calls) {
        EXPECT_FALSE(call.function == "ReveVadControlObject" && call.handle == &eisa);
    }
}

TEST_F(Iterators, HostControllersAreTheSupportedPciAdapters)
{
    using namespace SupportedHostAdapters;
    Node& hostScsi = model->addClass(3);
    Node& first = hostController(hostScsi, hostRecord(2, FIRST_SUBSYSTEM_ID, "Adapter One"));
    hostController(hostScsi, hostRecord(2, FIRST_SUBSYSTEM_ID - 1));
    Node& last = hostController(hostScsi, hostRecord(2, LAST_SUBSYSTEM_ID));
    hostController(hostScsi, hostRecord(2, LAST_SUBSYSTEM_ID + 1));
    hostController(hostScsi, hostRecord(1, FIRST_SUBSYSTEM_ID));
    HostControllerIterator iterator;
    EXPECT_EQ(listed(iterator), (std::vector<IMHandle>{handleOf(first), handleOf(last)}));
    EXPECT_EQ(iterator.getName(handleOf(first)), "Adapter One");
    EXPECT_EQ(iterator.getName(handleOf(last)), "");
    EXPECT_EQ(iterator.getHostDeviceInfo(0xFACE).busType, 0U);
    EXPECT_EQ(&iterator.getHostDeviceInfo(0xFACE), &iterator.getHostDeviceInfo(0xFACE));
    EXPECT_EQ(iterator.size(), 2U);
}

ReveVad::REVEVAD_DRIVE_INFO driveRecord(bool remote, std::uint16_t flags = 0, const char* node = "/dev/sda")
{
    ReveVad::REVEVAD_DRIVE_INFO record{};
    std::memcpy(record.deviceNode, node, std::min(std::strlen(node), sizeof record.deviceNode));
    record.deviceNodeEnd = flags;
    for (std::uint8_t index = 0; index < 16; ++index) {
        record.vpd83Id[index] = static_cast<std::uint8_t>(index * 0x11);
    }
    record.externalFlag = remote ? 1 : 0;
    return record;
}

class LogicalDrives : public Iterators {
protected:
    void SetUp() override
    {
        Iterators::SetUp();
        controller = &model->addClass(2);
        local = &addDrive(0x8003, driveRecord(false, 0x0003), 0x00010002);
        remote = &addDrive(0x8003, driveRecord(true, 0x0002, "/dev/sdb123456789012345678"), 5);
    }

    Node& addDrive(std::uint32_t type, const ReveVad::REVEVAD_DRIVE_INFO& record, std::uint32_t number)
    {
        Node& drive = model->addChild(*controller, type);
        model->setInfo(drive, 7, record);
        model->setInfo(drive, 11, ReveVad::REVEVAD_TOLK_INFO{number});
        return drive;
    }

    Node* controller = nullptr;
    Node* local = nullptr;
    Node* remote = nullptr;
};

TEST_F(LogicalDrives, WithoutTheRequestedTypeTheWalkCoversAllLogicalDrives)
{
    LocalLogicalDriveIterator locals(handleOf(*controller));
    RemoteLogicalDriveIterator remotes(handleOf(*controller));
    LogicalDriveIterator all(handleOf(*controller));
    EXPECT_EQ(listed(locals), (std::vector<IMHandle>{handleOf(*local)}));
    EXPECT_EQ(listed(remotes), (std::vector<IMHandle>{handleOf(*remote)}));
    EXPECT_EQ(all.size(), 2U);
}

TEST_F(LogicalDrives, KeepWhatTheDiscoveriesNeed)
{
    LogicalDriveIterator all(handleOf(*controller));
    const IMHandle first = handleOf(*local);
    EXPECT_EQ(all.getVolumeNumber(first), 2);
    EXPECT_EQ(all.getInUse(first), 1);
    EXPECT_EQ(all.getAccessName(first), "/dev/sda");
    EXPECT_EQ(all.getUniqueId(first), "00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ(all.getEnclosureProductId(first), std::string(16, '\0'));
    EXPECT_EQ(all.getEnclosureWWID(first), "0000000000000000");
    EXPECT_FALSE(all.getIsRemote(first));
    const IMHandle second = handleOf(*remote);
    EXPECT_EQ(all.getInUse(second), 0);
    EXPECT_EQ(all.getAccessName(second).size(), 24U);
    EXPECT_TRUE(all.getIsRemote(second));
    for (const IMHandle handle : {first, second}) {
        EXPECT_EQ(all.getBusId(handle) + all.getTargetId(handle) + all.getLunId(handle) + all.getDiskId(handle), "");
    }
    EXPECT_EQ(all.getVolumeNumber(0xFEED), 0);
    EXPECT_EQ(all.size(), 2U);
}

// Before, the flags beside the node said only whether the drive is in use.
TEST_F(LogicalDrives, TheFlagsSayWhetherADiskTheSearchAskedDidNotAnswer)
{
    struct Case {
        std::uint16_t flags;
        bool unanswered;
        bool timedOut;
        bool cutShort;
    };
    const Case cases[] = {{0x0003, false, false, false}, {0x0004, true, false, false}, {0x000C, true, true, false},
                          {0x0008, false, false, false}, {0x0024, true, false, true}, {0x0020, false, false, false}};
    std::vector<IMHandle> handles;
    for (const Case& c : cases)
        handles.push_back(handleOf(addDrive(0x8003, driveRecord(false, c.flags, ""), 7)));
    LogicalDriveIterator all(handleOf(*controller));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_EQ(all.getDiskUnanswered(handles[index]), cases[index].unanswered) << cases[index].flags;
        EXPECT_EQ(all.getDiskTimedOut(handles[index]), cases[index].timedOut) << cases[index].flags;
        EXPECT_EQ(all.getDiskCutShort(handles[index]), cases[index].cutShort) << cases[index].flags;
    }
}

TEST_F(LogicalDrives, AProbeThatEndsListsNothingAndAVanishedFirstDriveIsSkipped)
{
    Node& empty = model->addClass(1);
    empty.children[0x8009];
    EXPECT_EQ(LocalLogicalDriveIterator(handleOf(empty)).size(), 0U);
    EXPECT_EQ(model->count("ReveVadEnumObject"), 1U);

    controller->children[0x8003][0].second = 0x80000007;
    model->calls.clear();
    LogicalDriveIterator all(handleOf(*controller));
    EXPECT_EQ(listed(all), (std::vector<IMHandle>{handleOf(*remote)}));
    EXPECT_EQ(model->count("ReveVadEnumObject"), 3U);
}

TEST_F(LogicalDrives, AParentWithNoLogicalDrivesAtAllEndsTheWalk)
{
    Node& adapter = model->addClass(3);
    EXPECT_EQ(RemoteLogicalDriveIterator(handleOf(adapter)).size(), 0U);
    EXPECT_EQ(model->count("ReveVadEnumObject"), 2U) << "the requested type, then all logical drives, once each";
}

TEST_F(Iterators, DrivesKeepTheirIndexAndRemoteDevicesTheirRecord)
{
    Node& controller = model->addClass(2);
    Node& drive = model->addChild(controller, 0x8005);
    model->setInfo(drive, 11, ReveVad::REVEVAD_TOLK_INFO{4});
    Node& twin = model->addChild(controller, 0x8005);
    model->setInfo(twin, 11, ReveVad::REVEVAD_TOLK_INFO{4});
    Node& unreadable = model->addChild(controller, 0x8005);
    Node& tape = model->addChild(controller, 0x8007);
    model->setInfo(tape, 11, ReveVad::REVEVAD_TOLK_INFO{9});
    PhysicalDriveIterator drives(handleOf(controller));
    EXPECT_EQ(listed(drives), (std::vector<IMHandle>{handleOf(drive), handleOf(twin)}));
    EXPECT_EQ(drives.getInfo(handleOf(twin)).driveIndex, 4U);
    EXPECT_EQ(drives.getInfo(handleOf(unreadable)).driveIndex, 0U);
    EXPECT_EQ(drives.size(), 2U);
    TapeDriveIterator tapes(handleOf(controller));
    EXPECT_EQ(tapes.getInfo(handleOf(tape)).driveIndex, 9U);

    ReveVad::REVEVAD_REMOTE_DEVICE_INFO box{};
    box.deviceType = 12;
    std::memcpy(box.productId, "ARRAY CONTROLLER", 16);
    Node& excluded = model->addChild(controller, 0x8001);
    model->setInfo(excluded, 6, box);
    box.productId[15] = '\0';
    Node& storageSystem = model->addChild(controller, 0x8001);
    model->setInfo(storageSystem, 6, box);
    box.deviceType = 13;
    model->setInfo(model->addChild(controller, 0x8001), 6, box);
    model->calls.clear();
    RemoteDeviceIterator remotes(handleOf(controller));
    EXPECT_EQ(listed(remotes), (std::vector<IMHandle>{handleOf(storageSystem)}));
    EXPECT_EQ(remotes.getInfo(handleOf(storageSystem)).deviceType, 12);
    EXPECT_EQ(model->count("ReveVadOpenObject") + model->count("ReveVadCloseObject"), 0U);
    EXPECT_EQ(model->calls[1].code, 0xC001U);
}

} // namespace
