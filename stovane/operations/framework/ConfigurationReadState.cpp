/*
 * Records on the device tree where discovery could not read a configuration whole, and turns those
 * marks into a yes, a no or a failed result. Marks sit on the controller for its own records and
 * on each array for its logical drives. The check gathers both levels, and the two guards for
 * commands are built on it.
 */
#include "operations/framework/ConfigurationReadState.h"

#include "common/Any.h"
#include "interface/ConfigurationReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DevicePublishing.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;

// The mark is the attribute's presence, which is what the check looks for, so clearing must remove
// it; a stored "FALSE" would still count as unread.
void setMark(Core::Device& device, const char* name, bool on)
{
    if (on) {
        publishPrivate(device, name, Common::Any(Common::string("TRUE")));
    } else {
        device.UnpublishPrivateAttribute(Common::string(name));
    }
}

}  // namespace

void markConfigurationUnread(Core::Device& controller, bool unread)
{
    setMark(controller, ControllerNames::ATTR_NAME_CONFIGURATION_UNREAD, unread);
}

void markLogicalDrivesUnread(Core::Device& array, bool unread)
{
    setMark(array, ArrayNames::ATTR_NAME_LOGICAL_DRIVES_UNREAD, unread);
}

bool isConfigurationRead(const Common::shared_ptr<Core::Device>& controller)
{
    // A device without an owning controller has no configuration that could be unread, so it is
    // not held back.
    if (!controller) {
        return true;
    }
    if (controller->HasPrivateAttribute(ControllerNames::ATTR_NAME_CONFIGURATION_UNREAD)) {
        return false;
    }
    for (const Common::shared_ptr<Core::Device>& array : findAllOfType(controller, ArrayNames::ATTR_VALUE_TYPE_ARRAY)) {
        // The mark on an array that no longer exists is ignored.
        if (array->Exists() && array->HasPrivateAttribute(ArrayNames::ATTR_NAME_LOGICAL_DRIVES_UNREAD)) {
            return false;
        }
    }
    return true;
}

bool requireReadConfiguration(const Common::shared_ptr<Core::Device>& device, Core::OperationReturn& result)
{
    // The result is left untouched when the configuration was read whole, so a caller may pass one
    // already in use.
    if (isConfigurationRead(Schema::findOwningController(device))) {
        return true;
    }
    namespace Names = Interface::MAVEMod::OperationReturn;
    result.PublishAttribute(
        Core::Attribute(Common::string(Names::ATTR_NAME_STATUS), Core::AttributeValue(Names::ATTR_VALUE_STATUS_FAILURE)));
    return false;
}

std::optional<Core::OperationReturn> unreadConfiguration(const Common::shared_ptr<Core::Device>& device)
{
    Core::OperationReturn result;
    if (requireReadConfiguration(device, result)) {
        return std::nullopt;
    }
    return result;
}

}  // namespace Operations
