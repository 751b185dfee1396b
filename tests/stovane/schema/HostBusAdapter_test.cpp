// The host bus adapter's identity: a unique ID composed from its attributes by a fixed order
// of preference, and the handle for an adapter whose attributes give no key.
#include "common/List.h"
#include "core/AttributeValue.h"
#include "interface/StorageModNames.h"
#include "schema/HostBusAdapter.h"
#include "schema/ModRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace {

namespace Names = Interface::StorageMod::HostBusAdapter;
using Common::shared_ptr;

constexpr std::uint32_t HANDLE = 0xABCD;

struct Published {
    const char* name;
    const char* value;
};

// An adapter with the given attributes; a SAS-address list when sasAddresses is given.
shared_ptr<Schema::HostBusAdapter> Adapter(std::initializer_list<Published> attributes,
                                           std::initializer_list<const char*> sasAddresses = {},
                                           bool publishSasList = false, std::uint32_t handle = HANDLE)
{
    shared_ptr<Schema::HostBusAdapter> adapter(new Schema::HostBusAdapter(handle));
    for (const Published& attribute : attributes) {
        adapter->PublishAttribute(Core::Attribute(attribute.name, attribute.value));
    }
    if (publishSasList) {
        Common::list<Core::AttributeValue> list;
        for (const char* address : sasAddresses) {
            list.push_back(Core::AttributeValue(address));
        }
        adapter->PublishAttribute(Core::Attribute(Names::ATTR_NAME_SAS_ADDRESS, Core::AttributeValue(list)));
    }
    return adapter;
}

struct IDCase {
    const char* name;
    std::initializer_list<Published> attributes;
    std::initializer_list<const char*> sasAddresses;
    bool sasList;
    const char* id;
};

const Published WWN = {Names::ATTR_NAME_WWN_PORT, "50014380029CE2F4"};
const Published SLOT = {Names::ATTR_NAME_SLOT, "3"};
const Published ACCESS = {Names::ATTR_NAME_ACCESS_ID, "7"};
const Published DOMAIN = {Names::ATTR_NAME_PCI_DOMAIN, "0"};
const Published BUS = {Names::ATTR_NAME_PCI_BUS, "5"};
const Published DEVICE = {Names::ATTR_NAME_PCI_DEVICE, "0"};
const Published FUNCTION = {Names::ATTR_NAME_PCI_FUNCTION, "0"};

const IDCase IDS[] = {
    {"PortNameWinsOverAll", {SLOT, ACCESS, DOMAIN, BUS, WWN}, {"5001"}, true, "HBA:50014380029CE2F4"},
    {"SlotAndAccessId", {SLOT, ACCESS, BUS}, {"5001"}, true, "HBA:3_7"},
    {"AccessIdWithoutSlotFallsThrough", {ACCESS, BUS, FUNCTION}, {}, false, "HBA:5_0"},
    {"SlotWithoutAccessIdFallsThrough", {SLOT}, {"5001438001", "5001438002"}, true, "HBA:5001438001"},
    {"FirstSasAddressWinsOverPci", {DOMAIN, BUS}, {"5001438001"}, true, "HBA:5001438001"},
    {"FullPciLocation", {DOMAIN, BUS, DEVICE, FUNCTION}, {}, false, "HBA:0_5_0_0"},
    {"PartialPciLocation", {BUS, FUNCTION}, {}, false, "HBA:5_0"},
    {"DomainAloneKeepsItsSeparator", {DOMAIN}, {}, false, "HBA:0_"},
    // No key in the attributes: the handle stands in.
    {"NothingPublished", {}, {}, false, "HBA:HANDLE:0000ABCD"},
    {"EmptySasListDecidesWithoutKey", {DOMAIN, BUS}, {}, true, "HBA:HANDLE:0000ABCD"},
};

TEST(HostBusAdapterUniqueID, FollowsTheOrderOfPreference)
{
    for (const IDCase& expected : IDS) {
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(Adapter(expected.attributes, expected.sasAddresses, expected.sasList)->GetUniqueID(), expected.id);
    }
}

TEST(HostBusAdapterUniqueID, ASasAddressThatIsNoListGivesNoKey)
{
    auto adapter = Adapter({{Names::ATTR_NAME_SAS_ADDRESS, "5001438001"}, DOMAIN});

    EXPECT_EQ(adapter->GetUniqueID(), "HBA:HANDLE:0000ABCD");
}

TEST(HostBusAdapterUniqueID, FollowsTheCurrentAttributes)
{
    auto adapter = Adapter({BUS});
    auto other = Adapter({SLOT, ACCESS});
    EXPECT_FALSE(adapter->IsSameDevice(other.get()));

    adapter->PublishAttribute(Core::Attribute(SLOT.name, SLOT.value));
    adapter->PublishAttribute(Core::Attribute(ACCESS.name, ACCESS.value));

    EXPECT_EQ(adapter->GetUniqueID(), "HBA:3_7");
    EXPECT_TRUE(adapter->IsSameDevice(other.get()));
}

// Two adapters handed to the root one after the other: whether the second merges into the
// first.
struct MergeCase {
    const char* name;
    shared_ptr<Schema::HostBusAdapter> (*first)();
    shared_ptr<Schema::HostBusAdapter> (*second)();
    bool merged;
};

const MergeCase MERGES[] = {
    {"SamePortName", [] { return Adapter({WWN}); }, [] { return Adapter({WWN, SLOT}, {}, false, 0x77); }, true},
    {"OtherPortName", [] { return Adapter({WWN}); },
     [] { return Adapter({{Names::ATTR_NAME_WWN_PORT, "50014380029CE2F5"}}); }, false},
    {"SameHandleNoKey", [] { return Adapter({}); }, [] { return Adapter({}); }, true},
    {"AdaptersWithoutKeysNeverMerge", [] { return Adapter({}); },
     [] { return Adapter({}, {}, false, 0x1234); }, false},
    {"KeyedAndUnkeyedStayApart", [] { return Adapter({BUS}); }, [] { return Adapter({}); }, false},
};

TEST(HostBusAdapterIdentity, MergesOnlyAdaptersWithTheSameID)
{
    for (const MergeCase& merge : MERGES) {
        SCOPED_TRACE(merge.name);
        auto root = (new Schema::ModRoot)->GetSharedPtr();
        auto first = merge.first();
        auto second = merge.second();
        root->PublishDevice(first);
        root->PublishDevice(second);

        std::size_t children = 0;
        for (auto child = root->BeginChild(); child != root->EndChild(); ++child) {
            ++children;
        }
        EXPECT_EQ(children, merge.merged ? 1U : 2U);
        EXPECT_EQ(first->IsSameDevice(second.get()), merge.merged);
    }
}

TEST(HostBusAdapterIdentity, ACloneKeepsTheHandle)
{
    auto adapter = Adapter({}, {}, false, 0x42);

    auto copy = adapter->Clone();

    EXPECT_EQ(dynamic_cast<Schema::HostBusAdapter&>(*copy).getHandle(), 0x42U);
    EXPECT_EQ(copy->GetUniqueID(), "HBA:HANDLE:00000042");
}

}  // namespace
