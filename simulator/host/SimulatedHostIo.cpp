/*
 * Answers the system calls of the program under simulation, from the simulated machine where a
 * path or descriptor belongs to it and from the real host otherwise. Path calls normalise the path
 * and ask isSimulatedNormal; descriptor calls look in m_boards or m_files and pass unknown
 * descriptors to m_real. What is shown comes from four places: mounted media, files and folders
 * made during the run, the generated tree, and the devices behind its nodes. tree() keeps the
 * generated part in step with the machine store and m_runtime. Most calls hold m_mutex through a
 * HostCall; it is recursive, since these methods call one another.
 */
#include "simulator/host/SimulatedHostIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/kernel/HealthDriverInterface.h"
#include "platform/kernel/ScsiSysfs.h"
#include "platform/kernel/SystemRomInterface.h"
#include "platform/kernel/VorkDriverInterface.h"
#include "simulator/devices/adapters/AdapterView.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/faults/DeviceFaults.h"
#include "simulator/faults/FaultInjection.h"
#include "simulator/host/ProgramFiles.h"
#include "simulator/machine/SimulationClock.h"
#include "simulator/devices/standins/HealthLibraryStandIn.h"
#include "simulator/devices/standins/HypervisorToolOutput.h"
#include "simulator/machine/FileReplacement.h"
#include "simulator/machine/PrintableText.h"
#include "simulator/machine/TextEncoding.h"

namespace Simulator {

namespace {

// Names the file that receives the count of commands each device node received.
constexpr char commandCountsVariable[] = "REVEVAD_SIMULATION_COMMANDS";
constexpr char mountProgram[] = "/bin/mount";
constexpr char unmountProgram[] = "/bin/umount";
// What runProgram returns when a mount or unmount fails, in place of -1 with errno, as the caller
// expects the exit status of a program there.
constexpr int notMounted = 32;
// Physical memory ends at 1 MiB here: mapPhysicalMemory refuses a range that reaches past it.
constexpr std::size_t imageSize = 0x100000;

// The match ends at a path component: "/proc/self" covers "/proc/self/fd" but not "/proc/selfish",
// where the character after the prefix is not a slash. "/" needs its own case because its slash is
// already part of the prefix.
bool under(std::string_view path, std::string_view folder)
{
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              (folder == "/" || path[folder.size()] == '/'));
}

mode_t typeBits(const TreeNode& node)
{
    switch (node.type) {
    case TreeNode::Type::directory:
        return S_IFDIR;
    case TreeNode::Type::file:
        return S_IFREG;
    case TreeNode::Type::link:
        return S_IFLNK;
    default:
        return node.block ? S_IFBLK : S_IFCHR;
    }
}

void describe(struct stat* result, mode_t mode, off_t size, uid_t owner, dev_t number)
{
    *result = {};
    result->st_mode = mode;
    result->st_size = size;
    result->st_uid = owner;
    result->st_rdev = number;
    result->st_nlink = 1;
    result->st_blksize = 4096;
}

// Whether the program gave an absolute path: only those can lie in the simulation.
bool absolute(const char* path) { return path != nullptr && path[0] == '/'; }

// An open node of a logical drive counts as one user of it.
bool countsAsUse(const DeviceKey& key)
{
    return !key.medium && (key.kind == DeviceKey::Kind::logicalDrive || key.kind == DeviceKey::Kind::disk);
}

// What a stream made by fopen carries: the callbacks below lead back into the public calls on its
// descriptor, so stream input and output take the same lock and checks as read and write. The
// stream owns it, and cookieClose deletes it.
struct Cookie {
    SimulatedHostIo* host;
    int fd;
};

ssize_t cookieRead(void* cookie, char* buffer, std::size_t size)
{
    auto* c = static_cast<Cookie*>(cookie);
    return c->host->read(c->fd, buffer, size);
}

ssize_t cookieWrite(void* cookie, const char* buffer, std::size_t size)
{
    auto* c = static_cast<Cookie*>(cookie);
    return c->host->write(c->fd, buffer, size);
}

// The C library expects the new position back through the pointer, not as the result, so it is
// stored only after the seek has succeeded.
int cookieSeek(void* cookie, off64_t* offset, int whence)
{
    auto* c = static_cast<Cookie*>(cookie);
    const off_t at = c->host->lseek(c->fd, static_cast<off_t>(*offset), whence);
    if (at < 0)
        return -1;
    *offset = at;
    return 0;
}

int cookieClose(void* cookie)
{
    auto* c = static_cast<Cookie*>(cookie);
    const int result = c->host->close(c->fd);
    // Freed even when the close failed: the C library does not call back for a stream after its
    // close function has run.
    delete c;
    return result;
}

} // namespace

SimulatedHostIo::SimulatedHostIo(const std::string& machineFile, Platform::HostIo& real)
    : m_store(machineFile), m_real(real), m_hostFolders(machineFile)
{
    const char* counts = m_real.getenv(commandCountsVariable);
    m_countsCommands = counts != nullptr && counts[0] != '\0';
    setFaultRecordFolder(m_store.folder());
    m_variables.read = [this](const std::string& name) { return readVariable(name); };
    m_variables.write = [this](const std::string& name, const std::string& value) { return writeVariable(name, value); };
    m_fibreAccess = [this](unsigned library, const std::function<std::uint32_t(FibreFabric&)>& call) {
        const DeferredSleeps afterTheLock;
        const HostCall held(m_mutex, m_store);
        FibreFabric fabric(m_store, m_runtime, library);
        return call(fabric);
    };
}

SimulatedHostIo::~SimulatedHostIo()
{
    finish();
    HealthLibraryStandIn::connect(nullptr);
    FibreLibraryStandIn::disconnect(&m_fibreAccess);
    for (const auto& [fd, file] : m_files)
        ::close(fd);
    for (const Mapping& mapping : m_mappings)
        ::munmap(mapping.address, mapping.length);
}

void SimulatedHostIo::finish()
{
    endCommand();
    writeCommandCounts();
}

int SimulatedHostIo::beginCommand()
{
    const std::lock_guard<std::recursive_mutex> hold(m_mutex);
    m_store.beginCommand();
    return 0;
}

int SimulatedHostIo::endCommand()
{
    const std::lock_guard<std::recursive_mutex> hold(m_mutex);
    return m_store.endCommand() ? 0 : -1;
}

void SimulatedHostIo::writeCommandCounts()
{
    const char* file = m_real.getenv(commandCountsVariable);
    if (file == nullptr || file[0] == '\0')
        return;
    // Opened for appending, so that what the file already holds stays. Each line is a node path, a
    // space and its count.
    std::ofstream counts(file, std::ios::app);
    for (const auto& [node, count] : m_commandCounts)
        counts << node << ' ' << count << '\n';
}

// Only who runs the program and the system are read at first: a process that touches no
// device (its help, its version) never reads the rest of the machine.
bool SimulatedHostIo::start(std::string& message)
{
    if (!m_store.loadFacts(message))
        return false;
    if (m_store.facts().system.healthDriver)
        HealthLibraryStandIn::connect(&m_variables);
    FibreLibraryStandIn::connect(&m_fibreAccess);
    return true;
}

int SimulatedHostIo::fail(int error)
{
    errno = error;
    return -1;
}

// The machine keeps values as hexadecimal text, which writeVariable produces. A name the machine
// does not have gives nullopt.
std::optional<std::string> SimulatedHostIo::readVariable(const std::string& name)
{
    const auto& variables = m_store.machine().systemVariables;
    const auto found = variables.find(name);
    if (found == variables.end())
        return std::nullopt;
    return fromHex(found->second);
}

// Changes a variable the machine already has; an unknown name is not added and gives false. The
// search is made inside the update, on the machine passed to it, and `exists` carries its outcome
// out of the lambda.
bool SimulatedHostIo::writeVariable(const std::string& name, const std::string& value)
{
    bool exists = false;
    const bool stored = m_store.update([&](Machine& machine) {
        auto found = machine.systemVariables.find(name);
        exists = found != machine.systemVariables.end();
        if (exists)
            found->second = toHex(value);
        return exists;
    });
    return stored && exists;
}

// The tree, brought up to date, takes the new count in place.
void SimulatedHostIo::usageChanged(const DeviceKey& key)
{
    // The disk table used next must match the present machine, so the tree is brought up to date
    // first. The tree is not marked stale here, so opening or closing a device does not cause a
    // whole build.
    tree();
    refreshUsageCount(m_tree.files, m_store.machine(), m_runtime, m_tree.disks, key);
}

// Brought up to date when what it derives from has changed, in the parts that changed: most
// writes of a command (blocks, settings, a logical drive not yet registered) leave it as it is.
// When the store knows the controllers changed since, only they are compared and copied.
const FileTree& SimulatedHostIo::tree()
{
    const Machine& machine = m_store.machine();
    if (!m_treeStale && m_treeGeneration == m_store.generation())
        return m_tree.files;
    // A stale tree is built whole, so the list of changed controllers is not asked for. For a tree
    // that is not stale, nullopt from the store means that the whole machines are compared.
    const ChangedControllers changed = m_treeStale ? std::nullopt : m_store.controllersChangedSince(m_treeGeneration);
    if (m_treeStale || !sameTree(m_treeMachine, machine, changed)) {
        // The partial update may refuse, and then the whole tree is built. m_treeMachine must
        // still be the machine the tree was built for at this point, which is why the copy is
        // renewed afterwards.
        if (m_treeStale || !updateMachineTree(m_tree, m_treeMachine, machine, m_runtime, changed))
            m_tree = buildMachineTree(machine, m_runtime);
        keepTreeMachine(machine, changed);
        m_treeStale = false;
    }
    // The generation moves on even when sameTree found nothing to do, so the next call looks at
    // later changes alone. m_treeMachine then keeps its older copy, which differs only in what the
    // tree does not show.
    m_treeGeneration = m_store.generation();
    return m_tree.files;
}

void SimulatedHostIo::keepTreeMachine(const Machine& machine, const ChangedControllers& changed)
{
    // Copying by index needs the same number of controllers on both sides. When that differs, or
    // the changed controllers are not known, the whole machine is copied.
    if (!changed || m_treeMachine.controllers.size() != machine.controllers.size()) {
        m_treeMachine = machine;
        return;
    }
    for (const std::size_t c : *changed)
        m_treeMachine.controllers[c] = machine.controllers[c];
}

// Gives the first mount that holds the path, and in `inside` the rest of the path: with a medium
// on "/mnt/a", "/mnt/a/x/y" leaves "/x/y" and the mount point itself leaves an empty string.
// `inside` is untouched when there is no match. The pointer leads into m_runtime.mounts and must
// not be used after a mount or unmount.
const MountEntry* SimulatedHostIo::mountOf(const std::string& path, std::string& inside) const
{
    for (const MountEntry& mount : m_runtime.mounts) {
        if (under(path, mount.mountPoint)) {
            inside = path.substr(mount.mountPoint.size());
            return &mount;
        }
    }
    return nullptr;
}

// The disks of the removable media are taken to be the last ones disksOf gives, so a medium's
// index counts from there: with 5 disks and 2 media, `first` is 3 and disk 4 is medium 1. The name
// is compared as a prefix so that a partition such as "sdd1" finds its disk "sdd". Without a match
// the answer is 0.
unsigned SimulatedHostIo::mediumIndexOf(const MountEntry& mount) const
{
    const std::string name = mount.device.substr(mount.device.rfind('/') + 1);
    const std::vector<DiskEntry> disks = disksOf(const_cast<MachineStore&>(m_store).machine());
    const std::size_t first = disks.size() - const_cast<MachineStore&>(m_store).machine().removableMedia.size();
    for (std::size_t d = first; d < disks.size(); ++d) {
        if (name.rfind(disks[d].name, 0) == 0)
            return static_cast<unsigned>(d - first);
    }
    return 0;
}

// Names a file of a medium in m_mediumFiles as "<medium index>:<path on it>", such as
// "1:/dir/file". The mount point is not part of it, so the files stay with the medium when it is
// mounted elsewhere. flushMedium and listDirectory take this form apart again and must change with
// it.
std::string SimulatedHostIo::mediumKey(const MountEntry& mount, const std::string& inside) const
{
    return std::to_string(mediumIndexOf(mount)) + ":" + FileTree::normal(inside);
}

bool SimulatedHostIo::isSimulated(const std::string& path)
{
    return absolute(path.c_str()) && isSimulatedNormal(FileTree::normal(path));
}

bool SimulatedHostIo::isSimulatedNormal(const std::string& at)
{
    // The process's own entries (its program file, descriptors) stay those of the real process.
    if (under(at, "/proc/self"))
        return false;
    std::string inside;
    // Mounts are asked before the host folders: mountMedium accepts a folder that onRealHost
    // finds, and once a medium is mounted there its files must hide the folder's own.
    if (mountOf(at, inside) != nullptr)
        return true;
    if (HostFolders::serves(at))
        return false;
    if (tree().coversNormal(at) || m_overlayFiles.count(at) != 0)
        return true;
    // What lies below a folder made in the simulation belongs to it even when no such file exists,
    // so a missing name there is refused here and is not looked for on the real host.
    return std::any_of(m_overlayDirectories.begin(), m_overlayDirectories.end(),
                       [&](const std::string& folder) { return under(at, folder); });
}

// Gives the path to use for a call passed on to the real host. Relative paths and those outside
// the host folders come back unchanged, and null becomes an empty string. A path in a host folder
// is replaced by what realPath gives; when that is nothing, the callers fail without calling the
// real host.
std::optional<std::string> SimulatedHostIo::onRealHost(const char* path) const
{
    if (path == nullptr || path[0] != '/')
        return std::string(path != nullptr ? path : "");
    const std::string at = FileTree::normal(path);
    if (!HostFolders::serves(at))
        return std::string(path);
    return m_hostFolders.realPath(at);
}

void SimulatedHostIo::noteDriveLookup(const std::string& path)
{
    static const std::string devices = std::string(Kernel::Scsi::DEVICES) + "/";
    static const std::string type = "/type";
    // The path must be the devices folder, an address of at least one character and "/type"; a
    // folder listing or another attribute does not count. For an address "0:0:1:0", the path
    // ending in "/0:0:1:0/type" counts as one discovery of that drive.
    if (path.size() <= devices.size() + type.size() || path.compare(0, devices.size(), devices) != 0 ||
        path.compare(path.size() - type.size(), type.size(), type) != 0)
        return;
    const std::string address = path.substr(devices.size(), path.size() - type.size() - devices.size());
    const Machine& machine = m_store.machine();
    // Only the drives of the plain adapters are counted.
    if (machine.hostAdapters.empty())
        return;
    for (const ScsiDeviceEntry& entry : scsiDevicesOf(machine, m_runtime)) {
        if (!entry.isController && entry.address() == address &&
            noteDeviceDiscovery(machine, m_runtime, machine.hostAdapters[entry.adapter].drives[entry.drive].device.name))
            changed();
    }
}

void SimulatedHostIo::noteLookup(const std::string& path)
{
    noteDriveLookup(path);
    unsigned index = 0;
    char end = 0;
    // The controllers' entries only: their prefix is checked before the whole format is read.
    const std::string_view entry(Kernel::Vork::PROC_ENTRY_FORMAT);
    // The %c catches text after the number: "/proc/driver/tvork/tvork0" reads one value and
    // counts, while "/proc/driver/tvork/tvork0/x" reads two and does not.
    if (path.compare(0, entry.find('%'), entry.substr(0, entry.find('%'))) != 0 || std::sscanf(path.c_str(), "/proc/driver/tvork/tvork%u%c", &index, &end) != 1)
        return;
    // The count is raised before it is compared, so with afterDiscoveries at 2 the first two
    // lookups pass and the third makes the controller vanish. insert reports a new entry once, so
    // later lookups do not announce the same change again. Callers count a lookup before they look
    // the path up, so the change comes in time for that same call.
    const unsigned seen = ++m_runtime.discoveries[index];
    for (const FaultDescription& fault : m_store.machine().faults) {
        if (fault.kind == "vanish" && fault.device.empty() && fault.controller == index && seen > fault.afterDiscoveries &&
            m_runtime.vanished.insert(index).second)
            changed();
    }
}

// Describes a path already known to be simulated, asking the sources in a fixed order: folders
// made here, mounted media, files made here, then the generated tree. `follow` matters to the tree
// alone, as the other sources hold no links. For a link that is not followed the size is the
// length of its target, as lstat gives it.
int SimulatedHostIo::statPath(const std::string& at, struct stat* result, bool follow)
{
    const uid_t user = m_store.machine().user.uid;
    if (m_overlayDirectories.count(at) != 0) {
        describe(result, S_IFDIR | 0755, 0, user, 0);
        return 0;
    }
    std::string inside;
    if (const MountEntry* mount = mountOf(at, inside)) {
        const auto found = m_mediumFiles.find(mediumKey(*mount, inside));
        // The root of the medium has no entry in m_mediumFiles, so it is recognised by its path.
        if (FileTree::normal(inside) == "/")
            describe(result, S_IFDIR | 0755, 0, user, 0);
        else if (found != m_mediumFiles.end())
            describe(result, S_IFREG | 0644, static_cast<off_t>(found->second.size()), user, 0);
        else
            return fail(ENOENT);
        return 0;
    }
    if (const auto found = m_overlayFiles.find(at); found != m_overlayFiles.end()) {
        describe(result, S_IFREG | 0644, static_cast<off_t>(found->second.size()), user, 0);
        return 0;
    }
    const TreeNode* node = tree().findNormal(at, follow);
    if (node == nullptr)
        return fail(ENOENT);
    describe(result, typeBits(*node) | node->mode, static_cast<off_t>(node->content.size()), node->owner, node->number);
    return 0;
}

int SimulatedHostIo::stat(const char* path, struct stat* result)
{
    const HostCall held(m_mutex, m_store);
    const std::string at = FileTree::normal(path);
    noteLookup(at);
    if (!absolute(path) || !isSimulatedNormal(at)) {
        const std::optional<std::string> real = onRealHost(path);
        const int answer = real ? m_real.stat(real->c_str(), result) : -1;
        // Real files of the user who runs the process are shown as files of the machine's user.
        // Otherwise a program comparing the owner with geteuid(), which answers with the machine's
        // user, would take its own files for someone else's.
        if (answer == 0 && result->st_uid == ::geteuid())
            result->st_uid = m_store.machine().user.uid;
        return answer;
    }
    return statPath(at, result, true);
}

int SimulatedHostIo::lstat(const char* path, struct stat* result)
{
    const HostCall held(m_mutex, m_store);
    const std::string at = absolute(path) ? FileTree::normal(path) : std::string();
    if (at.empty() || !isSimulatedNormal(at)) {
        const std::optional<std::string> real = onRealHost(path);
        const int answer = real ? m_real.lstat(real->c_str(), result) : -1;
        if (answer == 0 && result->st_uid == ::geteuid())
            result->st_uid = m_store.machine().user.uid;
        return answer;
    }
    return statPath(at, result, false);
}

// Root is allowed everything, and F_OK asks for existence alone, which the caller has settled.
// Other users are judged by the permission bits for others, without regard to owner or group: mode
// 0644 allows R_OK and refuses W_OK, and mode 0400 refuses both.
int SimulatedHostIo::accessAllowed(mode_t fileMode, int mode, bool root)
{
    if (root || mode == F_OK)
        return 0;
    const bool allowed = ((mode & R_OK) == 0 || (fileMode & S_IROTH) != 0) &&
                         ((mode & W_OK) == 0 || (fileMode & S_IWOTH) != 0) &&
                         ((mode & X_OK) == 0 || (fileMode & S_IXOTH) != 0);
    return allowed ? 0 : fail(EACCES);
}

// The program folder depends on the system alone, so it is answered before the machine is read.
int SimulatedHostIo::programFileAccess(const std::string& at, int mode)
{
    FileTree programFiles;
    addProgramFiles(programFiles, m_store.facts());
    const TreeNode* node = programFiles.find(at, true);
    if (node == nullptr)
        return fail(ENOENT);
    return accessAllowed(node->mode, mode, m_store.facts().user.uid == 0);
}

int SimulatedHostIo::access(const char* path, int mode)
{
    const std::string at = FileTree::normal(path);
    {
        const std::lock_guard<std::recursive_mutex> hold(m_mutex);
        if (m_store.holdsOnlyFacts() && under(at, PROGRAM_FOLDER))
            return programFileAccess(at, mode);
    }
    const HostCall held(m_mutex, m_store);
    noteLookup(at);
    if (!absolute(path) || !isSimulatedNormal(at)) {
        const std::optional<std::string> real = onRealHost(path);
        return real ? m_real.access(real->c_str(), mode) : -1;
    }
    struct stat status {};
    if (statPath(at, &status, true) != 0)
        return -1;
    return accessAllowed(status.st_mode, mode, isRoot());
}

ssize_t SimulatedHostIo::readlink(const char* path, char* buffer, std::size_t size)
{
    const HostCall held(m_mutex, m_store);
    if (!isSimulated(path)) {
        const std::optional<std::string> real = onRealHost(path);
        return real ? m_real.readlink(real->c_str(), buffer, size) : -1;
    }
    const TreeNode* node = tree().find(path, false);
    if (node == nullptr)
        return fail(ENOENT);
    if (node->type != TreeNode::Type::link)
        return fail(EINVAL);
    // As with the system call, a longer target is cut to the buffer's size without an error, and
    // no terminating zero is added.
    const std::size_t count = std::min(size, node->content.size());
    std::memcpy(buffer, node->content.data(), count);
    return static_cast<ssize_t>(count);
}

// Gives a simulated file a descriptor. Opening /dev/null reserves a number in the process's own
// table, so it cannot collide with a descriptor of the real host. The number serves only as the
// key in m_files, and close gives it back.
int SimulatedHostIo::addFile(OpenFile file)
{
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (file.kind == OpenFile::Kind::device && countsAsUse(file.key)) {
        // Counted before the refresh, because the usage count shown in the tree is taken from
        // m_runtime. SimulatedHostIo::close lowers the same count in the same order.
        ++m_runtime.openCounts[usageKeyOf(file.key)];
        usageChanged(file.key);
    }
    m_files[fd] = std::move(file);
    return fd;
}

// Opens a path known to be simulated, from a medium, a file made here, or the tree, in that order.
// The flags are kept with the open file, since transfer checks the access mode again for each read
// and write.
int SimulatedHostIo::openSimulated(const std::string& path, int flags)
{
    const int access = flags & O_ACCMODE;
    const bool writing = access != O_RDONLY;
    std::string inside;
    if (const MountEntry* mount = mountOf(path, inside)) {
        const std::string key = mediumKey(*mount, inside);
        if (m_mediumFiles.count(key) == 0 && (flags & O_CREAT) == 0)
            return fail(FileTree::normal(inside) == "/" ? EISDIR : ENOENT);
        if ((flags & O_TRUNC) != 0 || m_mediumFiles.count(key) == 0)
            m_mediumFiles[key].clear();
        return addFile({OpenFile::Kind::medium, key, {}, {}, 0, flags});
    }
    // A new file can be made only in a folder that was itself made in the simulation. Without
    // O_CREAT a missing name there falls through to the tree and ends as ENOENT.
    if (m_overlayFiles.count(path) != 0 || ((flags & O_CREAT) != 0 && m_overlayDirectories.count(FileTree::parentOf(path)) != 0)) {
        if ((flags & O_TRUNC) != 0 || m_overlayFiles.count(path) == 0)
            m_overlayFiles[path].clear();
        return addFile({OpenFile::Kind::overlay, path, {}, {}, 0, flags});
    }
    std::string resolved;
    const TreeNode* node = tree().findNormal(path, true, &resolved);
    if (node == nullptr)
        return fail((flags & O_CREAT) != 0 ? EACCES : ENOENT);
    // A folder opens for reading with empty content; fstat takes that emptiness as the sign to
    // describe the path instead of the content.
    if (node->type == TreeNode::Type::directory)
        return writing ? fail(EISDIR) : addFile({OpenFile::Kind::content, resolved, {}, {}, 0, flags});
    if (!isRoot() && ((writing && (node->mode & S_IWOTH) == 0) || (!writing && (node->mode & S_IROTH) == 0)))
        return fail(EACCES);
    if (node->type == TreeNode::Type::file) {
        // Files of the generated tree cannot be written, not even by root, who passes the
        // permission check above.
        if (writing)
            return fail(EACCES);
        // The content is copied into the open file, so a reader keeps one consistent text although
        // the tree may be rebuilt between two reads.
        return addFile({OpenFile::Kind::content, resolved, node->content, {}, 0, flags});
    }
    // The device number decides which device is opened, not the name, so a node made by mknod
    // leads to the same device as the generated one. The disk table is current because tree() ran
    // just above.
    const DeviceKey key = deviceAt(m_store.machine(), m_runtime, m_tree.disks, node->block, node->number);
    if (key.kind == DeviceKey::Kind::none)
        return fail(ENXIO);
    return addFile({OpenFile::Kind::device, resolved, {}, key, 0, flags});
}

int SimulatedHostIo::open(const char* path, int flags, mode_t mode)
{
    const HostCall held(m_mutex, m_store);
    if (path == nullptr)
        return fail(EFAULT);
    const std::string at = FileTree::normal(path);
    noteLookup(at);
    if (!absolute(path) || !isSimulatedNormal(at)) {
        const std::optional<std::string> real = onRealHost(path);
        return real ? m_real.open(real->c_str(), flags, mode) : -1;
    }
    return openServed(at, flags);
}

int SimulatedHostIo::openServed(const std::string& at, int flags)
{
    // m_boards has the first claim on a path. The descriptors it gives out are not in m_files,
    // which is why read, write, ioctl and close ask owns(fd) first.
    if (m_boards.serves(at))
        return m_boards.open(at, flags);
    return openSimulated(at, flags);
}

// Writes one file of a medium to the folder that stands for the medium. From the key "1:/dir/a"
// the part before the colon gives index 1, and skipping colon and slash gives "dir/a", relative to
// the folder. A medium without a folder keeps its files in memory alone. A failure is printed and
// not returned, so the close or rename that caused it still succeeds.
void SimulatedHostIo::flushMedium(const std::string& key)
{
    const std::size_t colon = key.find(':');
    const unsigned index = static_cast<unsigned>(std::stoul(key.substr(0, colon)));
    const Machine& machine = m_store.machine();
    if (index >= machine.removableMedia.size() || machine.removableMedia[index].folder.empty())
        return;
    // The medium's folder lies beside the machine file: nothing planted in it is followed.
    std::string problem;
    if (!writeFileBeneath(m_store.folder(), machine.removableMedia[index].folder + "/" + key.substr(colon + 2),
                          m_mediumFiles[key], problem)) {
        // Output already buffered goes out first, so that the message appears after it when both
        // streams share a terminal.
        std::fflush(stdout);
        std::fprintf(stderr, "Error: %s\n", printable("medium file not written: " + problem).c_str());
    }
}

int SimulatedHostIo::close(int fd)
{
    const HostCall held(m_mutex, m_store);
    if (m_boards.owns(fd))
        return m_boards.close(fd);
    const auto found = m_files.find(fd);
    if (found == m_files.end())
        return m_real.close(fd);
    const OpenFile& file = found->second;
    // Writes to a medium change m_mediumFiles alone; closing a descriptor that was open for
    // writing is what brings them to the medium's folder.
    if (file.kind == OpenFile::Kind::medium && (file.flags & O_ACCMODE) != O_RDONLY)
        flushMedium(file.path);
    if (file.kind == OpenFile::Kind::device && countsAsUse(file.key)) {
        --m_runtime.openCounts[usageKeyOf(file.key)];
        usageChanged(file.key);
    }
    // `file` refers into m_files and is dead after this line, so flushing and counting come before
    // it.
    m_files.erase(found);
    return ::close(fd);
}

// Moves bytes for read, write and pread at the given offset. It leaves the descriptor's own
// position alone: read and write advance it afterwards, and pread does not.
ssize_t SimulatedHostIo::transfer(OpenFile& file, void* buffer, std::size_t count, off_t offset, bool write)
{
    if (write && (file.flags & O_ACCMODE) == O_RDONLY)
        return fail(EBADF);
    if (!write && (file.flags & O_ACCMODE) == O_WRONLY)
        return fail(EBADF);
    if (file.kind == OpenFile::Kind::device && file.key.kind == DeviceKey::Kind::memory) {
        // Physical memory reads below 1 MiB; the rest is refused as the kernel refuses it.
        const std::string& image = memoryImage();
        // An offset at the end of the image is refused with EPERM, not answered with 0 as for a
        // file. A read that starts inside is cut at the end: 4096 bytes asked for 100 bytes before
        // the end give 100.
        if (write || offset < 0 || static_cast<std::size_t>(offset) >= image.size())
            return fail(EPERM);
        const std::size_t moved = std::min(count, image.size() - static_cast<std::size_t>(offset));
        std::memcpy(buffer, image.data() + offset, moved);
        return static_cast<ssize_t>(moved);
    }
    if (file.kind == OpenFile::Kind::device) {
        DeviceContext devices = context();
        // The device functions report a failure as a negative error number; it is turned into -1
        // with errno here, and likewise after deviceIoctl.
        const ssize_t moved = deviceTransfer(devices, file.key, static_cast<std::uint64_t>(offset), buffer, count, write);
        return moved < 0 ? fail(static_cast<int>(-moved)) : moved;
    }
    // Files made here and files of media are reached through the shared maps, so that two
    // descriptors on one file see each other's writes. Tree files use the copy made at open and
    // are not writable.
    std::string* content = &file.content;
    if (file.kind == OpenFile::Kind::overlay)
        content = &m_overlayFiles[file.path];
    else if (file.kind == OpenFile::Kind::medium)
        content = &m_mediumFiles[file.path];
    else if (write)
        return fail(EBADF);
    const auto at = static_cast<std::size_t>(offset);
    if (write) {
        // A write past the end fills the gap with zeros: 5 bytes at offset 20 of a 10-byte file
        // make it 25 bytes long, with bytes 10 to 19 zero.
        if (content->size() < at + count)
            content->resize(at + count, '\0');
        std::memcpy(content->data() + at, buffer, count);
        return static_cast<ssize_t>(count);
    }
    if (at >= content->size())
        return 0;
    const std::size_t moved = std::min(count, content->size() - at);
    std::memcpy(buffer, content->data() + at, moved);
    return static_cast<ssize_t>(moved);
}

ssize_t SimulatedHostIo::read(int fd, void* buffer, std::size_t count)
{
    const HostCall held(m_mutex, m_store);
    if (m_boards.owns(fd))
        return m_boards.read(fd, buffer, count);
    const auto found = m_files.find(fd);
    if (found == m_files.end())
        return m_real.read(fd, buffer, count);
    const ssize_t moved = transfer(found->second, buffer, count, found->second.offset, false);
    if (moved > 0)
        found->second.offset += moved;
    return moved;
}

ssize_t SimulatedHostIo::write(int fd, const void* buffer, std::size_t count)
{
    const HostCall held(m_mutex, m_store);
    if (m_boards.owns(fd))
        return m_boards.write(fd, buffer, count);
    const auto found = m_files.find(fd);
    if (found == m_files.end())
        return m_real.write(fd, buffer, count);
    const ssize_t moved = transfer(found->second, const_cast<void*>(buffer), count, found->second.offset, true);
    if (moved > 0)
        found->second.offset += moved;
    return moved;
}

ssize_t SimulatedHostIo::pread(int fd, void* buffer, std::size_t count, off_t offset)
{
    const HostCall held(m_mutex, m_store);
    const auto found = m_files.find(fd);
    if (found == m_files.end())
        return m_real.pread(fd, buffer, count, offset);
    if (offset < 0)
        return fail(EINVAL);
    return transfer(found->second, buffer, count, offset, false);
}

off_t SimulatedHostIo::lseek(int fd, off_t offset, int whence)
{
    const HostCall held(m_mutex, m_store);
    const auto found = m_files.find(fd);
    if (found == m_files.end())
        return m_real.lseek(fd, offset, whence);
    OpenFile& file = found->second;
    // The size is looked up at each call because another descriptor may have lengthened the file.
    // A device has no content of its own, so its size is asked from the device.
    off_t size = static_cast<off_t>(file.content.size());
    if (file.kind == OpenFile::Kind::overlay)
        size = static_cast<off_t>(m_overlayFiles[file.path].size());
    else if (file.kind == OpenFile::Kind::medium)
        size = static_cast<off_t>(m_mediumFiles[file.path].size());
    else if (file.kind == OpenFile::Kind::device) {
        DeviceContext devices = context();
        size = static_cast<off_t>(deviceSize(devices, file.key));
    }
    // An unknown `whence` gives the base -1, which the next check turns into EINVAL. A position
    // past the end is accepted: reads there give 0 bytes and a write fills the gap.
    const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.offset : whence == SEEK_END ? size : -1;
    if (base < 0 || base + offset < 0)
        return fail(EINVAL);
    file.offset = base + offset;
    return file.offset;
}

int SimulatedHostIo::ioctl(int fd, unsigned long request, void* argument)
{
    // Declared before the lock and so destroyed after it: locals go in reverse order.
    const DeferredSleeps afterTheLock;
    const HostCall held(m_mutex, m_store);
    if (m_boards.owns(fd)) {
        const int result = m_boards.ioctl(fd, request, argument);
        // Time the board spent waiting is added to the clocks instead of being waited out, so a
        // program that measures the call sees it pass.
        m_skippedNanoseconds += m_boards.takeWaitedNanoseconds();
        return result;
    }
    const auto found = m_files.find(fd);
    if (found == m_files.end())
        return m_real.ioctl(fd, request, argument);
    if (found->second.kind != OpenFile::Kind::device)
        return fail(ENOTTY);
    OpenFile& file = found->second;
    // The counter is found by node path at the first command and its address kept in the open
    // file, which saves a lookup per command. m_commandCounts must therefore not drop entries
    // while files are open. Descriptors of the same node share one counter.
    if (m_countsCommands && file.commands == nullptr)
        file.commands = &m_commandCounts[file.path];
    if (file.commands != nullptr)
        ++*file.commands;
    DeviceContext devices = context();
    const int result = deviceIoctl(devices, file.key, request, argument);
    return result < 0 ? fail(-result) : result;
}

// A poll of the board's channels answers at once; a wait that finds nothing moves the
// machine's clocks on by its time-out instead of waiting.
int SimulatedHostIo::poll(pollfd* fds, nfds_t count, int timeoutMilliseconds)
{
    {
        const HostCall held(m_mutex, m_store);
        // One board descriptor is enough to have the whole set answered by m_boards. serve() runs
        // first so that work already waiting in the channels can produce its answer before the
        // poll looks.
        if (std::any_of(fds, fds + count, [&](const pollfd& entry) { return m_boards.owns(entry.fd); })) {
            m_boards.serve();
            const int ready = m_boards.poll(fds, count);
            // A time-out of 500 adds 500000000 ns. A zero or negative time-out adds nothing.
            if (ready == 0 && timeoutMilliseconds > 0)
                m_skippedNanoseconds += static_cast<std::int64_t>(timeoutMilliseconds) * 1000000;
            return ready;
        }
    }
    // The lock has been released by now: a real poll may block for long, and other threads must be
    // able to make calls meanwhile.
    return m_real.poll(fds, count, timeoutMilliseconds);
}

std::FILE* SimulatedHostIo::fopen(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    const HostCall held(m_mutex, m_store);
    const std::string at = FileTree::normal(path);
    noteLookup(at);
    if (!absolute(path) || !isSimulatedNormal(at)) {
        const std::optional<std::string> real = onRealHost(path);
        return real ? m_real.fopen(real->c_str(), mode) : nullptr;
    }
    // The first letter and a '+' decide the flags: "r+" gives O_RDWR and "a" gives O_WRONLY with
    // O_CREAT and O_APPEND. Other letters, such as 'b', change nothing.
    const std::string how(mode);
    const bool plus = how.find('+') != std::string::npos;
    int flags = plus ? O_RDWR : O_RDONLY;
    if (how[0] == 'w')
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    else if (how[0] == 'a')
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    const int fd = openServed(at, flags);
    if (fd < 0)
        return nullptr;
    // transfer writes at the offset it is given and does not look at O_APPEND, so the position is
    // moved to the end here.
    if (how[0] == 'a')
        lseek(fd, 0, SEEK_END);
    auto* cookie = new Cookie{this, fd};
    std::FILE* stream = fopencookie(cookie, mode, {cookieRead, cookieWrite, cookieSeek, cookieClose});
    // Without a stream no callback will ever run, so descriptor and cookie are released here.
    // Otherwise both now belong to the stream and go with its fclose.
    if (stream == nullptr) {
        close(fd);
        delete cookie;
    }
    return stream;
}

int SimulatedHostIo::fstat(int fd, struct stat* result)
{
    const HostCall held(m_mutex, m_store);
    const auto found = m_files.find(fd);
    if (found == m_files.end())
        return m_real.fstat(fd, result);
    const OpenFile& file = found->second;
    // An open tree file is described by the copy it reads from, so that size and content agree
    // even after the tree has changed. Empty files and folders go on to statPath.
    if (file.kind == OpenFile::Kind::content && !file.content.empty()) {
        describe(result, S_IFREG | 0444, static_cast<off_t>(file.content.size()), 0, 0);
        return 0;
    }
    // The path of an open medium file is a key such as "1:/dir/a", not a file path, so statPath
    // could not find it.
    if (file.kind == OpenFile::Kind::medium) {
        describe(result, S_IFREG | 0644, static_cast<off_t>(m_mediumFiles[file.path].size()), m_store.machine().user.uid, 0);
        return 0;
    }
    return statPath(file.path, result, true);
}

int SimulatedHostIo::flock(int fd, int operation)
{
    const HostCall held(m_mutex, m_store);
    // Behind a simulated descriptor stands the real /dev/null, and locking that would tie together
    // programs that have nothing in common. The lock is therefore reported as granted without
    // taking one.
    if (m_files.count(fd) != 0)
        return 0;
    const int result = m_real.flock(fd, operation);
    // A lock the program takes orders it after another process's command, whose changes
    // the machine must then show.
    if (result == 0 && (operation & LOCK_UN) == 0)
        m_store.expectOutsideChanges();
    return result;
}

int SimulatedHostIo::mknod(const char* path, mode_t mode, dev_t device)
{
    const HostCall held(m_mutex, m_store);
    if (path == nullptr || path[0] != '/')
        return fail(EPERM);
    if (!isRoot())
        return fail(EPERM);
    const std::string at = FileTree::normal(path);
    // Links are not followed: a link at this name counts as existing even when its target is
    // missing.
    if (tree().findNormal(at, false) != nullptr)
        return fail(EEXIST);
    if (!S_ISCHR(mode) && !S_ISBLK(mode))
        return fail(EINVAL);
    TreeNode node;
    node.type = TreeNode::Type::device;
    node.block = S_ISBLK(mode);
    node.number = device;
    // The type bits are dropped, as typeBits adds them again from the node when it is described.
    node.mode = mode & 07777;
    m_runtime.madeNodes[at] = node;
    // A name may have been removed earlier in the run; were it left in removedNodes, the runtime
    // state would list it as both made and removed.
    m_runtime.removedNodes.erase(at);
    changed();
    return 0;
}

int SimulatedHostIo::unlink(const char* path)
{
    const HostCall held(m_mutex, m_store);
    if (!isSimulated(path)) {
        const std::optional<std::string> real = onRealHost(path);
        return real ? m_real.unlink(real->c_str()) : -1;
    }
    const std::string at = FileTree::normal(path);
    std::string inside;
    // The erase is also the test for existence. The mount point itself has no entry and so gives
    // ENOENT.
    if (const MountEntry* mount = mountOf(at, inside))
        return m_mediumFiles.erase(mediumKey(*mount, inside)) != 0 ? 0 : fail(ENOENT);
    if (m_overlayFiles.erase(at) != 0)
        return 0;
    const TreeNode* node = tree().findNormal(at, false);
    if (node == nullptr)
        return fail(ENOENT);
    if (node->type == TreeNode::Type::directory)
        return fail(EISDIR);
    if (!isRoot())
        return fail(EACCES);
    // A made node is forgotten and the name is noted as removed. The second step is needed for
    // generated nodes, which come from the machine and would return with the next build.
    m_runtime.madeNodes.erase(at);
    m_runtime.removedNodes.insert(at);
    changed();
    return 0;
}

// A file of a mounted medium or of a folder made in the simulation moves within it; the
// generated tree's entries do not move, and nothing moves between the simulation and the
// real host.
int SimulatedHostIo::rename(const char* from, const char* to)
{
    const HostCall held(m_mutex, m_store);
    if (from == nullptr || to == nullptr)
        return fail(EFAULT);
    const bool simulatedFrom = isSimulated(from);
    if (!simulatedFrom && !isSimulated(to)) {
        const std::optional<std::string> realFrom = onRealHost(from);
        const std::optional<std::string> realTo = onRealHost(to);
        return realFrom && realTo ? m_real.rename(realFrom->c_str(), realTo->c_str()) : -1;
    }
    // Exactly one of the two paths is simulated here. EXDEV is what rename reports across file
    // systems, and programs such as mv then copy instead.
    if (!simulatedFrom || !isSimulated(to))
        return fail(EXDEV);
    const std::string source = FileTree::normal(from);
    const std::string target = FileTree::normal(to);
    std::string sourceInside;
    std::string targetInside;
    const MountEntry* sourceMount = mountOf(source, sourceInside);
    const MountEntry* targetMount = mountOf(target, targetInside);
    if (sourceMount != nullptr || targetMount != nullptr) {
        if (sourceMount != targetMount)
            return fail(EXDEV);
        const auto found = m_mediumFiles.find(mediumKey(*sourceMount, sourceInside));
        if (found == m_mediumFiles.end())
            return fail(ENOENT);
        // The bytes are taken out and the old entry erased before the new one is set, so renaming
        // a file to its own name keeps its content. An existing target is replaced.
        std::string bytes = std::move(found->second);
        m_mediumFiles.erase(found);
        const std::string key = mediumKey(*targetMount, targetInside);
        m_mediumFiles[key] = std::move(bytes);
        // No descriptor need be closed after a rename, so the file is written under its new name
        // at once.
        flushMedium(key);
        return 0;
    }
    const auto found = m_overlayFiles.find(source);
    // An entry of the generated tree exists but cannot be moved, which EACCES tells apart from a
    // name that is not there.
    if (found == m_overlayFiles.end())
        return fail(tree().findNormal(source, false) != nullptr ? EACCES : ENOENT);
    if (m_overlayFiles.count(target) == 0 && m_overlayDirectories.count(FileTree::parentOf(target)) == 0)
        return fail(EACCES);
    std::string bytes = std::move(found->second);
    m_overlayFiles.erase(found);
    m_overlayFiles[target] = std::move(bytes);
    return 0;
}

int SimulatedHostIo::mkdir(const char* path, mode_t mode)
{
    const HostCall held(m_mutex, m_store);
    if (path == nullptr || path[0] != '/')
        return m_real.mkdir(path, mode);
    const std::string at = FileTree::normal(path);
    if (HostFolders::serves(at) && !isSimulatedNormal(at)) {
        const std::optional<std::string> real = onRealHost(path);
        return real ? m_real.mkdir(real->c_str(), mode) : -1;
    }
    struct stat status {};
    // The name must be free in the simulation and, where the simulation does not cover it, on the
    // real host as well. `status` serves only as a place for the answer.
    if (statPath(at, &status, true) == 0 || (!isSimulatedNormal(at) && m_real.stat(at.c_str(), &status) == 0))
        return fail(EEXIST);
    std::string inside;
    if (mountOf(at, inside) != nullptr || tree().coversNormal(at))
        return fail(EACCES);
    const std::string parent = FileTree::parentOf(at);
    // The parent may be a folder of the real host. The new folder is then only noted in
    // m_overlayDirectories, and the real host's disk stays as it is.
    const bool parentThere = m_overlayDirectories.count(parent) != 0 ||
                             (m_real.stat(parent.c_str(), &status) == 0 && S_ISDIR(status.st_mode));
    if (!parentThere)
        return fail(ENOENT);
    m_overlayDirectories.insert(at);
    return 0;
}

// Collects the names in two steps: a base list from the real host, the tree or an empty folder,
// then the entries made during the run. `names` is assigned at the very end, so a failure leaves
// the caller's list as it was.
int SimulatedHostIo::listDirectory(const char* path, std::vector<std::string>& names)
{
    const HostCall held(m_mutex, m_store);
    const std::string at = path != nullptr && path[0] == '/' ? FileTree::normal(path) : std::string();
    std::vector<std::string> found;
    std::string inside;
    if (at.empty() || !isSimulatedNormal(at)) {
        const std::optional<std::string> real = onRealHost(path);
        if (!real || m_real.listDirectory(real->c_str(), found) != 0)
            return -1;
    } else if (std::optional<std::vector<std::string>> listed = tree().list(at)) {
        found = std::move(*listed);
    } else if (m_overlayDirectories.count(at) != 0 || mountOf(at, inside) != nullptr) {
        found = {".", ".."};
    } else {
        return fail(ENOENT);
    }
    // This runs for real folders too, since mkdir can place a simulated folder directly in one,
    // and a listing must then show both kinds.
    for (const std::string& folder : m_overlayDirectories) {
        if (!at.empty() && FileTree::parentOf(folder) == at)
            found.push_back(folder.substr(folder.rfind('/') + 1));
    }
    for (const auto& [file, content] : m_overlayFiles) {
        if (!at.empty() && FileTree::parentOf(file) == at)
            found.push_back(file.substr(file.rfind('/') + 1));
    }
    if (const MountEntry* mount = mountOf(at, inside)) {
        const std::string prefix = mediumKey(*mount, inside);
        for (const auto& [key, content] : m_mediumFiles) {
            // An entry belongs here when its parent is the listed folder and the medium index
            // before the colon is the same. For "1:/d", the key "1:/d/a" gives "a"; "0:/d/b" is on
            // another medium and "1:/d/e/f" lies one folder deeper.
            if (FileTree::parentOf(key.substr(key.find(':') + 1)) == FileTree::normal(inside) &&
                key.compare(0, key.find(':'), prefix, 0, prefix.find(':')) == 0)
                found.push_back(key.substr(key.rfind('/') + 1));
        }
    }
    names = std::move(found);
    return 0;
}

int SimulatedHostIo::uname(struct utsname* result)
{
    const std::lock_guard<std::recursive_mutex> hold(m_mutex);
    if (result == nullptr)
        return fail(EFAULT);
    const SystemDescription& system = factsNow().system;
    *result = {};
    // strncpy adds no terminator when it cuts a text. The last byte of each field is left out and
    // stays zero from the clearing above, so a long name is shortened but still ends.
    const auto copy = [](char* field, const std::string& text) { std::strncpy(field, text.c_str(), _UTSNAME_LENGTH - 1); };
    copy(result->sysname, system.systemName);
    copy(result->nodename, system.hostname);
    copy(result->release, system.release);
    copy(result->version, system.version);
    copy(result->machine, system.machine);
    return 0;
}

const char* SimulatedHostIo::getenv(const char* name)
{
    const std::lock_guard<std::recursive_mutex> hold(m_mutex);
    if (name == nullptr)
        return nullptr;
    const auto& environment = factsNow().system.environment;
    const auto found = environment.find(name);
    if (found == environment.end())
        return m_real.getenv(name);
    // The text is copied into m_environment because the machine it comes from may be read again
    // and replaced. The returned pointer holds until the same name is asked for again. Names the
    // machine does not set come from the real environment.
    return (m_environment[name] = found->second).c_str();
}

uid_t SimulatedHostIo::geteuid()
{
    const std::lock_guard<std::recursive_mutex> hold(m_mutex);
    return factsNow().user.uid;
}

// The user and the system as the file holds them now, without reading the rest of a machine
// that has not been read yet.
const Machine& SimulatedHostIo::factsNow()
{
    if (m_store.holdsOnlyFacts())
        return m_store.facts();
    // The callers already hold m_mutex and keep it while they use the returned reference, which
    // outlives this HostCall.
    const HostCall held(m_mutex, m_store);
    return m_store.machine();
}

long SimulatedHostIo::pageSize() { return m_real.pageSize(); }

namespace {

constexpr std::int64_t NANOSECONDS_PER_SECOND = 1000000000;

} // namespace

// The real clock moved on by the skipped sleeps and by the hangs that passed on the machine's
// clock; a clock of the process or a thread's own CPU time is left as it is.
int SimulatedHostIo::clock_gettime(clockid_t clock, struct timespec* result)
{
    const int status = m_real.clock_gettime(clock, result);
    // A failed call leaves nothing to adjust, and clocks other than these two are passed through
    // unchanged.
    if (status != 0 || result == nullptr || (clock != CLOCK_REALTIME && clock != CLOCK_MONOTONIC))
        return status;
    // The nanoseconds are summed in 64 bits and the full seconds carried over: 900000000 plus
    // 300000000 skipped gives one more second and 200000000.
    const std::int64_t total = result->tv_nsec + m_skippedNanoseconds.load() + machineClockHangs();
    result->tv_sec += static_cast<time_t>(total / NANOSECONDS_PER_SECOND);
    result->tv_nsec = static_cast<long>(total % NANOSECONDS_PER_SECOND);
    return 0;
}

// The emulated devices are ready at once, so a sleep only moves the machine's clocks on.
int SimulatedHostIo::nanosleep(const struct timespec* duration, struct timespec* remaining)
{
    if (duration == nullptr || duration->tv_sec < 0 || duration->tv_nsec < 0 || duration->tv_nsec >= NANOSECONDS_PER_SECOND)
        return fail(EINVAL);
    // 1 s and 500000000 ns make 1500000000. The amount goes both to m_skippedNanoseconds, which
    // clock_gettime adds, and to the machine clock of the simulation.
    const std::int64_t skipped = static_cast<std::int64_t>(duration->tv_sec) * NANOSECONDS_PER_SECOND + duration->tv_nsec;
    m_skippedNanoseconds += skipped;
    skipOnMachineClock(skipped);
    if (remaining != nullptr)
        *remaining = timespec{};
    // The management board works on what its channels hold while the host sleeps.
    const HostCall held(m_mutex, m_store);
    // Work of the boards happens inside calls, not in a thread of its own here, so a program that
    // sleeps between polls relies on this step for progress.
    m_boards.serve();
    return 0;
}

// Gives a private copy of a part of the memory image and records it in m_mappings, where romCall,
// protectMemory and unmapMemory find it. Writes to the copy do not reach the image, and later
// changes of the machine do not reach the copy. Failure is nullptr with errno, not MAP_FAILED.
void* SimulatedHostIo::mapPhysicalMemory(int fd, std::size_t length, int protection, off_t offset)
{
    const HostCall held(m_mutex, m_store);
    const auto found = m_files.find(fd);
    if (found == m_files.end()) {
        errno = EBADF;
        return nullptr;
    }
    // The length is compared with what is left after the offset, so that a huge length cannot
    // overflow a sum. At offset 0xF0000, a length of 0x10000 just fits and 0x10001 is refused.
    if (found->second.key.kind != DeviceKey::Kind::memory || offset < 0 || length == 0 ||
        static_cast<std::size_t>(offset) > imageSize || length > imageSize - static_cast<std::size_t>(offset)) {
        errno = found->second.key.kind == DeviceKey::Kind::memory ? EPERM : ENODEV;
        return nullptr;
    }
    (void)protection;
    // MAP_32BIT keeps the address within the first 2 GiB, so it fits a 32-bit pointer. The pages
    // are writable whatever protection was asked, since the image is copied in next.
    void* mapping = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (mapping == MAP_FAILED)
        return nullptr;
    const std::string& image = memoryImage();
    std::memcpy(mapping, image.data() + offset, length);
    m_mappings.push_back({static_cast<std::uint8_t*>(mapping), length, offset});
    return mapping;
}

// Builds the image when it is first needed and again when the store's generation has changed. The
// reference is good until the next such build, so callers use it at once under the lock.
const std::string& SimulatedHostIo::memoryImage()
{
    if (m_memoryImage.empty() || m_memoryImageGeneration != m_store.generation()) {
        m_memoryImage = physicalMemoryImage(m_store.machine());
        m_memoryImageGeneration = m_store.generation();
    }
    return m_memoryImage;
}

int SimulatedHostIo::unmapMemory(void* address, std::size_t length)
{
    const HostCall held(m_mutex, m_store);
    // Found by its start address alone; the whole recorded mapping is then released, whatever
    // length was passed.
    const auto found = std::find_if(m_mappings.begin(), m_mappings.end(), [&](const Mapping& m) { return m.address == address; });
    if (found == m_mappings.end())
        return m_real.unmapMemory(address, length);
    ::munmap(found->address, found->length);
    m_mappings.erase(found);
    return 0;
}

int SimulatedHostIo::protectMemory(void* address, std::size_t length, int protection)
{
    const HostCall held(m_mutex, m_store);
    // The range must lie wholly within one mapping. Such a request succeeds without changing the
    // pages: romCall looks at the address of the entry and does not execute the bytes there.
    const auto inside = [&](const Mapping& m) {
        auto* at = static_cast<std::uint8_t*>(address);
        return at >= m.address && at + length <= m.address + m.length;
    };
    if (std::any_of(m_mappings.begin(), m_mappings.end(), inside))
        return 0;
    return m_real.protectMemory(address, length, protection);
}

int SimulatedHostIo::iopl(int level)
{
    if (level < 0 || level > 3)
        return fail(EINVAL);
    return isRoot() ? 0 : fail(EPERM);
}

// Stands in for a call into ROM code. The entry address is turned back into a physical one through
// the mapping that holds it: in a mapping of offset 0xF0000, an entry 0x1234 bytes from its start
// is 0xF1234. callRom then serves that address. When it declines, or no mapping holds the entry,
// or `registers` is null, the result is EFAULT.
int SimulatedHostIo::romCall(void* registers, void* entry, int mode)
{
    const HostCall held(m_mutex, m_store);
    auto* at = static_cast<std::uint8_t*>(entry);
    for (const Mapping& mapping : m_mappings) {
        if (registers == nullptr || at < mapping.address || at >= mapping.address + mapping.length)
            continue;
        const auto physical = static_cast<std::uint32_t>(mapping.offset + (at - mapping.address));
        auto& block = *static_cast<Kernel::Rom::Registers*>(registers);
        if (callRom(m_store.machine(), physical, mode, block, m_variables))
            return 0;
    }
    return fail(EFAULT);
}

void* SimulatedHostIo::missingLibrary(const char* file)
{
    m_dlerror = std::string(file) + ": cannot open shared object file: No such file or directory";
    return nullptr;
}

namespace {

// Named semaphores live in this folder as files "sem.<name>", as the C library keeps them.
constexpr char SEMAPHORE_FOLDER[] = "/dev/shm/sem.";

} // namespace

// A name is one path component, with a slash in front or without.
std::optional<std::string> SimulatedHostIo::semaphoreFile(const char* name) const
{
    // "/name" and "name" both lead to the file "/dev/shm/sem.name". An empty name, a further
    // slash, "." and ".." give EINVAL, so that the result stays a single file in that folder.
    const char* bare = name != nullptr && name[0] == '/' ? name + 1 : name;
    if (bare == nullptr || bare[0] == '\0' || std::strchr(bare, '/') != nullptr || std::strcmp(bare, ".") == 0 ||
        std::strcmp(bare, "..") == 0) {
        errno = EINVAL;
        return std::nullopt;
    }
    return onRealHost((SEMAPHORE_FOLDER + std::string(bare)).c_str());
}

sem_t* SimulatedHostIo::openSemaphore(const char* name, int flags, mode_t mode, unsigned value)
{
    const HostCall held(m_mutex, m_store);
    const std::optional<std::string> file = semaphoreFile(name);
    return file ? m_semaphores.open(*file, flags, mode, value) : SEM_FAILED;
}

int SimulatedHostIo::closeSemaphore(sem_t* semaphore)
{
    const HostCall held(m_mutex, m_store);
    // Semaphores opened through openSemaphore are mapped by m_semaphores, so it must unmap them
    // itself; others go back to the real host.
    return m_semaphores.owns(semaphore) ? m_semaphores.close(semaphore) : m_real.closeSemaphore(semaphore);
}

int SimulatedHostIo::unlinkSemaphore(const char* name)
{
    const HostCall held(m_mutex, m_store);
    const std::optional<std::string> file = semaphoreFile(name);
    return file ? m_real.unlink(file->c_str()) : -1;
}

void* SimulatedHostIo::dlopen(const char* file, int flags)
{
    const HostCall held(m_mutex, m_store);
    if (file != nullptr && std::strcmp(file, Kernel::Health::LIBRARY_PATH) == 0) {
        if (m_store.machine().system.healthDriver) {
            m_dlerror.clear();
            return HealthLibraryStandIn::handle();
        }
        return missingLibrary(file);
    }
    bool bareName = false;
    if (const std::optional<unsigned> library = file != nullptr ? FibreLibraryStandIn::libraryAt(file, bareName) : std::nullopt) {
        // A Fibre Channel library is found only by its path and only when the machine has it; a
        // bare name gives the error of a missing library.
        if (fibreLibraryOf(m_store.machine(), *library) != nullptr && !bareName) {
            m_dlerror.clear();
            return FibreLibraryStandIn::handle(*library);
        }
        return missingLibrary(file);
    }
    // An older message of the simulation must not hide the real linker's, because dlerror reports
    // m_dlerror first.
    m_dlerror.clear();
    return m_real.dlopen(file, flags);
}

void* SimulatedHostIo::dlsym(void* library, const char* symbol)
{
    const HostCall held(m_mutex, m_store);
    if (const std::optional<unsigned> fibre = FibreLibraryStandIn::libraryOf(library))
        return fibreEntry(*fibre, symbol);
    if (library != HealthLibraryStandIn::handle())
        return m_real.dlsym(library, symbol);
    int major = 0;
    int minor = 0;
    std::sscanf(m_store.machine().system.healthInterface.c_str(), "%d.%d", &major, &minor);
    void* found = symbol != nullptr ? HealthLibraryStandIn::entry(symbol, major) : nullptr;
    m_dlerror = found == nullptr ? std::string("undefined symbol: ") + (symbol != nullptr ? symbol : "") : std::string();
    return found;
}

void* SimulatedHostIo::fibreEntry(unsigned library, const char* symbol)
{
    const std::string name = symbol != nullptr ? symbol : "";
    void* found = FibreLibraryStandIn::entry(library, name);
    const FibreLibraryDescription* described = fibreLibraryOf(m_store.machine(), library);
    if (described == nullptr || std::count(described->missingEntries.begin(), described->missingEntries.end(), name) != 0)
        found = nullptr;
    m_dlerror = found == nullptr ? "undefined symbol: " + name : std::string();
    return found;
}

int SimulatedHostIo::dlclose(void* library)
{
    if (library == HealthLibraryStandIn::handle() || FibreLibraryStandIn::libraryOf(library))
        return 0;
    return m_real.dlclose(library);
}

const char* SimulatedHostIo::dlerror()
{
    const HostCall held(m_mutex, m_store);
    if (m_dlerror.empty())
        return m_real.dlerror();
    // The message is kept in a second string because the caller gets a pointer into it while
    // m_dlerror is cleared. As with the C library, a message is reported once; the next call asks
    // the real linker. The pointer holds until another simulated message is reported.
    m_reportedDlerror = m_dlerror;
    m_dlerror.clear();
    return m_reportedDlerror.c_str();
}

int SimulatedHostIo::mountMedium(const std::string& source, const std::string& target)
{
    std::string resolved;
    // Links are followed, and the final node path is what the mount records. The busy check below
    // therefore recognises a device that was named through another link, and mediumIndexOf can
    // read the disk name from the path.
    const TreeNode* node = tree().find(source, true, &resolved);
    if (node == nullptr)
        return fail(ENOENT);
    if (node->type != TreeNode::Type::device || !node->block)
        return fail(ENOTBLK);
    const DeviceKey key = deviceAt(m_store.machine(), m_runtime, m_tree.disks, true, node->number);
    // Only removable media can be mounted; a logical drive's node is a block device too, but it
    // gives ENXIO.
    if (!key.medium)
        return fail(ENXIO);
    struct stat status {};
    const std::string point = FileTree::normal(target);
    const std::optional<std::string> real = onRealHost(point.c_str());
    // The mount point may be a folder made in the simulation or one of the real host, but not one
    // of the generated tree.
    const bool directory = m_overlayDirectories.count(point) != 0 ||
                           (real && m_real.stat(real->c_str(), &status) == 0 && S_ISDIR(status.st_mode));
    if (!directory)
        return fail(ENOENT);
    for (const MountEntry& mount : m_runtime.mounts) {
        if (mount.mountPoint == point || mount.device == resolved)
            return fail(EBUSY);
    }
    m_runtime.mounts.push_back({resolved, point, "vfat"});
    changed();
    return 0;
}

int SimulatedHostIo::unmountPath(const std::string& target)
{
    // The target may be the mount point or the device. The normalised path stands in `resolved`
    // first, and the search then sets it to the node a device link leads to, the form mountMedium
    // recorded.
    std::string resolved = FileTree::normal(target);
    tree().find(target, true, &resolved);
    auto& mounts = m_runtime.mounts;
    const auto found = std::find_if(mounts.begin(), mounts.end(), [&](const MountEntry& m) {
        return m.mountPoint == FileTree::normal(target) || m.device == resolved;
    });
    if (found == mounts.end())
        return fail(EINVAL);
    mounts.erase(found);
    changed();
    return 0;
}

int SimulatedHostIo::mount(const char* source, const char* target, const char* fileSystemType, unsigned long,
                           const void*)
{
    const HostCall held(m_mutex, m_store);
    if (source == nullptr || target == nullptr || fileSystemType == nullptr)
        return fail(EFAULT);
    if (!isRoot())
        return fail(EPERM);
    // Media are recorded as vfat alone, so another type is answered as one the kernel does not
    // know. The mount flags and data are ignored.
    if (std::strcmp(fileSystemType, "vfat") != 0)
        return fail(ENODEV);
    return mountMedium(source, target);
}

int SimulatedHostIo::umount(const char* target)
{
    const HostCall held(m_mutex, m_store);
    if (target == nullptr)
        return fail(EFAULT);
    if (!isRoot())
        return fail(EPERM);
    return unmountPath(target);
}

int SimulatedHostIo::runProgram(const std::vector<std::string>& arguments, bool)
{
    const HostCall held(m_mutex, m_store);
    if (arguments.empty() || arguments[0].empty() || arguments[0][0] != '/')
        return fail(EINVAL);
    // The two mount programs are carried out here on the simulated mounts and no process is
    // started. Their failures give the status 32, not -1, since to the caller the program did run.
    if (arguments[0] == unmountProgram && arguments.size() == 2)
        return unmountPath(arguments[1]) == 0 ? 0 : notMounted;
    if (arguments[0] == mountProgram && arguments.size() >= 3) {
        // Device and folder are the last two arguments, so options before them are passed over:
        // "/bin/mount -t vfat /dev/sdd /mnt" mounts /dev/sdd on /mnt.
        const std::string& device = arguments[arguments.size() - 2];
        const std::string& point = arguments.back();
        return isRoot() && mountMedium(device, point) == 0 ? 0 : notMounted;
    }
    // Other programs go the way of readProgramOutput; the caller wants the status alone, so the
    // text is dropped.
    std::string output;
    return readProgramOutput(arguments, output);
}

int SimulatedHostIo::readProgramOutput(const std::vector<std::string>& arguments, std::string& output)
{
    const HostCall held(m_mutex, m_store);
    output.clear();
    if (arguments.empty() || arguments[0].empty() || arguments[0][0] != '/')
        return fail(EINVAL);
    // The answer comes from hypervisorToolRun, made up from the machine and the arguments. A
    // command it does not know is reported as a program that does not exist, and `output` is then
    // empty, having been cleared first.
    const std::optional<ToolRun> run = hypervisorToolRun(m_store.machine(), arguments);
    if (!run)
        return fail(ENOENT);
    output = run->output;
    return run->status;
}

} // namespace Simulator
