/*
 * Decorates the pairing table of a logical drive, where the word of a drive means a partner or a
 * parity group depending on the RAID level. The device numbers below 128 are walked here, then the
 * same reply and drive sets go to the extended table's decoder.
 */
#include "diagnostics/collection/MirrorPairDecoding.h"

#include "common/PrintfText.h"
#include "diagnostics/DumpDecorations.h"
#include "diagnostics/DumpReplyFields.h"
#include "diagnostics/collection/ExtendedDriveMaps.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/StorageModNames.h"

namespace Diagnostics {

namespace {

namespace Records = Interface::DiagnosticMod::AttributeComposite;
namespace Volume = Interface::StorageMod::LogicalDrive;

constexpr char PAIRED_DRIVE_MEMBER[] = "pwPairedDrive";
constexpr char PARITY_GROUP[] = "ATTR_NAME_PARITY_GROUP";
constexpr std::uint16_t BIG_DRIVES = 128;

// True for the levels whose word is a partner's device number; for the others it is a group
// number.
bool pairsMirrors(const Common::string& raidLevel)
{
    return raidLevel == Volume::ATTR_VALUE_RAID_1 || raidLevel == Volume::ATTR_VALUE_RAID_10;
}

} // namespace

void decorateMirrorDrivePairs(const DumpRecord& structure, const std::uint8_t* reply, std::uint32_t delivered,
                              std::uint16_t maximumDrives, const Common::string& raidLevel,
                              const LogicalDriveDriveSets& sets)
{
    for (std::uint16_t number = 0; number < BIG_DRIVES; ++number) {
        if (!sets.holdsDevice(number)) {
            continue;
        }
        // The words start at offset 0, so device 10 is read at byte 20. If it holds 11, RAID 1
        // names drive 11 as the partner, while RAID 50 publishes parity group 11.
        const std::uint16_t word = littleEndianWord(reply, delivered, 2U * number);
        const MetaValue meaning =
            pairsMirrors(raidLevel)
                ? MetaValue(Common::string(Records::ATTR_NAME_ASSOCIATION),
                            Core::AttributeValue(makePhysicalDriveAssociation(word)))
                : metaValue(PARITY_GROUP, Common::printfText("%u", unsigned{word}));
        const AttributeMap association = makePhysicalDriveAssociation(number);
        attachIndexEntry(structure, PAIRED_DRIVE_MEMBER, number, &association, &meaning);
    }
    attachExtendedPairedDrives(structure, {reply, delivered, maximumDrives}, sets);
}

} // namespace Diagnostics
