#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <string>
#include <vector>

#include <sys/types.h>

namespace Simulator {

// Which emulated device a device node reaches.
struct DeviceKey {
    // controllerNode: a controller's SCSI generic node; plainDrive: a drive of a plain
    // adapter, through its disk or its SCSI generic node; csmiNode: a CSMI control node.
    enum class Kind { none, controller, logicalDrive, disk, memory, health, null, controllerNode, plainDrive, csmiNode };
    Kind kind = Kind::none;
    unsigned controller = 0;
    unsigned logicalDrive = 0; // the controller's logical-drive number
    unsigned remote = 0;       // 0: the controller's own logical drive; r + 1: one of its remote controller r
    unsigned disk = 0;         // disk index: logical drives first, then removable media
    unsigned partition = 0;    // 0: the whole disk
    bool medium = false;       // a removable medium rather than a logical drive
    unsigned adapter = 0;      // a plain adapter's index, a CSMI control node's index
    unsigned drive = 0;        // a drive's index in its plain adapter's list
    bool generic = false;      // a plain drive's SCSI generic node rather than its disk node
    bool operator==(const DeviceKey&) const = default;
};

// One entry of the generated file tree.
struct TreeNode {
    enum class Type { directory, file, link, device };
    Type type = Type::directory;
    std::string content;   // a file's bytes, a link's target
    mode_t mode = 0755;
    bool block = false;    // a device node: block or character
    dev_t number = 0;
    uid_t owner = 0;
    bool operator==(const TreeNode&) const = default;
};

// The in-memory tree of the /proc, /sys, /dev and /etc entries of the simulated machine.
// Paths are absolute; links are followed while a path is resolved.
class FileTree {
public:
    FileTree();
    FileTree(FileTree&&) noexcept = default;
    FileTree& operator=(FileTree&&) noexcept = default;
    // Entries point at one another: a copy would point into the tree it came from.
    FileTree(const FileTree&) = delete;
    FileTree& operator=(const FileTree&) = delete;

    // Room for as many entries, so that a large tree is built without growing its table.
    void reserve(std::size_t entries);
    void addDirectory(const std::string& path, mode_t mode = 0755);
    void addFile(const std::string& path, std::string content, mode_t mode = 0444);
    void addLink(const std::string& path, std::string target);
    void addDevice(const std::string& path, bool block, dev_t number, mode_t mode = 0600);
    void remove(const std::string& path);
    // New bytes for the file at the normal path; the file is added when it is not there.
    void rewrite(const std::string& path, std::string content);

    // The entries added while a part is open belong to that part, so that a part can be taken
    // out and built anew while the rest of the tree stays. A folder stays while a part added it
    // or anything is in it. An entry added twice other than a folder, an entry added or removed
    // outside a part, makes the parts overlap: taking one out would then leave the tree other
    // than building it without that part, so such a tree can only be built whole again.
    void openPart(unsigned part);
    void closePart();
    void removePart(unsigned part);
    bool partsOverlap() const { return m_partsOverlap; }

    // The same entries with the same contents, however they were added.
    bool operator==(const FileTree& other) const;

    // The node at the path with every link followed (the last too when `followLast`),
    // and the path it resolved to; nothing when a component is missing.
    const TreeNode* find(const std::string& path, bool followLast, std::string* resolved = nullptr) const;
    // Entry names of a directory, "." and ".." first, then in name order.
    std::optional<std::vector<std::string>> list(const std::string& path) const;
    bool covers(const std::string& path) const;
    // As find and covers, for a path its caller has brought to normal form (see normal).
    const TreeNode* findNormal(const std::string& at, bool followLast, std::string* resolved = nullptr) const;
    bool coversNormal(const std::string& at) const;

    // A path in normal form: one slash between components, no "." components, ".." taken
    // back, no trailing slash.
    static std::string normal(const std::string& path);
    static std::string parentOf(const std::string& path);

private:
    // One entry with its place in the tree and in the parts.
    struct Entry {
        TreeNode node;
        const std::string* path = nullptr; // the key it is stored under
        std::size_t nameAt = 0;            // where its name starts in the path
        Entry* parent = nullptr;
        std::vector<Entry*> children;      // in name order
        unsigned wanted = 0;               // how many times the parts added it
        unsigned part = 0;                 // the part that added it first
        std::string_view name() const { return std::string_view(*path).substr(nameAt); }
    };
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };
    using Entries = std::unordered_map<std::string, Entry, PathHash, std::equal_to<>>;

    void add(const std::string& path, TreeNode&& node);
    void addAt(const std::string& at, TreeNode&& node);
    // Puts an entry new in the table under its folder, made with the folders above it when missing.
    void settle(Entry& entry, const std::string& path);
    Entry& folderAt(std::string_view at);
    template <typename Children>
    static auto placeOf(Children& children, std::string_view name);
    static void adopt(Entry& parent, Entry& child);
    static void disown(Entry& parent, const Entry& child);
    static Entry* childNamed(const Entry& parent, std::string_view name);
    // Counts the entry as added by the open part.
    void want(Entry& entry, bool folder);
    // Takes out the entry when no part added it and it holds nothing, and so each folder above.
    void prune(Entry* entry);
    void erase(Entry& entry);
    // The entry the path leads to, links followed; null when a component is missing.
    const Entry* lookup(const std::string& path, bool followLast, bool normalPath) const;
    const Entry* resolve(const std::string& path, bool followLast, bool normalPath) const;
    const TreeNode* nodeOf(const Entry* entry, std::string* resolved) const;
    void forgetResolutions();

    Entries m_entries;
    Entry* m_root = nullptr;
    std::array<Entry*, 4> m_recentFolders{}; // the folders entries were last added to
    std::size_t m_nextRecent = 0;
    // Whether an entry was added below a link, so that a path stored in the tree may name a
    // link on its way; until then a stored path is found without resolving it component by component.
    bool m_entriesBelowLinks = false;
    // The entries each part added, in order, by part.
    std::vector<std::vector<Entry*>> m_parts;
    std::optional<unsigned> m_openPart;
    bool m_partsOverlap = false;
    // The entries of the paths resolved so far (without and with the last link followed), until
    // the tree's entries change: every host call resolves a path, most of them the same few thousand.
    mutable std::array<std::unordered_map<std::string, const Entry*>, 2> m_resolutions;
};

} // namespace Simulator
