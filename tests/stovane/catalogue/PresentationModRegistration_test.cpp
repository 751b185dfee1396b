#include "catalogue/PresentationModRegistration.h"

#include "core/OperationRegistration.h"
#include "interface/PresentationModNames.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Stand-ins for the presentation reads of the controller information reads: an operation of
// the given name.
template <const char* Name>
class PresentationRead : public Core::DeviceOperation {
public:
    PresentationRead() : Core::DeviceOperation(7) {}

protected:
    Common::string pNameImpl() const override { return Name; }
    int pTypeImpl() const override { return TYPE_READ; }
};

namespace Presentation = Interface::PresentationMod;

struct StandInReads {
    using Array = PresentationRead<Presentation::Array::OPERATION_READ_ARRAY_PRESENTATION>;
    using ArrayController =
        PresentationRead<Presentation::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_PRESENTATION>;
    using FailedArrayController =
        PresentationRead<Presentation::FailedArrayController::OPERATION_READ_FAILED_ARRAY_CONTROLLER_PRESENTATION>;
    using HostBusAdapter = PresentationRead<Presentation::HostBusAdapter::OPERATION_READ_HOST_BUS_ADAPTER_PRESENTATION>;
    using PhysicalDrive = PresentationRead<Presentation::PhysicalDrive::OPERATION_READ_PHYSICAL_DRIVE_PRESENTATION>;
    using SEP = PresentationRead<Presentation::SEP::OPERATION_READ_SEP_PRESENTATION>;
    using StorageSystem = PresentationRead<Presentation::StorageSystem::OPERATION_READ_STORAGE_SYSTEM_PRESENTATION>;
    using StorageEnclosure =
        PresentationRead<Presentation::StorageEnclosure::OPERATION_READ_STORAGE_ENCLOSURE_PRESENTATION>;
};

TEST(PresentationModRegistration, RegistersTenRowsAndEachCreatorMakesAFreshOperation)
{
    registerPresentationRows<StandInReads>();
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const DeviceTypeOperationRecord& record : GetDeviceOperationRegistrationTables().typeOperations) {
        pairs.emplace_back(record.deviceType.c_str(), record.operationName.c_str());
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_READ_ARRAY_PRESENTATION"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_READ_ARRAY_CONTROLLER_PRESENTATION"},
        {"ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER", "OPERATION_READ_FAILED_ARRAY_CONTROLLER_PRESENTATION"},
        {"ATTR_VALUE_TYPE_HBA", "OPERATION_READ_HOST_BUS_ADAPTER_PRESENTATION"},
        {"ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE", "OPERATION_READ_PHYSICAL_DRIVE_PRESENTATION"},
        {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_READ_PHYSICAL_DRIVE_PRESENTATION"},
        {"ATTR_VALUE_TYPE_SEP", "OPERATION_READ_SEP_PRESENTATION"},
        {"ATTR_VALUE_TYPE_STORAGE_SYSTEM", "OPERATION_READ_STORAGE_SYSTEM_PRESENTATION"},
        {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "OPERATION_READ_STORAGE_ENCLOSURE_PRESENTATION"},
        {"ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER", "OPERATION_READ_HOST_BUS_ADAPTER_PRESENTATION"},
    };
    EXPECT_EQ(pairs, expected);
    const auto& creators = GetDeviceOperationRegistrationTables().creators;
    ASSERT_EQ(creators.size(), 8U);
    const Common::shared_ptr<Core::DeviceOperation> first = creators[0]->create();
    const Common::shared_ptr<Core::DeviceOperation> second = creators[0]->create();
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->GetFlags(), 7U);

    EnableDeviceOperation("ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER", "OPERATION_READ_HOST_BUS_ADAPTER_PRESENTATION");
    EnableDeviceOperation("ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE", "OPERATION_READ_PHYSICAL_DRIVE_PRESENTATION");
    EXPECT_EQ(DeviceOperationRegistry<Schema::NonVantisController>::sm_operations.size(), 1U);
    EXPECT_EQ(DeviceOperationRegistry<Schema::NonVantisPhysicalDrive>::sm_operations.size(), 1U);
}

} // namespace
