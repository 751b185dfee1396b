#include "simulator/machine/FileTree.h"

#include <string_view>

namespace Simulator {

namespace {

constexpr int linkLimit = 16;

// The path's components, split at each slash by hand: every host call takes this path
// several times, and a string stream would cost more than the rest of the lookup.
std::vector<std::string> components(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string_view part(path.data() + start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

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

std::string joined(const std::vector<std::string>& parts, std::size_t count)
{
    std::string path;
    for (std::size_t i = 0; i < count; ++i) {
        path += '/';
        path += parts[i];
    }
    return path.empty() ? "/" : path;
}

} // namespace

std::string FileTree::normal(const std::string& path)
{
    if (isNormal(path))
        return path;
    const std::vector<std::string> parts = components(path);
    return joined(parts, parts.size());
}

std::string FileTree::parentOf(const std::string& path)
{
    if (isNormal(path)) {
        const std::size_t last = path.rfind('/');
        return last == 0 ? std::string("/") : path.substr(0, last);
    }
    const std::vector<std::string> parts = components(path);
    return joined(parts, parts.empty() ? 0 : parts.size() - 1);
}

void FileTree::add(const std::string& path, TreeNode node)
{
    const std::string at = normal(path);
    if (at == "/")
        return;
    const bool folder = node.type == TreeNode::Type::directory;
    const auto existing = m_nodes.find(at);
    if (existing != m_nodes.end() && folder != (existing->second.type == TreeNode::Type::directory))
        m_partsOverlap = true;
    want(at, folder);
    // A folder that is there already stays as it is.
    if (existing != m_nodes.end() && folder)
        return;
    place(at, std::move(node));
}

void FileTree::place(const std::string& at, TreeNode node)
{
    const std::string parent = parentOf(at);
    const auto above = m_nodes.find(parent);
    if (above == m_nodes.end() && parent != "/")
        place(parent, TreeNode{});
    else if (above != m_nodes.end() && above->second.type == TreeNode::Type::link)
        m_entriesBelowLinks = true;
    if (parent == "/")
        m_roots.insert(at.substr(1));
    m_children[parent].insert(at.substr(parent.size() == 1 ? 1 : parent.size() + 1));
    m_nodes[at] = std::move(node);
    forgetResolutions();
}

void FileTree::want(const std::string& at, bool folder)
{
    if (!m_openPart) {
        m_partsOverlap = true;
        return;
    }
    // A part may add one entry twice (the last wins, as it does again when the part is built
    // anew); two parts may share only folders.
    const auto [wanted, first] = m_wanted.try_emplace(at, Wanted{0, *m_openPart});
    if (!first && !folder && wanted->second.part != *m_openPart)
        m_partsOverlap = true;
    ++wanted->second.count;
    m_parts[*m_openPart].push_back(at);
}

void FileTree::openPart(unsigned part) { m_openPart = part; }

void FileTree::closePart() { m_openPart.reset(); }

void FileTree::removePart(unsigned part)
{
    const auto found = m_parts.find(part);
    if (found == m_parts.end())
        return;
    const std::vector<std::string> added = std::move(found->second);
    m_parts.erase(found);
    for (auto at = added.rbegin(); at != added.rend(); ++at)
        unwant(*at);
    forgetResolutions();
}

void FileTree::unwant(const std::string& at)
{
    const auto wanted = m_wanted.find(at);
    if (wanted == m_wanted.end() || --wanted->second.count > 0)
        return;
    m_wanted.erase(wanted);
    prune(at);
}

void FileTree::prune(std::string at)
{
    while (at != "/" && m_wanted.count(at) == 0) {
        const auto children = m_children.find(at);
        if (children != m_children.end()) {
            if (!children->second.empty())
                return;
            m_children.erase(children);
        }
        m_nodes.erase(at);
        const std::string parent = parentOf(at);
        const std::string name = at.substr(parent.size() == 1 ? 1 : parent.size() + 1);
        if (parent == "/")
            m_roots.erase(name);
        m_children[parent].erase(name);
        at = parent;
    }
}

bool FileTree::operator==(const FileTree& other) const
{
    const auto folders = [](const FileTree& tree) {
        std::map<std::string, std::set<std::string>> filled;
        for (const auto& [folder, names] : tree.m_children) {
            if (!names.empty())
                filled.emplace(folder, names);
        }
        return filled;
    };
    return m_nodes == other.m_nodes && m_roots == other.m_roots && folders(*this) == folders(other);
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
    add(path, node);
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
    const auto found = m_nodes.find(path);
    if (found == m_nodes.end() || found->second.type != TreeNode::Type::file) {
        addFile(path, std::move(content));
        return;
    }
    found->second.content = std::move(content);
}

void FileTree::remove(const std::string& path)
{
    m_partsOverlap = true;
    const std::string at = normal(path);
    m_nodes.erase(at);
    forgetResolutions();
    const std::string parent = parentOf(at);
    m_children[parent].erase(at.substr(parent.size() == 1 ? 1 : parent.size() + 1));
}

bool FileTree::covers(const std::string& path) const
{
    if (isNormal(path)) {
        const std::size_t end = path.find('/', 1);
        return path.size() > 1 && m_roots.count(path.substr(1, end == std::string::npos ? end : end - 1)) != 0;
    }
    const std::vector<std::string> parts = components(path);
    return !parts.empty() && m_roots.count(parts[0]) != 0;
}

const TreeNode* FileTree::find(const std::string& path, bool followLast, std::string* resolved) const
{
    if (!m_entriesBelowLinks && isNormal(path)) {
        const auto stored = m_nodes.find(path);
        if (stored != m_nodes.end() && (stored->second.type != TreeNode::Type::link || !followLast)) {
            if (resolved != nullptr)
                *resolved = path;
            return &stored->second;
        }
    }
    auto& resolutions = m_resolutions[followLast ? 1 : 0];
    auto known = resolutions.find(path);
    if (known == resolutions.end())
        known = resolutions.emplace(path, resolve(path, followLast)).first;
    if (!known->second)
        return nullptr;
    const std::string& at = *known->second;
    if (resolved != nullptr)
        *resolved = at;
    // Never destroyed: a request worker left running at exit may still look a path up.
    static const TreeNode* const root = new TreeNode;
    return at == "/" ? root : &m_nodes.find(at)->second;
}

std::optional<std::string> FileTree::resolve(const std::string& path, bool followLast) const
{
    std::vector<std::string> pending = components(path);
    std::string done; // the components resolved so far, each after a slash
    int links = 0;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const std::size_t parentLength = done.size();
        done += '/';
        done += pending[i];
        const auto found = m_nodes.find(done);
        if (found == m_nodes.end())
            return std::nullopt;
        const TreeNode& node = found->second;
        const bool last = i + 1 == pending.size();
        if (node.type != TreeNode::Type::link || (last && !followLast))
            continue;
        if (++links > linkLimit)
            return std::nullopt;
        done.resize(parentLength);
        std::string next = (node.content.rfind('/', 0) == 0 ? std::string() : done) + "/" + node.content;
        for (std::size_t rest = i + 1; rest < pending.size(); ++rest)
            next += "/" + pending[rest];
        pending = components(next);
        done.clear();
        i = static_cast<std::size_t>(-1);
    }
    return done.empty() ? std::string("/") : done;
}

std::optional<std::vector<std::string>> FileTree::list(const std::string& path) const
{
    std::string at;
    const TreeNode* node = find(path, true, &at);
    if (node == nullptr || node->type != TreeNode::Type::directory)
        return std::nullopt;
    std::vector<std::string> names = {".", ".."};
    const auto children = m_children.find(at);
    if (children != m_children.end())
        names.insert(names.end(), children->second.begin(), children->second.end());
    return names;
}

} // namespace Simulator
