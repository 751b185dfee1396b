#pragma once

#include <cstdint>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineStore.h"

// The legacy command set's own commands: the identify and sense replies of the controller,
// its logical and physical drives, and the configuration, cache and block writes.
namespace Simulator {

inline constexpr std::uint8_t IDENTIFY_LOGICAL_DRIVE_OPCODE = 0x10;
inline constexpr std::uint8_t IDENTIFY_CONTROLLER_OPCODE = 0x11;
inline constexpr std::uint8_t SENSE_LOGICAL_DRIVE_STATUS_OPCODE = 0x12;
inline constexpr std::uint8_t IDENTIFY_PHYSICAL_DRIVE_OPCODE = 0x15;
inline constexpr std::uint8_t READ_LOGICAL_DRIVE_OPCODE = 0x20;
inline constexpr std::uint8_t WRITE_LOGICAL_DRIVE_OPCODE = 0x30;
inline constexpr std::uint8_t SENSE_CONFIGURATION_OPCODE = 0x50;
inline constexpr std::uint8_t SET_CONFIGURATION_OPCODE = 0x51;
inline constexpr std::uint8_t CHANGE_CONFIGURATION_OPCODE = 0x54;
inline constexpr std::uint8_t SENSE_ORIGINAL_CONFIGURATION_OPCODE = 0x55;
inline constexpr std::uint8_t SENSE_SUBSYSTEM_INFORMATION_OPCODE = 0x66;
inline constexpr std::uint8_t SENSE_REDUNDANT_PARAMETERS_OPCODE = 0x82;
inline constexpr std::uint8_t PASS_THROUGH_SPECIAL_INQUIRY_OPCODE = 0x92;
// Set and Sense Cache Configuration, also the solid-state cache's commands by their unit.
inline constexpr std::uint8_t SET_CACHE_CONFIGURATION_OPCODE = 0xC0;
inline constexpr std::uint8_t SENSE_CACHE_CONFIGURATION_OPCODE = 0xC1;

// The reads.
CommandOutcome identifyController(const ControllerDescription& controller, const LegacyCommand& command);
CommandOutcome identifyLogicalDrive(const ControllerDescription& controller, const LegacyCommand& command);
CommandOutcome logicalDriveStatus(const ControllerDescription& controller, const LegacyCommand& command);
CommandOutcome identifyPhysicalDrive(const ControllerDescription& controller, const LegacyCommand& command);
// The device number a pass-through special inquiry asks of: the SAS family's 16-bit number, the
// older family's number below 128.
unsigned passThroughInquiryPosition(const ControllerDescription& controller, const LegacyCommand& command);
// Sense Configuration and Sense Original Configuration answer alike.
CommandOutcome senseConfiguration(const ControllerDescription& controller, const LegacyCommand& command);
CommandOutcome subsystemInformation(const ControllerDescription& controller, const LegacyCommand& command);
CommandOutcome cacheConfiguration(const ControllerDescription& controller, const LegacyCommand& command);
CommandOutcome redundantParameters(const ControllerDescription& controller, const LegacyCommand& command);
// Blocks of a logical drive; the transfer length counts blocks.
CommandOutcome readLogicalDrive(const ControllerDescription& controller, const LegacyCommand& command);
CommandOutcome passThroughSpecialInquiry(const ControllerDescription& controller, const LegacyCommand& command);

// The writes.
// A record with no drives assigned deletes the logical drive.
CommandOutcome setConfiguration(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);
CommandOutcome changeConfiguration(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);
CommandOutcome setCache(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);
CommandOutcome writeLogicalDrive(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
