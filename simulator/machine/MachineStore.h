#pragma once

#include <functional>
#include <mutex>
#include <string>

#include <sys/types.h>

#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// The machine file as the simulated platform's state: read once, read again whenever the
// file has changed since (another process or another module of this one wrote it), and
// written back atomically under an advisory lock, so that concurrent writers lose nothing
// and a crash leaves the old file whole.
class MachineStore {
public:
    explicit MachineStore(std::string path);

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
    // The machine as the file holds it now (as it held it when the enclosing check scope
    // began); a file that has turned broken leaves the last good machine in force.
    const Machine& machine();
    // Runs `change` on the machine as the file holds it under the lock; when it answers true
    // the machine is written back. False (with errno) when the file could not be locked,
    // read or written; then nothing changed.
    bool update(const std::function<bool(Machine&)>& change);

    const std::string& path() const { return m_path; }
    // The folder of the machine file, for paths the file gives relative to itself.
    std::string folder() const;
    // Counts the machines taken from the file, so callers can tell that they changed.
    unsigned generation() const { return m_generation; }

private:
    struct FileIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        long long modifiedSeconds = 0;
        long modifiedNanoseconds = 0;
        off_t size = -1;
        bool operator==(const FileIdentity&) const = default;
    };

    bool identity(FileIdentity& result) const;
    bool reread(std::string& message);
    // Reads the file again when it has changed since it was last read.
    void rereadWhenChanged();
    bool write(const Machine& machine);

    std::string m_path;
    Machine m_machine;
    FileIdentity m_read;
    unsigned m_generation = 0;
    unsigned m_checkScopes = 0; // the check scopes open now
    std::recursive_mutex m_mutex;
};

} // namespace Simulator
