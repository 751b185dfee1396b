#pragma once

#include <cstdint>

#include "payload_layouts/ControllerLayouts.h"
#include "common/String.h"
#include "core/DeviceComposite.h"
#include "schema/SchemaDevice.h"
#include "transport/ConcreteSCSIDevice.h"
#include "transport/ConcreteTOLKDevice.h"
#include "transport/IMHandle.h"

namespace Schema {

class ArrayController;
using VisitorArrayController = DeviceVisitor<ArrayController>;

// An array controller that the program configures: a top-level device under the root or an
// external storage system, holding the controller's arrays, drives and enclosures. Legacy
// controller commands and SCSI commands reach it through its information-manager handle. It
// keeps seven capability flags read from the controller's identify reply and carries the
// decoders of the controller's status and setting codes.
class ArrayController : public SchemaDevice<ArrayController, Core::DeviceComposite, 3, ConcreteTOLKDevice,
                                            ConcreteSCSIDevice> {
public:
    // Publishes the type; RAID 5 starts supported, every other capability unsupported.
    ArrayController(const IMHandle& handle, const std::uint8_t& location, const std::uint16_t& maxLogicalDrives,
                    const std::uint16_t& maxPhysicalDrives, const Common::string& key);
    ArrayController(const ArrayController& other) = default;
    ArrayController& operator=(const ArrayController&) = delete;
    ~ArrayController() override = default;

    // Sets all seven capability flags from the controller's identify reply.
    void setIdentifyFlags(const IDENTIFY_CONTROLLER& reply);

    std::uint8_t isRaid5Supported() const { return m_flags.raid5; }
    std::uint8_t isRaid1AdmSupported() const { return m_flags.raid1Adm; }
    std::uint8_t isExtendedDriveMapSupported() const { return m_flags.extendedDriveMap; }
    std::uint8_t isLogicalDriveSizeUnlimited() const { return m_flags.unlimitedLogicalDriveSize; }
    std::uint8_t isSASController() const { return m_flags.sas; }
    std::uint8_t isSmallDriveMapController() const { return m_flags.smallDriveMap; }
    std::uint8_t isMirrorDrivePairInfoSupported() const { return m_flags.mirrorPair; }

    // Marks the controller unusable: status not OK and the given state as the reason.
    void addControllerState(const Common::string& state);

    // Decoders of controller codes; a code they do not list gives the default value.
    static Common::string decodeSurfaceAnalysisPriority(std::uint16_t gate16, std::uint32_t gate32,
                                                        std::uint16_t priority);
    static Common::string decodeRedundancyState(std::uint8_t code);
    static Common::string decodeRebuildPriority(std::uint16_t enable, std::uint8_t priority);
    static Common::string decodeExpandPriority(std::uint16_t enable, std::uint8_t priority);
    static Common::string decodeZoqSupport(std::uint8_t code);
    static Common::string decodeForcedTransferWidth(std::uint8_t code);
    static Common::string decodeForcedTransferMode(std::uint8_t code);
    static Common::string decodeDevicePathSelectionMethod(std::uint8_t code);
    static Common::string decodeCacheDisableCode(std::uint16_t code);

    // "AC:" and the key; no other device's ID is part of it.
    Common::string pUniqueIDImpl() const override;
    // The same device when the keys are equal texts, whatever the handles.
    bool IsSameKey(const ArrayController& other) const;
    // Shows exactly the attributes of the fresh discovery, and takes over six of its
    // flags; the RAID 1 ADM flag keeps this node's value.
    void UpdateFrom(const Common::shared_ptr<Core::Device>& twin) override;
    // Arrays go last, in the order they were added; every other child goes before the
    // first array. Always true.
    bool AddChild(const Common::shared_ptr<Core::Device>& device) override;

private:
    struct CapabilityFlags {
        std::uint8_t raid5 = 1;
        std::uint8_t raid1Adm = 0;
        std::uint8_t extendedDriveMap = 0;
        std::uint8_t unlimitedLogicalDriveSize = 0;
        std::uint8_t sas = 0;
        std::uint8_t smallDriveMap = 0;
        std::uint8_t mirrorPair = 0;
    };

    Common::string m_key;
    CapabilityFlags m_flags;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::ArrayController>::sm_operations;
