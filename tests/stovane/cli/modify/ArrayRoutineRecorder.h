#pragma once

#include <string>
#include <vector>

#include "cli/options/StorageUTILS.h"
#include "cli/session/StorageCLI.h"
#include "cli/target/ShellServices.h"
#include "tests/stovane/cli/TargetTestTree.h"

// Stand-ins for the array configuration routines that modify hands over to: each call is
// recorded with its arguments and with the parameter list the routine found.
namespace ModifyTest {

struct RoutineCall {
    std::string routine;
    std::string target;  // the label of the device handed over (moveLogicalDrive only)
    std::vector<std::string> values;
    bool first = false;
    bool forced = false;
    CLI_HELPERS::ParameterList parameters;
    bool operator==(const RoutineCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const RoutineCall& call)
{
    out << call.routine << '@' << call.target << " first=" << call.first << " forced=" << call.forced;
    for (const std::string& value : call.values) {
        out << " '" << value << "'";
    }
    for (const auto& [name, value] : call.parameters) {
        out << ' ' << name << '=' << value;
    }
    return out;
}

inline std::vector<RoutineCall>& routineCalls()
{
    static std::vector<RoutineCall> calls;
    return calls;
}

// Installs all four stand-ins and forgets earlier calls.
inline void installRecordingRoutines()
{
    routineCalls().clear();
    ShellServices::Services& services = ShellServices::services();
    services.moveLogicalDrive = [](StorageCLI& session, const Common::shared_ptr<Core::Device>& target,
                                   const std::string& newArray, const std::string& drives, const std::string& driveType,
                                   bool forced) {
        routineCalls().push_back({"moveLogicalDrive", TargetTest::labelOf(target), {newArray, drives, driveType}, false,
                                  forced, session.m_utils->m_parameters});
    };
    services.addSpares = [](StorageCLI& session, bool fromModify, bool forced) {
        routineCalls().push_back({"addSpares", "", {}, fromModify, forced, session.m_utils->m_parameters});
    };
    services.modifyArrayDrives = [](StorageCLI& session, bool flag, bool forced) {
        routineCalls().push_back({"modifyArrayDrives", "", {}, flag, forced, session.m_utils->m_parameters});
    };
    services.remove = [](StorageCLI& session, bool fromModify, bool forced) {
        // The removal takes its spares entry, as the remove command does; the value is kept.
        const std::string spares = CLI_HELPERS::takeParameterValue(session.m_utils->m_parameters, "spares", "");
        routineCalls().push_back({"remove", "", {spares}, fromModify, forced, session.m_utils->m_parameters});
    };
}

} // namespace ModifyTest
