#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "commands/DriveMap.h"
#include "common/PrintfText.h"
#include "interface/EnclosureMaintenanceNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/maintenance/WriteSetStorageEnclosureSerialNumber.h"
#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/StorageEnclosure.h"
#include "schema/StorageSystem.h"
#include "tests/stovane/common/FakeSynchronizationClock.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"

// The serial number of a storage system's enclosure: the chassis record read, changed and
// written back through the storage system's enclosure pass-through, and the enclosures and
// drive-cage configurations on which the write is offered.
namespace {

namespace Cage = Interface::StorageMod::DriveCage;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace MAVEReason = Interface::MAVEMod::UnavailableOperationReason;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::MAVEMod::OperationReturn;
using ReadsTest::Bytes;
using ReadsTest::ControllerStub;
using ReadsTest::StubReply;

constexpr IMHandle BOX_HANDLE = 0x4200;
constexpr std::uint8_t TARGET = 0x25;
constexpr std::uint8_t PASS_THROUGH = 0xC5;
constexpr std::uint8_t READ_6 = 0x08;
constexpr std::uint8_t WRITE_6 = 0x0A;
constexpr std::uint8_t REVISION_REGION = 0x90;
constexpr std::uint8_t SERIAL_REGION = 0x93;
const char* const SINGLE_CAGE = "KELMORAN 7RZA   ";

// A storage system with one enclosure, whose processor keeps a chassis record and reports an
// auto-revision number; the stub answers the pass-through as that processor would.
struct EnclosureTree {
    EnclosureTree()
    {
        Schema::StorageSystem::ControllerInfo path;
        path.handle = BOX_HANDLE;
        path.active = true;
        box = SchemaTest::Attach(*root, Common::shared_ptr<Schema::StorageSystem>(new Schema::StorageSystem(
                                            path, 32, 128, Common::string("BOX01"), Common::string("MALVORTH"), Common::string("Fibre Channel"))));
        enclosure = addEnclosure(*box, TARGET);
        for (std::size_t i = 0; i < record.size(); ++i)
            record[i] = static_cast<std::uint8_t>(0xA0 + i);
        stub.scsi = [this](IMHandle, const Bytes& cdb) { return answer(cdb); };
    }

    static Common::shared_ptr<Schema::StorageEnclosure> addEnclosure(Core::Device& parent, std::uint8_t target, const char* serial = "")
    {
        auto added = SchemaTest::Attach(parent, Common::shared_ptr<Schema::StorageEnclosure>(
                                                     new Schema::StorageEnclosure(1, Common::string(serial), Common::printfText("K%u", target), &target)));
        return added;
    }
    void addCage(Core::Device& parent, const char* productId)
    {
        ++cages;
        auto cage = SchemaTest::Attach(parent, Common::shared_ptr<Schema::DriveCage>(new Schema::DriveCage(cages, 1, "1E", PhysicalDriveMap())));
        ReadsTest::publish(*cage, Cage::ATTR_NAME_PRODUCT_ID, productId);
    }

    std::optional<StubReply> answer(const Bytes& cdb)
    {
        if (cdb.size() < 7 || cdb[0] != PASS_THROUGH || cdb[1] != TARGET)
            return StubReply::checkCondition(5, 0x25);
        const std::uint8_t opcode = cdb[3];
        const std::uint8_t region = cdb[6];
        StubReply reply;
        if (opcode == READ_6 && region == REVISION_REGION) {
            const std::uint8_t offset = stub.scsiSent[stub.scsiSent.size() - 2].data[3];
            // The request header, then four bytes of the processor's memory from the offset.
            reply.data = {0x90, 0x02, 0xAC};
            for (std::uint8_t i = 0; i < 4; ++i)
                reply.data.push_back(memoryByte(offset + i));
            reply.data.push_back(0);
        } else if (opcode == READ_6 && region == SERIAL_REGION) {
            if (failRead-- == 1)
                return StubReply::checkCondition(4, 0x44);
            reply.data.assign(record.begin(), record.end());
        } else if (opcode == WRITE_6 && region == SERIAL_REGION) {
            if (failWrite)
                return StubReply::checkCondition(4, 0x44);
            const Bytes& written = stub.scsiSent.back().data;
            std::copy(written.begin(), written.end(), record.begin());
        }
        return reply;
    }
    std::uint8_t memoryByte(unsigned at) const
    {
        return at == 40 ? 0x73 : at == 43 ? autoRevision : 0;
    }

    Common::shared_ptr<Core::Device> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<Schema::StorageSystem> box;
    Common::shared_ptr<Schema::StorageEnclosure> enclosure;
    std::array<std::uint8_t, 32> record{};
    std::uint8_t autoRevision = 2;
    int failRead = 0;
    std::uint8_t cages = 0;
    bool failWrite = false;
    FakeSynchronizationClock clock;
    ControllerStub stub;
};

Core::OperationReturn write(Schema::StorageEnclosure& enclosure, const char* serialNumber)
{
    Operations::WriteSetStorageEnclosureSerialNumber operation;
    if (serialNumber != nullptr)
        operation.SetArgument({Core::DeviceOperation::ACTION_SET,
                               Core::Attribute(Enclosure::ATTR_NAME_SERIAL_NUMBER, Core::AttributeValue(serialNumber))});
    return operation.visit(enclosure);
}

std::string availability(const Common::shared_ptr<Core::Device>& device)
{
    Operations::WriteSetStorageEnclosureSerialNumber operation;
    const Core::FilterReturn answer = operation.GetFilter()->Apply(device);
    return answer.m_available ? "available" : answer.GetValueFor(MAVEReason::ATTR_NAME_UNAVAILABLE_REASON).c_str();
}

std::string serialField(const std::array<std::uint8_t, 32>& record)
{
    return std::string(record.begin() + 2, record.begin() + 26);
}

TEST(EnclosureSerialNumberWrite, TheNumberFillsTheFieldInUpperCaseAndTheRestIsKept)
{
    const struct {
        const char* argument;
        std::string field;
    } cases[] = {
        {"ABCDE12345", std::string("ABCDE12345") + std::string(14, '\0')},
        {"abcde123456", std::string("ABCDE123456 ") + std::string(12, '\0')},
        {"2s6520b123ef", std::string("2S6520B123EF") + std::string(12, '\0')},
    };
    for (const auto& item : cases) {
        EnclosureTree tree;
        const std::array<std::uint8_t, 32> before = tree.record;
        EXPECT_TRUE(write(*tree.enclosure, item.argument).IsSuccess()) << item.argument;
        EXPECT_EQ(serialField(tree.record), item.field) << item.argument;
        EXPECT_TRUE(std::equal(before.begin(), before.begin() + 2, tree.record.begin())) << item.argument;
        EXPECT_TRUE(std::equal(before.begin() + 26, before.end(), tree.record.begin() + 26)) << item.argument;
        // Read, write, then the ready polls and the read-back.
        ASSERT_GE(tree.stub.scsiSent.size(), 3U);
        EXPECT_EQ(tree.stub.scsiSent.front().cdb[3], READ_6);
        EXPECT_EQ(tree.stub.scsiSent[1].cdb[3], WRITE_6);
        EXPECT_EQ(tree.stub.scsiSent.back().cdb[3], READ_6);
        EXPECT_EQ(tree.stub.scsiSent.back().cdb[6], SERIAL_REGION);
        // The enclosure shows its old number until it is read again.
        EXPECT_EQ(tree.enclosure->GetValueFor(Enclosure::ATTR_NAME_SERIAL_NUMBER), "");
    }
}

TEST(EnclosureSerialNumberWrite, ABadOrMissingNumberSendsNothing)
{
    const struct {
        const char* argument;
        const char* status;
    } cases[] = {
        {nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
        {"", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"ABCDE1234", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"ABCDE12345678", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"ABCDE 12345", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"ABCDE-12345", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"ABCDE12345\xC3\x84", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
    };
    for (const auto& item : cases) {
        EnclosureTree tree;
        const Core::OperationReturn result = write(*tree.enclosure, item.argument);
        EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_STATUS), item.status) << (item.argument ? item.argument : "none");
        EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_ARGUMENT_NAME), "ATTR_NAME_SERIAL_NUMBER");
        EXPECT_TRUE(tree.stub.scsiSent.empty());
    }
}

TEST(EnclosureSerialNumberWrite, AFailedCommandEndsTheRun)
{
    {
        EnclosureTree tree;
        tree.failRead = 1;
        const std::array<std::uint8_t, 32> before = tree.record;
        EXPECT_FALSE(write(*tree.enclosure, "ABCDE12345").IsSuccess());
        EXPECT_EQ(tree.stub.scsiSent.size(), 1U);
        EXPECT_EQ(tree.record, before);
    }
    {
        EnclosureTree tree;
        tree.failWrite = true;
        const Core::OperationReturn result = write(*tree.enclosure, "ABCDE12345");
        EXPECT_FALSE(result.IsSuccess());
        EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_SCSI_SENSE_KEY), "4");
        // No read-back after the refused write.
        EXPECT_EQ(tree.stub.scsiSent.size(), 2U);
    }
    {
        EnclosureTree tree;
        tree.failRead = 2;
        EXPECT_FALSE(write(*tree.enclosure, "ABCDE12345").IsSuccess());
        EXPECT_EQ(serialField(tree.record).substr(0, 10), "ABCDE12345");
    }
}

TEST(EnclosureSerialNumberWrite, AnEnclosureOutsideAStorageSystemSendsNothing)
{
    ControllerStub stub;
    const Common::shared_ptr<Core::Device> root = SchemaTest::Make<SchemaTest::Plain>("root");
    auto controller = SchemaTest::Attach(*root, Common::shared_ptr<Schema::ArrayController>(
                                                    new Schema::ArrayController(ReadsTest::CONTROLLER_HANDLE, 0, 32, 128, "slot 1")));
    auto enclosure = EnclosureTree::addEnclosure(*controller, TARGET);
    EXPECT_TRUE(write(*enclosure, "ABCDE12345").IsSuccess());
    EXPECT_TRUE(stub.scsiSent.empty());
    EXPECT_EQ(availability(enclosure), MAVEReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
}

TEST(EnclosureSerialNumberWrite, IsOfferedOnASupportedCageConfigurationWithNewEnoughFirmware)
{
    const std::string cageNotFound = Reason::ATTR_VALUE_UNAVAILABLE_REASON_SUPPORTED_DRIVE_CAGE_NOT_FOUND;
    const std::string notChangeable = Reason::ATTR_VALUE_UNAVAILABLE_REASON_SERIAL_NUMBER_NOT_CHANGEABLE;
    enum Layout { single, singleElsewhere, twoSingles, singleAndFirst, pair, pairBothForms, firstElsewhere, none };
    const struct {
        const char* name;
        Layout layout;
        std::uint8_t autoRevision;
        const char* serial;
        std::string answer;
    } cases[] = {
        {"single cage, revision 2", single, 2, "", "available"},
        {"single cage, revision 1", single, 1, "", cageNotFound},
        {"single cage, revision 0", single, 0, "", cageNotFound},
        {"single cage in another enclosure", singleElsewhere, 2, "", "available"},
        {"two single cages", twoSingles, 2, "", cageNotFound},
        {"single cage with a first cage", singleAndFirst, 2, "", cageNotFound},
        {"two-cage model", pair, 2, "", "available"},
        {"first cage in both forms", pairBothForms, 2, "", cageNotFound},
        {"first cage in another enclosure", firstElsewhere, 2, "", cageNotFound},
        {"no supported cage", none, 2, "", cageNotFound},
        {"ten-character serial number", single, 2, "ABCDE12345", "available"},
        {"twelve-character serial number", single, 2, "ABCDE1234567", "available"},
        {"nine-character serial number", single, 2, "ABCDE1234", notChangeable},
        {"thirteen-character serial number", single, 2, "ABCDE12345678", notChangeable},
    };
    for (const auto& item : cases) {
        EnclosureTree tree;
        tree.autoRevision = item.autoRevision;
        ReadsTest::publish(*tree.enclosure, Enclosure::ATTR_NAME_SERIAL_NUMBER, item.serial);
        auto other = EnclosureTree::addEnclosure(*tree.box, 0x26);
        switch (item.layout) {
        case single:
            tree.addCage(*tree.enclosure, SINGLE_CAGE);
            break;
        case singleElsewhere:
            tree.addCage(*other, SINGLE_CAGE);
            break;
        case twoSingles:
            tree.addCage(*tree.enclosure, SINGLE_CAGE);
            tree.addCage(*other, SINGLE_CAGE);
            break;
        case singleAndFirst:
            tree.addCage(*tree.enclosure, SINGLE_CAGE);
            tree.addCage(*other, "KELMORAN 3MW8 UX");
            break;
        case pair:
            tree.addCage(*tree.enclosure, "KELMORAN 3MW8*UX");
            tree.addCage(*tree.enclosure, "KELMORAN 3MW8 UY");
            break;
        case pairBothForms:
            tree.addCage(*tree.enclosure, "KELMORAN 3MW8 UX");
            tree.addCage(*tree.enclosure, "KELMORAN 3MW8*UX");
            tree.addCage(*tree.enclosure, "KELMORAN 3MW8 UY");
            break;
        case firstElsewhere:
            tree.addCage(*other, "KELMORAN 3MW8 UX");
            tree.addCage(*tree.enclosure, "KELMORAN 3MW8 UY");
            break;
        case none:
            tree.addCage(*tree.enclosure, "KELMORAN 7RZA");
            break;
        }
        EXPECT_EQ(availability(tree.enclosure), item.answer) << item.name;
    }
}

TEST(EnclosureSerialNumberWrite, AnEnclosureWithoutASerialNumberIsNotChangeable)
{
    EnclosureTree tree;
    tree.addCage(*tree.enclosure, SINGLE_CAGE);
    tree.enclosure->UnpublishAttribute(Enclosure::ATTR_NAME_SERIAL_NUMBER);
    EXPECT_EQ(availability(tree.enclosure), Reason::ATTR_VALUE_UNAVAILABLE_REASON_SERIAL_NUMBER_NOT_CHANGEABLE);
}

} // namespace
