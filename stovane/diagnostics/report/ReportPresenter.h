#pragma once

#include <map>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeValue.h"
#include "core/Device.h"

namespace QVYUDCOMMON {

// The names and texts under which the report shows attributes and their values.
class CYORPresenter {
public:
    // Fills both tables; running it again changes nothing.
    static void InitializeTables();
    // The report's identifier for the attribute name, else the name itself.
    static Common::string GetDisplayName(const Common::string& name);
    // The text under which the value of the named attribute (inside the owner group) is shown.
    static Common::string GetDisplayValue(const Common::string& name, const Common::string& value,
                                          const Common::string& owner);
    // The text of a device attribute's value, with units, associated devices and readable
    // constant words.
    static Common::string GetAttributeDisplayValue(const Core::Attribute& entry,
                                                   const Common::shared_ptr<Core::Device>& device);

    static std::map<Common::string, Common::string> sm_displayNames;
    // Keyed by the attribute name immediately followed by the value.
    static std::map<Common::string, Common::string> sm_displayValues;
};

} // namespace QVYUDCOMMON
