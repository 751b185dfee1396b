#pragma once

#include "transport/IMHandle.h"

#include <cstddef>
#include <vector>

// The base of every device iterator: the handles its walk accepted, in the order it accepted
// them. A walk runs once, in the constructor of the derived iterator; the handles are the
// library's and are never closed.
class IMHandleIterator {
public:
    using const_iterator = std::vector<IMHandle>::const_iterator;

    void addHandle(const IMHandle& handle);
    const_iterator begin() const;
    const_iterator end() const;
    std::size_t size() const;

private:
    std::vector<IMHandle> m_handles;
};
