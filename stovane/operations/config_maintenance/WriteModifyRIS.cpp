#include "operations/config_maintenance/WriteModifyRIS.h"

#include <cstddef>
#include <cstring>

#include "payload_layouts/MonitoringLayouts.h"
#include "commands/TolkNamedCommands.h"
#include "interface/MAVEModNames.h"
#include "interface/MaintenanceWriteNames.h"
#include "operations/cache/CacheOperationSupport.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"

namespace Operations {

namespace {

namespace Names = Interface::ConfigMod::PhysicalDrive;
namespace Status = Interface::MAVEMod::OperationReturn;
namespace Cap = Interface::MAVEMod::Capability;

// The parameter bytes of the statistics commands: the set (since the factory, since the last
// reset) and the action.
constexpr std::uint8_t SINCE_FACTORY = 0;
constexpr std::uint8_t SINCE_RESET = 1;
constexpr std::uint8_t READ_STATISTICS = 0x02;
constexpr std::uint8_t WRITE_STATISTICS = 0x08;
constexpr std::uint8_t ERASE_DATA = 0x10;
constexpr std::uint8_t RESET_ALL = 0x84;
// A controller without the SAS features knows a drive by its device number plus this.
constexpr std::uint16_t LEGACY_DRIVE_NUMBER_BASE = 128;

// The address word of a statistics command: the drive number's low byte on top, then the two
// parameter bytes; the number's high byte travels in the unit byte.
template <class Command>
void address(Command& command, std::uint16_t number, std::uint8_t p1, std::uint8_t p2)
{
    command.setPhysicalDriveIndex(number);
    command.setAddressWord(command.getAddressWord() | static_cast<std::uint32_t>(p1) << 16 | static_cast<std::uint32_t>(p2) << 8);
}

std::uint16_t mnpDriveNumber(Schema::PhysicalDrive& drive)
{
    const Common::shared_ptr<Core::Device> parent = drive.GetParent();
    FilterSASControllerFeatures sas;
    const bool sasFeatures = parent && sas.Apply(findOwningController(parent)).m_available;
    return sasFeatures ? drive.getDeviceNumber() : static_cast<std::uint16_t>(drive.getDeviceNumber() + LEGACY_DRIVE_NUMBER_BASE);
}

Core::OperationReturn failure()
{
    return Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE));
}

// One statistics set: read it (the second of two reads counts), write the count into it,
// then read it once more with the write action, whatever the write gave.
bool writePredictiveFailures(TOLKDevice& channel, std::uint16_t number, std::uint8_t set, std::uint32_t count)
{
    SenseMNPStatistics sense(number);
    address(sense, number, set, READ_STATISTICS);
    sense.execute(&channel);
    if (!sense.execute(&channel)) {
        return false;
    }
    SetMNPStatistics write(number);
    write.buffer() = sense.buffer();
    std::memcpy(write.data() + offsetof(SENSE_MNP_STATISTICS, dwPredictiveFailureErrors), &count, sizeof count);
    address(write, number, set, WRITE_STATISTICS);
    const bool written = write.execute(&channel);
    address(sense, number, set, WRITE_STATISTICS);
    sense.execute(&channel);
    return written;
}

Core::OperationReturn setPredictiveFailures(Schema::PhysicalDrive& drive, std::uint32_t count)
{
    const std::uint16_t number = mnpDriveNumber(drive);
    for (std::uint8_t set : {SINCE_FACTORY, SINCE_RESET}) {
        if (!writePredictiveFailures(drive, number, set, count)) {
            return failure();
        }
    }
    return Core::OperationReturn();
}

Core::OperationReturn resetStatistics(Schema::PhysicalDrive& drive, std::uint8_t action, const char* guard)
{
    const std::uint16_t number = mnpDriveNumber(drive);
    ResetMNPStatistics reset(number);
    if (guard != nullptr) {
        std::memcpy(reset.data(), guard, std::strlen(guard) + 1);
    }
    address(reset, number, SINCE_FACTORY, action);
    TOLKDevice& channel = drive;
    return reset.execute(&channel) ? Core::OperationReturn() : failure();
}

class WriteClearReravTripInRISFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>&) override { return Core::FilterReturn(); }
};

}  // namespace

Core::OperationReturn WriteModifyRIS::visit(Schema::PhysicalDrive& drive)
{
    if (!HasArgument(Names::ATTR_NAME_MODIFY_RIS_OPTIONS)) {
        return Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING));
    }
    const Common::string option = GetArgumentValueFor(Names::ATTR_NAME_MODIFY_RIS_OPTIONS);
    if (option == Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_RESET_ALL_MNP_STATISTICS) {
        return resetStatistics(drive, RESET_ALL, RESET_GUARD_TEXT);
    }
    if (option == Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_CLEAR_PREDICTIVE_FAIL) {
        return setPredictiveFailures(drive, 0);
    }
    if (option == Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_SET_PREDICTIVE_FAIL) {
        return setPredictiveFailures(drive, 1);
    }
    if (option == Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_ERASE_MNP_DATA) {
        return resetStatistics(drive, ERASE_DATA, nullptr);
    }
    Core::OperationReturn result;
    publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Names::ATTR_NAME_MODIFY_RIS_OPTIONS, result);
    return result;
}

Common::shared_ptr<Core::Capability> WriteModifyRIS::GetCapability(const Common::shared_ptr<Core::Device>&)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    const Common::shared_ptr<Core::Capability> options =
        CacheOperations::stringClass(Names::ATTR_NAME_MODIFY_RIS_OPTIONS, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    root->PublishCapability(options);
    CacheOperations::addInstance(options, Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_RESET_ALL_MNP_STATISTICS, false, false);
    CacheOperations::addInstance(options, Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_CLEAR_PREDICTIVE_FAIL, true, true);
    CacheOperations::addInstance(options, Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_SET_PREDICTIVE_FAIL, false, false);
    CacheOperations::addInstance(options, Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_ERASE_MNP_DATA, false, false);
    return root;
}

WriteModifyRIS::WriteModifyRIS()
    : WriteOperation(Names::OPERATION_WRITE_MODIFY_RIS, newFilter<WriteClearReravTripInRISFilter>)
{
}

}  // namespace Operations
