#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeValue.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "interface/MAVEModNames.h"
#include "operations/framework/OperationFramework.h"

namespace Operations {

// The shape of the operations that send a command an application built itself: the argument
// holds a plain pointer typed exactly as the command base class (Command*), which the caller
// owns and which carries the request, its buffer and, afterwards, the outcome. The command
// goes out through the device's Channel interface (TOLKDevice or SCSIDevice); a device without
// one is not offered the operation and, performed all the same, sends nothing.
template <class Command, class Channel>
class RawCommandOperation : public Core::DeviceOperation {
public:
    Core::OperationReturn Visit(Core::Device* device) override
    {
        namespace Result = Interface::MAVEMod::OperationReturn;
        Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
        if (!HasArgument(m_argumentName)) {
            publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, m_argumentName, result);
        }
        if (!result.IsSuccess() || device == nullptr) {
            return result;
        }
        auto* channel = dynamic_cast<Channel*>(device);
        if (channel == nullptr) {
            return result;
        }
        Command* command = heldCommand();
        if (command == nullptr) {
            publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, m_argumentName, result);
            return result;
        }
        executeCommand(*command, *channel, result);
        return result;
    }

protected:
    RawCommandOperation(std::uint32_t flags, int type, const char* name, const char* argumentName,
                        const char* unavailableReason)
        : Core::DeviceOperation(flags)
        , m_type(type)
        , m_name(name)
        , m_argumentName(argumentName)
        , m_unavailableReason(unavailableReason)
    {
    }

    Common::string pNameImpl() const override { return m_name; }
    int pTypeImpl() const override { return m_type; }

    Common::shared_ptr<Core::Filter> pFilterImpl() const override
    {
        // Offered on a device that has the interface the command travels through.
        class RawCommandFilter : public Core::Filter {
        public:
            explicit RawCommandFilter(const char* reason) : m_reason(reason) {}

            Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
            {
                Core::FilterReturn result;
                if (device && dynamic_cast<Channel*>(device.get()) != nullptr) {
                    return result;
                }
                return result.SetUnavailable(m_reason);
            }

        private:
            const char* m_reason;
        };
        return Common::shared_ptr<Core::Filter>(new RawCommandFilter(m_unavailableReason));
    }

private:
    // The caller's command when the argument holds a non-null pointer of exactly Command*;
    // a pointer typed as a concrete command class, a text or a number give none.
    Command* heldCommand() const
    {
        const Core::AttributeValue value = GetArgumentValue(m_argumentName);
        Command* const* held = value.GetHeldValue().template get<Command*>();
        return held != nullptr ? *held : nullptr;
    }

    int m_type;
    const char* m_name;
    const char* m_argumentName;
    const char* m_unavailableReason;
};

} // namespace Operations
