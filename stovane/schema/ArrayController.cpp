/*
 * Represents an array controller: its key, its capability flags and the order of its children. The
 * flags start from fixed defaults, and setIdentifyFlags replaces them by running each entry of a
 * table of byte and bit positions through ReadFlag. The key alone decides identity and forms the
 * unique ID, so the handle plays no part in either. AddChild keeps the arrays behind all other
 * children.
 */
#include "schema/ArrayController.h"

#include "core/AttributeValue.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::ArrayController>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::ArrayController;

constexpr const char* UNIQUE_ID_TAG = "AC:";

// Where a capability flag sits in the identify reply, and the bit value that means "yes".
struct FlagSource {
    std::uint32_t byte;
    std::uint8_t bit;
    // False marks an inverted bit, where a clear bit means yes.
    bool setMeansSupported;
};

constexpr FlagSource RAID5_SOURCE{184, 0, false};
constexpr FlagSource RAID1_ADM_SOURCE{123, 1, true};
constexpr FlagSource EXTENDED_DRIVE_MAP_SOURCE{145, 6, true};
constexpr FlagSource UNLIMITED_SIZE_SOURCE{145, 7, true};
constexpr FlagSource SAS_SOURCE{145, 5, true};
constexpr FlagSource SMALL_DRIVE_MAP_SOURCE{41, 7, false};
constexpr FlagSource MIRROR_PAIR_SOURCE{145, 4, true};

// 184 is the highest byte offset in the table above, so an entry with a higher one needs this
// check raised with it.
static_assert(sizeof(IDENTIFY_CONTROLLER) > 184, "identify reply holds every flag byte");

// Gives 1 when the bit matches the value that means yes. If byte 145 is 0xA0, bits 7 and 5 are
// set, so unlimited size and SAS give 1 while the extended drive map (bit 6) and mirror pair (bit
// 4) give 0.
std::uint8_t ReadFlag(const IDENTIFY_CONTROLLER& reply, const FlagSource& source)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&reply);
    const bool set = ((bytes[source.byte] >> source.bit) & 1U) != 0;
    return set == source.setMeansSupported ? 1 : 0;
}

// Relies on the published type attribute, which the Array constructor sets.
bool IsArray(const Core::Device& device)
{
    return device.HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                    Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
}

}  // namespace

ArrayController::ArrayController(const IMHandle& handle, const std::uint8_t& location,
                                 const std::uint16_t& maxLogicalDrives, const std::uint16_t& maxPhysicalDrives,
                                 const Common::string& key)
    : SchemaDevice(ConcreteTOLKDevice(handle, location, maxLogicalDrives, maxPhysicalDrives), ConcreteSCSIDevice(handle)),
      m_key(key)
{
    PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
}

// Inverted entries make a reply of zeros meaningful: it gives 1 for raid5 and smallDriveMap and 0
// for the other five.
void ArrayController::setIdentifyFlags(const IDENTIFY_CONTROLLER& reply)
{
    m_flags.raid5 = ReadFlag(reply, RAID5_SOURCE);
    m_flags.raid1Adm = ReadFlag(reply, RAID1_ADM_SOURCE);
    m_flags.extendedDriveMap = ReadFlag(reply, EXTENDED_DRIVE_MAP_SOURCE);
    m_flags.unlimitedLogicalDriveSize = ReadFlag(reply, UNLIMITED_SIZE_SOURCE);
    m_flags.sas = ReadFlag(reply, SAS_SOURCE);
    m_flags.smallDriveMap = ReadFlag(reply, SMALL_DRIVE_MAP_SOURCE);
    m_flags.mirrorPair = ReadFlag(reply, MIRROR_PAIR_SOURCE);
}

void ArrayController::addControllerState(const Common::string& state)
{
    PublishAttribute(Core::Attribute(Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_NOT_OK));
    PublishAttribute(Core::Attribute(Names::ATTR_NAME_CONTROLLER_STATE, state));
}

Common::string ArrayController::pUniqueIDImpl() const
{
    return Common::string(UNIQUE_ID_TAG) + m_key;
}

bool ArrayController::IsSameKey(const ArrayController& other) const
{
    return m_key == other.m_key;
}

void ArrayController::UpdateFrom(const Common::shared_ptr<Core::Device>& twin)
{
    ClearAttributes();
    const auto* fresh = dynamic_cast<const ArrayController*>(twin.get());
    if (fresh == nullptr) {
        return;
    }
    // Saved first because the next line overwrites the whole structure.
    const std::uint8_t keptRaid1Adm = m_flags.raid1Adm;
    m_flags = fresh->m_flags;
    m_flags.raid1Adm = keptRaid1Adm;
}

// The device must not be null, and its type must be published before it is added, since the
// position is chosen from it.
bool ArrayController::AddChild(const Common::shared_ptr<Core::Device>& device)
{
    if (IsArray(*device)) {
        m_children.push_back(device);
        return true;
    }
    // Stops at the first array, or at the end if there is none, so other children keep the order
    // in which they came. Adding drive D2 to D1, A1 gives D1, D2, A1.
    Core::ChildIterator position = m_children.begin();
    while (position != m_children.end() && !IsArray(**position)) {
        ++position;
    }
    m_children.insert(position, device);
    return true;
}

}  // namespace Schema
