/*
 * Answers the start, sample and stop commands of a controller's performance monitoring from the
 * description held in the MachineStore. The entry points first ask monitors whether the controller
 * exists and has monitoring data, and give invalidCommand otherwise. A sample is built whole as a
 * little-endian byte string sized by the model's limits and delivered, and only then are the
 * counters cleared if the command asks for it. A reset or a switch of enabled is made in a
 * callback handed to writeThrough, not on the description read for the reply.
 */
#include "simulator/devices/controllers/PerformanceMonitoringCommands.h"

#include <cstring>
#include <string>

#include "simulator/devices/ByteFields.h"
#include "simulator/devices/WriteThrough.h"
#include "simulator/machine/ModelLimits.h"

namespace Simulator {

namespace {

constexpr std::uint32_t RESET_COUNTERS = 0x100;
constexpr std::uint8_t ILLEGAL_REQUEST = 0x05;
constexpr std::uint8_t ALREADY_MONITORING = 0x20;
constexpr std::uint8_t NOT_MONITORING = 0x2C;

// The version-110 sample: a 104-byte header, then the logical-drive records, then the
// physical-drive records.
constexpr std::uint32_t VERSION = 110;
// The two-byte field at 102 ends the header, so 104 is both its length and the offset of the first
// logical-drive record.
constexpr std::uint32_t HEADER_BYTES = 104;
constexpr std::uint32_t VOLUME_RECORD_BYTES = 320;
constexpr std::uint32_t PHYSICAL_RECORD_BYTES = 52;

namespace Header {
constexpr std::uint32_t SAMPLE_INTERVAL = 0;
constexpr std::uint32_t STRUCTURE_VERSION = 4;
constexpr std::uint32_t VOLUME_MASK = 8;
constexpr std::uint32_t PERCENT_BUSY = 12;
constexpr std::uint32_t TOTAL_LENGTH = 72;
constexpr std::uint32_t LOGICAL_DRIVES_SUPPORTED = 76;
constexpr std::uint32_t PHYSICAL_DRIVES_SUPPORTED = 78;
constexpr std::uint32_t VOLUME_DATA = 80;
constexpr std::uint32_t PHYSICAL_DATA = 84;
constexpr std::uint32_t FIXED_LENGTH = 88;
constexpr std::uint32_t VOLUME_RECORD_SIZE = 100;
constexpr std::uint32_t PHYSICAL_RECORD_SIZE = 102;
} // namespace Header

// Record offsets of the counters the machine file gives.
constexpr std::uint32_t VOLUME_WRITES = 0;
constexpr std::uint32_t VOLUME_READS = 4;
constexpr std::uint32_t VOLUME_READ_LATENCY = 48;
// Reads come first here and writes second, the reverse of the logical-drive record, so the two
// sets of offsets are not interchangeable.
constexpr std::uint32_t PHYSICAL_READS = 0;
constexpr std::uint32_t PHYSICAL_WRITES = 4;
constexpr std::uint32_t PHYSICAL_LATENCY = 12;

// Writes the low bytes of value, least significant first, over bytes already in sample: 744
// (0x2E8) in four bytes becomes E8 02 00 00. The string must already reach offset + bytes, and
// bytes must not exceed 4, since a 32-bit value cannot be shifted by 32. With bytes = 2 the upper
// half of value is dropped.
void putLittle(std::string& sample, std::uint32_t offset, std::uint32_t value, unsigned bytes = 4)
{
    for (unsigned i = 0; i < bytes; ++i)
        sample[offset + i] = static_cast<char>(value >> (8 * i));
}

std::string sampleOf(const ControllerDescription& controller)
{
    const PerformanceMonitoringDescription& monitoring = controller.performanceMonitoring;
    const ModelLimits& limits = limitsOf(controller);
    // Room is made for as many drives as the model allows, not for those described, so a record's
    // place follows from its number alone. With limits of 2 logical and 4 physical drives,
    // physicalData is 104 + 2 * 320 = 744 and total is 744 + 4 * 52 = 952.
    const std::uint32_t physicalData = HEADER_BYTES + limits.logicalDrives * VOLUME_RECORD_BYTES;
    const std::uint32_t total = physicalData + limits.physicalDrives * PHYSICAL_RECORD_BYTES;
    std::string sample(total, '\0');
    putLittle(sample, Header::SAMPLE_INTERVAL, monitoring.interval);
    putLittle(sample, Header::STRUCTURE_VERSION, VERSION);
    putLittle(sample, Header::PERCENT_BUSY, monitoring.percentBusy);
    putLittle(sample, Header::TOTAL_LENGTH, total);
    putLittle(sample, Header::LOGICAL_DRIVES_SUPPORTED, limits.logicalDrives, 2);
    putLittle(sample, Header::PHYSICAL_DRIVES_SUPPORTED, limits.physicalDrives, 2);
    putLittle(sample, Header::VOLUME_DATA, HEADER_BYTES);
    putLittle(sample, Header::PHYSICAL_DATA, physicalData);
    putLittle(sample, Header::FIXED_LENGTH, HEADER_BYTES);
    putLittle(sample, Header::VOLUME_RECORD_SIZE, VOLUME_RECORD_BYTES, 2);
    putLittle(sample, Header::PHYSICAL_RECORD_SIZE, PHYSICAL_RECORD_BYTES, 2);
    std::uint32_t volumeMask = 0;
    for (const PerformanceRecordDescription& record : monitoring.logicalDrives) {
        // A number at or over the limit would put the record beyond its table, so it is left out.
        // Slots without a record stay zero, and of two records with one number the later
        // overwrites the earlier.
        if (record.number >= limits.logicalDrives)
            continue;
        const std::uint32_t at = HEADER_BYTES + record.number * VOLUME_RECORD_BYTES;
        putLittle(sample, at + VOLUME_WRITES, record.writes);
        putLittle(sample, at + VOLUME_READS, record.reads);
        putLittle(sample, at + VOLUME_READ_LATENCY, record.latency);
        // The mask has 32 bits, so a drive numbered 32 or higher has a record but no bit. Records
        // 0 and 3 give 0x9.
        if (record.number < 32)
            volumeMask |= 1U << record.number;
    }
    putLittle(sample, Header::VOLUME_MASK, volumeMask);
    for (const PerformanceRecordDescription& record : monitoring.physicalDrives) {
        if (record.number >= limits.physicalDrives)
            continue;
        const std::uint32_t at = physicalData + record.number * PHYSICAL_RECORD_BYTES;
        putLittle(sample, at + PHYSICAL_READS, record.reads);
        putLittle(sample, at + PHYSICAL_WRITES, record.writes);
        putLittle(sample, at + PHYSICAL_LATENCY, record.latency);
    }
    return sample;
}

// Keeps the records and their numbers, so the same drives are still reported afterwards: a record
// is replaced by a fresh one built from its number, and its other members return to their
// defaults. The switch enabled and the interval are not touched.
void resetCounters(PerformanceMonitoringDescription& monitoring)
{
    monitoring.percentBusy = 0;
    for (auto* records : {&monitoring.logicalDrives, &monitoring.physicalDrives}) {
        for (PerformanceRecordDescription& record : *records)
            record = PerformanceRecordDescription{record.number};
    }
}

// A controller whose file has no `performanceMonitoring` does not take the monitoring commands.
bool monitors(MachineStore& store, const ControllerPath& path)
{
    const ControllerDescription* controller = controllerAt(store.machine(), path);
    return controller != nullptr && controller->performanceMonitoring.present;
}

CommandOutcome sample(MachineStore& store, const ControllerPath& path, const ControllerDescription& controller,
                      const LegacyCommand& command)
{
    CommandOutcome outcome;
    // The sample has to be delivered before the reset below, so that the reply carries the
    // counters as they stood.
    outcome.transferred = Bytes::deliver(sampleOf(controller), command.data, command.length);
    if ((command.address & RESET_COUNTERS) == 0)
        return outcome;
    const auto change = [&](Machine& machine) {
        // The controller is looked up again by path in the Machine handed to the callback, because
        // the description used for the sample is const.
        ControllerDescription* changed = controllerAt(machine, path);
        if (changed == nullptr)
            return Write::unchanged;
        resetCounters(changed->performanceMonitoring);
        return Write::changed;
    };
    return writeThrough(store, change, outcome);
}

CommandOutcome switchMonitoring(MachineStore& store, const ControllerPath& path, bool enable)
{
    const auto change = [&](ControllerDescription& controller) {
        // Asking for the state already in force counts as refused, not unchanged, so that the
        // caller gets the sense built below: 0x20 for a start, 0x2C for a stop.
        if (controller.performanceMonitoring.enabled == enable)
            return Write::refused;
        controller.performanceMonitoring.enabled = enable;
        return Write::changed;
    };
    const CommandOutcome refused = checkCondition(ILLEGAL_REQUEST, enable ? ALREADY_MONITORING : NOT_MONITORING, 0);
    return writeThrough(store, path, change, CommandOutcome{}, refused);
}

} // namespace

CommandOutcome startMonitoring(MachineStore& store, const ControllerPath& path, const LegacyCommand&)
{
    return monitors(store, path) ? switchMonitoring(store, path, true) : invalidCommand();
}

CommandOutcome sampleMonitoring(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    // The dereference relies on monitors: it is reached only after the same lookup has given a
    // non-null controller.
    return monitors(store, path) ? sample(store, path, *controllerAt(store.machine(), path), command) : invalidCommand();
}

CommandOutcome stopMonitoring(MachineStore& store, const ControllerPath& path, const LegacyCommand&)
{
    return monitors(store, path) ? switchMonitoring(store, path, false) : invalidCommand();
}

} // namespace Simulator
