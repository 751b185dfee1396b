/*
 * Builds an array device from the drive maps it is given, tells whether two arrays are the same,
 * and refreshes one from a newer copy. Sameness and the unique ID rest on different data:
 * IsSameKey looks at the data drives, while the ID is made from the owning controller and the
 * array number. An array that was renumbered therefore still matches its earlier self, but its ID
 * text changes once UpdateFrom has taken over the new number.
 */
#include "schema/Array.h"

#include "common/PrintfText.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/OwningController.h"

// The empty braces make this a definition; without an initializer, a specialized static member is
// only declared.
template <>
DeviceOperationList DeviceOperationRegistry<Schema::Array>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::Array;

constexpr const char* UNIQUE_ID_TAG = ",A:";

// Sizes count as well as bits, so maps of different length differ even if they mark the same
// drives.
bool HaveSameBytes(const DriveMap& left, const DriveMap& right)
{
    return left.getByteCount() == right.getByteCount() && left.bytes() == right.bytes();
}

}  // namespace

Array::Array(std::uint16_t arrayNumber, const LogicalDriveMap& logicalDrives, const PhysicalDriveMap& dataDrives,
             const PhysicalDriveMap& transientDataDrives, const PhysicalDriveMap& spareDrives,
             const PhysicalDriveMap& activeSpareDrives, const PhysicalDriveMap& failedDrives,
             const VolumeRecordList& volumeRecords, std::uint32_t spareRebuildMode, bool ioBypassEnabled)
    : m_volumeRecords(volumeRecords),
      m_arrayNumber(arrayNumber),
      m_logicalDrives(logicalDrives),
      m_dataDrives(dataDrives),
      m_transientDataDrives(transientDataDrives),
      m_spareDrives(spareDrives),
      m_activeSpareDrives(activeSpareDrives),
      m_failedDrives(failedDrives),
      m_spareRebuildMode(spareRebuildMode),
      m_ioBypassEnabled(ioBypassEnabled)
{
    PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_ARRAY));
    PublishAttribute(Core::Attribute(Names::ATTR_NAME_ARRAY_NUMBER, Common::printfText("%u", arrayNumber)));
    // A mode other than these two is still kept in m_spareRebuildMode; only the attribute is left
    // out.
    if (spareRebuildMode == SPARE_REBUILD_MODE_DEDICATED) {
        PublishAttribute(Core::Attribute(Names::ATTR_NAME_SPARE_REBUILD_MODE, Names::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED));
    } else if (spareRebuildMode == SPARE_REBUILD_MODE_ROAMING) {
        PublishAttribute(Core::Attribute(Names::ATTR_NAME_SPARE_REBUILD_MODE, Names::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING));
    }
}

Common::string Array::decodeDriveTypeMixing(std::uint8_t code)
{
    switch (code) {
    case 1:
        return Names::ATTR_VALUE_DRIVE_TYPE_MIXING_NO_RESTRICTION;
    case 2:
        return Names::ATTR_VALUE_DRIVE_TYPE_MIXING_SAS_ONLY;
    case 3:
        return Names::ATTR_VALUE_DRIVE_TYPE_MIXING_SATA_ONLY;
    default:
        return Names::ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED;
    }
}

bool Array::IsSameKey(const Array& other) const
{
    return HaveSameBytes(m_dataDrives, other.m_dataDrives);
}

void Array::UpdateFrom(const Common::shared_ptr<Core::Device>& twin)
{
    const Array* found = dynamic_cast<const Array*>(twin.get());
    // A null twin or a device of another kind changes nothing, and the deletion mark stays too.
    if (found == nullptr) {
        return;
    }
    m_arrayNumber = found->m_arrayNumber;
    m_logicalDrives = found->m_logicalDrives;
    m_dataDrives = found->m_dataDrives;
    m_transientDataDrives = found->m_transientDataDrives;
    m_spareDrives = found->m_spareDrives;
    m_activeSpareDrives = found->m_activeSpareDrives;
    m_failedDrives = found->m_failedDrives;
    m_spareRebuildMode = found->m_spareRebuildMode;
    m_volumeRecords = found->m_volumeRecords;
    m_ioBypassEnabled = found->m_ioBypassEnabled;
    // The mark is not copied from the twin: having been found again is what clears it.
    m_markedForDeletion = false;
}

Common::string Array::pUniqueIDImpl() const
{
    // Built from the current number on each call: owner ID AC:X and number 2 give AC:X,A:2.
    return ownerUniqueID(*this) + UNIQUE_ID_TAG + Common::printfText("%u", m_arrayNumber);
}

}  // namespace Schema
