// The information-manager library's exported interface on the simulated small machine:
// information, set, control, enumerate, open, lock and register calls with arbitrary codes,
// sizes and records, on the root and on every object of the tree. Records that carry pointers
// get buffers of the sizes they claim (a caller's pointers are its own business); everything
// else is the fuzzer's. The machine file is put back after each run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "SimulatedFuzzMachine.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadEventRecords.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadFunctions.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"

namespace {

using namespace ReveVad;

// The largest buffer a call gets.
constexpr std::uint32_t MOST_BUFFER = 1 << 16;
// Calls in one run.
constexpr int MOST_CALLS = 64;

constexpr std::uint32_t OBJECT_TYPES[] = {
    ObjectType::root, ObjectType::fibreChannel, ObjectType::hostArray, ObjectType::hostScsi,
    ObjectType::nonVantisClass, ObjectType::hostController, ObjectType::remoteDevice, ObjectType::chassis,
    ObjectType::logicalDisk, ObjectType::physicalDisk, ObjectType::tape, ObjectType::diskExtent,
    ObjectType::logicalDiskLocal, ObjectType::logicalDiskExternal, ObjectType::failedHostController,
    ObjectType::nonVantisController, ObjectType::nonVantisPhysicalDisk, ObjectType::csmiDevice, ObjectType::cvp};

constexpr std::uint32_t CODES[] = {
    InfoCode::hostDeviceInfo, InfoCode::fibreDeviceInfo, InfoCode::versionInfo, InfoCode::scsiAddressingInfo,
    InfoCode::presenceInfo, InfoCode::remoteDeviceInfo, InfoCode::driveInfo, InfoCode::objectInfo,
    InfoCode::diskExtentInfo, InfoCode::xmlReportInfo, InfoCode::tolkInfo, InfoCode::fibreHbaInfo,
    InfoCode::scsiLunInfo, InfoCode::lvmNodeInfo, InfoCode::nonVtPhysDrvInfo, InfoCode::nonVtHostDeviceInfo,
    InfoCode::csmiDeviceInfo, SetCode::regNewDisk, SetCode::deregNewDisk, SetCode::regEvent, SetCode::deregEvent,
    SetCode::defaultTimeout, ControlCode::tolkRequest, ControlCode::scsiRequest, ControlCode::systemEVRequest,
    ControlCode::csmiRequest, ControlCode::passthruRequest};

// A code from the table, or any 32-bit value.
std::uint32_t takeCode(Fuzz::FuzzInput& input, const std::uint32_t* table, std::size_t count)
{
    const std::uint8_t choice = input.take<std::uint8_t>();
    return choice < count ? table[choice] : input.take<std::uint32_t>();
}

// The buffers of one call; they live until the run ends, as a caller's would.
class Buffers {
public:
    // A buffer of a size the input gives, filled from the input.
    std::uint8_t* take(Fuzz::FuzzInput& input, std::uint32_t& size)
    {
        size = input.take<std::uint16_t>() % (MOST_BUFFER + 1);
        return make(input.takeBytes(size), size);
    }

    std::uint8_t* make(const std::string& bytes, std::uint32_t size)
    {
        auto& buffer = m_buffers.emplace_back(std::make_unique<std::uint8_t[]>(std::max<std::uint32_t>(size, 1)));
        std::memcpy(buffer.get(), bytes.data(), std::min<std::size_t>(bytes.size(), size));
        return buffer.get();
    }

private:
    std::vector<std::unique_ptr<std::uint8_t[]>> m_buffers;
};

void fillScsiRequest(REVEVAD_SCSI_REQUEST& request, Fuzz::FuzzInput& input, Buffers& buffers)
{
    request.cdb = buffers.take(input, request.cdbLength);
    request.dataBuffer = buffers.take(input, request.dataLength);
    request.senseBuffer = buffers.take(input, request.senseLength);
}

// The request of a control call: a record of the control code with its pointers set to
// buffers of the lengths it claims, in a request buffer of a size the input gives.
std::uint8_t* controlRequest(std::uint32_t code, Fuzz::FuzzInput& input, Buffers& buffers, std::uint32_t& size)
{
    std::uint8_t* request = buffers.take(input, size);
    if (code == ControlCode::tolkRequest && size >= sizeof(REVEVAD_TOLK_REQUEST)) {
        auto* tolk = reinterpret_cast<REVEVAD_TOLK_REQUEST*>(request);
        tolk->dataBuffer = buffers.take(input, tolk->dataLength);
        tolk->senseBuffer = buffers.take(input, tolk->senseLength);
    } else if (code == ControlCode::scsiRequest && size >= sizeof(REVEVAD_SCSI_REQUEST)) {
        fillScsiRequest(*reinterpret_cast<REVEVAD_SCSI_REQUEST*>(request), input, buffers);
    } else if (code == ControlCode::passthruRequest && size >= sizeof(REVEVAD_PASSTHRU_REQUEST)) {
        fillScsiRequest(reinterpret_cast<REVEVAD_PASSTHRU_REQUEST*>(request)->scsiRequest, input, buffers);
    } else if (code == ControlCode::csmiRequest && size >= sizeof(REVEVAD_CSMI_REQUEST)) {
        auto* csmi = reinterpret_cast<REVEVAD_CSMI_REQUEST*>(request);
        csmi->buffer = buffers.take(input, csmi->bufferLength);
    } else if (code == ControlCode::systemEVRequest && size >= sizeof(REVEVAD_SYSTEM_EV_REQUEST)) {
        auto* variable = reinterpret_cast<REVEVAD_SYSTEM_EV_REQUEST*>(request);
        const std::string name = input.takeShortText();
        variable->variableName = reinterpret_cast<const char*>(buffers.make(name, name.size() + 1));
        variable->valueBuffer = buffers.take(input, variable->valueLength);
    }
    return request;
}

std::uint32_t ignoreEvent(std::uint32_t, void*, void*, void*) { return 0; }

// The caller's element text of the XML report, as long as it may be.
void formatElement(void*, char* text)
{
    std::memset(text, 'x', 1023);
}

// The buffer of an information or set call. The XML report's record points at the caller's
// text buffer, whose length is the size value less four; an event registration names the
// caller's callback. Every other buffer is the input's, of the size the input gives.
std::uint8_t* infoBuffer(std::uint32_t code, Fuzz::FuzzInput& input, Buffers& buffers, std::uint32_t& size)
{
    constexpr std::uint32_t SIZE_VALUE_EXTRA = 4;
    if (code == InfoCode::xmlReportInfo) {
        size = input.take<std::uint16_t>() % (MOST_BUFFER + 1);
        auto* report = reinterpret_cast<REVEVAD_XML_REPORT_INFO*>(buffers.make({}, sizeof(REVEVAD_XML_REPORT_INFO)));
        report->formatter = input.takeFlag() ? formatElement : nullptr;
        const std::uint32_t textLength = size > SIZE_VALUE_EXTRA ? size - SIZE_VALUE_EXTRA : 0;
        report->text = reinterpret_cast<char*>(buffers.make({}, textLength));
        return reinterpret_cast<std::uint8_t*>(report);
    }
    std::uint8_t* buffer = buffers.take(input, size);
    if (code == SetCode::regEvent && size >= sizeof(REVEVAD_REG_EVENT))
        reinterpret_cast<REVEVAD_REG_EVENT*>(buffer)->callback = ignoreEvent;
    return buffer;
}

enum Call : std::uint8_t { GET_INFO, SET_INFO, CONTROL, ENUMERATE, OPEN, CLOSE, LOCK, UNLOCK, REGISTER, UNREGISTER, CALLS };

class Session {
public:
    explicit Session(const std::vector<void*>& known)
        : m_handles(known)
    {
    }

    void run(Fuzz::FuzzInput& input)
    {
        for (int call = 0; call < MOST_CALLS && !input.empty(); ++call) {
            const auto which = static_cast<Call>(input.take<std::uint8_t>() % CALLS);
            void* handle = m_handles[input.take<std::uint8_t>() % m_handles.size()];
            perform(which, handle, input);
        }
    }

private:
    void perform(Call which, void* handle, Fuzz::FuzzInput& input)
    {
        std::uint32_t size = 0;
        switch (which) {
        case GET_INFO: {
            const std::uint32_t code = takeCode(input, CODES, std::size(CODES));
            const std::int32_t subCode = input.take<std::int32_t>();
            std::uint8_t* buffer = infoBuffer(code, input, m_buffers, size);
            ReveVadGetObjectInfo(handle, static_cast<std::int32_t>(code), subCode, buffer, &size);
            break;
        }
        case SET_INFO: {
            const std::uint32_t code = takeCode(input, CODES, std::size(CODES));
            const std::int32_t subCode = input.take<std::int32_t>();
            std::uint8_t* buffer = infoBuffer(code, input, m_buffers, size);
            ReveVadSetObjectInfo(handle, static_cast<std::int32_t>(code), subCode, buffer, &size);
            break;
        }
        case CONTROL: {
            const std::uint32_t code = takeCode(input, CODES, std::size(CODES));
            const std::uint32_t subCode = input.take<std::uint32_t>();
            std::uint8_t* request = controlRequest(code, input, m_buffers, size);
            std::uint32_t replySize = 0;
            std::uint8_t* reply = m_buffers.take(input, replySize);
            ReveVadControlObject(handle, static_cast<std::int32_t>(code), subCode, request, &size, reply, replySize);
            break;
        }
        case ENUMERATE:
        case OPEN: {
            const std::uint32_t type = takeCode(input, OBJECT_TYPES, std::size(OBJECT_TYPES)) |
                                       (input.takeFlag() ? rescanFlag : 0);
            const std::int32_t index = input.take<std::int8_t>();
            void* found = nullptr;
            std::uint8_t* buffer = m_buffers.take(input, size);
            const std::uint32_t result =
                which == ENUMERATE ? ReveVadEnumObject(handle, type, index, &found, buffer, &size)
                                   : ReveVadOpenObject(handle, type, &found, buffer, &size);
            if (result == Result::success && found != nullptr)
                m_handles.push_back(found);
            break;
        }
        case CLOSE:
            ReveVadCloseObject(handle);
            break;
        case LOCK:
        case UNLOCK: {
            std::uint8_t* buffer = m_buffers.take(input, size);
            if (which == LOCK)
                ReveVadLockObject(handle, buffer, &size);
            else
                ReveVadUnlockObject(handle, buffer, &size);
            break;
        }
        case REGISTER: {
            const std::int32_t code = input.take<std::int32_t>();
            std::uint8_t* buffer = m_buffers.take(input, size);
            ReveVadRegisterObject(handle, code, buffer, &size);
            break;
        }
        case UNREGISTER:
        case CALLS:
            ReveVadUnregisterObject(handle);
            break;
        }
    }

    std::vector<void*> m_handles;
    Buffers m_buffers;
};

// Every object below the handle, by enumerating each type at each index.
void collect(void* handle, std::vector<void*>& handles, int depth)
{
    for (const std::uint32_t type : OBJECT_TYPES) {
        for (std::int32_t index = 0;; ++index) {
            void* found = nullptr;
            if (ReveVadEnumObject(handle, type, index, &found, nullptr, nullptr) != Result::success || found == nullptr)
                break;
            if (std::find(handles.begin(), handles.end(), found) != handles.end())
                break;
            handles.push_back(found);
            if (depth < 4)
                collect(found, handles, depth + 1);
        }
    }
}

struct Started {
    Fuzz::SimulatedFuzzMachine* machine;
    std::vector<void*> handles;
};

Started& started()
{
    static Started state = [] {
        Started made{new Fuzz::SimulatedFuzzMachine("small.json"), {nullptr}};
        ReveVadInitStatus();
        collect(nullptr, made.handles, 0);
        return made;
    }();
    return state;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Started& state = started();
    Fuzz::FuzzInput input(data, size);
    {
        Session session(state.handles);
        session.run(input);
    }
    state.machine->restore();
    return 0;
}
