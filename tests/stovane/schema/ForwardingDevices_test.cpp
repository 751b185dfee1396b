#include "SchemaTestDevices.h"
#include "commands/TolkCommand.h"
#include "schema/ModRoot.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using SchemaTest::Attach;
using SchemaTest::Controller;
using SchemaTest::Forwarder;
using SchemaTest::ForwardingLeaf;
using SchemaTest::Make;
using SchemaTest::Plain;

constexpr std::uint8_t OPCODE_IDENTIFY = 0x11;

// A controller command of the test's own: identify-controller opcode, nothing else.
class IdentifyCommand : public TolkCommand {
protected:
    bool sendRequest(TOLKDevice& device, TolkRequest& request) override
    {
        request.opcode = OPCODE_IDENTIFY;
        return device.sendRequest(request);
    }
};

// The tree a parent is found in.
Common::shared_ptr<Core::Device> NewRoot()
{
    return (new Schema::ModRoot)->GetSharedPtr();
}

// root -> controller -> array -> logical drive, and a second drive beside the first.
class ForwardingChainTest : public ::testing::Test {
protected:
    ForwardingChainTest()
    {
        tolk.addressByte = 1;
        tolk.logicalDriveLimit = 64;
        tolk.physicalDriveLimit = 256;
    }

    Common::shared_ptr<Core::Device> root = NewRoot();
    Common::shared_ptr<Controller> controller = Attach(*root, Make<Controller>("ctrl"));
    TestSupport::ScriptedTOLKDevice& tolk = SchemaTest::TolkChannel(*controller);
    TestSupport::ScriptedSCSIDevice& scsi = SchemaTest::ScsiChannel(*controller);
    Common::shared_ptr<Forwarder> array = Attach(*controller, Make<Forwarder>("array"));
    Common::shared_ptr<ForwardingLeaf> drive = Attach(*array, Make<ForwardingLeaf>("ld1"));
    Common::shared_ptr<ForwardingLeaf> sibling = Attach(*array, Make<ForwardingLeaf>("ld2"));
};

TEST_F(ForwardingChainTest, RequestFromTwoLevelsDownReachesTheControllerOnce)
{
    TolkRequest request;
    request.opcode = 0x20;
    request.addressWord = 7;

    EXPECT_TRUE(static_cast<TOLKDevice&>(*drive).sendRequest(request));

    ASSERT_EQ(tolk.sent.size(), 1u);
    EXPECT_EQ(tolk.sent[0].request.opcode, 0x20);
    EXPECT_EQ(tolk.sent[0].request.addressWord, 7u);
}

TEST_F(ForwardingChainTest, ControllerAnswerComesBackUnchangedWithoutRetry)
{
    tolk.script.add(TestSupport::ScriptedReply::checkCondition(5, 0x24));
    TolkRequest request;

    EXPECT_FALSE(static_cast<TOLKDevice&>(*drive).sendRequest(request));

    EXPECT_EQ(tolk.sent.size(), 1u);
    EXPECT_EQ(request.scsiStatus, 2);
}

TEST_F(ForwardingChainTest, AddressQueriesAnswerTheControllersValues)
{
    TOLKDevice& face = *drive;
    EXPECT_EQ(face.getControllerLocation(), 1);
    EXPECT_EQ(face.getMaxLogicalDrives(), 64);
    EXPECT_EQ(face.getMaxPhysicalDrives(), 256);
}

TEST_F(ForwardingChainTest, TransferSizesAreTheControllersOwnTable)
{
    static_cast<TOLKDevice&>(*drive).setTransferSize(OPCODE_IDENTIFY, 4096);

    EXPECT_EQ(tolk.transferSizes.at(OPCODE_IDENTIFY), 4096u);
    EXPECT_EQ(static_cast<TOLKDevice&>(*sibling).getTransferSize(OPCODE_IDENTIFY), 4096u);
    EXPECT_EQ(static_cast<TOLKDevice&>(*array).getTransferSize(0x15), 0u);
}

TEST_F(ForwardingChainTest, CommandObjectRunsOnAForwardingDevice)
{
    IdentifyCommand command;

    EXPECT_TRUE(command.execute(drive.get()));

    ASSERT_EQ(tolk.sent.size(), 1u);
    EXPECT_EQ(tolk.sent[0].request.opcode, OPCODE_IDENTIFY);
}

TEST_F(ForwardingChainTest, ScsiRequestsReachTheControllersScsiChannel)
{
    scsi.maxTransferLength = 65536;
    ScsiRequest request;
    SCSIDevice& face = *array;

    EXPECT_TRUE(face.sendRequest(request));
    EXPECT_EQ(face.getMaxTransferLength(), 65536u);
    EXPECT_TRUE(face.rescan());

    EXPECT_EQ(scsi.sent.size(), 1u);
    EXPECT_EQ(scsi.rescans, 1);
}

TEST_F(ForwardingChainTest, ScsiAnswersOfTheParentPassUnchanged)
{
    scsi.maxTransferLength = 0;
    scsi.rescanResult = false;
    SCSIDevice& face = *array;

    EXPECT_EQ(face.getMaxTransferLength(), 0u);
    EXPECT_FALSE(face.rescan());
}

TEST_F(ForwardingChainTest, DeviceTakenOutOfTheTreeNoLongerReachesTheController)
{
    array->UnpublishDevice(drive);
    TolkRequest request;
    TOLKDevice& face = *drive;

    EXPECT_FALSE(face.sendRequest(request));
    EXPECT_EQ(face.getMaxPhysicalDrives(), 0);
    EXPECT_TRUE(tolk.sent.empty());
}

// Where a forwarder finds no owner: every query answers 0 and nothing reaches a controller.
struct NoOwnerCase {
    const char* name;
    // Builds the tree; answers the forwarder to ask. The controller, when there is one,
    // lies above the forwarder but out of its reach.
    std::function<Common::shared_ptr<Forwarder>(std::vector<Common::shared_ptr<Core::Device>>& keep,
                                                Common::shared_ptr<Controller>& controller)>
        build;
};

void PrintTo(const NoOwnerCase& c, std::ostream* out) { *out << c.name; }

const NoOwnerCase noOwnerCases[] = {
    {"DetachedDevice",
     [](auto&, auto&) { return Make<Forwarder>("alone"); }},
    {"ParentIsTheRoot",
     [](auto& keep, auto&) {
         Common::shared_ptr<Core::Device> root = NewRoot();
         keep.push_back(root);
         return Attach(*root, Make<Forwarder>("below-root"));
     }},
    {"ParentWithoutTheInterfaceBelowAController",
     [](auto& keep, auto& controller) {
         keep.push_back(NewRoot());
         controller = Attach(*keep.back(), Make<Controller>("ctrl"));
         Common::shared_ptr<Plain> gap = Attach(*controller, Make<Plain>("gap"));
         keep.push_back(gap);
         return Attach(*gap, Make<Forwarder>("behind-gap"));
     }},
};

class NoOwnerTest : public ::testing::TestWithParam<NoOwnerCase> {};

TEST_P(NoOwnerTest, QueriesAnswerZeroAndNothingIsSent)
{
    std::vector<Common::shared_ptr<Core::Device>> keep;
    Common::shared_ptr<Controller> controller;
    Common::shared_ptr<Forwarder> forwarder = GetParam().build(keep, controller);
    TOLKDevice& tolk = *forwarder;
    SCSIDevice& scsi = *forwarder;
    TolkRequest tolkRequest;
    ScsiRequest scsiRequest;

    EXPECT_FALSE(tolk.sendRequest(tolkRequest));
    EXPECT_EQ(tolk.getControllerLocation(), 0);
    EXPECT_EQ(tolk.getMaxLogicalDrives(), 0);
    EXPECT_EQ(tolk.getMaxPhysicalDrives(), 0);
    tolk.setTransferSize(OPCODE_IDENTIFY, 512);
    EXPECT_EQ(tolk.getTransferSize(OPCODE_IDENTIFY), 0u);
    EXPECT_FALSE(scsi.sendRequest(scsiRequest));
    EXPECT_EQ(scsi.getMaxTransferLength(), 0u);
    EXPECT_FALSE(scsi.rescan());
    if (controller) {
        EXPECT_TRUE(SchemaTest::TolkChannel(*controller).sent.empty());
        EXPECT_TRUE(SchemaTest::TolkChannel(*controller).transferSizes.empty());
        EXPECT_TRUE(SchemaTest::ScsiChannel(*controller).sent.empty());
        EXPECT_EQ(SchemaTest::ScsiChannel(*controller).rescans, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Forwarding, NoOwnerTest, ::testing::ValuesIn(noOwnerCases),
                         [](const ::testing::TestParamInfo<NoOwnerCase>& info) { return info.param.name; });

}  // namespace
