#include "core/FilterReturn.h"

#include "interface/MAVEModNames.h"

namespace Core {

void FilterReturn::SetUnavailable(const char* reason)
{
    m_available = false;
    AttributeSource::PublishAttribute(
        Attribute(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON, AttributeValue(reason)));
}

}  // namespace Core
