#include "SchemaTestDevices.h"
#include "core/OperationRegistration.h"
#include "core/OperationRegistry.h"
#include "schema/DeviceOperationCreator.h"
#include "schema/ModRoot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using SchemaTest::Attach;
using SchemaTest::Make;

// Every test works on device classes and names of its own: the registration tables and the
// registry lists live as long as the process.
template <int N>
struct Tag {};

template <int N>
using ClassA = SchemaTest::TestDevice<Core::Device, Tag<N>>;
template <int N>
using ClassB = SchemaTest::TestDevice<Core::DeviceComposite, Tag<N>>;

template <int N>
using OperationA = SchemaTest::VisitingOperation<ClassA<N>, "OPERATION_TEST_A">;

}  // namespace

// The lists of the test classes.
template <>
DeviceOperationList DeviceOperationRegistry<ClassA<0>>::sm_operations{};
template <>
DeviceOperationList DeviceOperationRegistry<ClassA<1>>::sm_operations{};
template <>
DeviceOperationList DeviceOperationRegistry<ClassA<2>>::sm_operations{};
template <>
DeviceOperationList DeviceOperationRegistry<ClassA<3>>::sm_operations{};
template <>
DeviceOperationList DeviceOperationRegistry<ClassA<4>>::sm_operations{};
template <>
DeviceOperationList DeviceOperationRegistry<ClassA<5>>::sm_operations{};
template <>
DeviceOperationList DeviceOperationRegistry<ClassA<6>>::sm_operations{};
template <>
DeviceOperationList DeviceOperationRegistry<ClassA<7>>::sm_operations{};
template <>
DeviceOperationList DeviceOperationRegistry<ClassA<8>>::sm_operations{};
template <>
DeviceOperationList DeviceOperationRegistry<ClassB<2>>::sm_operations{};
template <>
DeviceOperationList DeviceOperationRegistry<ClassB<3>>::sm_operations{};

namespace {

// The operations the device shows through its class's registry, in order.
std::vector<Core::DeviceOperation*> RegistryView(Core::Device& device)
{
    std::vector<Core::DeviceOperation*> operations;
    auto* registry = dynamic_cast<Core::OperationRegistry*>(&device);
    if (registry == nullptr) {
        ADD_FAILURE() << "the device is not an operation registry";
        return operations;
    }
    for (auto position = registry->begin(); position != registry->end(); ++position) {
        operations.push_back(position->get());
    }
    return operations;
}

std::vector<Core::DeviceOperation*> Entries(const DeviceOperationList& list)
{
    std::vector<Core::DeviceOperation*> operations;
    for (const auto& operation : list) {
        operations.push_back(operation.get());
    }
    return operations;
}

// The lists of the test classes are process-wide: every test leaves them empty again, as it
// found them. The registration tables keep their pairs, which a later run registers anew
// without effect.
class DeviceOperationRegistryTest : public ::testing::Test {
protected:
    ~DeviceOperationRegistryTest() override
    {
        emptyLists<ClassA<0>, ClassA<1>, ClassA<2>, ClassA<3>, ClassA<4>, ClassA<5>, ClassA<6>, ClassA<7>, ClassA<8>,
                   ClassB<2>, ClassB<3>>();
    }

private:
    template <class... Classes>
    static void emptyLists()
    {
        (DeviceOperationRegistry<Classes>::sm_operations.clear(), ...);
    }
};

TEST_F(DeviceOperationRegistryTest, ClassThatWasNeverEnabledShowsNothing)
{
    auto device = Make<ClassA<0>>("d");

    EXPECT_TRUE(RegistryView(*device).empty());
    EXPECT_TRUE(DeviceOperationRegistry<ClassA<0>>::sm_operations.empty());
}

TEST_F(DeviceOperationRegistryTest, EnablingAPairTwiceAppendsTwoInstances)
{
    RegisterDeviceOperation<ClassA<1>, OperationA<1>>("TYPE_TWICE");

    EnableDeviceOperation("TYPE_TWICE", OperationA<1>::name());
    EnableDeviceOperation("TYPE_TWICE", OperationA<1>::name());

    std::vector<Core::DeviceOperation*> entries = Entries(DeviceOperationRegistry<ClassA<1>>::sm_operations);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0], entries[1]);
    EXPECT_EQ(OperationA<1>::live, 2);
}

TEST_F(DeviceOperationRegistryTest, OnePairGivesOneInstanceSharedByEveryDeviceOfTheClass)
{
    using Operation = SchemaTest::VisitingOperation<ClassA<2>, "OPERATION_TEST_SHARED">;
    RegisterDeviceOperation<ClassA<2>, Operation>("TYPE_SHARED_A");
    RegisterDeviceOperation<ClassB<2>, Operation>("TYPE_SHARED_B");

    EnableDeviceOperation("TYPE_SHARED_A", Operation::name());
    EnableDeviceOperation("TYPE_SHARED_B", Operation::name());

    auto first = Make<ClassA<2>>("first");
    auto second = Make<ClassA<2>>("second");
    auto other = Make<ClassB<2>>("other");
    std::vector<Core::DeviceOperation*> seenByFirst = RegistryView(*first);
    std::vector<Core::DeviceOperation*> seenByOther = RegistryView(*other);
    ASSERT_EQ(seenByFirst.size(), 1u);
    ASSERT_EQ(seenByOther.size(), 1u);
    EXPECT_EQ(RegistryView(*second), seenByFirst);
    EXPECT_NE(seenByOther[0], seenByFirst[0]);
}

TEST_F(DeviceOperationRegistryTest, FirstListRecordedUnderATypeNameStays)
{
    using Operation = SchemaTest::VisitingOperation<ClassA<3>, "OPERATION_TEST_FIRST_LIST">;
    RegisterDeviceOperation<ClassA<3>, Operation>("TYPE_FIRST_LIST");
    RegisterDeviceOperation<ClassB<3>, Operation>("TYPE_FIRST_LIST");

    EnableDeviceOperation("TYPE_FIRST_LIST", Operation::name());

    EXPECT_EQ(Entries(DeviceOperationRegistry<ClassA<3>>::sm_operations).size(), 1u);
    EXPECT_TRUE(DeviceOperationRegistry<ClassB<3>>::sm_operations.empty());
}

TEST_F(DeviceOperationRegistryTest, PairsThatCannotBeEnabledChangeNoList)
{
    using Operation = SchemaTest::VisitingOperation<ClassA<4>, "OPERATION_TEST_NOT_ENABLED">;
    RegisterDeviceOperation<ClassA<4>, Operation>("TYPE_RECORDED");
    // A pair for a type whose registry no module recorded.
    RegisterDeviceOperationCreator("TYPE_WITHOUT_REGISTRY", new DeviceOperationCreator<Operation>);

    struct Pair {
        const char* type;
        const char* operation;
    };
    const Pair pairs[] = {
        {"TYPE_RECORDED", "OPERATION_TEST_NEVER_REGISTERED"},
        {"TYPE_NEVER_RECORDED", "OPERATION_TEST_NOT_ENABLED"},
        {"TYPE_WITHOUT_REGISTRY", "OPERATION_TEST_NOT_ENABLED"},
    };
    for (const Pair& pair : pairs) {
        EnableDeviceOperation(pair.type, pair.operation);
        EXPECT_TRUE(DeviceOperationRegistry<ClassA<4>>::sm_operations.empty()) << pair.type << " " << pair.operation;
    }
}

TEST_F(DeviceOperationRegistryTest, ListOutlivesEveryDeviceOfItsClass)
{
    using Operation = SchemaTest::VisitingOperation<ClassA<5>, "OPERATION_TEST_OUTLIVES">;
    RegisterDeviceOperation<ClassA<5>, Operation>("TYPE_OUTLIVES");
    EnableDeviceOperation("TYPE_OUTLIVES", Operation::name());
    std::vector<Core::DeviceOperation*> before = RegistryView(*Make<ClassA<5>>("gone"));

    auto later = Make<ClassA<5>>("later");

    EXPECT_EQ(RegistryView(*later), before);
    EXPECT_EQ(Operation::live, 1);
}

TEST_F(DeviceOperationRegistryTest, AddAppendsASharedCopyAtTheEnd)
{
    auto device = Make<ClassA<6>>("d");
    Core::OperationRegistry& registry = *device;
    Common::shared_ptr<Core::DeviceOperation> first(new OperationA<6>);
    Common::shared_ptr<Core::DeviceOperation> second(new OperationA<6>);

    registry.add(first);
    registry.add(second);

    EXPECT_EQ(RegistryView(*device), (std::vector<Core::DeviceOperation*>{first.get(), second.get()}));
    EXPECT_EQ(first.use_count(), 2u);
}

TEST_F(DeviceOperationRegistryTest, EnabledOperationIsLoadedOntoTheDevice)
{
    using Operation = SchemaTest::VisitingOperation<ClassA<7>, "OPERATION_TEST_LOADED">;
    RegisterDeviceOperation<ClassA<7>, Operation>("TYPE_LOADED");
    EnableDeviceOperation("TYPE_LOADED", Operation::name());
    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->GetSharedPtr();
    auto device = Attach(*root, Make<ClassA<7>>("d"));

    device->Refresh();

    ASSERT_TRUE(device->HasOperation(Operation::name()));
    EXPECT_EQ(device->GetOperation(Operation::name()).get(), RegistryView(*device).at(0));
}

TEST(DeviceOperationCreator, EveryCreateMakesANewInstanceHeldOnce)
{
    using Operation = OperationA<8>;
    DeviceOperationCreator<Operation> creator;

    Common::shared_ptr<Core::DeviceOperation> first = creator.create();
    Common::shared_ptr<Core::DeviceOperation> second = creator.create();

    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first.use_count(), 1u);
    EXPECT_EQ(first->GetName(), Operation::name());
    EXPECT_EQ(Operation::live, 2);
    first.reset();
    EXPECT_EQ(Operation::live, 1);
}

}  // namespace
