#include "libtrsimgr/BUSINESS/ReveVadRoot.h"

#include <cstring>
#include <list>

#include "libtrsimgr/BUSINESS/ClassDiscoverer.h"
#include "libtrsimgr/BUSINESS/LibraryStartup.h"
#include "libtrsimgr/DATA/ChangeReporter.h"
#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/DATA/OsInterface.h"
#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodeTable.h"

using namespace ReveVad;
using OperatingSystem::AsynExecutor;
using OperatingSystem::OsInterface;

std::atomic<ReveVadRoot*> ReveVadRoot::sm_instance{nullptr};

namespace {

ReveVadMutex& singletonProtectMutex()
{
    static ReveVadMutex* const mutex = new ReveVadMutex;
    return *mutex;
}

std::uint32_t minimumSize(CodeFamily family, std::uint32_t code)
{
    return findCode(family, code, Receiver::root)->minimumSize;
}

// One callback call: the report belongs to the library and is freed when the call returns.
template <class Report>
struct ReportArg : AsynExecutor::NoStackArg {
    ReportArg(std::uint32_t kind, void* source, Report* report, REVEVAD_REG_EVENT* registration)
        : kind(kind), source(source), report(report), registration(registration)
    {
    }

    std::uint32_t kind;
    void* source;
    Report* report;
    REVEVAD_REG_EVENT* registration;
};

void freeData(REVEVAD_EVENT_TOPOLOGY_CHANGE&) {}

void freeData(REVEVAD_EVENT_FIRMWARE_EVENT& report)
{
    delete[] static_cast<std::uint8_t*>(report.data);
}

template <class Report>
void ThreadEntrance(AsynExecutor::NoStackArg* argument)
{
    auto* call = static_cast<ReportArg<Report>*>(argument);
    call->registration->callback(call->kind, call->source, call->report, call->registration->context);
    freeData(*call->report);
    delete call->report;
    delete call;
}

void fillReport(REVEVAD_EVENT_TOPOLOGY_CHANGE&, ChangeReporter::TopologyChange&) {}

void fillReport(REVEVAD_EVENT_FIRMWARE_EVENT& report, ChangeReporter::FwEventChange& change)
{
    report.value = change.value;
    report.data = change.data;
    change.data = nullptr;
}

void dropChange(ChangeReporter::TopologyChange&) {}

void dropChange(ChangeReporter::FwEventChange& change)
{
    delete[] change.data;
}

// The operating system's reporter of one kind of change, looked up once; null when it offers
// none.
template <class Change>
CcChangeReporter<Change>* reporterOf()
{
    static CcChangeReporter<Change>* const reporter = dynamic_cast<CcChangeReporter<Change>*>(OsInterface::instance());
    return reporter;
}

template <class Change, class Report>
bool produce(const ReveVadRoot& root, void* source, std::uint32_t kind, boost::shared_ptr<MemoryManaged> previous,
             boost::shared_ptr<MemoryManaged>& next, REVEVAD_REG_EVENT* registration)
{
    CcChangeReporter<Change>* reporter = reporterOf<Change>();
    if (reporter == nullptr)
        return true;
    std::list<Change> changes;
    reporter->reportChanges(previous, next, changes);
    if (!previous) {
        for (Change& change : changes)
            dropChange(change);
        return true;
    }
    const ReveVadThreadSafeSharedPtr<OperatingSystem::TimeService> time = OsInterface::instance()->createTimeService();
    for (Change& change : changes) {
        auto* report = new Report{};
        ReveVadAPIInterface* closest = root.findClosest(change.identifier);
        report->closestObject = closest != nullptr ? closest->handle() : nullptr;
        report->time = time->time();
        fillReport(*report, change);
        auto* call = new ReportArg<Report>(kind, source, report, registration);
        (*OsInterface::instance()->createAsynExecutor())(&ThreadEntrance<Report>, call, false, -1);
    }
    return true;
}

} // namespace

ReveVadRoot* ReveVadRoot::instance()
{
    if (OsInterface::instance() == nullptr)
        return sm_instance.load();
    ReveVadLock lock(singletonProtectMutex());
    if (sm_instance.load() == nullptr) {
        bool ok = true;
        auto* root = new ReveVadRoot(ok);
        if (ok)
            sm_instance.store(root);
        else
            delete root;
    }
    return sm_instance.load();
}

void ReveVadRoot::Destroy()
{
    ReveVadLock lock(singletonProtectMutex());
    delete sm_instance.exchange(nullptr);
}

void ReveVadRoot::StopEvents()
{
    ReveVadLock lock(singletonProtectMutex());
    if (ReveVadRoot* root = sm_instance.load())
        root->stopEventThread();
}

ReveVadRoot::ReveVadRoot(bool& ok)
{
    std::list<ManageableDevice*> discoverers;
    CreateDiscoverers(&discoverers);
    std::map<std::uint32_t, ClassDiscoverer*> classDiscoverers;
    for (ManageableDevice* discoverer : discoverers) {
        const std::uint32_t classType = discoverer->classType();
        ClassDiscoverer*& classDiscoverer = classDiscoverers[classType];
        if (classDiscoverer == nullptr)
            classDiscoverer = new ClassDiscoverer(classType);
        classDiscoverer->AddDiscoverer(discoverer);
    }
    for (const auto& [classType, classDiscoverer] : classDiscoverers)
        m_classes[classType] = new ReveVadDeviceClass(classDiscoverer);
    ok = OsInterface::instance() != nullptr;
}

ReveVadRoot::~ReveVadRoot()
{
    stopEventThread();
    for (auto& [classType, deviceClass] : m_classes)
        delete deviceClass;
    m_classes.clear();
}

std::uint32_t ReveVadRoot::ReveVadOpenObject(std::uint32_t typeArgument, void** out, void*, std::uint32_t*)
{
    if (out == nullptr)
        return Result::invalidRequest;
    const auto found = m_classes.find(withoutRescanFlag(typeArgument));
    if (found == m_classes.end()) {
        *out = nullptr;
        return Result::notSupported;
    }
    if ((typeArgument & rescanFlag) != 0)
        found->second->Rescan();
    *out = found->second->handle();
    return Result::success;
}

std::uint32_t ReveVadRoot::ReveVadEnumObject(std::uint32_t type, std::int32_t index, void** out, void* reserved,
                                             std::uint32_t* reservedSize)
{
    if (index != 0)
        return Result::noMoreEntries;
    return ReveVadOpenObject(type, out, reserved, reservedSize);
}

std::uint32_t ReveVadRoot::ReveVadGetObjectInfo(std::int32_t code, std::int32_t subCode, void* buffer,
                                                std::uint32_t* size)
{
    if (static_cast<std::uint32_t>(code) != InfoCode::objectInfo)
        return ReveVadAPIInterface::ReveVadGetObjectInfo(code, subCode, buffer, size);
    const std::uint32_t minimum = minimumSize(CodeFamily::info, InfoCode::objectInfo);
    if (!bufferHolds(buffer, size, minimum))
        return Result::bufferTooSmall;
    std::memset(buffer, 0, sizeof(REVEVAD_OBJECT_INFO));
    return *size == minimum ? Result::success : Result::successLargerBuffer;
}

std::uint32_t ReveVadRoot::ReveVadSetObjectInfo(std::int32_t codeArgument, std::int32_t, void* buffer,
                                                std::uint32_t* size)
{
    const auto code = static_cast<std::uint32_t>(codeArgument);
    if (code != SetCode::regEvent && code != SetCode::deregEvent && code != SetCode::defaultTimeout)
        return Result::notSupported;
    if (!bufferHolds(buffer, size, minimumSize(CodeFamily::set, code)))
        return Result::bufferTooSmall;
    if (code == SetCode::regEvent)
        return registerEvent(static_cast<REVEVAD_REG_EVENT*>(buffer));
    if (code == SetCode::deregEvent)
        return deregisterEvent(static_cast<REVEVAD_DEREG_EVENT*>(buffer));
    std::uint32_t seconds = 0;
    std::memcpy(&seconds, buffer, sizeof seconds);
    ManageableDevice::SetTimeOutValue(seconds);
    return Result::success;
}

std::uint32_t ReveVadRoot::ReveVadControlObject(std::int32_t code, std::uint32_t subCode, void* in,
                                                std::uint32_t* inSize, void*, std::uint32_t*)
{
    if (static_cast<std::uint32_t>(code) != ControlCode::systemEVRequest)
        return Result::notSupported;
    if (!bufferHolds(in, inSize, minimumSize(CodeFamily::control, ControlCode::systemEVRequest)))
        return Result::bufferTooSmall;
    OsInterface* os = OsInterface::instance();
    using Op = WriteOp<void, SystemEVRequestStruct>;
    Op* op = findInChain<Op>(os);
    if (op == nullptr)
        return Result::notSupported;
    SystemEVRequestStruct request{subCode, static_cast<REVEVAD_SYSTEM_EV_REQUEST*>(in)};
    return op->write(dynamic_cast<RequestChainNode*>(op) == os ? nullptr : static_cast<void*>(os), &request);
}

ReveVadAPIInterface* ReveVadRoot::findClosest(const std::string& identifier) const
{
    for (const auto& [classType, deviceClass] : m_classes) {
        if (ReveVadAPIInterface* found = deviceClass->findClosest(identifier))
            return found;
    }
    return nullptr;
}

bool ReveVadRoot::produceEvents(boost::shared_ptr<MemoryManaged> previous, boost::shared_ptr<MemoryManaged>& next,
                                REVEVAD_REG_EVENT* registration)
{
    if (registration->kind == EventKind::topologyChange)
        return produce<ChangeReporter::TopologyChange, REVEVAD_EVENT_TOPOLOGY_CHANGE>(
            *this, sourceHandle(), registration->kind, previous, next, registration);
    if (registration->kind == EventKind::firmwareEvent)
        return produce<ChangeReporter::FwEventChange, REVEVAD_EVENT_FIRMWARE_EVENT>(
            *this, sourceHandle(), registration->kind, previous, next, registration);
    return false;
}
