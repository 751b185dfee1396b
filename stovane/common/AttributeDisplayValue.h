#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "common/StringMapper.h"

namespace Common {

// The display text of an attribute value, by the attribute's name and the device's type:
// block counts become sizes, 0-based numbers 1-based, progress values percentages, a delay
// of 0 "Disabled"; any other value is looked up in the mapper as a key (and comes back
// unchanged without a mapper). The mapper may be empty; the free-space and delay texts then
// carry their display keys instead of the keys' texts.
Common::string formatAttributeDisplayValue(const Common::string& attributeName, const Common::string& value,
                                           const Common::string& deviceType,
                                           const Common::shared_ptr<QVYUDCOMMON::StringMapper>& mapper);

// The decimal text of the value plus one (32-bit, wrapping); a value without digits counts as 0.
Common::string incrementNumberText(const Common::string& value);

// The value as a percentage with the given count of decimals ("45%", "99.99%").
Common::string formatPercentText(const Common::string& value, int decimals);

} // namespace Common
