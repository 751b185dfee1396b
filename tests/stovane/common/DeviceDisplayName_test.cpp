#include "common/DeviceDisplayName.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FakeStringMapper.h"
#include "interface/MAVEModNames.h"
#include "interface/PresentationModNames.h"
#include "interface/StorageModNames.h"

namespace {

using Common::getControllerDisplayName;

namespace ArrayController = Interface::StorageMod::ArrayController;
namespace StorageSystem = Interface::StorageMod::StorageSystem;

using Attributes = std::map<std::string, std::string>;

const char* const TYPE = Interface::MAVEMod::Device::ATTR_NAME_TYPE;
const char* const CONTROLLER_TYPE = ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
const char* const MODEL = ArrayController::ATTR_NAME_CONTROLLER_NAME;
const char* const SLOT = ArrayController::ATTR_NAME_SLOT;
const char* const BLADE = ArrayController::ATTR_NAME_BLADE_SLOT;
const char* const MARKETING = Interface::PresentationMod::ArrayController::ATTR_NAME_MARKETING_NAME;

class FakeTree;

// A device of a small in-memory tree, with the queries the display name makes of a device.
class FakeDevice {
public:
    FakeDevice(FakeTree& tree, int parent, Attributes attributes)
        : tree_(tree), parent_(parent), attributes_(std::move(attributes))
    {
    }
    virtual ~FakeDevice() = default;

    bool HasAttribute(const Common::string& name) { return attributes_.count(std::string(name.view())) != 0; }
    Common::string GetValueFor(const Common::string& name)
    {
        const auto found = attributes_.find(std::string(name.view()));
        return found == attributes_.end() ? Common::string() : Common::string(std::string_view(found->second));
    }
    bool HasParent() { return parent_ >= 0; }
    Common::shared_ptr<FakeDevice> GetParent();

    int parent() const { return parent_; }
    const Attributes& attributes() const { return attributes_; }
    const FakeTree& tree() const { return tree_; }

private:
    FakeTree& tree_;
    int parent_;
    Attributes attributes_;
};

using DevicePtr = Common::shared_ptr<FakeDevice>;

// Owns every device; children are found by their parent's index, in the order they were added.
class FakeTree {
public:
    FakeTree() { root = add(-1, {{TYPE, "ATTR_VALUE_TYPE_ROOT"}}); }

    DevicePtr add(const DevicePtr& parent, Attributes attributes) { return add(indexOf(parent), std::move(attributes)); }
    DevicePtr at(int index) const { return index < 0 ? DevicePtr() : devices_[static_cast<std::size_t>(index)]; }

    int indexOf(const DevicePtr& device) const
    {
        for (std::size_t i = 0; i < devices_.size(); ++i) {
            if (devices_[i].get() == device.get()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    std::vector<DevicePtr> childrenOf(const DevicePtr& device) const
    {
        std::vector<DevicePtr> children;
        const int index = indexOf(device);
        for (const DevicePtr& candidate : devices_) {
            if (candidate->parent() == index) {
                children.push_back(candidate);
            }
        }
        return children;
    }

    DevicePtr root;

private:
    DevicePtr add(int parent, Attributes attributes)
    {
        devices_.push_back(DevicePtr(new FakeDevice(*this, parent, std::move(attributes))));
        return devices_.back();
    }

    std::vector<DevicePtr> devices_;
};

DevicePtr FakeDevice::GetParent()
{
    return tree_.at(parent_);
}

struct FakeAttributeValue {
    FakeAttributeValue() = default;
    explicit FakeAttributeValue(const Common::string& value) : text(value.view()) {}
    std::string text;
};

// Depth-first search from the start device by exact attribute values.
class FakeFinder {
public:
    explicit FakeFinder(const DevicePtr& start) : start_(start) {}

    void AddCriterion(const Common::pair<Common::string, FakeAttributeValue>& criterion)
    {
        criteria_[std::string(criterion.first.view())] = criterion.second.text;
    }

    DevicePtr FindFirst(int direction)
    {
        EXPECT_EQ(direction, 2) << "searches go downwards";
        EXPECT_EQ(criteria_, (Attributes{{TYPE, CONTROLLER_TYPE}}));
        return firstMatch(start_);
    }

private:
    bool matches(const DevicePtr& device) const
    {
        for (const auto& [name, value] : criteria_) {
            const auto found = device->attributes().find(name);
            if (found == device->attributes().end() || found->second != value) {
                return false;
            }
        }
        return true;
    }

    DevicePtr firstMatch(const DevicePtr& device) const
    {
        if (matches(device)) {
            return device;
        }
        for (const DevicePtr& child : device->tree().childrenOf(device)) {
            const DevicePtr found = firstMatch(child);
            if (found.get() != nullptr) {
                return found;
            }
        }
        return DevicePtr();
    }

    DevicePtr start_;
    Attributes criteria_;
};

struct FakeDeviceModel {
    using DevicePtr = ::DevicePtr;
    using AttributeValue = FakeAttributeValue;
    using Finder = FakeFinder;
};

constexpr char MODEL_KEY[] = "MODEL_P400";
constexpr char MODEL_TEXT[] = "Vantis P400";

class DeviceDisplayNameTest : public testing::Test {
protected:
    std::string mappedName(const DevicePtr& device) const
    {
        return std::string(getControllerDisplayName<FakeDeviceModel>(device, shellMapper).view());
    }

    std::string plainName(const DevicePtr& device) const
    {
        return std::string(getControllerDisplayName<FakeDeviceModel>(device, noMapper).view());
    }

    // An array controller below the root with the given attributes besides its type and model.
    DevicePtr controller(Attributes attributes)
    {
        attributes.emplace(TYPE, CONTROLLER_TYPE);
        attributes.emplace(MODEL, MODEL_KEY);
        return tree.add(tree.root, std::move(attributes));
    }

    DevicePtr storageSystem(Attributes attributes)
    {
        attributes.emplace(TYPE, StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
        attributes.emplace(StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME, "SS_MSA");
        return tree.add(tree.root, std::move(attributes));
    }

    FakeTree tree;
    Common::shared_ptr<QVYUDCOMMON::StringMapper> shellMapper = FakeStringMapper::make({
        {Common::string(MODEL_KEY), Common::string(MODEL_TEXT)},
        {Common::string("SS_MSA"), Common::string("MSA Storage")},
        {Common::string("STR_CONTROLLER_NAME_BOX"), Common::string("<0ssName> in <1boxName>")},
        {Common::string("STR_CONTROLLER_NAME_SLOT"), Common::string("<0ctrlName> in Slot <1SlotNumber>")},
        {Common::string("STR_CONTROLLER_NAME_UNKNOWN_SLOT"), Common::string("<0ctrlName> in Unknown Slot")},
        {Common::string("STR_CONTROLLER_NAME_EMBEDDED_SLOT"),
         Common::string("<0ctrlName> in Slot <1SlotNumber> (Embedded)")},
        {Common::string("STR_CONTROLLER_NAME_BLADE_SLOT"),
         Common::string("<0ctrlName> in Blade Bay <1BayNumber> : Slot <2SlotNumber>")},
        {Common::string("STR_CONTROLLER_NAME_BLADE_EMBEDDED_SLOT"),
         Common::string("<0ctrlName> in Blade Bay <1BayNumber> : Embedded Slot")},
        {Common::string("STR_NON_VANTIS_CONTROLLER_NAME"), Common::string("Non Vantis Controller: <0ctrlDesc>")},
    });
    Common::shared_ptr<QVYUDCOMMON::StringMapper> noMapper;
};

const Attributes LOCATION = {
    {ArrayController::ATTR_NAME_CABINET, "1"}, {ArrayController::ATTR_NAME_CELL, "2"},
    {ArrayController::ATTR_NAME_IO_CABINET, "3"}, {ArrayController::ATTR_NAME_IO_BAY, "4"},
    {ArrayController::ATTR_NAME_IO_CHASSIS, "5"},
};

Attributes with(Attributes attributes, const Attributes& more)
{
    attributes.insert(more.begin(), more.end());
    return attributes;
}

struct ControllerCase {
    const char* what;
    Attributes attributes;
    const char* mapped;
    const char* plain;
};

TEST_F(DeviceDisplayNameTest, NamesAControllerAndEveryDeviceBelowItBySlot)
{
    Attributes fourOfFive = LOCATION;
    fourOfFive.erase(ArrayController::ATTR_NAME_IO_BAY);
    const ControllerCase cases[] = {
        {"slot", {{SLOT, "3"}}, "Vantis P400 in Slot 3", "Vantis Controller in slot 3"},
        {"embedded", {{SLOT, "0"}}, "Vantis P400 in Slot 0 (Embedded)", "Vantis Controller in Embedded Slot"},
        {"embedded in blade", {{SLOT, "0"}, {BLADE, "4"}}, "Vantis P400 in Blade Bay 4 : Embedded Slot",
         "Vantis Controller in Embedded Slot"},
        {"embedded, blade 0", {{SLOT, "0"}, {BLADE, "0"}}, "Vantis P400 in Slot 0 (Embedded)",
         "Vantis Controller in Embedded Slot"},
        {"slot in blade", {{SLOT, "2"}, {BLADE, "4"}}, "Vantis P400 in Blade Bay 4 : Slot 2",
         "Vantis Controller in slot 2"},
        {"unknown slot", {{SLOT, ArrayController::ATTR_VALUE_SLOT_UNKNOWN}}, "Vantis P400 in Unknown Slot",
         "Vantis Controller in Unknown Slot"},
        {"located", with({{SLOT, "3"}}, LOCATION), "Vantis P400 in Slot 3 (1,2,3,4,5)",
         "Vantis Controller in slot 3 (1,2,3,4,5)"},
        {"partly located", with({{SLOT, "3"}}, fourOfFive), "Vantis P400 in Slot 3", "Vantis Controller in slot 3"},
        {"marketed", {{SLOT, "3"}, {MARKETING, "Smart P400"}}, "Vantis P400 in Slot 3", "Smart P400 in slot 3"},
        {"no slot", {}, "Unknown Controller", "Vantis Controller"},
        {"unknown model", {{SLOT, "3"}, {MODEL, "MODEL_UNKNOWN"}}, "Unknown Controller",
         "Vantis Controller in slot 3"},
    };
    for (const ControllerCase& c : cases) {
        SCOPED_TRACE(c.what);
        const DevicePtr ctrl = controller(c.attributes);
        const DevicePtr array = tree.add(ctrl, {{TYPE, "ATTR_VALUE_TYPE_ARRAY"}});
        const DevicePtr drive = tree.add(array, {{TYPE, "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}});
        EXPECT_EQ(mappedName(ctrl), c.mapped);
        EXPECT_EQ(mappedName(drive), c.mapped);
        EXPECT_EQ(plainName(ctrl), c.plain);
    }
}

TEST_F(DeviceDisplayNameTest, FailedControllerIsNamedLikeAController)
{
    const DevicePtr failed = tree.add(
        tree.root, {{TYPE, Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER},
                    {MODEL, MODEL_KEY},
                    {SLOT, "5"}});
    EXPECT_EQ(mappedName(failed), "Vantis P400 in Slot 5");
}

TEST_F(DeviceDisplayNameTest, ControllersInAStorageBoxAreNamedByTheBox)
{
    const DevicePtr box = storageSystem({{StorageSystem::ATTR_NAME_BOX_NAME, "Box A"}, {MARKETING, "MSA 1000"}});
    const DevicePtr enclosure = tree.add(box, {{TYPE, "ATTR_VALUE_TYPE_ENCLOSURE"}});
    const DevicePtr ctrl = tree.add(box, {{TYPE, CONTROLLER_TYPE}, {MODEL, MODEL_KEY}, {SLOT, "3"}});
    const DevicePtr drive = tree.add(ctrl, with({{TYPE, "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}}, LOCATION));
    for (const DevicePtr& device : {box, enclosure, ctrl, drive}) {
        EXPECT_EQ(mappedName(device), "MSA Storage in Box A");
    }
    EXPECT_EQ(plainName(box), "MSA 1000 in Box A");
}

// The box name comes from the box's controller parameters; while they could not be read the
// box goes by its chassis serial number, as a box without a name of its own does.
TEST_F(DeviceDisplayNameTest, AStorageBoxWithoutItsBoxNameIsNamedByItsChassisSerialNumber)
{
    const DevicePtr box = storageSystem({{StorageSystem::ATTR_NAME_CHASSIS_SERIAL_NUMBER, "2S6520B123"}, {MARKETING, "MSA 1000"}});
    const DevicePtr enclosure = tree.add(box, {{TYPE, "ATTR_VALUE_TYPE_ENCLOSURE"}});
    const DevicePtr ctrl = tree.add(box, {{TYPE, CONTROLLER_TYPE}, {MODEL, MODEL_KEY}});
    for (const DevicePtr& device : {box, enclosure, ctrl}) {
        EXPECT_EQ(mappedName(device), "MSA Storage in 2S6520B123");
    }
    EXPECT_EQ(plainName(box), "MSA 1000 in 2S6520B123");
    const DevicePtr unnamed = storageSystem({});
    EXPECT_EQ(mappedName(tree.add(unnamed, {{TYPE, CONTROLLER_TYPE}, {MODEL, MODEL_KEY}})), "Unknown Controller");
}

TEST_F(DeviceDisplayNameTest, StorageBoxWithoutANamedControllerIsUnknown)
{
    const DevicePtr empty = storageSystem({{StorageSystem::ATTR_NAME_BOX_NAME, "Box A"}});
    tree.add(empty, {{TYPE, "ATTR_VALUE_TYPE_ENCLOSURE"}});
    EXPECT_EQ(mappedName(empty), "Unknown Controller");

    const DevicePtr unknownModel = storageSystem(
        {{StorageSystem::ATTR_NAME_BOX_NAME, "Box B"}, {StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME, "SS_UNKNOWN"}});
    tree.add(unknownModel, {{TYPE, CONTROLLER_TYPE}, {MODEL, MODEL_KEY}, {SLOT, "3"}});
    EXPECT_EQ(mappedName(unknownModel), "Unknown Controller");
}

TEST_F(DeviceDisplayNameTest, PlainStorageSystemNameIsItsMarketingNameAndBox)
{
    EXPECT_EQ(plainName(storageSystem({{MARKETING, "MSA 1000"}})), "MSA 1000");
    EXPECT_EQ(plainName(storageSystem({})), "");
}

TEST_F(DeviceDisplayNameTest, RootAndUnknownDevicesAreUnknownControllers)
{
    EXPECT_EQ(mappedName(tree.root), "Unknown Controller");
    EXPECT_EQ(mappedName(tree.add(tree.root, {{TYPE, "ATTR_VALUE_TYPE_TAPE_DRIVE"}})), "Unknown Controller");
    EXPECT_EQ(mappedName(DevicePtr()), "Unknown Controller");
    EXPECT_EQ(plainName(DevicePtr()), "Unknown Controller");
}

TEST_F(DeviceDisplayNameTest, NonVantisControllersUseTheirMarketingName)
{
    const char* const type = Interface::StorageMod::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER;
    const DevicePtr marketed = tree.add(tree.root, {{TYPE, type}, {MARKETING, "Acme HBA"}});
    const DevicePtr blank = tree.add(tree.root, {{TYPE, type}, {MARKETING, ""}});
    const DevicePtr bare = tree.add(tree.root, {{TYPE, type}});
    EXPECT_EQ(mappedName(marketed), "Non Vantis Controller: Acme HBA");
    EXPECT_EQ(mappedName(blank), type);
    EXPECT_EQ(mappedName(bare), type);
    EXPECT_EQ(plainName(marketed), "Non Vantis Controller: Acme HBA");
    EXPECT_EQ(plainName(blank), "Non Vantis Controller");
}

} // namespace
