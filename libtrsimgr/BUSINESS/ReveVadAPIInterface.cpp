/*
 * Keeps track of which handles are live and supplies the default answers of the operations. The
 * constructor enters the object's address in a process-wide set and the destructor takes it out,
 * both under the registry lock, so a handle is checked by looking up its address alone. By default
 * closing succeeds, the XML report is produced, and the other operations answer that they are not
 * supported.
 */
#include "libtrsimgr/BUSINESS/ReveVadAPIInterface.h"

#include <set>

#include "libtrsimgr/DATA/ReveVadMutex.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodeTable.h"

using namespace ReveVad;

namespace {

// The registry of live objects and its lock; kept for the life of the process.
struct Registry {
    ReveVadMutex s_registryProtectMutex;
    std::set<const void*> s_schemaObjectRegistry;
};

Registry& registry()
{
    // Allocated once and never deleted, so objects destroyed while the process exits can still
    // take themselves out.
    static Registry* const instance = new Registry;
    return *instance;
}

} // namespace

ReveVadAPIInterface::ReveVadAPIInterface()
{
    Registry& objects = registry();
    ReveVadLock lock(objects.s_registryProtectMutex);
    // This is the same base-class address that handle() returns, so a later lookup of the handle
    // finds it.
    objects.s_schemaObjectRegistry.insert(this);
}

ReveVadAPIInterface::~ReveVadAPIInterface()
{
    Registry& objects = registry();
    ReveVadLock lock(objects.s_registryProtectMutex);
    objects.s_schemaObjectRegistry.erase(this);
}

bool ReveVadAPIInterface::isValidHandle(const void* handle)
{
    Registry& objects = registry();
    ReveVadLock lock(objects.s_registryProtectMutex);
    // Null is simply not found, since only addresses of constructed objects are entered.
    return objects.s_schemaObjectRegistry.count(handle) != 0;
}

std::uint32_t ReveVadAPIInterface::ReveVadOpenObject(std::uint32_t, void**, void*, std::uint32_t*)
{
    return Result::notSupported;
}

std::uint32_t ReveVadAPIInterface::ReveVadCloseObject()
{
    // Closing frees nothing here; the object stays registered until it is deleted.
    return Result::success;
}

std::uint32_t ReveVadAPIInterface::ReveVadEnumObject(std::uint32_t, std::int32_t, void**, void*, std::uint32_t*)
{
    return Result::notSupported;
}

std::uint32_t ReveVadAPIInterface::ReveVadGetObjectInfo(std::int32_t code, std::int32_t subCode, void* buffer,
                                                        std::uint32_t* size)
{
    if (static_cast<std::uint32_t>(code) != InfoCode::xmlReportInfo)
        return Result::notSupported;
    // The smallest size comes from the code table's entry for the root, whatever class this object
    // has, so that entry must stay in the table. The check has to precede the cast of the buffer
    // below.
    if (!bufferHolds(buffer, size, findCode(CodeFamily::info, InfoCode::xmlReportInfo, Receiver::root)->minimumSize))
        return Result::bufferTooSmall;
    return funcGetObjInfo(subCode, static_cast<REVEVAD_XML_REPORT_INFO*>(buffer), size);
}

std::uint32_t ReveVadAPIInterface::ReveVadControlObject(std::int32_t, std::uint32_t, void*, std::uint32_t*, void*,
                                                        std::uint32_t*)
{
    return Result::notSupported;
}

std::uint32_t ReveVadAPIInterface::ReveVadLockObject(void*, std::uint32_t*)
{
    return Result::notSupported;
}

std::uint32_t ReveVadAPIInterface::ReveVadUnlockObject(void*, std::uint32_t*)
{
    return Result::notSupported;
}

std::uint32_t ReveVadAPIInterface::ReveVadSetObjectInfo(std::int32_t, std::int32_t, void*, std::uint32_t*)
{
    return Result::notSupported;
}

std::uint32_t ReveVadAPIInterface::ReveVadRegisterObject(std::int32_t, void*, std::uint32_t*)
{
    return Result::notSupported;
}

std::uint32_t ReveVadAPIInterface::ReveVadUnregisterObject()
{
    return Result::notSupported;
}
