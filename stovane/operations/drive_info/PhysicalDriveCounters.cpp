/*
 * Asks the controller for one drive's statistics and publishes them as decimal attributes.
 * readMNPStatistics picks the index the command needs, sends it, and walks the COUNTERS table over
 * the reply, so a new counter of the same kind needs only a new row. Values that mean the drive
 * keeps no such counter are left out, and a failed command publishes nothing at all.
 */
#include <cstddef>

#include "payload_layouts/MonitoringLayouts.h"
#include "commands/TolkNamedCommands.h"
#include "interface/DriveReadNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/drive_info/ReadPhysicalDriveInfo.h"
#include "schema/SASControllerFeatures.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::PhysicalDrive;

// Added to the device number on controllers without the SAS features: drive 3 is then asked for as
// 0x83.
constexpr std::uint16_t LEGACY_INDEX_BASE = 0x80;
constexpr std::uint64_t MINUTES_PER_HOUR = 60;

// One counter of the statistics reply. A counter whose bits are all ones is one the drive
// does not keep, unless the row publishes every value.
struct CounterRow {
    const char* name;
    std::size_t offset;
    unsigned width;
    // False publishes the value even when it is all ones; only the predictive failures row uses
    // it.
    bool allOnesMeansNone;
};

// Offset and width both come from the one named field, so a row follows the struct when that field
// moves or changes size.
#define MNP_COUNTER(name, field, allOnes) \
    CounterRow { Names::name, offsetof(SENSE_MNP_STATISTICS, field), sizeof(SENSE_MNP_STATISTICS::field), allOnes }

// In publishing order.
const CounterRow COUNTERS[] = {
    MNP_COUNTER(ATTR_NAME_MNP_PREDICTIVE_FAILURES, dwPredictiveFailureErrors, false),
    MNP_COUNTER(ATTR_NAME_MNP_SECTORS_READ, qwSectorsRead, true),
    MNP_COUNTER(ATTR_NAME_MNP_SECTORS_WRITTEN, qwSectorsWritten, true),
    MNP_COUNTER(ATTR_NAME_MNP_HARD_READ_ERRORS, dwReadErrorsHard, true),
    MNP_COUNTER(ATTR_NAME_MNP_RETRY_RECOVERED_READ_ERRORS, dwReadErrorsRetryRecovered, true),
    MNP_COUNTER(ATTR_NAME_MNP_ECC_RECOVERED_READ_ERRORS, qwReadErrorsECCCorrected, true),
    MNP_COUNTER(ATTR_NAME_MNP_HARD_WRITE_ERRORS, dwWriteErrorsHard, true),
    MNP_COUNTER(ATTR_NAME_MNP_RETRY_RECOVERED_WRITE_ERRORS, dwWriteErrorsRetryRecovered, true),
    MNP_COUNTER(ATTR_NAME_MNP_SEEK_COUNT, qwSeekCount, true),
    MNP_COUNTER(ATTR_NAME_MNP_SEEK_ERRORS, qwSeekErrors, true),
    MNP_COUNTER(ATTR_NAME_MNP_HOT_PLUG_COUNT, dwHotPlugCount, true),
    MNP_COUNTER(ATTR_NAME_MNP_FAILED_READ_RECOVERS, wRecoversFailedRead, true),
    MNP_COUNTER(ATTR_NAME_MNP_SCSI_BUS_FAULTS, dwBusFaults, true),
    MNP_COUNTER(ATTR_NAME_MNP_DRQ_TIME_OUTS, wDRQTimeOuts, true),
    MNP_COUNTER(ATTR_NAME_MNP_OTHER_TIME_OUTS, wOtherTimeOuts, true),
    MNP_COUNTER(ATTR_NAME_MNP_SPIN_UP_ERRORS, wSpinRetries, true),
    MNP_COUNTER(ATTR_NAME_MNP_FORMAT_ERRORS, wFormatErrors, true),
    MNP_COUNTER(ATTR_NAME_MNP_NOT_READY_ERRORS, dwNotReadyFailures, true),
    MNP_COUNTER(ATTR_NAME_MNP_FAILED_WRITE_RECOVERS, wRecoversFailedWrite, true),
    MNP_COUNTER(ATTR_NAME_MNP_ABORTED_COMMANDS, wAbortedCommandFailures, true),
    MNP_COUNTER(ATTR_NAME_MNP_HARDWARE_ERRORS, wHardwareErrors, true),
    MNP_COUNTER(ATTR_NAME_MNP_MEDIA_FAILURES, wMediaFailures, true),
    MNP_COUNTER(ATTR_NAME_MNP_BAD_TARGET_ERRORS, wBadTargetCount, true),
};

#undef MNP_COUNTER

// The largest value of a field of this many bytes: width 2 gives 0xFFFF. Eight bytes are handled
// apart because shifting a 64-bit value by 64 is undefined.
std::uint64_t allOnes(unsigned width)
{
    return width >= sizeof(std::uint64_t) ? ~std::uint64_t{0} : (std::uint64_t{1} << (width * 8)) - 1;
}

} // namespace

void ReadPhysicalDriveInfo::readMNPStatistics(const Common::shared_ptr<Core::Device>& owner, Schema::PhysicalDrive& drive)
{
    const std::uint16_t number = Schema::hasSASControllerFeatures(owner) ? drive.getDeviceNumber()
                                                                          : static_cast<std::uint16_t>(drive.getDeviceNumber() + LEGACY_INDEX_BASE);
    SenseMNPStatistics statistics(number);
    if (!statistics.execute(&static_cast<TOLKDevice&>(drive)))
        return;
    const ReplyFields reply(statistics.buffer());
    // Integer division drops the part hour: 125 minutes are published as 2 hours. This value is
    // not tested for all ones.
    Publish::decimal(drive, Names::ATTR_NAME_MNP_SERVICE_HOURS, reply.dword(offsetof(SENSE_MNP_STATISTICS, dwReferenceTime)) / MINUTES_PER_HOUR);
    for (const CounterRow& row : COUNTERS) {
        const std::uint64_t count = reply.unsignedAt(row.offset, row.width);
        // The comparison uses the row's own width, so 0xFFFF is left out for a 2-byte counter but
        // is an ordinary count for a 4-byte one.
        if (!row.allOnesMeansNone || count != allOnes(row.width))
            Publish::decimal(drive, row.name, count);
    }
}

} // namespace Operations
