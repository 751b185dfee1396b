#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/HostIo.h"
#include "simulator/devices/EmulatedDevices.h"
#include "simulator/devices/boards/BoardHost.h"
#include "simulator/devices/standins/FibreLibraryStandIn.h"
#include "simulator/machine/FileTree.h"
#include "simulator/host/HostFolders.h"
#include "simulator/machine/MachineStore.h"
#include "simulator/host/MachineTree.h"
#include "simulator/host/SemaphoreFiles.h"
#include "simulator/host/SystemRom.h"

namespace Simulator {

// The host seam over a simulated machine. Absolute paths of the generated tree (/proc,
// /sys, /dev, /etc), directories made while the simulation runs and the files of mounted
// removable media are served from the simulation; the host's fixed folders that the programs
// make files in (/var/lock, ...) and its named semaphores are served from the machine's host
// folder beside the machine file (HostFolders); every other path, and whatever does not
// touch the machine (clocks, page size, libraries other than the stand-ins), goes to the
// real host. Simulated descriptors are real descriptor numbers (each holds /dev/null open),
// so they never collide with real ones. One lock guards the whole state, so requests from
// several threads are served one at a time.
class SimulatedHostIo : public Platform::HostIo {
public:
    SimulatedHostIo(const std::string& machineFile, Platform::HostIo& real);
    ~SimulatedHostIo() override;
    SimulatedHostIo(const SimulatedHostIo&) = delete;
    SimulatedHostIo& operator=(const SimulatedHostIo&) = delete;

    // The machine file it serves, as it was named.
    const std::string& machineFile() const { return m_store.path(); }

    // Reads the machine file; false with the message when it is broken.
    bool start(std::string& message);
    // At the process's exit, or the host's end: writes what an open command changed, and
    // appends the commands each device node received to the file that
    // REVEVAD_SIMULATION_COMMANDS names, if any: one "<node> <count>" line per node.
    void finish();
    MachineStore& store() { return m_store; }
    // The running state: mounts, made nodes, what the adapters' devices and libraries saw.
    const RuntimeState& runtime() const { return m_runtime; }

    int open(const char* path, int flags, mode_t mode = 0) override;
    int close(int fd) override;
    ssize_t read(int fd, void* buffer, std::size_t count) override;
    ssize_t write(int fd, const void* buffer, std::size_t count) override;
    ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override;
    off_t lseek(int fd, off_t offset, int whence) override;
    int ioctl(int fd, unsigned long request, void* argument) override;
    int poll(pollfd* fds, nfds_t count, int timeoutMilliseconds) override;
    std::FILE* fopen(const char* path, const char* mode) override;
    int fstat(int fd, struct stat* result) override;
    int flock(int fd, int operation) override;

    int stat(const char* path, struct stat* result) override;
    int lstat(const char* path, struct stat* result) override;
    int access(const char* path, int mode) override;
    ssize_t readlink(const char* path, char* buffer, std::size_t size) override;
    int mknod(const char* path, mode_t mode, dev_t device) override;
    int unlink(const char* path) override;
    int rename(const char* from, const char* to) override;
    int mkdir(const char* path, mode_t mode) override;
    int listDirectory(const char* path, std::vector<std::string>& names) override;

    int uname(struct utsname* result) override;
    const char* getenv(const char* name) override;
    uid_t geteuid() override;
    long pageSize() override;
    int clock_gettime(clockid_t clock, struct timespec* result) override;
    int nanosleep(const struct timespec* duration, struct timespec* remaining) override;

    void* mapPhysicalMemory(int fd, std::size_t length, int protection, off_t offset) override;
    int unmapMemory(void* address, std::size_t length) override;
    int protectMemory(void* address, std::size_t length, int protection) override;
    int iopl(int level) override;
    int romCall(void* registers, void* entry, int mode) override;

    sem_t* openSemaphore(const char* name, int flags, mode_t mode, unsigned value) override;
    int closeSemaphore(sem_t* semaphore) override;
    int unlinkSemaphore(const char* name) override;

    void* dlopen(const char* file, int flags) override;
    void* dlsym(void* library, const char* symbol) override;
    int dlclose(void* library) override;
    const char* dlerror() override;

    int runProgram(const std::vector<std::string>& arguments, bool discardOutput) override;
    int readProgramOutput(const std::vector<std::string>& arguments, std::string& output) override;

    // A command's changes reach the machine at once and its file when it ends.
    int beginCommand() override;
    int endCommand() override;

    int mount(const char* source, const char* target, const char* fileSystemType, unsigned long flags,
              const void* data) override;
    int umount(const char* target) override;

private:
    struct OpenFile {
        enum class Kind { content, device, overlay, medium } kind = Kind::content;
        std::string path;    // the resolved simulated path
        std::string content; // a generated file's bytes as they were at open
        DeviceKey key;
        off_t offset = 0;
        int flags = 0;
        // The count of commands its node received, once it received one.
        unsigned long* commands = nullptr;
    };
    // One call of the seam: the state's lock, and the machine file checked once for the call.
    struct HostCall {
        HostCall(std::recursive_mutex& mutex, MachineStore& store) : hold(mutex), checked(store) {}
        std::lock_guard<std::recursive_mutex> hold;
        MachineStore::CheckOnce checked;
    };
    void writeCommandCounts();
    struct Mapping {
        std::uint8_t* address;
        std::size_t length;
        off_t offset;
    };

    const FileTree& tree();
    // Keeps what the tree was built from: the controllers changed alone when they are known.
    void keepTreeMachine(const Machine& machine, const ChangedControllers& changed);
    void changed() { m_treeStale = true; }
    // The open count of a logical drive or disk has changed.
    void usageChanged(const DeviceKey& key);
    bool isSimulated(const std::string& path);
    // The same for a path in normal form.
    bool isSimulatedNormal(const std::string& at);
    // The path on the real host of a path the simulation does not serve: a path of the
    // host's fixed folders lies in the machine's host folder, any other path is itself;
    // nothing (errno set) when the host folder cannot be used.
    std::optional<std::string> onRealHost(const char* path) const;
    // The file of the named semaphore in the fixed folder of semaphores.
    std::optional<std::string> semaphoreFile(const char* name) const;
    // The mount a path lies in, and the path inside the medium.
    const MountEntry* mountOf(const std::string& path, std::string& inside) const;
    std::string mediumKey(const MountEntry& mount, const std::string& inside) const;
    unsigned mediumIndexOf(const MountEntry& mount) const;
    void noteLookup(const std::string& path);
    void noteDriveLookup(const std::string& path);
    // Both for a path in normal form.
    int statPath(const std::string& at, struct stat* result, bool follow);
    int openSimulated(const std::string& path, int flags);
    // Opens a simulated path in normal form: a management board's node or any other.
    int openServed(const std::string& at, int flags);
    int addFile(OpenFile file);
    ssize_t transfer(OpenFile& file, void* buffer, std::size_t count, off_t offset, bool write);
    void flushMedium(const std::string& key);
    bool isRoot() { return m_store.machine().user.uid == 0; }
    const Machine& factsNow();
    int accessAllowed(mode_t fileMode, int mode, bool root);
    int programFileAccess(const std::string& at, int mode);
    int fail(int error);
    std::optional<std::string> readVariable(const std::string& name);
    bool writeVariable(const std::string& name, const std::string& value);
    int mountMedium(const std::string& source, const std::string& target);
    int unmountPath(const std::string& target);
    DeviceContext context() { return {m_store, m_runtime}; }
    // The low megabyte of physical memory the machine shows, made once per machine read.
    const std::string& memoryImage();
    // A library the simulated machine does not have: null, with the loader's message.
    void* missingLibrary(const char* file);
    // The entry point of a Fibre Channel library stand-in, unless the machine's library lacks it.
    void* fibreEntry(unsigned library, const char* symbol);

    std::recursive_mutex m_mutex;
    MachineStore m_store;
    std::string m_memoryImage;
    unsigned m_memoryImageGeneration = 0;
    Platform::HostIo& m_real;
    HostFolders m_hostFolders;
    SemaphoreFiles m_semaphores;
    RuntimeState m_runtime;
    GeneratedTree m_tree;
    // The machine the tree was built from, as far as the tree shows it: a change that leaves
    // the tree as it is need not be copied.
    Machine m_treeMachine;
    unsigned m_treeGeneration = 0;
    bool m_treeStale = true;
    // The ioctls (each one command) that every device node received, by node: counted only
    // when the process was started to report them.
    std::map<std::string, unsigned long> m_commandCounts;
    bool m_countsCommands = false;
    std::map<int, OpenFile> m_files;
    std::set<std::string> m_overlayDirectories;
    std::map<std::string, std::string> m_overlayFiles;
    std::map<std::string, std::string> m_mediumFiles; // "<medium index>:<path inside>"
    std::vector<Mapping> m_mappings;
    std::map<std::string, std::string> m_environment;
    std::string m_dlerror;
    // The time the machine's sleeps have skipped: its clocks run this far ahead of the real
    // ones, so a pause the drivers take for real hardware costs no real time here.
    std::atomic<std::int64_t> m_skippedNanoseconds{0};
    std::string m_reportedDlerror; // the text the last dlerror() answered
    VariableAccess m_variables;
    FibreAccess m_fibreAccess;
    // The management board's nodes and the channels open on them.
    Boards::BoardHost m_boards{m_store};
};

} // namespace Simulator
