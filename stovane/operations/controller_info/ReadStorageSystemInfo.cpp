#include "operations/controller_info/ReadStorageSystemInfo.h"

#include <cstddef>

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "commands/DriveMapTemplates.h"
#include "commands/TolkTraits.h"
#include "common/List.h"
#include "interface/ControllerReadNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/CacheRatio.h"
#include "operations/controller_info/ControllerParameterAttributes.h"
#include "operations/controller_info/IdentifyControllerRules.h"
#include "operations/controller_info/SurfaceAnalysisAttributes.h"
#include "operations/controller_info/CommandSteps.h"
#include "schema/ExecuteCommand.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::StorageSystem;

using LunOwnershipMap = LogicalDriveDriveMapTemplate2<CommandBuffer, 124u, 4u, 136u, 2u>;

constexpr std::uint8_t EXPLICIT_SUBMODE = 0x01;
// Byte 185 mask 0x10 (bit 12 of dwYetMoreControllerFlags): the alternate preferred-path
// algorithm, under which no sub-mode and no LUN ownership are recorded.
constexpr unsigned ALTERNATE_PREFERRED_PATH_BIT = 12;

struct RedundancyMode {
    std::uint8_t mask;
    const char* mode;
    const char* supported;
};

// In the order the mode bits are tested.
constexpr RedundancyMode REDUNDANCY_MODES[] = {
    {0x08, Names::ATTR_VALUE_REDUNDANCY_MODE_ASYMMETRICAL_ACTIVE_ACTIVE,
     Names::ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ASYMMETRICAL_ACTIVE_ACTIVE},
    {0x10, Names::ATTR_VALUE_REDUNDANCY_MODE_SYMMETRICAL_ACTIVE_ACTIVE,
     Names::ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_SYMMETRICAL_ACTIVE_ACTIVE},
    {0x01, Names::ATTR_VALUE_REDUNDANCY_MODE_ACTIVE_STANDBY, Names::ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ACTIVE_STANDBY},
    {0x02, Names::ATTR_VALUE_REDUNDANCY_MODE_PRIMARY_SECONDARY, Names::ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_PRIMARY_SECONDARY},
};

const char* currentMode(std::uint8_t mode)
{
    for (const RedundancyMode& known : REDUNDANCY_MODES) {
        if ((mode & known.mask) != 0)
            return known.mode;
    }
    return "";
}

void publishNodeName(Schema::StorageSystem& storageSystem, const CommandBuffer& subsystem)
{
    constexpr std::size_t NODE_NAME = offsetof(SUBSYSTEM_PARAMETERS, bNodeName);
    constexpr int NODE_NAME_BYTES = sizeof(SUBSYSTEM_PARAMETERS::bNodeName);
    const ReplyFields fields(subsystem);
    if (!fields.isZero(NODE_NAME, NODE_NAME_BYTES))
        Publish::text(storageSystem, Names::ATTR_NAME_NODE_NAME, formatHexBytes(fields.at(NODE_NAME, NODE_NAME_BYTES), NODE_NAME_BYTES, ""));
}

} // namespace

ReadStorageSystemInfo::ReadStorageSystemInfo() : Core::DeviceOperation(FLAGS) {}

Common::string ReadStorageSystemInfo::pNameImpl() const
{
    return Names::OPERATION_READ_STORAGE_SYSTEM_INFO;
}

Core::OperationReturn ReadStorageSystemInfo::visit(Schema::StorageSystem& storageSystem)
{
    Core::OperationReturn result;
    Publish::text(storageSystem, Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_OK);
    clearUnreadInformation(storageSystem);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (!readInformation(identify, storageSystem, result)) {
        Core::OperationReturn stopped = stoppedConversation();
        readSettings(storageSystem, CommandBuffer(), stopped);
        return result;
    }
    Publish::decimal(storageSystem, Names::ATTR_NAME_LOGICAL_DRIVE_COUNT, configuredLogicalDriveCount(ReplyFields(identify.buffer())));
    Publish::decimal(storageSystem, Names::ATTR_NAME_PHYSICAL_DRIVE_COUNT, physicalDriveCount(storageSystem, identify.buffer()));
    publishDriveReportFeatures(storageSystem, identify.buffer());
    readSettings(storageSystem, identify.buffer(), result);
    return result;
}

void ReadStorageSystemInfo::readSettings(Schema::StorageSystem& storageSystem, const CommandBuffer& identify,
                                         Core::OperationReturn& result)
{
    readInto<SenseControllerCommand<SenseControllerCacheConfigStatusTrait>>(
        storageSystem, result, [&](const CommandBuffer& reply) { publishCacheRatio(storageSystem, identify, reply); });
    readInto<SenseControllerCommand<SenseControllerParametersTrait>>(storageSystem, result, [&](const CommandBuffer& reply) {
        publishControllerParameterAttributes(storageSystem, identify, reply, storageSystem.getProductId());
        publishBoxName(storageSystem, reply);
    });
    readQuietly<SenseControllerCommand<SenseSurfaceStatusTrait>>(
        storageSystem, result, [&](const CommandBuffer& reply) { publishSurfaceAnalysisAttributes(storageSystem, identify, reply); });
    readQuietly<SenseControllerCommand<SenseMNPStatusTrait>>(
        storageSystem, result, [&](const CommandBuffer& reply) { publishMNPDelay(storageSystem, identify, reply); });
    readInto<SenseControllerCommand<SenseRedundantParameterTrait>>(
        storageSystem, result, [&](const CommandBuffer& reply) { publishRedundancy(storageSystem, identify, reply); });
    readInto<SenseControllerCommand<SenseSubsystemInformationTrait>>(
        storageSystem, result, [&](const CommandBuffer& reply) { publishNodeName(storageSystem, reply); });
}

void ReadStorageSystemInfo::publishBoxName(Schema::StorageSystem& storageSystem, const CommandBuffer& parameters)
{
    Common::string name =
        ReplyFields(parameters).text(offsetof(CONTROLLER_PARAMETERS, sHardwareName), sizeof(CONTROLLER_PARAMETERS::sHardwareName));
    if (name.empty() && storageSystem.HasAttribute(Names::ATTR_NAME_CHASSIS_SERIAL_NUMBER))
        name = storageSystem.GetValueFor(Names::ATTR_NAME_CHASSIS_SERIAL_NUMBER);
    Core::AttributePublisher::PublishAttribute(storageSystem, Core::Attribute(Names::ATTR_NAME_BOX_NAME, Core::AttributeValue(name)),
                                               true);
}

void ReadStorageSystemInfo::publishRedundancy(Schema::StorageSystem& storageSystem, const CommandBuffer& identify,
                                              const CommandBuffer& redundant)
{
    Publish::unpublish(storageSystem, {Names::ATTR_NAME_REDUNDANCY_MODE, Names::ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE,
                                       Names::ATTR_NAME_MINIMUM_PERCENT_PROXIED_REQUESTS,
                                       Names::ATTR_NAME_MINIMUM_REQUESTS_FOR_IMPLICIT_PATH_CHANGES,
                                       Names::ATTR_NAME_MINIMUM_PATH_OWNERSHIP_TIME_AFTER_BOOT,
                                       Names::ATTR_NAME_MINIMUM_PATH_OWNERSHIP_TIME_AFTER_PATH_CHANGE,
                                       Names::ATTR_NAME_REDUNDANCY_MODES_SUPPORTED});
    const CommandBuffer noOwnership(redundant.size(), 0);
    storageSystem.setPreferredPath(false, LunOwnershipMap(storageSystem, noOwnership));
    const ReplyFields fields(redundant);
    if (const std::uint8_t mode = fields.byte(offsetof(REDUNDANT_CONTROLLER_PARAMETERS, bCurrentControllerMode)); mode != 0) {
        const Common::string current = currentMode(mode);
        Publish::text(storageSystem, Names::ATTR_NAME_REDUNDANCY_MODE, current);
        const bool alternatePath =
            ReplyFields(identify).memberBit(offsetof(IDENTIFY_CONTROLLER, dwYetMoreControllerFlags), ALTERNATE_PREFERRED_PATH_BIT);
        if (current == Names::ATTR_VALUE_REDUNDANCY_MODE_ASYMMETRICAL_ACTIVE_ACTIVE && !alternatePath) {
            Publish::flag(storageSystem, Names::FLAG_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE,
                          fields.bit(offsetof(REDUNDANT_CONTROLLER_PARAMETERS, wMoreSlotControlFlags), EXPLICIT_SUBMODE));
            storageSystem.setPreferredPath(true, LunOwnershipMap(storageSystem, redundant));
        }
    }
    Common::list<Core::AttributeValue> supported;
    const std::uint8_t modes = fields.byte(offsetof(REDUNDANT_CONTROLLER_PARAMETERS, bSupportedControllerModes));
    for (const RedundancyMode& known : REDUNDANCY_MODES) {
        if ((modes & known.mask) != 0)
            supported.push_back(Core::AttributeValue(known.supported));
    }
    Publish::value(storageSystem, Names::ATTR_NAME_REDUNDANCY_MODES_SUPPORTED, Core::AttributeValue(supported));
}

} // namespace Operations
