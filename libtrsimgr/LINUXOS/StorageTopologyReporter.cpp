#include "libtrsimgr/LINUXOS/StorageTopologyReporter.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/Host.h"

namespace OperatingSystem {

namespace {

constexpr char controllerEntries[] = "/proc/driver/tvork";
constexpr char partitionTable[] = "/proc/partitions";
constexpr char blockDevices[] = "/sys/block";

// The directory's entries but "." and "..", sorted; none when it cannot be read.
std::vector<std::string> entriesOf(const std::string& directory)
{
    std::vector<std::string> names;
    if (Platform::host().listDirectory(directory.c_str(), names) != 0)
        return {};
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) { return name == "." || name == ".."; }),
                names.end());
    std::sort(names.begin(), names.end());
    return names;
}

std::string fileText(const std::string& path)
{
    std::string text;
    std::FILE* file = Platform::host().fopen(path.c_str(), "r");
    if (file == nullptr)
        return text;
    char buffer[4096];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, count);
    std::fclose(file);
    return text;
}

} // namespace

std::string StorageTopologyReporter::currentTopology()
{
    std::string topology;
    for (const std::string& name : entriesOf(controllerEntries)) {
        const std::string path = std::string(controllerEntries) + "/" + name;
        topology += path + "\n" + fileText(path);
    }
    topology += std::string(partitionTable) + "\n" + fileText(partitionTable);
    topology += std::string(blockDevices) + "\n";
    for (const std::string& name : entriesOf(blockDevices))
        topology += name + "\n";
    return topology;
}

void StorageTopologyReporter::reportChanges(boost::shared_ptr<MemoryManaged> previous,
                                            boost::shared_ptr<MemoryManaged>& next,
                                            std::list<ChangeReporter::TopologyChange>& changes)
{
    auto* seen = new Snapshot;
    seen->text = currentTopology();
    next.reset(seen);
    const auto* before = dynamic_cast<const Snapshot*>(previous.get());
    if (before != nullptr && before->text != seen->text)
        changes.push_back(ChangeReporter::TopologyChange{});
}

} // namespace OperatingSystem
