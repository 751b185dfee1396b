#include <cstddef>

#include "interface/ControllerReadNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/ControllerParameterAttributes.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"
#include "operations/framework/ReplyFields.h"
#include "payload_layouts/ControllerLayouts.h"

// A controller's port name, serial numbers, host-bus-adapter revisions, port counts,
// temperatures and cache-module memory, from its Sense Subsystem Information reply.
namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;

constexpr char NO_PORT_NAME[] = "0000000000000000";

bool isFamily(const Schema::ArrayController& controller, const char* family)
{
    return controller.HasPrivateAttributeAndIs(Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, family);
}

void publishPortName(Schema::ArrayController& controller, const ReplyFields& reply)
{
    constexpr std::size_t PORT_NAME = offsetof(SUBSYSTEM_PARAMETERS, bPortName);
    constexpr int PORT_NAME_BYTES = sizeof(SUBSYSTEM_PARAMETERS::bPortName);
    const Common::string name = formatHexBytes(reply.at(PORT_NAME, PORT_NAME_BYTES), PORT_NAME_BYTES, "");
    if (!(name == NO_PORT_NAME))
        Publish::text(controller, Names::ATTR_NAME_WWN_PORT, name);
}

void publishTemperatures(Schema::ArrayController& controller, const ReplyFields& reply)
{
    constexpr std::size_t DATA_WIDTH = offsetof(SUBSYSTEM_PARAMETERS, wCacheModuleDataWidth);
    constexpr std::size_t TRANSFER_RATE = offsetof(SUBSYSTEM_PARAMETERS, wCacheModuleXferRate);
    Publish::privateValue(controller, Names::ATTR_NAME_CONTROLLER_TEMPERATURE,
                          Common::Any(reply.byte(offsetof(SUBSYSTEM_PARAMETERS, bControllerTemperature))));
    Publish::privateValue(controller, Names::ATTR_NAME_CACHE_MODULE_TEMPERATURE,
                          Common::Any(reply.byte(offsetof(SUBSYSTEM_PARAMETERS, bCacheModuleTemperature))));
    Publish::privateValue(controller, Names::ATTR_NAME_SUPERCAP_TEMPERATURE,
                          Common::Any(reply.byte(offsetof(SUBSYSTEM_PARAMETERS, bSupercapTemperature))));
    const std::uint32_t filled = reply.dword(offsetof(SUBSYSTEM_PARAMETERS, dwTotalStructureLength));
    if (filled > DATA_WIDTH)
        Publish::value(controller, Names::ATTR_NAME_CACHE_MODULE_MEMORY_DATA_WIDTH, Core::AttributeValue(reply.word(DATA_WIDTH)));
    if (filled > TRANSFER_RATE)
        Publish::value(controller, Names::ATTR_NAME_CACHE_MODULE_MEMORY_TRANSFER_RATE,
                       Core::AttributeValue(reply.word(TRANSFER_RATE)));
}

} // namespace

void ReadArrayControllerInfo::publishSubsystemInformationAttributes(Schema::ArrayController& controller,
                                                                    const CommandBuffer& subsystem)
{
    const ReplyFields reply(subsystem);
    const bool sas = controller.isSASController() != 0;
    if (sas || controller.HasAttributeAndIs(Names::ATTR_NAME_LOCATION, Names::ATTR_VALUE_LOCATION_REMOTE))
        publishPortName(controller, reply);
    Publish::text(controller, Names::ATTR_NAME_CONTROLLER_SERIAL_NUMBER,
                  reply.text(offsetof(SUBSYSTEM_PARAMETERS, sControllerSerialNumber),
                            sizeof(SUBSYSTEM_PARAMETERS::sControllerSerialNumber)));
    Publish::text(controller, Names::ATTR_NAME_CONTROLLER_CACHE_SERIAL_NUMBER,
                  reply.text(offsetof(SUBSYSTEM_PARAMETERS, sCacheSerialNumber),
                            sizeof(SUBSYSTEM_PARAMETERS::sCacheSerialNumber)));
    const bool quolve = isFamily(controller, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE);
    if (quolve) {
        Publish::privateValue(controller, Names::ATTR_NAME_QUOLVE_HBA_FIRMWARE_REV,
                              Common::Any(reply.text(offsetof(SUBSYSTEM_PARAMETERS, sHBAFirmwareRev),
                                                    sizeof(SUBSYSTEM_PARAMETERS::sHBAFirmwareRev))));
        Publish::privateValue(controller, Names::ATTR_NAME_QUOLVE_HBA_MODE_OPTION_ROM_REV,
                              Common::Any(reply.text(offsetof(SUBSYSTEM_PARAMETERS, sHBAModeOptionROMRev),
                                                    sizeof(SUBSYSTEM_PARAMETERS::sHBAModeOptionROMRev))));
    }
    if (!sas)
        return;
    const std::uint8_t internal = reply.byte(offsetof(SUBSYSTEM_PARAMETERS, bInternalPortCount));
    const std::uint8_t external = reply.byte(offsetof(SUBSYSTEM_PARAMETERS, bExternalPortCount));
    Publish::decimal(controller, Names::ATTR_NAME_PORTS_INTERNAL, internal);
    Publish::decimal(controller, Names::ATTR_NAME_PORTS_EXTERNAL, external);
    Publish::decimal(controller, Names::ATTR_NAME_PORTS, static_cast<std::uint8_t>(internal + external));
    if (quolve || isFamily(controller, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKELVARN))
        publishTemperatures(controller, reply);
}

} // namespace Operations
