/*
 * Asks solid-state drives for their supported logs and wear figures and publishes the answers as
 * attributes on the drive. Both visits go through one dispatcher, which chooses the ATA or the
 * SCSI route by the drive's interface attribute. Each route first reads a directory of supported
 * logs and stops if that fails, because the later reads are chosen from it. The wear data has the
 * same layout on both routes, so one decoder serves them. The SCSI route goes on to the
 * informational exceptions page, which has no counterpart on the ATA route.
 */
#include "operations/drive_info/ReadSSDInfo.h"

#include <array>
#include <functional>

#include "commands/ATACommand.h"
#include "commands/LogPageCommands.h"
#include "commands/SCSIATACommands.h"
#include "common/PrintfText.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/drive_info/WearEstimate.h"
#include "operations/framework/ReplyFields.h"
#include "transport/IMDevice.h"
#include "transport/SCSIDevice.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::PhysicalDrive;

constexpr std::uint16_t LOG_PAGE_BYTES = 512;
constexpr std::uint8_t LOG_DIRECTORY = 0x00;
constexpr std::uint8_t WEAR_LOG = 0xB6;
constexpr std::uint8_t WEAR_PAGE = 0x36;
constexpr std::uint8_t INFORMATIONAL_EXCEPTIONS_PAGE = 0x2F;
// A log number is one byte, so 256 covers the range. The ATA directory holds one 16-bit word per
// log, which fills the 512-byte page exactly.
constexpr unsigned LOG_COUNT = 256;
// The wear figures, at the same place of the ATA log and the SCSI page (big-endian words).
constexpr std::size_t POWER_ON_HOURS = 18;
// Held in hundredths of a percent: a raw 1234 is 12.34 percent.
constexpr std::size_t PERCENT_USED = 26;
constexpr std::size_t LOG_FULL_MARKER = 28;
constexpr std::uint16_t LOG_FULL = 0xFFFF;
constexpr double HUNDREDTHS = 100.0;
// Failure prediction threshold exceeded: media endurance limit met.
constexpr std::uint8_t WEAR_OUT_SENSE_CODE = 0x5D;
constexpr std::uint8_t WEAR_OUT_SENSE_QUALIFIER = 0x73;
// The two sense offsets index the reply for parameter 0. The power cycle offset indexes the
// separate reply for parameter 4, so the equal value 8 is no overlap.
constexpr std::size_t SENSE_CODE = 8;
constexpr std::size_t SENSE_QUALIFIER = 9;
constexpr std::size_t POWER_CYCLES = 8;

using LogPage = std::array<std::uint8_t, LOG_PAGE_BYTES>;

class ReadSSDInfoFilter : public Core::Filter {
public:
    // Accepts the same two interface values that solidStateOf maps to a route, so the two must be
    // changed together.
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn answer;
        if (!device->HasAttributeAndIs(Names::ATTR_NAME_INTERFACE, Names::ATTR_VALUE_INTERFACE_SAS_SSD) &&
            !device->HasAttributeAndIs(Names::ATTR_NAME_INTERFACE, Names::ATTR_VALUE_INTERFACE_SATA_SSD))
            answer.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return answer;
    }
};

std::uint16_t bigEndianWord(const std::uint8_t* bytes, std::size_t offset)
{
    // The high byte comes first: 0x12 followed by 0x34 gives 0x1234. The caller must make sure
    // that offset + 1 still lies inside the buffer.
    return static_cast<std::uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

std::uint32_t bigEndianDword(const std::uint8_t* bytes, std::size_t offset)
{
    // The high word is widened to 32 unsigned bits before the shift; as a plain word it would be
    // promoted to signed int and could overflow. The bytes 00 01 00 02 give 65538.
    return std::uint32_t{bigEndianWord(bytes, offset)} << 16 | bigEndianWord(bytes, offset + 2);
}

// The caller supplies the test for a log's presence, since one route looks at directory words and
// the other at bitmap bits. The list is two-digit hex with a space after each entry, so logs 0x00
// and 0x36 give "00 36 ". With none present an empty list is still published.
void publishLogList(Core::Device& drive, const std::function<bool(unsigned)>& present)
{
    Common::string list;
    for (unsigned log = 0; log < LOG_COUNT; ++log) {
        if (present(log))
            list += Common::printfText("%02x ", log);
    }
    Publish::privateValue(drive, Names::ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST, Common::Any(list));
}

// The wear figures of the drive's wear log or page.
void publishWearLog(Core::Device& drive, const std::uint8_t* wear)
{
    publishWearFigures(drive, bigEndianWord(wear, POWER_ON_HOURS), bigEndianWord(wear, PERCENT_USED) / HUNDREDTHS);
    Publish::flag(drive, Names::FLAG_EXINFO_LOG_FULL, bigEndianWord(wear, LOG_FULL_MARKER) == LOG_FULL);
}

// Reads one page of an ATA log into the page.
using LogReader = std::function<bool(std::uint8_t log, LogPage& page)>;

// Hides the two transports behind one call, so the ATA route need not know which it uses. The
// returned reader keeps a raw pointer into the drive and must not outlive the shared pointer it
// was made from.
LogReader ataLogReader(const Common::shared_ptr<Core::Device>& drive, bool informationManager)
{
    if (informationManager) {
        auto* device = dynamic_cast<IMDevice*>(drive.get());
        return [device](std::uint8_t log, LogPage& page) {
            ATAReadLogExt command(log, 1, page.data(), LOG_PAGE_BYTES);
            return command.execute(device);
        };
    }
    auto* device = dynamic_cast<SCSIDevice*>(drive.get());
    return [device](std::uint8_t log, LogPage& page) {
        SCSIATAReadLogExt command(log, 1, page.data(), LOG_PAGE_BYTES);
        return command.execute(device);
    };
}

// The cache bypass and the time-out have to be set before the command is executed. A template lets
// one helper serve the different log command types.
template <class Command>
bool sendLogCommand(SCSIDevice* device, Command& command)
{
    command.setBypassCacheLookup(true);
    command.setTimeout(ReadSSDInfo::LOG_TIMEOUT_SECONDS);
    return command.execute(device);
}

// The two parameters are read independently: a failure of the first does not stop the second, and
// a failed read leaves its attribute as it was.
void readInformationalExceptions(Core::Device& drive, SCSIDevice* device)
{
    std::array<std::uint8_t, ReadWLLReravPageParam0::DATA_LENGTH> exception{};
    ReadWLLReravPageParam0 trip(exception.data());
    // Both bytes must match, since the sense code alone does not tell worn-out media from other
    // predicted failures.
    if (sendLogCommand(device, trip))
        Publish::flag(drive, Names::FLAG_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT,
                      exception[SENSE_CODE] == WEAR_OUT_SENSE_CODE && exception[SENSE_QUALIFIER] == WEAR_OUT_SENSE_QUALIFIER);
    std::array<std::uint8_t, ReadWLLReravPageParam4::DATA_LENGTH> cycles{};
    ReadWLLReravPageParam4 powerCycles(cycles.data());
    // The count is printed as a signed 32-bit number, so the bytes FF FF FF FF come out as -1. The
    // cast to long matches the format.
    if (sendLogCommand(device, powerCycles))
        Publish::text(drive, Names::ATTR_NAME_EXINFO_POWER_CYCLES,
                      Common::printfText("%ld", static_cast<long>(static_cast<std::int32_t>(bigEndianDword(cycles.data(), POWER_CYCLES)))));
}

// Which of a drive's interfaces the read serves.
enum class SolidState { None, Sata, Sas };

SolidState solidStateOf(const Core::Device& drive)
{
    if (drive.HasAttributeAndIs(Names::ATTR_NAME_INTERFACE, Names::ATTR_VALUE_INTERFACE_SAS_SSD))
        return SolidState::Sas;
    if (drive.HasAttributeAndIs(Names::ATTR_NAME_INTERFACE, Names::ATTR_VALUE_INTERFACE_SATA_SSD))
        return SolidState::Sata;
    return SolidState::None;
}

// A null drive or one with another interface is passed over silently. The transport flag matters
// on the ATA route only.
void readDrive(const Common::shared_ptr<Core::Device>& drive, bool informationManager)
{
    if (!drive)
        return;
    const SolidState kind = solidStateOf(*drive);
    if (kind == SolidState::Sas)
        ReadSSDInfo::readSCSIExtendedInfo(drive);
    else if (kind == SolidState::Sata)
        ReadSSDInfo::readATAExtendedInfo(drive, informationManager);
}

} // namespace

ReadSSDInfo::ReadSSDInfo() : Core::DeviceOperation(FLAGS) {}

Common::string ReadSSDInfo::pNameImpl() const
{
    return Names::OPERATION_READ_EXTENDED_INFO;
}

Common::shared_ptr<Core::Filter> ReadSSDInfo::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadSSDInfoFilter);
}

Core::OperationReturn ReadSSDInfo::visit(Schema::PhysicalDrive& drive)
{
    // False selects SCSI pass-through for the ATA logs of a drive behind an array controller.
    readDrive(drive.GetSharedPtr(), false);
    return Core::OperationReturn();
}

Core::OperationReturn ReadSSDInfo::visit(Schema::NonVantisPhysicalDrive& drive)
{
    // True sends the ATA logs through the information manager. A SAS drive here still takes the
    // SCSI route.
    readDrive(drive.GetSharedPtr(), true);
    return Core::OperationReturn();
}

void ReadSSDInfo::readATAExtendedInfo(const Common::shared_ptr<Core::Device>& drive, bool informationManager)
{
    const LogReader readLog = ataLogReader(drive, informationManager);
    LogPage directory{};
    // Without the directory nothing is known about the drive, so no attribute is touched, not even
    // the supported flag.
    if (!readLog(LOG_DIRECTORY, directory))
        return;
    const ReplyFields pages(directory.data(), directory.size());
    // A log is present when its directory word, the number of its pages, is not zero. The word for
    // log 0xB6 lies at byte 364.
    publishLogList(*drive, [&](unsigned log) { return pages.word(log * 2) != 0; });
    LogPage wear{};
    // The order of the tests keeps the drive from being asked for a log it does not list. A listed
    // log that cannot be read counts as unsupported too.
    const bool supported = pages.word(WEAR_LOG * 2) != 0 && readLog(WEAR_LOG, wear);
    if (supported)
        publishWearLog(*drive, wear.data());
    Publish::flag(*drive, Names::FLAG_EXINFO_SUPPORTED, supported);
}

void ReadSSDInfo::readSCSIExtendedInfo(const Common::shared_ptr<Core::Device>& drive)
{
    auto* device = dynamic_cast<SCSIDevice*>(drive.get());
    std::array<std::uint8_t, ReadSupportedLogPages::BITMAP_SIZE> bitmap{};
    ReadSupportedLogPages supportedPages(bitmap.data());
    if (!sendLogCommand(device, supportedPages))
        return;
    const ReplyFields pages(bitmap.data(), bitmap.size());
    // The SCSI directory has been turned into a bitmap with one bit per page, so presence is a bit
    // test and not a word test.
    publishLogList(*drive, [&](unsigned page) { return pages.memberBit(0, page); });
    std::array<std::uint8_t, ReadWLLPage::DATA_LENGTH> wear{};
    ReadWLLPage wearPage(wear.data());
    const bool supported = pages.memberBit(0, WEAR_PAGE) && sendLogCommand(device, wearPage);
    if (supported)
        publishWearLog(*drive, wear.data());
    Publish::flag(*drive, Names::FLAG_EXINFO_SUPPORTED, supported);
    // Done whether or not the wear page was read, since a drive may support either page without
    // the other.
    if (pages.memberBit(0, INFORMATIONAL_EXCEPTIONS_PAGE))
        readInformationalExceptions(*drive, device);
}

} // namespace Operations
