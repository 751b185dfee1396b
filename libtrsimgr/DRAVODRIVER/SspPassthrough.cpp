// SCSI commands to the devices behind a CSMI adapter, as SSP passthrough.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "libtrsimgr/DRAVODRIVER/DefaultDravoDriver.h"
#include "libtrsimgr/HARDWARE/TimedOutCommands.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

using namespace ReveVad;
namespace Csmi = Kernel::Csmi;

namespace {

constexpr std::uint8_t inquiryCdb[6] = {0x12, 0x00, 0x00, 0x00, CsmiDriver::BUS_INQUIRY_LENGTH, 0x00};
constexpr std::size_t inquirySenseLength = 40;

// The SSP flags of a request direction; 0 for a direction that is none of the three.
std::uint32_t sspFlagsOf(std::uint32_t direction)
{
    switch (direction) {
    case Direction::fromDevice:
        return Csmi::SSP_READ;
    case Direction::toDevice:
        return Csmi::SSP_WRITE;
    case Direction::noData:
        return Csmi::SSP_UNSPECIFIED;
    default:
        return 0;
    }
}

// The unit as the memory of timed-out commands knows it: the SAS address the command goes to.
std::string unitOf(const std::uint8_t* sasAddress)
{
    std::string name = "sas ";
    char part[4];
    for (std::size_t i = 0; i < sizeof(Csmi::SspPassthroughBuffer::destinationSasAddress); ++i) {
        std::snprintf(part, sizeof part, "%02x", sasAddress[i]);
        name += part;
    }
    return name;
}

// What the kernel driver carried back goes into the caller's request: the data (no more than
// the caller's buffer holds, whatever count the driver reports), the SCSI status and the sense
// data of a response that carries it.
void copyBack(const Csmi::SspPassthroughBuffer& ssp, const std::uint8_t* data, std::uint32_t length,
              REVEVAD_SCSI_REQUEST& request)
{
    const std::uint32_t transferred = std::min(length, ssp.transferred);
    if (transferred > 0)
        std::memcpy(request.dataBuffer, data, transferred);
    request.scsiStatus = ssp.scsiStatus;
    request.dataLength = transferred;
    if (ssp.dataPresent == Csmi::SENSE_DATA && request.senseBuffer != nullptr) {
        const std::uint32_t responseLength = static_cast<std::uint32_t>(ssp.responseLength[0]) << 8 | ssp.responseLength[1];
        request.senseLength = std::min({request.senseLength, responseLength, static_cast<std::uint32_t>(Csmi::SSP_RESPONSE_SIZE)});
        std::memcpy(request.senseBuffer, ssp.response, request.senseLength);
    }
}

} // namespace

namespace Driver {

std::uint32_t DefaultDravoDriver::CsmiSSPPassthru(Hardware::DefaultDravoHba* adapter, ScsiRequestStruct* scsi,
                                                  std::uint8_t phyIdentifier, const std::uint8_t* sasAddress)
{
    if (scsi == nullptr || scsi->request == nullptr)
        return Result::success;
    REVEVAD_SCSI_REQUEST& request = *scsi->request;
    const std::uint32_t length = request.dataBuffer != nullptr ? request.dataLength : 0;
    std::vector<std::uint8_t> buffer(length + Csmi::SSP_ALLOCATION_EXTRA, 0);
    auto* ssp = reinterpret_cast<Csmi::SspPassthroughBuffer*>(buffer.data());
    std::uint8_t* data = buffer.data() + sizeof(Csmi::SspPassthroughBuffer);
    if (length > 0)
        std::memcpy(data, request.dataBuffer, length);
    const std::uint32_t flags = sspFlagsOf(scsi->direction);
    const std::uint8_t cdbLength = static_cast<std::uint8_t>(request.cdbLength);
    if (flags == 0 || cdbLength > Csmi::SSP_CDB_SIZE || (cdbLength > 0 && request.cdb == nullptr) || adapter == nullptr)
        return Result::success;
    ssp->phyIdentifier = phyIdentifier;
    ssp->portIdentifier = Csmi::ANY_PORT;
    std::memcpy(ssp->destinationSasAddress, sasAddress, sizeof ssp->destinationSasAddress);
    ssp->cdbLength = cdbLength;
    if (cdbLength > 0)
        std::memcpy(ssp->cdb, request.cdb, cdbLength);
    ssp->flags = flags;
    ssp->dataLength = length;
    return Hardware::TimedOutCommands::sendUnlessTimedOut(unitOf(sasAddress), request, [&] {
        std::uint32_t returnCode = Csmi::SUCCESS;
        errno = 0;
        if (!dravoIo(adapter, Csmi::SSP_PASSTHROUGH, buffer.data(), static_cast<std::uint32_t>(buffer.size()),
                     &returnCode)) {
            const std::uint32_t failure = Hardware::TimedOutCommands::failedCallResult(errno);
            return failure == Result::timedOut ? failure : Result::success;
        }
        if (returnCode == Csmi::SUCCESS)
            copyBack(*ssp, data, length, request);
        return Result::success;
    });
}

bool DefaultDravoDriver::CsmiIdentifyInfoFrom(Hardware::DefaultDravoHba* adapter, const Csmi::PhyEntity* entity,
                                              CsmiDriver::BUS_INQUIRY_DATA& out)
{
    std::uint8_t cdb[sizeof inquiryCdb];
    std::memcpy(cdb, inquiryCdb, sizeof cdb);
    std::uint8_t sense[inquirySenseLength] = {};
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb;
    request.cdbLength = sizeof cdb;
    request.dataBuffer = out;
    request.dataLength = CsmiDriver::BUS_INQUIRY_LENGTH;
    request.senseBuffer = sense;
    request.senseLength = sizeof sense;
    ScsiRequestStruct scsi{Direction::fromDevice, &request};
    CsmiSSPPassthru(adapter, &scsi, entity->identify.phyIdentifier, entity->attached.sasAddress);
    return true;
}

} // namespace Driver
