#include "operations/controller_info/ReadArrayControllerInfo.h"

#include "commands/ControllerCommand.h"
#include "commands/LogicalDriveCommand.h"
#include "commands/ReplyConsistency.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "commands/TolkTraits.h"
#include "interface/ControllerReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/CommandSteps.h"
#include "operations/controller_info/ControllerParameterAttributes.h"
#include "operations/controller_info/IdentifyControllerRules.h"
#include "operations/controller_info/RaidLevelCapabilities.h"
#include "operations/controller_info/SurfaceAnalysisAttributes.h"
#include "operations/identification/ControllerIdentificationTables.h"
#include "schema/BusRescanSetting.h"
#include "schema/ExecuteCommand.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
namespace Reason = Interface::MAVEMod::UnavailableOperationReason;

// Bit 8 of dwEvenMoreControllerFlags: the controller runs in YPK mode.
constexpr unsigned YPK_MODE_BIT = 8;
constexpr std::uint8_t ENCRYPTION_ENABLED_BIT = 0x01;
constexpr const char FIRMWARE_NEEDING_UPGRADE[] = "2.04";
// The newest configuration-layer version this system reads, without and with alignment support.
constexpr std::uint8_t CONFIG_LAYER_LIMIT = 13;
constexpr std::uint8_t CONFIG_LAYER_LIMIT_WITH_ALIGNMENT = 15;

class ReadArrayControllerInfoFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn answer;
        if (device->HasAttributeAndIs(Names::ATTR_NAME_CONTROLLER_STATE,
                                      Names::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_PRESENT))
            answer.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return answer;
    }
};

bool isOneOf(const Common::string& text, std::initializer_list<const char*> values)
{
    for (const char* value : values) {
        if (text == value)
            return true;
    }
    return false;
}

// The states that the controller's model and firmware alone decide.
void checkModel(Schema::ArrayController& controller)
{
    const Common::string name = controller.GetValueFor(Names::ATTR_NAME_CONTROLLER_NAME);
    const bool waldrimont = isOneOf(name, {Names::ATTR_VALUE_CONTROLLER_NAME_GLOTT, Names::ATTR_VALUE_CONTROLLER_NAME_PRAXT,
                                           Names::ATTR_VALUE_CONTROLLER_NAME_PELMIR_V});
    if (waldrimont && controller.GetValueFor(Names::ATTR_NAME_FIRMWARE_VERSION) == FIRMWARE_NEEDING_UPGRADE)
        controller.addControllerState(Names::ATTR_VALUE_CONTROLLER_STATE_WALDRIMONT_204_FIRMWARE_NEEDS_UPGRADE);
    else if (name == Names::ATTR_VALUE_CONTROLLER_NAME_GENERIC)
        controller.addControllerState(Names::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_RECOGNIZED);
}

void publishEncryptionLockout(Schema::ArrayController& controller, const ReplyFields& identify)
{
    if (!controller.HasAttributeAndIs(Names::ATTR_NAME_CONTROLLER_NAME, Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN))
        return;
    controller.UnpublishAttribute(Names::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT);
    if (!identify.bit(offsetof(IDENTIFY_CONTROLLER, wEncryptionStatus), ENCRYPTION_ENABLED_BIT))
        Publish::text(controller, Names::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT, Names::ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE);
}

// True when a configured logical drive was written by a configuration layer newer than this
// system reads. A logical drive that does not answer, or whose record comes back short or does
// not hold together, is passed over: its version is not known, and the discovery of the arrays,
// which reads the same record, reports it as unreadable.
bool hasNewerConfiguration(Schema::ArrayController& controller, const ReplyFields& identify)
{
    const std::uint16_t count = configuredLogicalDriveCount(identify);
    const std::uint8_t limit = Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport
                                   ? CONFIG_LAYER_LIMIT_WITH_ALIGNMENT
                                   : CONFIG_LAYER_LIMIT;
    const std::uint16_t slots = controller.getMaxLogicalDrives();
    std::uint16_t found = 0;
    for (std::uint16_t number = 0; number < slots && found < count; ++number) {
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration;
        configuration.setLogicalDriveNumber(number);
        if (!configuration.execute(&controller) || isShortReply(configuration) ||
            !ReplyConsistency::logicalDriveConfiguration(controller, configuration.data(), configuration.size()))
            continue;
        const ReplyFields reply(configuration.buffer());
        if (reply.word(offsetof(LOGICAL_DRIVE_CONFIG, wAssignedDrives)) == 0)
            continue;
        ++found;
        if (reply.byte(offsetof(LOGICAL_DRIVE_CONFIG, bConfigModMajorVer)) > limit)
            return true;
    }
    return false;
}

// A controller of a storage system is Not OK when its redundant pair failed, as its redundancy
// settings say: while they could not be read, its status is not known, unless another state
// already made it Not OK.
void withholdStatusOfUnreadRedundancy(Schema::ArrayController& controller)
{
    if (!controller.HasAttributeAndIs(Names::ATTR_NAME_LOCATION, Names::ATTR_VALUE_LOCATION_REMOTE) ||
        !isUnread(controller, SenseRedundantParameterTrait::OPCODE) || controller.HasAttribute(Names::ATTR_NAME_CONTROLLER_STATE))
        return;
    controller.UnpublishAttribute(Names::ATTR_NAME_STATUS);
}

// Whether the controller's information reads ended at a failed command, which the report says
// whatever state the controller keeps.
void markInformationReadFailed(Schema::ArrayController& controller, bool failed)
{
    const char* name = Names::ATTR_NAME_INFORMATION_READ_FAILED;
    controller.UnpublishPrivateAttribute(Common::string(name));
    if (failed)
        Publish::privateValue(controller, name, Common::Any(Common::string("TRUE")));
}

} // namespace

ReadArrayControllerInfo::ReadArrayControllerInfo() : Core::DeviceOperation(FLAGS) {}

Common::string ReadArrayControllerInfo::pNameImpl() const
{
    return Names::OPERATION_READ_ARRAY_CONTROLLER_INFO;
}

Common::shared_ptr<Core::Filter> ReadArrayControllerInfo::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadArrayControllerInfoFilter);
}

Common::shared_ptr<Core::Capability> ReadArrayControllerInfo::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(device);
    if (owner && owner->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return buildRaidLevelCapabilities(device);
    return Common::shared_ptr<Core::Capability>(new Core::Capability);
}

Core::OperationReturn ReadArrayControllerInfo::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::OperationContext> context = GetOperationContext();
    if (context && context->IsReenumeration()) {
        publishLogicalDriveCounts(controller);
        return result;
    }
    if (BusRescanSetting::isRescanAfterConfigurationEnabled()) {
        ConcreteSCSIDevice& scsi = controller;
        scsi.rescan();
    }
    Publish::text(controller, Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_OK);
    controller.UnpublishAttribute(Names::ATTR_NAME_CONTROLLER_STATE);
    clearUnreadInformation(controller);
    const Common::string family = lookupControllerFirmwareFamily(controller.GetValueFor(Names::ATTR_NAME_CONTROLLER_NAME));
    Publish::privateValue(controller, Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Common::Any(family));
    checkModel(controller);
    if (!(family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN))
        readController(controller, result);
    // A state that the reads found (a cache problem, say) stays after a later read fails: the
    // marks of the failed reads say what could not be read, and the checks of the controller's
    // use rest on the state. The report says that the conversation failed by its own mark.
    markInformationReadFailed(controller, !result.IsSuccess());
    if (!result.IsSuccess() && !controller.HasAttribute(Names::ATTR_NAME_CONTROLLER_STATE))
        controller.addControllerState(Names::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR);
    else
        withholdStatusOfUnreadRedundancy(controller);
    return result;
}

void ReadArrayControllerInfo::readController(Schema::ArrayController& controller, Core::OperationReturn& result)
{
    SenseControllerCommand<IdentifyControllerTrait> identifyCommand;
    if (!readInformation(identifyCommand, controller, result)) {
        Core::OperationReturn stopped = stoppedConversation();
        readSettings(controller, CommandBuffer(), stopped);
        return;
    }
    const CommandBuffer& identify = identifyCommand.buffer();
    const ReplyFields fields(identify);
    publishEncryptionLockout(controller, fields);
    if (fields.memberBit(offsetof(IDENTIFY_CONTROLLER, dwEvenMoreControllerFlags), YPK_MODE_BIT))
        controller.addControllerState(Names::ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_YPK_MODE);
    publishDisabledConfigStatus(controller, identify);
    if (hasNewerConfiguration(controller, fields))
        controller.addControllerState(Names::ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION);
    else
        readIdentified(controller, identify, result);
    checkHostAccessIDs(controller);
}

void ReadArrayControllerInfo::readIdentified(Schema::ArrayController& controller, const CommandBuffer& identify,
                                             Core::OperationReturn& result)
{
    publishIdentifyControllerAttributes(controller, identify);
    // The drive report features come with the controller parameters, which only a server's
    // own controller is asked for; they rest on the identify reply alone, so a failed
    // parameter read does not take them away.
    if (controller.HasAttributeAndIs(Names::ATTR_NAME_LOCATION, Names::ATTR_VALUE_LOCATION_LOCAL))
        publishDriveReportFeatures(controller, identify);
    readSettings(controller, identify, result);
}

void ReadArrayControllerInfo::readSettings(Schema::ArrayController& controller, const CommandBuffer& identify,
                                           Core::OperationReturn& result)
{
    readInto<SenseControllerCommand<SenseSubsystemInformationTrait>>(
        controller, result, [&](const CommandBuffer& reply) { publishSubsystemInformationAttributes(controller, reply); });
    const Common::string location = controller.GetValueFor(Names::ATTR_NAME_LOCATION);
    if (location == Names::ATTR_VALUE_LOCATION_REMOTE)
        readInto<SenseControllerCommand<SenseRedundantParameterTrait>>(
            controller, result, [&](const CommandBuffer& reply) { publishRedundancyAttributes(controller, reply); });
    // The cache-size mapping gives the firmware advice, with a cache board or with a split
    // cache; where the cache status could not be read, which the views say, the advice follows
    // from the controller's name and firmware alone.
    if (!readInto<SenseControllerCommand<SenseControllerCacheConfigStatusTrait>>(
            controller, result, [&](const CommandBuffer& reply) { publishCacheStatusAttributes(controller, reply, identify); }))
        publishSurfaceAnalysisFirmware(controller);
    if (location == Names::ATTR_VALUE_LOCATION_LOCAL)
        readLocalSettings(controller, identify, result);
}

void ReadArrayControllerInfo::readLocalSettings(Schema::ArrayController& controller, const CommandBuffer& identify,
                                                Core::OperationReturn& result)
{
    readInto<SenseControllerCommand<SenseControllerParametersTrait>>(controller, result, [&](const CommandBuffer& reply) {
        publishControllerParameterAttributes(controller, identify, reply, Common::string());
    });
    readInto<SenseControllerCommand<SenseSurfaceStatusTrait>>(
        controller, result, [&](const CommandBuffer& reply) { publishSurfaceAnalysisAttributes(controller, identify, reply); });
    if (controller.HasPrivateAttributeAndIs(Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                            Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV))
        return;
    readInto<SenseControllerCommand<SenseMNPStatusTrait>>(
        controller, result, [&](const CommandBuffer& reply) { publishMNPDelay(controller, identify, reply); });
}

} // namespace Operations
