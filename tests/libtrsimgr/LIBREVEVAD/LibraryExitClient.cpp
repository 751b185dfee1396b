// A client of the built library that leaves work behind and returns from main, as a program
// that forgets to clean up would: its exit status is 0 when the library's exit is clean.
// Run by CTest (see CMakeLists.txt) as its own process, one scenario per run:
//   <library> event        registers events on the null handle, without ReveVadInitStatus
//   <library> initialised  the same after ReveVadInitStatus, so that exit tears the tree down
//   <library> worker       leaves a request's worker inside a command that hangs
// Any other exit status means that a step failed (3) or that the exit crashed.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <dlfcn.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadFunctions.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInterface.h"

using namespace ReveVad;

namespace {

constexpr int stepFailed = 3;

std::uint32_t ignoreEvent(std::uint32_t, void*, void*, void*) { return 0; }

template <class F>
F entry(void* library, const char* name)
{
    return reinterpret_cast<F>(dlsym(library, name));
}

bool expect(const char* step, std::uint32_t result, std::uint32_t expected)
{
    if (result == expected)
        return true;
    std::fprintf(stderr, "%s: 0x%X, expected 0x%X\n", step, result, expected);
    return false;
}

// Both kinds of event with an interval of 0, so that the event thread cycles at once.
bool registerEvents(void* library)
{
    const auto setInfo = entry<SetObjectInfoFunction>(library, "ReveVadSetObjectInfo");
    static int context = 0;
    for (const std::uint32_t kind : {EventKind::topologyChange, EventKind::firmwareEvent}) {
        REVEVAD_REG_EVENT registration{kind, 0, ignoreEvent, &context};
        std::uint32_t size = sizeof registration;
        if (!expect("register", setInfo(nullptr, SetCode::regEvent, 0, &registration, &size), Result::success))
            return false;
    }
    return true;
}

// TEST UNIT READY to the first array controller with a time-out of 1 second; the machine
// makes the command hang longer, so the request times out and its worker stays behind.
bool leaveAWorkerBehind(void* library)
{
    const auto openObject = entry<OpenObjectFunction>(library, "ReveVadOpenObject");
    const auto enumObject = entry<EnumObjectFunction>(library, "ReveVadEnumObject");
    const auto controlObject = entry<ControlObjectFunction>(library, "ReveVadControlObject");
    void* deviceClass = nullptr;
    void* controller = nullptr;
    if (!expect("open", openObject(nullptr, ObjectType::hostArray, &deviceClass, nullptr, nullptr), Result::success) ||
        !expect("enumerate", enumObject(deviceClass, ObjectType::hostController, 0, &controller, nullptr, nullptr),
                Result::success))
        return false;
    std::uint8_t testUnitReady[6] = {};
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = testUnitReady;
    request.cdbLength = sizeof testUnitReady;
    request.timeoutSeconds = 1;
    std::uint32_t size = sizeof request;
    return expect("request", controlObject(controller, ControlCode::scsiRequest, Direction::noData, &request, &size,
                                           nullptr, 0),
                  Result::timedOut);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return stepFailed;
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return stepFailed;
    }
    const std::string scenario = argv[2];
    if (scenario == "event")
        return registerEvents(library) ? 0 : stepFailed;
    if (scenario == "initialised") {
        const auto initStatus = entry<InitStatusFunction>(library, "ReveVadInitStatus");
        return expect("init", initStatus(), Result::success) && registerEvents(library) ? 0 : stepFailed;
    }
    if (scenario == "worker")
        return leaveAWorkerBehind(library) ? 0 : stepFailed;
    return stepFailed;
}
