#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The server's management board as the machine file describes it: its family and identity,
// the host driver's nodes, the settings it holds (network, directory, users and the other
// groups its scripts read and write), the host files it asks for while a script runs and
// the answers injected for its commands.
namespace Simulator {

// One setting element of a group: its attributes by upper-case name, in order. A setting
// with the one attribute VALUE is written in the machine file as plain text.
struct BoardSetting {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;

    const std::string* attribute(const std::string& which) const;
    void set(const std::string& which, const std::string& value);
    bool operator==(const BoardSetting&) const = default;
};

// An ordered group of settings, as one read command returns it.
struct BoardSettingGroup {
    std::vector<BoardSetting> settings;

    const BoardSetting* find(const std::string& name) const;
    // The VALUE attribute of a setting; empty when there is none.
    std::string value(const std::string& name) const;
    // Replaces the setting of that name, or adds it at the end.
    void put(const BoardSetting& setting);
    void putValue(const std::string& name, const std::string& value);
    bool operator==(const BoardSettingGroup&) const = default;
};

struct BoardUser {
    std::string name;
    std::string login;
    std::string password;
    std::vector<std::string> privileges; // the granted privilege names, "ADMIN_PRIV", ...
    bool has(const std::string& privilege) const;
    bool operator==(const BoardUser&) const = default;
};

// An answer injected for a packet command or a script command.
struct BoardResponse {
    std::optional<std::uint16_t> command; // a packet command
    std::string scriptCommand;            // or a script command such as "GET_DIAGPORT_SETTINGS"
    std::optional<std::uint32_t> status;  // the status word, or the script status
    std::string message;                  // a script command's failure message
    std::string reply;                    // "", "none" (no answer) or "other" (an answer for another command)
    bool operator==(const BoardResponse&) const = default;
};

// A host file the board opens while a script runs.
struct BoardHostFile {
    std::string name;   // up to 256 bytes; 256 fill the field without its terminating zero
    std::string mode;   // the open-mode text the board sends
    std::string action; // "read" (the board reads the file) or "write" (it writes `data`)
    std::string data;   // what a write sends
    std::optional<std::uint32_t> handle; // a handle to use instead of the one the host gave
    std::string received; // what the board read, kept once the script ran
    bool operator==(const BoardHostFile&) const = default;
};

struct ManagementBoardDescription {
    std::string type;            // "vyk" or "rudak"
    unsigned generation = 0;     // the Vyk status reply's generation marker
    unsigned deviceType = 0;     // the Vyk status reply's device type
    unsigned firmwareMajor = 1;
    unsigned firmwareMinor = 50;
    bool firstModel = false;     // the older board's first model
    bool managementEnabled = true;
    bool flashInProgress = false;
    bool channelDriver = false;  // the channel-driver node "/dev/trsci" is present
    bool adapterReset = false;   // the channel driver's channels come up marked as reset by the adapter
    std::string nodeLayout = "linux"; // "linux" or "hypervisor"
    std::vector<unsigned> busyNodes;  // channel nodes another process holds
    std::string serverName;
    std::string serverNumber;
    bool olderHostLayout = false;     // the older board keeps the server number at offset 62
    std::map<std::string, BoardSettingGroup> groups; // by group name: "network", "directory", ...
    std::vector<BoardUser> users;
    std::vector<BoardHostFile> hostFiles;
    std::vector<BoardResponse> responses;
    unsigned resets = 0;              // factory resets done
    bool operator==(const ManagementBoardDescription&) const = default;
};

} // namespace Simulator
