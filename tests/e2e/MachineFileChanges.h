#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"

// How the sweeps of faulted commands compare two machine files: field by field, as the simulated
// platform writes them.
namespace E2E::Sweep {

// The machine file as the simulated platform writes it, so that a file written by hand and one
// written back compare field by field; without the faults and the command record, and without
// what follows the clock: the signatures a new logical drive gets from the time, and the bytes
// of its blocks.
inline nlohmann::json comparable(const std::string& text)
{
    const Simulator::MachineReadResult read = Simulator::readMachine(text, "machine.json");
    if (!read.ok)
        return nlohmann::json::object({{"unreadable", read.message}});
    nlohmann::json machine = nlohmann::json::parse(Simulator::writeMachine(read.machine));
    machine.erase("faults");
    machine.erase("commandRecord");
    for (nlohmann::json& controller : machine["controllers"]) {
        for (nlohmann::json& array : controller["arrays"]) {
            for (nlohmann::json& logicalDrive : array["logicalDrives"]) {
                if (logicalDrive.contains("record"))
                    logicalDrive["record"].erase("signature");
                if (logicalDrive.contains("blocks"))
                    logicalDrive["blocks"] = "written";
            }
        }
    }
    return machine;
}

// The machine without a member of its logical drives.
inline nlohmann::json withoutLogicalDriveMember(nlohmann::json machine, const char* member)
{
    for (nlohmann::json& controller : machine["controllers"])
        for (nlohmann::json& array : controller["arrays"])
            for (nlohmann::json& logicalDrive : array["logicalDrives"])
                logicalDrive.erase(member);
    return machine;
}

// The path is one of the fields, or one of their own fields.
inline bool isWithin(const std::string& path, const std::vector<std::string>& fields)
{
    return std::any_of(fields.begin(), fields.end(),
                       [&](const std::string& field) { return path == field || path.starts_with(field + "/"); });
}

// The fields that differ between the two files, each as its JSON pointer and both values, that
// are not among the changes named.
inline std::vector<std::string> changedBeyond(const nlohmann::json& before, const nlohmann::json& after,
                                              const std::vector<std::string>& changes)
{
    const nlohmann::json from = before.flatten();
    const nlohmann::json to = after.flatten();
    std::set<std::string> paths;
    for (const nlohmann::json* fields : {&from, &to})
        for (const auto& field : fields->items())
            paths.insert(field.key());
    std::vector<std::string> beyond;
    for (const std::string& path : paths) {
        const nlohmann::json was = from.value(path, nlohmann::json());
        const nlohmann::json is = to.value(path, nlohmann::json());
        if (was != is && !isWithin(path, changes))
            beyond.push_back(path + ": " + was.dump() + " -> " + is.dump());
    }
    return beyond;
}

} // namespace E2E::Sweep
