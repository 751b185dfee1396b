#pragma once

#include <cstdint>
#include <string>

#include "cli/modify/ModifyRun.h"
#include "cli/output/ErrorReporter.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"

// Small steps that the array, spare, presentation and chassis-slot settings share.
namespace Modify::ArraySupport {

inline constexpr std::int32_t REFUSAL_CODE = 1;

// Reports the message (code 1) and marks the run as failed.
inline void refuse(ModifyRun& run, const std::string& message)
{
    CError::reportError(message, "", REFUSAL_CODE);
    run.failed = true;
}

// The attribute's value as text; empty for a missing device or attribute.
inline std::string textOf(const Common::shared_ptr<Core::Device>& device, const char* name)
{
    if (!device || !device->HasAttribute(name)) {
        return "";
    }
    return std::string(device->GetValueFor(name).view());
}

inline void setTextArgument(Core::DeviceOperation& operation, Core::DeviceOperation::EnAction action,
                            const char* name, const std::string& value)
{
    operation.SetArgument(Core::DeviceOperation::Argument(
        action, Core::Attribute(Common::string(name), Core::AttributeValue(Common::string(value.c_str())))));
}

} // namespace Modify::ArraySupport
