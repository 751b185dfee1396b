#pragma once

#include "commands/DriveMap.h"
#include "transport/TOLKDevice.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Binds a DriveMap to one map of one payload structure. A payload carries a map in up to
// three places: a legacy place for 32 drives, a direct place, and an extended area located
// through a location field, used on controllers whose drive limit is above the threshold
// (physical drives: 128, logical drives: 32).

enum class DriveKind : std::uint8_t { Physical, Logical };

// One place of a map: offset and size in bytes (for the extended place: offset and width of
// the location field) and the size of one entry there (0: one bit per drive).
struct DrivePlace {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::uint8_t entrySize = 0;
};

struct DriveMapForm {
    DriveKind kind;
    std::uint8_t pairs; // 3: legacy, direct and extended; 2: direct and extended; 1: extended
    DrivePlace legacy;
    DrivePlace direct;
    DrivePlace extended;
    // With the direct place chosen, the extended area is cleared on write-back.
    bool clearExtendedWithDirect = false;
};

template <class P>
class DriveMapTemplateBase : public DriveMap {
public:
    // Clears, in the payload, the places that the chosen place supersedes.
    virtual void clearOtherLayout(std::uint8_t* payload, std::uint32_t payloadSize) = 0;

    // Clears the superseded places, then stores the map. A map that cannot be stored (its
    // place lies outside the payload, or its bytes do not fit the place) leaves the payload
    // untouched and answers false.
    bool writeBack(std::uint8_t* payload, std::uint32_t payloadSize)
    {
        if (!this->canStore(payload, payloadSize))
            return false;
        clearOtherLayout(payload, payloadSize);
        return store(payload, payloadSize);
    }
    bool writeBack(std::vector<std::uint8_t>& payload)
    {
        return writeBack(payload.data(), static_cast<std::uint32_t>(payload.size()));
    }
};

template <class P, DriveMapForm Form>
class DriveMapTemplate : public DriveMapTemplateBase<P> {
public:
    // Chooses the place from the controller's drive limit and loads the map from the payload.
    DriveMapTemplate(TOLKDevice& controller, const std::uint8_t* payload, std::uint32_t payloadSize)
    {
        choosePlace(controller);
        this->load(payload, payloadSize);
    }
    DriveMapTemplate(TOLKDevice& controller, const std::vector<std::uint8_t>& payload)
        : DriveMapTemplate(controller, payload.data(), static_cast<std::uint32_t>(payload.size()))
    {
    }
    // For writing the drives of the source map: its bytes, in the place the controller's drive
    // limit chooses. A source sized for another limit does not fit the place, and writeBack
    // then refuses it.
    DriveMapTemplate(TOLKDevice& controller, const DriveMap& source)
    {
        DriveMap::operator=(source);
        this->unbind();
        choosePlace(controller);
    }

    void clearOtherLayout(std::uint8_t* payload, std::uint32_t payloadSize) override
    {
        if (this->isUnbound() || Form.pairs == 1)
            return;
        const bool extendedChosen = this->getLocationFieldWidth() != 0;
        if (Form.pairs == 3)
            zero(payload, payloadSize, Form.legacy.offset, Form.legacy.size);
        if (extendedChosen) {
            zero(payload, payloadSize, Form.direct.offset, Form.direct.size);
            return;
        }
        if (Form.clearExtendedWithDirect)
            clearExtendedArea(payload, payloadSize);
    }

private:
    static constexpr std::uint16_t threshold()
    {
        return Form.kind == DriveKind::Physical ? TOLKDevice::PHYSICAL_DRIVE_THRESHOLD
                                                : TOLKDevice::LOGICAL_DRIVE_THRESHOLD;
    }

    static std::uint32_t extendedByteCount(std::uint32_t limit)
    {
        return Form.extended.entrySize == 0 ? (limit + 7) / 8 : limit * Form.extended.entrySize;
    }

    void choosePlace(TOLKDevice& controller)
    {
        const std::uint16_t limit =
            Form.kind == DriveKind::Physical ? controller.getMaxPhysicalDrives() : controller.getMaxLogicalDrives();
        if (limit > threshold()) {
            this->bind(Form.extended.offset, extendedByteCount(limit), static_cast<std::uint8_t>(Form.extended.size),
                       Form.extended.entrySize);
            return;
        }
        if (Form.pairs >= 2)
            this->bind(Form.direct.offset, Form.direct.size, 0, Form.direct.entrySize);
    }

    void clearExtendedArea(std::uint8_t* payload, std::uint32_t payloadSize) const
    {
        std::uint32_t offset;
        if (DriveMap::resolvePlace(payload, payloadSize, Form.extended.offset,
                                   static_cast<std::uint8_t>(Form.extended.size), this->getByteCount(), offset))
            zero(payload, payloadSize, offset, this->getByteCount());
    }

    static void zero(std::uint8_t* payload, std::uint32_t payloadSize, std::uint64_t offset, std::uint32_t bytes)
    {
        if (bytes != 0 && offset + bytes <= payloadSize)
            std::memset(payload + offset, 0, bytes);
    }
};

// The forms of the system, named Kind + Drive + Element + Template + number of places.
namespace DriveMapForms {

constexpr DriveMapForm three(DriveKind kind, std::uint8_t legacyEntry, std::uint8_t directEntry,
                             std::uint8_t extendedEntry, std::uint32_t o1, std::uint32_t s1, std::uint32_t o2,
                             std::uint32_t s2, std::uint32_t o3, std::uint32_t s3)
{
    return {kind, 3, {o1, s1, legacyEntry}, {o2, s2, directEntry}, {o3, s3, extendedEntry}, false};
}

constexpr DriveMapForm two(DriveKind kind, std::uint8_t directEntry, std::uint8_t extendedEntry, std::uint32_t o1,
                           std::uint32_t s1, std::uint32_t o2, std::uint32_t s2, bool clearExtendedWithDirect = false)
{
    return {kind, 2, {}, {o1, s1, directEntry}, {o2, s2, extendedEntry}, clearExtendedWithDirect};
}

constexpr DriveMapForm one(DriveKind kind, std::uint8_t extendedEntry, std::uint32_t o1, std::uint32_t s1)
{
    return {kind, 1, {}, {}, {o1, s1, extendedEntry}, false};
}

} // namespace DriveMapForms

#define STOVANE_DRIVE_MAP_TEMPLATE3(name, kind, legacy, direct, extended)                                              \
    template <class P, std::uint32_t O1, std::uint32_t S1, std::uint32_t O2, std::uint32_t S2, std::uint32_t O3,     \
              std::uint32_t S3>                                                                                        \
    using name = DriveMapTemplate<P, DriveMapForms::three(DriveKind::kind, legacy, direct, extended, O1, S1, O2, S2,  \
                                                          O3, S3)>;
#define STOVANE_DRIVE_MAP_TEMPLATE2(name, kind, direct, extended, clearExtended)                                       \
    template <class P, std::uint32_t O1, std::uint32_t S1, std::uint32_t O2, std::uint32_t S2>                        \
    using name = DriveMapTemplate<P, DriveMapForms::two(DriveKind::kind, direct, extended, O1, S1, O2, S2,            \
                                                        clearExtended)>;
#define STOVANE_DRIVE_MAP_TEMPLATE1(name, kind, extended)                                                              \
    template <class P, std::uint32_t O1, std::uint32_t S1>                                                             \
    using name = DriveMapTemplate<P, DriveMapForms::one(DriveKind::kind, extended, O1, S1)>;

// Entry sizes: 0 one bit per drive, else bytes per drive.
STOVANE_DRIVE_MAP_TEMPLATE3(PhysicalDriveDriveMapTemplate3, Physical, 0, 0, 0)
STOVANE_DRIVE_MAP_TEMPLATE3(PhysicalDriveWordArrayTemplate3, Physical, 2, 2, 2)
STOVANE_DRIVE_MAP_TEMPLATE3(PhysicalDriveByteByteWordArrayTemplate3, Physical, 1, 1, 2)
STOVANE_DRIVE_MAP_TEMPLATE3(PhysicalDriveDWordDWordQWordArrayTemplate3, Physical, 4, 4, 8)
STOVANE_DRIVE_MAP_TEMPLATE2(PhysicalDriveDriveMapTemplate2, Physical, 0, 0, false)
// Its two payloads (monitoring threshold violations, maintenance flags) also clear the
// extended area when the direct place is written.
STOVANE_DRIVE_MAP_TEMPLATE2(PhysicalDriveByteArrayTemplate2, Physical, 1, 1, true)
STOVANE_DRIVE_MAP_TEMPLATE2(PhysicalDriveWordArrayTemplate2, Physical, 2, 2, false)
STOVANE_DRIVE_MAP_TEMPLATE1(PhysicalDriveDriveMapTemplate1, Physical, 0)
STOVANE_DRIVE_MAP_TEMPLATE1(PhysicalDriveByteArrayTemplate1, Physical, 1)
STOVANE_DRIVE_MAP_TEMPLATE1(PhysicalDriveWordArrayTemplate1, Physical, 2)
STOVANE_DRIVE_MAP_TEMPLATE2(LogicalDriveDriveMapTemplate2, Logical, 0, 0, false)
STOVANE_DRIVE_MAP_TEMPLATE2(LogicalDriveByteArrayTemplate2, Logical, 1, 1, false)
STOVANE_DRIVE_MAP_TEMPLATE2(LogicalDriveWordArrayTemplate2, Logical, 2, 2, false)
STOVANE_DRIVE_MAP_TEMPLATE2(LogicalDriveDWordArrayTemplate2, Logical, 4, 4, false)
STOVANE_DRIVE_MAP_TEMPLATE2(LogicalDriveByteWordArrayTemplate2, Logical, 1, 2, false)
STOVANE_DRIVE_MAP_TEMPLATE2(LogicalDriveDWordQWordArrayTemplate2, Logical, 4, 8, false)
STOVANE_DRIVE_MAP_TEMPLATE1(LogicalDriveWordArrayTemplate1, Logical, 2)

#undef STOVANE_DRIVE_MAP_TEMPLATE3
#undef STOVANE_DRIVE_MAP_TEMPLATE2
#undef STOVANE_DRIVE_MAP_TEMPLATE1
