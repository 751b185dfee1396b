#pragma once

#include "core/AttributeSource.h"

namespace Core {

// A filter's answer: whether the operation applies, and if not, why.
class FilterReturn : public AttributePublisher, public AttributeSource {
public:
    using AttributePublisher::PublishAttribute;
    using AttributeSource::PublishAttribute;

    FilterReturn() = default;
    FilterReturn(const FilterReturn& other) = default;
    FilterReturn& operator=(const FilterReturn& other) = default;
    ~FilterReturn() override = default;

    // Not available, for the given reason (a reason constant); a later call replaces it. The
    // reason is recorded even when its text is empty.
    FilterReturn& SetUnavailable(const char* reason);

    bool m_available = true;
};

}  // namespace Core
