/*
 * Supplies the failure status that the header's read template publishes when a record was read but
 * did not pass its check.
 */
#include "operations/framework/ConfigurationRecordRead.h"

#include "interface/MAVEModNames.h"

namespace Operations {

void publishInconsistentRecord(Core::OperationReturn& result)
{
    namespace Names = Interface::MAVEMod::OperationReturn;
    result.PublishAttribute(
        Core::Attribute(Common::string(Names::ATTR_NAME_STATUS), Core::AttributeValue(Names::ATTR_VALUE_STATUS_FAILURE)));
}

}  // namespace Operations
