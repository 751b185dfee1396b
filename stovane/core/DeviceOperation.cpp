#include "core/DeviceOperation.h"

namespace Core {

namespace {

// Same action, same name, and both values hold equal values of the same type.
bool IsIdentical(const DeviceOperation::Argument& left, const DeviceOperation::Argument& right)
{
    return left.first == right.first && left.second.first == right.second.first &&
           left.second.second == right.second.second;
}

}  // namespace

DeviceOperation::DeviceOperation(std::uint32_t flags) : m_flags(flags) {}

DeviceOperation::~DeviceOperation() = default;

Common::shared_ptr<Capability> DeviceOperation::GetCapability(const Common::shared_ptr<Device>&)
{
    return Common::shared_ptr<Capability>(new Capability);
}

Common::string DeviceOperation::GetName() const
{
    return pNameImpl();
}

int DeviceOperation::GetType() const
{
    return pTypeImpl();
}

std::uint32_t DeviceOperation::GetFlags() const
{
    return m_flags;
}

Common::shared_ptr<Filter> DeviceOperation::GetFilter() const
{
    return pFilterImpl();
}

Common::shared_ptr<Filter> DeviceOperation::pFilterImpl() const
{
    return Common::shared_ptr<Filter>(new NullFilter);
}

void DeviceOperation::SetOperationContext(const Common::shared_ptr<OperationContext>& context)
{
    m_operationContext = context;
}

Common::shared_ptr<OperationContext> DeviceOperation::GetOperationContext() const
{
    return m_operationContext;
}

void DeviceOperation::SetArgument(const Argument& argument)
{
    RemoveArgument(argument);
    m_arguments.push_back(argument);
}

void DeviceOperation::RemoveArgument(const Argument& argument)
{
    for (ArgumentPosition position = m_arguments.begin(); position != m_arguments.end(); ++position) {
        if (IsIdentical(*position, argument)) {
            m_arguments.erase(position);
            return;
        }
    }
}

DeviceOperation::ArgumentList::const_iterator DeviceOperation::FindArgument(const Common::string& name) const
{
    ArgumentList::const_iterator position = m_arguments.begin();
    while (position != m_arguments.end() && !(position->second.first == name)) {
        ++position;
    }
    return position;
}

bool DeviceOperation::HasArgument(const Common::string& name) const
{
    return FindArgument(name) != m_arguments.end();
}

bool DeviceOperation::HasArgumentAndIs(const Common::string& name, const Common::string& text) const
{
    return HasArgument(name) && GetArgumentValueFor(name) == text;
}

Common::string DeviceOperation::GetArgumentValueFor(const Common::string& name) const
{
    ArgumentList::const_iterator found = FindArgument(name);
    return found == m_arguments.end() ? Common::string() : found->second.second.toString();
}

AttributeValue DeviceOperation::GetArgumentValue(const Common::string& name) const
{
    ArgumentList::const_iterator found = FindArgument(name);
    return found == m_arguments.end() ? AttributeValue() : found->second.second;
}

DeviceOperation::ArgumentPosition DeviceOperation::BeginArgument()
{
    return m_arguments.begin();
}

DeviceOperation::ArgumentPosition DeviceOperation::EndArgument()
{
    return m_arguments.end();
}

void DeviceOperation::ClearArguments()
{
    m_arguments.clear();
}

bool DeviceOperation::IsSameOperation(const DeviceOperation& left, const DeviceOperation& right)
{
    return left.GetName() == right.GetName() && left.GetType() == right.GetType();
}

}  // namespace Core
