#include "FakeLibrary.h"
#include "FilterTestTree.h"
#include "interface/CacheModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ControllerStateFilters.h"
#include "schema/ArrayController.h"
#include "transport/VirtualState.h"

#include <gtest/gtest.h>

namespace {

using FrameworkTest::AVAILABLE;
using FrameworkTest::Node;
using FrameworkTest::TestTree;

namespace Controller = Interface::StorageMod::ArrayController;
namespace StorageReason = Interface::StorageMod::UnavailableOperationReason;

constexpr const char* AC = Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
constexpr const char* SS = Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
constexpr const char* HBA = Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA;
constexpr const char* LD = Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
constexpr const char* PD = Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
constexpr const char* OTHER = "ATTR_VALUE_TYPE_OTHER";

using Attributes = std::vector<std::pair<const char*, const char*>>;

const Attributes OK{{Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK}};
const Attributes FAILED{{Controller::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"}};

// A storage system of two array controllers, a logical drive below the first.
std::vector<Node> storageSystem(Attributes first, Attributes second)
{
    return {{"ss", SS, {}, {{"ac1", AC, std::move(first), {{"ld", LD, {}, {}}}}, {"ac2", AC, std::move(second), {}}}}};
}

Attributes with(Attributes attributes, std::pair<const char*, const char*> more)
{
    attributes.push_back(more);
    return attributes;
}

TEST(FilterControllerStatus, EveryArrayControllerOfTheOwnerMustBeOKOrNotPresent)
{
    const char* state = Controller::ATTR_NAME_CONTROLLER_STATE;
    const std::string notOK = StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK;
    const std::string notDiscovered = StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED;
    struct Case {
        const char* name;
        std::vector<Node> tree;
        const char* asked;
        std::string expected;
    };
    const Case cases[] = {
        {"both OK, asked on a drive", storageSystem(OK, OK), "ld", AVAILABLE},
        {"both OK, asked on the second", storageSystem(OK, OK), "ac2", AVAILABLE},
        {"second failed and not present",
         storageSystem(OK, with(FAILED, {state, Controller::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_PRESENT})), "ld",
         AVAILABLE},
        {"second failed in another state",
         storageSystem(OK, with(FAILED, {state, Controller::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM})), "ld", notOK},
        {"second failed without a state", storageSystem(OK, FAILED), "ld", notOK},
        {"second without a status", storageSystem(OK, {}), "ld", notOK},
        {"lone controller OK", {{"ac", AC, OK, {{"pd", PD, {}, {}}}}}, "pd", AVAILABLE},
        {"lone controller failed", {{"ac", AC, FAILED, {{"pd", PD, {}, {}}}}}, "pd", notOK},
        {"host bus adapter", {{"hba", HBA, {}, {{"pd", PD, {}, {}}}}}, "pd", notDiscovered},
        {"no controller above", {{"box", OTHER, {}, {{"pd", PD, {}, {}}}}}, "pd", notDiscovered},
    };
    for (const Case& c : cases) {
        TestTree tree(c.tree);
        Operations::FilterControllerStatus filter;
        EXPECT_EQ(FrameworkTest::answerOf(filter.Apply(tree.at(c.asked))), c.expected) << c.name;
    }
}

TEST(FilterIsVirtualStateCacheEmpty, PassesWhereNoControllerCommandsCanBeHeld)
{
    struct Case {
        const char* name;
        std::vector<Node> tree;
        const char* asked;
    };
    const Case cases[] = {
        // The plain devices have no controller-command interface, so nothing can be held.
        {"owning controller without controller commands", {{"ac", AC, OK, {{"ld", LD, {}, {}}}}}, "ld"},
        {"host bus adapter", {{"hba", HBA, {}, {{"pd", PD, {}, {}}}}}, "pd"},
        {"no controller above", {{"box", OTHER, {}, {{"pd", PD, {}, {}}}}}, "pd"},
    };
    for (const Case& c : cases) {
        TestTree tree(c.tree);
        Operations::FilterIsVirtualStateCacheEmpty filter;
        EXPECT_EQ(FrameworkTest::answerOf(filter.Apply(tree.at(c.asked))), AVAILABLE) << c.name;
    }
    Operations::FilterIsVirtualStateCacheEmpty filter;
    EXPECT_EQ(FrameworkTest::answerOf(filter.Apply(Common::shared_ptr<Core::Device>())), AVAILABLE);
}

// An array controller of the fake library with a logical drive below it, the command cache
// on with or without the virtual state.
class VirtualStateFilter : public TransportTest::FakeLibraryTest {
protected:
    void start(bool virtualState)
    {
        TransportTest::restartCache(virtualState);
        FakeReveVad::Node& hostArray = model->addClass(2);
        model->addChild(hostArray, 0x8000);
        handle = TransportTest::enumerate(TransportTest::openClass(0x4002), 0x8000, 1).at(0);
        root = (new Schema::ModRoot)->GetSharedPtr();
        controller = Common::shared_ptr<Core::Device>(new Schema::ArrayController(handle, 0, 32, 128, "KEY"));
        root->PublishDevice(controller);
        drive = SchemaTest::Make<SchemaTest::Plain>("ld");
        drive->PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, LD));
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

    std::string answerFor(const Common::shared_ptr<Core::Device>& device)
    {
        Operations::FilterIsVirtualStateCacheEmpty filter;
        return FrameworkTest::answerOf(filter.Apply(device));
    }

    IMHandle handle = 0;
    Common::shared_ptr<Core::Device> root;
    Common::shared_ptr<Core::Device> controller;
    Common::shared_ptr<Core::Device> drive;
};

TEST_F(VirtualStateFilter, UnsavedCommandsRefuseEveryDeviceOfTheController)
{
    start(true);
    EXPECT_EQ(answerFor(drive), AVAILABLE);
    holdWrite();
    holdWrite();
    std::uint16_t unsaved = 0;
    ASSERT_EQ(CacheMod::cacheModGetUnsavedCommandCount(handle, &unsaved), 0U);
    ASSERT_NE(unsaved, 0);
    const std::string refused =
        Interface::CacheMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_VIRTUAL_STATE_HAS_UNSAVED_COMMANDS;
    EXPECT_EQ(answerFor(drive), refused);
    EXPECT_EQ(answerFor(controller), refused);
}

TEST_F(VirtualStateFilter, WithTheVirtualStateOffNothingIsHeldAndTheFilterPasses)
{
    start(false);
    holdWrite();
    EXPECT_EQ(answerFor(drive), AVAILABLE);
    EXPECT_EQ(answerFor(controller), AVAILABLE);
}

}  // namespace
