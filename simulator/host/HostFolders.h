#pragma once

#include <optional>
#include <string>

namespace Simulator {

// The host's own fixed folders in which the programs create, lock or write files: the lock
// folder, the temporary folder of default reports, the embedded edition's mount point and the
// folder of named semaphores. The simulated host serves each from the machine's host folder
// beside the machine file, "<machine file>.host", under its own path
// ("<machine file>.host/var/lock"): every process on one machine file shares them and no
// process on another machine file sees them. The host folder lies beside the file the machine
// file's name leads to, so every name of one file shares it.
//
// Each folder on the way is made when missing (mode 0755) and is used only when it is reached
// without following a link and is a folder of the effective user that no one else may write,
// so nothing another user planted is ever followed or used.
class HostFolders {
public:
    explicit HostFolders(std::string machineFile);

    // Whether the normal absolute path lies in one of the served folders.
    static bool serves(const std::string& path);
    // The real path that serves the normal absolute path of a served folder, with that folder
    // made ready; nothing (errno set) when the host folder cannot be used.
    std::optional<std::string> realPath(const std::string& path) const;

private:
    std::string m_machineFile;
};

} // namespace Simulator
