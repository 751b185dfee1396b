#include "diagnostics/SurfaceStatusDump.h"

#include "commands/ControllerCommand.h"
#include "commands/PayloadByteOrder.h"
#include "commands/TolkTraits.h"
#include "common/CompoundAttributeValue.h"
#include "common/PrintfText.h"
#include "core/DeviceFinder.h"
#include "diagnostics/DriveIndexAssociation.h"
#include "diagnostics/DriveMapControllerFilters.h"
#include "diagnostics/DumpDecorations.h"
#include "diagnostics/DumpDriveMaps.h"
#include "diagnostics/DumpedDevice.h"
#include "diagnostics/StructureDump.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "diagnostics/records/ValueFormatters.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace Diagnostics {

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
namespace LogicalDriveNames = Interface::StorageMod::LogicalDrive;
namespace PhysicalDriveNames = Interface::StorageMod::PhysicalDrive;

using DevicePtr = Common::shared_ptr<Core::Device>;

using Surface = SURFACE_STATUS;

constexpr const char STRUCTURE_NAME[] = "SURFACE_STATUS";
constexpr std::uint32_t CURRENT_VOLUME_OFFSET = offsetof(Surface, wCurrentVolume);

// The numbers of the drives below the owning controller, as their attribute texts.
struct DriveNumbers {
    Common::CompoundAttributeValue logical{false};
    Common::CompoundAttributeValue physical{false};
};

// How an array's index names its drive.
enum class IndexKind : std::uint8_t { LogicalDrive, DeviceNumber, DriveIndex };

// A per-drive array of the reply: its member, its length and how its index names a drive.
struct IndexedArray {
    const char* member;
    std::uint16_t elements;
    IndexKind kind;
};

template <class Array>
constexpr std::uint16_t lengthOf = static_cast<std::uint16_t>(std::extent_v<Array>);

// The fixed arrays, in the order their entries are published.
constexpr IndexedArray FIXED_ARRAYS[] = {
    {"pdwCurrentBlock", lengthOf<decltype(Surface::pdwCurrentBlock)>, IndexKind::DriveIndex},
    {"pdwInconsistentBlock", lengthOf<decltype(Surface::pdwInconsistentBlock)>, IndexKind::LogicalDrive},
    {"pdwSurfaceAnalysisPassTime", lengthOf<decltype(Surface::pdwSurfaceAnalysisPassTime)>, IndexKind::LogicalDrive},
    {"pdwSurfaceAnalysisPassCount", lengthOf<decltype(Surface::pdwSurfaceAnalysisPassCount)>, IndexKind::LogicalDrive},
    {"pwControllerResets", lengthOf<decltype(Surface::pwControllerResets)>, IndexKind::LogicalDrive},
    {"pdwBlocksReassigned", lengthOf<decltype(Surface::pdwBlocksReassigned)>, IndexKind::LogicalDrive},
    {"pdwBigCurrentBlock", lengthOf<decltype(Surface::pdwBigCurrentBlock)>, IndexKind::DeviceNumber},
    {"pdwBigInconsistentBlock", lengthOf<decltype(Surface::pdwBigInconsistentBlock)>, IndexKind::LogicalDrive},
};

// The dump in progress: its record, the device and reply it reads, and the drives it indexes.
struct SurfaceReply {
    const DumpRecord& structure;
    TOLKDevice& device;
    const std::uint8_t* reply;
    std::uint32_t delivered;
    const DriveNumbers& drives;
    const DevicePtr& owner;
};

// Appends the index entry of element `index` of the member when the element belongs to an
// existing drive.
void attachDriveEntry(const SurfaceReply& surface, const char* member, std::uint16_t index, IndexKind kind)
{
    const DriveNumbers& drives = surface.drives;
    AttributeMap association;
    switch (kind) {
    case IndexKind::LogicalDrive:
        if (!holdsNumber(drives.logical, index)) {
            return;
        }
        association = makeLogicalDriveAssociation(index);
        break;
    case IndexKind::DeviceNumber:
        if (!holdsNumber(drives.physical, index)) {
            return;
        }
        association = makePhysicalDriveAssociation(index);
        break;
    case IndexKind::DriveIndex:
        if (!holdsNumber(drives.physical, driveIndexToDeviceNumber(index, surface.owner))) {
            return;
        }
        association = makePhysicalDriveAssociationFromDriveIndex(index, surface.owner);
        break;
    }
    attachIndexEntry(surface.structure, member, index, &association);
}

void attachDriveEntries(const SurfaceReply& surface, const char* member, std::uint32_t elements, IndexKind kind)
{
    for (std::uint32_t index = 0; index < elements; ++index) {
        attachDriveEntry(surface, member, static_cast<std::uint16_t>(index), kind);
    }
}

// On a controller with the extended drive maps, the current volume's member names the
// logical drive it holds, whether or not that drive exists.
void associateCurrentVolume(const SurfaceReply& surface)
{
    if (!FilterExtendedDrivemapController().Apply(surface.owner).m_available ||
        CURRENT_VOLUME_OFFSET + sizeof(std::uint16_t) > surface.delivered) {
        return;
    }
    std::uint16_t raw = 0;
    std::memcpy(&raw, surface.reply + CURRENT_VOLUME_OFFSET, sizeof raw);
    const DumpRecord member = findStructureMember(surface.structure, "wCurrentVolume");
    AttributeMap map = recordMap(*member);
    map[Names::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(makeLogicalDriveAssociation(hostToLittleEndian16(raw)));
    storeRecordMap(*member, map);
}

// The text of an extension's elements, from its bytes.
using Formatter = Common::string (*)(const std::uint8_t* bytes, std::uint32_t size);

template <class T, Common::string (*Format)(const T*, const std::uint32_t*)>
Common::string formatElements(const std::uint8_t* bytes, std::uint32_t size)
{
    return Format(reinterpret_cast<const T*>(bytes), &size);
}

// One extension array of the reply: its member, how its index names a drive, how its elements
// are shown and whether they are indexed.
struct Extension {
    const char* member;
    IndexKind kind;
    const char* typeName;
    Formatter format;
    bool indexed;
};

// Publishes the extension that the view has read as an explicit member, with an index entry
// for each element that belongs to an existing drive. An extension that does not lie wholly
// within the reply (or whose offset field is 0) is left out.
template <class View>
void publishExtension(const SurfaceReply& surface, const Extension& extension)
{
    const bool logical = extension.kind == IndexKind::LogicalDrive;
    const std::uint16_t count = logical ? surface.device.getMaxLogicalDrives() : surface.device.getMaxPhysicalDrives();
    if (count <= (logical ? TOLKDevice::LOGICAL_DRIVE_THRESHOLD : TOLKDevice::PHYSICAL_DRIVE_THRESHOLD)) {
        return;
    }
    const View view(surface.device, surface.reply, surface.delivered);
    std::uint32_t offset = 0;
    if (view.loadFailed() || !view.resolve(surface.reply, surface.delivered, offset)) {
        return;
    }
    const std::vector<std::uint8_t>& bytes = view.bytes();
    appendExplicitMember(surface.structure, extension.typeName, count, Core::AttributeValue(offset), extension.member,
                         extension.format(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    if (extension.indexed) {
        attachDriveEntries(surface, extension.member, count, extension.kind);
    }
}

constexpr auto WORDS = formatElements<std::uint16_t, formatWordArray>;
constexpr auto DWORDS = formatElements<std::uint32_t, formatDWordArray>;
constexpr auto QWORDS = formatElements<std::uint64_t, formatQWordArray>;

constexpr Extension ANALYSIS_STATUS{"wExtendedSurfaceAnalysisStatus", IndexKind::LogicalDrive, "WORD []", WORDS, false};
constexpr Extension PASS_TIME{"dwExtendedSurfaceAnalysisPassTime", IndexKind::LogicalDrive, "DWORD []", DWORDS, true};
constexpr Extension PASS_COUNT{"dwExtendedSurfaceAnalysisPassCount", IndexKind::LogicalDrive, "DWORD []", DWORDS, true};
constexpr Extension CONTROLLER_RESETS{"wExtendedControllerResets", IndexKind::LogicalDrive, "WORD []", WORDS, true};
constexpr Extension BLOCKS_REASSIGNED{"dwExtendedBlocksReassigned", IndexKind::LogicalDrive, "DWORD []", DWORDS, true};
constexpr Extension INCONSISTENT_BLOCK{"qwExtendedInconsistentBlock", IndexKind::LogicalDrive, "QWORD []", QWORDS,
                                       true};
constexpr Extension CURRENT_BLOCK{"qwExtendedCurrentBlock", IndexKind::DeviceNumber, "QWORD []", QWORDS, true};

void publishExtensions(const SurfaceReply& surface)
{
    using namespace DumpDriveMaps;
    publishExtension<SurfaceAnalysisStatus>(surface, ANALYSIS_STATUS);
    publishExtension<SurfaceAnalysisPassTime>(surface, PASS_TIME);
    publishExtension<SurfaceAnalysisPassCount>(surface, PASS_COUNT);
    publishExtension<ControllerResets>(surface, CONTROLLER_RESETS);
    publishExtension<BlocksReassigned>(surface, BLOCKS_REASSIGNED);
    publishExtension<InconsistentBlock>(surface, INCONSISTENT_BLOCK);
    publishExtension<CurrentBlock>(surface, CURRENT_BLOCK);
}

} // namespace

void dumpSurfaceStatus(TOLKDevice& device, const DumpRecord& parent)
{
    const DevicePtr owner = owningControllerOf(device);
    DriveNumbers drives;
    drives.logical = logicalDriveNumbersBelow(owner);
    drives.physical = physicalDriveNumbersBelow(owner);
    SenseControllerCommand<SenseSurfaceStatusTrait> command;
    const DumpRecord structure = dumpStructure(command, device, STRUCTURE_NAME, parent);
    if (!structure) {
        return;
    }
    const SurfaceReply surface{structure, device, command.data(), command.size(), drives, owner};
    for (const IndexedArray& array : FIXED_ARRAYS) {
        attachDriveEntries(surface, array.member, array.elements, array.kind);
    }
    associateCurrentVolume(surface);
    publishExtensions(surface);
}

} // namespace Diagnostics
