#pragma once

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "commands/TolkTransfer.h"
#include "common/Any.h"
#include "common/PrintfText.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/LogicalDriveDeletion.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

// A controller whose logical drives are block stores, and the device trees of the
// logical-drive tests.
namespace LogicalDriveTest {

constexpr std::uint8_t READ_BLOCK = 0x20;
constexpr std::uint8_t WRITE_BLOCK = 0x30;
constexpr std::uint8_t READ_CONFIGURATION = 0x50;
constexpr std::uint8_t WRITE_CONFIGURATION = 0x51;
constexpr std::uint8_t SSD_CACHE = 0xC0;
constexpr std::uint8_t IDENTIFY_CONTROLLER_OPCODE = 0x11;

// The unit a request addresses: the logical drive, or for the SSD-cache commands the LUN in
// the low half of the address.
inline std::uint16_t unitOf(const TolkRequest& request)
{
    if (request.opcode == SSD_CACHE)
        return static_cast<std::uint16_t>(request.addressWord & 0xFFFF);
    return static_cast<std::uint16_t>(request.unitByte | (request.indexByte << 8));
}

// Answers block reads and writes from per-drive block stores (unwritten blocks read as
// zeros, blocks past lastBlock fail), configuration reads and writes from per-drive records,
// and everything else with good status; (opcode, unit) pairs in `failing` fail with an
// illegal-request check condition. Every request is recorded as it arrived.
class BlockStoreChannel : public TestSupport::ScriptedTOLKDevice {
public:
    using Key = std::pair<std::uint16_t, std::uint32_t>;

    bool sendRequest(TolkRequest& request) override
    {
        sent.push_back({request, TestSupport::bufferBytes(request)});
        const std::uint16_t unit = unitOf(request);
        if (failing.count({request.opcode, unit}) != 0 ||
            (request.opcode == READ_BLOCK && request.addressWord > lastBlock))
            return fail(request);
        switch (request.opcode) {
        case READ_BLOCK:
            return answer(request, blocks[{unit, request.addressWord}]);
        case WRITE_BLOCK:
            blocks[{unit, request.addressWord}] = TestSupport::bufferBytes(request);
            return true;
        case READ_CONFIGURATION:
            return answer(request, configurations[unit]);
        case WRITE_CONFIGURATION:
            configurations[unit] = TestSupport::bufferBytes(request);
            return true;
        case IDENTIFY_CONTROLLER_OPCODE:
            return answer(request, identify);
        default:
            return true;
        }
    }

    // The requests of one opcode, in order.
    std::vector<Sent> sentWith(std::uint8_t opcode) const
    {
        std::vector<Sent> found;
        for (const Sent& one : sent)
            if (one.request.opcode == opcode)
                found.push_back(one);
        return found;
    }

    // (opcode, unit, address) of every request, in order.
    std::vector<std::tuple<std::uint8_t, std::uint16_t, std::uint32_t>> trace() const
    {
        std::vector<std::tuple<std::uint8_t, std::uint16_t, std::uint32_t>> steps;
        for (const Sent& one : sent)
            steps.emplace_back(one.request.opcode, unitOf(one.request), one.request.addressWord);
        return steps;
    }

    std::map<Key, CommandBuffer> blocks;
    std::map<std::uint16_t, CommandBuffer> configurations;
    CommandBuffer identify;
    std::set<std::pair<std::uint8_t, std::uint16_t>> failing;
    std::uint32_t lastBlock = 0xFFFFFFFF;

private:
    static bool answer(TolkRequest& request, const CommandBuffer& data)
    {
        if (request.dataBuffer != nullptr) {
            std::memset(request.dataBuffer, 0, request.dataLength);
            if (!data.empty())
                std::memcpy(request.dataBuffer, data.data(), std::min<std::size_t>(data.size(), request.dataLength));
        }
        return true;
    }

    static bool fail(TolkRequest& request)
    {
        return TestSupport::answerRequest(TestSupport::ScriptedReply::checkCondition(5, 0x21), request, false);
    }
};

using Controller = SchemaTest::TestDevice<Core::DeviceComposite, BlockStoreChannel, TestSupport::ScriptedSCSIDevice>;
// Arrays and logical drives: they forward controller commands to their parent.
using Node = SchemaTest::Forwarder;

inline void publish(Core::Device& device, const char* name, const Common::string& value)
{
    device.PublishAttribute(Core::Attribute(Common::string(name), Core::AttributeValue(value)));
}

inline void publishPrivate(Core::Device& device, const char* name, const char* value)
{
    device.PublishPrivateAttribute(Core::PrivateAttribute(Common::string(name), Common::Any(Common::string(value))));
}

// A root, an array controller below it, and arrays and logical drives added on demand.
struct Tree {
    Tree()
    {
        controller = SchemaTest::Attach(*root, SchemaTest::Make<Controller>("AC"));
        publish(*controller, Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    }

    Common::shared_ptr<Node> addArray(const Common::string& key, bool caching = false)
    {
        auto array = SchemaTest::Attach(*controller, SchemaTest::Make<Node>(key));
        publish(*array, Interface::MAVEMod::Device::ATTR_NAME_TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
        if (caching)
            publish(*array, Interface::StorageMod::Array::ATTR_NAME_ARRAY_TYPE,
                    Interface::StorageMod::Array::ATTR_VALUE_ARRAY_TYPE_CACHE);
        return array;
    }

    Common::shared_ptr<Node> addDrive(Core::Device& array, std::uint16_t number, std::uint64_t offset = 0)
    {
        const Common::string text = Common::printfText("%u", unsigned{number});
        auto drive = SchemaTest::Attach(array, SchemaTest::Make<Node>("LD" + text));
        namespace Names = Interface::StorageMod::LogicalDrive;
        publish(*drive, Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
        publish(*drive, Names::ATTR_NAME_DRIVE_NUMBER, text);
        publish(*drive, Names::ATTR_NAME_DATA_OFFSET,
                Common::printfText("%llu", static_cast<unsigned long long>(offset)));
        return drive;
    }

    BlockStoreChannel& channel() { return *controller; }
    TestSupport::ScriptedSCSIDevice& scsi() { return *controller; }

    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("ROOT");
    Common::shared_ptr<Controller> controller;
};

// Records the drives whose disks were withdrawn, by number text.
class RecordingWithdrawal : public Schema::DiskWithdrawal {
public:
    void withdraw(Core::Device& drive) override
    {
        withdrawn.push_back(drive.GetValueFor(Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER));
    }

    std::vector<Common::string> withdrawn;
};

}  // namespace LogicalDriveTest

template <>
inline DeviceOperationList DeviceOperationRegistry<LogicalDriveTest::Controller>::sm_operations{};
