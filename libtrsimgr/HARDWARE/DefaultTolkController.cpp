#include "libtrsimgr/HARDWARE/DefaultTolkController.h"

#include <algorithm>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "platform/ProductCatalog.h"

namespace Hardware {

namespace {

using namespace Commands;
using ReveVad::REVEVAD_PRESENCE_INFO;
using ReveVad::REVEVAD_SCSI_ADDRESSING_INFO;
namespace Result = ReveVad::Result;
namespace ObjectType = ReveVad::ObjectType;

constexpr unsigned mapBits = 128;
constexpr unsigned largestLogicalDriveNumber = 255;
constexpr std::uint8_t indexBit = 0x80;
constexpr std::size_t driveAddressMode = 120;
constexpr std::size_t driveKind = 1;
constexpr std::size_t driveSplitMarker = 105;
constexpr char drivesPerBusZero[] = "\nController returned 0 in IdController::drives_per_scsi_bus field";

// The address of a physical drive as discovery worked it out.
class PhysicalDriveProperty : public MemoryManaged {
public:
    explicit PhysicalDriveProperty(std::uint8_t index) : index(index) {}

    std::uint8_t bus = 0;
    std::uint8_t target = 0;
    std::uint8_t lun = 0;
    std::uint8_t index;
    bool lunMapped = false;
    bool splitAddress = false;
};

class TapeDriveProperty : public MemoryManaged {
public:
    explicit TapeDriveProperty(std::uint8_t index)
        : bus(static_cast<std::uint8_t>(index >> 4 & 7)), target(static_cast<std::uint8_t>(index & 15)), index(index)
    {
    }

    std::uint8_t bus;
    std::uint8_t target;
    std::uint8_t index;
};

// The property of its class that this unit attached to a drive node; null on a node made
// elsewhere.
template <class P>
P* propertyOf(const RequestChainNode* drive)
{
    return drive->tryGetExternalPropertyInChain<P>();
}

bool isDirectlyIndexed(const std::string& productId)
{
    const auto& listed = ProductCatalog::directlyIndexedExternalControllers;
    return std::find(listed.begin(), listed.end(), productId) != listed.end();
}

// Works out a drive's address from its identify-physical-drive reply.
void addressDrive(PhysicalDriveProperty& drive, const LegacyReply& identify)
{
    const std::uint8_t index = drive.index;
    const std::uint8_t mode = identify.data[driveAddressMode];
    if (!identify.good || (mode != 1 && mode != 3)) {
        drive.bus = index >> 4 & 7;
        drive.target = index & 15;
        drive.lun = 0;
        return;
    }
    drive.lunMapped = true;
    const std::uint8_t kind = identify.data[driveKind];
    if ((kind == 3 || kind == 4) && identify.data[driveSplitMarker] != 0) {
        drive.bus = index >> 5 & 3;
        drive.target = index >> 4 & 1;
        drive.lun = index & 15;
        drive.splitAddress = true;
        return;
    }
    drive.bus = index >> 4 & 7;
    drive.target = 0;
    drive.lun = index & 15;
}

} // namespace

DefaultTolkController::DefaultTolkController(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next,
                                             std::uint32_t)
    : RequestChainNode(std::move(property), std::move(next))
{
}

std::uint32_t DefaultTolkController::discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out)
{
    switch (childType) {
    case ObjectType::logicalDisk:
    case ObjectType::logicalDiskLocal:
        return discoverLogicalDisk(out);
    case ObjectType::physicalDisk:
        return discoverPhysicalDisk(out);
    case ObjectType::tape:
        return discoverTapeDrive(out);
    default:
        return Result::notSupported;
    }
}

std::uint32_t DefaultTolkController::write(void*, ReveVad::TolkRequestStruct* request)
{
    return funcControlObjInfo(request->direction, request->request, request->request);
}

std::uint32_t DefaultTolkController::funcControlObjInfo(std::uint32_t operation, ReveVad::REVEVAD_TOLK_REQUEST* in,
                                                        ReveVad::REVEVAD_TOLK_REQUEST*)
{
    return sendWrapped(*this, operation, *in);
}

std::uint32_t DefaultTolkController::funcGetObjInfo(std::int32_t, REVEVAD_SCSI_ADDRESSING_INFO* address, std::uint32_t*)
{
    *address = {0, 0, 0};
    return Result::success;
}

std::uint32_t DefaultTolkController::read(DefaultTapeDrive* drive, REVEVAD_SCSI_ADDRESSING_INFO* address)
{
    const TapeDriveProperty* tape = propertyOf<TapeDriveProperty>(drive);
    if (tape == nullptr)
        return Result::notInitialised;
    *address = {tape->bus, tape->target, tape->index};
    return Result::success;
}

std::uint32_t DefaultTolkController::read(DefaultLogicalDrive* drive, REVEVAD_SCSI_ADDRESSING_INFO* address)
{
    *address = {0, static_cast<std::uint8_t>(drive->driveNumber()), 0};
    return Result::success;
}

std::uint32_t DefaultTolkController::read(DefaultPhysicalDrive* drive, REVEVAD_SCSI_ADDRESSING_INFO* address)
{
    const PhysicalDriveProperty* physical = propertyOf<PhysicalDriveProperty>(drive);
    if (physical == nullptr)
        return Result::notInitialised;
    if (!physical->lunMapped)
        *address = {physical->bus, physical->target, physical->lun};
    else if (physical->splitAddress)
        *address = {0, static_cast<std::uint8_t>(physical->index & 0x7F), 0};
    else
        *address = {physical->bus, physical->lun, 0};
    return Result::success;
}

std::uint32_t DefaultTolkController::read(void*, REVEVAD_PRESENCE_INFO* presence)
{
    *presence = presenceOf(inquiry(*this).good());
    return Result::success;
}

std::uint32_t DefaultTolkController::read(DefaultLogicalDrive* drive, REVEVAD_PRESENCE_INFO* presence)
{
    *presence = presenceOf(logicalDriveAnswers(*this, drive->driveNumber() & 0xFF));
    return Result::success;
}

std::uint32_t DefaultTolkController::read(DefaultPhysicalDrive* drive, REVEVAD_PRESENCE_INFO* presence)
{
    *presence = presenceOf(physicalDriveAnswers(*this, drive->number()));
    return Result::success;
}

std::uint32_t DefaultTolkController::read(DefaultTapeDrive* drive, REVEVAD_PRESENCE_INFO* presence)
{
    const TapeDriveProperty* tape = propertyOf<TapeDriveProperty>(drive);
    if (tape == nullptr)
        return Result::notInitialised;
    const std::uint32_t address = static_cast<std::uint32_t>(tape->index) << 24;
    *presence = presenceOf(sendLegacy(*this, Opcode::passThroughSpecialInquiry, address, 0, Length::specialInquiry).good);
    return Result::success;
}

std::uint32_t DefaultTolkController::read(DefaultPhysicalDrive* drive, ReveVad::REVEVAD_TOLK_INFO* info)
{
    const PhysicalDriveProperty* physical = propertyOf<PhysicalDriveProperty>(drive);
    if (physical == nullptr)
        return Result::notInitialised;
    info->driveIndex = physical->index;
    return Result::success;
}

std::uint32_t DefaultTolkController::read(DefaultTapeDrive* drive, ReveVad::REVEVAD_TOLK_INFO* info)
{
    const TapeDriveProperty* tape = propertyOf<TapeDriveProperty>(drive);
    if (tape == nullptr)
        return Result::notInitialised;
    info->driveIndex = tape->index;
    return Result::success;
}

void DefaultTolkController::SetProductId(const char* id)
{
    m_productId.assign(id, ProductCatalog::productIdLength);
}

std::uint32_t DefaultTolkController::discoverLogicalDisk(std::list<ManageableDevice*>& out)
{
    const LegacyReply identify = identifyController(*this);
    if (!identify.good)
        return Result::success;
    unsigned remaining = identify.data[IdentifyField::configuredCount];
    // Logical drive numbers are 8 bits wide: the walk ends after 255 even when fewer drives
    // answered than the count says.
    for (unsigned number = 0; remaining != 0 && number <= largestLogicalDriveNumber; ++number) {
        const LegacyReply drive = sendLegacy(*this, Opcode::identifyLogicalDrive, 0, number, Length::identifyLogicalDrive);
        if (!drive.answered) {
            logGivenUp("identify logical drive", number);
            return Result::timedOut;
        }
        if (!drive.good || le32(drive.at(LogicalDriveField::exists)) == 0)
            continue;
        --remaining;
        appendChild<DefaultLogicalDrive, ObjectType::logicalDisk>(
            out, new DefaultLogicalDrive({}, self(), number, drive.at(LogicalDriveField::identifier), false, nullptr, nullptr,
                                         nullptr));
    }
    return Result::success;
}

std::uint32_t DefaultTolkController::discoverPhysicalDisk(std::list<ManageableDevice*>& out)
{
    logPlain("\n ----- Entering DefaultTolkController::discoverPhysicalDisk -----\n");
    const LegacyReply identify = identifyController(*this);
    const ScsiReply controller = inquiry(*this);
    const std::string productId = productIdOf(controller);
    const bool directlyIndexed = isDirectlyIndexed(productId);
    OperatingSystem::LogLine(__LINE__)
        << "\n ------------------------------------------------------- Searching for drives on: "
        << textField(controller.at(16), ProductCatalog::productIdLength);
    if (identify.good) {
        const std::uint8_t drivesPerBus = identify.data[IdentifyField::drivesPerBus];
        if (drivesPerBus == 0) {
            logPlain(drivesPerBusZero);
            return Result::notInitialised;
        }
        OperatingSystem::LogLine(__LINE__) << __FILE__ << "  " << "ctrlDrivesPerBus" << " = " << unsigned{drivesPerBus};
        bool answering = true;
        for (unsigned n = 0; n < mapBits; ++n) {
            if (!mapBit(identify.at(IdentifyField::physicalDriveMap), n))
                continue;
            const auto index = static_cast<std::uint8_t>(n | indexBit);
            auto* drive = new PhysicalDriveProperty(index);
            const std::uint32_t address = directlyIndexed ? index : static_cast<std::uint32_t>(index) << 24;
            // A drive whose identify went unanswered, or was not sent after an earlier one went
            // unanswered, keeps the default address.
            LegacyReply reply = unsentReply(Length::identifyPhysicalDrive);
            if (answering) {
                reply = sendLegacy(*this, Opcode::identifyPhysicalDrive, address, index, Length::identifyPhysicalDrive);
                answering = reply.answered;
                if (!answering)
                    logGivenUp("identify physical drive", index);
            }
            addressDrive(*drive, reply);
            logPlain(formatText("Drive found! -> Index = 0x%02X,  BTL = %X:%X:%X ", index, drive->bus, drive->target,
                                drive->lun));
            appendChild<DefaultPhysicalDrive, ObjectType::physicalDisk>(
                out, new DefaultPhysicalDrive(index, boost::shared_ptr<MemoryManaged>(drive), self()));
        }
    }
    logPlain("\n ----- Leaving DefaultTolkController::discoverPhysicalDisk -----\n");
    return Result::success;
}

std::uint32_t DefaultTolkController::discoverTapeDrive(std::list<ManageableDevice*>& out)
{
    logPlain("\nEntering DefaultTolkController::discoverTapeDrive\n");
    bool givenUp = false;
    const LegacyReply identify = identifyController(*this);
    if (identify.good) {
        if (identify.data[IdentifyField::drivesPerBus] == 0) {
            logPlain(drivesPerBusZero);
            return Result::notInitialised;
        }
        for (unsigned n = 0; n < mapBits; ++n) {
            if (!mapBit(identify.at(IdentifyField::tapeDriveMap), n))
                continue;
            const auto index = static_cast<std::uint8_t>(n | indexBit);
            const LegacyReply inquiry = sendLegacy(*this, Opcode::passThroughSpecialInquiry,
                                                   static_cast<std::uint32_t>(index) << 24, 0, Length::specialInquiry);
            if (!inquiry.answered) {
                logGivenUp("pass-through special inquiry", index);
                givenUp = true;
                break;
            }
            if (!isTapeDrive(inquiry))
                continue;
            auto* tape = new TapeDriveProperty(index);
            logPlain(formatText("Tape Drive found! -> 0x%02X, BTL = %X:%X:%X", index, tape->bus, tape->target, 0));
            appendChild<DefaultTapeDrive, ObjectType::tape>(
                out, new DefaultTapeDrive(n, boost::shared_ptr<MemoryManaged>(tape), self()));
        }
    }
    logPlain("\nLeaving DefaultTolkController::discoverTapeDrive\n");
    return givenUp ? Result::timedOut : Result::success;
}

} // namespace Hardware
