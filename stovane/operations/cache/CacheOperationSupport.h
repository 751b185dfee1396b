#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/Filter.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "transport/IMHandle.h"

#include <cstdint>

// What the cache operations share: telling device kinds apart, finding a controller's
// handle, asking the cache settings, publishing argument statuses and building capability
// classes, and the one filter whose rules each operation states in a table.
namespace CacheOperations {

// The flag word every cache operation is constructed with.
inline constexpr std::uint32_t OPERATION_FLAGS = 7;

// The device kinds the cache operations tell apart by the device's type attribute.
enum class DeviceKind : unsigned { Root, ArrayController, StorageSystem, NonVantisController, Other };

// A set of device kinds.
using DeviceKinds = unsigned;
constexpr DeviceKinds kinds(DeviceKind kind)
{
    return 1u << static_cast<unsigned>(kind);
}
template <class... More>
constexpr DeviceKinds kinds(DeviceKind kind, More... more)
{
    return kinds(kind) | kinds(more...);
}

DeviceKind kindOf(const Core::Device& device);

// The information-manager handle of the device's controller access (the ATA access of a
// controller outside the family); 0 when the device has none.
IMHandle tolkHandleOf(Core::Device& device);
IMHandle settingsHandleOf(Core::Device& device);

// The cache module's state and the device's cache settings, asked with all codes 0.
struct ModuleState {
    std::uint8_t cacheMod = 0;
    std::uint8_t virtualState = 0;
    std::uint8_t deviceCacheDefault = 0;
};
ModuleState moduleState();
// Whether the device has a cache state, with its answers.
struct DeviceState {
    bool cached = false;
    std::uint8_t deviceCache = 0;
    std::uint8_t contents = 0;
};
DeviceState deviceState(IMHandle handle);

// The status and the name of the argument it concerns, replacing earlier values.
void publishArgumentStatus(Core::OperationReturn& result, const char* status, const char* argumentName);
// The result of a cache call: a non-zero answer replaces SUCCESS by FAILURE.
void publishCallResult(Core::OperationReturn& result, std::uint32_t answer);

// A capability class of one string argument, single and absolute.
Common::shared_ptr<Core::Capability> stringClass(const char* attributeName, const char* instanceRange);
// Adds one value to a class and returns it, for classes nested below the value.
Common::shared_ptr<Core::Capability> addInstance(const Common::shared_ptr<Core::Capability>& parent,
                                                 const char* value, bool isDefault, bool isCurrent);

// The availability rules of one cache operation, tested top down; the first rule that fails
// gives the reason.
struct FilterRules {
    DeviceKinds applicable;
    // The module must be on, on every device or on every device but the root.
    bool moduleOnAtRoot;
    // The device must have a cache state, on every device or on every device but the root.
    bool cachedAtRoot;
    // The virtual state must be on and the device must hold unsaved writes.
    bool needsHeldWrites;
};

class CacheOperationFilter : public Core::Filter {
public:
    explicit CacheOperationFilter(const FilterRules& rules);
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;

private:
    const char* unavailableReason(Core::Device& device) const;

    const FilterRules& m_rules;
};

} // namespace CacheOperations
