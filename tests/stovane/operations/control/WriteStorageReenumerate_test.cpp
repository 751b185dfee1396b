/*
 * Checks what the re-enumeration write does for each type argument, where it is offered, and which
 * steps the logical predicate lets through. RecordingDevice stands in for the controller and its
 * enclosures and appends every call to one log owned by the fixture, so a test sees the order of
 * calls across devices. The predicate test uses no recording: it asks the predicate directly about
 * plain controllers that are given another type attribute.
 */
#include "OperationTestFixture.h"

#include <typeinfo>

#include "CapabilityText.h"
#include "interface/StorageControlNames.h"
#include "operations/control/LogicalReenumeratePredicate.h"
#include "operations/control/WriteStorageReenumerate.h"

namespace {

using namespace OperationTest;
namespace DeviceNames = Interface::StorageMod::Device;
namespace Status = Interface::MAVEMod::OperationReturn;
namespace Reason = Interface::MAVEMod::UnavailableOperationReason;
namespace StorageSystem = Interface::StorageMod::StorageSystem;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace Array = Interface::StorageMod::Array;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
namespace PhysicalDrive = Interface::StorageMod::PhysicalDrive;
using Operations::LogicalReenumeratePredicate;
using Operations::WriteStorageReenumerate;

// A controller (or, by its type attribute, an enclosure) that records how it was
// re-enumerated, by name and predicate class, and answers with a scripted status.
class RecordingDevice : public Schema::ArrayController {
public:
    // The log is held by reference and the answer by pointer, so both must live as long as the
    // device. The key names the device in the log as well as in the tree.
    RecordingDevice(const char* key, std::vector<std::string>& log, const char* answer = Status::ATTR_VALUE_STATUS_SUCCESS)
        : Schema::ArrayController(1, 0, 32, 128, Common::string(key)), m_key(key), m_log(log), m_answer(answer)
    {
    }

    Core::OperationReturnList Reenumerate(ReenumeratePredicate& predicate) override
    {
        // The predicate's class is the one trace of the type that reaches the device. Any
        // predicate that is not the logical one is logged as default.
        const bool logical = dynamic_cast<LogicalReenumeratePredicate*>(&predicate) != nullptr;
        m_log.push_back(m_key + (logical ? " logical" : " default"));
        return answer();
    }
    Core::OperationReturnList Refresh() override
    {
        m_log.push_back(m_key + " refresh");
        return answer();
    }

private:
    // The scripted status comes second, behind a success, so an operation that looked only at the
    // first result would miss a failure.
    Core::OperationReturnList answer() const
    {
        Core::OperationReturnList results;
        results.push_back(Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_SUCCESS)));
        results.push_back(Core::OperationReturn(Common::string(m_answer)));
        return results;
    }

    std::string m_key;
    // Shared by the whole tree; separate logs could not show that the controller's refresh comes
    // before the enclosures.
    std::vector<std::string>& m_log;
    const char* m_answer;
};

class WriteStorageReenumerateTest : public OperationFixture {
protected:
    // A controller "C" under the root with enclosures "E1" (answering `first`) and "E2".
    RecordingDevice& buildTree(const char* first = Status::ATTR_VALUE_STATUS_SUCCESS)
    {
        auto* controller = new RecordingDevice("C", log);
        // The shared pointer takes ownership, and the raw pointer is kept only to add the
        // enclosures and to return the device.
        root->PublishDevice(Common::shared_ptr<Core::Device>(controller));
        for (const auto& [key, answer] : {std::pair{"E1", first}, std::pair{"E2", Status::ATTR_VALUE_STATUS_SUCCESS}}) {
            auto* enclosure = new RecordingDevice(key, log, answer);
            // The class is still a controller, so this attribute is what makes the device count as
            // an enclosure.
            enclosure->PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                                        Core::AttributeValue(Enclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE)));
            controller->PublishDevice(Common::shared_ptr<Core::Device>(enclosure));
        }
        return *controller;
    }

    Core::OperationReturn write(Core::Device& device, const char* type)
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new WriteStorageReenumerate);
        // Null leaves the argument out, which is not the same as passing the default type.
        if (type != nullptr) {
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::Attribute(DeviceNames::ATTR_NAME_REENUMERATE_TYPE, Core::AttributeValue(type))));
        }
        return device.PerformOperation(operation);
    }

    std::vector<std::string> log;
};

TEST_F(WriteStorageReenumerateTest, TheTypeChoosesWhatIsReenumerated)
{
    struct Case {
        const char* type;
        std::vector<std::string> calls;
    };
    // A missing or unknown type is no error but acts as the default. Only the physical type goes
    // beyond one call: it refreshes the controller and then re-enumerates each enclosure with a
    // predicate that is not the logical one.
    const Case cases[] = {
        {nullptr, {"C default"}},
        {DeviceNames::ATTR_VALUE_REENUMERATE_TYPE_DEFAULT, {"C default"}},
        {"ATTR_VALUE_REENUMERATE_TYPE_BOGUS", {"C default"}},
        {DeviceNames::ATTR_VALUE_REENUMERATE_TYPE_LOGICAL, {"C logical"}},
        {DeviceNames::ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL, {"C refresh", "E1 default", "E2 default"}},
    };
    RecordingDevice& controller = buildTree();
    for (const Case& test : cases) {
        // The same tree serves every case, so the calls of the previous one have to be dropped
        // first.
        log.clear();
        const Core::OperationReturn result = write(controller, test.type);
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS);
        EXPECT_EQ(log, test.calls) << (test.type ? test.type : "no argument");
    }
}

// A failed enclosure does not stop the others, and the answer carries no detail.
TEST_F(WriteStorageReenumerateTest, AnyFailureFailsTheWriteAfterEveryStepRan)
{
    // Only E1 is scripted to fail. E2 comes after it, so its entry in the log shows that the run
    // went on.
    RecordingDevice& controller = buildTree(Status::ATTR_VALUE_STATUS_FAILURE);
    const Core::OperationReturn result = write(controller, DeviceNames::ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL);
    EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(log, (std::vector<std::string>{"C refresh", "E1 default", "E2 default"}));
    EXPECT_FALSE(result.HasAttribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
}

TEST_F(WriteStorageReenumerateTest, FilterAcceptsStorageSystemsAndLocalControllersInGoodStatus)
{
    Schema::ArrayController& good = addController(1);
    good.PublishAttribute(Core::Attribute(Controller::ATTR_NAME_STATUS, Core::AttributeValue(Controller::ATTR_VALUE_STATUS_OK)));
    Schema::ArrayController& failed = addController(2);
    failed.PublishAttribute(Core::Attribute(Controller::ATTR_NAME_STATUS, Core::AttributeValue("ATTR_VALUE_STATUS_FAILED")));
    // The remote controller has a good status, so its location is what refuses it.
    Schema::ArrayController& remote = addController(3, false, 128, Controller::ATTR_VALUE_LOCATION_REMOTE);
    remote.PublishAttribute(Core::Attribute(Controller::ATTR_NAME_STATUS, Core::AttributeValue(Controller::ATTR_VALUE_STATUS_OK)));
    // Gets no status in this test and is accepted on its type, as a storage system.
    Schema::ArrayController& box = addController(4);
    box.PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                         Core::AttributeValue(StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)));

    EXPECT_TRUE(filter<WriteStorageReenumerate>(good.GetSharedPtr()).m_available);
    EXPECT_TRUE(filter<WriteStorageReenumerate>(box.GetSharedPtr()).m_available);
    for (Schema::ArrayController* refused : {&failed, &remote}) {
        const Core::FilterReturn answer = filter<WriteStorageReenumerate>(refused->GetSharedPtr());
        EXPECT_FALSE(answer.m_available);
        // Both refusals give the same unknown reason, so the answer does not say whether status or
        // location was at fault.
        EXPECT_EQ(text(answer, Reason::ATTR_NAME_UNAVAILABLE_REASON), Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
    }
}

TEST_F(WriteStorageReenumerateTest, CapabilityOffersLogicalAndPhysicalOnControllersOnly)
{
    Schema::ArrayController& controller = addController(1);
    WriteStorageReenumerate operation;
    // The default type carries the star on both devices; the root is offered nothing else.
    EXPECT_EQ(TransportTest::describe(*operation.GetCapability(controller.GetSharedPtr())),
              "ATTR_NAME_REENUMERATE_TYPE[ ATTR_VALUE_REENUMERATE_TYPE_DEFAULT* ATTR_VALUE_REENUMERATE_TYPE_LOGICAL "
              "ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL]");
    EXPECT_EQ(TransportTest::describe(*operation.GetCapability(root)),
              "ATTR_NAME_REENUMERATE_TYPE[ ATTR_VALUE_REENUMERATE_TYPE_DEFAULT*]");
}

// Digits: discover arrays, discover initiators, discover physical drives, recurse, publish
// writes, prune children.
TEST_F(WriteStorageReenumerateTest, LogicalPredicateKeepsToTheLogicalConfiguration)
{
    struct Case {
        const char* type;
        const char* answers;
    };
    // Read "110110" as: discover arrays and initiators but not physical drives, recurse, publish
    // writes, keep the children. Only arrays and logical drives have their children pruned.
    // Physical drives and enclosures get six refusals, so the walk neither discovers anything on
    // them nor goes below them.
    const Case cases[] = {
        {Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "110110"},
        {StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM, "110110"},
        {Array::ATTR_VALUE_TYPE_ARRAY, "111111"},
        {LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "111111"},
        {PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "000000"},
        {Enclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, "000000"},
    };
    LogicalReenumeratePredicate predicate;
    for (const Case& test : cases) {
        Schema::ArrayController& device = addController(1);
        // Sets the type under test on an ordinary controller, since the predicate's answers follow
        // the type attribute and not the class.
        device.PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(test.type)));
        const Common::shared_ptr<Core::Device> shared = device.GetSharedPtr();
        std::string answers;
        for (const char* operation : {Controller::OPERATION_DISCOVER_ARRAYS, StorageSystem::OPERATION_DISCOVER_INITIATORS,
                                      Controller::OPERATION_DISCOVER_PHYSICAL_DRIVES}) {
            answers += predicate.ShouldPerformDiscovery(shared, Common::string(operation)) ? '1' : '0';
        }
        answers += predicate.ShouldRecurse(shared) ? '1' : '0';
        answers += predicate.ShouldPublishWriteOperation(shared, Common::string("OPERATION_WRITE_ANY")) ? '1' : '0';
        answers += predicate.ShouldPruneChildren(shared) ? '1' : '0';
        EXPECT_EQ(answers, test.answers) << test.type;
        // Reads and associations stay allowed for every type, even for those whose six digits are
        // all 0.
        EXPECT_TRUE(predicate.ShouldPerformRead(shared, Common::string("OPERATION_READ_ANY")));
        EXPECT_TRUE(predicate.ShouldPerformAssociation(shared, Common::string("OPERATION_ASSOCIATE_ANY")));
        // The next case adds its device with the same number, so this one is taken out of the tree
        // first.
        root->UnpublishDevice(shared);
    }
}

} // namespace
