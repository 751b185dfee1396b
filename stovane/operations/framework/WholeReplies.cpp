/*
 * Turns a reply that came back short into a failed result, publishing the command's failure
 * figures first and the failure status after them.
 */
#include "operations/framework/WholeReplies.h"

#include "interface/MAVEModNames.h"

namespace Operations {

void publishShortReply(const SCSIStatus& status, Core::OperationReturn& result)
{
    namespace Names = Interface::MAVEMod::OperationReturn;
    publishCommandFailure(status, result);
    result.PublishAttribute(
        Core::Attribute(Common::string(Names::ATTR_NAME_STATUS), Core::AttributeValue(Names::ATTR_VALUE_STATUS_FAILURE)));
}

}  // namespace Operations
