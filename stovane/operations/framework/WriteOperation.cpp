/*
 * Answers the framework's questions about a write from the constructor's arguments; the name is
 * kept as a bare pointer, so its text must outlive the operation.
 */
#include "operations/framework/WriteOperation.h"

namespace Operations {

WriteOperation::WriteOperation(const char* name, FilterMaker filter, std::uint32_t flags)
    : Core::DeviceOperation(flags), m_name(name), m_filter(filter)
{
}

Common::string WriteOperation::pNameImpl() const { return Common::string(m_name); }

int WriteOperation::pTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteOperation::pFilterImpl() const
{
    return m_filter != nullptr ? m_filter() : Core::DeviceOperation::pFilterImpl();
}

} // namespace Operations
