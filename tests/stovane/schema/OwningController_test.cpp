#include "SchemaTestDevices.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ModRoot.h"
#include "schema/OwningController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SchemaTest::Attach;
using SchemaTest::Make;
using SchemaTest::Plain;

constexpr const char* SS = Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
constexpr const char* AC = Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
constexpr const char* HBA = Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA;
constexpr const char* OTHER = "ATTR_VALUE_TYPE_OTHER";

struct OwnerCase {
    const char* name;
    std::vector<const char*> typesFromTop;  // the chain of types, root first; the last is asked
    int expectedOwner;                      // index into the chain, -1 for none
};

void PrintTo(const OwnerCase& c, std::ostream* out) { *out << c.name; }

const OwnerCase OWNER_CASES[] = {
    {"NoControllerAnywhere", {OTHER, OTHER}, -1},
    {"DeviceItselfIsTheController", {OTHER, AC}, 1},
    {"NearestArrayController", {AC, OTHER, AC, OTHER}, 2},
    {"StorageSystemBeatsNearerArrayController", {SS, AC, OTHER}, 0},
    {"ArrayControllerBeatsNearerAdapter", {AC, HBA, OTHER}, 0},
    {"AdapterWhenNoOtherController", {OTHER, HBA, OTHER}, 1},
    {"NearestOfSeveralStorageSystems", {SS, SS, AC, OTHER}, 1},
};

class OwningControllerTest : public testing::TestWithParam<OwnerCase> {};

TEST_P(OwningControllerTest, PicksByKindThenNearness)
{
    const OwnerCase& c = GetParam();
    // The tree's root holds the chain, as in a discovered tree.
    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->GetSharedPtr();
    std::vector<Common::shared_ptr<Plain>> chain;
    for (const char* type : c.typesFromTop) {
        auto device = Make<Plain>(Common::string("d") + Common::string(std::to_string(chain.size()).c_str()));
        device->PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, type));
        Attach(chain.empty() ? *root : *chain.back(), device);
        chain.push_back(device);
    }

    Common::shared_ptr<Core::Device> owner = Schema::findOwningController(chain.back());

    if (c.expectedOwner < 0) {
        EXPECT_FALSE(owner);
    } else {
        EXPECT_EQ(owner.get(), chain[c.expectedOwner].get());
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, OwningControllerTest, testing::ValuesIn(OWNER_CASES),
                         [](const testing::TestParamInfo<OwnerCase>& info) { return info.param.name; });

TEST(OwningController, EmptyDeviceHasNoOwner)
{
    EXPECT_FALSE(Schema::findOwningController(Common::shared_ptr<Core::Device>()));
}

}  // namespace
