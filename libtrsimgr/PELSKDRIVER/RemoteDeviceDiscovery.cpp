// The remote controllers and switches behind a Fibre Channel adapter port (and the remote
// targets that did not identify themselves), and the SCSI requests that reach them.
#include <cstring>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/HARDWARE/DefaultFibreRemoteController.h"
#include "libtrsimgr/HARDWARE/HostBusAdapters.h"
#include "libtrsimgr/HARDWARE/UnidentifiedDevice.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/PELSKDRIVER/DefaultLinuxPelskDriverImpl.h"
#include "libtrsimgr/PELSKDRIVER/PelskScsiDevice.h"
#include "platform/kernel/ScsiSysfs.h"

using namespace ReveVad;
namespace Fibre = Kernel::Fibre;
using OperatingSystem::LogLine;
using PelskDriver::HbaProperty;
using PelskDriver::RemoteDeviceProperty;

namespace {

constexpr std::uint32_t remoteDeviceKind = 1;
constexpr std::size_t inquirySenseLength = 17;

template <class P>
const P* propertyOf(const RequestChainNode* node)
{
    return node != nullptr ? node->tryGetExternalPropertyInChain<P>() : nullptr;
}

// A word of a LUN kept as four little-endian bytes.
std::uint32_t lunWord(const std::uint8_t* at)
{
    return Hardware::Commands::le32(at);
}

// Whether the remote port answered the INQUIRY as a SCSI target does, well or not: delivered
// (whatever its SCSI status), cut short, or left unanswered until it timed out. The library
// delivers nothing to a port that is no SCSI target.
bool answeredAsTarget(std::uint32_t result)
{
    return result == Result::success || result == Result::fibreBufferUnderrun || result == Result::timedOut;
}

std::uint32_t nameOf(const RequestChainNode* node, std::string* name)
{
    const RemoteDeviceProperty* property = propertyOf<RemoteDeviceProperty>(node);
    if (property == nullptr)
        return Result::commandFailed;
    *name = Hardware::Commands::formatText("fibre sw port %d", static_cast<int>(property->discoveredIndex));
    return Result::success;
}

} // namespace

std::uint32_t DefaultLinuxPelskDriverImpl::discover(Hardware::DefaultPelskHba* port, std::uint32_t childType,
                                                    std::list<ManageableDevice*>& out)
{
    const HbaProperty* property = propertyOf<HbaProperty>(port);
    if (childType != ObjectType::remoteDevice || property == nullptr || !m_loaded)
        return Result::success;
    const auto discovered = entry<Fibre::GetDiscoveredPortAttributesEntry>(getDiscoveredPortAttributes);
    for (std::uint32_t index = 0; index < property->port.numberOfDiscoveredPorts; ++index) {
        Fibre::PortAttributes remote{};
        if (discovered(property->handle, property->portIndex, index, &remote) != Fibre::STATUS_OK || !ifFilterIn(remote))
            continue;
        addRemoteDevice(port, index, remote, out);
    }
    return Result::success;
}

void DefaultLinuxPelskDriverImpl::addRemoteDevice(Hardware::DefaultPelskHba* port, std::uint32_t index,
                                                  const Fibre::PortAttributes& remote, std::list<ManageableDevice*>& out)
{
    const HbaProperty* property = propertyOf<HbaProperty>(port);
    PelskScsiDevice target(entry<Fibre::SendScsiCommandEntry>(sendScsiCommand), property, remote.portWwn, 0, 0);
    std::uint8_t cdb[6] = {0x12, 0x00, 0x00, 0x00, PelskDriver::INQUIRY_LENGTH, 0x00};
    PelskDriver::INQUIRYDATA inquiry{};
    std::uint8_t sense[inquirySenseLength] = {};
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb;
    request.cdbLength = sizeof cdb;
    request.dataBuffer = inquiry.bytes;
    request.dataLength = sizeof inquiry.bytes;
    request.senseBuffer = sense;
    request.senseLength = sizeof sense;
    const std::uint32_t result = target.funcControlObjInfo(Direction::fromDevice, &request, nullptr);
    if (!answeredAsTarget(result))
        return;
    if (!Hardware::Commands::isGood(result, request.scsiStatus, request.commandStatus) ||
        !Hardware::Commands::holdsTogether(inquiry.bytes, request.dataLength)) {
        LogLine(__LINE__) << "Remote port " << index << " did not identify itself";
        const boost::shared_ptr<MemoryManaged> device(new RemoteDeviceProperty(index, remote, PelskDriver::INQUIRYDATA{}));
        Hardware::Commands::appendChild<Hardware::UnidentifiedDevice, ObjectType::remoteDevice>(
            out, new Hardware::UnidentifiedDevice(device, port->self()));
        return;
    }
    if (!ifFilterIn(inquiry))
        return;
    const boost::shared_ptr<MemoryManaged> device(new RemoteDeviceProperty(index, remote, inquiry));
    const std::uint8_t type = inquiry.bytes[0] & 0x1F;
    if (type == Hardware::Commands::storageArrayController)
        Hardware::Commands::appendChild<Hardware::DefaultFibreRemoteController, ObjectType::remoteDevice>(
            out, new Hardware::DefaultFibreRemoteController(device, port->self()));
    else if (type == Kernel::Scsi::ENCLOSURE_SERVICES)
        Hardware::Commands::appendChild<Hardware::DefaultFibreSwitch, ObjectType::remoteDevice>(
            out, new Hardware::DefaultFibreSwitch(device, port->self()));
}

std::uint32_t DefaultLinuxPelskDriverImpl::read(Hardware::DefaultFibreRemoteController* remote,
                                                REVEVAD_FIBRE_DEVICE_INFO* info)
{
    LogLine(__LINE__) << "\nDefaultLinuxPelskDriver::read REMOTE";
    const RemoteDeviceProperty* property = propertyOf<RemoteDeviceProperty>(remote);
    if (property == nullptr)
        return Result::commandFailed;
    info->portOwner = remoteDeviceKind;
    LogLine(__LINE__) << "   ---using cached info";
    PelskDriver::getFibreInfo(property->port, info);
    return Result::success;
}

std::uint32_t DefaultLinuxPelskDriverImpl::read(Hardware::DefaultFibreRemoteController* remote, std::string* name)
{
    return nameOf(remote, name);
}

std::uint32_t DefaultLinuxPelskDriverImpl::read(Hardware::DefaultFibreSwitch* device, std::string* name)
{
    return nameOf(device, name);
}

std::uint32_t DefaultLinuxPelskDriverImpl::read(Hardware::UnidentifiedDevice* device, std::string* name)
{
    return nameOf(device, name);
}

std::uint32_t DefaultLinuxPelskDriverImpl::sendToLun(RequestChainNode* target, std::uint32_t lunHigh, std::uint32_t lunLow,
                                                     ScsiRequestStruct* request)
{
    const HbaProperty* adapterPort = propertyOf<HbaProperty>(target);
    const RemoteDeviceProperty* remote = propertyOf<RemoteDeviceProperty>(target);
    if (adapterPort == nullptr || remote == nullptr || request == nullptr)
        return Result::commandFailed;
    PelskScsiDevice device(entry<Fibre::SendScsiCommandEntry>(sendScsiCommand), adapterPort, remote->port.portWwn, lunHigh,
                           lunLow);
    return device.funcControlObjInfo(request->direction, request->request, nullptr);
}

std::uint32_t DefaultLinuxPelskDriverImpl::write(Hardware::FibreLun* lun, ScsiRequestStruct* request)
{
    return sendToLun(lun->owner, lunWord(lun->address), lunWord(lun->address + 4), request);
}

std::uint32_t DefaultLinuxPelskDriverImpl::write(Hardware::DefaultFibreRemoteController* remote, ScsiRequestStruct* request)
{
    return sendToLun(remote, 0, 0, request);
}

std::uint32_t DefaultLinuxPelskDriverImpl::write(Hardware::DefaultFibreSwitch* device, ScsiRequestStruct* request)
{
    return sendToLun(device, 0, 0, request);
}
