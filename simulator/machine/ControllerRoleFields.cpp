#include "simulator/machine/ControllerRoleFields.h"

#include <algorithm>

#include "simulator/machine/LogicalDriveLookup.h"
#include "simulator/machine/MachineFileFields.h"

namespace Simulator {

namespace {

using nlohmann::ordered_json;

constexpr unsigned LARGEST_CHASSIS_SLOT = 2;
constexpr std::size_t LONGEST_BOX_NAME = 32;

void readRedundancy(JsonFields& fields, RedundancyDescription& redundancy)
{
    fields.object("redundancy", false, [&](JsonFields& read) {
        readChoice(read, "mode", redundancy.mode, true,
                   {"active-standby", "primary-secondary", "asymmetric active-active", "symmetric active-active"});
        read.flag("preferred", redundancy.preferred);
        if (read.number("chassisSlot", redundancy.chassisSlot, false, LARGEST_CHASSIS_SLOT) && redundancy.chassisSlot == 0)
            read.problem().report(read.pathOf("chassisSlot"), "expected chassis slot 1 or 2");
        read.number("failureReason", redundancy.failureReason, false, largestByte);
        if (read.flag("explicitSubmode", redundancy.explicitSubmode) && redundancy.explicitSubmode &&
            redundancy.mode != "asymmetric active-active")
            read.problem().report(read.pathOf("explicitSubmode"), "expected only in asymmetric active-active mode");
        read.flag("disableOther", redundancy.disableOther);
    });
}

void readBootVolume(JsonFields& fields, const ControllerDescription& controller, const char* name,
                    std::optional<unsigned>& volume)
{
    unsigned number = 0;
    if (!fields.number(name, number, false))
        return;
    if (!logicalDriveNumbered(controller, number))
        fields.problem().report(fields.pathOf(name), "the controller has no logical drive " + std::to_string(number));
    volume = number;
}

// A remote controller's logical drive, in place of the local boot volume of the same precedence.
void readRemoteBootVolume(JsonFields& fields, const ControllerDescription& controller, const char* name,
                          const char* localName, std::optional<RemoteVolume>& volume)
{
    fields.object(name, false, [&](JsonFields& read) {
        RemoteVolume remote;
        read.number("controller", remote.controller, true);
        read.number("logicalDrive", remote.logicalDrive, true);
        if (!read.problem().found() && !remoteLogicalDrive(controller, remote))
            read.problem().report(read.path(), "no remote controller " + std::to_string(remote.controller) +
                                                   " with logical drive " + std::to_string(remote.logicalDrive));
        volume = remote;
    });
    if (volume && fields.has(localName))
        fields.problem().report(fields.pathOf(name), std::string("expected either ") + localName + " or " + name);
}

void readBoxName(JsonFields& fields, std::string& name)
{
    if (fields.text("boxName", name, false) && (name.size() > LONGEST_BOX_NAME || !isBoxNameText(name)))
        fields.problem().report(fields.pathOf("boxName"),
                                "expected at most " + std::to_string(LONGEST_BOX_NAME) + " printable characters");
}

// Kept only while it names a logical drive that is still there.
void writeRemoteBootVolume(ordered_json& boot, const ControllerDescription& controller, const char* name,
                           const std::optional<RemoteVolume>& volume)
{
    if (volume && remoteLogicalDrive(controller, *volume))
        boot[name] = {{"controller", volume->controller}, {"logicalDrive", volume->logicalDrive}};
}

} // namespace

bool isBoxNameText(const std::string& name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

const std::vector<std::string>& redundancyModeNames()
{
    static const std::vector<std::string> names = {"active-standby", "primary-secondary", "asymmetric active-active",
                                                   "symmetric active-active"};
    return names;
}

void readControllerRoles(JsonFields& fields, ControllerDescription& controller)
{
    ControllerRoles& roles = controller.roles;
    fields.text("chassisSerialNumber", roles.chassisSerialNumber, false);
    wideHexNumber(fields, "portName", roles.portName, false);
    wideHexNumber(fields, "nodeName", roles.nodeName, false);
    readRedundancy(fields, roles.redundancy);
    readChoice(fields, "configurationLock", roles.configurationLock, false, {"this host", "another host"});
    readBoxName(fields, roles.boxName);
    fields.flag("hbaModeEnabled", roles.hbaModeEnabled);
}

void readBootVolumes(JsonFields& fields, ControllerDescription& controller)
{
    ControllerRoles& roles = controller.roles;
    fields.object("bootVolumes", false, [&](JsonFields& read) {
        readBootVolume(read, controller, "primary", roles.primaryBootVolume);
        readBootVolume(read, controller, "secondary", roles.secondaryBootVolume);
        readRemoteBootVolume(read, controller, "remotePrimary", "primary", roles.primaryRemoteBootVolume);
        readRemoteBootVolume(read, controller, "remoteSecondary", "secondary", roles.secondaryRemoteBootVolume);
    });
}

void writeControllerRoles(ordered_json& value, const ControllerDescription& controller)
{
    const ControllerRoles& roles = controller.roles;
    if (!roles.chassisSerialNumber.empty())
        value["chassisSerialNumber"] = roles.chassisSerialNumber;
    if (roles.portName != 0)
        value["portName"] = wideHexText(roles.portName);
    if (roles.nodeName != 0)
        value["nodeName"] = wideHexText(roles.nodeName);
    if (const RedundancyDescription& redundancy = roles.redundancy; redundancy.present()) {
        value["redundancy"] = {{"mode", redundancy.mode},
                               {"preferred", redundancy.preferred},
                               {"chassisSlot", redundancy.chassisSlot},
                               {"failureReason", redundancy.failureReason}};
        if (redundancy.explicitSubmode)
            value["redundancy"]["explicitSubmode"] = true;
        if (redundancy.disableOther)
            value["redundancy"]["disableOther"] = true;
    }
    if (!roles.configurationLock.empty())
        value["configurationLock"] = roles.configurationLock;
    if (!roles.boxName.empty())
        value["boxName"] = roles.boxName;
    if (roles.hbaModeEnabled)
        value["hbaModeEnabled"] = true;
    ordered_json boot = ordered_json::object();
    if (roles.primaryBootVolume)
        boot["primary"] = *roles.primaryBootVolume;
    if (roles.secondaryBootVolume)
        boot["secondary"] = *roles.secondaryBootVolume;
    writeRemoteBootVolume(boot, controller, "remotePrimary", roles.primaryRemoteBootVolume);
    writeRemoteBootVolume(boot, controller, "remoteSecondary", roles.secondaryRemoteBootVolume);
    if (!boot.empty())
        value["bootVolumes"] = boot;
}

} // namespace Simulator
