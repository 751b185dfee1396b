#include "core/FilterReturn.h"

#include "interface/MAVEModNames.h"

namespace Core {

FilterReturn& FilterReturn::SetUnavailable(const char* reason)
{
    m_available = false;
    AttributeSource::PublishAttribute(
        Attribute(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON, AttributeValue(reason)));
    return *this;
}

}  // namespace Core
