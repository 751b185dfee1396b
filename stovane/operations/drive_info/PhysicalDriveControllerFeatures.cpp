/*
 * Publishes three groups of fields from a drive's identify reply: carrier and drive
 * authentication, the wear the drive reports, and its encryption state. The three methods do not
 * depend on one another; each reads through ReplyFields at offsets taken from
 * PHYSICAL_DRIVE_STATUS and publishes straight onto the drive. Result bytes become value names in
 * two switch helpers, encryption bits go through a table of masks, and the wear figures are handed
 * to publishWearFigures.
 */
#include <cstddef>

#include "payload_layouts/PhysicalDriveLayouts.h"
#include "interface/DriveReadNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/drive_info/FlagBits.h"
#include "operations/drive_info/ReadPhysicalDriveInfo.h"
#include "operations/drive_info/WearEstimate.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::PhysicalDrive;

constexpr std::uint8_t NO_CARRIER_AUTHENTICATION = 0;
constexpr std::uint8_t CARRIER_AUTHENTICATED = 1;
constexpr std::uint8_t CARRIER_NO_COMMUNICATION = 2;
constexpr std::uint8_t DRIVE_AUTHENTICATED = 0x80;
constexpr std::uint8_t DRIVE_FAIL_RESULT0 = 0x00;
constexpr std::uint8_t DRIVE_FAIL_RESULT1 = 0x01;
constexpr std::uint16_t WEAR_OUT_TRIP = 0x0200;
constexpr std::uint16_t WEAR_DATA_PRESENT = 0x0400;
// The endurance word carries two things: the low 15 bits are the percentage used, in hundredths,
// and the top bit is the log-full mark. Each must be masked out before use.
constexpr std::uint16_t PERCENT_USED_BITS = 0x7FFF;
constexpr std::uint16_t WEAR_LOG_FULL = 0x8000;
constexpr double HUNDREDTHS = 100.0;
constexpr std::size_t KEY_NAME_CHARACTERS = sizeof(PHYSICAL_DRIVE_STATUS::sEncryptionKeyName);

// The bits are independent, so several flags can hold at once: 0x12 means the drive has its key
// and a key save is pending.
constexpr FlagBit ENCRYPTION_FLAGS[] = {
    {Names::FLAG_ENCRYPTION_ENABLED_DRIVE_NEEDS_KEY, 0x01},    {Names::FLAG_ENCRYPTION_ENABLED_DRIVE_HAS_KEY, 0x02},
    {Names::FLAG_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY, 0x04},  {Names::FLAG_ENCRYPTION_ENABLED_DRIVE_HAS_NVRAM_KEY, 0x08},
    {Names::FLAG_ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING, 0x10},
};

// Only 0x80 counts as authenticated. 0x00 and 0x01 have failure values of their own, and any other
// byte, such as 0x02, gives the general failure.
const char* driveAuthenticationValue(std::uint8_t result)
{
    switch (result) {
    case DRIVE_AUTHENTICATED:
        return Names::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_OK;
    case DRIVE_FAIL_RESULT0:
        return Names::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT0;
    case DRIVE_FAIL_RESULT1:
        return Names::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT1;
    default:
        return Names::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL;
    }
}

// publishAuthentication handles a carrier byte of 0 before calling this; here 0 would reach the
// default and read as a failure.
const char* carrierAuthenticationValue(std::uint8_t result)
{
    switch (result) {
    case CARRIER_AUTHENTICATED:
        return Names::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK;
    case CARRIER_NO_COMMUNICATION:
        return Names::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NO_COMMUNICATION;
    default:
        return Names::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL;
    }
}

} // namespace

void ReadPhysicalDriveInfo::publishAuthentication(Schema::PhysicalDrive& drive, const ReplyFields& identify)
{
    const std::uint8_t carrier = identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bVantisCarrierAuthentication));
    // A carrier byte of 0 makes both attributes not applicable. The drive's own result is not
    // consulted then, because its 0x00 would be published as a failure.
    if (carrier == NO_CARRIER_AUTHENTICATION) {
        Publish::text(drive, Names::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, Names::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK);
        Publish::text(drive, Names::ATTR_NAME_DRIVE_AUTHENTICATION_STATUS, Names::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK);
    } else {
        Publish::text(drive, Names::ATTR_NAME_DRIVE_AUTHENTICATION_STATUS,
                      driveAuthenticationValue(identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bDriveAuthentication))));
        Publish::text(drive, Names::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, carrierAuthenticationValue(carrier));
    }
    Publish::decimal(drive, Names::ATTR_NAME_CARRIER_APPLICATION_VERSION,
                     identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bVantisCarrierApplicationVersion)));
    Publish::decimal(drive, Names::ATTR_NAME_CARRIER_BOOTLOADER_VERSION,
                     identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bVantisCarrierBootloaderVersion)));
}

void ReadPhysicalDriveInfo::publishReportedWear(Schema::PhysicalDrive& drive, const ReplyFields& identify)
{
    const std::uint16_t extra = identify.word(offsetof(PHYSICAL_DRIVE_STATUS, wExtraDeviceFlags));
    // Published before the early return, so the flag also records that a drive has no wear data.
    Publish::flag(drive, Names::FLAG_EXINFO_SUPPORTED, (extra & WEAR_DATA_PRESENT) != 0);
    if ((extra & WEAR_DATA_PRESENT) == 0)
        return;
    const std::uint16_t endurance = identify.word(offsetof(PHYSICAL_DRIVE_STATUS, wPercentEnduranceUsed));
    // An endurance word of 0x84E2 gives 0x04E2, or 1250 hundredths, so 12.5 percent used; its top
    // bit sets the log-full flag below.
    publishWearFigures(drive, identify.word(offsetof(PHYSICAL_DRIVE_STATUS, wPowerOnHours)), (endurance & PERCENT_USED_BITS) / HUNDREDTHS);
    Publish::flag(drive, Names::FLAG_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT, (extra & WEAR_OUT_TRIP) != 0);
    Publish::flag(drive, Names::FLAG_EXINFO_LOG_FULL, (endurance & WEAR_LOG_FULL) != 0);
}

void ReadPhysicalDriveInfo::publishEncryption(Schema::PhysicalDrive& drive, const ReplyFields& identify)
{
    const std::uint8_t flags = identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bEncryptionFlags));
    publishFlagBits(drive, ENCRYPTION_FLAGS, flags);
    Publish::text(drive, Names::ATTR_VALUE_ENCRYPTION_DRIVE_KEY_NAME,
                  identify.text(offsetof(PHYSICAL_DRIVE_STATUS, sEncryptionKeyName), KEY_NAME_CHARACTERS));
}

} // namespace Operations
