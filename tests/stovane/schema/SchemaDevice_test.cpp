/*
 * Tests the device class frame on small devices: which visitor a device accepts, when two devices
 * count as the same, what a clone carries over and how a mixin gets its constructor argument. The
 * devices are keyed by a text, as in the shared test header, or come from two local classes, one
 * keyed by an attribute and one built around a given channel. The clone tests share a fixture with
 * a three-level tree, since unique IDs are put together from the parents downward.
 */
#include "SchemaTestDevices.h"
#include "common/PrintfText.h"
#include "interface/MAVEModNames.h"
#include "schema/ModRoot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace Names = Interface::MAVEMod;
using SchemaTest::Attach;
using SchemaTest::Controller;
using SchemaTest::Forwarder;
using SchemaTest::Make;
using SchemaTest::Plain;
using SchemaTest::PlainLeaf;

constexpr const char* DRIVE_NUMBER = "ATTR_NAME_DRIVE_NUMBER";

// A leaf whose key is a number attribute.
class Numbered : public Schema::SchemaDevice<Numbered, Core::Device, 33> {
public:
    bool IsSameKey(const Numbered& other) const { return HaveEqualAttribute(*this, other, DRIVE_NUMBER); }
    // The parent's part is not tested for being empty, so with drive number 3 and no parent text
    // the ID is ",N:3", leading comma included.
    Common::string pUniqueIDImpl() const override { return ParentUniqueID() + ",N:" + GetValueFor(DRIVE_NUMBER); }
};

// A composite whose channel is built from what discovery read.
class Configured : public Schema::SchemaDevice<Configured, Core::DeviceComposite, 3, TestSupport::ScriptedTOLKDevice> {
public:
    explicit Configured(const TestSupport::ScriptedTOLKDevice& channel) : SchemaDevice(channel) {}
    bool IsSameKey(const Configured&) const { return true; }
    Common::string pUniqueIDImpl() const override { return "CF:"; }
};

}  // namespace

// The specialisations need the registry's own scope, so the unnamed namespace is closed for them
// and reopened below. They must also come before any use that would instantiate the generic
// member.
template <>
DeviceOperationList DeviceOperationRegistry<Numbered>::sm_operations{};
template <>
DeviceOperationList DeviceOperationRegistry<Configured>::sm_operations{};

namespace {

using PlainVisit = SchemaTest::VisitingOperation<Plain, "OPERATION_TEST_VISIT_PLAIN">;
using LeafVisit = SchemaTest::VisitingOperation<PlainLeaf, "OPERATION_TEST_VISIT_LEAF">;

// Visits two kinds of device, as many operations do.
class TwoKindVisit : public PlainVisit, public Schema::DeviceVisitor<PlainLeaf> {
public:
    using PlainVisit::visit;
    // This overload would hide the inherited visit(Plain&) without the using-declaration above. It
    // answers a default result and ignores the status field, which lets a test tell which of the
    // two visits ran.
    Core::OperationReturn visit(PlainLeaf&) override
    {
        ++leafVisits;
        return Core::OperationReturn();
    }
    int leafVisits = 0;
};

Common::string StatusOf(const Core::OperationReturn& result)
{
    return result.GetValueFor(Names::OperationReturn::ATTR_NAME_STATUS);
}

TEST(SchemaDeviceAccept, VisitorOfAnotherKindReachesNothing)
{
    auto leaf = Make<PlainLeaf>("leaf");
    PlainVisit visitor;

    EXPECT_EQ(StatusOf(visitor.Visit(leaf.get())), "ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE");
    // A null visitor gets the same answer as one of the wrong kind instead of being dereferenced.
    EXPECT_EQ(StatusOf(leaf->Accept(nullptr)), "ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE");
    EXPECT_EQ(visitor.visits, 0);
}

TEST(SchemaDeviceAccept, EachKindReachesItsOwnVisitOfAManyKindVisitor)
{
    auto plain = Make<Plain>("plain");
    auto leaf = Make<PlainLeaf>("leaf");
    TwoKindVisit visitor;
    // Only the Plain visit reads this status: plain must answer FAILURE and leaf the default
    // SUCCESS, so a mix-up of the two would show.
    visitor.status = Names::OperationReturn::ATTR_VALUE_STATUS_FAILURE;

    EXPECT_EQ(StatusOf(visitor.Visit(plain.get())), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_EQ(StatusOf(visitor.Visit(leaf.get())), "ATTR_VALUE_STATUS_SUCCESS");
    EXPECT_EQ(visitor.visits, 1);
    EXPECT_EQ(visitor.leafVisits, 1);
}

TEST(SchemaDeviceSameDevice, DifferentClassesNeverMatchEvenWithEqualKeys)
{
    auto plain = Make<Plain>("key");
    auto leaf = Make<PlainLeaf>("key");
    auto twin = Make<Plain>("key");
    auto other = Make<Plain>("other");

    // Asked from both sides, because each class brings its own comparison; the equal text "key"
    // must not be enough.
    EXPECT_FALSE(plain->IsSameDevice(leaf.get()));
    EXPECT_FALSE(leaf->IsSameDevice(plain.get()));
    EXPECT_FALSE(plain->IsSameDevice(nullptr));
    EXPECT_FALSE(plain->IsSameDevice(other.get()));
    EXPECT_TRUE(plain->IsSameDevice(twin.get()));
    EXPECT_TRUE(plain->IsSameDevice(plain.get()));
}

// The attribute key rule: the attribute on both devices, with equal texts.
struct AttributeKeyCase {
    // Also the suffix of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* left;  // null: attribute absent
    const char* right;
    bool same;
};

void PrintTo(const AttributeKeyCase& c, std::ostream* out) { *out << c.name; }

const AttributeKeyCase attributeKeyCases[] = {
    {"EqualNumbers", "3", "3", true},
    {"DifferentNumbers", "3", "4", false},
    {"MissingOnTheOther", "3", nullptr, false},
    {"MissingOnThisOne", nullptr, "3", false},
    {"MissingOnBoth", nullptr, nullptr, false},
    {"EmptyOnBoth", "", "", true},
};

class AttributeKeyTest : public ::testing::TestWithParam<AttributeKeyCase> {};

TEST_P(AttributeKeyTest, SameDeviceFollowsTheAttribute)
{
    Numbered left;
    Numbered right;
    // Null skips publishing, which leaves the attribute absent. An empty text is published and
    // counts as present, so "" against "" matches while absent against absent does not.
    if (GetParam().left != nullptr) {
        left.PublishAttribute(Core::Attribute(DRIVE_NUMBER, GetParam().left));
    }
    if (GetParam().right != nullptr) {
        right.PublishAttribute(Core::Attribute(DRIVE_NUMBER, GetParam().right));
    }

    EXPECT_EQ(left.IsSameDevice(&right), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(SchemaDevice, AttributeKeyTest, ::testing::ValuesIn(attributeKeyCases),
                         [](const ::testing::TestParamInfo<AttributeKeyCase>& info) { return info.param.name; });

class SchemaDeviceCloneTest : public ::testing::Test {
protected:
    SchemaDeviceCloneTest()
    {
        // One value in the channel mixin and one attribute, so a clone has to carry both kinds of
        // state.
        SchemaTest::TolkChannel(*controller).addressByte = 9;
        controller->PublishAttribute(Core::Attribute("ATTR_NAME_TEST", "value"));
    }

    // Members are initialised in this order, and each Attach needs the parent declared before it.
    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->GetSharedPtr();
    Common::shared_ptr<Controller> controller = Attach(*root, Make<Controller>("ctrl"));
    Common::shared_ptr<Forwarder> child = Attach(*controller, Make<Forwarder>("child"));
};

TEST_F(SchemaDeviceCloneTest, CloneIsTheSameDeviceWithTheSameStateAndNoPlaceInATree)
{
    Common::shared_ptr<Core::Device> clone = controller->Clone();
    auto* copy = dynamic_cast<Controller*>(clone.get());

    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, controller.get());
    EXPECT_TRUE(clone->IsSameDevice(controller.get()));
    EXPECT_EQ(clone->GetValueFor("ATTR_NAME_TEST"), "value");
    EXPECT_EQ(SchemaTest::TolkChannel(*copy).addressByte, 9);
    EXPECT_FALSE(clone->HasParent());
    EXPECT_EQ(clone->BeginChild(), clone->EndChild());
    EXPECT_EQ(clone.use_count(), 1u);
}

TEST_F(SchemaDeviceCloneTest, CloneBelowAnEquivalentParentHasTheSameUniqueID)
{
    Common::shared_ptr<Core::Device> otherRoot = root->Clone();
    Common::shared_ptr<Core::Device> parentCopy = Attach(*otherRoot, controller->Clone());
    Common::shared_ptr<Core::Device> childCopy = Attach(*parentCopy, child->Clone());

    EXPECT_EQ(childCopy->GetUniqueID(), child->GetUniqueID());
    // The comma before ctrl appears only because the root's ID is not empty; TestDevice leaves it
    // out otherwise.
    EXPECT_EQ(child->GetUniqueID(), root->GetUniqueID() + ",ctrl,child");
}

TEST_F(SchemaDeviceCloneTest, CloneAndOriginalShareNoStorage)
{
    Common::shared_ptr<Core::Device> clone = child->Clone();

    // The parent's reference and the fixture's both go, so the clone is read after they have let
    // go of the original.
    controller->UnpublishDevice(child);
    child = Common::shared_ptr<Forwarder>();

    EXPECT_EQ(dynamic_cast<Forwarder&>(*clone).key, "child");
    EXPECT_EQ(clone->GetUniqueID(), "child");
}

TEST(SchemaDeviceMixins, MixinsAreBuiltFromTheGivenParts)
{
    TestSupport::ScriptedTOLKDevice channel;
    channel.physicalDriveLimit = 512;

    Configured device(channel);

    EXPECT_EQ(static_cast<TOLKDevice&>(device).getMaxPhysicalDrives(), 512);
}

TEST(SchemaDeviceCapacity, MoreDevicesThanTheDeclaredCapacityAllLive)
{
    std::vector<Common::shared_ptr<Numbered>> devices;
    // The class names 33 as its third template argument; 34 devices are one more, numbered 0 to
    // 33, and the first must keep its value after the last is made.
    for (int i = 0; i < 34; ++i) {
        devices.push_back(Common::shared_ptr<Numbered>(new Numbered));
        devices.back()->PublishAttribute(Core::Attribute(DRIVE_NUMBER, Common::printfText("%d", i)));
    }

    EXPECT_EQ(devices.size(), 34u);
    EXPECT_EQ(devices.front()->GetValueFor(DRIVE_NUMBER), "0");
    EXPECT_EQ(devices.back()->GetValueFor(DRIVE_NUMBER), "33");
}

}  // namespace
