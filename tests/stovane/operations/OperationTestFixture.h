#pragma once

#include "FakeLibrary.h"
#include "payload_layouts/ControllerLayouts.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "schema/ArrayController.h"
#include "schema/ModRoot.h"
#include "schema/StorageSystem.h"
#include "support/ScriptedCommandRouter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace OperationTest {

using TestSupport::ReplyBuilder;
using TestSupport::RouterReply;

namespace Controller = Interface::StorageMod::ArrayController;

// Controller command opcodes the discoveries send.
inline constexpr std::uint8_t IDENTIFY_CONTROLLER_OPCODE = 0x11;
inline constexpr std::uint8_t SENSE_LOGICAL_DRIVE_STATUS_OPCODE = 0x12;
inline constexpr std::uint8_t IDENTIFY_PHYSICAL_DRIVE_OPCODE = 0x15;
inline constexpr std::uint8_t SENSE_CONFIGURATION_OPCODE = 0x50;
inline constexpr std::uint8_t SENSE_ORIGINAL_CONFIGURATION_OPCODE = 0x55;
inline constexpr std::uint8_t MIRROR_DRIVE_PAIRS_OPCODE = 0x5D;
inline constexpr std::uint8_t SENSE_CONTROLLER_PARAMETERS_OPCODE = 0x64;
inline constexpr std::uint8_t SENSE_BUS_PARAMETERS_OPCODE = 0x65;
inline constexpr std::uint8_t SENSE_SUBSYSTEM_INFORMATION_OPCODE = 0x66;
inline constexpr std::uint8_t SENSE_EXTERNAL_BOX_OPCODE = 0x67;
inline constexpr std::uint8_t SENSE_REDUNDANT_PARAMETERS_OPCODE = 0x82;
inline constexpr std::uint8_t PASS_THROUGH_INQUIRY_OPCODE = 0x92;
inline constexpr std::uint8_t REPORT_PHYSICAL_LUNS_OPCODE = 0xC3;
inline constexpr std::uint8_t INQUIRY_OPCODE = 0x12;

// The fake library bound, the command cache fresh, a scripted router serving the commands and
// an empty tree.
class OperationFixture : public TransportTest::FakeLibraryTest {
protected:
    void SetUp() override
    {
        FakeLibraryTest::SetUp();
        // Binding the library on first use installs the command cache as the router.
        setCommandRouter(&router);
        root = (new Schema::ModRoot)->GetSharedPtr();
    }

    template <class Operation>
    static Core::OperationReturn perform(Core::Device& device)
    {
        return device.PerformOperation(Common::shared_ptr<Core::DeviceOperation>(new Operation));
    }

    template <class Operation>
    static Core::FilterReturn filter(const Common::shared_ptr<Core::Device>& device)
    {
        Operation operation;
        return operation.GetFilter()->Apply(device);
    }

    static std::vector<Common::shared_ptr<Core::Device>> childrenOf(Core::Device& device)
    {
        return std::vector<Common::shared_ptr<Core::Device>>(device.BeginChild(), device.EndChild());
    }

    static std::string text(const Core::AttributeSource& device, const char* name)
    {
        return std::string(device.GetValueFor(name).c_str());
    }

    // A controller of this host below the root, answering through the handle.
    Schema::ArrayController& addController(IMHandle handle, bool sas = false, std::uint16_t maxPhysical = 128,
                                           const char* location = Controller::ATTR_VALUE_LOCATION_LOCAL)
    {
        auto* controller = new Schema::ArrayController(handle, 0, 32, maxPhysical, Common::string("KEY") + std::to_string(handle).c_str());
        IDENTIFY_CONTROLLER identify{};
        identify.bMoreControllerFlags = sas ? 0x20 : 0;
        controller->setIdentifyFlags(identify);
        controller->PublishAttribute(Core::Attribute(Controller::ATTR_NAME_LOCATION, location));
        root->PublishDevice(Common::shared_ptr<Core::Device>(controller));
        return *controller;
    }

    // A storage system below the root whose first controller has the handle, on the bus.
    Schema::StorageSystem& addStorageSystem(IMHandle handle, const char* busType)
    {
        Schema::StorageSystem::ControllerInfo first;
        first.handle = handle;
        first.active = true;
        first.serialNumber = "C1";
        auto* system = new Schema::StorageSystem(first, 32, 128, "BOX", "P", busType);
        root->PublishDevice(Common::shared_ptr<Core::Device>(system));
        return *system;
    }

    // A host controller of the fake library whose program handle is known, for the walks below
    // a controller; its node in out.
    IMHandle libraryController(FakeReveVad::Node*& out)
    {
        FakeReveVad::Node& hostArray = model->addClass(2);
        out = &model->addChild(hostArray, 0x8000);
        return TransportTest::enumerate(TransportTest::openClass(0x4002), 0x8000, 1).at(0);
    }

    // A child of the node answering its index record (information code 11).
    FakeReveVad::Node& indexedChild(FakeReveVad::Node& parent, std::uint32_t type, std::uint32_t index)
    {
        FakeReveVad::Node& child = model->addChild(parent, type);
        model->setInfo(child, 11, ReveVad::REVEVAD_TOLK_INFO{index});
        return child;
    }

    TestSupport::ScriptedCommandRouter router;
    Common::shared_ptr<Core::Device> root;
};

// The drive index a physical-drive command addresses: the top byte of the address word and
// the address-extension byte.
inline std::uint16_t physicalIndexOf(const TestSupport::TolkCall& call)
{
    return static_cast<std::uint16_t>((call.address >> 24) | (((call.unit >> 8) & 0xFF) << 8));
}

// The logical-drive number a logical-drive command addresses.
inline std::uint16_t logicalNumberOf(const TestSupport::TolkCall& call)
{
    return static_cast<std::uint16_t>(call.unit & 0xFFFF);
}

// One entry of a physical LUN list: its 8 LUN bytes and its device type.
struct LunEntry {
    std::array<std::uint8_t, 8> lun;
    std::uint8_t type;
};

// REPORT PHYSICAL LUNS in its second format: the header alone for the probe of 8 bytes, the
// whole list for the second send.
inline RouterReply physicalLunList(const TestSupport::ScsiCall& call, const std::vector<LunEntry>& entries)
{
    constexpr std::size_t HEADER = 8;
    constexpr std::size_t ENTRY = 24;
    ReplyBuilder reply(HEADER + ENTRY * entries.size());
    reply.bigDword(0, static_cast<std::uint32_t>(ENTRY * entries.size())).byte(4, 2);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t b = 0; b < 8; ++b) {
            reply.byte(HEADER + ENTRY * i + b, entries[i].lun[b]);
        }
        reply.byte(HEADER + ENTRY * i + 16, entries[i].type);
    }
    RouterReply answer = reply.reply();
    const std::size_t wanted = static_cast<std::size_t>(call.cdb.at(6)) << 24 | static_cast<std::size_t>(call.cdb.at(7)) << 16 |
                               static_cast<std::size_t>(call.cdb.at(8)) << 8 | call.cdb.at(9);
    answer.data.resize(std::min(answer.data.size(), wanted));
    return answer;
}

// A LUN whose bytes 6 and 7 give the device number (byte 7 low six bits - 1) x 256 + byte 6.
inline std::array<std::uint8_t, 8> lunOfDevice(std::uint8_t port, std::uint16_t deviceNumber, std::uint8_t byte3 = 0)
{
    const auto high = static_cast<std::uint8_t>((deviceNumber >> 8) + 1);
    return {port, 0, 0, byte3, 0, 0, static_cast<std::uint8_t>(deviceNumber & 0xFF), high};
}

inline ReveVad::REVEVAD_HOST_DEVICE_INFO pciRecord(std::uint8_t bus, std::uint32_t boardId, std::uint16_t slot = 0x00FF)
{
    ReveVad::REVEVAD_HOST_DEVICE_INFO record{};
    record.busType = ReveVad::BusType::pci;
    record.slotKind = 1;
    record.slotNumber = slot;
    record.boardId = boardId;
    record.pciDomain = 0;
    record.pciBus = bus;
    record.pciDevice = 0;
    record.pciFunction = 0;
    record.bladeSlot = 0x00FF;
    return record;
}

}  // namespace OperationTest
