// Holds every #include "..." of the program's sources to the table of layers: a folder includes
// only itself and the folders its row names, each of its own or a lower layer, and no two folders
// reach each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* ANY_LOWER = "lower";
constexpr const char* BELOW_SUFFIX = "/...";

struct LayerRow {
    std::string folder;
    bool withSubfolders = false;
    std::size_t layer = 0;
    std::vector<std::string> allowed;
};

struct LayerTable {
    std::vector<LayerRow> rows;

    // The row of a folder: its own, else the nearest row above it that stands for its subfolders.
    const LayerRow* rowOf(const std::string& folder) const
    {
        for (const LayerRow& row : rows)
            if (row.folder == folder)
                return &row;
        const LayerRow* best = nullptr;
        for (const LayerRow& row : rows) {
            const bool below = row.withSubfolders && folder.rfind(row.folder + "/", 0) == 0;
            if (below && (best == nullptr || row.folder.size() > best->folder.size()))
                best = &row;
        }
        return best;
    }

    const LayerRow* rowNamed(const std::string& entry) const
    {
        std::string folder = entry;
        if (folder.ends_with(BELOW_SUFFIX))
            folder.resize(folder.size() - std::string(BELOW_SUFFIX).size());
        for (const LayerRow& row : rows)
            if (row.folder == folder)
                return &row;
        return nullptr;
    }

    bool mayInclude(const LayerRow& from, const LayerRow& to) const
    {
        if (&from == &to)
            return true;
        return std::any_of(from.allowed.begin(), from.allowed.end(), [&](const std::string& entry) {
            return entry == ANY_LOWER ? to.layer < from.layer : rowNamed(entry) == &to;
        });
    }
};

LayerTable parseTable(std::istream& in)
{
    LayerTable table;
    std::vector<std::string> layers;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string word;
        if (std::isspace(static_cast<unsigned char>(line[0]))) {
            while (words >> word)
                table.rows.back().allowed.push_back(word);
            continue;
        }
        LayerRow row;
        std::string layer;
        words >> row.folder >> layer;
        row.withSubfolders = row.folder.ends_with(BELOW_SUFFIX);
        if (row.withSubfolders)
            row.folder.resize(row.folder.size() - std::string(BELOW_SUFFIX).size());
        if (std::find(layers.begin(), layers.end(), layer) == layers.end())
            layers.push_back(layer);
        row.layer = static_cast<std::size_t>(std::find(layers.begin(), layers.end(), layer) - layers.begin());
        while (words >> word)
            row.allowed.push_back(word);
        table.rows.push_back(row);
    }
    return table;
}

LayerTable readTable()
{
    std::ifstream in(STOVANE_LAYER_TABLE);
    return parseTable(in);
}

// The table's own faults: a folder named that has no row, one of a higher layer, or one
// listed after the folder that names it (which would let two folders reach each other).
std::vector<std::string> tableFaults(const LayerTable& table)
{
    std::vector<std::string> faults;
    for (std::size_t index = 0; index < table.rows.size(); ++index) {
        const LayerRow& row = table.rows[index];
        for (const std::string& entry : row.allowed) {
            if (entry == ANY_LOWER)
                continue;
            const LayerRow* target = table.rowNamed(entry);
            if (target == nullptr) {
                faults.push_back(row.folder + " names " + entry + ", which has no row");
                continue;
            }
            if (target->layer > row.layer)
                faults.push_back(row.folder + " names " + entry + " of a higher layer");
            if (target >= &row)
                faults.push_back(row.folder + " names " + entry + ", listed after it");
        }
    }
    return faults;
}

std::string relativeFolder(const fs::path& file, const fs::path& root)
{
    return file.parent_path().lexically_relative(root).generic_string();
}

// Where the compiler finds a quoted include: beside the file, then below the tree's root, then
// below the program's folder.
std::optional<fs::path> resolveInclude(const fs::path& file, const std::string& name, const fs::path& root)
{
    for (const fs::path& base : {file.parent_path(), root, root / "stovane"}) {
        const fs::path candidate = (base / name).lexically_normal();
        if (fs::exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

// The folders whose sources the check reads: the program, the host seam, the information-manager
// library, the layouts the program shares with the simulated platform, the simulated platform
// and kelvat.
const char* const CHECKED_TOPS[] = {"stovane", "platform", "libtrsimgr", "payload_layouts", "simulator", "mpconfig"};

// The sources below the checked folders of root.
std::vector<fs::path> checkedSources(const fs::path& root)
{
    std::vector<fs::path> sources;
    for (const char* top : CHECKED_TOPS) {
        if (!fs::is_directory(root / top))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top))
            if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
                sources.push_back(entry.path());
    }
    return sources;
}

// Every quoted include of the checked sources that the table does not allow, and every source
// folder the table has no row for.
std::vector<std::string> wrongWayIncludes(const LayerTable& table, const fs::path& root)
{
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> faults;
    std::set<std::string> unknownFolders;
    for (const fs::path& file : checkedSources(root)) {
        const std::string folder = relativeFolder(file, root);
        const LayerRow* from = table.rowOf(folder);
        if (from == nullptr) {
            unknownFolders.insert(folder);
            continue;
        }
        std::ifstream in(file);
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, match, include))
                continue;
            const std::optional<fs::path> target = resolveInclude(file, match[1], root);
            if (!target)
                continue;
            const std::string targetFolder = relativeFolder(*target, root);
            const LayerRow* to = table.rowOf(targetFolder);
            if (to == nullptr || !table.mayInclude(*from, *to))
                faults.push_back(file.lexically_relative(root).generic_string() + " includes " +
                                 target->lexically_relative(root).generic_string());
        }
    }
    for (const std::string& folder : unknownFolders)
        faults.push_back(folder + " has no row in the table of layers");
    return faults;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

const char* const SMALL_TABLE = "low/...      base\n"
                                "stovane/a    middle   low/...\n"
                                "stovane/b    middle   stovane/a\n"
                                "             low/...\n"
                                "stovane/top  shell    lower\n"
                                "stovane/side shell    lower\n";

LayerTable smallTable()
{
    std::istringstream in(SMALL_TABLE);
    return parseTable(in);
}

} // namespace

TEST(IncludeLayers, TheTableNamesOnlyLowerOrEarlierFolders)
{
    EXPECT_EQ(joined(tableFaults(readTable())), "");
}

TEST(IncludeLayers, EveryIncludeOfTheTreeFollowsTheTable)
{
    EXPECT_EQ(joined(wrongWayIncludes(readTable(), STOVANE_SOURCE_ROOT)), "");
}

TEST(IncludeLayers, TheTableFaultsAreFound)
{
    std::istringstream in("stovane/a  low    stovane/b\n"
                          "stovane/b  low    stovane/a stovane/c\n"
                          "stovane/d  base\n"
                          "stovane/e  high   stovane/d\n"
                          "stovane/f  low    stovane/e\n");
    EXPECT_EQ(joined(tableFaults(parseTable(in))), "stovane/a names stovane/b, listed after it\n"
                                                    "stovane/b names stovane/c, which has no row\n"
                                                    "stovane/f names stovane/e of a higher layer\n");
}

TEST(IncludeLayers, WrongWayIncludesAndUnlistedFoldersAreFound)
{
    TestSupport::TempDirectory root;
    const fs::path tree = root.path();
    writeFile(tree / "low/deep/Base.h", "#pragma once\n");
    writeFile(tree / "stovane/a/A.h", "#include \"low/deep/Base.h\"\n#include \"b/B.h\"\n");
    writeFile(tree / "stovane/b/B.h", "#include \"a/A.h\"\n#include \"stovane/top/Top.h\"\n#include <vector>\n");
    writeFile(tree / "stovane/top/Top.cpp", "#include \"b/B.h\"\n#include \"Missing.h\"\n");
    writeFile(tree / "stovane/top/Top.h", "#pragma once\n");
    writeFile(tree / "stovane/stray/Stray.h", "#include \"a/A.h\"\n");
    // "lower" reaches every folder of a lower layer, never an unnamed one of its own.
    writeFile(tree / "stovane/side/Side.h", "#include \"b/B.h\"\n#include \"top/Top.h\"\n");

    std::vector<std::string> faults = wrongWayIncludes(smallTable(), tree);
    std::sort(faults.begin(), faults.end());
    EXPECT_EQ(joined(faults), "stovane/a/A.h includes stovane/b/B.h\n"
                              "stovane/b/B.h includes stovane/top/Top.h\n"
                              "stovane/side/Side.h includes stovane/top/Top.h\n"
                              "stovane/stray has no row in the table of layers\n");
}
