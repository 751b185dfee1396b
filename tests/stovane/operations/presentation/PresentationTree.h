#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "commands/AccessCode.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"
#include "schema/Initiator.h"
#include "schema/LogicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/StorageSystem.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/schema/SchemaTestDevices.h"
#include "support/ByteFields.h"

// A storage system of a selective-presentation model below a root, with its array controller,
// one good drive and initiators, and a stub that plays the storage system's management
// commands: it answers only a command block or parameter list that carries the code it
// expects, and keeps what each command sent.
namespace PresentationTest {

using TestSupport::putBig;

namespace Controller = Interface::StorageMod::ArrayController;
namespace Initiator = Interface::StorageMod::Initiator;
namespace System = Interface::StorageMod::StorageSystem;
using ReadsTest::Bytes;

inline constexpr IMHandle BOX_HANDLE = 0x4200;
inline constexpr IMHandle CONTROLLER_HANDLE = 0x4201;
inline constexpr std::uint8_t ACCESS_CONTROL_IN = 0x86;
inline constexpr std::uint8_t ACCESS_CONTROL_OUT = 0x87;
inline constexpr std::uint8_t READ_SERVER_NAME = 0xD7;
inline constexpr std::uint8_t WRITE_SERVER_NAME = 0xD6;

inline void publish(Core::AttributeSource& device, const char* name, const std::string& value)
{
    device.PublishAttribute(Core::Attribute(Common::string(name), Core::AttributeValue(value.c_str())));
}

inline std::string text(const Core::AttributeSource& source, const char* name) { return source.GetValueFor(name).c_str(); }

struct PresentationTree {
    explicit PresentationTree(const char* busType = Controller::ATTR_VALUE_BUS_TYPE_FIBRE)
    {
        Schema::StorageSystem::ControllerInfo path;
        path.handle = BOX_HANDLE;
        path.active = true;
        box = SchemaTest::Attach(*root, Common::shared_ptr<Schema::StorageSystem>(new Schema::StorageSystem(
                                            path, 32, 128, Common::string("BOX01"), Common::string("MALVORTH"), Common::string(busType))));
        publish(*box, System::ATTR_NAME_LOGICAL_DRIVE_COUNT, "1");
        controller = SchemaTest::Attach(*box, Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(
                                                  CONTROLLER_HANDLE, 0, 32, 128, Common::string("BOX01-A"))));
        publish(*controller, Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_MALVORTH);
        publish(*controller, Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK);
        publish(*controller, Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT, "1");
        publish(*controller, Controller::ATTR_NAME_BUS_TYPE, busType);
        auto drive = SchemaTest::Attach(*controller, Common::shared_ptr<Schema::PhysicalDrive>(
                                                         new Schema::PhysicalDrive(0x4300, 0, Schema::PhysicalDrive::DRIVE_TYPE_DATA)));
        publish(*drive, Interface::StorageMod::PhysicalDrive::ATTR_NAME_STATUS, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_STATUS_OK);
    }

    Common::shared_ptr<Schema::Initiator> addInitiator(const std::string& id, const char* status = Initiator::ATTR_VALUE_STATUS_ONLINE)
    {
        auto initiator = SchemaTest::Attach(*box, Common::shared_ptr<Schema::Initiator>(new Schema::Initiator(Common::string(id.c_str()))));
        publish(*initiator, Initiator::ATTR_NAME_STATUS, status);
        return initiator;
    }

    Common::shared_ptr<Schema::LogicalDrive> addLogicalDrive(std::uint16_t number)
    {
        const Common::string none;
        return SchemaTest::Attach(*controller, Common::shared_ptr<Schema::LogicalDrive>(
                                                   new Schema::LogicalDrive(number, none, none, none, none, 0, false, none)));
    }

    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<Schema::StorageSystem> box;
    Common::shared_ptr<Schema::ArrayController> controller;
};

// One access-control page of a report: the Fibre Channel port name (16 digits), all logical
// drives or the listed ones.
struct Page {
    std::string portName;
    bool all = false;
    std::vector<std::uint16_t> drives;
};

inline std::uint64_t big(const Bytes& bytes, std::size_t offset, unsigned width)
{
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i)
        value = value << 8 | bytes.at(offset + i);
    return value;
}

constexpr std::size_t REPORT_HEADER = 8;
constexpr std::size_t MANAGE_HEADER = 28;
constexpr std::size_t PAGE_HEADER = 32;
constexpr std::size_t LUN_DESCRIPTOR = 20;
constexpr std::size_t FIBRE_NAME_OFFSET = 16;

// REPORT ACL parameter data: the data length, the generation, the pages.
inline Bytes accessListReply(const std::vector<Page>& pages, std::uint32_t generation = 7)
{
    Bytes reply(REPORT_HEADER);
    for (const Page& page : pages) {
        Bytes bytes(PAGE_HEADER + LUN_DESCRIPTOR * page.drives.size());
        bytes[0] = page.all ? 1 : 0;
        putBig(bytes, 2, 28 + LUN_DESCRIPTOR * page.drives.size(), 2);
        bytes[5] = 1;
        putBig(bytes, 6, 24, 2);
        putBig(bytes, FIBRE_NAME_OFFSET, std::stoull(page.portName, nullptr, 16), 8);
        for (std::size_t i = 0; i < page.drives.size(); ++i) {
            bytes[PAGE_HEADER + LUN_DESCRIPTOR * i + 4] = static_cast<std::uint8_t>(0x40 | (page.drives[i] >> 8));
            bytes[PAGE_HEADER + LUN_DESCRIPTOR * i + 5] = static_cast<std::uint8_t>(page.drives[i]);
        }
        reply.insert(reply.end(), bytes.begin(), bytes.end());
    }
    putBig(reply, 0, reply.size() - 4, 4);
    putBig(reply, 4, generation, 4);
    return reply;
}

// The pages of a MANAGE ACL parameter list, as the test reads them back (Fibre Channel
// identifiers as digits; a text identifier as its characters).
inline std::vector<Page> managedPages(const Bytes& list)
{
    std::vector<Page> pages;
    std::size_t position = MANAGE_HEADER;
    while (position + PAGE_HEADER <= list.size()) {
        const std::size_t length = big(list, position + 2, 2);
        if (length < 28)
            break;
        Page page;
        page.all = list[position] == 1;
        if (list[position + 5] == 1) {
            char digits[17];
            std::snprintf(digits, sizeof digits, "%016llX",
                          static_cast<unsigned long long>(big(list, position + FIBRE_NAME_OFFSET, 8)));
            page.portName = digits;
        } else {
            page.portName = std::string(reinterpret_cast<const char*>(&list[position + 8]));
            page.portName = page.portName.substr(0, 16);
        }
        for (std::size_t lun = 0; lun < (length - 28) / LUN_DESCRIPTOR; ++lun) {
            const std::size_t at = position + PAGE_HEADER + LUN_DESCRIPTOR * lun + 4;
            page.drives.push_back(static_cast<std::uint16_t>(((list[at] & 0x3F) << 8) | list[at + 1]));
        }
        pages.push_back(page);
        position += PAGE_HEADER + LUN_DESCRIPTOR * ((length - 28) / LUN_DESCRIPTOR);
    }
    return pages;
}

inline bool operator==(const Page& a, const Page& b)
{
    return a.portName == b.portName && a.all == b.all && a.drives == b.drives;
}

inline std::ostream& operator<<(std::ostream& out, const Page& page)
{
    out << page.portName << (page.all ? " all" : "");
    for (std::uint16_t drive : page.drives)
        out << " " << drive;
    return out;
}

// The eight code bytes a command carries: in the command block (reports) or at bytes 4-11 of
// its parameter list (maintain, manage, disable).
inline std::string codeOf(const ReadsTest::ScsiSent& sent)
{
    const bool out = sent.cdb.at(0) == ACCESS_CONTROL_OUT;
    const std::uint8_t* code = out ? &sent.data.at(4) : &sent.cdb.at(2);
    return std::string(reinterpret_cast<const char*>(code), strnlen(reinterpret_cast<const char*>(code), 8));
}

// A stub that counts the rescans asked of the storage system's controllers (each a new-disk
// registration, refused here so that the scan after it is not run).
struct RescanCountingStub : ReadsTest::ControllerStub {
    std::uint32_t cacheModSetObjectInfo(IMHandle handle, std::uint32_t, std::uint32_t, void*, std::uint32_t*) override
    {
        rescanned.push_back(handle);
        return 0x80000004;
    }
    std::vector<IMHandle> rescanned;
};

// The storage system's management commands: a command is answered only when its code is the
// expected one; a report answers the reply given for its service action.
struct ManagementStub {
    explicit ManagementStub(ReadsTest::ControllerStub& stub) : m_stub(stub)
    {
        stub.scsi = [this](IMHandle, const Bytes& cdb) -> std::optional<ReadsTest::StubReply> {
            const ReadsTest::ScsiSent& sent = m_stub.scsiSent.back();
            if (cdb.at(0) != ACCESS_CONTROL_IN && cdb.at(0) != ACCESS_CONTROL_OUT)
                return std::nullopt;
            if (codeOf(sent) != expectedCode || refused.count(key(cdb)) != 0)
                return ReadsTest::StubReply::checkCondition(5, 0x24);
            ReadsTest::StubReply reply;
            if (cdb.at(0) == ACCESS_CONTROL_IN && replies.count(cdb.at(1) & 0x1F) != 0)
                reply.data = replies.at(cdb.at(1) & 0x1F);
            return reply;
        };
    }

    static int key(const Bytes& cdb) { return cdb.at(0) << 8 | (cdb.at(1) & 0x1F); }

    // The commands sent, as operation code << 8 | service action, in order.
    std::vector<int> sent() const
    {
        std::vector<int> keys;
        for (const ReadsTest::ScsiSent& s : m_stub.scsiSent)
            keys.push_back(key(s.cdb));
        return keys;
    }
    std::vector<ReadsTest::ScsiSent> sentWith(int wanted) const
    {
        std::vector<ReadsTest::ScsiSent> found;
        for (const ReadsTest::ScsiSent& s : m_stub.scsiSent)
            if (key(s.cdb) == wanted)
                found.push_back(s);
        return found;
    }

    std::string expectedCode = AccessCode::managementCode().c_str();
    std::map<int, Bytes> replies; // by service action of ACCESS CONTROL IN
    std::set<int> refused;        // by key
    ReadsTest::ControllerStub& m_stub;
};

inline constexpr int REPORT_ACL = ACCESS_CONTROL_IN << 8 | 0x00;
inline constexpr int REPORT_HOST_MODES = ACCESS_CONTROL_IN << 8 | 0x18;
inline constexpr int REPORT_HOST_ATTRIBUTES = ACCESS_CONTROL_IN << 8 | 0x19;
inline constexpr int MANAGE_ACL = ACCESS_CONTROL_OUT << 8 | 0x00;
inline constexpr int DISABLE_ACL = ACCESS_CONTROL_OUT << 8 | 0x01;
inline constexpr int MAINTAIN_HOST_ATTRIBUTES = ACCESS_CONTROL_OUT << 8 | 0x19;

} // namespace PresentationTest
