/*
 * Tests the cache write operations and the re-enumeration hook against a fake library: what the
 * filters refuse, what a visit does to settings and cached entries, and which choices the
 * capabilities offer. Operations get their arguments through setArgument and mostly run through
 * Visit directly, so a visit can be tried on a device whatever the filter would say. Settings and
 * cache states are reached through free functions that take a handle, so the handle is what ties a
 * device of the tree to its cache. Each test starts from the tree and the settings that the
 * fixture prepares.
 */
#include "CapabilityText.h"
#include "FakeLibrary.h"

#include "interface/CacheModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/cache/OnBeforeReenumerateHandler.h"
#include "operations/cache/WriteCacheSerialization.h"
#include "operations/cache/WriteCacheSettings.h"
#include "operations/cache/WriteSaveVirtualState.h"
#include "operations/cache/WriteTransactionOptions.h"
#include "schema/ArrayController.h"
#include "schema/ModRoot.h"
#include "schema/NonVantisController.h"
#include "schema/StorageSystem.h"
#include "transport/CacheStore.h"
#include "transport/VirtualState.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace TransportTest;
using namespace CacheMod;
namespace Names = Interface::CacheMod::ArrayController;
namespace RootNames = Interface::CacheMod::ModRoot;
namespace Reason = Interface::CacheMod::UnavailableOperationReason;
namespace Status = Interface::MAVEMod::OperationReturn;

using DevicePtr = Common::shared_ptr<Core::Device>;
using OperationPtr = Common::shared_ptr<Core::DeviceOperation>;

const char* NOT_APPLICABLE = Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;

// Arguments add up over several calls with different names, which is how a test gives an operation
// the two or three it needs.
void setArgument(Core::DeviceOperation& operation, const char* name, const char* value)
{
    operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                          Core::Attribute(name, Core::AttributeValue(value))));
}

// The reason a filter gives, "" when the operation is available.
std::string reasonOf(const Core::DeviceOperation& operation, const DevicePtr& device)
{
    // Only the filter runs here; the operation is not carried out, so asking for a reason leaves
    // settings and entries as they were.
    const Core::FilterReturn result = operation.GetFilter()->Apply(device);
    if (result.m_available)
        return "";
    return result.GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON).c_str();
}

std::string statusOf(const Core::OperationReturn& result)
{
    return result.GetValueFor(Status::ATTR_NAME_STATUS).c_str();
}

// Holds two enumerated controllers, the first with two drives below it, and a device tree whose
// objects use those handles or invented ones. The two drives differ in one point: inheritingDrive
// follows its controller's cache setting, ownDrive has one of its own.
class CacheOperations : public FakeLibraryTest {
protected:
    void SetUp() override
    {
        FakeLibraryTest::SetUp();
        FakeReveVad::Node& hostArray = model->addClass(2);
        FakeReveVad::Node& first = model->addChild(hostArray, 0x8000);
        model->addChild(hostArray, 0x8000);
        // Both drives hang below the first controller, so that what happens to its cache can be
        // seen to reach them or not.
        model->addChild(first, 0x8003);
        model->addChild(first, 0x8003);
        const std::vector<IMHandle> controllers = enumerate(openClass(0x4002), 0x8000, 2);
        firstHandle = controllers.at(0);
        secondHandle = controllers.at(1);
        // Both controllers get an explicit setting of on, so a test that later reads off knows
        // that the operation changed it.
        own(firstHandle);
        own(secondHandle);
        const std::vector<IMHandle> drives = enumerate(firstHandle, 0x8003, 2);
        inheritingDrive = drives.at(0);
        ownDrive = drives.at(1);
        // inheritingDrive is left out on purpose: without a setting of its own it is emptied
        // together with the first controller, while ownDrive keeps its entries.
        own(ownDrive);

        root = (new Schema::ModRoot)->GetSharedPtr();
        controller = DevicePtr(new Schema::ArrayController(firstHandle, 0, 32, 128, "A"));
        root->PublishDevice(controller);
        Schema::StorageSystem::ControllerInfo info;
        // An invented handle, different from both controllers, so that entries of the storage
        // system itself can be told from those of the controllers below it.
        info.handle = 999;
        system = DevicePtr(new Schema::StorageSystem(info, 32, 128, "BOX", "PRODUCT", "BUS"));
        root->PublishDevice(system);
        // This handle never comes from an enumeration, so the cache does not know the device; it
        // stays outside the tree and serves the refusal and failure cases.
        uncached = DevicePtr(new Schema::ArrayController(4242, 0, 32, 128, "U"));
    }

    // Writes a device cache setting for the handle, which from then on no longer counts as
    // inherited. The remaining fields keep their initial values.
    static void own(IMHandle handle, std::uint8_t code = SettingCode::ON)
    {
        _CACHEMOD_DEVICE_SETTINGS settings;
        settings.handle = handle;
        settings.deviceCache = code;
        cacheModDeviceSettings(&settings);
    }

    // Uses the same call as own, but leaves deviceCache at its initial value, which makes the call
    // a question: the module fills the structure with the current settings and changes nothing.
    static _CACHEMOD_DEVICE_SETTINGS ask(IMHandle handle)
    {
        _CACHEMOD_DEVICE_SETTINGS settings;
        settings.handle = handle;
        cacheModDeviceSettings(&settings);
        return settings;
    }

    // The subscript alone creates an entry under key 1, and one entry is enough for empty to
    // answer false. No command is sent.
    static void fill(IMHandle handle) { cacheStateOf(handle).tolkReadCache[1]; }
    // The handle must already have a cache state, because the pointer found is used as it is.
    static bool empty(IMHandle handle) { return findCacheState(handle)->entryCount() == 0; }

    IMHandle firstHandle = 0;
    IMHandle secondHandle = 0;
    IMHandle inheritingDrive = 0;
    IMHandle ownDrive = 0;
    DevicePtr root;
    DevicePtr controller;
    DevicePtr system;
    DevicePtr uncached;
};

std::vector<OperationPtr> allOperations()
{
    // The order matters: NamesTypesAndFlags compares each operation with the name at the same
    // index.
    return {OperationPtr(new Operations::WriteCacheSerialization), OperationPtr(new Operations::WriteCacheSettings),
            OperationPtr(new Operations::WriteSaveVirtualState), OperationPtr(new Operations::WriteTransactionOptions)};
}

TEST_F(CacheOperations, NamesTypesAndFlags)
{
    // The last text ends in SETTINGS although its class is named Options; the published text is
    // what the test holds fast, so renaming a class must not alter it.
    const std::vector<std::string> names = {"OPERATION_WRITE_CACHE_SERIALIZATION", "OPERATION_WRITE_CACHE_SETTINGS",
                                            "OPERATION_WRITE_SAVE_VIRTUAL_STATE",
                                            "OPERATION_WRITE_TRANSACTION_SETTINGS"};
    const std::vector<OperationPtr> operations = allOperations();
    for (std::size_t index = 0; index < operations.size(); ++index) {
        EXPECT_EQ(std::string(operations[index]->GetName().c_str()), names[index]);
        EXPECT_EQ(operations[index]->GetType(), Core::DeviceOperation::TYPE_WRITE);
        EXPECT_EQ(operations[index]->GetFlags(), 7U);
    }
}

TEST_F(CacheOperations, ARemoteControllerIsNotApplicableToAnyOfThem)
{
    // The location has to be tested before the other rules: without it, saving the virtual state
    // on this controller would be refused because that state is disabled, as the next test shows.
    controller->PublishAttribute(Core::Attribute(Interface::StorageMod::ArrayController::ATTR_NAME_LOCATION,
                                                 Interface::StorageMod::ArrayController::ATTR_VALUE_LOCATION_REMOTE));
    for (const OperationPtr& operation : allOperations()) {
        EXPECT_EQ(reasonOf(*operation, controller), NOT_APPLICABLE);
    }
}

TEST_F(CacheOperations, FiltersNameTheFirstRuleThatFails)
{
    Operations::WriteCacheSerialization serialization;
    Operations::WriteCacheSettings settings;
    Operations::WriteSaveVirtualState save;
    Operations::WriteTransactionOptions transaction;
    EXPECT_EQ(reasonOf(save, root), NOT_APPLICABLE);
    EXPECT_EQ(reasonOf(settings, root), "");
    EXPECT_EQ(reasonOf(settings, controller), "");
    // The handle 4242 was never enumerated, so the cache has nothing on this device.
    EXPECT_EQ(reasonOf(transaction, uncached), Reason::ATTR_VALUE_UNAVAILABLE_REASON_DEVICE_NOT_YET_CACHED);
    EXPECT_EQ(reasonOf(save, controller), Reason::ATTR_VALUE_UNAVAILABLE_REASON_VIRTUAL_STATE_DISABLED);
    // Restarting with true switches the virtual state on, which moves the refusal from disabled to
    // empty. The enumeration is repeated after the restart so that the first controller is known
    // to the cache again.
    restartCache(true);
    enumerate(openClass(0x4002), 0x8000, 1);
    EXPECT_EQ(reasonOf(save, controller), Reason::ATTR_VALUE_UNAVAILABLE_REASON_VIRTUAL_STATE_CACHE_EMPTY);
    // With the virtual state on, this command is held back instead of going to the library. One
    // held command is enough to give the save something to do, so the filter now lets it through.
    TolkSend held;
    held.opcode = 0x63;
    held.direction = 2;
    held.send(firstHandle);
    EXPECT_EQ(reasonOf(save, controller), "");

    switchCacheOff();
    EXPECT_EQ(reasonOf(settings, root), "") << "the module can always be switched on";
    // Only the root can bring the module back, so the same operation is refused on a controller
    // while the module is off.
    EXPECT_EQ(reasonOf(settings, controller), Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHEMOD_DISABLED);
    EXPECT_EQ(reasonOf(serialization, root), Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHEMOD_DISABLED);
}

TEST_F(CacheOperations, TheRootSwitchesTheModuleAndAsksForInheritance)
{
    Operations::WriteCacheSettings settings;
    setArgument(settings, RootNames::ATTR_NAME_CACHEMOD, RootNames::ATTR_VALUE_CACHEMOD_ENABLED);
    // Enabling takes more than the one argument set so far. The result names the argument it
    // misses, and the visit has to stop before it touches the module.
    const Core::OperationReturn missing = settings.Visit(root.get());
    EXPECT_EQ(statusOf(missing), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    EXPECT_EQ(std::string(missing.GetValueFor(Status::ATTR_NAME_ARGUMENT_NAME).c_str()),
              RootNames::ATTR_NAME_DEVICE_CACHE_DEFAULT);
    EXPECT_NE(findCacheState(firstHandle), nullptr) << "nothing changed";

    Operations::WriteCacheSettings off;
    // A text that is neither of the two known values switches the module off, and switching off
    // asks for no further argument.
    setArgument(off, RootNames::ATTR_NAME_CACHEMOD, "something else");
    EXPECT_TRUE(off.Visit(root.get()).IsSuccess());
    EXPECT_FALSE(isCacheModEnabled());

    Operations::WriteCacheSettings on;
    setArgument(on, RootNames::ATTR_NAME_CACHEMOD, RootNames::ATTR_VALUE_CACHEMOD_ENABLED);
    setArgument(on, RootNames::ATTR_NAME_VIRTUAL_STATE, RootNames::ATTR_VALUE_VIRTUAL_STATE_DISABLED);
    setArgument(on, RootNames::ATTR_NAME_DEVICE_CACHE_DEFAULT, RootNames::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED);
    EXPECT_TRUE(on.Visit(root.get()).IsSuccess());
    // A structure left at its initial values asks for the module's settings instead of changing
    // them.
    _CACHEMOD_SETTINGS asked;
    cacheModModuleSettings(&asked);
    EXPECT_EQ(asked.cacheMod, SettingCode::ON);
    EXPECT_EQ(asked.virtualState, SettingCode::OFF);
    EXPECT_EQ(asked.deviceCacheDefault, SettingCode::ON);
    // No argument above mentions inheritance; the operation asks for it by itself when it enables
    // the module.
    EXPECT_EQ(asked.inheritance, SettingCode::ON);
    // The marked values are the three just set, so the capability reflects the module's current
    // settings. Virtual state and device cache default are nested behind the enabled value of the
    // module.
    EXPECT_EQ(describe(*on.GetCapability(root)),
              "ATTR_NAME_CACHEMOD[ ATTR_VALUE_CACHEMOD_DISABLED ATTR_VALUE_CACHEMOD_ENABLED*!"
              "ATTR_NAME_VIRTUAL_STATE[ ATTR_VALUE_VIRTUAL_STATE_DISABLED*! ATTR_VALUE_VIRTUAL_STATE_ENABLED]"
              "ATTR_NAME_DEVICE_CACHE_DEFAULT[ ATTR_VALUE_DEVICE_CACHE_DEFAULT_DISABLED"
              " ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED*!]]");
}

TEST_F(CacheOperations, AControllerSwitchesItsDeviceCacheAndClearsOnRequest)
{
    Operations::WriteCacheSettings settings;
    EXPECT_EQ(statusOf(settings.Visit(controller.get())), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    // All three handles get an entry, so that the later checks show exactly how far the clearing
    // reaches.
    fill(firstHandle);
    fill(inheritingDrive);
    fill(ownDrive);
    // Clearing is offered as a nested choice while the controller has entries; once they are gone,
    // the capability further down no longer lists it.
    EXPECT_EQ(describe(*settings.GetCapability(controller)),
              "ATTR_NAME_DEVICE_CACHE[ ATTR_VALUE_DEVICE_CACHE_DISABLED ATTR_VALUE_DEVICE_CACHE_ENABLED*!"
              "ATTR_NAME_CLEAR_DEVICE_CACHE[ ATTR_VALUE_CLEAR_DEVICE_CACHE_FALSE* ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE]]");
    setArgument(settings, Names::ATTR_NAME_DEVICE_CACHE, Names::ATTR_VALUE_DEVICE_CACHE_ENABLED);
    setArgument(settings, Names::ATTR_NAME_CLEAR_DEVICE_CACHE, Names::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE);
    EXPECT_TRUE(settings.Visit(controller.get()).IsSuccess());
    // The clearing goes down from the controller to the drive that inherits its setting and stops
    // at the drive with its own.
    EXPECT_TRUE(empty(firstHandle));
    EXPECT_TRUE(empty(inheritingDrive));
    EXPECT_FALSE(empty(ownDrive));
    EXPECT_EQ(describe(*settings.GetCapability(controller)),
              "ATTR_NAME_DEVICE_CACHE[ ATTR_VALUE_DEVICE_CACHE_DISABLED ATTR_VALUE_DEVICE_CACHE_ENABLED*!]");

    Operations::WriteCacheSettings off;
    setArgument(off, Names::ATTR_NAME_DEVICE_CACHE, Names::ATTR_VALUE_DEVICE_CACHE_DISABLED);
    // A request to clear may accompany switching off; it must neither make the visit fail nor keep
    // the setting from changing.
    setArgument(off, Names::ATTR_NAME_CLEAR_DEVICE_CACHE, Names::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE);
    EXPECT_TRUE(off.Visit(controller.get()).IsSuccess());
    EXPECT_EQ(ask(firstHandle).deviceCache, SettingCode::OFF);
}

TEST_F(CacheOperations, ASettingsCallThatFailsIsReportedAsAFailure)
{
    Operations::WriteCacheSettings settings;
    setArgument(settings, Names::ATTR_NAME_DEVICE_CACHE, Names::ATTR_VALUE_DEVICE_CACHE_ENABLED);
    // The visit goes past the filter to a handle the cache does not know. The settings call fails
    // there, and the visit has to pass this on instead of reporting success.
    EXPECT_EQ(statusOf(settings.Visit(uncached.get())), Status::ATTR_VALUE_STATUS_FAILURE);
}

TEST_F(CacheOperations, AStorageSystemSwitchesEveryArrayControllerBelowIt)
{
    Operations::WriteCacheSettings settings;
    EXPECT_TRUE(settings.Visit(system.get()).IsSuccess()) << "no controller below: nothing is missing";
    // The same operation, still without arguments, now fails: the argument is asked for only once
    // there is a controller to apply it to.
    system->PublishDevice(DevicePtr(new Schema::ArrayController(secondHandle, 0, 32, 128, "B")));
    EXPECT_EQ(statusOf(settings.Visit(system.get())), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    setArgument(settings, Names::ATTR_NAME_DEVICE_CACHE, Names::ATTR_VALUE_DEVICE_CACHE_DISABLED);
    EXPECT_TRUE(settings.Visit(system.get()).IsSuccess());
    EXPECT_EQ(ask(secondHandle).deviceCache, SettingCode::OFF);
    // The first controller hangs below the root and not below the storage system, so its setting
    // must stay on.
    EXPECT_EQ(ask(firstHandle).deviceCache, SettingCode::ON);
}

TEST_F(CacheOperations, ANonVantisControllerUsesItsAtaHandle)
{
    // Built outside the tree around secondHandle, whose setting starts as on. Reading off through
    // that handle at the end shows that the operation used it.
    DevicePtr nonVantis(new Schema::NonVantisController(secondHandle, "N"));
    Operations::WriteCacheSettings settings;
    EXPECT_EQ(reasonOf(settings, nonVantis), "");
    setArgument(settings, Names::ATTR_NAME_DEVICE_CACHE, Names::ATTR_VALUE_DEVICE_CACHE_DISABLED);
    EXPECT_TRUE(settings.Visit(nonVantis.get()).IsSuccess());
    EXPECT_EQ(ask(secondHandle).deviceCache, SettingCode::OFF);
}

TEST_F(CacheOperations, TransactionsBeginAndRollBack)
{
    Operations::WriteTransactionOptions transaction;
    EXPECT_EQ(statusOf(transaction.Visit(controller.get())), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    // Rollback is not offered yet because no transaction has begun.
    EXPECT_EQ(describe(*transaction.GetCapability(controller)),
              "ATTR_NAME_TRANSACTION_OPTION[ ATTR_VALUE_TRANSACTION_OPTION_BEGIN_TRANSACTION]");
    // An option that is neither begin nor rollback is accepted as a success, not reported as a
    // failure.
    setArgument(transaction, Names::ATTR_NAME_TRANSACTION_OPTION, "neither");
    EXPECT_TRUE(transaction.Visit(controller.get()).IsSuccess());
    Operations::WriteTransactionOptions begin;
    setArgument(begin, Names::ATTR_NAME_TRANSACTION_OPTION, Names::ATTR_VALUE_TRANSACTION_OPTION_BEGIN_TRANSACTION);
    EXPECT_TRUE(begin.Visit(controller.get()).IsSuccess());
    // The operation asked here is not the one that began the transaction, so the offer of a
    // rollback comes from the controller's state and not from the operation's arguments.
    EXPECT_EQ(describe(*transaction.GetCapability(controller)),
              "ATTR_NAME_TRANSACTION_OPTION[ ATTR_VALUE_TRANSACTION_OPTION_BEGIN_TRANSACTION"
              " ATTR_VALUE_TRANSACTION_OPTION_ROLLBACK_TRANSACTION]");
    Operations::WriteTransactionOptions rollback;
    setArgument(rollback, Names::ATTR_NAME_TRANSACTION_OPTION,
                Names::ATTR_VALUE_TRANSACTION_OPTION_ROLLBACK_TRANSACTION);
    EXPECT_TRUE(rollback.Visit(controller.get()).IsSuccess());
    // The first rollback has ended the transaction, so the second finds none to undo.
    EXPECT_EQ(statusOf(rollback.Visit(controller.get())), Status::ATTR_VALUE_STATUS_FAILURE);
}

TEST_F(CacheOperations, SavingTheVirtualStateReportsTheLibrarysAnswer)
{
    // The command can only be held back with the virtual state on, and the first controller must
    // be enumerated again after the restart.
    restartCache(true);
    enumerate(openClass(0x4002), 0x8000, 1);
    TolkSend held;
    held.opcode = 0x63;
    held.direction = 2;
    held.send(firstHandle);
    Operations::WriteSaveVirtualState save;
    EXPECT_TRUE(save.Visit(controller.get()).IsSuccess());
    // The count is one, not two: the command did not reach the library when it was sent, only when
    // the state was saved.
    EXPECT_EQ(model->count("ReveVadControlObject", 0x63), 1U);
    EXPECT_EQ(describe(*save.GetCapability(controller)), "");
    // The first save has used up the held command, so another is needed for the second save to
    // have something to send.
    held.send(firstHandle);
    // This path leads to the fake node of the first controller, the first child of type 0x8000 in
    // class 2. Its next write is scripted to answer with an error, which the save must report.
    model->classes[2]->children[0x8000][0].first->writeResults = {0x80000009};
    EXPECT_EQ(statusOf(save.Visit(controller.get())), Status::ATTR_VALUE_STATUS_FAILURE);
}

TEST_F(CacheOperations, SerializationNeverWritesAFile)
{
    Operations::WriteCacheSerialization serialization;
    EXPECT_EQ(statusOf(serialization.Visit(root.get())), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    const std::string file = testing::TempDir() + "serialized-cache";
    setArgument(serialization, Names::ATTR_NAME_FILE_NAME, file.c_str());
    // Even with a file name given, the visit fails, on the root as on a controller, and no file
    // may appear.
    EXPECT_EQ(statusOf(serialization.Visit(root.get())), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(statusOf(serialization.Visit(controller.get())), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(describe(*serialization.GetCapability(root)), "ATTR_NAME_FILE_NAME[ *]");
}

TEST_F(CacheOperations, TheReenumerationHookEmptiesTheControllersConcerned)
{
    OnBeforeReenumerateHandler hook;
    fill(firstHandle);
    fill(inheritingDrive);
    fill(ownDrive);
    // An event on the root concerns no controller, so the entries below it must survive.
    hook.OnDeviceEvent(root);
    EXPECT_FALSE(empty(firstHandle));
    // An unknown handle has nothing to empty; the hook only has to return.
    hook.OnDeviceEvent(uncached);
    hook.OnDeviceEvent(controller);
    EXPECT_TRUE(empty(firstHandle));
    EXPECT_TRUE(empty(inheritingDrive));
    EXPECT_FALSE(empty(ownDrive));
    // Emptying drops entries, not settings: the controller still has its own setting and has not
    // fallen back to an inherited one.
    EXPECT_EQ(ask(firstHandle).inherited, SettingCode::OFF);

    // With its device cache off, the second controller is to be passed over when the hook visits
    // the storage system. The first was emptied above and needs a new entry before it can be
    // tested again.
    own(secondHandle, SettingCode::OFF);
    fill(firstHandle);
    system->PublishDevice(controller);
    system->PublishDevice(DevicePtr(new Schema::ArrayController(secondHandle, 0, 32, 128, "B")));
    cacheStateOf(secondHandle).tolkReadCache[1];
    cacheStateOf(999).tolkReadCache[1];
    // The hook goes from the storage system to the controllers below it: 1 of the 2 is emptied,
    // the one whose cache is on.
    hook.OnDeviceEvent(system);
    EXPECT_TRUE(empty(firstHandle));
    EXPECT_FALSE(empty(secondHandle));
    EXPECT_FALSE(empty(999)) << "the storage system's own entries stay";
}

TEST_F(CacheOperations, TheHookLeavesTheCacheAloneInTheVirtualState)
{
    restartCache(true);
    enumerate(openClass(0x4002), 0x8000, 1);
    // Filled only after the restart, so the entry belongs to the virtual state, and the hook must
    // not discard it.
    fill(firstHandle);
    OnBeforeReenumerateHandler().OnDeviceEvent(controller);
    EXPECT_FALSE(empty(firstHandle));
}

} // namespace
