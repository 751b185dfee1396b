#include "transport/LibraryHandles.h"

#include "transport/TransportLock.h"

#include <unordered_map>
#include <vector>

namespace {

struct HandleTable {
    std::unordered_map<void*, IMHandle> byObject;
    std::vector<void*> byHandle; // handle n at index n - 1
};

HandleTable& table()
{
    static HandleTable handles;
    return handles;
}

} // namespace

namespace LibraryHandles {

IMHandle fromLibrary(void* object)
{
    if (object == nullptr)
        return 0;
    const TransportLock lock;
    HandleTable& handles = table();
    const auto [found, added] = handles.byObject.try_emplace(object, 0);
    if (added) {
        handles.byHandle.push_back(object);
        found->second = static_cast<IMHandle>(handles.byHandle.size());
    }
    return found->second;
}

bool toLibrary(IMHandle handle, void*& object)
{
    if (handle == 0) {
        object = nullptr;
        return true;
    }
    const TransportLock lock;
    const HandleTable& handles = table();
    if (handle > handles.byHandle.size())
        return false;
    object = handles.byHandle[handle - 1];
    return true;
}

} // namespace LibraryHandles
