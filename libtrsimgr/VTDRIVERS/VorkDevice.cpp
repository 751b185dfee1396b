/*
 * Sends SCSI requests to one LUN of a controller through the block driver's passthrough ioctls.
 * funcControlObjInfo checks the request, turns it into a big passthrough record, and sends it on
 * the node held by open() or on one opened just for the call. passthru_ioctl picks the small or
 * big layout by data length and falls back to the other pointer width; status, sense bytes and
 * length then travel back through the record into the caller's request. Devices of the same
 * controller and node kind can share the remembered node path, which has a mutex of its own.
 */
#include "libtrsimgr/VTDRIVERS/VorkDevice.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/HARDWARE/TimedOutCommands.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "platform/Host.h"

using namespace ReveVad;
namespace Vork = Kernel::Vork;

namespace {

constexpr std::uint8_t simpleQueueAttribute = 4;
constexpr std::uint32_t chunkDivisor = 31;
constexpr std::uint32_t chunkUnit = 1024;
constexpr std::size_t cdbTailByte = 12;
constexpr std::size_t senseLimit = sizeof(Vork::ErrorInformation::senseData);

// The driver's direction for the request's: from the device is a read, to it a write.
std::uint8_t driverDirection(std::uint32_t direction)
{
    if (direction == Direction::fromDevice)
        return Vork::DIRECTION_READ;
    return direction == Direction::toDevice ? Vork::DIRECTION_WRITE : Vork::DIRECTION_NONE;
}

// The buffer the driver allocates in chunks: a 31st of the data, rounded up to whole KiB.
std::uint32_t chunkSizeFor(std::uint32_t dataLength)
{
    // For 65536 bytes the share is 2114, which rounds up to 3 KiB, or 3072. Below 31 bytes the
    // share is 0 and one KiB is used, so the chunk size is never 0.
    const std::uint32_t share = dataLength / chunkDivisor;
    return share == 0 ? chunkUnit : (share + chunkUnit - 1) / chunkUnit * chunkUnit;
}

// Expects a CDB already checked by funcControlObjInfo: its length must fit the record's array, and
// its pointer may be null only when the length is 0.
Vork::BigPassthroughCommand recordFor(std::uint32_t flags, const REVEVAD_SCSI_REQUEST& request, const std::uint8_t* lun)
{
    Vork::BigPassthroughCommand record{};
    std::memcpy(record.lunAddress, lun, sizeof record.lunAddress);
    record.request.cdbLength = static_cast<std::uint8_t>(request.cdbLength);
    if (record.request.cdbLength > 0)
        std::memcpy(record.request.cdb, request.cdb, record.request.cdbLength);
    // The tail goes into byte 12, just past a CDB of at most 12 bytes, and is not counted in
    // cdbLength. A longer CDB has a byte of its own there, which must not be overwritten.
    if (record.request.cdbLength <= cdbTailByte)
        record.request.cdb[cdbTailByte] = static_cast<std::uint8_t>(request.cdbTail);
    const std::uint8_t type = (flags & Direction::messageFlag) != 0 ? Vork::TYPE_MESSAGE : Vork::TYPE_COMMAND;
    // A request without data is sent as DIRECTION_NONE whatever its flags say, because
    // funcControlObjInfo insists on a direction bit even for such requests.
    const std::uint8_t direction = request.dataLength == 0 ? Vork::DIRECTION_NONE : driverDirection(flags & Direction::mask);
    // One byte holds three fields: the type from bit 0, the queue attribute from bit 3 and the
    // direction from bit 6. The attribute 4 contributes 0x20.
    record.request.typeAttributeDirection = static_cast<std::uint8_t>(type | simpleQueueAttribute << 3 | direction << 6);
    record.request.timeout = static_cast<std::uint16_t>(request.timeoutSeconds);
    record.dataBuffer = reinterpret_cast<std::uintptr_t>(request.dataBuffer);
    record.dataLength = request.dataLength;
    record.chunkSize = chunkSizeFor(request.dataLength);
    return record;
}

// What the driver carried back goes into the caller's request.
void copyBack(const Vork::BigPassthroughCommand& record, REVEVAD_SCSI_REQUEST& request)
{
    request.scsiStatus = record.error.scsiStatus;
    request.commandStatus = record.error.commandStatus;
    // The length can only shrink, so the caller is never told of more bytes than it asked for.
    request.dataLength = std::min(request.dataLength, record.dataLength);
    if (request.senseBuffer == nullptr) {
        request.senseLength = 0;
        return;
    }
    // The caller's sense length is its buffer's capacity on entry and the number of bytes copied
    // on return; the smaller of that capacity and the record's array bounds the copy.
    request.senseLength = std::min<std::uint32_t>(request.senseLength, senseLimit);
    std::memcpy(request.senseBuffer, record.error.senseData, request.senseLength);
}

// The passthrough records of this process's own pointer width come first; the records of the
// other width are only a fallback for a driver that refuses them.
constexpr bool nativeIs64Bit = sizeof(void*) == sizeof(std::uint64_t);
using NativeSmall = std::conditional_t<nativeIs64Bit, Vork::PassthroughCommand, Vork::PassthroughCommand32>;
using OtherSmall = std::conditional_t<nativeIs64Bit, Vork::PassthroughCommand32, Vork::PassthroughCommand>;
using NativeBig = std::conditional_t<nativeIs64Bit, Vork::BigPassthroughCommand, Vork::BigPassthroughCommand32>;
using OtherBig = std::conditional_t<nativeIs64Bit, Vork::BigPassthroughCommand32, Vork::BigPassthroughCommand>;

// Each record layout needs a specialisation below; one without it would still compile and be sent
// as request 0.
template <class Record>
constexpr unsigned long requestOf = 0;
template <>
constexpr unsigned long requestOf<Vork::PassthroughCommand> = Vork::PASSTHROUGH;
template <>
constexpr unsigned long requestOf<Vork::PassthroughCommand32> = Vork::PASSTHROUGH_32;
template <>
constexpr unsigned long requestOf<Vork::BigPassthroughCommand> = Vork::BIG_PASSTHROUGH;
template <>
constexpr unsigned long requestOf<Vork::BigPassthroughCommand32> = Vork::BIG_PASSTHROUGH_32;

// The big record in the layout of `Record` (a small record carries the length in 16 bits).
template <class Record>
Record recordAs(const Vork::BigPassthroughCommand& big)
{
    Record record{};
    std::memcpy(record.lunAddress, big.lunAddress, sizeof record.lunAddress);
    record.request = big.request;
    record.error = big.error;
    // Only the big layouts have a chunkSize member, so this line is compiled out for the small
    // ones.
    if constexpr (requires { record.chunkSize; })
        record.chunkSize = big.chunkSize;
    // Narrowing is harmless for the small layouts because passthru_ioctl picks them only up to
    // SMALL_PASSTHROUGH_LIMIT; the buffer address below was checked by sendAs.
    record.dataLength = static_cast<decltype(record.dataLength)>(big.dataLength);
    record.dataBuffer = static_cast<decltype(record.dataBuffer)>(big.dataBuffer);
    return record;
}

// Sends the big record in the layout of `Record`; on success the status fields and the length
// come back into it. A buffer whose address the layout cannot hold is not sent: `unsent` is
// returned instead.
template <class Record>
int sendAs(int descriptor, Vork::BigPassthroughCommand& big, int unsent = -1)
{
    // A 64-bit process with its buffer above 0xFFFFFFFF cannot use a 32-bit layout. No ioctl is
    // made then, so errno still holds the error of the first attempt, which matches the result
    // passed as `unsent`.
    if (big.dataBuffer > std::numeric_limits<decltype(Record::dataBuffer)>::max())
        return unsent;
    Record record = recordAs<Record>(big);
    const int result = Platform::host().ioctl(descriptor, requestOf<Record>, &record);
    // On failure the big record stays as it was, so the fallback layout is built from the original
    // request.
    if (result != 0)
        return result;
    big.error = record.error;
    big.dataLength = record.dataLength;
    return result;
}

} // namespace

VorkDevice::VorkDevice(std::uint32_t ctrlIndex, const std::uint8_t* lunAddress, bool sgNode, bool controllerNode,
                       bool softwareRaid)
    : ctrlIndex(ctrlIndex), lunAddress{}, m_open(nullptr), m_remembered(std::make_shared<RememberedNode>()),
      m_sgNode(sgNode), m_controllerNode(controllerNode), m_softwareRaid(softwareRaid)
{
    std::memcpy(this->lunAddress, lunAddress, sizeof this->lunAddress);
}

VorkDevice::VorkDevice(const VorkDevice& controller, const std::uint8_t* lunAddress, bool sgNode, bool controllerNode,
                       bool softwareRaid)
    : VorkDevice(controller.ctrlIndex, lunAddress, sgNode, controllerNode, softwareRaid)
{
    // The node path depends on the controller index and these three flags, so the memory is shared
    // only when all of them agree; otherwise the device keeps the fresh one from the delegated
    // constructor. Shared ownership lets it outlive the controller's device.
    if (sgNode == controller.m_sgNode && controllerNode == controller.m_controllerNode &&
        softwareRaid == controller.m_softwareRaid)
        m_remembered = controller.m_remembered;
}

VorkDevice::~VorkDevice()
{
    close();
}

// Returns a holder that the caller owns, never null but possibly with nothing open. The remembered
// path is tried once; if it no longer opens, the full search for the node kind runs again. The
// lock is held throughout, so devices sharing the memory search one at a time.
OpenVorkFd* VorkDevice::openNode()
{
    RememberedNode& remembered = *m_remembered;
    const std::lock_guard<std::mutex> hold(remembered.mutex);
    if (!remembered.path.empty()) {
        std::unique_ptr<OpenVorkFd> again(new OpenVorkFd(remembered.path, remembered.flags));
        if (again->isValid())
            return again.release();
    }
    OpenVorkFd* node = nullptr;
    if (m_sgNode)
        node = new OpenNADRforLinux_Fd(ctrlIndex);
    else if (!m_controllerNode)
        node = new OpenVorkFd(ctrlIndex);
    else if (m_softwareRaid)
        node = new OpenORMELforESX_Fd(ctrlIndex);
    else
        node = new OpenNADRforESX_Fd(ctrlIndex);
    // A failed search clears the path, so the next call searches afresh.
    remembered.path = node->isValid() ? node->path() : std::string();
    remembered.flags = node->flags();
    return node;
}

// Keeps a node open across requests until close() or the destructor; a second call finds it open
// and succeeds. m_mutex is taken before the remembered node's mutex, here and in
// funcControlObjInfo, and that order must be kept to avoid a deadlock.
std::uint32_t VorkDevice::open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_open != nullptr)
        return Result::success;
    std::unique_ptr<OpenVorkFd> node(openNode());
    if (!node->isValid())
        return Result::commandFailed;
    m_open = node.release();
    return Result::success;
}

std::uint32_t VorkDevice::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    delete m_open;
    m_open = nullptr;
    return Result::success;
}

std::uint32_t VorkDevice::funcControlObjInfo(std::uint32_t flags, REVEVAD_SCSI_REQUEST* request, REVEVAD_SCSI_REQUEST*)
{
    if (request == nullptr || (flags & Direction::mask) == 0)
        return Result::commandFailed;
    const std::uint8_t cdbLength = static_cast<std::uint8_t>(request->cdbLength);
    if (cdbLength > sizeof(Vork::RequestBlock::cdb) || (cdbLength > 0 && request->cdb == nullptr))
        return Result::commandFailed;
    return Hardware::TimedOutCommands::sendUnlessTimedOut(unitName(), *request, [&] {
        Vork::BigPassthroughCommand record = recordFor(flags, *request, lunAddress);
        // Held through the ioctl, so close() cannot delete the node under a running command, and
        // requests through the same device go one after another. Other VorkDevice objects have
        // their own mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_open != nullptr)
            return send(m_open->descriptor(), *request, record);
        const std::unique_ptr<OpenVorkFd> node(openNode());
        if (!node->isValid())
            return Result::commandFailed;
        return send(node->descriptor(), *request, record);
    });
}

// Success means that the driver carried the command, not that the device accepted it: a nonzero
// SCSI or command status is logged and still returns success, so callers must check both fields.
// errno is read straight after the ioctl, before closing a temporary node could change it.
std::uint32_t VorkDevice::send(int descriptor, REVEVAD_SCSI_REQUEST& request, Vork::BigPassthroughCommand& record)
{
    if (passthru_ioctl(descriptor, &record) < 0)
        return Hardware::TimedOutCommands::failedCallResult(errno);
    copyBack(record, request);
    if (request.scsiStatus != 0 || request.commandStatus != 0)
        OperatingSystem::LogLine(__LINE__) << "!!! Device or Command status indicated an error for IOCTL: "
                                           << static_cast<unsigned>(record.request.cdb[0]);
    return Result::success;
}

std::uint32_t VorkDevice::funcGetObjInfo(std::int32_t, REVEVAD_SCSI_ADDRESSING_INFO* out, std::uint32_t*)
{
    *out = REVEVAD_SCSI_ADDRESSING_INFO{};
    return Result::success;
}

// The unit as the memory of timed-out commands knows it: the node's kind, the controller index
// and the LUN address.
std::string VorkDevice::unitName() const
{
    // The longest name takes 36 characters, so it fits. Node flags 1, 0, 0 with controller 2 and a
    // zero LUN address give "vork 100 2 0000000000000000"; equal units get equal names whichever
    // object sends.
    char name[64];
    std::snprintf(name, sizeof name, "vork %d%d%d %u %02x%02x%02x%02x%02x%02x%02x%02x", m_sgNode, m_controllerNode,
                  m_softwareRaid, ctrlIndex, lunAddress[0], lunAddress[1], lunAddress[2], lunAddress[3], lunAddress[4],
                  lunAddress[5], lunAddress[6], lunAddress[7]);
    return name;
}

// Returns the last attempt's result with errno to match. Any failure other than ETIMEDOUT leads to
// a second try in the other pointer width, with the same choice of small or big.
int passthru_ioctl(int descriptor, Vork::BigPassthroughCommand* record)
{
    const bool big = record->dataLength > Vork::SMALL_PASSTHROUGH_LIMIT;
    const int result = big ? sendAs<NativeBig>(descriptor, *record) : sendAs<NativeSmall>(descriptor, *record);
    // A command the controller left unanswered is not sent again in the other layout.
    if (result == 0 || errno == ETIMEDOUT)
        return result;
    return big ? sendAs<OtherBig>(descriptor, *record, result) : sendAs<OtherSmall>(descriptor, *record, result);
}
