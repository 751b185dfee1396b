#include "simulator/machine/FileTree.h"

#include <algorithm>
#include <string_view>

namespace Simulator {

namespace {

constexpr int linkLimit = 16;

// Whether the path is in normal form already, so that normalising it can copy it as it is.
bool isNormal(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return false;
    if (path.size() == 1)
        return true;
    if (path.back() == '/')
        return false;
    for (std::size_t start = 1; start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// The path in normal form, made component by component, split at each slash by hand: every
// host call takes a path, and a string stream would cost more than the rest of the lookup.
std::string normalised(const std::string& path)
{
    std::string normal;
    normal.reserve(path.size() + 1);
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string_view part(path.data() + start, end - start);
        if (part == "..")
            normal.resize(normal.empty() ? 0 : normal.rfind('/'));
        else if (!part.empty() && part != ".")
            normal.append(1, '/').append(part);
        start = end + 1;
    }
    return normal.empty() ? "/" : normal;
}

} // namespace

std::string FileTree::normal(const std::string& path)
{
    return isNormal(path) ? path : normalised(path);
}

std::string FileTree::parentOf(const std::string& path)
{
    const std::string at = normal(path);
    const std::size_t last = at.rfind('/');
    return last == 0 ? std::string("/") : at.substr(0, last);
}

FileTree::FileTree()
{
    const auto root = m_entries.try_emplace("/").first;
    root->second.path = &root->first;
    root->second.nameAt = 1;
    m_root = &root->second;
}

void FileTree::reserve(std::size_t entries) { m_entries.reserve(entries); }

void FileTree::add(const std::string& path, TreeNode&& node)
{
    if (isNormal(path))
        addAt(path, std::move(node));
    else
        addAt(normal(path), std::move(node));
}

void FileTree::addAt(const std::string& at, TreeNode&& node)
{
    if (at.size() == 1)
        return;
    const bool folder = node.type == TreeNode::Type::directory;
    const auto [stored, made] = m_entries.try_emplace(at);
    Entry& entry = stored->second;
    if (made)
        settle(entry, stored->first);
    else if (folder != (entry.node.type == TreeNode::Type::directory))
        m_partsOverlap = true;
    want(entry, folder);
    // A folder that is there already stays as it is.
    if (!made && folder)
        return;
    if (entry.parent->node.type == TreeNode::Type::link || (node.type == TreeNode::Type::link && !entry.children.empty()))
        m_entriesBelowLinks = true;
    entry.node = std::move(node);
    forgetResolutions();
}

void FileTree::settle(Entry& entry, const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    entry.path = &path;
    entry.nameAt = slash + 1;
    adopt(slash == 0 ? *m_root : folderAt(std::string_view(path).substr(0, slash)), entry);
}

// A folder on the way to an entry: one that is missing is made, as no part's own.
FileTree::Entry& FileTree::folderAt(std::string_view at)
{
    // Entries come folder by folder, a few folders taking turns: the folder of one of the last
    // entries is mostly the next one's.
    for (Entry* recent : m_recentFolders) {
        if (recent != nullptr && *recent->path == at)
            return *recent;
    }
    const auto found = m_entries.find(at);
    Entry* folder = found != m_entries.end() ? &found->second : nullptr;
    if (folder == nullptr) {
        const auto stored = m_entries.try_emplace(std::string(at)).first;
        folder = &stored->second;
        settle(*folder, stored->first);
        if (folder->parent->node.type == TreeNode::Type::link)
            m_entriesBelowLinks = true;
        forgetResolutions();
    }
    m_recentFolders[m_nextRecent] = folder;
    m_nextRecent = (m_nextRecent + 1) % m_recentFolders.size();
    return *folder;
}

// Where the name is or would go among a folder's entries.
template <typename Children>
auto FileTree::placeOf(Children& children, std::string_view name)
{
    return std::lower_bound(children.begin(), children.end(), name,
                            [](const Entry* entry, std::string_view wanted) { return entry->name() < wanted; });
}

void FileTree::adopt(Entry& parent, Entry& child)
{
    child.parent = &parent;
    auto& children = parent.children;
    // Entries are mostly added in name order: the place is then the end.
    const std::string_view name = child.name();
    if (children.empty() || children.back()->name() < name) {
        children.push_back(&child);
        return;
    }
    children.insert(placeOf(children, name), &child);
}

void FileTree::disown(Entry& parent, const Entry& child)
{
    auto& children = parent.children;
    const auto place = placeOf(children, child.name());
    if (place != children.end() && *place == &child)
        children.erase(place);
}

FileTree::Entry* FileTree::childNamed(const Entry& parent, std::string_view name)
{
    const auto& children = parent.children;
    const auto place = placeOf(children, name);
    return place != children.end() && (*place)->name() == name ? *place : nullptr;
}

void FileTree::want(Entry& entry, bool folder)
{
    if (!m_openPart) {
        m_partsOverlap = true;
        return;
    }
    // A part may add one entry twice (the last wins, as it does again when the part is built
    // anew); two parts may share only folders.
    if (entry.wanted == 0)
        entry.part = *m_openPart;
    else if (!folder && entry.part != *m_openPart)
        m_partsOverlap = true;
    ++entry.wanted;
    if (m_parts.size() <= *m_openPart)
        m_parts.resize(*m_openPart + 1);
    m_parts[*m_openPart].push_back(&entry);
}

void FileTree::openPart(unsigned part) { m_openPart = part; }

void FileTree::closePart() { m_openPart.reset(); }

void FileTree::removePart(unsigned part)
{
    if (part >= m_parts.size())
        return;
    const std::vector<Entry*> added = std::move(m_parts[part]);
    m_parts[part].clear();
    for (auto entry = added.rbegin(); entry != added.rend(); ++entry) {
        if (--(*entry)->wanted == 0)
            prune(*entry);
    }
    forgetResolutions();
}

void FileTree::prune(Entry* entry)
{
    while (entry != m_root && entry->wanted == 0 && entry->children.empty()) {
        Entry* parent = entry->parent;
        disown(*parent, *entry);
        m_recentFolders.fill(nullptr);
        m_entries.erase(m_entries.find(*entry->path));
        entry = parent;
    }
}

// Takes out the entry and everything below it, from the parts too.
void FileTree::erase(Entry& entry)
{
    for (Entry* child : entry.children)
        erase(*child);
    for (std::vector<Entry*>& added : m_parts)
        added.erase(std::remove(added.begin(), added.end(), &entry), added.end());
    m_recentFolders.fill(nullptr);
    m_entries.erase(m_entries.find(*entry.path));
}

bool FileTree::operator==(const FileTree& other) const
{
    if (m_entries.size() != other.m_entries.size())
        return false;
    for (const auto& [path, entry] : m_entries) {
        const auto found = other.m_entries.find(path);
        if (found == other.m_entries.end() || !(found->second.node == entry.node) ||
            found->second.children.size() != entry.children.size())
            return false;
        for (std::size_t c = 0; c < entry.children.size(); ++c) {
            if (found->second.children[c]->name() != entry.children[c]->name())
                return false;
        }
    }
    return true;
}

void FileTree::forgetResolutions()
{
    // Clearing costs the table's every bucket, emptied or not: entries are added by the
    // thousand while the table is empty.
    for (auto& resolutions : m_resolutions) {
        if (!resolutions.empty())
            resolutions.clear();
    }
}

void FileTree::addDirectory(const std::string& path, mode_t mode)
{
    TreeNode node;
    node.mode = mode;
    add(path, std::move(node));
}

void FileTree::addFile(const std::string& path, std::string content, mode_t mode)
{
    TreeNode node;
    node.type = TreeNode::Type::file;
    node.content = std::move(content);
    node.mode = mode;
    add(path, std::move(node));
}

void FileTree::addLink(const std::string& path, std::string target)
{
    TreeNode node;
    node.type = TreeNode::Type::link;
    node.content = std::move(target);
    node.mode = 0777;
    add(path, std::move(node));
}

void FileTree::addDevice(const std::string& path, bool block, dev_t number, mode_t mode)
{
    TreeNode node;
    node.type = TreeNode::Type::device;
    node.block = block;
    node.number = number;
    node.mode = mode;
    add(path, std::move(node));
}

void FileTree::rewrite(const std::string& path, std::string content)
{
    const auto found = m_entries.find(path);
    if (found == m_entries.end() || found->second.node.type != TreeNode::Type::file) {
        addFile(path, std::move(content));
        return;
    }
    found->second.node.content = std::move(content);
}

void FileTree::remove(const std::string& path)
{
    m_partsOverlap = true;
    const auto found = m_entries.find(normal(path));
    if (found == m_entries.end() || &found->second == m_root)
        return;
    Entry& entry = found->second;
    disown(*entry.parent, entry);
    erase(entry);
    forgetResolutions();
}

bool FileTree::covers(const std::string& path) const { return isNormal(path) ? coversNormal(path) : coversNormal(normalised(path)); }

bool FileTree::coversNormal(const std::string& at) const
{
    const std::size_t end = at.find('/', 1);
    return at.size() > 1 && childNamed(*m_root, std::string_view(at).substr(1, end == std::string::npos ? end : end - 1)) != nullptr;
}

const TreeNode* FileTree::find(const std::string& path, bool followLast, std::string* resolved) const
{
    return nodeOf(lookup(path, followLast, isNormal(path)), resolved);
}

const TreeNode* FileTree::findNormal(const std::string& at, bool followLast, std::string* resolved) const
{
    return nodeOf(lookup(at, followLast, true), resolved);
}

const TreeNode* FileTree::nodeOf(const Entry* entry, std::string* resolved) const
{
    if (entry == nullptr)
        return nullptr;
    if (resolved != nullptr)
        *resolved = *entry->path;
    return &entry->node;
}

const FileTree::Entry* FileTree::lookup(const std::string& path, bool followLast, bool normalPath) const
{
    if (!m_entriesBelowLinks && normalPath) {
        const auto stored = m_entries.find(path);
        if (stored != m_entries.end() && (stored->second.node.type != TreeNode::Type::link || !followLast))
            return &stored->second;
    }
    auto& resolutions = m_resolutions[followLast ? 1 : 0];
    auto known = resolutions.find(path);
    if (known == resolutions.end())
        known = resolutions.emplace(path, resolve(path, followLast, normalPath)).first;
    return known->second;
}

// Walks the normal path from the root, folder by folder; a link on the way (the last
// component's too when `followLast`) starts the walk again on the path with its target in its
// place, brought to normal form again. While no entry is below a link, a path stored in the
// table has no link on its way and is found at once.
const FileTree::Entry* FileTree::resolve(const std::string& path, bool followLast, bool normalPath) const
{
    std::string rewritten;
    const std::string* text = &path;
    if (!normalPath) {
        rewritten = normalised(path);
        text = &rewritten;
    }
    int links = 0;
    for (;;) {
        if (!m_entriesBelowLinks) {
            const auto stored = m_entries.find(*text);
            if (stored != m_entries.end() && (stored->second.node.type != TreeNode::Type::link || !followLast))
                return &stored->second;
        }
        const Entry* entry = m_root;
        std::size_t start = 1;
        const Entry* link = nullptr;
        while (start < text->size()) {
            std::size_t end = text->find('/', start);
            if (end == std::string::npos)
                end = text->size();
            const Entry* child = childNamed(*entry, std::string_view(*text).substr(start, end - start));
            if (child == nullptr)
                return nullptr;
            if (child->node.type == TreeNode::Type::link && (end < text->size() || followLast)) {
                link = child;
                break;
            }
            entry = child;
            start = end + 1;
        }
        if (link == nullptr)
            return entry;
        if (++links > linkLimit)
            return nullptr;
        const std::string& target = link->node.content;
        const std::size_t end = start + link->name().size();
        std::string next = target.rfind('/', 0) == 0 ? std::string() : text->substr(0, start - 1);
        next.append(1, '/').append(target).append(*text, end);
        rewritten = normalised(next);
        text = &rewritten;
    }
}

std::optional<std::vector<std::string>> FileTree::list(const std::string& path) const
{
    const Entry* entry = lookup(path, true, isNormal(path));
    if (entry == nullptr || entry->node.type != TreeNode::Type::directory)
        return std::nullopt;
    std::vector<std::string> names;
    names.reserve(entry->children.size() + 2);
    names.emplace_back(".");
    names.emplace_back("..");
    for (const Entry* child : entry->children)
        names.emplace_back(child->name());
    return names;
}

} // namespace Simulator
