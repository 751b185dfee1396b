#include "OwnerTestDevices.h"
#include "SchemaTestDevices.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/Initiator.h"
#include "schema/ModRoot.h"
#include "transport/ScsiRequest.h"
#include "transport/TolkRequest.h"

#include <gtest/gtest.h>

namespace {

namespace Names = Interface::StorageMod::Initiator;
using Common::shared_ptr;
using Schema::Initiator;

constexpr const char* TYPE = Interface::MAVEMod::Device::ATTR_NAME_TYPE;
constexpr const char* STORAGE_SYSTEM = Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
constexpr const char* ARRAY_CONTROLLER = Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;

shared_ptr<Initiator> MakeInitiator(const char* id)
{
    return shared_ptr<Initiator>(new Initiator(id));
}

TEST(InitiatorConstruction, PublishesTheIdentifierAndKeepsIt)
{
    Initiator initiator("50:01:43:80:aa");

    EXPECT_EQ(initiator.GetValueFor(Names::ATTR_NAME_INITIATOR_ID), "50:01:43:80:aa");
    EXPECT_EQ(initiator.getInitiatorId(), "50:01:43:80:aa");
}

TEST(InitiatorUniqueID, ExtendsTheStorageSystemsID)
{
    OwnerTest::Tree tree{{STORAGE_SYSTEM, "SS:1"}};
    auto initiator = SchemaTest::Attach(tree.bottom(), MakeInitiator("W1"));

    EXPECT_EQ(initiator->GetUniqueID(), "SS:1,I:W1");
    EXPECT_EQ(initiator->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID), "SS:1,I:W1");
}

TEST(InitiatorUniqueID, FollowsTheCurrentIdentifierAttribute)
{
    OwnerTest::Tree tree{{STORAGE_SYSTEM, "SS:1"}};
    auto initiator = SchemaTest::Attach(tree.bottom(), MakeInitiator("W1"));

    initiator->PublishAttribute(Core::Attribute(Names::ATTR_NAME_INITIATOR_ID, "W2"));
    EXPECT_EQ(initiator->GetUniqueID(), "SS:1,I:W2");
    initiator->UnpublishAttribute(Names::ATTR_NAME_INITIATOR_ID);
    EXPECT_EQ(initiator->GetUniqueID(), "SS:1,I:");
}

TEST(InitiatorUniqueID, StorageSystemAboveAControllerIsTheOwner)
{
    OwnerTest::Tree tree{{STORAGE_SYSTEM, "SS:1"}, {ARRAY_CONTROLLER, "AC:1"}};
    auto initiator = SchemaTest::Attach(tree.bottom(), MakeInitiator("W1"));

    EXPECT_EQ(initiator->GetUniqueID(), "SS:1,I:W1");
}

TEST(InitiatorUniqueID, DetachedInitiatorHasItsOwnPartOnly)
{
    EXPECT_EQ(MakeInitiator("W1")->GetUniqueID(), ",I:W1");
}

// The other side of a same-device test, built by the case.
struct SameCase {
    const char* name;
    shared_ptr<Core::Device> (*other)();
    bool same;
};

void PrintTo(const SameCase& c, std::ostream* out) { *out << c.name; }

shared_ptr<Core::Device> Impostor(const char* type, const char* id)
{
    auto device = SchemaTest::Make<SchemaTest::PlainLeaf>("impostor");
    if (type != nullptr) {
        device->PublishAttribute(Core::Attribute(TYPE, type));
    }
    if (id != nullptr) {
        device->PublishAttribute(Core::Attribute(Names::ATTR_NAME_INITIATOR_ID, id));
    }
    return device;
}

const SameCase SAME_CASES[] = {
    {"SameIdentifier", [] { return shared_ptr<Core::Device>(MakeInitiator("wwn-a")); }, true},
    {"IdentifierDiffersInCase", [] { return shared_ptr<Core::Device>(MakeInitiator("WWN-A")); }, false},
    {"OtherIdentifier", [] { return shared_ptr<Core::Device>(MakeInitiator("wwn-b")); }, false},
    {"OtherClassTypedAsInitiator", [] { return Impostor(Names::ATTR_VALUE_TYPE_INITIATOR, "wwn-a"); }, true},
    {"OtherClassWithoutType", [] { return Impostor(nullptr, "wwn-a"); }, false},
    {"OtherType", [] { return Impostor(ARRAY_CONTROLLER, "wwn-a"); }, false},
    {"InitiatorTypeWithoutIdentifier", [] { return Impostor(Names::ATTR_VALUE_TYPE_INITIATOR, nullptr); }, false},
};

class InitiatorSameDevice : public testing::TestWithParam<SameCase> {};

TEST_P(InitiatorSameDevice, ComparesTypeAndIdentifierAttributes)
{
    auto initiator = MakeInitiator("wwn-a");
    EXPECT_EQ(initiator->IsSameDevice(GetParam().other().get()), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(Others, InitiatorSameDevice, testing::ValuesIn(SAME_CASES),
                         [](const testing::TestParamInfo<SameCase>& info) { return info.param.name; });

TEST(InitiatorSameDevice, WithoutItsIdentifierItIsNotEvenItsOwnCopy)
{
    auto initiator = MakeInitiator("wwn-a");
    initiator->UnpublishAttribute(Names::ATTR_NAME_INITIATOR_ID);
    shared_ptr<Core::Device> copy = initiator->Clone();

    EXPECT_FALSE(initiator->IsSameDevice(copy.get()));
    EXPECT_FALSE(initiator->IsSameDevice(initiator.get()));
}

TEST(InitiatorRediscovery, MergesTheNewPortAttributesIntoTheKeptNode)
{
    OwnerTest::Tree tree{{STORAGE_SYSTEM, "SS:1"}};
    auto kept = SchemaTest::Attach(tree.bottom(), MakeInitiator("W1"));
    kept->PublishAttribute(Core::Attribute(Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_ONLINE));
    auto found = MakeInitiator("W1");
    found->PublishAttribute(Core::Attribute(Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_OFFLINE));

    EXPECT_FALSE(tree.bottom().PublishDevice(found));

    EXPECT_EQ(kept->GetValueFor(Names::ATTR_NAME_STATUS), Names::ATTR_VALUE_STATUS_OFFLINE);
    EXPECT_EQ(tree.bottom().BeginChild()->get(), kept.get());
}

TEST(InitiatorForwarding, ControllerAndScsiRequestsReachTheStorageSystem)
{
    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->GetSharedPtr();
    auto system = SchemaTest::Attach(*root, SchemaTest::Make<SchemaTest::Controller>("SS:1"));
    auto initiator = SchemaTest::Attach(*system, MakeInitiator("W1"));
    TolkRequest tolk{};
    ScsiRequest scsi{};

    EXPECT_TRUE(static_cast<TOLKDevice&>(*initiator).sendRequest(tolk));
    EXPECT_TRUE(static_cast<SCSIDevice&>(*initiator).sendRequest(scsi));

    EXPECT_EQ(SchemaTest::TolkChannel(*system).sent.size(), 1u);
    EXPECT_EQ(SchemaTest::ScsiChannel(*system).sent.size(), 1u);
}

}  // namespace
