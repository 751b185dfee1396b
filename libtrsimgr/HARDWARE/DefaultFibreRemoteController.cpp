#include "libtrsimgr/HARDWARE/DefaultFibreRemoteController.h"

#include <algorithm>
#include <cstring>

#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/HARDWARE/ControllerInformation.h"
#include "libtrsimgr/HARDWARE/DefaultRemoteController.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "platform/ProductCatalog.h"

namespace Hardware {

namespace {

using namespace Commands;
using ReveVad::REVEVAD_SCSI_ADDRESSING_INFO;
using ReveVad::ScsiRequestStruct;
namespace Result = ReveVad::Result;
namespace ObjectType = ReveVad::ObjectType;

constexpr std::uint8_t firstIndexes = 4;
constexpr std::uint8_t secondIndexes = 2;

// The position behind this controller at which a remote controller answered.
class RemoteControllerProperty : public MemoryManaged {
public:
    RemoteControllerProperty(std::uint8_t firstIndex, std::uint8_t secondIndex)
        : firstIndex(firstIndex), secondIndex(secondIndex)
    {
    }

    std::uint8_t firstIndex;
    std::uint8_t secondIndex;
};

const RemoteControllerProperty* positionOf(const DefaultRemoteController* remote)
{
    return remote->tryGetExternalPropertyInChain<RemoteControllerProperty>();
}

// Entries 1 and 2 of the product table (controllers to look behind), or 3 and 4 (the
// enclosures accepted behind them).
bool isListed(const std::string& productId, std::size_t first)
{
    const auto& products = ProductCatalog::fibreChannelProducts;
    return productId == products[first] || productId == products[first + 1];
}

bool answersAs(const ScsiReply& identity, std::size_t firstEntry)
{
    return identity.good() && isListed(productIdOf(identity), firstEntry);
}

// Whether the drive belongs to a remote controller behind this one.
bool isBehindRemoteController(const RequestChainNode* drive)
{
    for (const RequestChainNode* node = drive; node != nullptr; node = node->nextNode()) {
        if (dynamic_cast<const DefaultRemoteController*>(node) != nullptr)
            return true;
    }
    return false;
}

void startLun(RequestChainNode* owner, FibreLun& lun)
{
    lun.owner = owner;
    std::fill(std::begin(lun.address), std::end(lun.address), 0);
}

// The LUN of a physical or tape drive: bus + 1, then target.
template <class Drive>
std::uint32_t driveLun(RequestChainNode* controller, Drive* drive, FibreLun& lun)
{
    if (isBehindRemoteController(drive))
        return Result::notSupported;
    startLun(controller, lun);
    using Op = ReadOp<Drive, REVEVAD_SCSI_ADDRESSING_INFO>;
    REVEVAD_SCSI_ADDRESSING_INFO address{};
    Op* op = findInChain<Op>(controller);
    if (op == nullptr || op->read(drive, &address) != Result::success)
        return Result::notInitialised;
    lun.address[0] = static_cast<std::uint8_t>(address.bus + 1);
    lun.address[1] = address.target;
    return Result::success;
}

template <class Drive>
std::uint32_t sendToFibreDrive(DefaultFibreRemoteController& controller, Drive* drive, ScsiRequestStruct& request)
{
    FibreLun lun;
    if (controller.read(drive, &lun) != Result::success)
        return Result::notSupported;
    return lun.funcControlObjInfo(request.direction, request.request, nullptr);
}

} // namespace

DefaultFibreRemoteController::DefaultFibreRemoteController(boost::shared_ptr<MemoryManaged> property,
                                                           RequestChainNode::Sp next)
    : DefaultTolkController(std::move(property), std::move(next), 0)
{
}

std::uint32_t DefaultFibreRemoteController::discover(void* target, std::uint32_t childType,
                                                     std::list<ManageableDevice*>& out)
{
    if (childType == ObjectType::remoteDevice)
        return discoverRemoteDevice(out);
    return DefaultTolkController::discover(target, childType, out);
}

std::uint32_t DefaultFibreRemoteController::discoverRemoteDevice(std::list<ManageableDevice*>& out)
{
    if (!answersAs(inquiry(*this), 0))
        return Result::success;
    for (std::uint8_t first = 0; first < firstIndexes; ++first) {
        for (std::uint8_t second = 0; second < secondIndexes; ++second) {
            C5ScsiInterfaceAdaptor position(C5ScsiInterfaceAdaptor::addressOf(first, second), this);
            const ScsiReply identity = inquiry(position);
            if (!answersAs(identity, 2))
                continue;
            const boost::shared_ptr<MemoryManaged> property(new RemoteControllerProperty(first, second));
            auto* remote = new DefaultRemoteController(property, self());
            remote->SetProductId(productIdOf(identity).c_str());
            appendChild<DefaultRemoteController, ObjectType::remoteDevice>(out, remote);
        }
    }
    return Result::success;
}

std::uint32_t DefaultFibreRemoteController::read(void*, ReveVad::REVEVAD_REMOTE_DEVICE_INFO* info)
{
    std::uint32_t result = Result::commandFailed;
    if (const std::optional<Information::SerialNumber> serial = Information::subsystemSerialNumber(*this)) {
        info->busType = Information::remoteBusFibre;
        info->deviceType = Information::remoteDeviceType;
        std::copy(serial->text, serial->text + sizeof serial->text, info->serialNumber);
        if (Information::copyInquiryIdentity(*this, *info))
            result = Result::success;
    }
    using Op = ReadOp<DefaultFibreRemoteController, ReveVad::REVEVAD_FIBRE_DEVICE_INFO>;
    if (Op* driver = findInChain<Op>(this)) {
        auto* port = reinterpret_cast<ReveVad::REVEVAD_FIBRE_DEVICE_INFO*>(reinterpret_cast<std::uint8_t*>(info) +
                                                                           ReveVad::remoteDeviceFibrePortOffset);
        driver->read(this, port);
    }
    return result;
}

std::uint32_t DefaultFibreRemoteController::read(DefaultRemoteController* remote, std::string* identifier)
{
    const RemoteControllerProperty* position = positionOf(remote);
    if (position == nullptr)
        return Result::notSupported;
    *identifier = formatText("rctrl %d %d", position->firstIndex, position->secondIndex);
    return Result::success;
}

std::uint32_t DefaultFibreRemoteController::read(void*, REVEVAD_SCSI_ADDRESSING_INFO* address)
{
    *address = {0, 0, 0};
    return Result::success;
}

std::uint32_t DefaultFibreRemoteController::funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* in,
                                                               ReveVad::REVEVAD_SCSI_REQUEST*)
{
    FibreLun lun;
    startLun(this, lun);
    return lun.funcControlObjInfo(code, in, nullptr);
}

std::uint32_t DefaultFibreRemoteController::write(DefaultRemoteController* remote, ScsiRequestStruct* request)
{
    const RemoteControllerProperty* position = positionOf(remote);
    if (position == nullptr)
        return Result::notSupported;
    C5ScsiInterfaceAdaptor adaptor(C5ScsiInterfaceAdaptor::addressOf(position->firstIndex, position->secondIndex), this);
    return adaptor.funcControlObjInfo(request->direction, request->request, nullptr);
}

std::uint32_t DefaultFibreRemoteController::read(DefaultLogicalDrive* drive, FibreLun* lun)
{
    if (isBehindRemoteController(drive))
        return Result::notSupported;
    startLun(this, *lun);
    lun->address[1] = static_cast<std::uint8_t>(drive->driveNumber() + 1);
    return Result::success;
}

std::uint32_t DefaultFibreRemoteController::read(DefaultPhysicalDrive* drive, FibreLun* lun)
{
    return driveLun(this, drive, *lun);
}

std::uint32_t DefaultFibreRemoteController::read(DefaultTapeDrive* drive, FibreLun* lun)
{
    return driveLun(this, drive, *lun);
}

std::uint32_t DefaultFibreRemoteController::write(DefaultLogicalDrive* drive, ScsiRequestStruct* request)
{
    return sendToFibreDrive(*this, drive, *request);
}

std::uint32_t DefaultFibreRemoteController::write(DefaultPhysicalDrive* drive, ScsiRequestStruct* request)
{
    return sendToFibreDrive(*this, drive, *request);
}

std::uint32_t DefaultFibreRemoteController::write(DefaultTapeDrive* drive, ScsiRequestStruct* request)
{
    return sendToFibreDrive(*this, drive, *request);
}

DefaultFibreSwitch::DefaultFibreSwitch(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next)
    : RequestChainNode(std::move(property), std::move(next))
{
}

} // namespace Hardware

namespace {

constexpr std::uint8_t wrapperOpcode = 0xC5;
constexpr std::uint32_t wrapperLength = 16;
constexpr std::uint32_t largestWrapped = 12;
constexpr std::size_t wrappedAt = 3;

} // namespace

std::uint8_t C5ScsiInterfaceAdaptor::addressOf(std::uint8_t firstIndex, std::uint8_t secondIndex)
{
    return static_cast<std::uint8_t>(0x80 | (firstIndex & 3) << 5 | (secondIndex & 1) << 4);
}

C5ScsiInterfaceAdaptor::C5ScsiInterfaceAdaptor(std::uint8_t address, ScsiDevice* target)
    : m_address(address), m_target(target)
{
}

std::uint32_t C5ScsiInterfaceAdaptor::funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* in,
                                                         ReveVad::REVEVAD_SCSI_REQUEST*)
{
    if (in->cdbLength > largestWrapped)
        return ReveVad::Result::invalidRequest;
    std::uint8_t cdb[wrapperLength] = {wrapperOpcode, m_address};
    std::memcpy(cdb + wrappedAt, in->cdb, in->cdbLength);
    ReveVad::REVEVAD_SCSI_REQUEST wrapper{};
    wrapper.cdb = cdb;
    wrapper.cdbLength = wrapperLength;
    wrapper.dataBuffer = in->dataBuffer;
    wrapper.dataLength = in->dataLength;
    wrapper.timeoutSeconds = in->timeoutSeconds;
    wrapper.senseBuffer = in->senseBuffer;
    wrapper.senseLength = in->senseLength;
    const std::uint32_t result = m_target->funcControlObjInfo(code, &wrapper, nullptr);
    in->scsiStatus = wrapper.scsiStatus;
    in->commandStatus = wrapper.commandStatus;
    return result;
}

std::uint32_t C5ScsiInterfaceAdaptor::funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO*, std::uint32_t*)
{
    return ReveVad::Result::noScsiAddress;
}
