#pragma once

#include "common/Convertible.h"
#include "common/List.h"
#include "common/String.h"
#include "core/AttributeSource.h"

namespace Core {

// The result of performing an operation: its status and result attributes.
class OperationReturn : public AttributePublisher, public AttributeSource, public Common::Convertible {
public:
    using AttributePublisher::PublishAttribute;
    using AttributeSource::PublishAttribute;

    // A success.
    OperationReturn();
    // The given status, even an empty one.
    explicit OperationReturn(const Common::string& status);
    OperationReturn(const OperationReturn& other) = default;
    OperationReturn& operator=(const OperationReturn& other) = default;
    ~OperationReturn() override = default;

    // The status is exactly ATTR_VALUE_STATUS_SUCCESS.
    bool IsSuccess() const;
};

// The results of a re-enumeration, in the order the operations ran, then its summary.
using OperationReturnList = Common::list<OperationReturn>;

}  // namespace Core
