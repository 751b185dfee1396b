/*
 * The status is an ordinary attribute of the result: the constructors publish it, and IsSuccess
 * reads it back and compares it with the success text.
 */
#include "core/OperationReturn.h"

#include "interface/MAVEModNames.h"

namespace Core {

namespace Names = Interface::MAVEMod::OperationReturn;

OperationReturn::OperationReturn() : OperationReturn(Common::string(Names::ATTR_VALUE_STATUS_SUCCESS)) {}

OperationReturn::OperationReturn(const Common::string& status)
{
    // Publishing through AttributeSource directly stores an empty status too.
    AttributeSource::PublishAttribute(Attribute(Names::ATTR_NAME_STATUS, AttributeValue(status)));
}

bool OperationReturn::IsSuccess() const
{
    return GetValueFor(Names::ATTR_NAME_STATUS) == Names::ATTR_VALUE_STATUS_SUCCESS;
}

}  // namespace Core
