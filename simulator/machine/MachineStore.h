#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "simulator/machine/MachineDescription.h"

namespace Simulator {

struct ReadProblem;

// The machine file as the simulated platform's state: read once, read again whenever the
// file has changed since (another process or another module of this one wrote it), and
// written back atomically under an advisory lock, so that concurrent writers lose nothing
// and a crash leaves the old file whole. While a command of the program is open, its writes
// change the machine in memory at once and the file is written once, when the command ends;
// the file is then checked for outside changes at the command's start and after the program
// takes a lock of its own, not at every use. The write-back works through no planted name: its
// temporary file is made exclusively, without following links, beside the file the name
// leads to; the file keeps its mode and owner; the lock file (beside that file too) is opened
// without following links; a writer waits for the lock a bounded time only.
class MachineStore {
public:
    // How long a writer waits for another writer's lock before it gives up.
    static constexpr std::chrono::milliseconds defaultLockWait{10000};

    explicit MachineStore(std::string path, std::chrono::milliseconds lockWait = defaultLockWait);

    // Checks the file for changes once for everything done while it lives: the first scope
    // checks, and neither the scopes nested in it nor the lookups inside them check again.
    // One host call of the simulated platform is one such scope.
    class CheckOnce {
    public:
        explicit CheckOnce(MachineStore& store);
        ~CheckOnce();
        CheckOnce(const CheckOnce&) = delete;
        CheckOnce& operator=(const CheckOnce&) = delete;

    private:
        MachineStore& m_store;
    };

    // The first read; false with the message of a broken or unreadable file.
    bool load(std::string& message);
    // The first read of a process that may touch no device: only who runs it and the
    // operating system are read (facts()), and the whole machine is read when it is first
    // needed (the first check scope or machine()); a file broken by then ends the process with
    // its message. When the facts cannot be read alone, the whole file is read at once, as
    // load() does.
    bool loadFacts(std::string& message);
    // True until the whole machine has been read.
    bool holdsOnlyFacts() const { return m_onlyFacts; }
    // The user and the system of the machine as the file holds them now, read either way.
    const Machine& facts();
    // The machine as the file holds it now (as it held it when the enclosing check scope
    // began); a file that has turned broken leaves the last good machine in force.
    const Machine& machine();
    // Runs `change` on a copy of the machine as the file holds it; when it answers true the
    // machine is written back under the lock. A change that writes nothing takes no lock.
    // When another writer changed the file before the lock was had, `change` runs again on
    // the newer machine, so it must set what it reports afresh on each run. False (with
    // errno, and failure() naming the file) when the file could not be read, locked or
    // written; then nothing changed. While a command is open the changed machine is taken in
    // memory at once and written when the command ends (endCommand), and `change` runs once;
    // false then only for a change that would leave the machine inconsistent.
    bool update(const std::function<bool(Machine&)>& change);
    // As update, for a change of the host controller at `index` alone (its remote controllers
    // with it): while a command is open, `change` runs on a copy of that controller only, and
    // only what it changed is checked. A controller that is not there is not changed.
    bool updateController(std::size_t index, const std::function<bool(ControllerDescription&)>& change);
    // Opens a command of the program: the file is checked for outside changes at the next
    // use, then only when expectOutsideChanges asks; updates change the machine in memory and
    // are written when the command ends. A command already open stays open.
    void beginCommand();
    // Writes back what the open command changed, merged with what other processes wrote
    // meanwhile, and closes it. False (with errno, and failure() naming the file) when the
    // changes could not be written; the file then stays as it was and the machine goes back
    // to what the file holds. With no command open it writes what is still held, if anything.
    bool endCommand();
    // Another process may have changed the file (the program took a lock that serialises it
    // with other processes): the next use checks the file again.
    void expectOutsideChanges();
    // Why the last update or write-back failed, naming the machine file; empty after one that
    // did not.
    const std::string& failure() const { return m_failure; }

    const std::string& path() const { return m_path; }
    // The folder of the machine file, for paths the file gives relative to itself.
    std::string folder() const;
    // Counts the machines taken from the file, so callers can tell that they changed.
    unsigned generation() const { return m_generation; }
    // The controllers changed since the generation, when every change since went through
    // updateController while a command was open; none when a change may lie anywhere in the
    // machine (or lies too far back to be placed).
    std::optional<std::vector<std::size_t>> controllersChangedSince(unsigned generation) const;

private:
    struct FileIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        long long modifiedSeconds = 0;
        long modifiedNanoseconds = 0;
        off_t size = -1;
        bool operator==(const FileIdentity&) const = default;
    };

    // The file's bytes, the machine they hold and the file's identity when read.
    struct FileRead {
        Machine machine;
        std::string text;
        FileIdentity identity;
    };

    bool identity(FileIdentity& result) const;
    bool readText(FileIdentity& read, std::string& text, std::string& message) const;
    bool parse(FileRead& read, std::string& message) const;
    bool readFile(FileRead& read, std::string& message) const;
    // Makes the text's machine the one in force; false with the message of a broken text.
    bool take(std::string text, const FileIdentity& identity, std::string& message);
    // Takes a read file as the machine in force.
    void adopt(FileRead read);
    bool takeFacts(std::string& text, const FileIdentity& read);
    bool reread(std::string& message);
    bool rereadIfChanged(std::string& message);
    bool resolve(std::string& target, std::string& problem) const;
    bool write(const Machine& before, const Machine& machine, const std::filesystem::path& target,
               std::string& problem);
    std::string notWritten(const std::string& problem) const;
    bool failed(const std::string& message, int error);
    // Reads the file again when it has changed since it was last read, unless an open
    // command has checked it already.
    void rereadWhenChanged();
    // Takes what another process wrote under the changes held: false with the message when
    // the file cannot be read or both changed one part of the machine.
    bool mergeIfChanged(std::string& message);
    bool writeHeld();
    // Holds the machine in force as the file holds it, before the open command's first change.
    void holdBefore(Machine before, std::optional<std::vector<std::size_t>> controllers);
    bool heldUnchanged() const;
    // Runs `write` with the file's lock held; false with the message when it cannot be had.
    bool underLock(const std::function<bool(const std::string& target)>& write);
    bool consistent(const Machine& before, const Machine& changed);
    // A new generation for a change that may lie anywhere in the machine, or in one controller.
    void changedWhole();
    void changedController(std::size_t index);
    // Refuses a change that would leave the machine inconsistent, naming what it would break.
    bool refusedAsInconsistent(const ReadProblem& inconsistent);
    // The target's lock held: takes `changed` (from the consistent `before`) after the checks
    // (unless it was checked already) and writes it.
    bool writeLocked(const Machine& before, Machine changed, const std::string& target, bool checked = false);
    void noteAsRead();
    // Reads the whole machine after loadFacts; a broken file ends the process.
    void loadWhole();

    std::string m_path;
    std::chrono::milliseconds m_lockWait;
    std::string m_failure;
    Machine m_machine;
    // The file's bytes as this process last read them, and the machine they held (kept at
    // the first write, shared with the machine held then): a machine that changes back to what
    // was read is written with the file's own bytes, so a change undone leaves the file byte
    // for byte.
    std::string m_readText;
    std::shared_ptr<const Machine> m_readMachine;
    // The file's bytes now, as read or as this process last wrote them, and whether the writer
    // made them: a later write of a few controllers then keeps the rest of them.
    std::string m_fileText;
    bool m_fileTextWritten = false;
    // The machine as the file held it before the changes of the open command that are not
    // written yet; none when nothing is held.
    std::shared_ptr<const Machine> m_held;
    // Whether the machine held was checked change by change, with nothing merged into it since.
    bool m_heldChecked = false;
    // The controllers the open command changed, while nothing else changed (no change of the
    // whole machine, nothing merged): only they can differ from the machine held.
    std::optional<std::vector<std::size_t>> m_heldControllers;
    // Whether the machine in force was found to differ from the machine held.
    bool m_heldDiffers = false;
    bool m_commandOpen = false;
    // Whether the next use checks the file while a command is open.
    bool m_checkDue = false;
    // Whether the file still holds the bytes last read, untouched by this process's writes.
    bool m_fileAsRead = true;
    FileIdentity m_read;
    unsigned m_generation = 0;
    // The last generation whose change could not be placed, and the controller each later one
    // changed, by generation.
    unsigned m_wholeChange = 0;
    std::vector<std::pair<unsigned, std::size_t>> m_controllerChanges;
    bool m_onlyFacts = false;
    Machine m_facts;
    std::string m_factsText;
    FileIdentity m_factsRead;
    unsigned m_checkScopes = 0; // the check scopes open now
    std::recursive_mutex m_mutex;
};

} // namespace Simulator
