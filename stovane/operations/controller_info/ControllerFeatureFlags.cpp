/*
 * Turns bits and bytes of an identify reply into feature flags on the controller device. Flags
 * that rest on one bit are listed as rows for applyFlagRules, while those that combine several
 * inputs or a caller's argument are worked out in place and handed to Publish. The functions keep
 * no state between calls and meet only in the device they write to. The VOD flags set by
 * publishFeaturePairs are read back from the device by the controller-parameter code, so they have
 * to be published before it runs.
 */
#include "operations/controller_info/ControllerFeatureFlags.h"

#include <cstddef>

#include "payload_layouts/ControllerLayouts.h"
#include "interface/ControllerReadNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/IdentifyFlagRules.h"

namespace Operations::ControllerFeatureFlags {

namespace {

namespace Names = Interface::StorageMod::ArrayController;

constexpr std::size_t FEATURES = offsetof(IDENTIFY_CONTROLLER, pbFeaturesSupported);
constexpr std::size_t YET_MORE = offsetof(IDENTIFY_CONTROLLER, dwYetMoreControllerFlags);
constexpr std::size_t EVEN_MORE = offsetof(IDENTIFY_CONTROLLER, dwEvenMoreControllerFlags);
constexpr std::size_t ACTIVE_ROM = offsetof(IDENTIFY_CONTROLLER, bActiveROMStatus);

// The byte and mask of bit n of a 32-bit flag word.
constexpr std::size_t byteOf(std::size_t word, unsigned n) { return word + n / 8; }
// Bit n is counted from the low end of the word's first byte. Bit 27 gives byte 27 / 8 = 3 and
// mask 1 << 3 = 0x08, so the rule tests 0x08 in the fourth byte.
constexpr std::uint8_t maskOf(unsigned n) { return static_cast<std::uint8_t>(1U << (n % 8)); }

// Both ends belong to the range: 0xC0 and 0xC9 count as supported, 0xBF and 0xCA do not.
constexpr std::uint8_t VLQ_FIRST = 0xC0;
constexpr std::uint8_t VLQ_LAST = 0xC9;
constexpr unsigned SPLIT_CACHE_BIT = 13;
constexpr unsigned SPLIT_CACHE_READ_ALLOCATION_BIT = 26;

} // namespace

void publishYpkMode(Core::Device& controller, const ReplyFields& identify)
{
    // All three conditions must hold, and a false result is published too. Mask 0x20 in the first
    // byte of the word is bit 5, the same bit publishCapabilities uses for
    // FLAG_MINIMUM_MEMORY_RAID, so that bit alone does not mean this mode.
    const bool ypk = identify.bit(YET_MORE, 0x20) && identify.bit(ACTIVE_ROM, 0x20) &&
                     identify.byte(offsetof(IDENTIFY_CONTROLLER, bDaughterboardType)) == 0;
    Publish::flag(controller, Names::FLAG_CONTROLLER_YPK_MODE, ypk);
}

void publishSwappedCable(Core::Device& controller, const ReplyFields& identify)
{
    // Any nonzero value in either byte is enough; which bit is set matters only to the
    // disabled-configuration status, which decodes these bytes separately.
    const bool swapped = identify.byte(offsetof(IDENTIFY_CONTROLLER, bSwappedCableFlags)) != 0 ||
                         identify.byte(offsetof(IDENTIFY_CONTROLLER, bMoreSwappedCableFlags)) != 0;
    Publish::privateFlag(controller, Names::FLAG_HAS_SWAPPED_CABLE_FLAGS, swapped);
}

void publishNoBatteryWriteCache(Core::Device& controller, const ReplyFields& identify)
{
    applyFlagRules(controller, identify,
                   {{Names::FLAG_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE, FlagStore::Private, byteOf(YET_MORE, 27), maskOf(27)}});
}

void publishCapabilities(Core::Device& controller, const ReplyFields& identify, bool sas, bool hotplug)
{
    // Both names read the same bit, so supported and enabled cannot differ here.
    applyFlagRules(controller, identify,
                   {{Names::FLAG_NWAY_MIRRORING_SUPPORTED, FlagStore::Private, FEATURES + 5, 0x01},
                    {Names::FLAG_NWAY_MIRRORING_ENABLED, FlagStore::Private, FEATURES + 5, 0x01}});
    Publish::flag(controller, Names::FLAG_HOTPLUG_SUPPORTED, hotplug);
    // A controller that is not SAS gets true without a look at the reply; a SAS controller needs
    // bit 2. That bit lies in the first byte of the word, so the mask 0x04 works without byteOf.
    Publish::privateFlag(controller, Names::FLAG_FIRMWARE_SUPPORTS_REORDER_COMMAND, !sas || identify.bit(YET_MORE, maskOf(2)));
    // Rows built with byteOf and maskOf must give both the same bit number, or the rule tests an
    // unrelated bit. For bit 17 the pair is YET_MORE + 2 and 0x02. The recovery ROM row reads the
    // ROM status byte instead, beside the 0x20 bit that publishYpkMode tests.
    applyFlagRules(controller, identify,
                   {{Names::FLAG_MPG_SUPPORTED, FlagStore::Private, byteOf(YET_MORE, 4), maskOf(4)},
                    {Names::FLAG_MINIMUM_MEMORY_RAID, FlagStore::Private, byteOf(YET_MORE, 5), maskOf(5)},
                    {Names::FLAG_NCQ_SUPPORTED, FlagStore::Direct, byteOf(YET_MORE, 9), maskOf(9)},
                    {Names::FLAG_PARITY_RAID_SUPPORTED, FlagStore::Direct, byteOf(YET_MORE, 0), maskOf(0), true},
                    {Names::FLAG_ALTERNATE_Zoq_CACHE_ALGORITHM, FlagStore::Private, byteOf(YET_MORE, 10), maskOf(10)},
                    {Names::FLAG_ALTERNATE_Zoq_SURFACE_DELAY_ALGORITHM, FlagStore::Private, byteOf(YET_MORE, 11), maskOf(11)},
                    {Names::FLAG_ALTERNATE_Zoq_PREFERRED_PATH_ALGORITHM, FlagStore::Private, byteOf(YET_MORE, 12), maskOf(12)},
                    {Names::FLAG_MULTI_PATH_SUPPORTED, FlagStore::Private, byteOf(YET_MORE, 17), maskOf(17)},
                    {Names::FLAG_RECOVERY_ROM_SUPPORTED, FlagStore::Private, ACTIVE_ROM, 0x10, true},
                    {Names::FLAG_BOOT_VOLUME_SUPPORTED, FlagStore::Private, byteOf(YET_MORE, 28), maskOf(28)},
                    {Names::FLAG_ZONING_ENABLED, FlagStore::Direct, byteOf(YET_MORE, 19), maskOf(19)},
                    {Names::FLAG_HBA_MODE_SUPPORTED, FlagStore::Direct, byteOf(YET_MORE, 25), maskOf(25)}});
}

void publishFeaturePairs(Core::Device& controller, const ReplyFields& identify, bool specialFamily)
{
    applyFlagRules(controller, identify,
                   {{Names::FLAG_DRIVE_ERASE_ENABLED, FlagStore::Private, FEATURES, 0x01},
                    {Names::FLAG_DRIVE_ERASE_SUPPORTED, FlagStore::Private, FEATURES, 0x01},
                    {Names::FLAG_VOD_ENABLED, FlagStore::Private, FEATURES, 0x04},
                    {Names::FLAG_VOD_SUPPORTED, FlagStore::Private, FEATURES, 0x04},
                    {Names::FLAG_ACE_ENABLED, FlagStore::Private, FEATURES, 0x10},
                    {Names::FLAG_ACE_SUPPORTED, FlagStore::Private, FEATURES, 0x10}});
    // For the special families both values are forced to false whatever the reply says, and they
    // are still published, so the four flags below get a value in every case.
    const bool splitMirror = !specialFamily && identify.bit(FEATURES, 0x40);
    const bool onlineSplitMirror = !specialFamily && identify.bit(FEATURES + 4, 0x40);
    Publish::privateFlag(controller, Names::FLAG_SPLIT_MIRROR_ENABLED, splitMirror);
    Publish::privateFlag(controller, Names::FLAG_SPLIT_MIRROR_SUPPORTED, splitMirror);
    Publish::privateFlag(controller, Names::FLAG_ONLINE_SPLIT_MIRROR_SUPPORTED, onlineSplitMirror);
    Publish::privateFlag(controller, Names::FLAG_ONLINE_SPLIT_MIRROR_ENABLED, onlineSplitMirror);
    // SAE breaks the pattern of the other pairs: enabled is fixed at false, and only supported
    // follows the reply.
    Publish::privateFlag(controller, Names::FLAG_SAE_ENABLED, false);
    applyFlagRules(controller, identify,
                   {{Names::FLAG_SAE_SUPPORTED, FlagStore::Private, FEATURES + 1, 0x01},
                    {Names::FLAG_RAID_50_ENABLED, FlagStore::Private, FEATURES + 1, 0x04},
                    {Names::FLAG_RAID_50_SUPPORTED, FlagStore::Private, FEATURES + 1, 0x04},
                    {Names::FLAG_RAID_60_ENABLED, FlagStore::Private, FEATURES + 1, 0x10},
                    {Names::FLAG_RAID_60_SUPPORTED, FlagStore::Private, FEATURES + 1, 0x10},
                    {Names::FLAG_DUAL_DOMAIN_ENABLED, FlagStore::Private, FEATURES + 1, 0x40},
                    {Names::FLAG_DUAL_DOMAIN_SUPPORTED, FlagStore::Private, FEATURES + 1, 0x40},
                    {Names::FLAG_MOVE_LUN_SUPPORTED, FlagStore::Private, FEATURES + 4, 0x04},
                    {Names::FLAG_MOVE_LUN_ENABLED, FlagStore::Private, FEATURES + 4, 0x04},
                    {Names::FLAG_LUN_PROFILING_SUPPORTED, FlagStore::Private, FEATURES + 4, 0x10},
                    {Names::FLAG_LUN_PROFILING_ENABLED, FlagStore::Private, FEATURES + 4, 0x10}});
    // This must stay after the rules above, which set the same two flags from bit 0x04 of the
    // first feature byte. Run earlier, the override for this model would be replaced by the bit's
    // value.
    if (controller.HasAttributeAndIs(Names::ATTR_NAME_CONTROLLER_NAME, Names::ATTR_VALUE_CONTROLLER_NAME_PELMIR_V)) {
        Publish::privateFlag(controller, Names::FLAG_VOD_ENABLED, true);
        Publish::privateFlag(controller, Names::FLAG_VOD_SUPPORTED, true);
    }
}

void publishSplitCacheReadAllocationError(Core::Device& controller, const ReplyFields& identify)
{
    // Both bits are needed, and memberBit takes their positions in the word, not masks. When
    // either is clear nothing is published, so readers see no flag from this call rather than a
    // false one.
    if (identify.memberBit(EVEN_MORE, SPLIT_CACHE_BIT) && identify.memberBit(EVEN_MORE, SPLIT_CACHE_READ_ALLOCATION_BIT))
        Publish::flag(controller, Names::FLAG_SPLITCACHE_READ_ALLOCATION_ERROR, true);
}

void publishExtendedFlags(Core::Device& controller, const ReplyFields& identify, bool extended)
{
    // The test of extended comes first, so the flag word is not read when the caller says the
    // reply does not reach it.
    const auto bit = [&](unsigned n) { return extended && identify.memberBit(EVEN_MORE, n); };
    Publish::privateFlag(controller, Names::FLAG_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED, bit(9));
    Publish::privateFlag(controller, Names::FLAG_IS_TOFU_SUPPORTED, bit(7));
    Publish::privateFlag(controller, Names::FLAG_IS_ROLLBACK_SUPPORTED, bit(22));
    Publish::privateFlag(controller, Names::FLAG_RAPID_PARITY_INITIALIZATION_SUPPORTED, bit(16));
    Publish::privateFlag(controller, Names::FLAG_IO_BYPASS_SUPPORTED, false);
    Publish::privateFlag(controller, Names::FLAG_ROAMING_SPARES_SUPPORTED, bit(18));
    Publish::privateFlag(controller, Names::FLAG_ENHANCED_RPI_SUPPORTED, bit(23));
}

void publishVLQSupport(Core::Device& controller, const ReplyFields& identify)
{
    const std::uint8_t vlq = identify.byte(offsetof(IDENTIFY_CONTROLLER, bVLQSupport));
    Publish::flag(controller, Names::FLAG_IS_VLQ_SUPPORTED, vlq >= VLQ_FIRST && vlq <= VLQ_LAST);
}

void publishDiagnosticMode(Core::Device& controller, const ReplyFields& identify)
{
    applyFlagRules(controller, identify,
                   {{Names::FLAG_DIAGNOSTIC_MODE_ENABLED, FlagStore::Direct, offsetof(IDENTIFY_CONTROLLER, bControllerFlags), 0x02}});
}

} // namespace Operations::ControllerFeatureFlags
