#include "DriveControlTree.h"

#include <gtest/gtest.h>

#include "commands/ControllerCommand.h"
#include "commands/ScsiBasicCommands.h"
#include "commands/TolkTraits.h"
#include "interface/DriveControlNames.h"
#include "operations/control/ReadSCSICommand.h"
#include "operations/control/ReadTOLKCommand.h"
#include "operations/control/WriteSCSICommand.h"
#include "operations/control/WriteTOLKCommand.h"

namespace {

using namespace DriveControlTest;

namespace DeviceNames = Interface::StorageMod::Device;
namespace Reason = Interface::StorageMod::UnavailableOperationReason;

constexpr std::uint8_t IDENTIFY_CONTROLLER = 0x11;

using IdentifyController = SenseControllerCommand<IdentifyControllerTrait>;

template <class Value>
void setCommand(Core::DeviceOperation& operation, const char* name, const Value& value)
{
    operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                          Core::Attribute(Common::string(name), Core::AttributeValue(value))));
}

Core::OperationReturn run(Core::Device& device, Core::DeviceOperation* operation) { return ReadsTest::perform(device, operation); }

TEST(RawCommandOperations, WithoutTheCommandNothingIsSent)
{
    DriveControlTree tree;
    struct Case {
        Core::DeviceOperation* operation;
        const char* argument;
    };
    const Case cases[] = {
        {new Operations::ReadTOLKCommand, DeviceNames::ATTR_NAME_TOLK_COMMAND},
        {new Operations::WriteTOLKCommand, DeviceNames::ATTR_NAME_TOLK_COMMAND},
        {new Operations::ReadSCSICommand, DeviceNames::ATTR_NAME_SCSI_COMMAND},
        {new Operations::WriteSCSICommand, DeviceNames::ATTR_NAME_SCSI_COMMAND},
    };
    for (const Case& c : cases) {
        const Core::OperationReturn result = run(*tree.tree.controller, c.operation);
        EXPECT_EQ(statusOf(result), Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
        EXPECT_EQ(text(result, Result::ATTR_NAME_ARGUMENT_NAME), c.argument);
    }
    EXPECT_TRUE(tree.stub.tolk.empty());
    EXPECT_TRUE(tree.stub.scsiSent.empty());
}

// Only a non-null pointer typed exactly as the command base class is taken.
TEST(RawCommandOperations, AnArgumentThatIsNoBaseCommandPointerIsInvalid)
{
    IdentifyController identify;
    TolkCommand* const none = nullptr;
    const std::vector<std::function<void(Core::DeviceOperation&)>> arguments = {
        [](Core::DeviceOperation& op) { setCommand(op, DeviceNames::ATTR_NAME_TOLK_COMMAND, "identify"); },
        [&](Core::DeviceOperation& op) { setCommand(op, DeviceNames::ATTR_NAME_TOLK_COMMAND, &identify); },
        [&](Core::DeviceOperation& op) { setCommand(op, DeviceNames::ATTR_NAME_TOLK_COMMAND, none); },
        [](Core::DeviceOperation& op) { setCommand(op, DeviceNames::ATTR_NAME_TOLK_COMMAND, 17U); },
    };
    for (std::size_t n = 0; n < arguments.size(); ++n) {
        DriveControlTree tree;
        auto* operation = new Operations::WriteTOLKCommand;
        arguments[n](*operation);
        const Core::OperationReturn result = run(*tree.tree.controller, operation);
        EXPECT_EQ(statusOf(result), Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID) << n;
        EXPECT_EQ(text(result, Result::ATTR_NAME_ARGUMENT_NAME), DeviceNames::ATTR_NAME_TOLK_COMMAND) << n;
        EXPECT_TRUE(tree.stub.tolk.empty()) << n;
    }
}

TEST(RawCommandOperations, TheCommandTravelsAndCarriesItsReplyBack)
{
    DriveControlTree tree;
    ReadsTest::Bytes reply(512, 0);
    reply[0] = 0x5A;
    reply[511] = 0xA5;
    tree.stub.answer(ReadsTest::CONTROLLER_HANDLE, IDENTIFY_CONTROLLER, reply);
    IdentifyController identify;
    auto* operation = new Operations::ReadTOLKCommand;
    setCommand(*operation, DeviceNames::ATTR_NAME_TOLK_COMMAND, static_cast<TolkCommand*>(&identify));
    const Core::OperationReturn result = run(*tree.tree.controller, operation);
    // Beside what every perform adds, only the status.
    std::map<std::string, std::string> published = ReadsTest::attributesOf(result);
    published.erase(Result::ATTR_NAME_OPERATION_NAME);
    published.erase(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID);
    EXPECT_EQ(published, (std::map<std::string, std::string>{{Result::ATTR_NAME_STATUS, Result::ATTR_VALUE_STATUS_SUCCESS}}));
    EXPECT_EQ(tree.stub.opcodes(), std::vector<std::uint8_t>{IDENTIFY_CONTROLLER});
    EXPECT_EQ(identify.data()[0], 0x5A);
    EXPECT_EQ(identify.data()[511], 0xA5);
}

TEST(RawCommandOperations, AFailedSendIsReportedAndKeptInTheCommand)
{
    struct Case {
        ReadsTest::StubReply reply;
        const char* lowLevel;
        const char* senseKey;
    };
    const Case cases[] = {
        {ReadsTest::StubReply::transportFailure(0xFFFFFFFE), "-2", ""},
        {ReadsTest::StubReply::checkCondition(5, 0x24), "", "5"},
    };
    for (const Case& c : cases) {
        DriveControlTree tree;
        tree.stub.answer(ReadsTest::CONTROLLER_HANDLE, IDENTIFY_CONTROLLER, c.reply);
        IdentifyController identify;
        auto* operation = new Operations::WriteTOLKCommand;
        setCommand(*operation, DeviceNames::ATTR_NAME_TOLK_COMMAND, static_cast<TolkCommand*>(&identify));
        const Core::OperationReturn result = run(*tree.tree.controller, operation);
        EXPECT_NE(statusOf(result), Result::ATTR_VALUE_STATUS_SUCCESS);
        EXPECT_EQ(text(result, Result::ATTR_NAME_LOW_LEVEL_STATUS), c.lowLevel);
        EXPECT_EQ(text(result, Result::ATTR_NAME_SCSI_SENSE_KEY), c.senseKey);
        EXPECT_EQ(result.HasAttribute(Result::ATTR_NAME_SCSI_ASC), *c.senseKey != '\0');
        EXPECT_TRUE(identify.getLowLevelStatus() != 0 || identify.getSenseKey() != 0);
    }
}

TEST(RawCommandOperations, AScsiCommandGoesThroughTheDevicesScsiInterface)
{
    DriveControlTree tree;
    tree.stub.scsi = [](IMHandle, const ReadsTest::Bytes& cdb) -> std::optional<ReadsTest::StubReply> {
        if (cdb.at(0) == 0x00) {
            return ReadsTest::StubReply::checkCondition(2, 0x3A);
        }
        return std::nullopt;
    };
    TestUnitReady ready;
    auto* operation = new Operations::ReadSCSICommand;
    setCommand(*operation, DeviceNames::ATTR_NAME_SCSI_COMMAND, static_cast<ScsiCommand*>(&ready));
    const Core::OperationReturn result = run(*tree.tree.controller, operation);
    ASSERT_EQ(tree.stub.scsiSent.size(), 1U);
    EXPECT_EQ(tree.stub.scsiSent[0].cdb.at(0), 0x00);
    EXPECT_EQ(statusOf(result), Result::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(text(result, Result::ATTR_NAME_SCSI_SENSE_KEY), "2");
    EXPECT_EQ(text(result, Result::ATTR_NAME_SCSI_ASC), "58");
}

TEST(RawCommandOperations, OfferedWhereTheDeviceHasTheInterface)
{
    DriveControlTree tree;
    auto drive = tree.tree.addPhysicalDrive(1, 0x6001);
    const Common::shared_ptr<Core::Device> plain = tree.tree.root;
    Operations::ReadTOLKCommand tolk;
    Operations::WriteSCSICommand scsi;
    EXPECT_EQ(answerOf(tolk.GetFilter()->Apply(tree.tree.controller)), AVAILABLE);
    // A drive's controller commands go on to its controller.
    EXPECT_EQ(answerOf(tolk.GetFilter()->Apply(drive)), AVAILABLE);
    EXPECT_EQ(answerOf(scsi.GetFilter()->Apply(drive)), AVAILABLE);
    EXPECT_EQ(answerOf(tolk.GetFilter()->Apply(plain)), Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_TOLK_DEVICE);
    EXPECT_EQ(answerOf(scsi.GetFilter()->Apply(plain)), Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE);
    EXPECT_EQ(answerOf(scsi.GetFilter()->Apply(Common::shared_ptr<Core::Device>())), Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE);

    // Performed there all the same, it sends nothing and succeeds.
    IdentifyController identify;
    auto* operation = new Operations::WriteTOLKCommand;
    setCommand(*operation, DeviceNames::ATTR_NAME_TOLK_COMMAND, static_cast<TolkCommand*>(&identify));
    EXPECT_EQ(statusOf(run(*plain, operation)), Result::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_TRUE(tree.stub.tolk.empty());
}

} // namespace
