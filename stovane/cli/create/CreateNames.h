#pragma once

#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageCreationNames.h"
#include "interface/StorageModNames.h"

// The names the create command's objects read and send, gathered under short aliases.
namespace CreateNames {

namespace StorageMod = Interface::StorageMod;
namespace ConfigMod = Interface::ConfigMod;
namespace Device = Interface::MAVEMod::Device;
namespace Result = Interface::MAVEMod::OperationReturn;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Volume = Interface::StorageMod::LogicalDrive;

inline constexpr const char* CREATE_ARRAY = ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY;
inline constexpr const char* CREATE_LOGICAL_DRIVE = ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE;
inline constexpr const char* DELETE_ARRAY = ConfigMod::Array::OPERATION_WRITE_DELETE_ARRAY;

inline constexpr const char DEFAULT_VALUE[] = "default";
inline constexpr const char QUERY[] = "?";
// The drive list that names every unassigned drive of the controller.
inline constexpr const char ALL_UNASSIGNED[] = "allunassigned";
// The answer to a query: the heading, then one indented line per choice.
inline constexpr const char OPTIONS_HEADING[] = "\nAvailable options are:";
inline constexpr const char OPTION_INDENT[] = "\n   ";
inline constexpr int SEARCH_DOWN = 2;

} // namespace CreateNames
