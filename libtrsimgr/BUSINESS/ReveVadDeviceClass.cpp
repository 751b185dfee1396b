/*
 * Presents one device class as a handle and keeps lists, by object type, of the device objects
 * below it. The first enumeration of a type walks the tree from the top object to discover it, and
 * m_record remembers that until Rescan clears the marks. NotifyCreated and NotifyDeleted update
 * the lists under m_listLock, and enumeration picks an entry by index.
 */
#include "libtrsimgr/BUSINESS/ReveVadDeviceClass.h"

#include <algorithm>

#include "libtrsimgr/BUSINESS/ApiHandleTreeWalker.h"
#include "libtrsimgr/DATA/OsInterface.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodeTable.h"

using namespace ReveVad;

ReveVadDeviceClass::ReveVadDeviceClass(ClassDiscoverer* discoverer)
    : m_classType(discoverer->classType()),
      m_record(TopologyConfiguration().getChildrenTypes(m_classType)),
      m_topObject(nullptr)
{
    // These entries make their types acceptable to ReveVadEnumObject, and they must exist before
    // the top object is made, since it is handed this class.
    for (const TopologyConfiguration::ChildSpec& rule : TopologyConfiguration().getChildrenTypes(m_classType))
        m_devicesByType[rule.childType].reserve(rule.expectedCount);
    m_topObject = new ReveVadSchemaObject(discoverer, this);
}

ReveVadDeviceClass::~ReveVadDeviceClass()
{
    // Deleted in the body, while the lists and their lock still exist for any NotifyDeleted call
    // this causes.
    delete m_topObject;
}

std::vector<ReveVadSchemaObject*> ReveVadDeviceClass::devicesOf(std::uint32_t type) const
{
    ReveVadLock lock(m_listLock);
    const auto found = m_devicesByType.find(type);
    return found != m_devicesByType.end() ? found->second : std::vector<ReveVadSchemaObject*>();
}

std::uint32_t ReveVadDeviceClass::ReveVadEnumObject(std::uint32_t typeArgument, std::int32_t index, void** out,
                                                    void*, std::uint32_t*)
{
    if (out == nullptr)
        return Result::invalidRequest;
    const std::uint32_t type = withoutRescanFlag(typeArgument);
    {
        ReveVadLock lock(m_listLock);
        if (m_devicesByType.count(type) == 0)
            return Result::notSupported;
    }
    bool rescan = false;
    if (!m_record.getMarkFor(type)) {
        // The list lock is not held during the walk, because NotifyCreated takes it to list an
        // object. No operation is needed, as enumerating is enough to discover.
        ApiHandleTreeWalker()(m_topObject, type, nullptr);
        m_record.Mark(type, true);
    } else {
        // The rescan flag counts only for a type already marked; otherwise the walk has just run.
        rescan = (typeArgument & rescanFlag) != 0;
    }
    ReveVadSchemaObject* object = nullptr;
    {
        ReveVadLock lock(m_listLock);
        const std::vector<ReveVadSchemaObject*>& devices = m_devicesByType.at(type);
        // A negative index turns into a huge unsigned one, -1 into 4294967295, and so gets the
        // end-of-list answer.
        if (static_cast<std::uint32_t>(index) >= devices.size())
            return Result::noMoreEntries;
        object = devices[static_cast<std::uint32_t>(index)];
    }
    *out = object->handle();
    if (rescan)
        object->Rescan();
    // The handle has been set by now, whatever presence the object reports.
    return object->presence();
}

std::uint32_t ReveVadDeviceClass::ReveVadGetObjectInfo(std::int32_t code, std::int32_t subCode, void* buffer,
                                                       std::uint32_t* size)
{
    if (static_cast<std::uint32_t>(code) != InfoCode::objectInfo)
        return m_topObject->ReveVadGetObjectInfo(code, subCode, buffer, size);
    const std::uint32_t minimum = findCode(CodeFamily::info, InfoCode::objectInfo, Receiver::root)->minimumSize;
    if (!bufferHolds(buffer, size, minimum))
        return Result::bufferTooSmall;
    auto* info = static_cast<REVEVAD_OBJECT_INFO*>(buffer);
    info->objectType = m_classType;
    info->classType = m_classType;
    info->capabilities = 0;
    return *size == minimum ? Result::success : Result::successLargerBuffer;
}

ReveVadAPIInterface* ReveVadDeviceClass::findClosest(const std::string& identifier) const
{
    // Only controllers already listed are searched, since devicesOf starts no discovery.
    for (const ReveVadSchemaObject* controller : devicesOf(ObjectType::hostController)) {
        if (ReveVadAPIInterface* found = controller->findClosest(identifier))
            return found;
    }
    return nullptr;
}

void ReveVadDeviceClass::NotifyCreated(ReveVadSchemaObject* object)
{
    const std::uint32_t type = object->device()->objectType();
    if (type == ObjectType::none)
        return;
    ReveVadLock lock(m_listLock);
    m_devicesByType[type].push_back(object);
}

void ReveVadDeviceClass::NotifyDeleted(ReveVadSchemaObject* object)
{
    // The type is read through the object's device, so this must be called while that device still
    // exists.
    const std::uint32_t type = object->device()->objectType();
    ReveVadLock lock(m_listLock);
    const auto devices = m_devicesByType.find(type);
    if (type == ObjectType::none || devices == m_devicesByType.end())
        return;
    std::replace(devices->second.begin(), devices->second.end(), object, static_cast<ReveVadSchemaObject*>(nullptr));
}

void ReveVadDeviceClass::Rescan()
{
    // With the marks cleared, the next enumeration of a type walks the tree again.
    m_record.MarkAll(false);
    m_topObject->Rescan();
    if (OperatingSystem::OsInterface* os = OperatingSystem::OsInterface::instance())
        os->ReInitialize();
}
