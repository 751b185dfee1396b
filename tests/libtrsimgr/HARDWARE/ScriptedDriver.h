#pragma once

// A stand-in driver node for the hardware classes' tests: it carries every SCSI request that
// reaches it (for a controller LUN, a Fibre Channel LUN or a non-array drive), records what
// was sent, and answers from the test's script. Legacy commands arrive as the 10-byte SCSI
// commands that carry them; `LegacyCdb` reads them back.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "libtrsimgr/DATA/RequestingDevice.h"
#include "libtrsimgr/HARDWARE/ChainLun.h"
#include "libtrsimgr/HARDWARE/DefaultFibreRemoteController.h"
#include "libtrsimgr/HARDWARE/NonVantisController.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInterface.h"

namespace HardwareTest {

using Bytes = std::vector<std::uint8_t>;

// The property of a head node that carries none.
inline const boost::shared_ptr<MemoryManaged> noProperty;

enum class Via { controllerLun, fibreLun, nonArrayDrive };

struct Sent {
    Via via = Via::controllerLun;
    const RequestChainNode* owner = nullptr;
    std::array<std::uint8_t, 8> lun{};
    std::uint32_t direction = 0;
    Bytes cdb;
    std::uint32_t dataLength = 0;
    std::uint32_t senseLength = 0;
    std::uint32_t cdbTail = 0;
    std::uint32_t timeoutSeconds = 0;
    std::uint32_t driveType = 0;
    std::string deviceNode;

    bool isLegacy() const { return cdb.size() == 10 && (cdb[0] == 0x26 || cdb[0] == 0x27); }
    std::uint8_t legacyOpcode() const { return isLegacy() ? cdb[6] : 0; }
};

struct Answer {
    std::uint32_t result = 0;
    std::uint8_t scsiStatus = 0;
    std::uint16_t commandStatus = 0;
    Bytes data;
    Bytes sense;
    // For a non-array drive: the drive type the driver worked out.
    std::uint32_t driveType = 0;
};

using Script = std::function<Answer(const Sent&)>;

inline std::uint32_t le32At(const Bytes& bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

inline void putLe16(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void putLe32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    putLe16(bytes, at, value);
    putLe16(bytes, at + 2, value >> 16);
}

inline void putBe32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

inline void putText(Bytes& bytes, std::size_t at, const std::string& text)
{
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// What a test's legacy command carried: its opcode, unit selector and command address.
struct LegacyCdb {
    explicit LegacyCdb(const Sent& sent)
        : opcode(sent.cdb[6]), unit(static_cast<std::uint32_t>(sent.cdb[1] | sent.cdb[9] << 8)),
          address(static_cast<std::uint32_t>(sent.cdb[2]) << 24 | sent.cdb[3] << 16 | sent.cdb[4] << 8 | sent.cdb[5]),
          transfer(static_cast<std::uint32_t>(sent.cdb[7] << 8 | sent.cdb[8]))
    {
    }

    std::uint8_t opcode;
    std::uint32_t unit;
    std::uint32_t address;
    std::uint32_t transfer;
};

// A reply of `length` bytes with the given bytes set.
inline Bytes reply(std::size_t length, std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes = {})
{
    Bytes data(length, 0);
    for (const auto& [at, value] : bytes)
        data[at] = value;
    return data;
}

inline Answer good(Bytes data = {})
{
    Answer answer;
    answer.data = std::move(data);
    return answer;
}

inline Answer failed(std::uint16_t commandStatus = 4)
{
    Answer answer;
    answer.commandStatus = commandStatus;
    return answer;
}

// The identify-logical-drive reply of a controller whose logical drives are `present`: the
// drive exists (bytes 2 to 5 not 0) and its identifier begins with its number.
inline Answer identifyLogicalDrive(const Sent& sent, const std::vector<unsigned>& present)
{
    const unsigned unit = LegacyCdb(sent).unit;
    const bool exists = std::find(present.begin(), present.end(), unit) != present.end();
    return good(reply(512, {{2, static_cast<std::uint8_t>(exists ? 1 : 0)}, {102, static_cast<std::uint8_t>(unit)}}));
}

// An information request of a device, with the record's own size.
template <class Record>
std::uint32_t info(ManageableDevice& device, Record& record)
{
    std::uint32_t size = sizeof record;
    return device.funcGetObjInfo(0, &record, &size);
}

// 36 bytes of standard INQUIRY data.
inline Bytes inquiryData(std::uint8_t peripheral, const std::string& vendor, const std::string& product)
{
    Bytes data(36, 0);
    data[0] = peripheral;
    std::string v = vendor;
    v.resize(8, ' ');
    std::string p = product;
    p.resize(16, ' ');
    putText(data, 8, v);
    putText(data, 16, p);
    return data;
}

class ScriptedDriver : public RequestChainNode,
                       public WriteOp<Hardware::VorkLun, ReveVad::ScsiRequestStruct>,
                       public WriteOp<Hardware::FibreLun, ReveVad::ScsiRequestStruct>,
                       public WriteOp<Hardware::NonVTPhysicalDriveDetails, ReveVad::ScsiRequestStruct>,
                       public ReadOp<RequestChainNode, ReveVad::REVEVAD_HOST_DEVICE_INFO>,
                       public ReadOp<Hardware::DefaultFibreRemoteController, ReveVad::REVEVAD_FIBRE_DEVICE_INFO> {
public:
    explicit ScriptedDriver(Script script) : RequestChainNode({}, {}), script(std::move(script)) {}

    std::uint32_t write(Hardware::VorkLun* lun, ReveVad::ScsiRequestStruct* request) override
    {
        return carry(Via::controllerLun, lun->owner, lun->address, *request);
    }
    std::uint32_t write(Hardware::FibreLun* lun, ReveVad::ScsiRequestStruct* request) override
    {
        return carry(Via::fibreLun, lun->owner, lun->address, *request);
    }
    std::uint32_t write(Hardware::NonVTPhysicalDriveDetails* drive, ReveVad::ScsiRequestStruct* request) override
    {
        const std::uint8_t none[8] = {};
        Sent sent = describe(Via::nonArrayDrive, nullptr, none, *request);
        sent.driveType = drive->driveType;
        sent.deviceNode = drive->deviceNode;
        const Answer answer = answerWith(sent, *request->request);
        drive->driveType = answer.driveType;
        return answer.result;
    }
    // Completes host-device information as a driver would: a PCI location and the kind.
    std::uint32_t read(RequestChainNode* node, ReveVad::REVEVAD_HOST_DEVICE_INFO* info) override
    {
        hostInfoAskedFor = node;
        info->pciBus = 0x42;
        info->slotKind = 1;
        return hostInfoResult;
    }
    // Writes a recognisable Fibre Channel port record.
    std::uint32_t read(Hardware::DefaultFibreRemoteController*, ReveVad::REVEVAD_FIBRE_DEVICE_INFO* info) override
    {
        std::memset(info, 0xF1, sizeof *info);
        info->portOwner = 1;
        return ReveVad::Result::success;
    }

    // The commands sent so far, in order, and those with a given legacy opcode.
    std::vector<Sent> legacy(std::uint8_t opcode) const
    {
        std::vector<Sent> found;
        std::copy_if(sent.begin(), sent.end(), std::back_inserter(found),
                     [&](const Sent& s) { return s.legacyOpcode() == opcode; });
        return found;
    }
    std::vector<Sent> scsi(std::uint8_t operationCode) const
    {
        std::vector<Sent> found;
        std::copy_if(sent.begin(), sent.end(), std::back_inserter(found),
                     [&](const Sent& s) { return !s.isLegacy() && !s.cdb.empty() && s.cdb[0] == operationCode; });
        return found;
    }

    Script script;
    std::vector<Sent> sent;
    std::uint32_t hostInfoResult = ReveVad::Result::success;
    RequestChainNode* hostInfoAskedFor = nullptr;

private:
    static Sent describe(Via via, const RequestChainNode* owner, const std::uint8_t* lun,
                         const ReveVad::ScsiRequestStruct& request)
    {
        const ReveVad::REVEVAD_SCSI_REQUEST& r = *request.request;
        Sent sent;
        sent.via = via;
        sent.owner = owner;
        std::copy(lun, lun + 8, sent.lun.begin());
        sent.direction = request.direction;
        sent.cdb.assign(r.cdb, r.cdb + r.cdbLength);
        sent.dataLength = r.dataLength;
        sent.senseLength = r.senseLength;
        sent.cdbTail = r.cdbTail;
        sent.timeoutSeconds = r.timeoutSeconds;
        return sent;
    }

    std::uint32_t carry(Via via, const RequestChainNode* owner, const std::uint8_t* lun,
                        const ReveVad::ScsiRequestStruct& request)
    {
        return answerWith(describe(via, owner, lun, request), *request.request).result;
    }

    Answer answerWith(const Sent& sent, ReveVad::REVEVAD_SCSI_REQUEST& request)
    {
        this->sent.push_back(sent);
        const Answer answer = script ? script(sent) : failed();
        const std::size_t count = std::min<std::size_t>(answer.data.size(), request.dataLength);
        if (count != 0)
            std::memcpy(request.dataBuffer, answer.data.data(), count);
        const std::size_t sense = std::min<std::size_t>(answer.sense.size(), request.senseLength);
        if (sense != 0)
            std::memcpy(request.senseBuffer, answer.sense.data(), sense);
        request.scsiStatus = answer.scsiStatus;
        request.commandStatus = answer.commandStatus;
        return answer;
    }
};

// A chain of one head node over a scripted driver, with the device object on it.
template <class Head, std::uint32_t type>
struct ScriptedChain {
    template <class... Arguments>
    explicit ScriptedChain(Script script, Arguments&&... arguments)
        : driverNode(new ScriptedDriver(std::move(script))), driver(driverNode),
          head(new Head(std::forward<Arguments>(arguments)..., driver)), device(RequestChainNode::Sp(head))
    {
    }

    ScriptedDriver* driverNode;
    RequestChainNode::Sp driver;
    Head* head;
    RequestingDevice<Head, type> device;
};

// Owns the devices a discovery appended.
struct Children {
    ~Children()
    {
        for (ManageableDevice* device : list)
            delete device;
    }
    std::vector<std::string> identifiers() const
    {
        std::vector<std::string> names;
        for (ManageableDevice* device : list)
            names.push_back(device->identifier());
        return names;
    }
    ManageableDevice& operator[](std::size_t i) const { return **std::next(list.begin(), static_cast<std::ptrdiff_t>(i)); }

    std::list<ManageableDevice*> list;
};

} // namespace HardwareTest
