#include <gtest/gtest.h>

#include <string>

#include "interface/ConfigModNames.h"
#include "interface/ControllerSettingNames.h"
#include "interface/EnclosureMaintenanceNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/maintenance/WriteSetSEPConfigurationMode.h"
#include "operations/maintenance/WriteSetSEPZoning.h"
#include "schema/ModRoot.h"
#include "schema/SEP.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"

// The configuration-mode and zoning writes of an enclosure processor: the command block each
// setting sends, what the processor keeps, their capabilities and on which processors they
// are offered.
namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace Reason = Interface::MAVEMod::UnavailableOperationReason;
namespace SEPNames = Interface::StorageMod::SEP;
namespace Setting = Interface::ConfigMod::SEP;
namespace Status = Interface::MAVEMod::OperationReturn;
using ReadsTest::Bytes;
using ReadsTest::ControllerStub;
using ReadsTest::StubReply;

const char* const MODE_PRODUCT = "VANTIS JBOD 12G ";
const char* const ZONING_PRODUCT = "VANTIS SAS ENC A";

Common::shared_ptr<Schema::SEP> processor(const char* product, const char* firmware)
{
    Common::shared_ptr<Schema::SEP> sep(new Schema::SEP(Schema::PassThru::Address{ReadsTest::CONTROLLER_HANDLE, 0x4000u, 0x0500u}));
    if (product != nullptr)
        ReadsTest::publish(*sep, SEPNames::ATTR_NAME_PRODUCT_ID, product);
    if (firmware != nullptr)
        ReadsTest::publish(*sep, SEPNames::ATTR_NAME_FIRMWARE_REVISION, firmware);
    return sep;
}

template <class Operation>
Core::OperationReturn run(Schema::SEP& sep, const char* argument, const char* value)
{
    Operation operation;
    if (value != nullptr)
        operation.SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(argument, Core::AttributeValue(value))});
    return operation.visit(sep);
}

Bytes settingsWrite(std::uint8_t value)
{
    return {0x27, 0, value, 0, 0, 0, 0x10, 0, 0, 0};
}

// The values of the capability's one class with their marks, in order.
std::string marksOf(Core::DeviceOperation& operation, const Common::shared_ptr<Core::Device>& device, const char* argument)
{
    const Common::shared_ptr<Core::Capability> root = operation.GetCapability(device);
    std::string marks;
    for (auto values = root->BeginCapability(); values != root->EndCapability(); ++values) {
        for (auto value = (*values)->BeginCapability(); value != (*values)->EndCapability(); ++value) {
            marks += (*value)->GetValueFor(argument).c_str();
            marks += (*value)->HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE) ? " default" : "";
            marks += (*value)->HasAttributeAndIs(Cap::ATTR_NAME_CURRENT_VALUE, Cap::ATTR_VALUE_CURRENT_VALUE_TRUE) ? " current" : "";
            marks += ";";
        }
    }
    return marks;
}

std::string availability(const Core::DeviceOperation& operation, const Common::shared_ptr<Core::Device>& device)
{
    const Core::FilterReturn answer = operation.GetFilter()->Apply(device);
    return answer.m_available ? "available" : answer.GetValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON).c_str();
}

TEST(SEPConfigurationModeWrite, EachModeTravelsInByteTwoWithoutData)
{
    const struct {
        const char* value;
        std::uint8_t byte;
    } cases[] = {
        {Setting::ATTR_VALUE_CONFIGURATION_MODE_0, 0},
        {Setting::ATTR_VALUE_CONFIGURATION_MODE_2, 2},
        {Setting::ATTR_VALUE_CONFIGURATION_MODE_5, 5},
        {Setting::ATTR_VALUE_CONFIGURATION_MODE_7, 7},
    };
    for (const auto& item : cases) {
        ControllerStub stub;
        const auto sep = processor(MODE_PRODUCT, "2.00");
        EXPECT_TRUE(run<Operations::WriteSetSEPConfigurationMode>(*sep, Setting::ATTR_NAME_CONFIGURATION_MODE, item.value).IsSuccess());
        ASSERT_EQ(stub.scsiSent.size(), 1U) << item.value;
        EXPECT_EQ(stub.scsiSent[0].cdb, settingsWrite(item.byte)) << item.value;
        EXPECT_TRUE(stub.scsiSent[0].data.empty()) << item.value;
        // Nothing is published: the next read of the modes shows the new one.
        EXPECT_FALSE(sep->HasAttribute(SEPNames::ATTR_NAME_NVRAM_CONFIGURATION_MODE)) << item.value;
    }
}

TEST(SEPConfigurationModeWrite, AMissingOrUnknownModeSendsNothing)
{
    const struct {
        const char* value;
        const char* status;
    } cases[] = {
        {nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
        {"ATTR_VALUE_CONFIGURATION_MODE_8", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"5", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
    };
    for (const auto& item : cases) {
        ControllerStub stub;
        const auto sep = processor(MODE_PRODUCT, "2.00");
        const Core::OperationReturn result =
            run<Operations::WriteSetSEPConfigurationMode>(*sep, Setting::ATTR_NAME_CONFIGURATION_MODE, item.value);
        EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_STATUS), item.status);
        EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_ARGUMENT_NAME), "ATTR_NAME_CONFIGURATION_MODE");
        EXPECT_TRUE(stub.scsiSent.empty());
    }
}

TEST(SEPConfigurationModeWrite, ARefusedCommandIsAFailureWithItsSense)
{
    ControllerStub stub;
    stub.scsi = [](IMHandle, const Bytes&) { return StubReply::checkCondition(5, 0x24); };
    const auto sep = processor(MODE_PRODUCT, "2.00");
    const Core::OperationReturn result =
        run<Operations::WriteSetSEPConfigurationMode>(*sep, Setting::ATTR_NAME_CONFIGURATION_MODE, Setting::ATTR_VALUE_CONFIGURATION_MODE_3);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_SCSI_SENSE_KEY), "5");
    EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_SCSI_ASC), "36");
    EXPECT_FALSE(sep->HasAttribute(SEPNames::ATTR_NAME_NVRAM_CONFIGURATION_MODE));
}

TEST(SEPConfigurationModeWrite, TheSavedModeIsCurrentAndModeZeroTheDefault)
{
    const struct {
        const char* saved;
        const char* marks;
    } cases[] = {
        {nullptr, "0 default current;1;2;3;4;5;6;7;"},
        {SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_6, "0 default;1;2;3;4;5;6 current;7;"},
        {SEPNames::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_0, "0 default current;1;2;3;4;5;6;7;"},
        {"ATTR_VALUE_NVRAM_CONFIGURATION_MODE_9", "0 default;1;2;3;4;5;6;7;"},
    };
    for (const auto& item : cases) {
        const auto sep = processor(MODE_PRODUCT, "2.00");
        if (item.saved != nullptr)
            ReadsTest::publish(*sep, SEPNames::ATTR_NAME_NVRAM_CONFIGURATION_MODE, item.saved);
        Operations::WriteSetSEPConfigurationMode operation;
        std::string marks = marksOf(operation, sep, Setting::ATTR_NAME_CONFIGURATION_MODE);
        // The values as the command layer shows them: their numbers.
        for (std::string::size_type at; (at = marks.find("ATTR_VALUE_CONFIGURATION_MODE_")) != std::string::npos;)
            marks.erase(at, std::string("ATTR_VALUE_CONFIGURATION_MODE_").size());
        EXPECT_EQ(marks, item.marks) << (item.saved != nullptr ? item.saved : "none");
    }
}

TEST(SEPSettingWrites, AreOfferedOnlyOnTheirProductsFromTheirFirmware)
{
    const Common::shared_ptr<Core::Device> root(new Schema::ModRoot);
    const std::string notApplicable = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    const struct {
        bool zoning;
        Common::shared_ptr<Core::Device> device;
        std::string answer;
    } cases[] = {
        {false, processor(MODE_PRODUCT, "2.0"), "available"},
        {false, processor(MODE_PRODUCT, "2.00"), "available"},
        {false, processor("VANTIS JBOD 24G ", "2.5"), "available"},
        {false, processor(MODE_PRODUCT, "1.99"), notApplicable},
        {false, processor(MODE_PRODUCT, nullptr), notApplicable},
        {false, processor(ZONING_PRODUCT, "3.10"), notApplicable},
        {false, root, "available"},
        {true, processor(ZONING_PRODUCT, "3.1"), "available"},
        {true, processor("VANTIS SAS ENC C", "3.10"), "available"},
        {true, processor(ZONING_PRODUCT, "3.09"), notApplicable},
        {true, processor(nullptr, "3.10"), notApplicable},
        {true, processor(MODE_PRODUCT, "3.10"), notApplicable},
        {true, root, "available"},
    };
    Operations::WriteSetSEPConfigurationMode modes;
    Operations::WriteSetSEPZoning zoning;
    int row = 0;
    for (const auto& item : cases) {
        EXPECT_EQ(availability(item.zoning ? static_cast<Core::DeviceOperation&>(zoning) : modes, item.device), item.answer)
            << "row " << row;
        ++row;
    }
}

TEST(SEPZoningWrite, OnIsModeTwoAndOffModeZeroAndTheSettingIsKept)
{
    const struct {
        const char* value;
        std::uint8_t byte;
    } cases[] = {
        {Setting::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE, 2},
        {Setting::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE, 0},
    };
    for (const auto& item : cases) {
        ControllerStub stub;
        const auto sep = processor(ZONING_PRODUCT, "3.10");
        EXPECT_TRUE(run<Operations::WriteSetSEPZoning>(*sep, Setting::ATTR_NAME_ENABLE_SEP_ZONING, item.value).IsSuccess());
        ASSERT_EQ(stub.scsiSent.size(), 1U) << item.value;
        EXPECT_EQ(stub.scsiSent[0].cdb, settingsWrite(item.byte)) << item.value;
        EXPECT_TRUE(stub.scsiSent[0].data.empty()) << item.value;
        EXPECT_EQ(sep->GetValueFor(Setting::ATTR_NAME_ENABLE_SEP_ZONING), item.value);
    }
}

TEST(SEPZoningWrite, ARefusedCommandStillLeavesTheRequestedSetting)
{
    ControllerStub stub;
    stub.scsi = [](IMHandle, const Bytes&) { return StubReply::checkCondition(5, 0x24); };
    const auto sep = processor(ZONING_PRODUCT, "3.10");
    const Core::OperationReturn result =
        run<Operations::WriteSetSEPZoning>(*sep, Setting::ATTR_NAME_ENABLE_SEP_ZONING, Setting::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(sep->GetValueFor(Setting::ATTR_NAME_ENABLE_SEP_ZONING), Setting::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE);
}

TEST(SEPZoningWrite, AMissingOrUnknownSettingSendsAndKeepsNothing)
{
    const struct {
        const char* value;
        const char* status;
    } cases[] = {
        {nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
        {"on", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
    };
    for (const auto& item : cases) {
        ControllerStub stub;
        const auto sep = processor(ZONING_PRODUCT, "3.10");
        const Core::OperationReturn result = run<Operations::WriteSetSEPZoning>(*sep, Setting::ATTR_NAME_ENABLE_SEP_ZONING, item.value);
        EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_STATUS), item.status);
        EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_ARGUMENT_NAME), "ATTR_NAME_ENABLE_SEP_ZONING");
        EXPECT_TRUE(stub.scsiSent.empty());
        EXPECT_FALSE(sep->HasAttribute(Setting::ATTR_NAME_ENABLE_SEP_ZONING));
    }
}

TEST(SEPZoningWrite, OnIsTheDefaultAndAProcessorWithoutTheSettingIsOff)
{
    ControllerStub stub;
    const auto sep = processor(ZONING_PRODUCT, "3.10");
    Operations::WriteSetSEPZoning operation;
    EXPECT_EQ(marksOf(operation, sep, Setting::ATTR_NAME_ENABLE_SEP_ZONING),
              "ATTR_VALUE_ENABLE_SEP_ZONING_TRUE default;ATTR_VALUE_ENABLE_SEP_ZONING_FALSE current;");
    EXPECT_TRUE(run<Operations::WriteSetSEPZoning>(*sep, Setting::ATTR_NAME_ENABLE_SEP_ZONING, Setting::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE)
                    .IsSuccess());
    EXPECT_EQ(marksOf(operation, sep, Setting::ATTR_NAME_ENABLE_SEP_ZONING),
              "ATTR_VALUE_ENABLE_SEP_ZONING_TRUE default current;ATTR_VALUE_ENABLE_SEP_ZONING_FALSE;");
}

} // namespace
