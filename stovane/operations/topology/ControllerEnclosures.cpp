/*
 * Finds the storage enclosures a controller reports and brings the device tree below it in line
 * with them. One Identify Controller reply tells how the enclosures are addressed. Each address is
 * then probed with Sense Bus Parameters, and the state of the whole pass travels in one Walk. The
 * key worked out for an address decides whether it becomes a new enclosure or is merged into one
 * already placed by this walk. Enclosures from before the walk leave the earlier map when their
 * key turns up again, and what is left in it at the end is removed from the tree.
 */
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "commands/ChassisSerialNumberCommands.h"
#include "commands/ControllerCommand.h"
#include "commands/ReplyConsistency.h"
#include "commands/TolkTraits.h"
#include "common/DefaultAllocator.h"
#include "common/Map.h"
#include "common/PrintfText.h"
#include "interface/MAVEModNames.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/UnreadInformation.h"
#include "operations/topology/BusParameters.h"
#include "operations/topology/CommandRecord.h"
#include "operations/topology/DiscoverStorageEnclosure.h"
#include "schema/ExecuteCommand.h"
#include "schema/OwningController.h"
#include "schema/StorageEnclosure.h"
#include "transport/ConcreteC5PassThroughDevice.h"

namespace Operations {

namespace {

namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Storage = Interface::StorageMod::StorageSystem;

namespace Fields = IdentifyControllerFields;

// Identify Controller: whether the controller reports the paths of its enclosures.
constexpr std::size_t PATH_REPORT_FLAGS_OFFSET = 186;
constexpr unsigned PATH_REPORT_BIT = 1;

// Sense Bus Parameters fields of this visit.
constexpr std::size_t PHYSICAL_BOX_OFFSET = 105;
constexpr std::size_t ALARM_STATUS_OFFSET = 107;
constexpr std::size_t TEMPERATURE_STATUS_OFFSET = 108;
constexpr std::size_t VALID_ALARM_BITS_OFFSET = 109;
constexpr std::size_t CONNECTION_FLAGS_OFFSET = 128;
constexpr std::uint16_t CONNECTION_EXTERNAL = 0x0001;
// Two bits, 0x4000 and 0x2000; either one set is enough for the cabling status.
constexpr std::uint16_t CONNECTION_CABLING_NOT_RECOMMENDED = 0x6000;
constexpr std::size_t TARGET_ID_OFFSET = 213;
constexpr std::size_t CHASSIS_SERIAL_OFFSET = 268;
constexpr std::size_t CHASSIS_SERIAL_WIDTH = 40;
constexpr std::size_t PATH_PRESENT_OFFSET = 423;
constexpr std::size_t PATH_FAILURE_OFFSET = 424;
constexpr std::size_t ACTIVE_PATH_OFFSET = 425;
// Two characters for each of the eight paths, offsets 426 to 441, so the box numbers follow
// directly at 442.
constexpr std::size_t PATH_PORT_OFFSET = 426;
constexpr std::size_t PATH_BOX_OFFSET = 442;
constexpr unsigned PATH_COUNT = 8;
// Counted from 0, the fifteenth character of the 16-character product id.
constexpr std::size_t DUPLEX_MARK_INDEX = 14;

// The product id of the maker's own enclosures behind Zoq Kestov controllers (a setting).
constexpr const char* MAKER_ENCLOSURE_PRODUCT_ID = "ZOQ KESTOV ENCL ";

using PathRecord = Common::map<Common::string, Core::AttributeValue>;
using PathList = Common::list<Core::AttributeValue, Common::DefaultAllocator>;

// The readings of one address as attribute texts. Fan and temperature stay unset when the reply
// does not mark them as valid; power is given a value in every case.
struct EnvironmentStatus {
    Common::string fan;
    Common::string power;
    Common::string temperature;
};

// Enclosures by their key: those below the device before the walk that it has not found again,
// and those the walk has placed in the tree.
using EarlierEnclosures = std::map<Common::string, Common::shared_ptr<Core::Device>>;
using PlacedEnclosures = std::map<Common::string, Schema::StorageEnclosure*>;

// What the probes of one discovery share. The reference members and the identify view point at
// objects of the caller, which have to outlive the walk. An enclosure found again leaves earlier,
// and its key is entered in placed.
struct Walk {
    Core::Device& device;
    TOLKDevice& tolk;
    Common::shared_ptr<Core::Device> owner;
    ReplyView identify;
    bool indexed;
    EarlierEnclosures earlier;
    // Plain pointers: the device tree keeps these enclosures alive while the walk uses them. A
    // null entry is possible and mergeEnclosure passes over it.
    PlacedEnclosures placed;
    // What the probes could not read: the first reply that was not whole, and whether an
    // address refused the command.
    std::optional<ReadFault> damaged = std::nullopt;
    bool refused = false;
    // Counts answering addresses, merged ones included; walkFault compares it with the enclosure
    // count of the identify reply.
    unsigned answered = 0;
};

// Decodes three bytes, where a bit of the valid byte tells whether a reading may be used: 0x01 for
// the fan, 0x02 for the temperature, 0x08 for the power supply. With valid 0x03, alarm 0x01 and
// temperature 0x00 the fan has failed, the temperature is OK and the power supply is not
// redundant.
EnvironmentStatus environmentOf(const ReplyView& reply)
{
    const std::uint8_t alarm = reply.byte(ALARM_STATUS_OFFSET);
    const std::uint8_t temperature = reply.byte(TEMPERATURE_STATUS_OFFSET);
    const std::uint8_t valid = reply.byte(VALID_ALARM_BITS_OFFSET);
    EnvironmentStatus status;
    if ((valid & 0x01) != 0) {
        status.fan = (alarm & 0x10) != 0   ? Enclosure::ATTR_VALUE_FAN_STATUS_DEGRADED
                     : (alarm & 0x01) != 0 ? Enclosure::ATTR_VALUE_FAN_STATUS_FAILURE
                                           : Enclosure::ATTR_VALUE_FAN_STATUS_OK;
    }
    // A clear valid bit is itself a reading here: it means not redundant, not unknown. The alarm
    // bit matters only once the valid bit is set.
    status.power = (valid & 0x08) == 0       ? Enclosure::ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT
                   : (alarm & 0x08) != 0     ? Enclosure::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED
                                             : Enclosure::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT;
    if ((valid & 0x02) != 0) {
        status.temperature = (temperature & 0x01) != 0   ? Enclosure::ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION
                             : (temperature & 0x02) != 0 ? Enclosure::ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION
                                                         : Enclosure::ATTR_VALUE_TEMPERATURE_STATUS_OK;
    }
    return status;
}

// The power supply has no part in this: its worst value, redundant but degraded, counts as
// degraded only.
bool isCritical(const EnvironmentStatus& status)
{
    return status.fan == Enclosure::ATTR_VALUE_FAN_STATUS_FAILURE ||
           status.temperature == Enclosure::ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION;
}

// A power supply that is merely not redundant does not degrade the enclosure, so a box with a
// single supply can still be OK.
bool isDegraded(const EnvironmentStatus& status)
{
    return status.fan == Enclosure::ATTR_VALUE_FAN_STATUS_DEGRADED ||
           status.power == Enclosure::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED ||
           status.temperature == Enclosure::ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION;
}

// The status of one address from its own readings alone. Critical is tested first, so a failed fan
// together with a degraded power supply gives critical.
const char* readingStatus(const EnvironmentStatus& status)
{
    if (isCritical(status)) {
        return Enclosure::ATTR_VALUE_STATUS_CRITICAL;
    }
    return isDegraded(status) ? Enclosure::ATTR_VALUE_STATUS_DEGRADED : Enclosure::ATTR_VALUE_STATUS_OK;
}

// False as well when no owning controller was found, so callers need not test the owner first.
bool hasZoqKestovFamily(const Common::shared_ptr<Core::Device>& owner)
{
    return owner && owner->HasPrivateAttributeAndIs(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                                    Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV);
}

// A whole reply does not yet mean that an enclosure stands at the address. A server cage counts,
// with indexed addressing so does a reply with at least one bay, and behind a Zoq Kestov
// controller so does a box with the maker's product id. The other addresses are passed over
// without being noted as a fault.
bool enclosureAnswers(const Walk& walk, BusParameters& parameters)
{
    if (parameters.isServerCage() || (walk.indexed && parameters.bayCount() != 0)) {
        return true;
    }
    // The product id is meaningful only with valid inquiry data, and it is compared with its
    // padding, because the constant is 16 characters wide.
    return hasZoqKestovFamily(walk.owner) && parameters.isInquiryValid() &&
           parameters.reply().rawText(BusParameters::PRODUCT_OFFSET, BusParameters::PRODUCT_WIDTH) ==
               MAKER_ENCLOSURE_PRODUCT_ID;
}

// Works out the target byte by which the enclosure is addressed, from the kind of owner. For an
// array controller, bus 1 with target 3 gives (1 + 1) * 16 | 3 = 35. An owner that is neither an
// array controller nor a storage system gives 0.
std::uint8_t targetByte(const Walk& walk, const ReplyView& reply, std::uint8_t bus, std::uint8_t box)
{
    const std::uint8_t target = reply.byte(TARGET_ID_OFFSET);
    const auto byBus = static_cast<std::uint8_t>(((bus + 1) * 16) | target);
    if (hasType(*walk.owner, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        return byBus;
    }
    if (!hasType(*walk.owner, Storage::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) {
        return 0;
    }
    // A storage system with 8 or 16 drives per bus uses the same form as an array controller. With
    // another count, bus and box both enter the byte: bus 1, box 1, target 3 gives 32 | 16 | 3 =
    // 51.
    const std::uint8_t drivesPerBus = walk.identify.byte(Fields::DRIVES_PER_BUS);
    return drivesPerBus == 8 || drivesPerBus == 16 ? byBus
                                                   : static_cast<std::uint8_t>((bus * 32) | (box * 16) | target);
}

// The enclosure's serial number, and what kept the enclosure's own record of it from being
// read whole.
struct SerialNumber {
    Common::string text;
    std::optional<ReadFault> fault;
};

// A Fibre Channel storage system reads the serial number from the enclosure's own record. The
// bus parameters give it in every other case, when the enclosure has no such record or names
// none in it, and when the record could not be read whole.
SerialNumber serialNumberOf(const Walk& walk, const ReplyView& reply, std::uint8_t target)
{
    // Starts with the serial number of the bus parameters, so each path that does not get a usable
    // record of the enclosure can return it unchanged.
    SerialNumber serial{reply.text(CHASSIS_SERIAL_OFFSET, CHASSIS_SERIAL_WIDTH), std::nullopt};
    const auto* storage = dynamic_cast<const Schema::StorageSystem*>(walk.owner.get());
    // The cast gives null for a missing owner and for one that is not a storage system, and both
    // keep the default.
    if (storage == nullptr || storage->getBusType() != Controller::ATTR_VALUE_BUS_TYPE_FIBRE) {
        return serial;
    }
    std::uint8_t record[ReadChassisSerialNumber::DATA_LENGTH] = {};
    ConcreteC5PassThroughDevice passThrough(static_cast<const ConcreteSCSIDevice&>(*storage).getHandle(), target);
    ReadChassisSerialNumber read(record);
    const bool sent = read.execute(&passThrough);
    // A command that failed to go out has no reply to judge, so the verdict is set to WHOLE and
    // the sent flag alone tells optionalReadFault of the failure.
    const ReplyConsistency::Verdict verdict =
        sent ? ReplyConsistency::verdictOfReply(read, ReplyConsistency::chassisSerialRecord, record, sizeof record)
             : ReplyConsistency::Verdict::WHOLE;
    serial.fault = optionalReadFault(read, sent, verdict);
    const Common::string own =
        ReplyView(record, sizeof record).text(ReadChassisSerialNumber::SERIAL_OFFSET, ReadChassisSerialNumber::SERIAL_LENGTH);
    // The default is replaced only when the command went out, the record has no fault and it names
    // a serial number. A record that is blank or damaged therefore never wipes out the number from
    // the bus parameters.
    if (sent && !serial.fault && !own.empty()) {
        serial.text = own;
    }
    return serial;
}

// Decimal numbers with no separator: bus 2, box 1 gives "21".
Common::string busBox(std::uint8_t bus, std::uint8_t box)
{
    return Common::printfText("%u%u", bus, box);
}

// Builds the text that decides whether two addresses are the same enclosure, and whether an
// enclosure in the tree has been found again. A change in its form makes enclosures already in the
// tree look stale, so that they are removed and published anew.
Common::string keyOf(const Walk& walk, const Common::string& serial, bool external, std::uint8_t bus, std::uint8_t box)
{
    const Core::Device& device = walk.device;
    const Common::string uniqueId = device.GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID);
    // Here the index is part of the key even when there is a serial number: index 3 adds "30",
    // since the box is 0. Enclosures that report the same serial number thus stay apart.
    if (walk.indexed) {
        return (serial.empty() ? uniqueId : serial) + busBox(bus, box);
    }
    // Without indexed addressing the serial number stands alone, so an enclosure seen on two buses
    // gives one key and the second probe is merged into the first.
    if (!serial.empty()) {
        return serial;
    }
    if (external) {
        return busBox(bus, box);
    }
    // The chassis serial number carries no bus or box, so all internal addresses without a serial
    // number of their own fall together into one enclosure.
    if (device.HasAttribute(Storage::ATTR_NAME_CHASSIS_SERIAL_NUMBER)) {
        return device.GetValueFor(Storage::ATTR_NAME_CHASSIS_SERIAL_NUMBER);
    }
    if (device.HasAttribute(Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER)) {
        return device.GetValueFor(Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER) + busBox(bus, box);
    }
    return uniqueId + busBox(bus, box);
}

// Lists the paths whose bit is set in the present or the failed byte; bit n stands for path n.
// With present 0x01 and failed 0x02, path 0 is listed as OK and path 1 as failed, its port read at
// 426 + 2 = 428 and its box at 442 + 1 = 443.
PathList pathsOf(const ReplyView& reply)
{
    PathList paths;
    const std::uint8_t present = reply.byte(PATH_PRESENT_OFFSET);
    const std::uint8_t failed = reply.byte(PATH_FAILURE_OFFSET);
    for (unsigned path = 0; path < PATH_COUNT; ++path) {
        // The shift binds tighter than the bitwise and. A path marked only as failed is listed
        // too, so a lost path stays visible.
        if (((present | failed) >> path & 1U) == 0) {
            continue;
        }
        PathRecord record;
        record[Common::string(Enclosure::ATTR_NAME_PORT)] =
            Core::AttributeValue(reply.text(PATH_PORT_OFFSET + 2 * path, BusParameters::PORT_WIDTH));
        record[Common::string(Enclosure::ATTR_NAME_BOX)] =
            Core::AttributeValue(Common::printfText("%u", reply.byte(PATH_BOX_OFFSET + path)));
        record[Common::string(Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS)] =
            Core::AttributeValue((failed >> path & 1U) != 0 ? Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE
                                                            : Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);
        record[Common::string(Enclosure::ATTR_NAME_IS_PATH_ACTIVE)] = Core::AttributeValue(
            path == reply.byte(ACTIVE_PATH_OFFSET) ? Enclosure::ATTR_VALUE_IS_PATH_ACTIVE_TRUE
                                                   : Enclosure::ATTR_VALUE_IS_PATH_ACTIVE_FALSE);
        paths.push_back(Core::AttributeValue(record));
    }
    return paths;
}

void publishPathState(Schema::StorageEnclosure& enclosure, const Walk& walk, const ReplyView& reply)
{
    const std::uint8_t present = reply.byte(PATH_PRESENT_OFFSET);
    const std::uint8_t failed = reply.byte(PATH_FAILURE_OFFSET);
    // With no path bit set the enclosure gets no status from here at all. Otherwise one failed
    // path outranks the cabling flags, which are looked at only when no path has failed.
    if (present != 0 || failed != 0) {
        const char* status = failed != 0 ? Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE
                             : (reply.word(CONNECTION_FLAGS_OFFSET) & CONNECTION_CABLING_NOT_RECOMMENDED) != 0
                                 ? Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED
                                 : Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK;
        storeText(enclosure, Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS, Common::string(status));
    }
    // The list depends on the controller's own flag and not on the path bits, so it may be
    // published empty.
    if (walk.identify.bit(PATH_REPORT_FLAGS_OFFSET, PATH_REPORT_BIT)) {
        publishValue(enclosure, Enclosure::ATTR_NAME_MULTI_DOMAIN_PATHS, Core::AttributeValue(pathsOf(reply)));
    }
}

// Details published only with indexed addressing, where the probe's bus is the enclosure's index.
// Port and index do not depend on inquiry data and are published first; product, vendor and
// revision need the valid mark.
void publishIndexedIdentity(Schema::StorageEnclosure& enclosure, BusParameters& parameters, std::uint8_t index)
{
    const ReplyView reply = parameters.reply();
    storeText(enclosure, Enclosure::ATTR_NAME_PORT, reply.text(BusParameters::PORT_OFFSET, BusParameters::PORT_WIDTH));
    publishPrivate(enclosure, Enclosure::ATTR_NAME_BOX_INDEX, Common::Any(index));
    if (!parameters.isInquiryValid()) {
        return;
    }
    storeText(enclosure, Enclosure::ATTR_NAME_PRODUCT_ID,
              reply.text(BusParameters::PRODUCT_OFFSET, BusParameters::PRODUCT_WIDTH));
    storeText(enclosure, Enclosure::ATTR_NAME_VENDOR_ID,
              reply.text(BusParameters::VENDOR_OFFSET, BusParameters::VENDOR_WIDTH));
    storeText(enclosure, Enclosure::ATTR_NAME_FIRMWARE_REVISION,
              reply.text(BusParameters::REVISION_OFFSET, BusParameters::REVISION_WIDTH));
}

// The enclosure of the key that was below the device before the walk, no longer a candidate
// for removal; empty when there was none.
Common::shared_ptr<Core::Device> takeEarlier(Walk& walk, const Common::string& key)
{
    const auto found = walk.earlier.find(key);
    if (found == walk.earlier.end()) {
        return Common::shared_ptr<Core::Device>();
    }
    // The pointer is copied out before the erase, which destroys the map's entry and leaves the
    // iterator unusable.
    Common::shared_ptr<Core::Device> enclosure = found->second;
    walk.earlier.erase(found);
    return enclosure;
}

// The findings at one answering address, worked out once and used for both building and merging.
struct Probe {
    std::uint8_t bus;
    std::uint8_t box;
    Common::string key;
    EnvironmentStatus environment;
};

// Creates the enclosure for a key this walk has not met, fills in its attributes and publishes it
// last, so that it enters the tree complete.
void buildEnclosure(Walk& walk, BusParameters& parameters, const Probe& probe, std::uint8_t target,
                    std::uint8_t boxNumber, const SerialNumber& serial, bool external)
{
    const ReplyView reply = parameters.reply();
    auto* enclosure = new Schema::StorageEnclosure(boxNumber, serial.text, probe.key, &target);
    // Takes ownership; the plain pointer stays in use for the typed calls and for the placed map.
    const Common::shared_ptr<Core::Device> owned(enclosure);
    noteRead(*enclosure, CommandKind::SCSI, ConcreteC5PassThroughDevice::WRAPPER_OPCODE, serial.fault);
    enclosure->addDriveCageAddress(Schema::StorageEnclosure::DriveCageAddress(probe.bus, probe.box));
    publishText(*enclosure, Enclosure::ATTR_NAME_LOCATION,
                Common::string(external ? Enclosure::ATTR_VALUE_LOCATION_EXTERNAL : Enclosure::ATTR_VALUE_LOCATION_INTERNAL));
    if (!walk.indexed) {
        // Read with its padding, so that the mark keeps its position. The size test covers a text
        // shorter than 15 characters.
        const Common::string product = reply.rawText(BusParameters::PRODUCT_OFFSET, BusParameters::PRODUCT_WIDTH);
        const bool duplex = product.size() > DUPLEX_MARK_INDEX && product[DUPLEX_MARK_INDEX] == 'D';
        publishText(*enclosure, Enclosure::ATTR_NAME_BUS_MODE,
                    Common::string(duplex ? Enclosure::ATTR_VALUE_BUS_MODE_DUPLEX : Enclosure::ATTR_VALUE_BUS_MODE_SIMPLEX));
    }
    publishText(*enclosure, Enclosure::ATTR_NAME_FAN_STATUS, probe.environment.fan);
    publishText(*enclosure, Enclosure::ATTR_NAME_POWER_SUPPLY_STATUS, probe.environment.power);
    publishText(*enclosure, Enclosure::ATTR_NAME_TEMPERATURE_STATUS, probe.environment.temperature);
    publishText(*enclosure, Enclosure::ATTR_NAME_STATUS, Common::string(readingStatus(probe.environment)));
    publishPathState(*enclosure, walk, reply);
    if (walk.indexed) {
        publishIndexedIdentity(*enclosure, parameters, probe.bus);
    }
    // Taken out of earlier before publishing and whatever the outcome, because an enclosure that
    // answered must not be removed at the end of the discovery.
    const Common::shared_ptr<Core::Device> kept = takeEarlier(walk, probe.key);
    const bool added = walk.device.PublishDevice(owned);
    // When PublishDevice answers false the new object is dropped on return, and later addresses
    // with this key have to merge into the earlier enclosure instead. That entry is null when
    // there was no earlier one.
    walk.placed[probe.key] = added ? enclosure : dynamic_cast<Schema::StorageEnclosure*>(kept.get());
}

// Keeps the value the enclosure holds, or gives it this reading's value when it has none.
Common::string mergedValue(Core::Device& enclosure, const char* name, const Common::string& reading)
{
    if (enclosure.HasAttribute(name)) {
        return enclosure.GetValueFor(name);
    }
    publishText(enclosure, name, reading);
    return reading;
}

// Adds a further address to an enclosure this walk has already placed. Fan and temperature keep
// the first value they were given; the power supply follows a rule of its own.
void mergeEnclosure(Schema::StorageEnclosure* enclosure, const Walk& walk, const Probe& probe)
{
    if (enclosure == nullptr) {
        return;
    }
    enclosure->addDriveCageAddress(Schema::StorageEnclosure::DriveCageAddress(probe.bus, probe.box));
    EnvironmentStatus merged;
    merged.fan = mergedValue(*enclosure, Enclosure::ATTR_NAME_FAN_STATUS, probe.environment.fan);
    merged.power = probe.environment.power;
    // Only a stored value of not redundant gives way to the new reading. If the first address
    // reads not redundant and the second redundant, the enclosure becomes redundant, and a third
    // that reads not redundant no longer changes it.
    if (enclosure->HasAttributeAndIs(Enclosure::ATTR_NAME_POWER_SUPPLY_STATUS,
                                     Enclosure::ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT)) {
        publishText(*enclosure, Enclosure::ATTR_NAME_POWER_SUPPLY_STATUS, merged.power);
    } else {
        merged.power = enclosure->GetValueFor(Enclosure::ATTR_NAME_POWER_SUPPLY_STATUS);
    }
    merged.temperature = mergedValue(*enclosure, Enclosure::ATTR_NAME_TEMPERATURE_STATUS, probe.environment.temperature);
    // The new reading decides only when the merged values are neither degraded nor critical. If
    // the enclosure holds an OK fan and this address reports a failed one, the fan text stays OK,
    // but with the other merged values normal the status becomes critical.
    const char* status = isDegraded(merged)   ? Enclosure::ATTR_VALUE_STATUS_DEGRADED
                         : isCritical(merged) ? Enclosure::ATTR_VALUE_STATUS_CRITICAL
                                              : readingStatus(probe.environment);
    publishText(*enclosure, Enclosure::ATTR_NAME_STATUS, Common::string(status));
    if (walk.indexed) {
        publishPrivate(*enclosure, Enclosure::ATTR_NAME_BOX_INDEX, Common::Any(probe.bus));
    }
}

// Sorts a failed probe: a refused command only sets a flag, since it may just mean an empty
// address, while of the replies that were not whole the first is kept.
void noteProbeFault(Walk& walk, ReadFault fault)
{
    if (fault == ReadFault::COMMAND_FAILED) {
        walk.refused = true;
    } else if (!walk.damaged) {
        walk.damaged = fault;
    }
}

// Why the walk could not read every enclosure of the controller: a reply that was not whole,
// or, on a controller that counts its enclosures, fewer answering than it counts while an
// address refused the command. A refusal alone is how a controller answers an address where
// no enclosure stands.
std::optional<ReadFault> walkFault(const Walk& walk)
{
    if (walk.damaged) {
        return walk.damaged;
    }
    // If the identify reply counts 3 enclosures, 2 answered and an address refused the command,
    // the walk reports a failed command. With all 3 found, the same refusal is ignored.
    const bool missing = walk.indexed && walk.answered < walk.identify.byte(Fields::ENCLOSURE_COUNT);
    return missing && walk.refused ? std::optional<ReadFault>(ReadFault::COMMAND_FAILED) : std::nullopt;
}

// Probes one address and enters what it finds in the walk. The answer feeds
// forEachEnclosureAddress, which with indexed addressing stops once enough enclosures have
// answered; a merged address therefore returns true as well.
bool probeBusAddress(Walk& walk, std::uint8_t bus, std::uint8_t box)
{
    BusParameters parameters(bus, box);
    if (const std::optional<ReadFault> fault = parameters.read(walk.tolk)) {
        noteProbeFault(walk, *fault);
        return false;
    }
    if (!enclosureAnswers(walk, parameters)) {
        return false;
    }
    ++walk.answered;
    const ReplyView reply = parameters.reply();
    // The order of these steps matters: the target is needed to read the serial number, and the
    // serial number is needed for the key.
    const std::uint8_t target = targetByte(walk, reply, bus, box);
    const std::uint8_t chips = walk.identify.byte(Fields::PROTOCOL_CHIP_COUNT);
    // Without indexed addressing the boxes are numbered from 1 across the buses: with 2 protocol
    // chips, box 1 on bus 0 is 2 * 1 + 0 + 1 = 3.
    const auto boxNumber = walk.indexed ? reply.byte(PHYSICAL_BOX_OFFSET) : static_cast<std::uint8_t>(chips * box + bus + 1);
    const SerialNumber serial = serialNumberOf(walk, reply, target);
    const bool external = (reply.word(CONNECTION_FLAGS_OFFSET) & CONNECTION_EXTERNAL) != 0;
    const Probe probe{bus, box, keyOf(walk, serial.text, external, bus, box), environmentOf(reply)};
    const auto placed = walk.placed.find(probe.key);
    if (placed != walk.placed.end()) {
        mergeEnclosure(placed->second, walk, probe);
        return true;
    }
    buildEnclosure(walk, parameters, probe, target, boxNumber, serial, external);
    return true;
}

// The enclosures below the device, by key.
EarlierEnclosures enclosuresBelow(const Common::shared_ptr<Core::Device>& device)
{
    EarlierEnclosures byKey;
    for (const Common::shared_ptr<Core::Device>& found : findAllOfType(device, Enclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE)) {
        if (const auto* enclosure = dynamic_cast<const Schema::StorageEnclosure*>(found.get())) {
            // For two enclosures with the same key the first one stays in the map; the second is
            // not entered and so is not up for removal.
            byKey.emplace(enclosure->getEnclosureKey(), found);
        }
    }
    return byKey;
}

}  // namespace

// Collects the present enclosures first, walks the addresses, then removes the enclosures that
// were not found again. If the identify read fails there is no walk, so stale still holds all of
// them and each is unpublished; the failure is in the returned result.
Core::OperationReturn DiscoverStorageEnclosure::discoverControllerEnclosures(Core::Device& device, TOLKDevice& tolk)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::Device> self = device.GetSharedPtr();
    EarlierEnclosures stale = enclosuresBelow(self);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (executeWholeRead(identify, tolk, result)) {
        const ReplyView reply = replyOf(identify);
        // The reply is a view of the identify command's buffer, so that command has to live as
        // long as the walk. The earlier enclosures are moved in, and the members not listed here
        // keep their defaults.
        Walk walk{device, tolk, Schema::findOwningController(self), reply, isSASIdentify(reply), std::move(stale), {}};
        forEachEnclosureAddress(reply, [&walk](std::uint8_t bus, std::uint8_t box) {
            return probeBusAddress(walk, bus, box);
        });
        noteDevicesRead(device, CommandKind::CONTROLLER, SenseBusParametersTrait::OPCODE, walkFault(walk));
        // Brings back what the walk did not find again; without this, stale would be left as the
        // move into the walk left it.
        stale = std::move(walk.earlier);
    }
    for (const auto& [key, enclosure] : stale) {
        device.UnpublishDevice(enclosure);
    }
    return result;
}

}  // namespace Operations
