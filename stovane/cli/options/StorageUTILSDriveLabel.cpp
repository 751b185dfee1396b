#include <string>
#include <string_view>

#include "cli/options/StorageUTILS.h"
#include "cli/output/ErrorReporter.h"
#include "core/AttributeValue.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"

namespace {

constexpr const char* LABEL_OPERATION = Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME;

} // namespace

// The label goes to the operation as typed: its length and characters are the operation's
// concern.
void StorageUTILS::modifyLogicalDriveLabel(const Common::shared_ptr<Core::Device>& device, const std::string& label)
{
    if (!device->HasOperation(Common::string(LABEL_OPERATION))) {
        CError::reportUnsupportedOperation(device, LABEL_OPERATION);
        return;
    }
    if (m_syntaxError) {
        return;
    }
    const Common::shared_ptr<Core::DeviceOperation> operation = device->GetOperation(Common::string(LABEL_OPERATION));
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::Attribute(Interface::StorageMod::LogicalDrive::ATTR_NAME_LOGICAL_DRIVE_NAME,
                        Core::AttributeValue(Common::string(std::string_view(label))))));
    m_facade.checkOperationReturn(device->PerformOperation(operation));
}
