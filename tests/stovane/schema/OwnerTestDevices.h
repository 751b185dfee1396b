#pragma once

#include <cstdint>
#include <initializer_list>

#include "SchemaTestDevices.h"
#include "commands/DriveMap.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceComposite.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ModRoot.h"
#include "schema/SchemaDevice.h"

// Controller-level stand-ins and drive maps for the tests of the device classes that
// belong to a controller.
namespace OwnerTest {

// A device of a chosen type whose unique ID is a fixed text: an array controller, a storage
// system or any device between them and the device under test.
class StandIn : public Schema::SchemaDevice<StandIn, Core::DeviceComposite, 1> {
public:
    StandIn(const Common::string& type, const Common::string& id) : m_id(id)
    {
        PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, type));
    }

    bool IsSameKey(const StandIn& other) const { return m_id == other.m_id; }
    Common::string pUniqueIDImpl() const override { return m_id; }

private:
    Common::string m_id;
};

inline constexpr const char* ARRAY_CONTROLLER = Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
inline constexpr const char* STORAGE_SYSTEM = Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
inline constexpr const char* ENCLOSURE = Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE;
inline constexpr const char* LOGICAL_DRIVE = Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;

// A tree root with a chain of stand-ins below it, top first; the last is where the device
// under test hangs.
class Tree {
public:
    struct Level {
        const char* type;
        const char* id;
    };

    explicit Tree(std::initializer_list<Level> levels) : m_root((new Schema::ModRoot)->GetSharedPtr())
    {
        Core::Device* parent = m_root.get();
        for (const Level& level : levels) {
            Common::shared_ptr<StandIn> device(new StandIn(level.type, level.id));
            parent->PublishDevice(device);
            parent = device.get();
            m_bottom = device;
        }
    }

    Core::Device& bottom() { return *m_bottom; }

    // Hangs the device below the bottom level the way discovery does; answers the child that
    // the bottom level now holds for it (the device, or the existing twin it merged into).
    template <class X>
    Common::shared_ptr<Core::Device> attach(const Common::shared_ptr<X>& device)
    {
        if (m_bottom->PublishDevice(device)) {
            return device;
        }
        for (auto child = m_bottom->BeginChild(); child != m_bottom->EndChild(); ++child) {
            if (device->IsSameDevice(child->get())) {
                return *child;
            }
        }
        return Common::shared_ptr<Core::Device>();
    }

private:
    Common::shared_ptr<Core::Device> m_root;
    Common::shared_ptr<StandIn> m_bottom;
};

// A bit map of the given byte size with the given drives set.
class TestDriveMap : public DriveMap {
public:
    TestDriveMap(std::uint32_t byteCount, std::initializer_list<std::uint32_t> drives)
    {
        bind(0, byteCount, 0, 0);
        allocate();
        for (std::uint32_t drive : drives) {
            setDrive(drive);
        }
    }
};

inline PhysicalDriveMap PhysicalMap(std::uint32_t byteCount, std::initializer_list<std::uint32_t> drives = {})
{
    return PhysicalDriveMap(TestDriveMap(byteCount, drives));
}

inline LogicalDriveMap LogicalMap(std::uint32_t byteCount, std::initializer_list<std::uint32_t> drives = {})
{
    return LogicalDriveMap(TestDriveMap(byteCount, drives));
}

// The places a device below a controller finds its owner from: right below the controller,
// below a cage under it (the cage takes no part), and below a controller of a storage system
// (the storage system owns it). ownerId is the owner's unique id the device's id starts with.
struct OwnerPlacement {
    const char* name;
    Tree (*tree)();
    const char* ownerId;
};

inline Tree BelowController() { return Tree({{ARRAY_CONTROLLER, "AC:1"}}); }
inline Tree BelowCage() { return Tree({{ARRAY_CONTROLLER, "AC:1"}, {ENCLOSURE, "CAGE"}}); }
inline Tree BelowStorageSystem() { return Tree({{STORAGE_SYSTEM, "SS:9"}, {ARRAY_CONTROLLER, "AC:1"}}); }

inline const OwnerPlacement OWNER_PLACEMENTS[] = {
    {"BelowController", BelowController, "AC:1"},
    {"CageTakesNoPart", BelowCage, "AC:1"},
    {"StorageSystemFirst", BelowStorageSystem, "SS:9"},
};

}  // namespace OwnerTest

template <>
inline DeviceOperationList DeviceOperationRegistry<OwnerTest::StandIn>::sm_operations{};
