#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "libtrsimgr/BUSINESS/DeviceRecord.h"
#include "libtrsimgr/BUSINESS/ReveVadAPIInterface.h"
#include "libtrsimgr/BUSINESS/SchemaObjectObserver.h"
#include "libtrsimgr/DATA/LiveMarker.h"
#include "libtrsimgr/DATA/ManageableDevice.h"

// A device object: the handle of one device, wrapping the managed device that answers for it.
// It discovers its children lazily, one object type at a time, the first time the type is
// enumerated on it (and again after a rescan), and keeps a child's identity across
// rediscoveries by the child's identifier text: a child whose device is found again keeps its
// handle and index and answers with the newly found device; a child not found again stays,
// absent (0x80000007). Children are never removed or moved while the object lives.
//
// Every request on the handle holds a counted reference to the device for its whole run, so a
// rediscovery that replaces the device never destroys it under a request (nor under a worker
// still running after its time-out).
class ReveVadSchemaObject : public ReveVadAPIInterface {
public:
    // Shares ownership of `device` and reports itself to `observer`, which it hands on to
    // every child.
    ReveVadSchemaObject(ManageableDevice* device, SchemaObjectObserver* observer);
    // Reports itself to the observer, then destroys its children, then gives up the device.
    ~ReveVadSchemaObject() override;

    // The type must be 0 and the out pointer null; runs the device's open.
    std::uint32_t ReveVadOpenObject(std::uint32_t type, void** out, void* reserved,
                                    std::uint32_t* reservedSize) override;
    std::uint32_t ReveVadCloseObject() override;
    // The child of the type at the index (discovering the type first when needed); its
    // presence status, 3 past the end, 0x80000004 for a type that cannot stand below this one.
    std::uint32_t ReveVadEnumObject(std::uint32_t type, std::int32_t index, void** out, void* reserved,
                                    std::uint32_t* reservedSize) override;
    std::uint32_t ReveVadGetObjectInfo(std::int32_t code, std::int32_t subCode, void* buffer,
                                       std::uint32_t* size) override;
    // The request record is request and reply; the reply buffer is not used.
    std::uint32_t ReveVadControlObject(std::int32_t code, std::uint32_t subCode, void* in, std::uint32_t* inSize,
                                       void* out, std::uint32_t* outSize) override;
    std::uint32_t ReveVadSetObjectInfo(std::int32_t code, std::int32_t subCode, void* buffer,
                                       std::uint32_t* size) override;
    ReveVadAPIInterface* findClosest(const std::string& identifier) const override;

    bool isInvariant() const { return m_live.isLive(); }
    // Clears the discovery marks of this object and its whole subtree; nothing is discovered
    // until the next enumeration of each type.
    void Rescan();
    // Discovers the type when its mark is false (setting `discovered`); false when the type
    // has no list below this object.
    bool getChildren(std::uint32_t type, bool& discovered);

    // A counted reference to the current device.
    ManageableDevice::Ref device() const;
    // 0 while the device was found at its parent's last discovery, else 0x80000007.
    std::uint32_t presence() const { return m_presence.load(); }

private:
    void DiscoverChildren(std::uint32_t type);
    void matchFound(std::vector<ReveVadSchemaObject*>& existing, ManageableDevice::DeviceList& found);
    std::vector<ReveVadSchemaObject*> childrenOf(std::uint32_t type) const;
    std::vector<ReveVadSchemaObject*> allChildren() const;
    void replaceDevice(ManageableDevice* found);

    LiveMarker m_live;
    ManageableDevice::Ref m_device;
    SchemaObjectObserver* m_observer;
    DeviceRecord m_record;
    std::atomic<std::uint32_t> m_presence{0};
    // Appended under the type's discovery lock; read and appended under this lock.
    mutable std::mutex m_childrenMutex;
    std::map<std::uint32_t, std::vector<ReveVadSchemaObject*>> m_children;
};
