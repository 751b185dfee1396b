#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/DATA/OsInterface.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodeTable.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

using namespace ReveVad;
using OperatingSystem::AsynExecutor;

namespace {

std::atomic<std::uint32_t> sm_defaultTimeoutInSec{0};

// Requests with a time-out outside 1 to 999 seconds run on the calling thread.
constexpr std::int32_t longestWorkerTimeout = 999;

// A pointer field of a request record and the length of the buffer it points to.
struct BufferField {
    std::size_t pointerOffset;
    std::uint32_t length;
};

// One buffer cloned for the worker: the caller's buffer it copies and where the record
// points to it.
struct Clone {
    std::unique_ptr<std::uint8_t[]> bytes;
    void* callerBuffer;
    std::size_t pointerOffset;
    std::uint32_t size;
};

void* pointerAt(const void* record, std::size_t offset)
{
    void* pointer = nullptr;
    std::memcpy(&pointer, static_cast<const std::uint8_t*>(record) + offset, sizeof pointer);
    return pointer;
}

void setPointerAt(void* record, std::size_t offset, void* pointer)
{
    std::memcpy(static_cast<std::uint8_t*>(record) + offset, &pointer, sizeof pointer);
}

// The argument record of one request: the counted device, the copy the worker works on,
// the clones of the buffers it points to and the virtual operation's answer.
template <class S>
class MyArg : public AsynExecutor::NoStackArg {
public:
    using Operation = std::uint32_t (*)(MyArg&);

    MyArg(const ManageableDevice::Ref& device, S* callerRecord, Operation operation)
        : device(device), callerRecord(callerRecord), copy(*callerRecord), operation(operation)
    {
    }

    ~MyArg() override
    {
        // Devices a discovery found after its caller gave up belong to nobody else.
        if constexpr (std::is_same_v<S, ManageableDevice::DeviceList>) {
            auto found = copy.begin();
            std::advance(found, std::min(callerCount, copy.size()));
            std::for_each(found, copy.end(), [](ManageableDevice* child) { delete child; });
        }
    }

    // Points the copy's field at a clone of the caller's buffer; a zero length leaves the
    // field as it is. False when the clone cannot be allocated.
    bool cloneBuffer(const BufferField& field)
    {
        void* callerBuffer = pointerAt(&copy, field.pointerOffset);
        if (field.length == 0)
            return true;
        std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[field.length]);
        if (!bytes)
            return false;
        std::memcpy(bytes.get(), callerBuffer, field.length);
        setPointerAt(&copy, field.pointerOffset, bytes.get());
        clones.push_back({std::move(bytes), callerBuffer, field.pointerOffset, field.length});
        return true;
    }

    // Copies the record's bytes in [offset, offset + length) back, then each clone into the
    // caller's buffer, pointing the caller's field at its own buffer again.
    void copyRecordBack(std::size_t offset, std::size_t length) const
    {
        std::memcpy(reinterpret_cast<std::uint8_t*>(callerRecord) + offset,
                    reinterpret_cast<const std::uint8_t*>(&copy) + offset, length);
        for (const Clone& clone : clones) {
            std::memcpy(clone.callerBuffer, clone.bytes.get(), clone.size);
            setPointerAt(callerRecord, clone.pointerOffset, clone.callerBuffer);
        }
    }

    ManageableDevice::Ref device;
    S* callerRecord;
    S copy;
    Operation operation;
    std::vector<Clone> clones;
    std::uint32_t result = Result::notSupported;
    std::uint32_t sizeWord = 0;
    std::uint32_t sub = 0;
    std::int32_t index = 0;
    std::uint32_t discoverType = 0;
    std::size_t callerCount = 0;
};

// The worker entry of every request: runs the argument record's operation.
template <class S>
void RequestProxy(AsynExecutor::NoStackArg* argument)
{
    MyArg<S>& request = static_cast<MyArg<S>&>(*argument);
    request.result = request.operation(request);
}

std::int32_t defaultTimeout()
{
    return static_cast<std::int32_t>(sm_defaultTimeoutInSec.load());
}

// Runs the request on the executor and, when it finished, copies its results back with
// `copyBack`. A timed-out request's record now belongs to its worker.
template <class S, class CopyBack>
std::uint32_t run(std::unique_ptr<MyArg<S>> request, std::int32_t timeoutSeconds, CopyBack copyBack)
{
    OperatingSystem::OsInterface* os = OperatingSystem::OsInterface::instance();
    if (os == nullptr)
        return Result::notInitialised;
    ReveVadThreadSafeSharedPtr<AsynExecutor> executor = os->createAsynExecutor();
    const bool onWorker = timeoutSeconds > 0 && timeoutSeconds <= longestWorkerTimeout;
    switch ((*executor)(&RequestProxy<S>, request.get(), false, onWorker ? timeoutSeconds : -1)) {
    case AsynExecutor::finished:
        copyBack(*request);
        return request->result;
    case AsynExecutor::timedOut:
        request.release();
        return Result::timedOut;
    default:
        return Result::notInitialised;
    }
}

// Information and set records carry no pointers: the whole record goes back.
template <class S>
void copyWholeRecord(const MyArg<S>& request)
{
    request.copyRecordBack(0, sizeof(S));
}

// What the runner needs to know of each control record.
template <class S>
struct ControlTraits;

template <>
struct ControlTraits<REVEVAD_TOLK_REQUEST> {
    static std::vector<BufferField> buffers(const REVEVAD_TOLK_REQUEST& r)
    {
        return {{offsetof(REVEVAD_TOLK_REQUEST, dataBuffer), r.dataLength},
                {offsetof(REVEVAD_TOLK_REQUEST, senseBuffer), r.senseLength}};
    }
    static std::int32_t timeout(const REVEVAD_TOLK_REQUEST& r) { return static_cast<std::int32_t>(r.timeoutSeconds); }
    static constexpr std::size_t replyOffset = 0;
    static constexpr std::size_t replySize = sizeof(REVEVAD_TOLK_REQUEST);
};

std::vector<BufferField> scsiBuffers(const REVEVAD_SCSI_REQUEST& r, std::size_t base)
{
    return {{base + offsetof(REVEVAD_SCSI_REQUEST, dataBuffer), r.dataLength},
            {base + offsetof(REVEVAD_SCSI_REQUEST, senseBuffer), r.senseLength},
            {base + offsetof(REVEVAD_SCSI_REQUEST, cdb), r.cdbLength & 0xFFu}};
}

template <>
struct ControlTraits<REVEVAD_SCSI_REQUEST> {
    static std::vector<BufferField> buffers(const REVEVAD_SCSI_REQUEST& r) { return scsiBuffers(r, 0); }
    static std::int32_t timeout(const REVEVAD_SCSI_REQUEST& r) { return static_cast<std::int32_t>(r.timeoutSeconds); }
    static constexpr std::size_t replyOffset = 0;
    static constexpr std::size_t replySize = sizeof(REVEVAD_SCSI_REQUEST);
};

template <>
struct ControlTraits<REVEVAD_CSMI_REQUEST> {
    static std::vector<BufferField> buffers(const REVEVAD_CSMI_REQUEST& r)
    {
        return {{offsetof(REVEVAD_CSMI_REQUEST, buffer), r.bufferLength}};
    }
    static std::int32_t timeout(const REVEVAD_CSMI_REQUEST&) { return defaultTimeout(); }
    static constexpr std::size_t replyOffset = 0;
    static constexpr std::size_t replySize = sizeof(REVEVAD_CSMI_REQUEST);
};

template <>
struct ControlTraits<REVEVAD_PASSTHRU_REQUEST> {
    static std::vector<BufferField> buffers(const REVEVAD_PASSTHRU_REQUEST& r)
    {
        return scsiBuffers(r.scsiRequest, offsetof(REVEVAD_PASSTHRU_REQUEST, scsiRequest));
    }
    static std::int32_t timeout(const REVEVAD_PASSTHRU_REQUEST& r)
    {
        return static_cast<std::int32_t>(r.scsiRequest.timeoutSeconds);
    }
    static constexpr std::size_t replyOffset = offsetof(REVEVAD_PASSTHRU_REQUEST, scsiRequest);
    static constexpr std::size_t replySize = sizeof(REVEVAD_SCSI_REQUEST);
};

template <class S>
std::uint32_t runControl(const ManageableDevice::Ref& device, std::uint32_t sub, S* in)
{
    using Traits = ControlTraits<S>;
    auto request = std::make_unique<MyArg<S>>(device, in, [](MyArg<S>& r) {
        return r.device->funcControlObjInfo(r.sub, &r.copy, static_cast<S*>(nullptr));
    });
    request->sub = sub;
    const std::vector<BufferField> buffers = Traits::buffers(request->copy);
    const bool buffersPresent = std::all_of(buffers.begin(), buffers.end(), [&](const BufferField& field) {
        return bufferHolds(pointerAt(&request->copy, field.pointerOffset), &field.length, field.length);
    });
    if (!buffersPresent)
        return Result::bufferTooSmall;
    for (const BufferField& field : buffers) {
        if (!request->cloneBuffer(field))
            return Result::invalidRequest;
    }
    const std::int32_t timeout = Traits::timeout(request->copy);
    return run(std::move(request), timeout,
               [](const MyArg<S>& r) { r.copyRecordBack(Traits::replyOffset, Traits::replySize); });
}

template <class S>
std::uint32_t runSet(const ManageableDevice::Ref& device, std::int32_t index, S* record)
{
    auto request = std::make_unique<MyArg<S>>(device, record, [](MyArg<S>& r) {
        return r.device->funcSetObjInfo(r.index, &r.copy, &r.sizeWord);
    });
    request->index = index;
    return run(std::move(request), defaultTimeout(), copyWholeRecord<S>);
}

// Open and close carry no data; their argument record holds a placeholder.
template <std::uint32_t (ManageableDevice::*operation)()>
std::uint32_t runWithoutData(const ManageableDevice::Ref& device)
{
    int placeholder = 0;
    auto request = std::make_unique<MyArg<int>>(device, &placeholder,
                                                [](MyArg<int>& r) { return ((*r.device).*operation)(); });
    return run(std::move(request), defaultTimeout(), [](const MyArg<int>&) {});
}

} // namespace

template <class S>
std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref& device, std::int32_t, S* record, std::uint32_t*)
{
    auto request = std::make_unique<MyArg<S>>(device, record, [](MyArg<S>& r) {
        return r.device->funcGetObjInfo(0, &r.copy, &r.sizeWord);
    });
    return run(std::move(request), defaultTimeout(), copyWholeRecord<S>);
}

template std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref&, std::int32_t, REVEVAD_OBJECT_INFO*, std::uint32_t*);
template std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref&, std::int32_t, REVEVAD_HOST_DEVICE_INFO*,
                                                         std::uint32_t*);
template std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref&, std::int32_t, REVEVAD_VERSION_INFO*,
                                                         std::uint32_t*);
template std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref&, std::int32_t, REVEVAD_SCSI_ADDRESSING_INFO*,
                                                         std::uint32_t*);
template std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref&, std::int32_t, REVEVAD_SCSI_LUN_INFO*,
                                                         std::uint32_t*);
template std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref&, std::int32_t, REVEVAD_PRESENCE_INFO*,
                                                         std::uint32_t*);
template std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref&, std::int32_t, REVEVAD_REMOTE_DEVICE_INFO*,
                                                         std::uint32_t*);
template std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref&, std::int32_t, REVEVAD_FIBRE_DEVICE_INFO*,
                                                         std::uint32_t*);
template std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref&, std::int32_t, REVEVAD_DRIVE_INFO*, std::uint32_t*);
template std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref&, std::int32_t, REVEVAD_LVMNODE_INFO*,
                                                         std::uint32_t*);
template std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref&, std::int32_t, REVEVAD_DISK_EXTENT_INFO*,
                                                         std::uint32_t*);
template std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref&, std::int32_t, REVEVAD_TOLK_INFO*, std::uint32_t*);
template std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref&, std::int32_t, REVEVAD_FIBRE_HBA_INFO*,
                                                         std::uint32_t*);
template std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref&, std::int32_t, REVEVAD_NONVT_PHYS_DRV_INFO*,
                                                         std::uint32_t*);
template std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref&, std::int32_t, REVEVAD_NONVT_HOST_DEVICE_INFO*,
                                                         std::uint32_t*);
template std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref&, std::int32_t, REVEVAD_CSMI_DEVICE_INFO*,
                                                         std::uint32_t*);

std::uint32_t ManageableDevice::ifuncGetObjInfo(const Ref& device, std::int32_t, std::string& text, std::uint32_t*)
{
    auto request = std::make_unique<MyArg<std::string>>(device, &text, [](MyArg<std::string>& r) {
        return r.device->funcGetObjInfo(0, r.copy, &r.sizeWord);
    });
    return run(std::move(request), defaultTimeout(),
               [](const MyArg<std::string>& r) { *r.callerRecord = r.copy; });
}

std::uint32_t ManageableDevice::ifuncSetObjInfo(const Ref& device, std::int32_t index, REVEVAD_REG_NEW_DISK* record,
                                                std::uint32_t*)
{
    return runSet(device, index, record);
}

std::uint32_t ManageableDevice::ifuncSetObjInfo(const Ref& device, std::int32_t index, REVEVAD_DEREG_NEW_DISK* record,
                                                std::uint32_t*)
{
    return runSet(device, index, record);
}

std::uint32_t ManageableDevice::ifuncControlObjInfo(const Ref& device, std::uint32_t sub, REVEVAD_TOLK_REQUEST* in,
                                                    REVEVAD_TOLK_REQUEST*)
{
    return runControl(device, sub, in);
}

std::uint32_t ManageableDevice::ifuncControlObjInfo(const Ref& device, std::uint32_t sub, REVEVAD_SCSI_REQUEST* in,
                                                    REVEVAD_SCSI_REQUEST*)
{
    return runControl(device, sub, in);
}

std::uint32_t ManageableDevice::ifuncControlObjInfo(const Ref& device, std::uint32_t sub, REVEVAD_CSMI_REQUEST* in,
                                                    REVEVAD_CSMI_REQUEST*)
{
    return runControl(device, sub, in);
}

std::uint32_t ManageableDevice::ifuncControlObjInfo(const Ref& device, std::uint32_t sub,
                                                    REVEVAD_PASSTHRU_REQUEST* in, REVEVAD_PASSTHRU_REQUEST*)
{
    return runControl(device, sub, in);
}

std::uint32_t ManageableDevice::ifuncDiscover(const Ref& device, std::uint32_t type, DeviceList& children)
{
    auto request = std::make_unique<MyArg<DeviceList>>(device, &children, [](MyArg<DeviceList>& r) {
        return r.device->funcDiscover(r.discoverType, r.copy);
    });
    request->discoverType = type;
    request->callerCount = children.size();
    return run(std::move(request), defaultTimeout(), [](MyArg<DeviceList>& r) {
        *r.callerRecord = std::move(r.copy);
        r.copy.clear();
    });
}

std::uint32_t ManageableDevice::ifuncOpenObj(const Ref& device)
{
    return runWithoutData<&ManageableDevice::funcOpenObj>(device);
}

std::uint32_t ManageableDevice::ifuncCloseObj(const Ref& device)
{
    return runWithoutData<&ManageableDevice::funcCloseObj>(device);
}

void ManageableDevice::SetTimeOutValue(std::uint32_t seconds)
{
    sm_defaultTimeoutInSec.store(seconds);
}

std::uint32_t ManageableDevice::timeOutValue()
{
    return sm_defaultTimeoutInSec.load();
}
