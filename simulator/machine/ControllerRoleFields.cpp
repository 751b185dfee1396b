/*
 * Carries a controller's roles between the machine file and its description. Reading takes two
 * calls: readControllerRoles fills the plain fields and the redundancy object, and readBootVolumes
 * fills the boot volumes, which it looks up among the logical drives already in the description.
 * Values that break a rule are reported through the fields' problem object. Writing is a single
 * call that ends with the boot volumes and leaves out roles that are unset, as well as remote boot
 * volumes whose drive can no longer be found.
 */
#include "simulator/machine/ControllerRoleFields.h"

#include <algorithm>

#include "simulator/machine/LogicalDriveLookup.h"
#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

constexpr unsigned LARGEST_CHASSIS_SLOT = 2;
constexpr std::size_t LONGEST_BOX_NAME = 32;

void readRedundancy(JsonFields& fields, RedundancyDescription& redundancy)
{
    fields.object("redundancy", false, [&](JsonFields& read) {
        // The mode is the one required member, because a non-empty mode is what marks the
        // redundancy as present when it is written back. It is read first since the check of
        // explicitSubmode below depends on it.
        readChoice(read, "mode", redundancy.mode, true,
                   {"active-standby", "primary-secondary", "asymmetric active-active", "symmetric active-active"});
        read.flag("preferred", redundancy.preferred);
        // The limit passed to number bounds the slot only from above, so 0 needs its own test.
        if (read.number("chassisSlot", redundancy.chassisSlot, false, LARGEST_CHASSIS_SLOT) && redundancy.chassisSlot == 0)
            read.problem().report(read.pathOf("chassisSlot"), "expected chassis slot 1 or 2");
        read.number("failureReason", redundancy.failureReason, false, largestByte);
        // An explicit false is accepted in every mode; only true is tied to the asymmetric one.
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
    // An absent field leaves the optional untouched, so having no boot volume stays distinct from
    // naming logical drive 0.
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
        // The lookup is skipped once a problem is recorded: a member that could not be read would
        // still hold its default 0, and a second message about a drive the file never named would
        // mislead.
        if (!read.problem().found() && !remoteLogicalDrive(controller, remote))
            read.problem().report(read.path(), "no remote controller " + std::to_string(remote.controller) +
                                                   " with logical drive " + std::to_string(remote.logicalDrive));
        volume = remote;
    });
    // Each precedence has one boot volume, so `primary` together with `remotePrimary` is reported,
    // while `primary` with `remoteSecondary` passes. The test stands outside the lambda because
    // the local name is a member of the enclosing object, not of the remote one.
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
// A boot volume on a remote controller, when that controller has the logical drive.
bool remoteBootVolume(const ControllerDescription& controller, const std::optional<RemoteVolume>& volume)
{
    // The optional is tested first, as it may be dereferenced only when it holds a value.
    return volume && remoteLogicalDrive(controller, *volume);
}

void writeRemoteBootVolume(JsonTextWriter& out, const ControllerDescription& controller, const char* name,
                           const std::optional<RemoteVolume>& volume)
{
    if (!remoteBootVolume(controller, volume))
        return;
    out.openObject(name);
    out.member("controller", volume->controller);
    out.member("logicalDrive", volume->logicalDrive);
    out.closeObject();
}

void writeBootVolumes(JsonTextWriter& out, const ControllerDescription& controller)
{
    const ControllerRoles& roles = controller.roles;
    // This condition mirrors the four writes below, so that an empty `bootVolumes` object is not
    // written; a further kind of boot volume has to be added in both places. Local volumes count
    // as soon as they are set, remote ones only while their drive is found.
    if (!roles.primaryBootVolume && !roles.secondaryBootVolume && !remoteBootVolume(controller, roles.primaryRemoteBootVolume) &&
        !remoteBootVolume(controller, roles.secondaryRemoteBootVolume))
        return;
    out.openObject("bootVolumes");
    if (roles.primaryBootVolume)
        out.member("primary", *roles.primaryBootVolume);
    if (roles.secondaryBootVolume)
        out.member("secondary", *roles.secondaryBootVolume);
    writeRemoteBootVolume(out, controller, "remotePrimary", roles.primaryRemoteBootVolume);
    writeRemoteBootVolume(out, controller, "remoteSecondary", roles.secondaryRemoteBootVolume);
    out.closeObject();
}

} // namespace

bool isBoxNameText(const std::string& name)
{
    // Accepts 0x20 to 0x7E. Bytes from 0x80 up fail whether char is signed or not: they are either
    // negative or above the upper bound. An empty name passes, and the length is checked by
    // readBoxName.
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

const std::vector<std::string>& redundancyModeNames()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // readRedundancy lists the same names itself, so a changed mode name must be changed in both.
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

void writeControllerRoles(JsonTextWriter& out, const ControllerDescription& controller)
{
    const ControllerRoles& roles = controller.roles;
    out.memberIfAny("chassisSerialNumber", roles.chassisSerialNumber);
    if (roles.portName != 0)
        out.member("portName", wideHexText(roles.portName));
    if (roles.nodeName != 0)
        out.member("nodeName", wideHexText(roles.nodeName));
    // The slot, preference and failure reason are written even at their defaults once there is a
    // mode; the two flags below appear only when true, which reads back the same.
    if (const RedundancyDescription& redundancy = roles.redundancy; redundancy.present()) {
        out.openObject("redundancy");
        out.member("mode", redundancy.mode);
        out.member("preferred", redundancy.preferred);
        out.member("chassisSlot", redundancy.chassisSlot);
        out.member("failureReason", redundancy.failureReason);
        if (redundancy.explicitSubmode)
            out.member("explicitSubmode", true);
        if (redundancy.disableOther)
            out.member("disableOther", true);
        out.closeObject();
    }
    out.memberIfAny("configurationLock", roles.configurationLock);
    out.memberIfAny("boxName", roles.boxName);
    if (roles.hbaModeEnabled)
        out.member("hbaModeEnabled", true);
    writeBootVolumes(out, controller);
}

} // namespace Simulator
