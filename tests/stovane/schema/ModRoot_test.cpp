#include "SchemaTestDevices.h"
#include "core/DeviceOperation.h"
#include "interface/MAVEModNames.h"
#include "schema/ModRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace Names = Interface::MAVEMod;
using Schema::ModRoot;
using SchemaTest::Attach;
using SchemaTest::Make;
using SchemaTest::PlainLeaf;

using RootVisit = SchemaTest::VisitingOperation<ModRoot, "OPERATION_TEST_VISIT_ROOT">;
using LeafVisit = SchemaTest::VisitingOperation<PlainLeaf, "OPERATION_TEST_VISIT_LEAF">;

Common::shared_ptr<Core::Device> NewRoot()
{
    return (new ModRoot)->GetSharedPtr();
}

// The number after "MR:".
unsigned long RootNumber(const Core::Device& root)
{
    std::string id(root.GetUniqueID().c_str());
    EXPECT_EQ(id.rfind("MR:", 0), 0u) << id;
    return std::stoul(id.substr(3));
}

// A leaf that tells when it is destroyed, to watch the root release its children.
class Witness : public PlainLeaf {
public:
    explicit Witness(bool& destroyed) : PlainLeaf("witness"), m_destroyed(destroyed) {}
    ~Witness() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

TEST(ModRootIdentity, PublishesTypeIdentityAndLibraryVersion)
{
    Common::shared_ptr<Core::Device> root = NewRoot();

    EXPECT_EQ(root->GetValueFor(Names::Device::ATTR_NAME_TYPE), "ATTR_VALUE_TYPE_MOD_ROOT");
    EXPECT_EQ(root->GetValueFor(Names::ModRoot::ATTR_NAME_MAVEMOD_VERSION), "6.2.25.0");
    EXPECT_EQ(root->GetValueFor(Names::Device::ATTR_NAME_UNIQUE_ID), root->GetUniqueID());
}

TEST(ModRootIdentity, EachNewRootIsTheNextNumberAndADifferentDevice)
{
    Common::shared_ptr<Core::Device> first = NewRoot();
    Common::shared_ptr<Core::Device> second = NewRoot();

    EXPECT_EQ(RootNumber(*second), RootNumber(*first) + 1);
    EXPECT_FALSE(first->IsSameDevice(second.get()));
    EXPECT_FALSE(second->IsSameDevice(first.get()));
    EXPECT_TRUE(first->IsSameDevice(first.get()));
}

TEST(ModRootIdentity, IdentityHasNoParentPartEvenBelowAnotherDevice)
{
    Common::shared_ptr<Core::Device> outer = NewRoot();
    Common::shared_ptr<Core::Device> inner = NewRoot();
    Common::string alone = inner->GetUniqueID();

    outer->PublishDevice(inner);

    EXPECT_EQ(inner->GetUniqueID(), alone);
}

TEST(ModRootIdentity, NullAndOtherClassesAreNotTheSameDevice)
{
    Common::shared_ptr<Core::Device> root = NewRoot();
    Common::shared_ptr<PlainLeaf> leaf = Make<PlainLeaf>(root->GetUniqueID());
    leaf->PublishAttribute(Core::Attribute(Names::Device::ATTR_NAME_UNIQUE_ID, root->GetUniqueID()));

    EXPECT_FALSE(root->IsSameDevice(nullptr));
    EXPECT_FALSE(root->IsSameDevice(leaf.get()));
}

TEST(ModRootHandle, HoldersShareOneCountAndTheLastDeletesTheRoot)
{
    bool childDestroyed = false;
    auto* root = new ModRoot;
    Common::shared_ptr<Core::Device> first = root->GetSharedPtr();
    root->PublishDevice(Common::shared_ptr<Core::Device>(new Witness(childDestroyed)));
    Common::shared_ptr<Core::Device> second = root->GetSharedPtr();

    EXPECT_EQ(first.use_count(), 2u);
    first = Common::shared_ptr<Core::Device>();
    EXPECT_EQ(second.use_count(), 1u);
    EXPECT_FALSE(childDestroyed);
    second = Common::shared_ptr<Core::Device>();
    EXPECT_TRUE(childDestroyed);
}

TEST(ModRootHandle, ChildReachesTheRootThroughItsOwnCount)
{
    Common::shared_ptr<Core::Device> root = NewRoot();
    Common::shared_ptr<PlainLeaf> child = Attach(*root, Make<PlainLeaf>("child"));

    Common::shared_ptr<Core::Device> parent = child->GetParent();

    EXPECT_EQ(parent.get(), root.get());
    EXPECT_EQ(root.use_count(), 2u);
}

TEST(ModRootHandle, RootThatWasNeverHeldIsDestroyedWithItsCount)
{
    // LeakSanitizer reports the count cell if the handle does not free it.
    ModRoot root;
    EXPECT_EQ(root.GetValueFor(Names::Device::ATTR_NAME_TYPE), "ATTR_VALUE_TYPE_MOD_ROOT");
}

class ModRootCloneTest : public ::testing::Test {
protected:
    ModRootCloneTest() { Attach(*root, Make<PlainLeaf>("child")); }

    Common::shared_ptr<Core::Device> root = NewRoot();
};

TEST_F(ModRootCloneTest, CloneIsTheSameDeviceWithNoParentNoChildrenAndOneHolder)
{
    Common::shared_ptr<Core::Device> clone = root->Clone();

    EXPECT_TRUE(clone->IsSameDevice(root.get()));
    EXPECT_TRUE(root->IsSameDevice(clone.get()));
    EXPECT_EQ(clone->GetValueFor(Names::Device::ATTR_NAME_UNIQUE_ID), root->GetUniqueID());
    EXPECT_EQ(clone->GetUniqueID(), root->GetUniqueID());
    EXPECT_FALSE(clone->HasParent());
    EXPECT_EQ(clone->BeginChild(), clone->EndChild());
    EXPECT_EQ(clone.use_count(), 1u);
}

TEST_F(ModRootCloneTest, CloneOutlivesTheRootItWasCopiedFrom)
{
    Common::shared_ptr<Core::Device> clone = root->Clone();
    Common::string id = root->GetUniqueID();

    root = Common::shared_ptr<Core::Device>();

    EXPECT_EQ(clone->GetUniqueID(), id);
    EXPECT_EQ(clone.use_count(), 1u);
}

TEST_F(ModRootCloneTest, TreeCopyGivesItsChildrenTheCopiedRoot)
{
    Common::shared_ptr<Core::Device> copy = root->CloneTree();

    ASSERT_NE(copy->BeginChild(), copy->EndChild());
    Common::shared_ptr<Core::Device> child = *copy->BeginChild();
    Common::shared_ptr<Core::Device> parent = child->GetParent();
    EXPECT_EQ(parent.get(), copy.get());
    EXPECT_EQ(copy.use_count(), 2u);
    EXPECT_EQ(root.use_count(), 1u);
}

// Publishing a root below a device: a clone of a root already there merges into it, any
// other root is a new child.
struct MergeCase {
    const char* name;
    bool publishClone;
    std::size_t childrenAfter;
};

void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.name; }

const MergeCase mergeCases[] = {
    {"CloneMergesIntoItsOriginal", true, 1},
    {"NewRootIsAddedBesideIt", false, 2},
};

class ModRootMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(ModRootMergeTest, PublishKeepsOrAddsAsTheIdentitySays)
{
    Common::shared_ptr<Core::Device> holder = NewRoot();
    Common::shared_ptr<Core::Device> existing = NewRoot();
    holder->PublishDevice(existing);
    Common::shared_ptr<Core::Device> incoming = GetParam().publishClone ? existing->Clone() : NewRoot();
    incoming->PublishAttribute(Core::Attribute("ATTR_NAME_TEST_MARK", "seen"));

    holder->PublishDevice(incoming);

    std::size_t children = 0;
    for (auto child = holder->BeginChild(); child != holder->EndChild(); ++child) {
        ++children;
    }
    EXPECT_EQ(children, GetParam().childrenAfter);
    EXPECT_EQ(existing->HasAttribute("ATTR_NAME_TEST_MARK"), GetParam().publishClone);
    EXPECT_EQ(existing->GetValueFor(Names::Device::ATTR_NAME_UNIQUE_ID), existing->GetUniqueID());
}

INSTANTIATE_TEST_SUITE_P(ModRoot, ModRootMergeTest, ::testing::ValuesIn(mergeCases),
                         [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

TEST(ModRootAccept, NullVisitorReachesNothing)
{
    Common::shared_ptr<Core::Device> root = NewRoot();

    Core::OperationReturn result = root->Accept(nullptr);

    EXPECT_EQ(result.GetValueFor(Names::OperationReturn::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE");
}

TEST(ModRootAccept, VisitorOfAnotherKindIsNotCalled)
{
    Common::shared_ptr<Core::Device> root = NewRoot();
    LeafVisit visitor;

    Core::OperationReturn result = visitor.Visit(root.get());

    EXPECT_EQ(result.GetValueFor(Names::OperationReturn::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE");
    EXPECT_EQ(visitor.visits, 0);
}

TEST(ModRootAccept, RootVisitorsAnswerComesBackUnchanged)
{
    Common::shared_ptr<Core::Device> root = NewRoot();
    RootVisit visitor;
    visitor.status = Names::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED;

    Core::OperationReturn result = visitor.Visit(root.get());

    EXPECT_EQ(visitor.visits, 1);
    EXPECT_EQ(result.GetValueFor(Names::OperationReturn::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_NOT_SUPPORTED");
    EXPECT_EQ(result.GetValueFor(RootVisit::VISITED_BY), RootVisit::name());
}

}  // namespace
