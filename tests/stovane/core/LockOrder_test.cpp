#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestOperations.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceAssociationOperation.h"
#include "core/ReenumerationLock.h"

// The one lock order: the re-enumeration mutex before any device lock, device locks from
// the root towards the leaves. A tree whose lock domains are the root's and two storage
// systems' (each keeping its own lock, the inner one below the outer one) is driven through
// publishing, performing, re-enumerating and reading unique ids while every device lock
// checks, on each thread, the order in which it is taken.
namespace {

using namespace CoreTest;
using Core::DeviceOperation;

// A device lock of the lock domain at the given depth (0: the root's). Each thread keeps the
// device locks it holds; taking a lock while holding one of a deeper domain, or taking any
// device lock after the re-enumeration mutex was taken over a device lock, is a fault.
class OrderedMutex : public Core::DeviceMutex {
public:
    explicit OrderedMutex(int depth) : m_depth(depth) {}

    void lock() override
    {
        Check();
        Core::DeviceMutex::lock();
        held.push_back(Held{this, Core::ReenumerationLock::IsHeldByCurrentThread()});
    }
    void unlock() override
    {
        for (auto entry = held.rbegin(); entry != held.rend(); ++entry) {
            if (entry->mutex == this) {
                held.erase(std::next(entry).base());
                break;
            }
        }
        Core::DeviceMutex::unlock();
    }
    bool tryLock() override
    {
        Check();
        if (!Core::DeviceMutex::tryLock()) {
            return false;
        }
        held.push_back(Held{this, Core::ReenumerationLock::IsHeldByCurrentThread()});
        return true;
    }

    static std::vector<std::string> TakeFaults()
    {
        std::lock_guard<std::mutex> guard(faultsGuard);
        std::vector<std::string> taken;
        taken.swap(faults);
        return taken;
    }
    // Names the step that the faults found from now on belong to.
    static inline const char* step = "";

private:
    struct Held {
        const OrderedMutex* mutex;
        bool afterReenumeration;
    };

    void Check() const
    {
        for (const Held& entry : held) {
            if (entry.mutex == this) {
                return;  // taken again by its holder: no new order
            }
        }
        for (const Held& entry : held) {
            if (entry.mutex->m_depth > m_depth) {
                Fault("depth " + std::to_string(m_depth) + " taken while holding depth " +
                      std::to_string(entry.mutex->m_depth));
            }
            if (!entry.afterReenumeration && Core::ReenumerationLock::IsHeldByCurrentThread()) {
                Fault("re-enumeration mutex taken while holding depth " + std::to_string(entry.mutex->m_depth));
            }
        }
    }
    static void Fault(const std::string& what)
    {
        std::lock_guard<std::mutex> guard(faultsGuard);
        faults.push_back(std::string(step) + ": " + what);
    }

    int m_depth;
    static inline thread_local std::vector<Held> held;
    static inline std::mutex faultsGuard;
    static inline std::vector<std::string> faults;
};

Common::shared_ptr<Core::Device::Mutex> DomainLock(int depth)
{
    return Common::shared_ptr<Core::Device::Mutex>(new OrderedMutex(depth));
}

struct SystemTag {};
struct InnerTag {};
struct DiskTag {};

using System = RegisteredDevice<SystemTag>;
using Inner = RegisteredDevice<InnerTag>;
using Disk = RegisteredDevice<DiskTag, Core::Device>;

// Everything a device can be asked that reads its ancestors.
void ReadUpward(Core::Device& device)
{
    device.GetUniqueID();
    device.HasParent();
    Common::shared_ptr<Core::Device> self = device.GetSharedPtr();
    for (Common::shared_ptr<Core::Device> up = device.GetParent(); up; up = up->GetParent()) {
        up->GetUniqueID();
        up->GetSharedPtr();
    }
}

// root -> sys (own lock, depth 1) -> (disk1, inner (own lock, depth 2) -> disk2); every
// device class discovers, reads, associates and writes through scripted operations.
class LockOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        holder.Root().UseMutex(DomainLock(0));
        Add<RootTag>("OPERATION_DISCOVER_SYSTEMS", DeviceOperation::TYPE_DISCOVER, 7, [](Core::Device& device) {
            device.PublishDevice(OwnLocked<System>("sys", 1));
        });
        Add<SystemTag>("OPERATION_DISCOVER_SYSTEM", DeviceOperation::TYPE_DISCOVER, 7, [](Core::Device& device) {
            device.PublishDevice(Make<Disk>("disk1"));
            device.PublishDevice(OwnLocked<Inner>("inner", 2));
        });
        Add<InnerTag>("OPERATION_DISCOVER_INNER", DeviceOperation::TYPE_DISCOVER, 7, [](Core::Device& device) {
            device.PublishDevice(Make<Disk>("disk2"));
        });
        for (auto add : {&LockOrderTest::Add<SystemTag>, &LockOrderTest::Add<InnerTag>, &LockOrderTest::Add<DiskTag>}) {
            add("OPERATION_READ", DeviceOperation::TYPE_READ, 15, ReadUpward);
            add("OPERATION_ASSOCIATE", DeviceOperation::TYPE_ASSOCIATION, 7, LinkWithLastChild);
            add("OPERATION_WRITE", DeviceOperation::TYPE_WRITE, 7, ReadUpward);
        }
        OrderedMutex::TakeFaults();
    }

    void TearDown() override
    {
        TestRegistry<RootTag>::Operations().clear();
        TestRegistry<SystemTag>::Operations().clear();
        TestRegistry<InnerTag>::Operations().clear();
        TestRegistry<DiskTag>::Operations().clear();
    }

    template <class Tag>
    static void Add(const char* name, int type, std::uint32_t flags, ScriptOperation::Work work)
    {
        Common::shared_ptr<ScriptOperation> operation(new ScriptOperation(name, type, flags));
        operation->work = work;
        TestRegistry<Tag>::Operations().push_back(operation);
    }

    template <class T>
    static Common::shared_ptr<T> OwnLocked(const char* key, int depth)
    {
        Common::shared_ptr<T> device = Make<T>(key, false);
        device->UseMutex(DomainLock(depth));
        return device;
    }

    // Links the device and its last child both ways: the child's lock is the device's own or
    // a deeper domain's.
    static void LinkWithLastChild(Core::Device& device)
    {
        Common::shared_ptr<Core::Device> self = device.GetSharedPtr();
        if (!self || device.BeginChild() == device.EndChild()) {
            return;
        }
        Common::shared_ptr<Core::Device> child = *--device.EndChild();
        Core::DeviceAssociationOperation::PublishAssociation("ASSOCIATION_CHILD", self, child);
        Core::DeviceAssociationOperation::PublishAssociation("ASSOCIATION_PARENT", child, self);
    }

    // The device of the key below the root, found through the child lists.
    Common::shared_ptr<Core::Device> Find(const char* key)
    {
        std::vector<Common::shared_ptr<Core::Device>> pending{holder.pointer};
        while (!pending.empty()) {
            Common::shared_ptr<Core::Device> device = pending.back();
            pending.pop_back();
            if (KeyOf(device.get()) == key) {
                return device;
            }
            for (Core::ChildIterator child = device->BeginChild(); child != device->EndChild(); ++child) {
                pending.push_back(*child);
            }
        }
        return Common::shared_ptr<Core::Device>();
    }

    void Discover()
    {
        Core::Device::ReenumeratePredicate every;
        holder.pointer->Reenumerate(every);
    }

    RootHolder holder;
};

TEST_F(LockOrderTest, TheTreeHasThreeLockDomains)
{
    Discover();
    Common::shared_ptr<Core::Device> disk2 = Find("disk2");
    ASSERT_TRUE(disk2);
    EXPECT_EQ(disk2->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID), "root,sys,inner,disk2");
    EXPECT_EQ(disk2->GetMutex().get(), Find("inner")->GetMutex().get());
    EXPECT_NE(Find("inner")->GetMutex().get(), Find("sys")->GetMutex().get());
    EXPECT_NE(Find("sys")->GetMutex().get(), holder.pointer->GetMutex().get());
    EXPECT_TRUE(Find("inner")->HasAssociation("ASSOCIATION_PARENT"));
    EXPECT_TRUE(Find("inner")->HasAssociation("ASSOCIATION_CHILD"));
    EXPECT_TRUE(OrderedMutex::TakeFaults().empty());
}

TEST_F(LockOrderTest, EveryPathTakesLocksFromTheRootTowardsTheLeaves)
{
    Discover();
    Common::shared_ptr<Core::Device> sys = Find("sys");
    Common::shared_ptr<Core::Device> inner = Find("inner");
    ASSERT_TRUE(sys && inner);
    auto disk2 = [this] { return Find("disk2"); };
    Core::Device::ReenumeratePredicate every;
    struct Step {
        const char* name;
        std::function<void()> run;
    } steps[] = {
        {"discovery from the root", [&] { Discover(); }},
        {"re-enumeration of the storage system", [&] { sys->Reenumerate(every); }},
        {"refresh of the inner storage system", [&] { inner->Refresh(); }},
        {"reset and rediscovery of the inner storage system", [&] { inner->Reset(); inner->Reenumerate(every); }},
        {"perform on a drive", [&] { disk2()->PerformOperation(disk2()->GetOperation("OPERATION_WRITE")); }},
        {"perform on the storage system", [&] { sys->PerformOperation(sys->GetOperation("OPERATION_READ")); }},
        {"publishing a twin and a new drive",
         [&] {
             inner->PublishDevice(Make<Disk>("disk2"));
             inner->PublishDevice(Make<Disk>("disk3"));
         }},
        {"unpublishing a drive", [&] { inner->UnpublishDevice(Find("disk3")); }},
        {"unique ids under the drive's lock",
         [&] {
             Common::shared_ptr<Core::Device> drive = disk2();
             Common::Synchronization::ScopedMutexLock<Core::Device::Mutex> lock(*drive->GetMutex());
             ReadUpward(*drive);
             ReadUpward(*inner);
         }},
        {"unique ids on another thread",
         [&] {
             Common::shared_ptr<Core::Device> drive = disk2();
             std::thread([&] { ReadUpward(*drive); }).join();
         }},
    };
    for (const Step& step : steps) {
        OrderedMutex::step = step.name;
        step.run();
        EXPECT_EQ(OrderedMutex::TakeFaults(), std::vector<std::string>()) << step.name;
    }
}

// The checker itself: a leaf-domain lock held while the root's is taken is reported.
TEST_F(LockOrderTest, TakingAnAncestorsLockUnderALeafLockIsReported)
{
    Discover();
    Common::shared_ptr<Core::Device> disk2 = Find("disk2");
    ASSERT_TRUE(disk2);
    OrderedMutex::step = "deliberate";
    {
        Common::Synchronization::ScopedMutexLock<Core::Device::Mutex> leaf(*disk2->GetMutex());
        Common::Synchronization::ScopedMutexLock<Core::Device::Mutex> root(*holder.pointer->GetMutex());
    }
    {
        Common::Synchronization::ScopedMutexLock<Core::Device::Mutex> leaf(*disk2->GetMutex());
        Core::ReenumerationLock reenumeration;
        Common::Synchronization::ScopedMutexLock<Core::Device::Mutex> again(*Find("sys")->GetMutex());
    }
    EXPECT_EQ(OrderedMutex::TakeFaults(), (std::vector<std::string>{
                                              "deliberate: depth 0 taken while holding depth 2",
                                              "deliberate: depth 1 taken while holding depth 2",
                                              "deliberate: re-enumeration mutex taken while holding depth 2",
                                          }));
}

}  // namespace
