#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ShellCommand.h"
#include "StovaneProcess.h"

// The read views that the sweep of faulted reads runs and whose healthy output the tests keep:
// the views of every controller at once, each controller's own views by its own target, and the
// views of the plain adapters, on the machines of machines/ and the sample machines beside the
// tests; and how a view's run is read, the diagnostic report's text included.
namespace E2E::Views {

// The diagnostic report, written to a file given to the command; its text is part of what the
// run shows.
inline constexpr char REPORT_VIEW[] = "ctrl all diag";
inline constexpr char REPORT_TEXT[] = "YORReport.txt";

inline const char* const VIEWS_OF_ALL[] = {"ctrl all show config", "ctrl all show detail", "ctrl all show status",
                                           "ctrl all show config detail", REPORT_VIEW};

// The views of the plain adapters and their drives.
inline const char* const ADAPTER_VIEWS[] = {"ctrl nonvt show", "ctrl nonvt show detail", "ctrl nonvt pd all show",
                                            "ctrl nonvt pd all show detail"};

// What differs from run to run of the same view: the time the report was made.
inline constexpr char TIME_GENERATED[] = "Time Generated ";
inline constexpr char MASKED[] = "<masked>";

// The text with each line end made a line feed and each time stamp masked, so that two runs
// of a view on the same machine compare equal.
inline std::string withTimesMasked(const std::string& text)
{
    std::string masked;
    for (std::string line : TestSupport::linesOf(text)) {
        if (line.ends_with('\r'))
            line.pop_back();
        if (line.starts_with(TIME_GENERATED))
            line = line.substr(0, line.find_first_not_of(' ', sizeof TIME_GENERATED - 1)) + MASKED;
        masked += line + "\n";
    }
    return masked;
}

// The command that runs the view, with the file its report goes to.
inline std::string commandOf(const std::string& view, const std::string& report)
{
    return view == REPORT_VIEW ? view + " file=" + report : view;
}

// What the run of the view shows: its output, then the text of its report, times masked.
inline RunResult shownBy(const std::string& view, RunResult run, const std::string& report)
{
    if (view == REPORT_VIEW)
        run.output += withTimesMasked(archiveEntry(report, REPORT_TEXT));
    return run;
}

// A machine of machines/, or the machine file a full path names.
inline std::string machinePath(const std::string& machine)
{
    return machine.starts_with('/') ? machine : std::string(STOVANE_MACHINES) + "/" + machine;
}

inline nlohmann::json descriptionOf(const std::string& machine)
{
    return nlohmann::json::parse(contentOf(machinePath(machine)));
}

// The sample machines beside the tests, in name order.
inline std::vector<std::filesystem::path> sampleMachines()
{
    std::vector<std::filesystem::path> found;
    std::error_code absent;
    for (const auto& entry : std::filesystem::directory_iterator(STOVANE_SAMPLE_MACHINES, absent))
        if (entry.path().extension() == ".json")
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// A controller's own target: a storage system by its chassis serial number, any other
// controller by its slot.
inline std::string targetOf(const nlohmann::json& controller)
{
    if (controller.value("driver", "") == "fibre")
        return "csn=" + controller.value("chassisSerialNumber", controller.value("serialNumber", ""));
    return "slot=" + std::to_string(controller.value("slot", 0));
}

inline bool holds(const nlohmann::json& object, const char* list) { return object.contains(list) && !object[list].empty(); }

inline bool holdsLogicalDrives(const nlohmann::json& controller)
{
    if (!controller.contains("arrays"))
        return false;
    const nlohmann::json& arrays = controller["arrays"];
    return std::any_of(arrays.begin(), arrays.end(), [](const nlohmann::json& array) { return holds(array, "logicalDrives"); });
}

// The views a controller shows of itself, by its own target: its drives, arrays, logical
// drives, enclosures and tape drives in detail, each where it has them.
inline std::vector<std::string> ownViews(const nlohmann::json& controller)
{
    const std::string target = "ctrl " + targetOf(controller) + " ";
    std::vector<std::string> views = {target + "pd all show detail"};
    if (holds(controller, "arrays"))
        views.push_back(target + "array all show detail");
    if (holdsLogicalDrives(controller))
        views.push_back(target + "ld all show detail");
    if (holds(controller, "enclosures"))
        views.push_back(target + "enclosure all show detail");
    if (holds(controller, "tapes"))
        views.push_back(target + "tapedrive all show detail");
    return views;
}

// Whether a remote port of the machine's Fibre Channel libraries answers as a device of its
// own: a remote port of a storage system's controller carries that controller's commands.
inline bool holdsFibreDevices(const nlohmann::json& machine)
{
    if (!machine.contains("fibreLibraries"))
        return false;
    for (const nlohmann::json& library : machine["fibreLibraries"])
        for (const nlohmann::json& adapter : library.value("adapters", nlohmann::json::array()))
            for (const nlohmann::json& port : adapter.value("ports", nlohmann::json::array()))
                for (const nlohmann::json& remote : port.value("remotePorts", nlohmann::json::array()))
                    if (remote.contains("device"))
                        return true;
    return false;
}

inline bool holdsAdapters(const nlohmann::json& machine)
{
    return holds(machine, "hostAdapters") || holds(machine, "csmiAdapters") || holdsFibreDevices(machine);
}

// Every read view of the machine once: the views of all controllers, each controller's own and,
// where it has adapters, theirs.
inline std::vector<std::string> readViewsOf(const nlohmann::json& machine)
{
    std::vector<std::string> views(std::begin(VIEWS_OF_ALL), std::end(VIEWS_OF_ALL));
    for (const nlohmann::json& controller : machine["controllers"])
        for (const std::string& view : ownViews(controller))
            if (std::find(views.begin(), views.end(), view) == views.end())
                views.push_back(view);
    if (holdsAdapters(machine))
        views.insert(views.end(), std::begin(ADAPTER_VIEWS), std::end(ADAPTER_VIEWS));
    return views;
}

} // namespace E2E::Views
