#include "FakeLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/FilterReturn.h"
#include "interface/CacheModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/control/WriteFailPhysicalDrive.h"
#include "operations/control/WriteRefreshLogicalDrives.h"
#include "operations/control/WriteRescanPhysicalDrives.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/ModRoot.h"
#include "schema/PhysicalDrive.h"

// While the controller's virtual state holds configuration commands not yet saved, the drive
// fail and the refresh are not offered; the rescan still is.
namespace {

constexpr const char* AVAILABLE = "available";
const std::string UNSAVED =
    Interface::CacheMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_VIRTUAL_STATE_HAS_UNSAVED_COMMANDS;

template <class Operation>
std::string answerOn(const Common::shared_ptr<Core::Device>& device)
{
    Operation operation;
    const Core::FilterReturn answer = operation.GetFilter()->Apply(device);
    return answer.m_available ? AVAILABLE
                              : answer.GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON).c_str();
}

class UnsavedCommands : public TransportTest::FakeLibraryTest {
protected:
    void SetUp() override
    {
        FakeLibraryTest::SetUp();
        TransportTest::restartCache(true);
        FakeReveVad::Node& hostArray = model->addClass(2);
        model->addChild(hostArray, 0x8000);
        handle = TransportTest::enumerate(TransportTest::openClass(0x4002), 0x8000, 1).at(0);
        root = (new Schema::ModRoot)->GetSharedPtr();
        controller = Common::shared_ptr<Core::Device>(new Schema::ArrayController(handle, 0, 32, 128, "KEY"));
        root->PublishDevice(controller);
        array = Common::shared_ptr<Core::Device>(new Schema::Array(0, LogicalDriveMap(), PhysicalDriveMap(), PhysicalDriveMap(),
                                                                   PhysicalDriveMap(), PhysicalDriveMap(), PhysicalDriveMap(), {}, 0,
                                                                   false));
        controller->PublishDevice(array);
        drive = Common::shared_ptr<Core::Device>(new Schema::PhysicalDrive(0x6001, 1, Schema::PhysicalDrive::DRIVE_TYPE_DATA));
        controller->PublishDevice(drive);
    }

    // A configuration write that the virtual state holds instead of sending.
    void holdWrite()
    {
        TransportTest::TolkSend send;
        send.opcode = 0x63;
        send.direction = 2;
        send.data = FakeReveVad::Bytes(8, 0);
        send.send(handle);
    }

    IMHandle handle = 0;
    Common::shared_ptr<Core::Device> root;
    Common::shared_ptr<Core::Device> controller;
    Common::shared_ptr<Core::Device> array;
    Common::shared_ptr<Core::Device> drive;
};

TEST_F(UnsavedCommands, HoldBackTheFailAndTheRefreshButNotTheRescan)
{
    EXPECT_EQ(answerOn<Operations::WriteFailPhysicalDrive>(drive), AVAILABLE);
    // Its first test that the array fails is that it holds no logical drive.
    EXPECT_EQ(answerOn<Operations::WriteRefreshLogicalDrives>(array),
              Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    holdWrite();
    EXPECT_EQ(answerOn<Operations::WriteFailPhysicalDrive>(drive), UNSAVED);
    EXPECT_EQ(answerOn<Operations::WriteRefreshLogicalDrives>(array), UNSAVED);
    EXPECT_EQ(answerOn<Operations::WriteRescanPhysicalDrives>(controller), AVAILABLE);
}

} // namespace
