#include "common/ProcessMutex.h"
#include "core/Device.h"
#include "core/DeviceAssociation.h"

namespace Core {

// The source is locked for the whole copy, each descendant under its own lock as well, so
// locks go from the parent to the child. Nothing else can reach the copy while it is built,
// so none of its locks is taken.
Common::shared_ptr<Device> Device::CloneTree()
{
    // Gives a copied device its copied parent's mutex, and passes it on to the copies below
    // that share their parent's: a whole lock domain of the copy holds one mutex, as in the
    // source, however deep it is.
    struct LockDomain {
        static void Share(Device& device, const Common::shared_ptr<Mutex>& mutex)
        {
            device.m_mutex = mutex;
            for (ChildIterator child = device.BeginChild(); child != device.EndChild(); ++child) {
                if ((*child)->m_shareParentMutex) {
                    Share(**child, mutex);
                }
            }
        }
    };

    Common::shared_ptr<Mutex> mutex = GetMutex();
    Common::Synchronization::ScopedMutexLock<Mutex> lock(*mutex);
    Common::shared_ptr<Device> copy = Clone();
    if (!copy) {
        return copy;
    }
    copy->m_parent = nullptr;
    copy->m_associations = Common::list<Common::shared_ptr<DeviceAssociation>>();
    for (ChildIterator child = copy->BeginChild(); child != copy->EndChild();) {
        Common::shared_ptr<Device> carried = *child;
        child = copy->RemoveChild(carried);
    }
    for (ChildIterator child = BeginChild(); child != EndChild(); ++child) {
        Common::shared_ptr<Device> childCopy = (*child)->CloneTree();
        if (!childCopy) {
            continue;
        }
        if (childCopy->m_shareParentMutex) {
            LockDomain::Share(*childCopy, copy->m_mutex);
        }
        copy->AddChild(childCopy);
        childCopy->SetParent(copy.get());
    }
    return copy;
}

}  // namespace Core
