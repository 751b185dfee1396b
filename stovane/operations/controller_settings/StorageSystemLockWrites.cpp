#include "operations/controller_settings/StorageSystemLockWrites.h"

#include <cstring>

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/MAVEModNames.h"

namespace Operations {

namespace {

namespace Lock = Interface::ConfigMod::StorageSystem;
namespace Status = Interface::MAVEMod::OperationReturn;

// The address words of the two requests: bit 31 alone releases the lock.
constexpr std::uint32_t LOCK_REQUEST = 0x80002400;
constexpr std::uint32_t RELEASE_REQUEST = 0x80000000;

// The answer codes the two requests know.
constexpr std::uint32_t GRANTED = 1;
constexpr std::uint32_t HELD_BY_OTHER = 4;
constexpr std::uint32_t ALREADY_HELD = 8;

struct LockAnswer {
    std::uint32_t code;
    const char* state;
};

constexpr LockAnswer LOCK_ANSWERS[] = {{GRANTED, Lock::ATTR_VALUE_LOCK_STATE_LOCKED_BY_THIS},
                                       {ALREADY_HELD, Lock::ATTR_VALUE_LOCK_STATE_LOCKED_BY_THIS},
                                       {HELD_BY_OTHER, Lock::ATTR_VALUE_LOCK_STATE_LOCKED_BY_OTHER}};
constexpr LockAnswer RELEASE_ANSWERS[] = {{GRANTED, Lock::ATTR_VALUE_LOCK_STATE_LOCKED_BY_NONE},
                                          {HELD_BY_OTHER, Lock::ATTR_VALUE_LOCK_STATE_LOCKED_BY_OTHER}};

// Sends the request with the command cache bypassed, so that it always reaches the storage
// system; true with the answer code when a whole answer came back.
bool sendLockRequest(Schema::StorageSystem& storageSystem, std::uint32_t request, Core::OperationReturn& result,
                     std::uint32_t& code)
{
    SenseControllerCommand<LockManagementTrait> command;
    command.setAddressWord(request);
    command.setBypassCacheLookup(true);
    if (!executeCommand(command, storageSystem, result) || !result.IsSuccess() || command.size() < sizeof code) {
        return false;
    }
    std::memcpy(&code, command.data(), sizeof code);
    return true;
}

// The state the answer code stands for, if the requests know it.
template <std::size_t N>
const char* stateOf(std::uint32_t code, const LockAnswer (&answers)[N])
{
    for (const LockAnswer& answer : answers) {
        if (answer.code == code) {
            return answer.state;
        }
    }
    return nullptr;
}

// Publishes the state the request's answer stands for; another code, or a failed send,
// publishes nothing.
template <std::size_t N>
Core::OperationReturn requestLock(Schema::StorageSystem& storageSystem, std::uint32_t request, const LockAnswer (&answers)[N])
{
    Core::OperationReturn result;
    std::uint32_t code = 0;
    const char* state = sendLockRequest(storageSystem, request, result, code) ? stateOf(code, answers) : nullptr;
    if (state != nullptr) {
        storageSystem.PublishAttribute(Core::Attribute(Lock::ATTR_NAME_LOCK_STATE, state));
        result.PublishAttribute(Core::Attribute(Lock::ATTR_NAME_LOCK_STATE, state));
    }
    return result;
}

// A lock request whose answer could not be read leaves unknown whether the storage system
// gave the lock: the request failed, and the lock is given back at once, so that the storage
// system never keeps a lock its holder does not know it has. A release of a lock another
// holder has changes nothing.
Core::OperationReturn withUnknownLockGivenBack(Schema::StorageSystem& storageSystem, const Core::OperationReturn& result)
{
    if (result.IsSuccess() && result.HasAttribute(Lock::ATTR_NAME_LOCK_STATE)) {
        return result;
    }
    Core::OperationReturn scratch;
    std::uint32_t code = 0;
    sendLockRequest(storageSystem, RELEASE_REQUEST, scratch, code);
    return result.IsSuccess() ? Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE)) : result;
}

class WriteLockStorageSystemFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>&) override { return Core::FilterReturn(); }
};

class WriteUnlockStorageSystemFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        if (device->GetValueFor(Lock::ATTR_NAME_LOCK_STATE) != Lock::ATTR_VALUE_LOCK_STATE_LOCKED_BY_THIS) {
            result.SetUnavailable(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_LOCKED_BY_THIS);
        }
        return result;
    }
};

}  // namespace

Core::OperationReturn WriteLockStorageSystem::visit(Schema::StorageSystem& storageSystem)
{
    return withUnknownLockGivenBack(storageSystem, requestLock(storageSystem, LOCK_REQUEST, LOCK_ANSWERS));
}

WriteLockStorageSystem::WriteLockStorageSystem()
    : WriteOperation(Lock::OPERATION_WRITE_LOCK_STORAGE_SYSTEM, newFilter<WriteLockStorageSystemFilter>)
{
}

Core::OperationReturn WriteUnlockStorageSystem::visit(Schema::StorageSystem& storageSystem)
{
    return requestLock(storageSystem, RELEASE_REQUEST, RELEASE_ANSWERS);
}

WriteUnlockStorageSystem::WriteUnlockStorageSystem()
    : WriteOperation(Lock::OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM, newFilter<WriteUnlockStorageSystemFilter>)
{
}

}  // namespace Operations
