#include <gtest/gtest.h>

#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_info/SEPSettingsReads.h"
#include "schema/ModRoot.h"
#include "schema/SEP.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"

// The configuration-mode and zoning reads of an enclosure processor: what each reply
// publishes, and on which processors the reads are offered.
namespace {

namespace SEPNames = Interface::StorageMod::SEP;
namespace Zoning = Interface::ConfigMod::SEP;
using ReadsTest::Bytes;
using ReadsTest::ControllerStub;
using ReadsTest::StubReply;

Common::shared_ptr<Schema::SEP> processor(const char* product, const char* firmware)
{
    Common::shared_ptr<Schema::SEP> sep(new Schema::SEP(Schema::PassThru::Address{ReadsTest::CONTROLLER_HANDLE, 0x4000u, 0x0500u}));
    ReadsTest::publish(*sep, SEPNames::ATTR_NAME_PRODUCT_ID, product);
    ReadsTest::publish(*sep, SEPNames::ATTR_NAME_FIRMWARE_REVISION, firmware);
    return sep;
}

void answer(ControllerStub& stub, const Bytes& reply)
{
    stub.scsi = [reply](IMHandle, const Bytes&) -> std::optional<StubReply> {
        StubReply answered;
        answered.data = reply;
        return answered;
    };
}

TEST(SEPSettingsReads, TheModesArePublishedByTheirReplyBytes)
{
    ControllerStub stub;
    const auto sep = processor("VANTIS JBOD 12G ", "2.10");
    answer(stub, {3, 5, 0, 0});
    Operations::ReadSEPConfigurationMode read;
    EXPECT_TRUE(read.visit(*sep).IsSuccess());
    EXPECT_EQ(sep->GetValueFor(SEPNames::ATTR_NAME_NVRAM_CONFIGURATION_MODE), SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_3);
    EXPECT_EQ(sep->GetValueFor(SEPNames::ATTR_NAME_CURRENT_CONFIGURATION_MODE), SEPNames::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_5);
    ASSERT_EQ(stub.scsiSent.size(), 1U);
    EXPECT_EQ(stub.scsiSent[0].cdb[0], 0x26);
    EXPECT_EQ(stub.scsiSent[0].cdb[8], 4);

    // A byte beyond the modes leaves the earlier value.
    answer(stub, {9, 1, 0, 0});
    EXPECT_TRUE(read.visit(*sep).IsSuccess());
    EXPECT_EQ(sep->GetValueFor(SEPNames::ATTR_NAME_NVRAM_CONFIGURATION_MODE), SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_3);
    EXPECT_EQ(sep->GetValueFor(SEPNames::ATTR_NAME_CURRENT_CONFIGURATION_MODE), SEPNames::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_1);
}

TEST(SEPSettingsReads, ZoningIsOnOnlyForTwoThenZero)
{
    const struct {
        Bytes reply;
        const char* value;
    } cases[] = {
        {{2, 0}, Zoning::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE},
        {{2, 1}, Zoning::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE},
        {{0, 0}, Zoning::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE},
        {{1, 0}, Zoning::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE},
    };
    for (const auto& item : cases) {
        ControllerStub stub;
        const auto sep = processor("VANTIS SAS ENC A", "3.10");
        answer(stub, item.reply);
        Operations::ReadSEPZoning read;
        EXPECT_TRUE(read.visit(*sep).IsSuccess());
        EXPECT_EQ(sep->GetValueFor(Zoning::ATTR_NAME_ENABLE_SEP_ZONING), item.value);
        ASSERT_EQ(stub.scsiSent.size(), 1U);
        EXPECT_EQ(stub.scsiSent[0].cdb[8], 2);
    }
}

TEST(SEPSettingsReads, AFailedReadPublishesNothing)
{
    ControllerStub stub;
    const auto sep = processor("VANTIS JBOD 12G ", "2.10");
    stub.scsi = [](IMHandle, const Bytes&) { return StubReply::checkCondition(5, 0x20); };
    Operations::ReadSEPConfigurationMode read;
    EXPECT_FALSE(read.visit(*sep).IsSuccess());
    EXPECT_FALSE(sep->HasAttribute(SEPNames::ATTR_NAME_CURRENT_CONFIGURATION_MODE));
}

TEST(SEPSettingsReads, AreOfferedOnlyOnTheirProductsFromTheirFirmware)
{
    const auto available = [](const Core::DeviceOperation& operation, const Common::shared_ptr<Core::Device>& device) {
        return operation.GetFilter()->Apply(device).m_available;
    };
    Operations::ReadSEPConfigurationMode modes;
    Operations::ReadSEPZoning zoning;
    EXPECT_TRUE(available(modes, processor("VANTIS JBOD 24G ", "2.0")));
    EXPECT_FALSE(available(modes, processor("VANTIS JBOD 24G ", "1.98")));
    EXPECT_FALSE(available(modes, processor("VANTIS SAS ENC A", "3.10")));
    EXPECT_TRUE(available(zoning, processor("VANTIS SAS ENC C", "3.10")));
    EXPECT_FALSE(available(zoning, processor("VANTIS SAS ENC C", "3.09")));
    Common::shared_ptr<Core::Device> other(new Schema::ModRoot);
    EXPECT_TRUE(available(zoning, other));
}

} // namespace
