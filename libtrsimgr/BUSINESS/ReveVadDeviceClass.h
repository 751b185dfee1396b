#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "libtrsimgr/BUSINESS/ClassDiscoverer.h"
#include "libtrsimgr/BUSINESS/DeviceRecord.h"
#include "libtrsimgr/BUSINESS/ReveVadAPIInterface.h"
#include "libtrsimgr/BUSINESS/ReveVadSchemaObject.h"
#include "libtrsimgr/BUSINESS/SchemaObjectObserver.h"
#include "libtrsimgr/DATA/LiveMarker.h"
#include "libtrsimgr/DATA/ReveVadMutex.h"

// The handle of one device class. It owns a top device object whose device is the class
// discoverer, observes the creation of every device object below it, and keeps per object
// type a flat list of them all in order of creation, so that a caller enumerates the devices
// of one type anywhere in the class's subtree by index. The first enumeration of a type
// (and the first after a rescan) walks the subtree and so discovers it.
class ReveVadDeviceClass : public ReveVadAPIInterface, public SchemaObjectObserver {
public:
    // Takes ownership of the class discoverer (through the top object).
    explicit ReveVadDeviceClass(ClassDiscoverer* discoverer);
    // Destroys the top object and with it the whole subtree.
    ~ReveVadDeviceClass() override;

    std::uint32_t ReveVadEnumObject(std::uint32_t type, std::int32_t index, void** out, void* reserved,
                                    std::uint32_t* reservedSize) override;
    // Code 8 answers for the class itself; every other code goes to the top object.
    std::uint32_t ReveVadGetObjectInfo(std::int32_t code, std::int32_t subCode, void* buffer,
                                       std::uint32_t* size) override;
    // Searched among the host controllers of the class.
    ReveVadAPIInterface* findClosest(const std::string& identifier) const override;

    void NotifyCreated(ReveVadSchemaObject* object) override;
    void NotifyDeleted(ReveVadSchemaObject* object) override;

    // Clears every discovery mark of the class and of its subtree; nothing is discovered
    // until the next enumeration of each type. Handles stay.
    void Rescan();

private:
    std::vector<ReveVadSchemaObject*> devicesOf(std::uint32_t type) const;

    LiveMarker m_live;
    std::uint32_t m_classType;
    DeviceRecord m_record;
    mutable ReveVadMutex m_listLock;
    std::map<std::uint32_t, std::vector<ReveVadSchemaObject*>> m_devicesByType;
    ReveVadSchemaObject* m_topObject;
};
