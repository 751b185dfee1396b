/*
 * Fills physical drive status records with the condition of drives and tape drives: their phys,
 * redundant paths, carrier and physical block size. Tapes share the path code with drives but get
 * their own placement and revision. The reply's arrays have fixed lengths, so surplus phys and
 * paths are left out. Tape drives are numbered directly after the controller's drives, which means
 * that adding or removing a drive renumbers the tapes.
 */
#include "simulator/devices/controllers/DriveConditionReplies.h"

#include <algorithm>
#include <cstdint>

#include "simulator/devices/ByteFields.h"
#include "simulator/devices/controllers/EnclosureDevices.h"
#include "simulator/machine/DeviceVocabulary.h"

namespace Simulator {

namespace {

// The controller reaches the far side of every attached phy as device 0 of its own list.
constexpr std::uint16_t ATTACHED_INDEX = 0;

constexpr std::uint8_t UNKNOWN_PLACE = 0xFF;
constexpr const char UNKNOWN_PORT[] = "??";
constexpr const char USUAL_TAPE_REVISION[] = "T100";

// Runs parallel to the state names below: a state's position there picks its code here, so both
// tables must change together.
constexpr std::uint8_t CARRIER_CODES[] = {0, 1, 2, 3}; // none, authenticated, no communication, failed
constexpr const char* CARRIER_STATES[] = {"none", "authenticated", "no communication", "failed"};
constexpr std::uint8_t DRIVE_AUTHENTICATED = 0x80;
constexpr std::uint8_t DRIVE_NOT_AUTHENTICATED = 0x02;

std::uint8_t carrierCode(const std::string& state)
{
    for (std::size_t i = 0; i < std::size(CARRIER_STATES); ++i) {
        if (state == CARRIER_STATES[i])
            return CARRIER_CODES[i];
    }
    // A state not in the table is reported like none.
    return CARRIER_CODES[0];
}

void describePhys(PHYSICAL_DRIVE_STATUS& reply, const std::vector<PhyRate>& phys)
{
    const std::size_t count = std::min(phys.size(), std::size(reply.bPHYConnectedDeviceType));
    reply.wPHYCount = static_cast<std::uint16_t>(count);
    for (std::size_t phy = 0; phy < count; ++phy) {
        const auto rate = std::find_if(std::begin(PHY_RATES), std::end(PHY_RATES),
                                       [&](const PhyRateCode& entry) { return phys[phy] == entry.name; });
        // Attachment is judged by the name alone, so a phy with an unknown rate name still counts
        // as attached, with link rate 0.
        const bool attached = phys[phy] != PHY_NOT_ATTACHED;
        reply.bPHYConnectedDeviceType[phy] = attached ? EnclosureDevices::END_DEVICE : EnclosureDevices::NOTHING_ATTACHED;
        reply.wPHYToAttachedDeviceIndex[phy] = ATTACHED_INDEX;
        reply.bNegotiatedLinkRate[phy] = rate == std::end(PHY_RATES) ? 0 : rate->code;
    }
}

void describeCarrier(PHYSICAL_DRIVE_STATUS& reply, const CarrierDescription& carrier)
{
    reply.bVantisCarrierAuthentication = carrierCode(carrier.authentication);
    // Only the exact word counts; any other text, an empty one included, reports the drive as not
    // authenticated.
    reply.bDriveAuthentication = carrier.drive == "authenticated" ? DRIVE_AUTHENTICATED : DRIVE_NOT_AUTHENTICATED;
    reply.bVantisCarrierApplicationVersion = static_cast<std::uint8_t>(carrier.applicationVersion);
    reply.bVantisCarrierBootloaderVersion = static_cast<std::uint8_t>(carrier.bootloaderVersion);
}

} // namespace

void describePaths(PHYSICAL_DRIVE_STATUS& reply, const std::vector<DevicePathDescription>& paths)
{
    // The record has separate numbered fields rather than arrays; these two tables let one loop
    // reach them by path index.
    char* ports[] = {reply.sMultiPathPort1, reply.sMultiPathPort2, reply.sMultiPathPort3, reply.sMultiPathPort4,
                     reply.sMultiPathPort5, reply.sMultiPathPort6, reply.sMultiPathPort7, reply.sMultiPathPort8};
    std::uint8_t* boxes[] = {&reply.bMultiPathBox1, &reply.bMultiPathBox2, &reply.bMultiPathBox3, &reply.bMultiPathBox4,
                             &reply.bMultiPathBox5, &reply.bMultiPathBox6, &reply.bMultiPathBox7, &reply.bMultiPathBox8};
    const std::size_t count = std::min(paths.size(), std::size(ports));
    for (std::size_t path = 0; path < count; ++path) {
        const DevicePathDescription& described = paths[path];
        // Path 0 is bit 0, so path 2 sets 0x04. A described path lands in exactly one of the two
        // maps, failed or present.
        const auto bit = static_cast<std::uint8_t>(1U << path);
        if (described.failed)
            reply.bRedundantPathFailureMap |= bit;
        else
            reply.bRedundantPathPresentMap |= bit;
        // If several paths are marked active the last one wins; if none is, the field keeps its
        // earlier value.
        if (described.active)
            reply.bActivePathNumber = static_cast<std::uint8_t>(path);
        // The table holds bare pointers without a length, so the first field's size stands for all
        // eight, which must be equally long.
        Bytes::putText(reinterpret_cast<std::uint8_t*>(ports[path]), sizeof reply.sMultiPathPort1, described.port, '\0');
        *boxes[path] = static_cast<std::uint8_t>(described.box);
    }
}

void describeDriveConditions(PHYSICAL_DRIVE_STATUS& reply, const DriveConditions& conditions)
{
    describePhys(reply, conditions.phys);
    describePaths(reply, conditions.paths);
    describeCarrier(reply, conditions.carrier);
    reply.bLogicalBlocksPerPhysicalBlock = static_cast<std::uint8_t>(conditions.physicalBlockExponent);
}

unsigned tapeNumber(const ControllerDescription& controller, unsigned index)
{
    // With 8 drives, the tape at index 1 gets number 9.
    return static_cast<unsigned>(controller.drives.size()) + index;
}

std::optional<unsigned> tapeNumbered(const ControllerDescription& controller, unsigned number)
{
    const auto drives = static_cast<unsigned>(controller.drives.size());
    // The first test must precede the subtraction, which would wrap around for a number below the
    // drive count.
    if (number < drives || number - drives >= controller.tapes.size())
        return std::nullopt;
    return number - drives;
}

void describeTape(PHYSICAL_DRIVE_STATUS& reply, const TapeDriveDescription& tape, unsigned number)
{
    const TapeConditions& conditions = tape.conditions;
    // Sixteen ids to a bus: number 18 becomes bus 1, id 2.
    reply.bSCSIBus = static_cast<std::uint8_t>(number / 16);
    reply.bSCSIID = static_cast<std::uint8_t>(number % 16);
    // A tape without a known place shows question marks as its port and 0xFF as box and bay.
    Bytes::putText(reply.sPhysicalPort, conditions.placed ? conditions.port : UNKNOWN_PORT);
    reply.bPhysicalBox = conditions.placed ? static_cast<std::uint8_t>(conditions.box) : UNKNOWN_PLACE;
    reply.bPhysicalBay = conditions.placed ? static_cast<std::uint8_t>(conditions.bay) : UNKNOWN_PLACE;
    Bytes::putText(reply.sDriveFirmwareRevision, tapeRevision(tape));
    describePaths(reply, conditions.paths);
}

std::string tapeRevision(const TapeDriveDescription& tape)
{
    return tape.conditions.revision.empty() ? USUAL_TAPE_REVISION : tape.conditions.revision;
}

std::string tapeProductId(const TapeDriveDescription& tape)
{
    // A configured product id wins; otherwise the model loses its first word, or stays whole if it
    // has no space.
    if (!tape.conditions.productId.empty())
        return tape.conditions.productId;
    const std::size_t space = tape.model.find(' ');
    return space == std::string::npos ? tape.model : tape.model.substr(space + 1);
}

} // namespace Simulator
