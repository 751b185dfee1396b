#include "libtrsimgr/BUSINESS/ReveVadSchemaObject.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodeTable.h"

using namespace ReveVad;

namespace {

// Maximum number of times a remote-device information request is made while it fails.
constexpr int remoteDeviceInfoTries = 3;

std::list<TopologyConfiguration::ChildSpec> childSpecsOf(const ManageableDevice::Ref& device)
{
    return TopologyConfiguration().getChildrenTypes(device->objectType());
}

std::uint32_t minimumSize(CodeFamily family, std::uint32_t code)
{
    return findCode(family, code, Receiver::device)->minimumSize;
}

// How each information, set and control code reaches the device's request runner.
using Runner = std::uint32_t (*)(const ManageableDevice::Ref& device, std::uint32_t sub, void* buffer,
                                 std::uint32_t* size);
struct CodeRunner {
    std::uint32_t code;
    Runner run;
};

template <class S>
std::uint32_t runInfo(const ManageableDevice::Ref& device, std::uint32_t sub, void* buffer, std::uint32_t* size)
{
    return ManageableDevice::ifuncGetObjInfo(device, static_cast<std::int32_t>(sub), static_cast<S*>(buffer), size);
}

template <class S>
std::uint32_t runSet(const ManageableDevice::Ref& device, std::uint32_t sub, void* buffer, std::uint32_t* size)
{
    return ManageableDevice::ifuncSetObjInfo(device, static_cast<std::int32_t>(sub), static_cast<S*>(buffer), size);
}

template <class S>
std::uint32_t runControl(const ManageableDevice::Ref& device, std::uint32_t sub, void* buffer, std::uint32_t*)
{
    S* request = static_cast<S*>(buffer);
    return ManageableDevice::ifuncControlObjInfo(device, sub, request, request);
}

constexpr CodeRunner INFO_RUNNERS[] = {
    {InfoCode::hostDeviceInfo, runInfo<REVEVAD_HOST_DEVICE_INFO>},
    {InfoCode::fibreDeviceInfo, runInfo<REVEVAD_FIBRE_DEVICE_INFO>},
    {InfoCode::versionInfo, runInfo<REVEVAD_VERSION_INFO>},
    {InfoCode::scsiAddressingInfo, runInfo<REVEVAD_SCSI_ADDRESSING_INFO>},
    {InfoCode::presenceInfo, runInfo<REVEVAD_PRESENCE_INFO>},
    {InfoCode::remoteDeviceInfo, runInfo<REVEVAD_REMOTE_DEVICE_INFO>},
    {InfoCode::driveInfo, runInfo<REVEVAD_DRIVE_INFO>},
    {InfoCode::objectInfo, runInfo<REVEVAD_OBJECT_INFO>},
    {InfoCode::diskExtentInfo, runInfo<REVEVAD_DISK_EXTENT_INFO>},
    {InfoCode::tolkInfo, runInfo<REVEVAD_TOLK_INFO>},
    {InfoCode::fibreHbaInfo, runInfo<REVEVAD_FIBRE_HBA_INFO>},
    {InfoCode::scsiLunInfo, runInfo<REVEVAD_SCSI_LUN_INFO>},
    {InfoCode::lvmNodeInfo, runInfo<REVEVAD_LVMNODE_INFO>},
    {InfoCode::nonVtPhysDrvInfo, runInfo<REVEVAD_NONVT_PHYS_DRV_INFO>},
    {InfoCode::nonVtHostDeviceInfo, runInfo<REVEVAD_NONVT_HOST_DEVICE_INFO>},
    {InfoCode::csmiDeviceInfo, runInfo<REVEVAD_CSMI_DEVICE_INFO>},
};

constexpr CodeRunner SET_RUNNERS[] = {
    {SetCode::regNewDisk, runSet<REVEVAD_REG_NEW_DISK>},
    {SetCode::deregNewDisk, runSet<REVEVAD_DEREG_NEW_DISK>},
};

constexpr CodeRunner CONTROL_RUNNERS[] = {
    {ControlCode::tolkRequest, runControl<REVEVAD_TOLK_REQUEST>},
    {ControlCode::scsiRequest, runControl<REVEVAD_SCSI_REQUEST>},
    {ControlCode::csmiRequest, runControl<REVEVAD_CSMI_REQUEST>},
    {ControlCode::passthruRequest, runControl<REVEVAD_PASSTHRU_REQUEST>},
};

template <std::size_t N>
Runner runnerFor(const CodeRunner (&table)[N], std::uint32_t code)
{
    for (const CodeRunner& row : table) {
        if (row.code == code)
            return row.run;
    }
    return nullptr;
}

} // namespace

ReveVadSchemaObject::ReveVadSchemaObject(ManageableDevice* device, SchemaObjectObserver* observer)
    : m_device(device), m_observer(observer), m_record(childSpecsOf(m_device))
{
    for (const TopologyConfiguration::ChildSpec& rule : childSpecsOf(m_device))
        m_children[rule.childType].reserve(rule.expectedCount);
    m_observer->NotifyCreated(this);
}

ReveVadSchemaObject::~ReveVadSchemaObject()
{
    m_observer->NotifyDeleted(this);
    for (auto& [type, children] : m_children) {
        for (ReveVadSchemaObject*& child : children) {
            delete child;
            child = nullptr;
        }
    }
    m_device.release();
}

ManageableDevice::Ref ReveVadSchemaObject::device() const
{
    return m_device;
}

std::uint32_t ReveVadSchemaObject::ReveVadOpenObject(std::uint32_t type, void** out, void*, std::uint32_t*)
{
    if (type != 0 || out != nullptr)
        return Result::notSupported;
    return ManageableDevice::ifuncOpenObj(device());
}

std::uint32_t ReveVadSchemaObject::ReveVadCloseObject()
{
    return ManageableDevice::ifuncCloseObj(device());
}

std::uint32_t ReveVadSchemaObject::ReveVadEnumObject(std::uint32_t typeArgument, std::int32_t index, void** out,
                                                     void*, std::uint32_t*)
{
    if (out == nullptr)
        return Result::invalidRequest;
    *out = nullptr;
    const std::uint32_t type = withoutRescanFlag(typeArgument);
    bool discovered = false;
    if (!getChildren(type, discovered))
        return Result::notSupported;
    const std::vector<ReveVadSchemaObject*> children = childrenOf(type);
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
        return Result::noMoreEntries;
    ReveVadSchemaObject* child = children[static_cast<std::size_t>(index)];
    *out = child->handle();
    if ((typeArgument & rescanFlag) != 0 && !discovered)
        child->Rescan();
    return child->presence();
}

std::uint32_t ReveVadSchemaObject::ReveVadGetObjectInfo(std::int32_t codeArgument, std::int32_t subCode, void* buffer,
                                                        std::uint32_t* size)
{
    const auto code = static_cast<std::uint32_t>(codeArgument);
    const Runner run = runnerFor(INFO_RUNNERS, code);
    if (run == nullptr && code != InfoCode::xmlReportInfo)
        return Result::notSupported;
    if (!bufferHolds(buffer, size, minimumSize(CodeFamily::info, code)))
        return Result::bufferTooSmall;
    if (code == InfoCode::xmlReportInfo)
        return funcGetObjInfo(subCode, static_cast<REVEVAD_XML_REPORT_INFO*>(buffer), size);
    const ManageableDevice::Ref current = device();
    const auto sub = static_cast<std::uint32_t>(subCode);
    if (code == InfoCode::objectInfo) {
        auto* info = static_cast<REVEVAD_OBJECT_INFO*>(buffer);
        info->objectType = current->objectType();
        info->classType = current->classType();
        info->capabilities = 0;
        run(current, sub, buffer, size);
        return Result::success;
    }
    if (code == InfoCode::versionInfo)
        static_cast<REVEVAD_VERSION_INFO*>(buffer)->signature = versionSignature;
    const int tries = code == InfoCode::remoteDeviceInfo ? remoteDeviceInfoTries : 1;
    std::uint32_t result = Result::success;
    for (int attempt = 0; attempt < tries; ++attempt) {
        result = run(current, sub, buffer, size);
        if (result == Result::success)
            break;
    }
    return result;
}

std::uint32_t ReveVadSchemaObject::ReveVadSetObjectInfo(std::int32_t codeArgument, std::int32_t subCode, void* buffer,
                                                        std::uint32_t* size)
{
    const auto code = static_cast<std::uint32_t>(codeArgument);
    const Runner run = runnerFor(SET_RUNNERS, code);
    if (run == nullptr)
        return Result::notSupported;
    if (!bufferHolds(buffer, size, minimumSize(CodeFamily::set, code)))
        return Result::bufferTooSmall;
    return run(device(), static_cast<std::uint32_t>(subCode), buffer, size);
}

std::uint32_t ReveVadSchemaObject::ReveVadControlObject(std::int32_t codeArgument, std::uint32_t subCode, void* in,
                                                        std::uint32_t* inSize, void*, std::uint32_t* outSize)
{
    const ManageableDevice::Ref current = device();
    if (inSize != nullptr && outSize != nullptr)
        *outSize = *inSize;
    const auto code = static_cast<std::uint32_t>(codeArgument);
    const Runner run = runnerFor(CONTROL_RUNNERS, code);
    if (run == nullptr)
        return Result::notSupported;
    if (!bufferHolds(in, inSize, minimumSize(CodeFamily::control, code)))
        return Result::bufferTooSmall;
    return run(current, subCode, in, inSize);
}

ReveVadAPIInterface* ReveVadSchemaObject::findClosest(const std::string& identifier) const
{
    const std::string own = device()->identifier();
    const bool candidate = identifier.compare(0, own.size(), own) == 0;
    for (const ReveVadSchemaObject* child : allChildren()) {
        if (ReveVadAPIInterface* found = child->findClosest(identifier))
            return found;
    }
    return candidate ? const_cast<ReveVadSchemaObject*>(this) : nullptr;
}

void ReveVadSchemaObject::Rescan()
{
    m_record.MarkAll(false);
    for (ReveVadSchemaObject* child : allChildren())
        child->Rescan();
}

// The map of children keeps the types it was built with, so it is read without the lock.
bool ReveVadSchemaObject::getChildren(std::uint32_t type, bool& discovered)
{
    discovered = false;
    if (m_record.hasMarkFor(type) && !m_record.getMarkFor(type)) {
        DiscoverChildren(type);
        m_record.Mark(type, true);
        discovered = true;
    }
    return m_children.count(type) != 0;
}

// Every child, type by type in map order and index by index.
std::vector<ReveVadSchemaObject*> ReveVadSchemaObject::allChildren() const
{
    std::vector<ReveVadSchemaObject*> all;
    std::lock_guard<std::mutex> lock(m_childrenMutex);
    for (const auto& [type, children] : m_children)
        all.insert(all.end(), children.begin(), children.end());
    return all;
}

std::vector<ReveVadSchemaObject*> ReveVadSchemaObject::childrenOf(std::uint32_t type) const
{
    std::lock_guard<std::mutex> lock(m_childrenMutex);
    const auto found = m_children.find(type);
    return found != m_children.end() ? found->second : std::vector<ReveVadSchemaObject*>();
}

void ReveVadSchemaObject::DiscoverChildren(std::uint32_t type)
{
    if (m_children.count(type) == 0)
        return;
    m_record.Lock(type);
    const ManageableDevice::Ref current = device();
    ManageableDevice::DeviceList found;
    const std::uint32_t result = ManageableDevice::ifuncDiscover(current, type, found);
    std::vector<ReveVadSchemaObject*> existing = childrenOf(type);
    // A discovery that timed out (or gave its device up) keeps the children the type already
    // has, as they were; what it found then is dropped.
    if (result == Result::timedOut && !existing.empty()) {
        for (ManageableDevice* device : found)
            delete device;
    } else {
        matchFound(existing, found);
        std::vector<ReveVadSchemaObject*> added;
        for (ManageableDevice* device : found)
            added.push_back(new ReveVadSchemaObject(device, m_observer));
        std::lock_guard<std::mutex> lock(m_childrenMutex);
        std::vector<ReveVadSchemaObject*>& children = m_children.at(type);
        children.insert(children.end(), added.begin(), added.end());
    }
    m_record.Unlock(type);
}

// Gives each existing child the first found device with its identifier (taking it out of
// the list) or marks it absent; what is left in the list is new.
void ReveVadSchemaObject::matchFound(std::vector<ReveVadSchemaObject*>& existing, ManageableDevice::DeviceList& found)
{
    for (ReveVadSchemaObject* child : existing) {
        const std::string identifier = child->device()->identifier();
        auto match = found.begin();
        while (match != found.end() && (*match)->identifier() != identifier)
            ++match;
        if (match == found.end()) {
            child->m_presence = Result::objectVanished;
            continue;
        }
        child->replaceDevice(*match);
        found.erase(match);
    }
}

void ReveVadSchemaObject::replaceDevice(ManageableDevice* found)
{
    m_device = ManageableDevice::Ref(found);
    m_presence = Result::success;
}
