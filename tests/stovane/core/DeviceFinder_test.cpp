#include "core/DeviceFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelTrees.h"
#include "core/DeviceAssociationOperation.h"
#include "interface/StorageModNames.h"

namespace {

using namespace CoreTest;
using Core::DeletedDeviceFinder;
using Core::DeviceFinder;
using DeviceList = Common::list<Common::shared_ptr<Core::Device>>;

namespace Device = Interface::MAVEMod::Device;
namespace Storage = Interface::StorageMod;

std::vector<std::string> Keys(const DeviceList& devices)
{
    std::vector<std::string> keys;
    for (const Common::shared_ptr<Core::Device>& device : devices) {
        keys.push_back(KeyOf(device.get()).c_str());
    }
    return keys;
}

Core::Attribute TypeIs(const char* type)
{
    return Core::Attribute(Device::ATTR_NAME_TYPE, type);
}

// Lets a device pass only when it has the given key.
class KeyFilter : public Core::Filter {
public:
    explicit KeyFilter(const char* key) : m_key(key) {}
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn answer;
        if (KeyOf(device.get()) != m_key) {
            answer.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        }
        return answer;
    }

private:
    Common::string m_key;
};

// root -> ctrl -> (array -> (ld1, ld2), pd1), and root -> ctrl2.
class DeviceFinderTest : public ::testing::Test {
protected:
    DeviceFinderTest()
    {
        Publish(holder.Root(), Device::ATTR_NAME_TYPE, Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT);
        ctrl = Attach(holder.Root(), MakeTyped("ctrl", Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
        array = Attach(*ctrl, MakeTyped("array", Storage::Array::ATTR_VALUE_TYPE_ARRAY));
        ld1 = Attach(*array, MakeTyped("ld1", Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
        ld2 = Attach(*array, MakeTyped("ld2", Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
        pd1 = Attach(*ctrl, MakeTyped("pd1", Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
        ctrl2 = Attach(holder.Root(), MakeTyped("ctrl2", Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    }

    std::vector<std::string> FindFrom(const Common::shared_ptr<Core::Device>& start, int direction)
    {
        DeviceFinder finder(start);
        DeviceList found;
        finder.Find(found, direction);
        return Keys(found);
    }

    RootHolder holder;
    Node ctrl, array, ld1, ld2, pd1, ctrl2;
};

TEST_F(DeviceFinderTest, WithoutCriteriaDownSelectsTheSubtreeInPreOrder)
{
    EXPECT_EQ(FindFrom(holder.pointer, DeviceFinder::DIRECTION_DOWN),
              (std::vector<std::string>{"root", "ctrl", "array", "ld1", "ld2", "pd1", "ctrl2"}));
}

TEST_F(DeviceFinderTest, WithoutCriteriaUpSelectsTheParentsUpToTheRoot)
{
    EXPECT_EQ(FindFrom(ld1, DeviceFinder::DIRECTION_UP), (std::vector<std::string>{"ld1", "array", "ctrl", "root"}));
}

TEST_F(DeviceFinderTest, AnyOtherDirectionTestsTheStartDeviceAlone)
{
    for (int direction : {0, 3, -1}) {
        EXPECT_EQ(FindFrom(ctrl, direction), std::vector<std::string>{"ctrl"}) << direction;
        DeviceFinder finder(ctrl);
        finder.AddCriterion(TypeIs(Storage::Array::ATTR_VALUE_TYPE_ARRAY));
        EXPECT_FALSE(finder.FindFirst(direction)) << direction;
    }
}

TEST_F(DeviceFinderTest, DeletedDeviceIsSkippedWithItsSubtree)
{
    array->MarkDeleted();
    EXPECT_EQ(FindFrom(holder.pointer, DeviceFinder::DIRECTION_DOWN),
              (std::vector<std::string>{"root", "ctrl", "pd1", "ctrl2"}));
    EXPECT_EQ(FindFrom(ld1, DeviceFinder::DIRECTION_UP), std::vector<std::string>{"ld1"});

    DeviceFinder first(holder.pointer);
    first.AddCriterion(TypeIs(Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    EXPECT_FALSE(first.FindFirst(DeviceFinder::DIRECTION_DOWN));
}

TEST_F(DeviceFinderTest, DeletedDeviceFinderSelectsAndWalksThroughDeletedDevices)
{
    array->MarkDeleted();
    DeletedDeviceFinder finder(holder.pointer);
    DeviceList found;
    finder.Find(found, DeviceFinder::DIRECTION_DOWN);
    EXPECT_EQ(Keys(found), (std::vector<std::string>{"root", "ctrl", "array", "ld1", "ld2", "pd1", "ctrl2"}));

    DeletedDeviceFinder first(holder.pointer);
    first.AddCriterion(TypeIs(Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    EXPECT_FALSE(first.FindFirst(DeviceFinder::DIRECTION_DOWN)) << "FindFirst still skips deleted devices";
}

TEST_F(DeviceFinderTest, FindAppendsWithoutEmptyingTheList)
{
    DeviceFinder finder(holder.pointer);
    finder.AddCriterion(TypeIs(Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    DeviceList found;
    finder.Find(found, DeviceFinder::DIRECTION_DOWN);
    finder.Find(found, DeviceFinder::DIRECTION_DOWN);
    EXPECT_EQ(Keys(found), (std::vector<std::string>{"ctrl", "ctrl2", "ctrl", "ctrl2"}));
}

TEST_F(DeviceFinderTest, FindFirstAnswersTheFirstMatchInWalkOrder)
{
    DeviceFinder down(holder.pointer);
    down.AddCriterion(TypeIs(Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    EXPECT_EQ(down.FindFirst(DeviceFinder::DIRECTION_DOWN).get(), ld1.get());

    DeviceFinder self(ld2);
    self.AddCriterion(TypeIs(Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    EXPECT_EQ(self.FindFirst(DeviceFinder::DIRECTION_UP).get(), ld2.get());

    DeviceFinder up(ld2);
    up.AddCriterion(TypeIs(Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT));
    EXPECT_EQ(up.FindFirst(DeviceFinder::DIRECTION_UP).get(), holder.pointer.get());

    DeviceFinder none(holder.pointer);
    none.AddCriterion(TypeIs(Storage::Array::ATTR_VALUE_TYPE_ARRAY));
    none.AddCriterion(Core::Attribute(Device::ATTR_NAME_UNIQUE_ID, "no such id"));
    EXPECT_FALSE(none.FindFirst(DeviceFinder::DIRECTION_DOWN));
}

TEST_F(DeviceFinderTest, AttributeValuesCompareAsWholeCaseSensitiveText)
{
    DeviceFinder finder(holder.pointer);
    finder.AddCriterion(Core::Attribute(Device::ATTR_NAME_TYPE, "attr_value_type_array"));
    EXPECT_FALSE(finder.FindFirst(DeviceFinder::DIRECTION_DOWN));
}

TEST_F(DeviceFinderTest, ASecondCriterionOfTheSameNameReplacesTheFirst)
{
    DeviceFinder finder(holder.pointer);
    finder.AddCriterion(TypeIs(Storage::Array::ATTR_VALUE_TYPE_ARRAY));
    finder.AddCriterion(TypeIs(Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
    DeviceList found;
    finder.Find(found, DeviceFinder::DIRECTION_DOWN);
    EXPECT_EQ(Keys(found), std::vector<std::string>{"pd1"});
}

TEST_F(DeviceFinderTest, AnAttributeCriterionNeedsTheAttribute)
{
    constexpr char NAME[] = "ATTR_NAME_TEST";
    Publish(*ld1, NAME, "");
    Publish(*ld2, NAME, "x");
    struct Case {
        Core::AttributeValue criterion;
        std::vector<std::string> selected;
    } cases[] = {
        {Core::AttributeValue(Common::Any()), {"ld1"}},
        {Core::AttributeValue(""), {"ld1"}},
        {Core::AttributeValue("x"), {"ld2"}},
    };
    for (const Case& c : cases) {
        DeviceFinder finder(holder.pointer);
        finder.AddCriterion(Core::Attribute(NAME, c.criterion));
        DeviceList found;
        finder.Find(found, DeviceFinder::DIRECTION_DOWN);
        EXPECT_EQ(Keys(found), c.selected) << c.criterion.toString();
    }
}

TEST_F(DeviceFinderTest, OperationAssociationAndFilterCriteriaMustAllHold)
{
    pd1->AddOperation(Common::shared_ptr<Core::DeviceOperation>(new ScriptedOperation("OPERATION_A")));
    ld2->AddOperation(Common::shared_ptr<Core::DeviceOperation>(new ScriptedOperation("OPERATION_A")));
    Core::DeviceAssociationOperation::PublishAssociation("ASSOCIATION_A", ld2, pd1);
    Core::DeviceAssociationOperation::PublishAssociation("ASSOCIATION_A", ctrl2, pd1);

    struct Case {
        const char* what;
        std::vector<const char*> operations;
        std::vector<const char*> associations;
        const char* filterKey;
        std::vector<std::string> selected;
    } cases[] = {
        {"operation", {"OPERATION_A"}, {}, nullptr, {"ld2", "pd1"}},
        {"operation named twice", {"OPERATION_A", "OPERATION_A"}, {}, nullptr, {"ld2", "pd1"}},
        {"operation nobody offers", {"OPERATION_A", "OPERATION_B"}, {}, nullptr, {}},
        {"association", {}, {"ASSOCIATION_A"}, nullptr, {"ld2", "ctrl2"}},
        {"operation and association", {"OPERATION_A"}, {"ASSOCIATION_A"}, nullptr, {"ld2"}},
        {"filter", {}, {}, "ctrl2", {"ctrl2"}},
        {"association and filter", {}, {"ASSOCIATION_A"}, "ld1", {}},
    };
    for (const Case& c : cases) {
        DeviceFinder finder(holder.pointer);
        for (const char* name : c.operations) {
            finder.AddOperationCriterion(name);
        }
        for (const char* name : c.associations) {
            finder.AddAssociationCriterion(name);
        }
        if (c.filterKey) {
            finder.AddFilterCriterion(Common::shared_ptr<Core::Filter>(new KeyFilter(c.filterKey)));
        }
        DeviceList found;
        finder.Find(found, DeviceFinder::DIRECTION_DOWN);
        EXPECT_EQ(Keys(found), c.selected) << c.what;
    }
}

TEST_F(DeviceFinderTest, AnEmptyStartDeviceSelectsNothing)
{
    EXPECT_TRUE(FindFrom(Common::shared_ptr<Core::Device>(), DeviceFinder::DIRECTION_DOWN).empty());
    EXPECT_FALSE(DeviceFinder(Common::shared_ptr<Core::Device>()).FindFirst(DeviceFinder::DIRECTION_UP));
}

}  // namespace
