/*
 * Runs a simulated host on a scratch copy of a machine file and serves the information-manager
 * library from functions linked into the program. Construction writes the copy, starts the host on
 * it, installs that host for the platform and then silences standard input and output. After that,
 * a dlopen of the library's file name yields a marker address that dlsym and dlclose recognise,
 * while other libraries go to the base class. A file-level pointer to the scratch folder lets the
 * exit handler delete it when the destructor has not run.
 */
#include "SimulatedFuzzMachine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadFunctions.h"
#include "platform/Host.h"
#include "transport/LibraryLocation.h"
#include "support/FileText.h"

namespace Fuzz {

namespace {

using TestSupport::fileText;

struct LibraryEntry {
    const char* name;
    void* address;
};

const LibraryEntry LIBRARY_ENTRIES[] = {
    {"ReveVadInitStatus", reinterpret_cast<void*>(&ReveVadInitStatus)},
    {"ReveVadOpenObject", reinterpret_cast<void*>(&ReveVadOpenObject)},
    {"ReveVadCloseObject", reinterpret_cast<void*>(&ReveVadCloseObject)},
    {"ReveVadEnumObject", reinterpret_cast<void*>(&ReveVadEnumObject)},
    {"ReveVadGetObjectInfo", reinterpret_cast<void*>(&ReveVadGetObjectInfo)},
    {"ReveVadSetObjectInfo", reinterpret_cast<void*>(&ReveVadSetObjectInfo)},
    {"ReveVadControlObject", reinterpret_cast<void*>(&ReveVadControlObject)},
    {"ReveVadUnregisterObject", reinterpret_cast<void*>(&ReveVadUnregisterObject)},
    {"ReveVadRegisterObject", reinterpret_cast<void*>(&ReveVadRegisterObject)},
    {"ReveVadLockObject", reinterpret_cast<void*>(&ReveVadLockObject)},
    {"ReveVadUnlockObject", reinterpret_cast<void*>(&ReveVadUnlockObject)},
    {"ReveVadGetVersion", reinterpret_cast<void*>(&ReveVadGetVersion)},
    {"ReveVadOption", reinterpret_cast<void*>(&ReveVadOption)},
    {"ReveVadSupportsEVs", reinterpret_cast<void*>(&ReveVadSupportsEVs)},
};

// The handle that stands for the library linked into the program.
int linkedLibrary;

// The scratch folder of the process's machine. The fuzzer ends the process with exit() and
// never destroys the machine, so the folder is removed at the exit.
const std::filesystem::path* scratchFolder = nullptr;

void removeScratchFolder()
{
    if (scratchFolder == nullptr)
        return;
    // The error_code overload reports a failed removal here instead of throwing during exit.
    std::error_code ignored;
    std::filesystem::remove_all(*scratchFolder, ignored);
}

bool isInformationManagerLibrary(const char* file)
{
    // Only the last path component counts, so the library matches in whatever directory it is
    // looked for.
    return file != nullptr &&
           std::filesystem::path(file).filename() == LibraryLocation::LIBRARY_FILE_NAME;
}

// The simulated host, with the information-manager library served from the program itself.
class LinkedLibraryHost : public Simulator::SimulatedHostIo {
public:
    using SimulatedHostIo::SimulatedHostIo;

    void* dlopen(const char* file, int flags) override
    {
        return isInformationManagerLibrary(file) ? &linkedLibrary : SimulatedHostIo::dlopen(file, flags);
    }

    void* dlsym(void* library, const char* symbol) override
    {
        if (library != &linkedLibrary)
            return SimulatedHostIo::dlsym(library, symbol);
        for (const LibraryEntry& entry : LIBRARY_ENTRIES) {
            if (symbol != nullptr && std::strcmp(entry.name, symbol) == 0)
                return entry.address;
        }
        // A null symbol or a name outside the table ends here, as a failed lookup.
        return nullptr;
    }

    int dlclose(void* library) override { return library == &linkedLibrary ? 0 : SimulatedHostIo::dlclose(library); }
};

void quietStandardStreams()
{
    // One read-write descriptor serves both streams; dup2 makes copies, so closing the original
    // leaves them open.
    const int nothing = ::open("/dev/null", O_RDWR);
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(nothing, STDOUT_FILENO);
    ::close(nothing);
}

} // namespace

SimulatedFuzzMachine::SimulatedFuzzMachine(const std::string& machineName)
    : m_original(fileText(std::string(STOVANE_MACHINES) + "/" + machineName)), m_file(m_folder.file(machineName))
{
    // Registered before the library's own exit handlers, so it runs after them.
    scratchFolder = &m_folder.path();
    std::atexit(removeScratchFolder);
    restore();
    ::setenv("REVEVAD_SIMULATION", m_file.c_str(), 1);
    m_host = std::make_unique<LinkedLibraryHost>(m_file, m_real);
    std::string message;
    if (!m_host->start(message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        // exit() does not unwind this half-built object, so the handler registered above removes
        // the folder.
        std::exit(1);
    }
    Platform::setHost(m_host.get());
    // Comes last, and leaves standard error alone, so a failed start can still print its message.
    quietStandardStreams();
}

SimulatedFuzzMachine::~SimulatedFuzzMachine()
{
    Platform::setHost(nullptr);
    // The members are destroyed after this body, m_folder among them; clearing the pointer keeps
    // the exit handler from following it afterwards.
    scratchFolder = nullptr;
}

void SimulatedFuzzMachine::restore()
{
    // An unchanged file is not rewritten; the temporary stream closes at the end of the statement,
    // so the text is flushed before returning.
    if (fileText(m_file) != m_original)
        std::ofstream(m_file, std::ios::trunc) << m_original;
}

} // namespace Fuzz
