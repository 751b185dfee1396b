#include "core/DeviceAssociation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ModelTrees.h"
#include "core/DeviceAssociationOperation.h"
#include "interface/StorageModNames.h"

namespace {

using namespace CoreTest;
using Core::DeviceAssociation;
using Core::DeviceAssociationOperation;
using Predicate = DeviceAssociationOperation::AssociationPredicate;

namespace Storage = Interface::StorageMod;

constexpr std::uint32_t ON_TARGET = Predicate::DIRECTION_ON_TARGET;
constexpr std::uint32_t ON_SOURCE = Predicate::DIRECTION_ON_SOURCE;

std::vector<std::string> Listed(DeviceAssociation& association)
{
    std::vector<std::string> keys;
    for (Core::ChildIterator entry = association.BeginDevice(); entry != association.EndDevice(); ++entry) {
        keys.push_back(KeyOf(entry->get()).c_str());
    }
    return keys;
}

// The keys listed by the device's association of that name; empty when it has none.
std::vector<std::string> Listed(Core::Device& device, const char* name)
{
    Common::shared_ptr<DeviceAssociation> association = device.GetAssociation(name);
    return association ? Listed(*association) : std::vector<std::string>();
}

std::vector<std::string> AssociationNames(Core::Device& device)
{
    std::vector<std::string> names;
    for (Core::AssociationIterator position = device.BeginAssociation(); position != device.EndAssociation();
         ++position) {
        names.push_back((*position)->GetName().c_str());
    }
    return names;
}

// Associates the candidates whose keys it holds, and remembers whom it was asked about.
class KeyPredicate : public Predicate {
public:
    KeyPredicate(const char* name, std::uint32_t direction, std::set<std::string> keys)
        : Predicate(name, direction), m_keys(std::move(keys))
    {
    }
    bool IsAssociated(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) override
    {
        asked.push_back(std::string(KeyOf(source.get()).c_str()) + ">" + KeyOf(candidate.get()).c_str());
        return m_keys.count(KeyOf(candidate.get()).c_str()) != 0;
    }
    std::vector<std::string> asked;

private:
    std::set<std::string> m_keys;
};

// An association operation to physical drives.
class DriveAssociation : public DeviceAssociationOperation {
public:
    DriveAssociation() : DeviceAssociationOperation(Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) {}

protected:
    Common::string pNameImpl() const override { return "OPERATION_ASSOCIATION_TEST"; }
};

TEST(DeviceAssociationTest, ListsDevicesInPublicationOrder)
{
    DeviceAssociation association("ASSOCIATION_A");
    EXPECT_EQ(association.GetDeviceCount(), 0u);
    Node a = Make<TestComposite>("a");
    Node b = Make<TestComposite>("b");
    EXPECT_TRUE(association.PublishDevice(a));
    EXPECT_EQ(association.GetDeviceCount(), 1u);
    association.PublishDevice(b);
    association.PublishDevice(a);
    EXPECT_EQ(association.GetName(), "ASSOCIATION_A");
    EXPECT_EQ(Listed(association), (std::vector<std::string>{"a", "b", "a"}));
}

TEST(DeviceAssociationTest, UnpublishRemovesOnlyTheFirstEntryOfTheSameObject)
{
    DeviceAssociation association("ASSOCIATION_A");
    Node a = Make<TestComposite>("a");
    Node twin = Make<TestComposite>("a");
    association.PublishDevice(a);
    association.PublishDevice(a);

    Core::ChildIterator next = association.UnpublishDevice(a);
    ASSERT_NE(next, association.EndDevice());
    EXPECT_EQ(next->get(), a.get());
    EXPECT_EQ(association.GetDeviceCount(), 1u);

    EXPECT_EQ(association.UnpublishDevice(twin), association.EndDevice()) << "a device of the same key is not the object";
    EXPECT_EQ(association.GetDeviceCount(), 1u);
}

// root -> ctrl -> (pd1, pd2, ld), root -> pd3.
class AssociateDevicesTest : public ::testing::Test {
protected:
    AssociateDevicesTest()
    {
        Publish(holder.Root(), Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT);
        ctrl = Attach(holder.Root(), MakeTyped("ctrl", Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
        pd1 = Attach(*ctrl, MakeTyped("pd1", Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
        pd2 = Attach(*ctrl, MakeTyped("pd2", Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
        ld = Attach(*ctrl, MakeTyped("ld", Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
        pd3 = Attach(holder.Root(), MakeTyped("pd3", Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
    }
    RootHolder holder;
    Node ctrl, pd1, pd2, ld, pd3;
    DriveAssociation operation;
};

TEST_F(AssociateDevicesTest, IsAnAssociationOperationOfTheAssociationPass)
{
    EXPECT_EQ(operation.GetType(), Core::DeviceOperation::TYPE_ASSOCIATION);
    EXPECT_EQ(operation.GetFlags(), 7u);
}

TEST_F(AssociateDevicesTest, DirectionBitsSayWhereTheLinkIsPublished)
{
    struct Case {
        std::uint32_t direction;
        std::uint32_t count;
        std::vector<std::string> onSource;
        std::vector<std::string> onCandidate;
    } cases[] = {
        {ON_SOURCE, 1, {"pd2"}, {}},
        {ON_TARGET, 1, {}, {"ld"}},
        {ON_SOURCE | ON_TARGET, 2, {"pd2"}, {"ld"}},
        {0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        ld->ClearAssociations();
        pd2->ClearAssociations();
        KeyPredicate predicate("ASSOCIATION_A", c.direction, {"pd2"});
        Common::shared_ptr<Core::Device> searchRoot = ctrl;
        EXPECT_EQ(operation.AssociateDevices(ld, predicate, searchRoot), c.count) << c.direction;
        EXPECT_EQ(Listed(*ld, "ASSOCIATION_A"), c.onSource) << c.direction;
        EXPECT_EQ(Listed(*pd2, "ASSOCIATION_A"), c.onCandidate) << c.direction;
        EXPECT_TRUE(Listed(*pd1, "ASSOCIATION_A").empty()) << c.direction;
    }
}

TEST_F(AssociateDevicesTest, CandidatesAreTheTargetTypeAtOrBelowTheSearchRoot)
{
    KeyPredicate predicate("ASSOCIATION_A", ON_SOURCE, {});
    Common::shared_ptr<Core::Device> searchRoot = ctrl;
    operation.AssociateDevices(ld, predicate, searchRoot);
    EXPECT_EQ(predicate.asked, (std::vector<std::string>{"ld>pd1", "ld>pd2"}));
}

TEST_F(AssociateDevicesTest, AnEmptySearchRootBecomesTheRootOfTheSourcesTree)
{
    KeyPredicate predicate("ASSOCIATION_A", ON_SOURCE, {"pd1", "pd3"});
    Common::shared_ptr<Core::Device> searchRoot;
    EXPECT_EQ(operation.AssociateDevices(ld, predicate, searchRoot), 2u);
    EXPECT_EQ(searchRoot.get(), holder.pointer.get());
    EXPECT_EQ(predicate.asked, (std::vector<std::string>{"ld>pd1", "ld>pd2", "ld>pd3"}));
    EXPECT_EQ(Listed(*ld, "ASSOCIATION_A"), (std::vector<std::string>{"pd1", "pd3"}));
}

TEST_F(AssociateDevicesTest, WithoutARootAboveTheSourceNothingIsSearched)
{
    Node loose = MakeTyped("loose", Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    KeyPredicate predicate("ASSOCIATION_A", ON_SOURCE, {"pd1"});
    Common::shared_ptr<Core::Device> searchRoot;
    EXPECT_EQ(operation.AssociateDevices(loose, predicate, searchRoot), 0u);
    EXPECT_FALSE(searchRoot);
    EXPECT_TRUE(predicate.asked.empty());
    DeviceAssociationOperation::PredicateList predicates;
    predicates.push_back(&predicate);
    EXPECT_EQ(operation.AssociateDevicesFromRoot(loose, predicates, searchRoot), 0u);
}

TEST_F(AssociateDevicesTest, TheSourceIsACandidateWhenItHasTheTargetType)
{
    KeyPredicate predicate("ASSOCIATION_A", ON_SOURCE | ON_TARGET, {"pd1"});
    Common::shared_ptr<Core::Device> searchRoot = pd1;
    EXPECT_EQ(operation.AssociateDevices(pd1, predicate, searchRoot), 2u);
    EXPECT_EQ(Listed(*pd1, "ASSOCIATION_A"), std::vector<std::string>{"pd1"});
}

TEST_F(AssociateDevicesTest, PublishingAPairAgainListsItOnceAndCountsEveryRequest)
{
    KeyPredicate predicate("ASSOCIATION_A", ON_SOURCE | ON_TARGET, {"pd1"});
    Common::shared_ptr<Core::Device> searchRoot = ctrl;
    EXPECT_EQ(operation.AssociateDevices(ld, predicate, searchRoot), 2u);
    EXPECT_EQ(operation.AssociateDevices(ld, predicate, searchRoot), 2u);
    EXPECT_EQ(Listed(*ld, "ASSOCIATION_A"), std::vector<std::string>{"pd1"});
    EXPECT_EQ(Listed(*pd1, "ASSOCIATION_A"), std::vector<std::string>{"ld"});
}

TEST_F(AssociateDevicesTest, APresentAssociationOfTheNameIsExtended)
{
    DeviceAssociationOperation::PublishAssociation("ASSOCIATION_A", ld, pd3);
    DeviceAssociationOperation::PublishAssociation("ASSOCIATION_B", ld, pd3);
    Common::shared_ptr<DeviceAssociation> before = ld->GetAssociation("ASSOCIATION_A");
    DeviceAssociationOperation::PublishAssociation("ASSOCIATION_A", ld, pd1);
    EXPECT_EQ(ld->GetAssociation("ASSOCIATION_A").get(), before.get());
    EXPECT_EQ(AssociationNames(*ld), (std::vector<std::string>{"ASSOCIATION_A", "ASSOCIATION_B"}));
    EXPECT_EQ(Listed(*ld, "ASSOCIATION_A"), (std::vector<std::string>{"pd3", "pd1"}));
}

TEST_F(AssociateDevicesTest, PredicatesFromRootRunInTurnOverAllCandidates)
{
    KeyPredicate first("ASSOCIATION_A", ON_SOURCE, {"pd1", "pd2"});
    KeyPredicate second("ASSOCIATION_B", ON_SOURCE, {"pd3"});
    KeyPredicate third("ASSOCIATION_C", ON_SOURCE | ON_TARGET, {"pd2"});
    DeviceAssociationOperation::PredicateList predicates;
    for (Predicate* predicate : std::initializer_list<Predicate*>{&first, &second, &third}) {
        predicates.push_back(predicate);
    }
    Common::shared_ptr<Core::Device> searchRoot;
    EXPECT_EQ(operation.AssociateDevicesFromRoot(ld, predicates, searchRoot), 5u);
    EXPECT_EQ(searchRoot.get(), holder.pointer.get());
    EXPECT_EQ(AssociationNames(*ld), (std::vector<std::string>{"ASSOCIATION_A", "ASSOCIATION_B", "ASSOCIATION_C"}));
    EXPECT_EQ(Listed(*ld, "ASSOCIATION_A"), (std::vector<std::string>{"pd1", "pd2"}));
    EXPECT_EQ(Listed(*ld, "ASSOCIATION_B"), std::vector<std::string>{"pd3"});
    EXPECT_EQ(Listed(*pd2, "ASSOCIATION_C"), std::vector<std::string>{"ld"});
    EXPECT_EQ(first.asked.size(), 3u);
    EXPECT_EQ(third.asked.size(), 3u);

    DeviceAssociationOperation::PredicateList none;
    EXPECT_EQ(operation.AssociateDevicesFromRoot(ld, none, searchRoot), 0u);
}

TEST_F(AssociateDevicesTest, ATargetTypeNoDeviceHasCountsNothing)
{
    class EnclosureAssociation : public DeviceAssociationOperation {
    public:
        EnclosureAssociation() : DeviceAssociationOperation(Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) {}

    protected:
        Common::string pNameImpl() const override { return "OPERATION_ASSOCIATION_ENCLOSURE"; }
    } enclosures;
    KeyPredicate predicate("ASSOCIATION_A", ON_SOURCE, {"pd1"});
    Common::shared_ptr<Core::Device> searchRoot;
    EXPECT_EQ(enclosures.AssociateDevices(ld, predicate, searchRoot), 0u);
    EXPECT_TRUE(AssociationNames(*ld).empty());
}

}  // namespace
