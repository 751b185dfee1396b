#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "SchemaTestDevices.h"
#include "payload_layouts/ControllerLayouts.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"
#include "schema/ModRoot.h"

using Schema::ArrayController;

namespace {

namespace Names = Interface::StorageMod::ArrayController;
namespace DeviceNames = Interface::MAVEMod::Device;

Common::shared_ptr<ArrayController> MakeController(const char* key, IMHandle handle = 7)
{
    return Common::shared_ptr<ArrayController>(new ArrayController(handle, 0, 32, 128, key));
}

struct FlagBit {
    std::uint32_t byte;
    std::uint8_t bit;
};

IDENTIFY_CONTROLLER ReplyWith(const std::vector<FlagBit>& bits)
{
    IDENTIFY_CONTROLLER reply{};
    auto* bytes = reinterpret_cast<std::uint8_t*>(&reply);
    for (const FlagBit& set : bits) {
        bytes[set.byte] |= static_cast<std::uint8_t>(1U << set.bit);
    }
    return reply;
}

struct Flags {
    std::uint8_t raid5, raid1Adm, extendedDriveMap, unlimitedSize, sas, smallDriveMap, mirrorPair;
    bool operator==(const Flags&) const = default;
};

Flags FlagsOf(const ArrayController& controller)
{
    return {controller.isRaid5Supported(),          controller.isRaid1AdmSupported(),
            controller.isExtendedDriveMapSupported(), controller.isLogicalDriveSizeUnlimited(),
            controller.isSASController(),            controller.isSmallDriveMapController(),
            controller.isMirrorDrivePairInfoSupported()};
}

void PrintTo(const Flags& f, std::ostream* os)
{
    *os << int(f.raid5) << int(f.raid1Adm) << int(f.extendedDriveMap) << int(f.unlimitedSize) << int(f.sas)
        << int(f.smallDriveMap) << int(f.mirrorPair);
}

}  // namespace

TEST(ArrayControllerTest, NewControllerHasRaid5OnlyAndItsType)
{
    auto controller = MakeController("K");
    EXPECT_EQ(FlagsOf(*controller), (Flags{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(controller->GetValueFor(DeviceNames::ATTR_NAME_TYPE), Common::string("ATTR_VALUE_TYPE_ARRAY_CONTROLLER"));
}

TEST(ArrayControllerTest, IdentifyFlagsFollowTheirBits)
{
    struct Case {
        const char* name;
        std::vector<FlagBit> bits;
        Flags expected;
    };
    const std::vector<Case> cases = {
        {"all clear: RAID 5 and small maps are inverted", {}, {1, 0, 0, 0, 0, 1, 0}},
        {"byte 184 bit 0 takes RAID 5 away", {{184, 0}}, {0, 0, 0, 0, 0, 1, 0}},
        {"byte 41 bit 7 takes small maps away", {{41, 7}}, {1, 0, 0, 0, 0, 0, 0}},
        {"RAID 1 ADM at byte 123 bit 1", {{123, 1}}, {1, 1, 0, 0, 0, 1, 0}},
        {"extended maps at byte 145 bit 6", {{145, 6}}, {1, 0, 1, 0, 0, 1, 0}},
        {"unlimited size at byte 145 bit 7", {{145, 7}}, {1, 0, 0, 1, 0, 1, 0}},
        {"SAS at byte 145 bit 5", {{145, 5}}, {1, 0, 0, 0, 1, 1, 0}},
        {"mirror pairs at byte 145 bit 4", {{145, 4}}, {1, 0, 0, 0, 0, 1, 1}},
        {"neighbouring bits mean nothing", {{184, 1}, {123, 0}, {145, 3}, {41, 6}}, {1, 0, 0, 0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        auto controller = MakeController("K");
        controller->setIdentifyFlags(ReplyWith(c.bits));
        EXPECT_EQ(FlagsOf(*controller), c.expected) << c.name;
    }
}

TEST(ArrayControllerTest, RediscoveryKeepsRaid1AdmAndShowsOnlyTheFreshAttributes)
{
    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->GetSharedPtr();
    auto existing = MakeController("K", 1);
    existing->setIdentifyFlags(ReplyWith({{123, 1}}));
    existing->PublishAttribute(Core::Attribute("STALE", "old"));
    root->PublishDevice(existing);

    auto fresh = MakeController("K", 2);
    fresh->setIdentifyFlags(ReplyWith({{184, 0}, {41, 7}, {145, 4}, {145, 5}, {145, 6}, {145, 7}}));
    fresh->PublishAttribute(Core::Attribute("NEW", "new"));
    EXPECT_FALSE(root->PublishDevice(fresh));

    EXPECT_EQ(FlagsOf(*existing), (Flags{0, 1, 1, 1, 1, 0, 1}));
    EXPECT_FALSE(existing->HasAttribute("STALE"));
    EXPECT_TRUE(existing->HasAttributeAndIs("NEW", "new"));
    EXPECT_EQ(static_cast<ConcreteTOLKDevice&>(*existing).getHandle(), 1u);
}

TEST(ArrayControllerTest, ArraysFollowEveryOtherChild)
{
    auto controller = MakeController("K");
    auto child = [&](const char* key, const char* type) {
        auto device = SchemaTest::Make<SchemaTest::Plain>(key);
        device->PublishAttribute(Core::Attribute(DeviceNames::ATTR_NAME_TYPE, type));
        controller->PublishDevice(device);
    };
    const char* ARRAY = Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY;
    const char* DRIVE = Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
    child("A", ARRAY);
    child("D1", DRIVE);
    child("B", ARRAY);
    child("D2", DRIVE);
    auto untyped = SchemaTest::Make<SchemaTest::Plain>("U");
    controller->PublishDevice(untyped);

    std::vector<Common::string> order;
    for (auto c = controller->BeginChild(); c != controller->EndChild(); ++c) {
        order.push_back(static_cast<SchemaTest::Plain&>(**c).key);
    }
    EXPECT_EQ(order, (std::vector<Common::string>{"D1", "D2", "U", "A", "B"}));
}

TEST(ArrayControllerTest, IdentityIsTheKeyAlone)
{
    auto a = MakeController("P0123", 1);
    auto sameKey = MakeController("P0123", 2);
    auto otherKey = MakeController("P01234", 1);
    auto plain = SchemaTest::Make<SchemaTest::Plain>("P0123");
    EXPECT_TRUE(a->IsSameDevice(sameKey.get()));
    EXPECT_FALSE(a->IsSameDevice(otherKey.get()));
    EXPECT_FALSE(a->IsSameDevice(plain.get()));
    EXPECT_EQ(a->GetUniqueID(), Common::string("AC:P0123"));
    EXPECT_EQ(a->GetUniqueID(), sameKey->GetUniqueID());

    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->GetSharedPtr();
    root->PublishDevice(a);
    EXPECT_EQ(a->GetUniqueID(), Common::string("AC:P0123"));
}

TEST(ArrayControllerTest, CloneCopiesChannelsFlagsAndKey)
{
    auto controller = MakeController("K", 9);
    controller->setIdentifyFlags(ReplyWith({{123, 1}, {145, 5}}));
    static_cast<ConcreteTOLKDevice&>(*controller).setTransferSize(0x11, 1024);

    Common::shared_ptr<Core::Device> copy = controller->Clone();
    auto& clone = dynamic_cast<ArrayController&>(*copy);
    EXPECT_EQ(FlagsOf(clone), FlagsOf(*controller));
    EXPECT_EQ(clone.GetUniqueID(), Common::string("AC:K"));
    auto& tolk = static_cast<ConcreteTOLKDevice&>(clone);
    EXPECT_EQ(tolk.getHandle(), 9u);
    EXPECT_EQ(tolk.getTransferSize(0x11), 1024u);
    EXPECT_EQ(tolk.getMaxPhysicalDrives(), 128u);
    EXPECT_EQ(static_cast<ConcreteSCSIDevice&>(clone).getHandle(), 9u);

    tolk.setTransferSize(0x11, 2048);
    EXPECT_EQ(static_cast<ConcreteTOLKDevice&>(*controller).getTransferSize(0x11), 1024u);
}

TEST(ArrayControllerTest, ControllerStateReplacesEarlierValues)
{
    auto controller = MakeController("K");
    controller->addControllerState("FIRST");
    controller->addControllerState("SECOND");
    EXPECT_EQ(controller->GetValueFor(Names::ATTR_NAME_STATUS), Common::string("ATTR_VALUE_STATUS_NOT_OK"));
    EXPECT_EQ(controller->GetValueFor(Names::ATTR_NAME_CONTROLLER_STATE), Common::string("SECOND"));
}

TEST(ArrayControllerTest, DecodersMapCodesAndDefaultTheRest)
{
    struct Case {
        const char* name;
        std::function<Common::string()> decode;
        const char* expected;
    };
    using AC = ArrayController;
    const std::vector<Case> cases = {
        {"rebuild 0", [] { return AC::decodeRebuildPriority(1, 0); }, "ATTR_VALUE_REBUILD_PRIORITY_LOW"},
        {"rebuild 117", [] { return AC::decodeRebuildPriority(1, 117); }, "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM"},
        {"rebuild 118", [] { return AC::decodeRebuildPriority(1, 118); }, "ATTR_VALUE_REBUILD_PRIORITY_HIGH"},
        {"rebuild 255", [] { return AC::decodeRebuildPriority(1, 255); }, "ATTR_VALUE_REBUILD_PRIORITY_HIGH"},
        {"rebuild disabled", [] { return AC::decodeRebuildPriority(0, 200); }, "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM"},
        {"rebuild disabled 0", [] { return AC::decodeRebuildPriority(0, 0); }, "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM"},
        {"expand 0", [] { return AC::decodeExpandPriority(2, 0); }, "ATTR_VALUE_EXPAND_PRIORITY_LOW"},
        {"expand 1", [] { return AC::decodeExpandPriority(2, 1); }, "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM"},
        {"expand 118", [] { return AC::decodeExpandPriority(2, 118); }, "ATTR_VALUE_EXPAND_PRIORITY_HIGH"},
        {"surface 0", [] { return AC::decodeSurfaceAnalysisPriority(1, 1, 0); }, "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_DISABLED"},
        {"surface 1", [] { return AC::decodeSurfaceAnalysisPriority(1, 1, 1); }, "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_LOW"},
        {"surface 2", [] { return AC::decodeSurfaceAnalysisPriority(1, 1, 2); }, "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE"},
        {"surface 64", [] { return AC::decodeSurfaceAnalysisPriority(1, 1, 64); }, "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_MEDIUM"},
        {"surface 118", [] { return AC::decodeSurfaceAnalysisPriority(1, 1, 118); }, "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_HIGH"},
        {"surface gate16 0", [] { return AC::decodeSurfaceAnalysisPriority(0, 1, 0); }, "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE"},
        {"surface gate32 0", [] { return AC::decodeSurfaceAnalysisPriority(1, 0, 118); }, "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE"},
        {"redundancy 0", [] { return AC::decodeRedundancyState(0); }, ""},
        {"redundancy 1", [] { return AC::decodeRedundancyState(1); }, "ATTR_VALUE_REDUNDANCY_STATE_FAIL_NOT_INSTALLED"},
        {"redundancy 7", [] { return AC::decodeRedundancyState(7); }, "ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY"},
        {"redundancy 8", [] { return AC::decodeRedundancyState(8); }, "ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY"},
        {"redundancy 10", [] { return AC::decodeRedundancyState(10); }, "ATTR_VALUE_REDUNDANCY_STATE_FAIL_EXPANSION_IN_PROGRESS"},
        {"redundancy 11", [] { return AC::decodeRedundancyState(11); }, "ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON"},
        {"redundancy 255", [] { return AC::decodeRedundancyState(255); }, "ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON"},
        {"zoq 0", [] { return AC::decodeZoqSupport(0); }, "ATTR_VALUE_Zoq_SUPPORT_DRIVE_SUPPORTED"},
        {"zoq 5", [] { return AC::decodeZoqSupport(5); }, "ATTR_VALUE_Zoq_SUPPORT_UNSUPPORTED_CONFIGURATION_DATA_ON_DRIVE"},
        {"zoq 6", [] { return AC::decodeZoqSupport(6); }, "ATTR_VALUE_Zoq_SUPPORT_UNKNOWN"},
        {"width 1", [] { return AC::decodeForcedTransferWidth(1); }, "ATTR_VALUE_FORCED_TRANSFER_WIDTH_NARROW"},
        {"width 0", [] { return AC::decodeForcedTransferWidth(0); }, "ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION"},
        {"width 2", [] { return AC::decodeForcedTransferWidth(2); }, "ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION"},
        {"mode 0", [] { return AC::decodeForcedTransferMode(0); }, "ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION"},
        {"mode 1", [] { return AC::decodeForcedTransferMode(1); }, "ATTR_VALUE_FORCED_TRANSFER_MODE_ASYNCHRONOUS"},
        {"mode 2", [] { return AC::decodeForcedTransferMode(2); }, "ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION"},
        {"mode 3", [] { return AC::decodeForcedTransferMode(3); }, "ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_SCSI_DISABLE"},
        {"mode 10", [] { return AC::decodeForcedTransferMode(10); }, "ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_320_ENABLE"},
        {"mode 11", [] { return AC::decodeForcedTransferMode(11); }, "ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION"},
        {"path 0", [] { return AC::decodeDevicePathSelectionMethod(0); }, "ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_AUTOMATIC"},
        {"path 4", [] { return AC::decodeDevicePathSelectionMethod(4); }, "ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_ACTIVE_LOAD_BALANCED"},
        {"path 5", [] { return AC::decodeDevicePathSelectionMethod(5); }, "ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_UNKNOWN"},
        {"cache 0", [] { return AC::decodeCacheDisableCode(0); }, "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_CONFIG_SIGNATURE_MISMATCH"},
        {"cache 13", [] { return AC::decodeCacheDisableCode(13); }, "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_BRELLQUIST_FLASH_MEMORY_ERASING"},
        {"cache 14", [] { return AC::decodeCacheDisableCode(14); }, "ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN"},
        {"cache 15", [] { return AC::decodeCacheDisableCode(15); }, "ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN"},
        {"cache 16", [] { return AC::decodeCacheDisableCode(16); }, "ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_MIRROR_COMPARE_TEST_FAILURE"},
        {"cache 31", [] { return AC::decodeCacheDisableCode(31); }, "ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_INCOMPATIBLE_CACHE_MODULE"},
        {"cache 32", [] { return AC::decodeCacheDisableCode(32); }, "ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN"},
        {"cache 65535", [] { return AC::decodeCacheDisableCode(65535); }, "ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.decode(), Common::string(c.expected)) << c.name;
    }
}
