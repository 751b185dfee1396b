#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/HealthVocabulary.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineDescription.h"
#include "simulator/devices/ScsiTarget.h"

// The parts of the emulated controller's replies that show the condition of the controller
// and its drives, as the machine file describes it, and the commands only the information
// reads send: controller parameters, surface status, monitoring status and statistics,
// expansion ability, erase progress, the solid-state cache's statistics and memory, and the
// wear logs of solid-state drives.
namespace Simulator {

// The drive number a physical-drive command addresses: the low byte of the number is the
// high byte of the command address (or, when that is 0, the unit's low byte, as some
// external controllers are addressed), its high byte the unit's high byte; the older family
// sets bit 7 of the low byte.
unsigned addressedDrive(const ControllerDescription& controller, const LegacyCommand& command);

// "sas" or "sata": the bus a drive is on.
std::string driveBus(const PhysicalDriveDescription& drive);
// The drive's firmware revision: the file's, else the emulated drives' usual one.
std::string driveFirmware(const PhysicalDriveDescription& drive);

// The identify replies' share of the condition.
void describeDriveHealth(PHYSICAL_DRIVE_STATUS& reply, const PhysicalDriveDescription& drive);
void describeControllerFeatures(IDENTIFY_CONTROLLER& reply, const ControllerDescription& controller);
void describeTemperatures(SUBSYSTEM_PARAMETERS& reply, const ControllerDescription& controller);

// A logical drive's status code, its progress and the drive it rebuilds.
std::uint8_t volumeStatusCode(const std::string& status);
void describeVolumeProgress(LOGICAL_DRIVE_STATUS& reply, const ControllerDescription& controller, const LogicalDriveAt& at);

// The commands only the information reads send, all reads.
inline constexpr std::uint8_t SENSE_EXPANSION_ABILITY_OPCODE = 0x59;
inline constexpr std::uint8_t SENSE_CONTROLLER_PARAMETERS_OPCODE = 0x64;
inline constexpr std::uint8_t SENSE_SURFACE_STATUS_OPCODE = 0x70;
inline constexpr std::uint8_t SENSE_MNP_STATUS_OPCODE = 0x72;
inline constexpr std::uint8_t SENSE_ERASE_PROGRESS_OPCODE = 0xE5;

CommandOutcome expansionAbility(const ControllerDescription& controller, const LegacyCommand& command);
CommandOutcome controllerParameters(const ControllerDescription& controller, const LegacyCommand& command);
CommandOutcome surfaceStatus(const ControllerDescription& controller, const LegacyCommand& command);
CommandOutcome monitoringStatus(const ControllerDescription& controller, const LegacyCommand& command);
CommandOutcome eraseProgress(const ControllerDescription& controller, const LegacyCommand& command);
// The solid-state cache's statistics or memory (Sense Cache Configuration with the solid-state
// cache's unit), by the sub-operation.
CommandOutcome solidStateCache(const ControllerDescription& controller, const LegacyCommand& command);

// A solid-state drive's answer to the log commands that read its wear; none for any other
// command or drive.
std::optional<CommandOutcome> answerDriveLogs(const PhysicalDriveDescription& drive, const ScsiCommand& command);

} // namespace Simulator
