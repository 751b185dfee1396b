#include "OperationTestFixture.h"

#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/ControllerSettingNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_settings/StorageSystemLockWrites.h"
#include "operations/controller_settings/WriteDisableOtherController.h"
#include "operations/controller_settings/WriteFlushDisableCache.h"
#include "schema/StorageSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace OperationTest;
using TestSupport::RouterReply;

namespace Settings = Interface::ConfigMod::ArrayController;
namespace Lock = Interface::ConfigMod::StorageSystem;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::MAVEMod::OperationReturn;
namespace Unavailable = Interface::MAVEMod::UnavailableOperationReason;

constexpr IMHandle CONTROLLER = 0x4001;
constexpr std::uint8_t FLUSH_DISABLE_OPCODE = 0xC2;
constexpr std::uint8_t DISABLE_OTHER_OPCODE = 0x89;
constexpr std::uint8_t LOCK_OPCODE = 0xD4;

RouterReply refused()
{
    RouterReply reply;
    reply.commandStatus = 4;
    return reply;
}

std::string reasonOf(const Core::FilterReturn& answer)
{
    return answer.m_available ? "available" : std::string(answer.GetValueFor(Unavailable::ATTR_NAME_UNAVAILABLE_REASON).c_str());
}

class ControllerControlWrites : public OperationFixture {
protected:
    Core::OperationReturn flushDisable(Schema::ArrayController& controller, const char* flag)
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteFlushDisableCache);
        if (flag != nullptr) {
            operation->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                                   Core::Attribute(Settings::ATTR_NAME_CACHE_FLAG, flag)));
        }
        return controller.PerformOperation(operation);
    }

    Schema::StorageSystem& storageSystem()
    {
        Schema::StorageSystem::ControllerInfo first;
        first.handle = CONTROLLER;
        first.serialNumber = "CTRL-A";
        const Common::string chassis = Common::string("CHASSIS") + std::to_string(++m_boxes).c_str();
        auto* box = new Schema::StorageSystem(first, 32, 128, chassis, "PRODUCT", "Fibre Channel");
        root->PublishDevice(Common::shared_ptr<Core::Device>(box));
        return *box;
    }

    // The answer code the storage system gives to every lock request.
    void answerLock(std::uint32_t code)
    {
        router.onTolk(CONTROLLER, LOCK_OPCODE, ReplyBuilder(4).dword(0, code).reply());
    }

    int m_boxes = 0;
};

struct FlagCase {
    const char* flag;
    std::uint8_t firstByte;
};

TEST_F(ControllerControlWrites, TheCacheFlagSelectsDisableOrFlush)
{
    Schema::ArrayController& controller = addController(CONTROLLER);
    router.onTolk(CONTROLLER, FLUSH_DISABLE_OPCODE, RouterReply{});
    // Only the exact disable text disables; any other text flushes.
    for (const FlagCase c : {FlagCase{Settings::ATTR_VALUE_CACHE_FLAG_DISABLE, 1}, FlagCase{Settings::ATTR_VALUE_CACHE_FLAG_FLUSH, 0},
                             FlagCase{"attr_value_cache_flag_disable", 0}, FlagCase{"anything", 0}}) {
        router.tolkCalls.clear();
        EXPECT_TRUE(flushDisable(controller, c.flag).IsSuccess()) << c.flag;
        ASSERT_EQ(router.tolkCalls.size(), 1u) << c.flag;
        std::vector<std::uint8_t> expected(512, 0);
        expected[0] = c.firstByte;
        EXPECT_EQ(router.tolkCalls[0].sent, expected) << c.flag;
    }
}

TEST_F(ControllerControlWrites, AMissingCacheFlagSendsNothing)
{
    Schema::ArrayController& controller = addController(CONTROLLER);
    const Core::OperationReturn result = flushDisable(controller, nullptr);
    EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    EXPECT_EQ(text(result, Status::ATTR_NAME_ARGUMENT_NAME), Settings::ATTR_NAME_CACHE_FLAG);
    EXPECT_EQ(router.countTolk(FLUSH_DISABLE_OPCODE), 0u);
}

TEST_F(ControllerControlWrites, ARefusedFlushIsReported)
{
    Schema::ArrayController& controller = addController(CONTROLLER);
    router.onTolk(CONTROLLER, FLUSH_DISABLE_OPCODE, refused());
    EXPECT_FALSE(flushDisable(controller, Settings::ATTR_VALUE_CACHE_FLAG_DISABLE).IsSuccess());
}

struct CacheFilterCase {
    const char* title;
    const char* boardPresent; // nullptr: not published
    const char* redundantState; // nullptr: not published
    std::string reason;
};

TEST_F(ControllerControlWrites, FlushDisableNeedsACacheBoardOnTheServingController)
{
    namespace C = Interface::StorageMod::ArrayController;
    const CacheFilterCase cases[] = {
        {"board", C::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE, nullptr, "available"},
        {"active", C::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE, C::ATTR_VALUE_REDUNDANT_STATE_ACTIVE, "available"},
        {"primary", C::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE, C::ATTR_VALUE_REDUNDANT_STATE_PRIMARY, "available"},
        {"standby", C::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE, "ATTR_VALUE_REDUNDANT_STATE_STANDBY",
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ACTIVE_OR_PRIMARY_ARRAY_CONTROLLER},
        {"no board", nullptr, "ATTR_VALUE_REDUNDANT_STATE_STANDBY", Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_BOARD_NOT_PRESENT},
        {"board absent", C::ATTR_VALUE_CACHE_BOARD_PRESENT_FALSE, nullptr, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_BOARD_NOT_PRESENT},
    };
    IMHandle handle = CONTROLLER;
    for (const CacheFilterCase& c : cases) {
        Schema::ArrayController& controller = addController(++handle);
        if (c.boardPresent != nullptr) {
            controller.PublishAttribute(Core::Attribute(C::ATTR_NAME_CACHE_BOARD_PRESENT, c.boardPresent));
        }
        if (c.redundantState != nullptr) {
            controller.PublishAttribute(Core::Attribute(C::ATTR_NAME_REDUNDANT_STATE, c.redundantState));
        }
        EXPECT_EQ(reasonOf(filter<Operations::WriteFlushDisableCache>(controller.GetSharedPtr())), c.reason) << c.title;
    }
}

TEST_F(ControllerControlWrites, TheCacheFlagOffersDisableThenTheDefaultFlush)
{
    Schema::ArrayController& controller = addController(CONTROLLER);
    Operations::WriteFlushDisableCache operation;
    const Common::shared_ptr<Core::Capability> root = operation.GetCapability(controller.GetSharedPtr());
    ASSERT_EQ(std::distance(root->BeginCapability(), root->EndCapability()), 1);
    const Common::shared_ptr<Core::Capability> flag = *root->BeginCapability();
    std::vector<std::string> values;
    for (auto instance = flag->BeginCapability(); instance != flag->EndCapability(); ++instance) {
        values.push_back(text(**instance, Settings::ATTR_NAME_CACHE_FLAG) +
                         ((*instance)->HasAttribute(Interface::MAVEMod::Capability::ATTR_NAME_DEFAULT_VALUE) ? " default" : ""));
    }
    EXPECT_EQ(values, (std::vector<std::string>{Settings::ATTR_VALUE_CACHE_FLAG_DISABLE,
                                                std::string(Settings::ATTR_VALUE_CACHE_FLAG_FLUSH) + " default"}));
}

struct PartnerCase {
    const char* title;
    const char* location;
    const char* redundantState; // nullptr: not published
    const char* declared;       // the declared capability, nullptr: not published
    const char* controllerName; // nullptr: not published
    const char* firmware;       // nullptr: not published
    std::string reason;
};

TEST_F(ControllerControlWrites, DisablingThePartnerNeedsAnActiveExternalControllerThatCan)
{
    namespace C = Interface::StorageMod::ArrayController;
    const char* remote = C::ATTR_VALUE_LOCATION_REMOTE;
    const char* active = C::ATTR_VALUE_REDUNDANT_STATE_ACTIVE;
    const char* yes = C::ATTR_VALUE_SUPPORTS_DISABLE_OTHER_CONTROLLER_TRUE;
    const PartnerCase cases[] = {
        {"local", C::ATTR_VALUE_LOCATION_LOCAL, active, yes, nullptr, nullptr, Unavailable::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
        {"not redundant", remote, nullptr, yes, nullptr, nullptr, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_CONTROLLER_NOT_REDUNDANT},
        {"standby", remote, "ATTR_VALUE_REDUNDANT_STATE_STANDBY", yes, nullptr, nullptr,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ACTIVE_OR_PRIMARY_ARRAY_CONTROLLER},
        {"declared", remote, active, yes, nullptr, nullptr, "available"},
        // Without a storage system above it, only the declared capability counts.
        {"known model without its box", remote, active, nullptr, C::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_EL, "4.42",
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DISABLE_OTHER_NOT_SUPPORTED},
        {"undeclared", remote, C::ATTR_VALUE_REDUNDANT_STATE_PRIMARY, nullptr, nullptr, nullptr,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DISABLE_OTHER_NOT_SUPPORTED},
    };
    IMHandle handle = CONTROLLER;
    for (const PartnerCase& c : cases) {
        Schema::ArrayController& controller = addController(++handle, false, 128, c.location);
        const std::pair<const char*, const char*> attributes[] = {{C::ATTR_NAME_REDUNDANT_STATE, c.redundantState},
                                                                  {C::ATTR_NAME_SUPPORTS_DISABLE_OTHER_CONTROLLER, c.declared},
                                                                  {C::ATTR_NAME_CONTROLLER_NAME, c.controllerName},
                                                                  {C::ATTR_NAME_FIRMWARE_VERSION, c.firmware}};
        for (const auto& [name, value] : attributes) {
            if (value != nullptr) {
                controller.PublishAttribute(Core::Attribute(name, value));
            }
        }
        EXPECT_EQ(reasonOf(filter<Operations::WriteDisableOtherController>(controller.GetSharedPtr())), c.reason) << c.title;
    }
}

// A known model counts from its firmware level, read as a single-precision number.
TEST_F(ControllerControlWrites, AKnownModelInItsStorageSystemCountsFromItsFirmwareLevel)
{
    namespace C = Interface::StorageMod::ArrayController;
    namespace S = Interface::StorageMod::StorageSystem;
    struct Level {
        const char* box;
        const char* name;
        const char* firmware;
        bool available;
    };
    for (const Level level : {Level{"OTHER", C::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_EL, "4.42", true},
                              Level{"OTHER", C::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_EL, "4.40", false},
                              Level{"OTHER", C::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_EL, "v5.00", false},
                              Level{S::ATTR_VALUE_STORAGE_SYSTEM_NAME_ORAM_TALVEN, "OTHER", "4.86", true},
                              Level{S::ATTR_VALUE_STORAGE_SYSTEM_NAME_ORAM_TALVEN, "OTHER", "4.85", false}}) {
        Schema::StorageSystem& box = storageSystem();
        box.PublishAttribute(Core::Attribute(S::ATTR_NAME_STORAGE_SYSTEM_NAME, level.box));
        auto* controller = new Schema::ArrayController(CONTROLLER, 0, 32, 128, "REMOTE");
        box.PublishDevice(Common::shared_ptr<Core::Device>(controller));
        for (const auto& [name, value] : {std::pair<const char*, const char*>{C::ATTR_NAME_LOCATION, C::ATTR_VALUE_LOCATION_REMOTE},
                                          {C::ATTR_NAME_REDUNDANT_STATE, C::ATTR_VALUE_REDUNDANT_STATE_ACTIVE},
                                          {C::ATTR_NAME_CONTROLLER_NAME, level.name},
                                          {C::ATTR_NAME_FIRMWARE_VERSION, level.firmware}}) {
            controller->PublishAttribute(Core::Attribute(name, value));
        }
        EXPECT_EQ(filter<Operations::WriteDisableOtherController>(controller->GetSharedPtr()).m_available, level.available)
            << level.box << " " << level.name << " " << level.firmware;
    }
}

TEST_F(ControllerControlWrites, DisablingThePartnerSucceedsWhateverTheControllerAnswers)
{
    Schema::ArrayController& controller = addController(CONTROLLER);
    router.onTolk(CONTROLLER, DISABLE_OTHER_OPCODE, refused());
    const Core::OperationReturn result = perform<Operations::WriteDisableOtherController>(controller);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_FALSE(result.HasAttribute(Status::ATTR_NAME_SCSI_COMMAND_STATUS));
    ASSERT_EQ(router.countTolk(DISABLE_OTHER_OPCODE), 1u);
    EXPECT_EQ(router.tolkCalls.back().dataLength, 0u);
}

struct LockCase {
    std::uint32_t code;
    const char* afterLock;   // nullptr: nothing published
    const char* afterUnlock; // nullptr: nothing published
};

TEST_F(ControllerControlWrites, TheLockAnswersSayWhoHoldsTheLock)
{
    const LockCase cases[] = {{1, Lock::ATTR_VALUE_LOCK_STATE_LOCKED_BY_THIS, Lock::ATTR_VALUE_LOCK_STATE_LOCKED_BY_NONE},
                              {8, Lock::ATTR_VALUE_LOCK_STATE_LOCKED_BY_THIS, nullptr},
                              {4, Lock::ATTR_VALUE_LOCK_STATE_LOCKED_BY_OTHER, Lock::ATTR_VALUE_LOCK_STATE_LOCKED_BY_OTHER},
                              {0, nullptr, nullptr},
                              {2, nullptr, nullptr}};
    for (const LockCase& c : cases) {
        Schema::StorageSystem& box = storageSystem();
        answerLock(c.code);
        const std::size_t sent = router.tolkCalls.size();
        const Core::OperationReturn locked = perform<Operations::WriteLockStorageSystem>(box);
        // An answer that names no holder fails the lock request.
        EXPECT_EQ(locked.IsSuccess(), c.afterLock != nullptr) << c.code;
        EXPECT_EQ(text(box, Lock::ATTR_NAME_LOCK_STATE), c.afterLock ? c.afterLock : "") << c.code;
        ASSERT_GT(router.tolkCalls.size(), sent);
        EXPECT_EQ(router.tolkCalls[sent].address, 0x80002400u);
        box.PublishAttribute(Core::Attribute(Lock::ATTR_NAME_LOCK_STATE, Lock::ATTR_VALUE_LOCK_STATE_LOCKED_BY_THIS));
        EXPECT_TRUE(perform<Operations::WriteUnlockStorageSystem>(box).IsSuccess()) << c.code;
        EXPECT_EQ(router.tolkCalls.back().address, 0x80000000u);
        EXPECT_EQ(text(box, Lock::ATTR_NAME_LOCK_STATE), c.afterUnlock ? c.afterUnlock : Lock::ATTR_VALUE_LOCK_STATE_LOCKED_BY_THIS)
            << c.code;
    }
}

// With the command cache on, every request still reaches the storage system.
TEST_F(ControllerControlWrites, EveryLockRequestReachesTheStorageSystem)
{
    Schema::StorageSystem& box = storageSystem();
    answerLock(1);
    perform<Operations::WriteLockStorageSystem>(box);
    perform<Operations::WriteLockStorageSystem>(box);
    EXPECT_EQ(router.countTolk(LOCK_OPCODE), 2u);
}

TEST_F(ControllerControlWrites, AFailedLockRequestPublishesNoLockState)
{
    Schema::StorageSystem& box = storageSystem();
    router.onTolk(CONTROLLER, LOCK_OPCODE, refused());
    EXPECT_FALSE(perform<Operations::WriteLockStorageSystem>(box).IsSuccess());
    EXPECT_FALSE(box.HasAttribute(Lock::ATTR_NAME_LOCK_STATE));
}

// An answer that does not say who holds the lock may hide a lock the storage system gave: the
// lock request is followed by a release; an answer that says who holds it is not.
TEST_F(ControllerControlWrites, ALockRequestWithoutAReadableAnswerIsGivenBack)
{
    struct GiveBackCase {
        const char* name;
        RouterReply reply;
        bool givenBack;
    };
    const GiveBackCase cases[] = {{"refused", refused(), true},
                                  {"unknown code", ReplyBuilder(4).dword(0, 0x5A).reply(), true},
                                  {"granted", ReplyBuilder(4).dword(0, 1).reply(), false},
                                  {"held by another", ReplyBuilder(4).dword(0, 4).reply(), false}};
    for (const GiveBackCase& c : cases) {
        Schema::StorageSystem& box = storageSystem();
        router.onTolk(CONTROLLER, LOCK_OPCODE, c.reply);
        router.tolkCalls.clear();
        perform<Operations::WriteLockStorageSystem>(box);
        ASSERT_EQ(router.tolkCalls.size(), c.givenBack ? 2u : 1u) << c.name;
        EXPECT_EQ(router.tolkCalls.front().address, 0x80002400u) << c.name;
        EXPECT_EQ(router.tolkCalls.back().address, c.givenBack ? 0x80000000u : 0x80002400u) << c.name;
    }
}

TEST_F(ControllerControlWrites, OnlyALockThisProgramHoldsIsReleased)
{
    for (const char* state : {Lock::ATTR_VALUE_LOCK_STATE_LOCKED_BY_THIS, Lock::ATTR_VALUE_LOCK_STATE_LOCKED_BY_NONE,
                              Lock::ATTR_VALUE_LOCK_STATE_LOCKED_BY_OTHER, static_cast<const char*>(nullptr)}) {
        Schema::StorageSystem& box = storageSystem();
        if (state != nullptr) {
            box.PublishAttribute(Core::Attribute(Lock::ATTR_NAME_LOCK_STATE, state));
        }
        const bool available = filter<Operations::WriteUnlockStorageSystem>(box.GetSharedPtr()).m_available;
        EXPECT_EQ(available, state == Lock::ATTR_VALUE_LOCK_STATE_LOCKED_BY_THIS) << (state ? state : "none");
        EXPECT_TRUE(filter<Operations::WriteLockStorageSystem>(box.GetSharedPtr()).m_available);
    }
}

} // namespace
