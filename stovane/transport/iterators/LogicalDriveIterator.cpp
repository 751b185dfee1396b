/*
 * Walks the children of a parent handle, reads two library records for each, and keeps one
 * converted record per accepted drive. Each public constructor runs enumerate, which passes every
 * child it obtains to addLogicalDrive; that asks accept and fills the inherited handle list and
 * m_drives together. The getters read m_drives through getInfo and do not call the library, so the
 * values are those found at construction.
 */
#include "transport/iterators/LogicalDriveIterator.h"

#include "common/HexText.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "transport/CachedObjectAccess.h"
#include "transport/InformationManagerBinding.h"
#include "transport/TransportLock.h"
#include "transport/iterators/EnumerationWalk.h"

#include <cstring>

namespace {

LogicalDriveIterator::_LOGICAL_DRIVE_INFO driveInfoOf(const ReveVad::REVEVAD_TOLK_INFO& number,
                                                      const ReveVad::REVEVAD_DRIVE_INFO& drive)
{
    LogicalDriveIterator::_LOGICAL_DRIVE_INFO info;
    info.volumeNumber = static_cast<std::uint16_t>(number.driveIndex);
    // deviceNodeEnd carries flag bits here, each tested on its own.
    info.inUse = (drive.deviceNodeEnd & ReveVad::driveInUseFlag) != 0 ? 1 : 0;
    info.diskUnanswered = (drive.deviceNodeEnd & ReveVad::driveDiskUnansweredFlag) != 0;
    // The two reasons count only together with the unanswered flag: a record with just the
    // timed-out bit set gives false for both diskUnanswered and diskTimedOut.
    info.diskTimedOut = info.diskUnanswered && (drive.deviceNodeEnd & ReveVad::driveDiskTimedOutFlag) != 0;
    info.diskCutShort = info.diskUnanswered && (drive.deviceNodeEnd & ReveVad::driveDiskCutShortFlag) != 0;
    info.diskNamedByPlace = (drive.deviceNodeEnd & ReveVad::driveNamedByPlaceFlag) != 0;
    // The bound keeps the read inside deviceNode when the name fills the whole array without a
    // terminating NUL.
    info.accessName.assign(drive.deviceNode, strnlen(drive.deviceNode, sizeof(drive.deviceNode)));
    info.uniqueId = Common::bytesToHexString(drive.vpd83Id, sizeof(drive.vpd83Id), "");
    // The explicit length keeps NULs and padding, so the text has the field's full size and does
    // not equal a trimmed product name.
    info.enclosureProductId.assign(reinterpret_cast<const char*>(drive.enclosureProductId),
                                   sizeof(drive.enclosureProductId));
    info.enclosureWWID = Common::bytesToHexString(drive.enclosureWwid, sizeof(drive.enclosureWwid), "");
    info.isRemote = drive.externalFlag != 0;
    return info;
}

} // namespace

LogicalDriveIterator::LogicalDriveIterator(const IMHandle& parent)
{
    enumerate(parent, ReveVad::ObjectType::logicalDisk);
}

bool LogicalDriveIterator::accept(const ReveVad::REVEVAD_DRIVE_INFO&) const
{
    return true;
}

// The constructors ignore the returned status; when the library is not ready they leave the
// iterator empty.
std::uint32_t LogicalDriveIterator::enumerate(const IMHandle& parent, std::uint32_t objectType)
{
    const TransportLock lock;
    EnumerationWalk::rescanControllerClasses();
    const std::uint32_t status = callReveVadInitStatus();
    if (status != ReveVad::Result::success)
        return status;
    // Kept in a variable because the fallback changes the type for the rest of the walk, not just
    // for index 0.
    std::uint32_t type = objectType;
    for (std::int32_t index = 0; index < EnumerationWalk::MAX_INDEX; ++index) {
        IMHandle child = 0;
        std::uint32_t result = CacheMod::cacheModEnumObject(parent, type, index, &child, nullptr, nullptr);
        // Only the first index may switch type, so one walk never mixes two kinds. A walk for
        // logicalDiskLocal answered notSupported at index 0 asks again for logicalDisk at index 0,
        // then goes on with logicalDisk from index 1.
        if (index == 0 && result == ReveVad::Result::notSupported && type != ReveVad::ObjectType::logicalDisk) {
            // The parent has none of the requested kind: walk all its logical drives instead.
            type = ReveVad::ObjectType::logicalDisk;
            result = CacheMod::cacheModEnumObject(parent, type, index, &child, nullptr, nullptr);
        }
        // A result that is neither success nor an end of the walk skips that index, and the next
        // one is tried.
        if (result == ReveVad::Result::success)
            addLogicalDrive(child);
        else if (EnumerationWalk::endsWalk(result))
            break;
    }
    return ReveVad::Result::noMoreEntries;
}

void LogicalDriveIterator::addLogicalDrive(const IMHandle& handle)
{
    ReveVad::REVEVAD_TOLK_INFO number;
    ReveVad::REVEVAD_DRIVE_INFO drive;
    // Order matters: accept looks at the drive record, so it is asked only after both reads
    // succeeded. A drive with either record unreadable is not listed.
    if (!EnumerationWalk::readInfo(handle, ReveVad::InfoCode::tolkInfo, number) ||
        !EnumerationWalk::readInfo(handle, ReveVad::InfoCode::driveInfo, drive) || !accept(drive))
        return;
    addHandle(handle);
    m_drives[handle] = driveInfoOf(number, drive);
}

LogicalDriveIterator::_LOGICAL_DRIVE_INFO& LogicalDriveIterator::getInfo(const IMHandle& handle)
{
    // Inserting into a std::map leaves references to other entries valid, so a reference returned
    // earlier survives later lookups.
    return m_drives[handle];
}

// An unlisted handle gives 0, which cannot be told from a drive numbered 0.
const std::uint16_t& LogicalDriveIterator::getVolumeNumber(const IMHandle& handle)
{
    return getInfo(handle).volumeNumber;
}

const std::uint8_t& LogicalDriveIterator::getInUse(const IMHandle& handle)
{
    return getInfo(handle).inUse;
}

const bool& LogicalDriveIterator::getDiskUnanswered(const IMHandle& handle)
{
    return getInfo(handle).diskUnanswered;
}

const bool& LogicalDriveIterator::getDiskTimedOut(const IMHandle& handle)
{
    return getInfo(handle).diskTimedOut;
}

const bool& LogicalDriveIterator::getDiskCutShort(const IMHandle& handle)
{
    return getInfo(handle).diskCutShort;
}

const bool& LogicalDriveIterator::getDiskNamedByPlace(const IMHandle& handle)
{
    return getInfo(handle).diskNamedByPlace;
}

const std::string& LogicalDriveIterator::getAccessName(const IMHandle& handle)
{
    return getInfo(handle).accessName;
}

const std::string& LogicalDriveIterator::getUniqueId(const IMHandle& handle)
{
    return getInfo(handle).uniqueId;
}

const std::string& LogicalDriveIterator::getEnclosureProductId(const IMHandle& handle)
{
    return getInfo(handle).enclosureProductId;
}

const std::string& LogicalDriveIterator::getEnclosureWWID(const IMHandle& handle)
{
    return getInfo(handle).enclosureWWID;
}

const std::string& LogicalDriveIterator::getBusId(const IMHandle& handle)
{
    return getInfo(handle).busId;
}

const std::string& LogicalDriveIterator::getTargetId(const IMHandle& handle)
{
    return getInfo(handle).targetId;
}

const std::string& LogicalDriveIterator::getLunId(const IMHandle& handle)
{
    return getInfo(handle).lunId;
}

const std::string& LogicalDriveIterator::getDiskId(const IMHandle& handle)
{
    return getInfo(handle).diskId;
}

const bool& LogicalDriveIterator::getIsRemote(const IMHandle& handle)
{
    return getInfo(handle).isRemote;
}

LocalLogicalDriveIterator::LocalLogicalDriveIterator(const IMHandle& parent)
{
    // Called from this body, not from the base constructor, where the virtual call would still
    // reach the base accept and let every drive in.
    enumerate(parent, ReveVad::ObjectType::logicalDiskLocal);
}

bool LocalLogicalDriveIterator::accept(const ReveVad::REVEVAD_DRIVE_INFO& drive) const
{
    // Needed even though local drives were requested, since the fallback walk returns external
    // ones too.
    return drive.externalFlag == 0;
}

RemoteLogicalDriveIterator::RemoteLogicalDriveIterator(const IMHandle& parent)
{
    enumerate(parent, ReveVad::ObjectType::logicalDiskExternal);
}

bool RemoteLogicalDriveIterator::accept(const ReveVad::REVEVAD_DRIVE_INFO& drive) const
{
    // The exact opposite of the local test, so a given record passes one of the two filters and
    // never both.
    return drive.externalFlag != 0;
}
