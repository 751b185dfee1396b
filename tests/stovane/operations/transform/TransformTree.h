#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "common/Any.h"
#include "core/Capability.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceOperation.h"
#include "core/FilterReturn.h"
#include "core/PrivateAttributeSource.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/LogicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

// A healthy controller that can transform arrays (status, cache, transformation cache and
// expansion engine all good) with one data array of four SAS drives (0 to 3, 1000 blocks,
// 32 reserved) holding RAID 5 logical drive 0 (blocks 0 to 99 of each drive, strip 16), two
// unassigned SAS drives (4 and 5) and the RAID levels of the controller's information read,
// for the tests of the transformations.
namespace TransformTest {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace PhysicalNames = Interface::StorageMod::PhysicalDrive;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using ReadsTest::publish;

inline constexpr const char* AVAILABLE = "available";
inline constexpr std::uint8_t SENSE_CONFIGURATION = 0x50;
inline constexpr std::uint8_t CHANGE_CONFIGURATION = 0x54;

inline std::string answerOf(const Core::FilterReturn& answer)
{
    if (answer.m_available) {
        return AVAILABLE;
    }
    return answer.GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON).c_str();
}

inline CapabilityPtr textClass(const char* name)
{
    return CapabilityPtr(new CapabilityClass(Core::AttributeValue(name), Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_STRING),
                                             Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_SINGLE),
                                             Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                             Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

inline CapabilityPtr instanceOf(const std::string& value, bool isDefault)
{
    return CapabilityPtr(new CapabilityInstance(Core::AttributeValue(Common::string(value.c_str())), isDefault, false));
}

// One level of the controller's listing with its strip sizes; the default one marked.
struct ListedLevel {
    std::string raid;
    std::vector<std::string> stripes;
    std::string preferred;
};

// The controller's information read: its capability lists the levels and strip sizes.
class RaidListing : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    explicit RaidListing(std::vector<ListedLevel>& levels) : DeviceOperation(0), m_levels(levels) {}

    Core::OperationReturn visit(Schema::ArrayController&) override { return Core::OperationReturn(); }
    CapabilityPtr GetCapability(const Common::shared_ptr<Core::Device>&) override
    {
        const CapabilityPtr root(new Core::Capability);
        const CapabilityPtr raid = textClass(DriveNames::ATTR_NAME_RAID);
        for (const ListedLevel& level : m_levels) {
            const CapabilityPtr instance = instanceOf(level.raid, false);
            const CapabilityPtr stripes = textClass(DriveNames::ATTR_NAME_STRIPE_SIZE);
            for (const std::string& size : level.stripes)
                stripes->PublishCapability(instanceOf(size, size == level.preferred));
            instance->PublishCapability(stripes);
            raid->PublishCapability(instance);
        }
        root->PublishCapability(raid);
        return root;
    }

protected:
    Common::string pNameImpl() const override { return Common::string(ControllerNames::OPERATION_READ_ARRAY_CONTROLLER_INFO); }
    int pTypeImpl() const override { return TYPE_READ; }

private:
    std::vector<ListedLevel>& m_levels;
};

class ListingController : public Schema::ArrayController {
public:
    using Schema::ArrayController::ArrayController;
    Common::shared_ptr<Core::DeviceOperation> GetOperation(const Common::string& name) override
    {
        return name == ControllerNames::OPERATION_READ_ARRAY_CONTROLLER_INFO ? listing : Common::shared_ptr<Core::DeviceOperation>();
    }
    Common::shared_ptr<Core::DeviceOperation> listing;
};

inline void publishPrivate(Core::PrivateAttributeSource& device, const char* name, const char* value)
{
    device.PublishPrivateAttribute(Core::PrivateAttribute(Common::string(name), Common::Any(Common::string(value))));
}

struct TransformTree {
    explicit TransformTree(std::uint16_t maxPhysicalDrives = 128, std::vector<std::uint32_t> members = {0, 1, 2, 3})
        : dataDrives(std::move(members))
    {
        controller = SchemaTest::Attach(*root, Common::shared_ptr<ListingController>(new ListingController(
                                                   ReadsTest::CONTROLLER_HANDLE, 0, 32, maxPhysicalDrives, "slot 1")));
        controller->listing = Common::shared_ptr<Core::DeviceOperation>(new RaidListing(levels));
        publish(*controller, ControllerNames::ATTR_NAME_STATUS, ControllerNames::ATTR_VALUE_STATUS_OK);
        publish(*controller, ControllerNames::ATTR_NAME_CACHE_STATUS, ControllerNames::ATTR_VALUE_CACHE_STATUS_OK);
        publish(*controller, ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "4096");
        publishPrivate(*controller, ControllerNames::ATTR_NAME_ACE_SUPPORTED, ControllerNames::ATTR_VALUE_ACE_SUPPORTED_TRUE);
        array = addArray(0, dataDrives, {0});
        for (std::uint32_t number : dataDrives)
            addDrive(static_cast<std::uint16_t>(number), Schema::PhysicalDrive::DRIVE_TYPE_DATA);
        addDrive(4, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
        addDrive(5, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
        logicalDrive = addLogicalDrive(0, 0, 100);
    }
    TransformTree(const TransformTree&) = delete;
    TransformTree& operator=(const TransformTree&) = delete;

    Common::shared_ptr<Schema::Array> addArray(std::uint16_t number, const std::vector<std::uint32_t>& members,
                                               const std::vector<std::uint32_t>& logicalDrives,
                                               std::uint32_t spareRebuildMode = Schema::Array::SPARE_REBUILD_MODE_DEDICATED)
    {
        const std::uint32_t mapBytes = controller->getMaxPhysicalDrives() <= 128 ? 16 : (controller->getMaxPhysicalDrives() + 7U) / 8U;
        const auto map = [mapBytes](const std::vector<std::uint32_t>& set) { return PhysicalDriveMap(ReadsTest::DriveBits(mapBytes, set)); };
        auto made = SchemaTest::Attach(*controller, Common::shared_ptr<Schema::Array>(new Schema::Array(
                                                        number, LogicalDriveMap(ReadsTest::DriveBits(4, logicalDrives)), map(members),
                                                        map({}), map({}), map({}), map({}), {}, spareRebuildMode, false)));
        publish(*made, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
        publish(*made, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK);
        publish(*made, ArrayNames::ATTR_NAME_INTERFACE, "SAS");
        publish(*made, ArrayNames::ATTR_NAME_FREE_BLOCKS, "3472");
        publish(*made, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "1000");
        publish(*made, ArrayNames::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, "32");
        return made;
    }

    Common::shared_ptr<Schema::PhysicalDrive> addDrive(std::uint16_t number, std::uint32_t driveType, const char* blocks = "1000")
    {
        auto drive = SchemaTest::Attach(*controller, Common::shared_ptr<Schema::PhysicalDrive>(
                                                         new Schema::PhysicalDrive(0x6000 + number, number, driveType)));
        publish(*drive, DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueId(number).c_str());
        publish(*drive, PhysicalNames::ATTR_NAME_INTERFACE, "SAS");
        publish(*drive, PhysicalNames::ATTR_NAME_STATUS, PhysicalNames::ATTR_VALUE_STATUS_OK);
        publish(*drive, PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, blocks);
        publish(*drive, PhysicalNames::ATTR_NAME_RIS_BLOCKS, "32");
        publish(*drive, PhysicalNames::ATTR_NAME_NATIVE_BLOCK_SIZE, "512");
        drives.push_back(drive);
        return drive;
    }

    // A RAID 5 data logical drive of strip 16 over the array's drives, and its record as the
    // controller answers it.
    Common::shared_ptr<Schema::LogicalDrive> addLogicalDrive(std::uint16_t number, std::uint64_t offset, std::uint64_t blocksPerDrive)
    {
        auto drive = SchemaTest::Attach(*array, Common::shared_ptr<Schema::LogicalDrive>(
                                                    new Schema::LogicalDrive(number, "0", "0", "0", "0", 0x4200 + number, false, "")));
        const std::uint64_t useable = blocksPerDrive * (dataDrives.size() - 1);
        publish(*drive, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA);
        publish(*drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK);
        publish(*drive, DriveNames::ATTR_NAME_DRIVE_NUMBER, std::to_string(number).c_str());
        publish(*drive, DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_5);
        publish(*drive, DriveNames::ATTR_NAME_DATA_OFFSET, std::to_string(offset).c_str());
        publish(*drive, DriveNames::ATTR_NAME_BLOCKS_PER_DRIVE, std::to_string(blocksPerDrive).c_str());
        publish(*drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, std::to_string(useable).c_str());
        publish(*drive, DriveNames::ATTR_NAME_TOTAL_BLOCKS, std::to_string(useable).c_str());
        publish(*drive, DriveNames::ATTR_NAME_STRIPE_SIZE, "16");
        publish(*drive, DriveNames::ATTR_NAME_SECTORS, "32");
        LOGICAL_DRIVE_CONFIG record{};
        record.dwSignature = 0x5AFE0000U + number;
        record.dwDataOffset = static_cast<std::uint32_t>(offset);
        record.dwBlocksPerDrive = static_cast<std::uint32_t>(blocksPerDrive);
        record.wFaultToleranceMode = 3;
        record.wDistribution = 16;
        record.dwTotalStructureLength = sizeof record;
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, ReadsTest::bytesOf(record), number);
        return drive;
    }

    static std::string uniqueId(std::uint16_t number) { return "PD" + std::to_string(number); }

    std::vector<ReadsTest::TolkSent> writes() const { return stub.sentWith(CHANGE_CONFIGURATION); }

    static LOGICAL_DRIVE_CONFIG recordOf(const ReadsTest::TolkSent& sent)
    {
        LOGICAL_DRIVE_CONFIG record{};
        std::memcpy(&record, sent.data.data(), std::min(sizeof record, sent.data.size()));
        return record;
    }

    ReadsTest::ControllerStub stub;
    std::vector<ListedLevel> levels{{DriveNames::ATTR_VALUE_RAID_0, {"16", "32"}, "32"},
                                    {DriveNames::ATTR_VALUE_RAID_5, {"16", "32", "64"}, "32"},
                                    {DriveNames::ATTR_VALUE_RAID_6, {"16", "32"}, "16"}};
    std::vector<std::uint32_t> dataDrives;
    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<ListingController> controller;
    Common::shared_ptr<Schema::Array> array;
    std::vector<Common::shared_ptr<Schema::PhysicalDrive>> drives;
    Common::shared_ptr<Schema::LogicalDrive> logicalDrive;
};

// A capability tree in one line: each class as "name{...}", each instance as its value,
// "*" when it is the default and "=" when it is the current one, then its own classes.
inline std::string render(const CapabilityPtr& node);

inline std::string renderChildren(const CapabilityPtr& node, const std::string& argument)
{
    std::string out;
    for (auto child = node->BeginCapability(); child != node->EndCapability(); ++child) {
        if (!out.empty())
            out += " ";
        if ((*child)->HasAttribute(Cap::ATTR_NAME_ATTRIBUTE_NAME)) {
            out += render(*child);
            continue;
        }
        out += (*child)->GetValueFor(argument.c_str()).c_str();
        if ((*child)->HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE))
            out += "*";
        if ((*child)->HasAttributeAndIs(Cap::ATTR_NAME_CURRENT_VALUE, Cap::ATTR_VALUE_CURRENT_VALUE_TRUE))
            out += "=";
        const std::string below = renderChildren(*child, argument);
        if (!below.empty())
            out += " " + below;
    }
    return out;
}

inline std::string render(const CapabilityPtr& node)
{
    if (!node->HasAttribute(Cap::ATTR_NAME_ATTRIBUTE_NAME))
        return renderChildren(node, "");
    const std::string argument = node->GetValueFor(Cap::ATTR_NAME_ATTRIBUTE_NAME).c_str();
    std::string out = argument + "{";
    if (node->HasAttribute(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM)) {
        out += std::string(node->GetValueFor(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM).c_str()) + ".." +
               node->GetValueFor(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM).c_str() + " ";
    }
    return out + renderChildren(node, argument) + "}";
}

}  // namespace TransformTest
