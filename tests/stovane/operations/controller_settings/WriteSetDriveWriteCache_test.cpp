/*
 * Checks the operation that switches the drive write cache by reading the controller's parameter
 * record, changing one bit and sending the record back. The fixture's run builds and performs the
 * operation, and the tests then look at the stub's log to see which commands went out and with
 * which bytes. Failed or short reads and bad values must leave the log without a write. The
 * capability and filter tests build a new tree for each case, because there the answer depends on
 * what the controller has published.
 */
#include "operations/controller_settings/WriteSetDriveWriteCache.h"

#include <string>
#include <vector>

#include "payload_layouts/ControllerLayouts.h"
#include "core/Capability.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"
#include "tests/stovane/operations/ReadsTree.h"

#include <gtest/gtest.h>

namespace {

namespace Cache = Interface::ConfigMod::ArrayController;
namespace Cap = Interface::MAVEMod::Capability;
namespace Status = Interface::MAVEMod::OperationReturn;
using ReadsTest::CONTROLLER_HANDLE;

// The stub's replies and its log are both keyed by these opcodes.
constexpr std::uint8_t SENSE_PARAMETERS = 0x64;
constexpr std::uint8_t SET_PARAMETERS = 0x63;
constexpr std::size_t DRIVE_FLAGS = 125;

class SetDriveWriteCache : public ::testing::Test {
protected:
    // Everything but the flags is the same from call to call, so the record before and the one
    // expected after differ in that byte alone. The non-zero priority and name byte make a write
    // that loses the rest of the record fail, which an all-zero record would not reveal.
    static CONTROLLER_PARAMETERS parametersWith(std::uint8_t flags)
    {
        CONTROLLER_PARAMETERS parameters{};
        parameters.bDriveConfigurationFlags = flags;
        parameters.bRebuildPriority = 0x40;
        parameters.sHardwareName[0] = 'B';
        return parameters;
    }

    // A null value leaves the argument out. Each run uses a new operation, so an argument set in
    // one case can't reach the next.
    Core::OperationReturn run(const char* value)
    {
        auto* operation = new Operations::WriteSetDriveWriteCache;
        if (value != nullptr) {
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET, Core::Attribute(Common::string(Cache::ATTR_NAME_DRIVE_WRITE_CACHE), Core::AttributeValue(value))));
        }
        return ReadsTest::perform(*tree.controller, operation);
    }

    ReadsTest::ControllerStub stub;
    ReadsTest::ControllerTree tree;
};

// Only bit 0 of the drive flags changes, also when it already has the wanted value; every
// other byte goes back as read.
TEST_F(SetDriveWriteCache, OnlyTheDriveCacheBitChanges)
{
    struct Case {
        const char* value;
        std::uint8_t before;
        std::uint8_t after;
    };
    // Enabling sets bit 0: 0x80 | 0x01 = 0x81. Disabling clears it: 0xC1 & 0xFE = 0xC0, with the
    // two top bits kept. In the second and fourth cases the byte is already right, and the write
    // is expected all the same.
    const Case cases[] = {{Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED, 0x80, 0x81},
                          {Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED, 0x41, 0x41},
                          {Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED, 0xC1, 0xC0},
                          {Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED, 0x00, 0x00}};
    for (const Case& item : cases) {
        // The opcode check below expects exactly one read and one write, so the previous case's
        // commands have to go first.
        stub.tolk.clear();
        // Replaces the reply of the previous case, as handle and opcode are the same.
        stub.answer(CONTROLLER_HANDLE, SENSE_PARAMETERS, ReadsTest::bytesOf(parametersWith(item.before)));
        ASSERT_TRUE(run(item.value).IsSuccess());
        // Fatal on purpose: without a write, the index [0] below would reach into an empty list.
        ASSERT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{SENSE_PARAMETERS, SET_PARAMETERS}));
        // The whole record is compared. The message prints the flags as an int because a
        // std::uint8_t would be streamed as a character.
        EXPECT_EQ(stub.sentWith(SET_PARAMETERS)[0].data, ReadsTest::bytesOf(parametersWith(item.after)))
            << item.value << " " << int(item.before);
    }
}

// No value, or a value that is neither word, is refused before anything is sent.
TEST_F(SetDriveWriteCache, MissingOrUnknownValueWritesNothing)
{
    // The value to pass, null for no argument, and the status expected in the result.
    struct Case {
        const char* value;
        const char* status;
    };
    // The value must match one of the two full names. The word "enable" and the name ending in _ON
    // are near misses and count as invalid, not as missing.
    const Case cases[] = {{nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
                          {"", Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
                          {"enable", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
                          {"ATTR_VALUE_DRIVE_WRITE_CACHE_ON", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID}};
    for (const Case& item : cases) {
        const Core::OperationReturn result = run(item.value);
        EXPECT_EQ(std::string(result.GetValueFor(Status::ATTR_NAME_STATUS).c_str()), item.status);
        // Both kinds of refusal name the argument at fault.
        EXPECT_EQ(std::string(result.GetValueFor(Status::ATTR_NAME_ARGUMENT_NAME).c_str()), Cache::ATTR_NAME_DRIVE_WRITE_CACHE);
    }
    // The log isn't cleared inside the loop, so this single check covers all the cases.
    EXPECT_TRUE(stub.tolk.empty());
}

TEST_F(SetDriveWriteCache, FailedReadWritesNothing)
{
    // Without the current record there is nothing to change a bit in, so a failed read must end
    // the operation with an error and no write.
    stub.fail(CONTROLLER_HANDLE, SENSE_PARAMETERS);
    EXPECT_FALSE(run(Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED).IsSuccess());
    EXPECT_TRUE(stub.sentWith(SET_PARAMETERS).empty());
}

// The rest of a short record would go back as zeros.
TEST_F(SetDriveWriteCache, ShortReadWritesNothing)
{
    // The reply does arrive, but the underrun must count as a failure even though the read itself
    // was answered.
    stub.answer(CONTROLLER_HANDLE, SENSE_PARAMETERS, ReadsTest::StubReply::underrun(DRIVE_FLAGS + 1));
    EXPECT_FALSE(run(Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED).IsSuccess());
    EXPECT_TRUE(stub.sentWith(SET_PARAMETERS).empty());
}

TEST_F(SetDriveWriteCache, CapabilityMarksTheCurrentSetting)
{
    // The published setting, null for none, and the marks expected on the instances, in the order
    // enabled, disabled.
    struct Case {
        const char* attribute;
        std::vector<std::string> marks;
    };
    // Disabled is the default whatever is published. The current mark follows the published
    // setting, and without one disabled counts as current too, so its mark reads "default current"
    // in the first case as in the last.
    const Case cases[] = {{nullptr, {"", "default current"}},
                          {Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED, {"current", "default"}},
                          {Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED, {"", "default current"}}};
    for (const Case& item : cases) {
        // A new tree for each case, so a setting published for one doesn't remain for the next,
        // above all for the case that needs none.
        ReadsTest::ControllerTree device;
        if (item.attribute != nullptr) {
            ReadsTest::publish(*device.controller, Cache::ATTR_NAME_DRIVE_WRITE_CACHE, item.attribute);
        }
        // The operation is a temporary and is gone after this statement; the shared pointer keeps
        // the capability tree for the checks below.
        const Common::shared_ptr<Core::Capability> root = Operations::WriteSetDriveWriteCache().GetCapability(device.controller);
        const Common::shared_ptr<Core::Capability> argument = *root->BeginCapability();
        EXPECT_EQ(std::string(argument->GetValueFor(Cap::ATTR_NAME_ATTRIBUTE_NAME).c_str()), Cache::ATTR_NAME_DRIVE_WRITE_CACHE);
        std::vector<std::string> values;
        std::vector<std::string> marks;
        for (auto instance = argument->BeginCapability(); instance != argument->EndCapability(); ++instance) {
            values.push_back((*instance)->GetValueFor(Cache::ATTR_NAME_DRIVE_WRITE_CACHE).c_str());
            // Builds the text in a fixed order, default before current, with a space only when
            // both are there, so it can be compared with the table.
            std::string mark = (*instance)->HasAttribute(Cap::ATTR_NAME_DEFAULT_VALUE) ? "default" : "";
            if ((*instance)->HasAttribute(Cap::ATTR_NAME_CURRENT_VALUE)) {
                mark += mark.empty() ? "current" : " current";
            }
            marks.push_back(mark);
        }
        // Fixes the order of the instances, which the comparison of the marks by position depends
        // on.
        EXPECT_EQ(values, (std::vector<std::string>{Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED, Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED}));
        EXPECT_EQ(marks, item.marks);
    }
}

// The shared controller filters answer first; a good, configured controller without the
// setting is not applicable.
TEST(SetDriveWriteCacheFilter, SharedFiltersThenTheSetting)
{
    namespace Reason = Interface::MAVEMod::UnavailableOperationReason;
    namespace StorageReason = Interface::StorageMod::UnavailableOperationReason;
    namespace Controller = Interface::StorageMod::ArrayController;
    // The flags say which preconditions the tree fulfils, setting is the published cache setting
    // or null, and answer is the expected reason, empty for available.
    struct Case {
        bool statusOk;
        bool configured;
        const char* setting;
        const char* answer;
    };
    // Each of the first three cases breaks one condition and the last breaks none. The first two
    // have a setting published, so their reasons can't come from its absence.
    const Case cases[] = {
        {false, true, Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED, StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
        {true, false, Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED, StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED},
        {true, true, nullptr, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
        {true, true, Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED, ""},
    };
    for (const Case& item : cases) {
        ReadsTest::DriveTree tree;
        // A bad status is represented by publishing none at all, which the filter must treat as
        // not OK.
        if (item.statusOk) {
            ReadsTest::publish(*tree.controller, Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK);
        }
        // A configured controller here has a logical drive count of 1 and a physical drive with a
        // good status.
        if (item.configured) {
            ReadsTest::publish(*tree.controller, Interface::StorageMod::StorageSystem::ATTR_NAME_LOGICAL_DRIVE_COUNT, "1");
            ReadsTest::publish(*tree.addPhysicalDrive(0, 0x4300), Interface::StorageMod::PhysicalDrive::ATTR_NAME_STATUS,
                               Interface::StorageMod::PhysicalDrive::ATTR_VALUE_STATUS_OK);
        }
        if (item.setting != nullptr) {
            ReadsTest::publish(*tree.controller, Cache::ATTR_NAME_DRIVE_WRITE_CACHE, item.setting);
        }
        Operations::WriteSetDriveWriteCache operation;
        const Core::FilterReturn answer = operation.GetFilter()->Apply(tree.controller);
        // Availability must agree with the reason: the filter accepts the controller exactly when
        // the table holds no answer text.
        EXPECT_EQ(answer.m_available, std::string(item.answer).empty()) << item.answer;
        EXPECT_EQ(std::string(answer.GetValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON).c_str()), item.answer);
    }
}

}  // namespace
