#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "TestOperations.h"
#include "support/RecordingOutputStream.h"
#include "core/MAVEModSwitches.h"
#include "interface/MAVEModNames.h"

namespace {

using namespace CoreTest;
using Core::DeviceOperation;
namespace Result = Interface::MAVEMod::OperationReturn;
namespace Reason = Interface::MAVEMod::UnavailableOperationReason;

Common::shared_ptr<ScriptOperation> Operation(const char* name, int type, std::uint32_t flags = 7)
{
    return Common::shared_ptr<ScriptOperation>(new ScriptOperation(name, type, flags));
}

// A root with one controller below it; the controller class's registry is the test's.
class OperationLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestRegistry<ControllerTag>::Operations().clear();
        controller = Make<Controller>("c1");
        holder.Root().PublishDevice(controller);
    }
    void TearDown() override
    {
        TestRegistry<ControllerTag>::Operations().clear();
        Interface::MAVEMod::m_enableProfiling = false;
    }

    Common::shared_ptr<ScriptOperation> Register(const char* name, int type, const char* reason = nullptr)
    {
        Common::shared_ptr<ScriptOperation> operation = Operation(name, type);
        operation->unavailableReason = reason;
        TestRegistry<ControllerTag>::Operations().push_back(operation);
        return operation;
    }

    // Marks the controller's write operations deferred and loads them with the predicate.
    void Load(Core::Device::ReenumeratePredicate& predicate)
    {
        controller->DeferOperations();
        Core::OperationReturnList results;
        controller->pLoadOperations(results, predicate);
        EXPECT_TRUE(results.empty());
    }

    RootHolder holder;
    Common::shared_ptr<Controller> controller;
};

TEST_F(OperationLoadingTest, LoadingListsAvailableWriteOperationsAndRecordsUnavailableOnesWithTheirReason)
{
    Register("OPERATION_WRITE_A", DeviceOperation::TYPE_WRITE);
    Register("OPERATION_READ", DeviceOperation::TYPE_READ);
    Register("OPERATION_WRITE_B", DeviceOperation::TYPE_WRITE, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    Register("OPERATION_WRITE_C", DeviceOperation::TYPE_WRITE);
    Core::Device::ReenumeratePredicate every;
    Load(every);

    EXPECT_EQ(OperationNames(*controller), (std::vector<std::string>{"OPERATION_WRITE_A", "OPERATION_WRITE_C"}));
    EXPECT_FALSE(controller->HasOperation("OPERATION_WRITE_B"));
    ASSERT_TRUE(controller->HasUnavailableOperation("OPERATION_WRITE_B"));
    Common::shared_ptr<Core::AttributeSource> record = controller->GetUnavailableOperation("OPERATION_WRITE_B");
    EXPECT_EQ(record->GetValueFor(Result::ATTR_NAME_OPERATION_NAME), "OPERATION_WRITE_B");
    EXPECT_EQ(record->GetValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON), Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    EXPECT_FALSE(controller->HasOperation("OPERATION_READ")) << "loading looks at write operations only";
    EXPECT_FALSE(controller->HasUnavailableOperation("OPERATION_READ"));
}

TEST_F(OperationLoadingTest, ListedOperationsAreTheRegistryInstancesWithTheDefaultContextAndNoArguments)
{
    Common::shared_ptr<ScriptOperation> write = Register("OPERATION_WRITE", DeviceOperation::TYPE_WRITE);
    write->SetArgument(DeviceOperation::Argument(DeviceOperation::ACTION_SET, Core::Attribute("NAME", "VALUE")));
    Core::Device::ReenumeratePredicate every;
    Load(every);

    EXPECT_EQ(controller->GetOperation("OPERATION_WRITE").get(), write.get());
    EXPECT_EQ(write->GetOperationContext().get(), Core::defaultOperationContext.get());
    EXPECT_TRUE(write->BeginArgument() == write->EndArgument());
}

TEST_F(OperationLoadingTest, AWriteOperationThePredicateRefusesLeavesNoTraceAndItsFilterDoesNotRun)
{
    class RefuseB : public Core::Device::ReenumeratePredicate {
    public:
        bool ShouldPublishWriteOperation(Common::shared_ptr<Core::Device>, Common::string name) override
        {
            return !(name == "OPERATION_WRITE_B");
        }
    } refuseB;
    Register("OPERATION_WRITE_A", DeviceOperation::TYPE_WRITE);
    Common::shared_ptr<ScriptOperation> b =
        Register("OPERATION_WRITE_B", DeviceOperation::TYPE_WRITE, Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
    Load(refuseB);

    EXPECT_EQ(OperationNames(*controller), (std::vector<std::string>{"OPERATION_WRITE_A"}));
    EXPECT_FALSE(controller->HasUnavailableOperation("OPERATION_WRITE_B"));
    EXPECT_TRUE(b->filterDevices.empty());
}

TEST_F(OperationLoadingTest, NothingIsLoadedWhenNothingIsDeferred)
{
    Register("OPERATION_WRITE", DeviceOperation::TYPE_WRITE);
    Core::Device::ReenumeratePredicate every;
    Core::OperationReturnList results;
    controller->pLoadOperations(results, every);
    controller->pLoadDeferredOperations();
    EXPECT_TRUE(OperationNames(*controller).empty());
}

TEST_F(OperationLoadingTest, EveryAccessorButTheEndPositionsLoadsDeferredOperationsOnce)
{
    using Access = std::function<void(Controller&)>;
    const std::vector<std::pair<const char*, Access>> loaders = {
        {"BeginOperation", [](Controller& c) { c.BeginOperation(); }},
        {"HasOperation", [](Controller& c) { c.HasOperation("X"); }},
        {"GetOperation", [](Controller& c) { c.GetOperation("X"); }},
        {"BeginUnavailableOperation", [](Controller& c) { c.BeginUnavailableOperation(); }},
        {"HasUnavailableOperation", [](Controller& c) { c.HasUnavailableOperation("X"); }},
        {"GetUnavailableOperation", [](Controller& c) { c.GetUnavailableOperation("X"); }},
    };
    Register("OPERATION_WRITE", DeviceOperation::TYPE_WRITE);
    for (const auto& [name, access] : loaders) {
        SCOPED_TRACE(name);
        Common::shared_ptr<Controller> device = Make<Controller>(name);
        holder.Root().PublishDevice(device);
        device->DeferOperations();
        device->EndOperation();
        device->EndUnavailableOperation();
        EXPECT_TRUE(device->Deferred()) << "the end positions do not load";
        access(*device);
        EXPECT_FALSE(device->Deferred());
        access(*device);
        device->HasOperation("X");
        EXPECT_EQ(OperationNames(*device), (std::vector<std::string>{"OPERATION_WRITE"}));
    }
}

TEST_F(OperationLoadingTest, DeferredLoadingConsidersEveryWriteOperation)
{
    Register("OPERATION_WRITE_A", DeviceOperation::TYPE_WRITE);
    Register("OPERATION_WRITE_B", DeviceOperation::TYPE_WRITE, Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
    controller->DeferOperations();
    EXPECT_TRUE(controller->HasOperation("OPERATION_WRITE_A"));
    EXPECT_TRUE(controller->HasUnavailableOperation("OPERATION_WRITE_B"));
}

// A deferred device that a re-enumeration removed from the tree has no shared pointer: it
// loads nothing, stays deferred, and its filters never see a null device.
TEST_F(OperationLoadingTest, ADeferredDeviceRemovedFromItsTreeLoadsNothing)
{
    Common::shared_ptr<ScriptOperation> write = Register("OPERATION_WRITE", DeviceOperation::TYPE_WRITE);
    controller->DeferOperations();
    holder.Root().UnpublishDevice(controller);

    EXPECT_FALSE(controller->HasOperation("OPERATION_WRITE"));
    EXPECT_TRUE(controller->BeginOperation() == controller->EndOperation());
    EXPECT_TRUE(controller->Deferred());
    EXPECT_TRUE(write->filterDevices.empty());
}

TEST_F(OperationLoadingTest, PerformAnswersTheVisitCompletedWithUniqueIdAndNameAndClearsArguments)
{
    struct Case {
        const char* status;
    } cases[] = {{Result::ATTR_VALUE_STATUS_SUCCESS}, {Result::ATTR_VALUE_STATUS_FAILURE},
                 {Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Common::shared_ptr<ScriptOperation> operation = Operation("OPERATION_WRITE", DeviceOperation::TYPE_WRITE);
        operation->status = c.status;
        operation->SetArgument(DeviceOperation::Argument(DeviceOperation::ACTION_SET, Core::Attribute("NAME", "VALUE")));

        Core::OperationReturn result = controller->PerformOperation(operation);
        EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_STATUS), c.status);
        EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_UNIQUE_ID), "root,c1");
        EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_OPERATION_NAME), "OPERATION_WRITE");
        EXPECT_FALSE(result.HasAttribute(Result::ATTR_NAME_PERFORM_TIME));
        EXPECT_EQ(operation->argumentsSeen, std::vector<bool>{true});
        EXPECT_TRUE(operation->BeginArgument() == operation->EndArgument());
    }
}

TEST_F(OperationLoadingTest, PerformOnADeletedDeviceDoesNotVisitOrLogAndKeepsTheIdentity)
{
    TestSupport::RecordedDebugLog log;
    Common::shared_ptr<ScriptOperation> operation = Operation("OPERATION_WRITE", DeviceOperation::TYPE_WRITE);
    operation->SetArgument(DeviceOperation::Argument(DeviceOperation::ACTION_SET, Core::Attribute("NAME", "VALUE")));
    controller->MarkDeleted();

    Core::OperationReturn result = controller->PerformOperation(operation);
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_DEVICE_DELETED);
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_UNIQUE_ID), "root,c1");
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_OPERATION_NAME), "OPERATION_WRITE");
    EXPECT_TRUE(operation->argumentsSeen.empty());
    EXPECT_TRUE(operation->BeginArgument() == operation->EndArgument());
    for (const std::string& line : log.sink().logMessages()) {
        EXPECT_EQ(line.find("Performing Operation: "), std::string::npos);
    }
}

// A device removed from its tree has no parent to build its id from: the result carries
// the id it last published.
TEST_F(OperationLoadingTest, PerformOnARemovedDeviceCarriesItsLastPublishedId)
{
    controller->MarkDeleted();
    holder.Root().UnpublishDevice(controller);
    Core::OperationReturn result = controller->PerformOperation(Operation("OPERATION_WRITE", DeviceOperation::TYPE_WRITE));
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_DEVICE_DELETED);
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_UNIQUE_ID), "root,c1");
}

TEST_F(OperationLoadingTest, OnlyUnsuccessfulResultsAreLoggedWithoutProfiling)
{
    struct Case {
        const char* status;
        bool profiling;
        std::vector<std::string> lines;
    };
    const std::string performing = "Performing Operation:  OPERATION_WRITE";
    const Case cases[] = {
        {Result::ATTR_VALUE_STATUS_SUCCESS, false, {performing}},
        {Result::ATTR_VALUE_STATUS_FAILURE,
         false,
         {performing, "ATTR_NAME_OPERATION_NAME = OPERATION_WRITE", "ATTR_NAME_STATUS = ATTR_VALUE_STATUS_FAILURE",
          "ATTR_NAME_UNIQUE_ID = root,c1", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TestSupport::RecordedDebugLog log;
        Common::shared_ptr<ScriptOperation> operation = Operation("OPERATION_WRITE", DeviceOperation::TYPE_WRITE);
        operation->status = c.status;
        controller->PerformOperation(operation);
        EXPECT_EQ(log.sink().logMessages(), c.lines);
    }
}

TEST_F(OperationLoadingTest, WithProfilingEveryResultIsTimedAndLogged)
{
    Interface::MAVEMod::m_enableProfiling = true;
    TestSupport::RecordedDebugLog log;
    Core::OperationReturn result = controller->PerformOperation(Operation("OPERATION_WRITE", DeviceOperation::TYPE_WRITE));

    const std::string time = result.GetValueFor(Result::ATTR_NAME_PERFORM_TIME).c_str();
    ASSERT_FALSE(time.empty());
    const std::size_t point = time.find('.');
    ASSERT_NE(point, std::string::npos);
    EXPECT_EQ(time.size() - point - 1, 6u) << time;
    std::vector<std::string> lines = log.sink().logMessages();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], "ATTR_NAME_PERFORM_TIME = " + time);
    EXPECT_EQ(lines[5], "");
}

TEST_F(OperationLoadingTest, EmptyUniqueIdIsLeftOutOfTheResult)
{
    Common::shared_ptr<Controller> unnamed = Make<Controller>("");
    Core::OperationReturn result = unnamed->PerformOperation(Operation("OPERATION_WRITE", DeviceOperation::TYPE_WRITE));
    EXPECT_FALSE(result.HasAttribute(Result::ATTR_NAME_UNIQUE_ID));
    EXPECT_TRUE(result.HasAttribute(Result::ATTR_NAME_OPERATION_NAME));
}

// A perform holds the re-enumeration mutex before the device lock, so an operation that
// refreshes its device keeps the lock order, and the refresh on the same thread goes on.
TEST_F(OperationLoadingTest, PerformHoldsTheReenumerationMutexAndMayRefreshItsDevice)
{
    Common::shared_ptr<ScriptOperation> operation = Operation("OPERATION_WRITE", DeviceOperation::TYPE_WRITE);
    bool freeForOthers = true;
    std::size_t refreshResults = 0;
    operation->work = [&](Core::Device& device) {
        std::thread other([&] {
            freeForOthers = Core::Device::reenumMutex->tryLock();
            if (freeForOthers) {
                Core::Device::reenumMutex->unlock();
            }
        });
        other.join();
        refreshResults = device.Refresh().size();
    };
    EXPECT_TRUE(controller->PerformOperation(operation).IsSuccess());
    EXPECT_FALSE(freeForOthers);
    EXPECT_EQ(refreshResults, 1u);
    ASSERT_TRUE(Core::Device::reenumMutex->tryLock()) << "released after the perform";
    Core::Device::reenumMutex->unlock();
}

}  // namespace
