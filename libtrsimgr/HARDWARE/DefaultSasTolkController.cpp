#include "libtrsimgr/HARDWARE/DefaultSasTolkController.h"

#include <algorithm>
#include <array>
#include <map>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/HARDWARE/ChainLun.h"
#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "platform/ProductCatalog.h"

namespace Hardware {

namespace {

using namespace Commands;
using ReveVad::REVEVAD_PRESENCE_INFO;
namespace Result = ReveVad::Result;
namespace ObjectType = ReveVad::ObjectType;

constexpr unsigned smallMapBits = 128;
constexpr unsigned leastLogicalDriveLimit = 32;
constexpr std::uint8_t manyConfigured = 0xFF;

// The extended LUN reports: 8 header bytes, then 24-byte entries, 1000 at most.
constexpr std::uint32_t extendedReportLength = 24008;
constexpr std::size_t reportHeader = 8;
constexpr std::size_t extendedEntry = 24;
constexpr std::size_t largestReportEntries = 1000;
const std::vector<std::uint8_t> reportPhysicalLunsExtended = {0xC3, 0x02, 0, 0, 0, 0, 0x00, 0x00, 0x5D, 0xC8, 0, 0};
const std::vector<std::uint8_t> reportLogicalLunsExtended = {0xC2, 0x01, 0, 0, 0, 0, 0x00, 0x00, 0x5D, 0xC8, 0, 0};
constexpr std::size_t entryBus = 3;
constexpr std::size_t entryWwid = 8;
constexpr std::size_t wwidLength = 8;
constexpr std::size_t entryEnclosureKey = 2;
constexpr std::size_t entryVolumeKind = 4;
constexpr std::size_t entryIdentifier = 8;
constexpr std::size_t identifierLength = 16;

using Wwid = std::array<std::uint8_t, wwidLength>;

// One drive map of the identify-controller reply: its 128-bit form and the field that gives
// the offset of its extended form.
struct MapFields {
    std::size_t smallMap;
    std::size_t extendedOffset;
    const char* smallHeading;
};

constexpr MapFields physicalMapFields{IdentifyField::physicalDriveMap, IdentifyField::extendedPhysicalMapOffset,
                                      "0..127:   "};
constexpr MapFields tapeMapFields{IdentifyField::tapeDriveMap, IdentifyField::extendedTapeMapOffset, "0..127:  "};

// Each map byte as eight characters, most significant bit first, from the last byte to the
// first, so that the text ends with position 0.
std::string bitsetToString(const std::uint8_t* map, std::size_t bytes)
{
    std::string text;
    for (std::size_t i = bytes; i-- > 0;) {
        for (int bit = 7; bit >= 0; --bit)
            text += (map[i] >> bit & 1) != 0 ? '1' : '0';
    }
    return text;
}

// The drive map of the reply, logged as it is chosen.
std::vector<std::uint8_t> driveMap(const LegacyReply& identify, const MapFields& fields)
{
    const unsigned largest = le16(identify.at(IdentifyField::maxPhysicalDevices));
    OperatingSystem::LogLine(__LINE__) << "maxPhysDevsSupported = " << largest;
    const auto smallMap = [&] {
        const std::uint8_t* map = identify.at(fields.smallMap);
        OperatingSystem::LogLine(__LINE__) << fields.smallHeading << bitsetToString(map, mapBytes);
        return std::vector<std::uint8_t>(map, map + mapBytes);
    };
    if (largest <= smallMapBits)
        return smallMap();
    const std::size_t offset = le16(identify.at(fields.extendedOffset));
    const std::size_t size = largest / 8;
    const bool fits = offset + size <= identify.data.size();
    OperatingSystem::LogLine(__LINE__) << "Is extended buffer size OK?  " << (fits ? "Yes" : "No");
    const std::string heading = formatText("0..%d:  ", static_cast<int>(largest) - 1);
    if (fits) {
        const std::uint8_t* map = identify.at(offset);
        OperatingSystem::LogLine(__LINE__) << heading << bitsetToString(map, size);
        return std::vector<std::uint8_t>(map, map + size);
    }
    OperatingSystem::LogLine(__LINE__) << "...buffer size not OK, only the first 128 devices will be made available.";
    OperatingSystem::LogLine(__LINE__) << heading;
    return smallMap();
}

// The positions set in the drive map of the reply; none when identify controller failed.
std::vector<unsigned> drivePositions(const LegacyReply& identify, const MapFields& fields)
{
    std::vector<unsigned> positions;
    if (!identify.good)
        return positions;
    const std::vector<std::uint8_t> map = driveMap(identify, fields);
    for (unsigned p = 0; p < map.size() * 8; ++p) {
        if (mapBit(map.data(), p))
            positions.push_back(p);
    }
    return positions;
}

// The entries of a good extended LUN report, at most 1000.
std::size_t reportEntries(const ScsiReply& report)
{
    if (!report.goodReport())
        return 0;
    return std::min<std::size_t>(be32(report.at(0)) / extendedEntry, largestReportEntries);
}

bool reversesIdentifierWords(const LegacyReply& identify)
{
    return le32(identify.at(IdentifyField::boardId)) ==
           ProductCatalog::identifyControllerBoardWord(ProductCatalog::wordReversedIdentifierBoardId);
}

std::map<std::uint8_t, Wwid> enclosureIdentifiers(ScsiDevice& controller)
{
    std::map<std::uint8_t, Wwid> enclosures;
    const ScsiReply report = sendScsi(controller, reportPhysicalLunsExtended, extendedReportLength);
    const std::size_t entries = reportEntries(report);
    if (entries == 0)
        return enclosures;
    OperatingSystem::LogLine(__LINE__) << "Enumerating enclosures for external LDs...";
    OperatingSystem::LogLine(__LINE__) << "";
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint8_t* entry = report.at(reportHeader + i * extendedEntry);
        const auto key = static_cast<std::uint8_t>(entry[entryBus] & 0x3F);
        if (key != 0)
            std::copy(entry + entryWwid, entry + entryWwid + wwidLength, enclosures[key].begin());
    }
    return enclosures;
}

} // namespace

DefaultSasTolkController::DefaultSasTolkController(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next)
    : RequestChainNode(std::move(property), std::move(next))
{
}

std::uint32_t DefaultSasTolkController::discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out)
{
    switch (childType) {
    case ObjectType::logicalDisk:
        return discoverLogicalDisk(out, ENUM_ALL);
    case ObjectType::logicalDiskLocal:
        return discoverLogicalDisk(out, ENUM_LOCAL);
    case ObjectType::logicalDiskExternal:
        return discoverLogicalDisk(out, ENUM_EXTERNAL);
    case ObjectType::physicalDisk:
        return discoverPhysicalDisk(out);
    case ObjectType::tape:
        return discoverTapeDrive(out);
    default:
        return Result::notSupported;
    }
}

std::uint32_t DefaultSasTolkController::write(void*, ReveVad::TolkRequestStruct* request)
{
    return funcControlObjInfo(request->direction, request->request, request->request);
}

std::uint32_t DefaultSasTolkController::funcControlObjInfo(std::uint32_t operation, ReveVad::REVEVAD_TOLK_REQUEST* in,
                                                           ReveVad::REVEVAD_TOLK_REQUEST*)
{
    return sendWrapped(*this, operation, *in);
}

std::uint32_t DefaultSasTolkController::read(DefaultPhysicalDrive* drive, ReveVad::REVEVAD_TOLK_INFO* info)
{
    info->driveIndex = drive->number();
    return Result::success;
}

std::uint32_t DefaultSasTolkController::read(DefaultTapeDrive* drive, ReveVad::REVEVAD_TOLK_INFO* info)
{
    info->driveIndex = drive->number();
    return Result::success;
}

std::uint32_t DefaultSasTolkController::read(void*, REVEVAD_PRESENCE_INFO* presence)
{
    *presence = presenceOf(identifyController(*this).good);
    return Result::success;
}

std::uint32_t DefaultSasTolkController::read(DefaultLogicalDrive* drive, REVEVAD_PRESENCE_INFO* presence)
{
    *presence = presenceOf(logicalDriveAnswers(*this, drive->driveNumber() & 0xFFFF));
    return Result::success;
}

std::uint32_t DefaultSasTolkController::read(DefaultPhysicalDrive* drive, REVEVAD_PRESENCE_INFO* presence)
{
    *presence = presenceOf(physicalDriveAnswers(*this, drive->number()));
    return Result::success;
}

std::uint32_t DefaultSasTolkController::discoverLogicalDisk(std::list<ManageableDevice*>& out, ENUM_TYPE kind)
{
    const LegacyReply identify = identifyController(*this);
    bool givenUp = false;
    if (identify.good && kind != ENUM_EXTERNAL) {
        unsigned count = identify.data[IdentifyField::configuredCount];
        const unsigned extendedCount = le16(identify.at(IdentifyField::extendedConfiguredCount));
        if (count == manyConfigured && extendedCount != 0)
            count = extendedCount;
        const unsigned largest = std::max<unsigned>(le16(identify.at(IdentifyField::maxLogicalDrives)),
                                                    leastLogicalDriveLimit);
        OperatingSystem::LogLine(__LINE__) << "numConfiguredLogDrives = " << count;
        OperatingSystem::LogLine(__LINE__) << "maxSupportedLogDrives  = " << largest;
        for (unsigned number = 0; count != 0 && number < largest; ++number) {
            const LegacyReply drive =
                sendLegacy(*this, Opcode::identifyLogicalDrive, 0, number, Length::identifyLogicalDrive);
            if (!drive.answered) {
                logGivenUp("identify logical drive", number);
                givenUp = true;
                break;
            }
            if (!drive.good || le32(drive.at(LogicalDriveField::exists)) == 0)
                continue;
            --count;
            appendChild<DefaultLogicalDrive, ObjectType::logicalDisk>(
                out, new DefaultLogicalDrive({}, self(), number, drive.at(LogicalDriveField::identifier), false, nullptr,
                                             nullptr, nullptr));
        }
    }
    const std::uint32_t localResult = givenUp ? Result::timedOut : Result::success;
    if (kind == ENUM_LOCAL)
        return localResult;

    const std::map<std::uint8_t, Wwid> enclosures = enclosureIdentifiers(*this);
    const ScsiReply report = sendScsi(*this, reportLogicalLunsExtended, extendedReportLength);
    const std::size_t entries = reportEntries(report);
    if (entries == 0)
        return localResult;
    OperatingSystem::LogLine(__LINE__) << "Enumerating external logical drives...";
    OperatingSystem::LogLine(__LINE__) << "";
    const bool reversed = reversesIdentifierWords(identify);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint8_t* entry = report.at(reportHeader + i * extendedEntry);
        if ((le16(entry + entryVolumeKind) & 0x3FFF) != 1)
            continue;
        Wwid wwid{};
        if (const auto found = enclosures.find(entry[entryEnclosureKey]); found != enclosures.end())
            wwid = found->second;
        std::uint8_t identifier[identifierLength];
        std::copy(entry + entryIdentifier, entry + entryIdentifier + identifierLength, identifier);
        for (std::size_t word = 0; reversed && word < identifierLength; word += 4)
            std::reverse(identifier + word, identifier + word + 4);
        VorkLun lun(this, entry);
        const ScsiReply volume = inquiry(lun);
        const std::string productId = productIdOf(volume);
        if (!volume.good() || productId.find("VOLUME") != std::string::npos)
            continue;
        appendChild<DefaultLogicalDrive, ObjectType::logicalDisk>(
            out, new DefaultLogicalDrive({}, self(), static_cast<std::uint32_t>(i), identifier, true,
                                         reinterpret_cast<const std::uint8_t*>(productId.data()), wwid.data(), entry));
    }
    return localResult;
}

std::uint32_t DefaultSasTolkController::discoverPhysicalDisk(std::list<ManageableDevice*>& out)
{
    OperatingSystem::LogLine(__LINE__) << "Discovering pdrives...";
    const std::vector<unsigned> positions = drivePositions(identifyController(*this), physicalMapFields);
    for (unsigned position : positions) {
        logPlain(formatText("Drive found! -> 0x%02X, pos=%d", position, position));
        appendChild<DefaultPhysicalDrive, ObjectType::physicalDisk>(out, new DefaultPhysicalDrive(position, {}, self()));
    }
    OperatingSystem::LogLine(__LINE__) << "Drives found =  " << positions.size();
    return Result::success;
}

std::uint32_t DefaultSasTolkController::discoverTapeDrive(std::list<ManageableDevice*>& out)
{
    OperatingSystem::LogLine(__LINE__) << "Discovering tape drives...";
    unsigned found = 0;
    bool givenUp = false;
    for (unsigned position : drivePositions(identifyController(*this), tapeMapFields)) {
        const LegacyReply inquiry = sendLegacy(*this, Opcode::passThroughSpecialInquiry, position << 24,
                                               position & 0xFF00, Length::specialInquiry);
        if (!inquiry.answered) {
            logGivenUp("pass-through special inquiry", position);
            givenUp = true;
            break;
        }
        if (!isTapeDrive(inquiry))
            continue;
        logPlain(formatText("Tape Drive found! -> 0x%02X", position));
        appendChild<DefaultTapeDrive, ObjectType::tape>(out, new DefaultTapeDrive(position, {}, self()));
        ++found;
    }
    OperatingSystem::LogLine(__LINE__) << "Tape Drives found =  " << found;
    return givenUp ? Result::timedOut : Result::success;
}

} // namespace Hardware
