#include "simulator/machine/MachineStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "simulator/machine/FileReplacement.h"
#include "simulator/machine/MachineConsistency.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileSplice.h"
#include "simulator/machine/MachineFileText.h"
#include "simulator/machine/MachineFileWriter.h"
#include "simulator/machine/MachineMerge.h"
#include "simulator/machine/PrintableText.h"

namespace Simulator {

namespace {

constexpr std::chrono::milliseconds lockPoll{10};

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

std::string waitText(std::chrono::milliseconds wait)
{
    const long long count = wait.count();
    return count % 1000 == 0 ? std::to_string(count / 1000) + " s" : std::to_string(count) + " ms";
}

// Holds the advisory lock of the machine file for one change. The lock lives on a file of
// its own beside the machine file, because the rename that replaces the machine file
// would leave a lock on the old one behind. Its name is opened without following a link
// (a link planted there is neither followed nor made), and only a regular file serves.
// The lock is waited for a bounded time.
class FileLock {
public:
    FileLock(const std::string& machineFile, std::chrono::milliseconds wait)
    {
        const std::string path = machineFile + ".lock";
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (m_fd < 0) {
            refuse(systemError("its lock " + path + " cannot be opened"));
            return;
        }
        struct stat status {};
        if (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            errno = EINVAL;
            refuse("its lock " + path + " is not a regular file");
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                refuse(systemError("its lock " + path + " cannot be taken"));
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                errno = ETIMEDOUT;
                refuse("another writer has held its lock " + path + " for " + waitText(wait));
                return;
            }
            std::this_thread::sleep_for(lockPoll);
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return m_fd >= 0; }
    const std::string& problem() const { return m_problem; }
    int error() const { return m_error; }

private:
    void refuse(const std::string& problem)
    {
        m_error = errno;
        m_problem = problem;
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    int m_fd = -1;
    int m_error = 0;
    std::string m_problem;
};

} // namespace

MachineStore::MachineStore(std::string path, std::chrono::milliseconds lockWait)
    : m_path(std::move(path)), m_lockWait(lockWait)
{
}

std::string MachineStore::folder() const
{
    const std::filesystem::path parent = std::filesystem::path(m_path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool MachineStore::identity(FileIdentity& result) const
{
    struct stat status {};
    if (::stat(m_path.c_str(), &status) != 0)
        return false;
    result = {status.st_dev, status.st_ino, static_cast<long long>(status.st_mtim.tv_sec), status.st_mtim.tv_nsec,
              status.st_size};
    return true;
}

bool MachineStore::readText(FileIdentity& read, std::string& text, std::string& message) const
{
    if (!identity(read)) {
        message = printable("machine file " + m_path + ": cannot be read: " + std::strerror(errno));
        return false;
    }
    std::string problem;
    if (!readMachineFileText(m_path, text, problem)) {
        message = printable("machine file " + m_path + ": " + problem);
        return false;
    }
    return true;
}

bool MachineStore::parse(FileRead& read, std::string& message) const
{
    MachineReadResult result = readMachine(read.text, m_path);
    if (!result.ok) {
        message = result.message;
        return false;
    }
    read.machine = std::move(result.machine);
    return true;
}

bool MachineStore::readFile(FileRead& read, std::string& message) const
{
    return readText(read.identity, read.text, message) && parse(read, message);
}

bool MachineStore::take(std::string text, const FileIdentity& identity, std::string& message)
{
    FileRead read{{}, std::move(text), identity};
    if (!parse(read, message))
        return false;
    adopt(std::move(read));
    return true;
}

void MachineStore::adopt(FileRead read)
{
    m_machine = std::move(read.machine);
    m_readText = std::move(read.text);
    m_fileText = m_readText;
    m_fileTextWritten = false;
    m_readMachine.reset();
    m_fileAsRead = true;
    m_read = read.identity;
    changedWhole();
}

bool MachineStore::reread(std::string& message)
{
    FileRead read;
    if (!readFile(read, message))
        return false;
    adopt(std::move(read));
    return true;
}

bool MachineStore::load(std::string& message)
{
    const std::lock_guard<std::recursive_mutex> hold(m_mutex);
    return reread(message);
}

bool MachineStore::takeFacts(std::string& text, const FileIdentity& read)
{
    MachineReadResult facts = readMachineFacts(text);
    if (!facts.ok)
        return false;
    m_facts = std::move(facts.machine);
    m_factsText = std::move(text);
    m_factsRead = read;
    m_onlyFacts = true;
    return true;
}

bool MachineStore::loadFacts(std::string& message)
{
    const std::lock_guard<std::recursive_mutex> hold(m_mutex);
    FileIdentity now;
    std::string text;
    if (!readText(now, text, message))
        return false;
    return takeFacts(text, now) || take(std::move(text), now, message);
}

const Machine& MachineStore::facts()
{
    const std::lock_guard<std::recursive_mutex> hold(m_mutex);
    FileIdentity now;
    if (m_onlyFacts && identity(now) && !(now == m_factsRead)) {
        std::string text;
        std::string message;
        if (!readText(now, text, message) || !takeFacts(text, now))
            loadWhole();
    }
    return m_onlyFacts ? m_facts : m_machine;
}

// The text read with the facts is the machine as the process found it: it serves when the file
// has not changed since, and as the last good machine when the file has turned broken.
void MachineStore::loadWhole()
{
    if (!m_onlyFacts)
        return;
    m_onlyFacts = false;
    std::string message;
    FileIdentity now;
    const bool unchanged = identity(now) && now == m_factsRead;
    const bool taken = (!unchanged && reread(message)) || take(std::move(m_factsText), m_factsRead, message);
    m_factsText.clear();
    if (taken)
        return;
    // Nothing can run on a broken machine; the program's output so far goes first.
    std::fflush(stdout);
    std::fprintf(stderr, "Error: %s\n", message.c_str());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

void MachineStore::rereadWhenChanged()
{
    if (m_commandOpen && !m_checkDue)
        return;
    m_checkDue = false;
    std::string ignored;
    if (m_held)
        mergeIfChanged(ignored);
    else
        rereadIfChanged(ignored);
}

const Machine& MachineStore::machine()
{
    const std::lock_guard<std::recursive_mutex> hold(m_mutex);
    loadWhole();
    if (m_checkScopes == 0)
        rereadWhenChanged();
    return m_machine;
}

MachineStore::CheckOnce::CheckOnce(MachineStore& store) : m_store(store)
{
    const std::lock_guard<std::recursive_mutex> hold(m_store.m_mutex);
    m_store.loadWhole();
    if (m_store.m_checkScopes++ == 0)
        m_store.rereadWhenChanged();
}

MachineStore::CheckOnce::~CheckOnce()
{
    const std::lock_guard<std::recursive_mutex> hold(m_store.m_mutex);
    --m_store.m_checkScopes;
}

std::string MachineStore::notWritten(const std::string& problem) const
{
    return "machine file " + m_path + ": not written: " + problem;
}

bool MachineStore::rereadIfChanged(std::string& message)
{
    FileIdentity now;
    if (identity(now) && now == m_read)
        return true;
    return reread(message);
}

bool MachineStore::mergeIfChanged(std::string& message)
{
    FileIdentity now;
    if (identity(now) && now == m_read)
        return true;
    FileRead theirs;
    if (!readFile(theirs, message))
        return false;
    Machine merged = theirs.machine;
    std::string conflict;
    if (!mergeMachines(*m_held, m_machine, merged, conflict)) {
        message = notWritten(conflict + " was changed by another process meanwhile");
        return false;
    }
    adopt(std::move(theirs));
    m_held = std::make_shared<const Machine>(std::move(m_machine));
    m_machine = std::move(merged);
    m_heldChecked = false;
    m_heldControllers.reset();
    m_heldDiffers = false;
    return true;
}

// The file the name leads to, links followed; false when it is not there.
bool MachineStore::resolve(std::string& target, std::string& problem) const
{
    char* resolved = ::realpath(m_path.c_str(), nullptr);
    if (resolved == nullptr) {
        problem = systemError("cannot be resolved");
        return false;
    }
    target = resolved;
    std::free(resolved);
    return true;
}

// Replaces the file the name leads to in its own folder, which stays open for the whole write.
// The file holds `before`.
bool MachineStore::write(const Machine& before, const Machine& machine, const std::filesystem::path& target,
                         std::string& problem)
{
    const std::string name = target.filename().string();
    const Descriptor folder(::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat original {};
    if (folder.get() < 0 || ::fstatat(folder.get(), name.c_str(), &original, AT_SYMLINK_NOFOLLOW) != 0) {
        problem = systemError("cannot be reached");
        return false;
    }
    if (!S_ISREG(original.st_mode)) {
        errno = EINVAL;
        problem = target.string() + " is not a regular file";
        return false;
    }
    // The copies that killed writers left go; a live writer holds its own, which stays.
    removeStaleTemporaries(folder.get(), name);
    // The machine held, found to differ from the one in force, need not be compared again.
    const bool backAsRead = m_readMachine && !(m_heldDiffers && m_readMachine == m_held) && machine == *m_readMachine;
    if (backAsRead && m_fileAsRead)
        return true;
    // A file the writer wrote takes the writer's text of the changed controllers alone; a file
    // as read is written anew in full, so that all of it takes the writer's form.
    std::optional<std::string> text;
    if (backAsRead)
        text = m_readText;
    else if (m_fileTextWritten)
        text = splicedMachineText(m_fileText, before, machine);
    if (!text)
        text = writeMachine(machine);
    if (!replaceFile(folder.get(), name, *text, original, problem))
        return false;
    m_fileText = std::move(*text);
    m_fileAsRead = backAsRead;
    m_fileTextWritten = !backAsRead;
    return true;
}

// Keeps and shows the message of a failed write-back, as a device's failure shows in the
// system's log, and answers false with `error`.
bool MachineStore::failed(const std::string& message, int error)
{
    m_failure = printable(message);
    // The program's buffered output goes first, so the message keeps its place among it.
    std::fflush(stdout);
    std::fprintf(stderr, "Error: %s\n", m_failure.c_str());
    errno = error != 0 ? error : EIO;
    return false;
}

// Remembers the machine the file's bytes hold, before the first change takes its place.
void MachineStore::noteAsRead()
{
    if (!m_readMachine && m_fileAsRead)
        m_readMachine = m_held ? m_held : std::make_shared<const Machine>(m_machine);
}

// A change that would leave hardware the reader refuses is an emulator's fault: it is not
// written, so that the file stays readable.
bool MachineStore::consistent(const Machine& before, const Machine& changed)
{
    ReadProblem inconsistent;
    checkChangedConsistency(before, changed, inconsistent);
    return !inconsistent.found() || refusedAsInconsistent(inconsistent);
}

bool MachineStore::refusedAsInconsistent(const ReadProblem& inconsistent)
{
    return failed(notWritten("the change would leave it inconsistent: " + inconsistent.path + ": " + inconsistent.what),
                  EINVAL);
}

bool MachineStore::writeLocked(const Machine& before, Machine changed, const std::string& target, bool checked)
{
    if (!checked && !consistent(before, changed))
        return false;
    noteAsRead();
    std::string message;
    if (!write(before, changed, target, message))
        return failed(notWritten(message), errno);
    m_machine = std::move(changed);
    m_held.reset();
    identity(m_read);
    changedWhole();
    return true;
}

bool MachineStore::update(const std::function<bool(Machine&)>& change)
{
    const std::lock_guard<std::recursive_mutex> hold(m_mutex);
    loadWhole();
    m_failure.clear();
    std::string message;
    if (!m_commandOpen && !rereadIfChanged(message))
        return failed(message, EIO);
    Machine changed = m_machine;
    if (!change(changed))
        return true;
    if (m_commandOpen) {
        if (!consistent(m_machine, changed))
            return false;
        if (!m_held)
            holdBefore(std::move(m_machine), std::nullopt);
        m_heldControllers.reset();
        m_machine = std::move(changed);
        changedWhole();
        return true;
    }
    return underLock([&](const std::string& target) {
        const unsigned seen = m_generation;
        std::string problem;
        if (!rereadIfChanged(problem))
            return failed(problem, EIO);
        if (m_generation != seen) {
            changed = m_machine;
            if (!change(changed))
                return true;
        }
        return writeLocked(m_machine, std::move(changed), target);
    });
}

// Only the one controller is copied and checked while a command is open; otherwise the change
// takes the same way as any other.
bool MachineStore::updateController(std::size_t index, const std::function<bool(ControllerDescription&)>& change)
{
    const std::lock_guard<std::recursive_mutex> hold(m_mutex);
    loadWhole();
    if (!m_commandOpen)
        return update([&](Machine& machine) { return index < machine.controllers.size() && change(machine.controllers[index]); });
    m_failure.clear();
    if (index >= m_machine.controllers.size())
        return true;
    ControllerDescription changed = m_machine.controllers[index];
    if (!change(changed))
        return true;
    ReadProblem inconsistent;
    checkChangedControllerConsistency(m_machine, index, changed, inconsistent);
    if (inconsistent.found())
        return refusedAsInconsistent(inconsistent);
    if (!m_held)
        holdBefore(m_machine, std::vector<std::size_t>());
    if (m_heldControllers && std::find(m_heldControllers->begin(), m_heldControllers->end(), index) == m_heldControllers->end())
        m_heldControllers->push_back(index);
    m_machine.controllers[index] = std::move(changed);
    changedController(index);
    return true;
}

// The log of controller changes is bounded: past that, the changes count as unplaced.
constexpr std::size_t controllerChangesKept = 1024;

void MachineStore::changedWhole()
{
    m_wholeChange = ++m_generation;
    m_controllerChanges.clear();
}

void MachineStore::changedController(std::size_t index)
{
    if (m_controllerChanges.size() == controllerChangesKept)
        return changedWhole();
    m_controllerChanges.emplace_back(++m_generation, index);
}

std::optional<std::vector<std::size_t>> MachineStore::controllersChangedSince(unsigned generation) const
{
    if (m_wholeChange > generation)
        return std::nullopt;
    std::vector<std::size_t> changed;
    for (auto change = m_controllerChanges.rbegin(); change != m_controllerChanges.rend() && change->first > generation; ++change) {
        if (std::find(changed.begin(), changed.end(), change->second) == changed.end())
            changed.push_back(change->second);
    }
    return changed;
}

// The lock lies beside the file the name leads to, so that every name of one file shares it.
bool MachineStore::underLock(const std::function<bool(const std::string& target)>& write)
{
    std::string message;
    std::string target;
    if (!resolve(target, message))
        return failed(notWritten(message), errno);
    const FileLock lock(target, m_lockWait);
    if (!lock.held())
        return failed(notWritten(lock.problem()), lock.error());
    return write(target);
}

void MachineStore::beginCommand()
{
    const std::lock_guard<std::recursive_mutex> hold(m_mutex);
    m_commandOpen = true;
    m_checkDue = true;
}

void MachineStore::expectOutsideChanges()
{
    const std::lock_guard<std::recursive_mutex> hold(m_mutex);
    m_checkDue = true;
}

bool MachineStore::endCommand()
{
    const std::lock_guard<std::recursive_mutex> hold(m_mutex);
    m_commandOpen = false;
    m_failure.clear();
    if (!m_held)
        return true;
    if (writeHeld())
        return true;
    // What could not be written is given up: the machine is again what the file holds.
    const int error = errno;
    m_machine = *m_held;
    m_held.reset();
    m_read = {};
    changedWhole();
    errno = error;
    return false;
}

void MachineStore::holdBefore(Machine before, std::optional<std::vector<std::size_t>> controllers)
{
    m_held = std::make_shared<const Machine>(std::move(before));
    m_heldChecked = true;
    m_heldControllers = std::move(controllers);
    m_heldDiffers = false;
}

bool MachineStore::heldUnchanged() const
{
    if (!m_heldControllers)
        return m_machine == *m_held;
    return std::all_of(m_heldControllers->begin(), m_heldControllers->end(),
                       [&](std::size_t c) { return m_machine.controllers[c] == m_held->controllers[c]; });
}

bool MachineStore::writeHeld()
{
    if (heldUnchanged()) {
        m_held.reset();
        return true;
    }
    m_heldDiffers = true;
    return underLock([&](const std::string& target) {
        std::string problem;
        if (!mergeIfChanged(problem))
            return failed(problem, EIO);
        return writeLocked(*m_held, std::move(m_machine), target, m_heldChecked);
    });
}

} // namespace Simulator
