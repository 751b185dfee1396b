#include "transport/iterators/IMHandleIterator.h"

void IMHandleIterator::addHandle(const IMHandle& handle)
{
    m_handles.push_back(handle);
}

IMHandleIterator::const_iterator IMHandleIterator::begin() const
{
    return m_handles.begin();
}

IMHandleIterator::const_iterator IMHandleIterator::end() const
{
    return m_handles.end();
}

std::size_t IMHandleIterator::size() const
{
    return m_handles.size();
}
