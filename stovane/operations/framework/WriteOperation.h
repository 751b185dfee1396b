#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"

namespace Operations {

// The flag word every write operation is built with: its creator runs it in the discovery and
// association passes.
inline constexpr std::uint32_t WRITE_OPERATION_FLAGS =
    Core::DeviceOperation::FLAG_DISCOVER_PASS | Core::DeviceOperation::FLAG_ASSOCIATION_PASS;

// What every write operation shares: its name, the write type, the flag word it is built with
// and a fresh filter of its own kind on every call. A write whose filter needs state of its
// own overrides pFilterImpl and passes no filter maker.
class WriteOperation : public Core::DeviceOperation {
public:
    using FilterMaker = Common::shared_ptr<Core::Filter> (*)();

    // The filter maker of a filter type built without arguments.
    template <class FilterType>
    static Common::shared_ptr<Core::Filter> newFilter()
    {
        return Common::shared_ptr<Core::Filter>(new FilterType);
    }

protected:
    // Without a filter maker the write takes the null filter of every operation.
    explicit WriteOperation(const char* name, FilterMaker filter = nullptr,
                            std::uint32_t flags = WRITE_OPERATION_FLAGS);

    Common::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    const char* m_name;
    FilterMaker m_filter;
};

} // namespace Operations
