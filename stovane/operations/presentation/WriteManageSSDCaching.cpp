#include "operations/presentation/WriteManageSSDCaching.h"

#include <cstring>
#include <utility>

#include "payload_layouts/ControllerLayouts.h"
#include "commands/LogicalDriveCommand.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "commands/TolkNamedCommands.h"
#include "commands/TolkTraits.h"
#include "common/NumberParsing.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/PresentationNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/OperationFramework.h"

namespace Operations {

namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace Result = Interface::MAVEMod::OperationReturn;

using Switches = Interface::StorageMod::GlobalCapabilityMaskClass;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

constexpr unsigned MAX_COMMAND_LIMIT = 64;
constexpr char COMMAND_LIMIT_MINIMUM[] = "0";
constexpr char COMMAND_LIMIT_MAXIMUM[] = "64";
constexpr char COMMAND_LIMIT_DEFAULT[] = "0";
// The last byte of the algorithm details holds the warm depth.
constexpr std::size_t WARM_DEPTH_OFFSET = offsetof(LOGICAL_DRIVE_CONFIG, bLUCacheAlgorithmDetails) + 11;

// The write policies by the code the controller keeps for each.
constexpr std::pair<const char*, std::uint8_t> WRITE_POLICY_CODES[] = {
    {LogicalNames::ATTR_VALUE_CACHE_WRITE_POLICY_READONLY, 1},
    {LogicalNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH, 2},
    {LogicalNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKSAFE, 3},
    {LogicalNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKUNSAFE, 4},
    {LogicalNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGHNOLOAD, 5},
};

class WriteManageSSDCachingFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        if (!Interface::StorageMod::CachingParametersMask::m_EnableBraskelDebug) {
            result.SetUnavailable(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
        } else if (!device || device->GetValueFor(LogicalNames::ATTR_NAME_CACHING_ASSOCIATION) !=
                                  LogicalNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN) {
            result.SetUnavailable(Interface::ConfigMod::LogicalDrive::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHING_VOLUME);
        }
        return result;
    }
};

// A command limit argument: its number into the field, or an invalid argument above 64.
void applyCommandLimit(const Core::DeviceOperation& operation, const char* name, std::uint8_t& field, Core::OperationReturn& result)
{
    if (!operation.HasArgument(name)) {
        return;
    }
    const auto limit = Common::toNumber<unsigned char>(operation.GetArgumentValueFor(name));
    if (limit > MAX_COMMAND_LIMIT) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, name, result);
        return;
    }
    field = limit;
}

CapabilityPtr commandLimitClass(const char* name)
{
    CapabilityPtr limits(new CapabilityClass(name, Cap::ATTR_VALUE_INSTANCE_TYPE_BLOCK, Cap::ATTR_VALUE_CARDINALITY_SINGLE,
                                             Cap::ATTR_VALUE_ACTION_ABSOLUTE, Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN));
    limits->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(COMMAND_LIMIT_MINIMUM)));
    limits->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(COMMAND_LIMIT_MAXIMUM)));
    limits->PublishCapability(CapabilityPtr(new CapabilityInstance(Common::string(COMMAND_LIMIT_DEFAULT), true, false)));
    return limits;
}

}  // namespace

WriteManageSSDCaching::WriteManageSSDCaching()
    : WriteOperation(Interface::ConfigMod::ArrayController::OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS, newFilter<WriteManageSSDCachingFilter>)
{
}

Core::OperationReturn WriteManageSSDCaching::visit(Schema::LogicalDrive& logicalDrive)
{
    Core::OperationReturn result;
    const std::uint16_t number = logicalDrive.getDriveNumber();
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense;
    sense.setLogicalDriveNumber(number);
    if (!executeCommand(sense, logicalDrive, result) || !result.IsSuccess() || sense.size() < sizeof(LOGICAL_DRIVE_CONFIG)) {
        return Core::OperationReturn{Common::string(LogicalNames::ATTR_VALUE_STATUS_FAILED)};
    }
    LOGICAL_DRIVE_CONFIG configuration{};
    std::memcpy(&configuration, sense.data(), sizeof configuration);
    LU_CACHE_CREATE block{};
    block.bCachingAlgorithm = configuration.bLUCacheCachingAlgorithm;
    block.bWritePolicy = configuration.bLUCacheWritePolicy;
    block.wPrimaryLUN = number;
    block.dwCacheLineSizeBlocks = configuration.dwCacheLineSizeBlocks;
    block.bWarmDepth = sense.data()[WARM_DEPTH_OFFSET];
    if (HasArgument(LogicalNames::ATTR_NAME_CACHE_WRITE_POLICY)) {
        const Common::string policy = GetArgumentValueFor(LogicalNames::ATTR_NAME_CACHE_WRITE_POLICY);
        bool known = false;
        for (const auto& [name, code] : WRITE_POLICY_CODES) {
            if (policy == name) {
                block.bWritePolicy = code;
                known = true;
            }
        }
        if (!known) {
            publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, LogicalNames::ATTR_NAME_CACHE_WRITE_POLICY, result);
        }
    }
    applyCommandLimit(*this, LogicalNames::ATTR_NAME_MAX_LU_WRITE_COMMANDS, block.bMaxWriteCommands, result);
    applyCommandLimit(*this, LogicalNames::ATTR_NAME_MAX_LU_READ_COMMANDS, block.bMaxReadCommands, result);
    SetSSDCacheChangeParameters change;
    change.setLunIndex(configuration.wLUCacheOtherUnitNumber);
    std::memcpy(change.data(), &block, sizeof block);
    executeCommand(change, logicalDrive, result);
    return result;
}

Common::shared_ptr<Core::Capability> WriteManageSSDCaching::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const bool debug = Interface::StorageMod::CachingParametersMask::m_EnableBraskelDebug;
    const Common::string current = device ? device->GetValueFor(LogicalNames::ATTR_NAME_CACHE_WRITE_POLICY) : Common::string();
    const bool raid0 = device && device->GetValueFor(LogicalNames::ATTR_NAME_RAID) == LogicalNames::ATTR_VALUE_RAID_0;
    CapabilityPtr policies(new CapabilityClass(LogicalNames::ATTR_NAME_CACHE_WRITE_POLICY, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                               Cap::ATTR_VALUE_CARDINALITY_SINGLE, Cap::ATTR_VALUE_ACTION_ABSOLUTE,
                                               Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    const auto offer = [&](const char* policy, bool isDefault) {
        policies->PublishCapability(CapabilityPtr(new CapabilityInstance(Common::string(policy), isDefault, current == policy)));
    };
    if (debug && !raid0) {
        offer(LogicalNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKSAFE, false);
    }
    if (debug) {
        offer(LogicalNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKUNSAFE, false);
    }
    offer(LogicalNames::ATTR_VALUE_CACHE_WRITE_POLICY_READONLY, true);
    offer(LogicalNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH, false);
    offer(LogicalNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGHNOLOAD, false);
    CapabilityPtr root(new Core::Capability);
    root->PublishCapability(policies);
    if (!Switches::m_EnableZAMMasking) {
        root->PublishCapability(commandLimitClass(LogicalNames::ATTR_NAME_MAX_LU_WRITE_COMMANDS));
        root->PublishCapability(commandLimitClass(LogicalNames::ATTR_NAME_MAX_LU_READ_COMMANDS));
    }
    return root;
}

}  // namespace Operations
