/*
 * Stores a controller's split read cache size as a one-byte code in a system environment variable
 * and reads it back to show the current choice. The table CACHE_SIZES links the argument values to
 * the codes: codeOf goes from value to code for the write, and GetCapability compares each code
 * with the stored one. The filter and GetCapability both read through storedSize, so they see the
 * variable as it is at that moment. The visit does not use the controller it is given, so the
 * write is not tied to one controller.
 */
#include "operations/controller_settings/WriteSetSplitReadCache.h"

#include <cstdint>
#include <optional>

#include "common/SystemEV.h"
#include "core/FilterReturn.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/ControllerSettingNames.h"
#include "interface/MAVEModNames.h"
#include "operations/framework/ChoiceCapability.h"

namespace Operations {

namespace {

namespace Config = Interface::ConfigMod::ArrayController;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::MAVEMod::OperationReturn;

// storedSize and visit must use the same name, or a written size would not be read back. Its
// spelling differs from that of the argument.
constexpr const char VARIABLE[] = "TQHRRAC";

struct CacheSize {
    const char* value;
    std::uint8_t code;
    bool isDefault;
};

// GetCapability picks the rows by index, so a new row has to be added there too. Just one row
// should be the default.
constexpr CacheSize CACHE_SIZES[] = {
    {Config::ATTR_VALUE_TQHRAC_DISABLED, 0, false},
    {Config::ATTR_VALUE_TQHRAC_64MB, 1, true},
    {Config::ATTR_VALUE_TQHRAC_128MB, 2, false},
};

// The byte the variable holds; none when it cannot be read.
std::optional<std::uint8_t> storedSize()
{
    std::uint8_t code = 0;
    // The buffer is a single byte, and the length passed along says so.
    std::uint32_t length = sizeof code;
    if (!Common::readEV(VARIABLE, &code, &length)) {
        return std::nullopt;
    }
    return code;
}

std::optional<std::uint8_t> codeOf(const Common::string& value)
{
    for (const CacheSize& size : CACHE_SIZES) {
        if (value == size.value) {
            return size.code;
        }
    }
    // An empty result stands apart from code 0, which is the valid code for disabled.
    return std::nullopt;
}

class WriteSetGlobalEVsFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        // The order sets the reason: a controller without a split cache is not applicable, a
        // system without variable access is not supported, and only then is the variable itself
        // looked for.
        if (!device->HasPrivateAttributeAndIs(Controller::ATTR_NAME_HAS_SPLITCACHE, Controller::ATTR_VALUE_HAS_SPLITCACHE_TRUE)) {
            return result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        }
        if (!Common::isEVAccessSupported()) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
        }
        // This tests whether a byte was read, not its value, so a stored 0 passes.
        if (!storedSize()) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_FOUND);
        }
        return result;
    }
};

}  // namespace

Core::OperationReturn WriteSetSplitReadCache::visit(Schema::ArrayController&)
{
    Core::OperationReturn result{Common::string(Status::ATTR_VALUE_STATUS_SUCCESS)};
    // Without the variable service nothing can be stored: a failure, never a success.
    if (!Common::isEVAccessSupported()) {
        return Core::OperationReturn{Common::string(Status::ATTR_VALUE_STATUS_FAILURE)};
    }
    if (!HasArgument(Config::ATTR_NAME_TQHRAC)) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "", result);
        return result;
    }
    const std::optional<std::uint8_t> code = codeOf(GetArgumentValueFor(Config::ATTR_NAME_TQHRAC));
    // The optional is tested for presence; testing the code itself would refuse the disabled size.
    if (!code) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "", result);
        return result;
    }
    std::uint32_t length = sizeof *code;
    // The byte replaces the stored code outright, so no earlier read is needed.
    if (!Common::writeEV(VARIABLE, &*code, &length)) {
        return Core::OperationReturn{Common::string(Status::ATTR_VALUE_STATUS_FAILURE)};
    }
    return result;
}

Common::shared_ptr<Core::Capability> WriteSetSplitReadCache::GetCapability(const Common::shared_ptr<Core::Device>&)
{
    // A variable that cannot be read counts as disabled.
    const std::uint8_t stored = storedSize().value_or(0);
    // A stored code outside the table, such as 3, matches no row and leaves no choice marked as
    // current.
    const auto choice = [stored](const CacheSize& size) {
        return CapabilityChoice{Common::string(size.value), size.isDefault, size.code == stored};
    };
    return capabilityRoot(
        {closedChoiceClass(Config::ATTR_NAME_TQHRAC, {choice(CACHE_SIZES[0]), choice(CACHE_SIZES[1]), choice(CACHE_SIZES[2])})});
}

WriteSetSplitReadCache::WriteSetSplitReadCache()
    : WriteOperation(Config::OPERATION_WRITE_SET_SPLIT_READCACHE, newFilter<WriteSetGlobalEVsFilter>)
{
}

}  // namespace Operations
