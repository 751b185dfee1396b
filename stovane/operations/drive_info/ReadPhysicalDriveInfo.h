#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "interface/InterfaceName.h"
#include "operations/framework/ReplyFields.h"
#include "schema/PhysicalDrive.h"

namespace Operations {

// The information read of a physical drive behind an array controller: its identify reply
// turned into interface, status, capacity, identity, location, transfer properties,
// temperatures, wear, security and path state, its monitoring and performance counters and,
// while it is being erased, the erase progress. What went wrong shows only in the attributes:
// the read always succeeds.
class ReadPhysicalDriveInfo : public Schema::VisitorPhysicalDrive, public Core::DeviceOperation {
public:
    static constexpr std::uint32_t FLAGS = 7;

    // What the read knows of the drive's controllers for one visit.
    struct Context {
        // The drive's owning controller (storage system, array controller or host bus adapter).
        Common::shared_ptr<Core::Device> owner;
        // The first array controller at or below the owner.
        Common::shared_ptr<Core::Device> arrayController;
        bool sasController = false;
        bool storageSystem = false;

        static Context of(const Schema::PhysicalDrive& drive);
        // The array controller has the feature; false without an array controller.
        bool has(const Interface::FlagNames& feature) const;
    };

    ReadPhysicalDriveInfo();

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;

    // The status of a drive whose identify failed.
    static void publishFailedStatus(Schema::PhysicalDrive& drive, const ReplyFields& identify);
    // The status chain, with the erase progress for a drive being erased.
    static void publishStatus(Schema::PhysicalDrive& drive, const ReplyFields& identify, std::uint64_t blocks);
    static void publishLocation(Schema::PhysicalDrive& drive, const Context& context, const ReplyFields& identify);
    static void readMNPStatistics(const Common::shared_ptr<Core::Device>& owner, Schema::PhysicalDrive& drive);
    static void publishAuthentication(Schema::PhysicalDrive& drive, const ReplyFields& identify);
    static void publishReportedWear(Schema::PhysicalDrive& drive, const ReplyFields& identify);
    static void publishEncryption(Schema::PhysicalDrive& drive, const ReplyFields& identify);
    // Whether the drive can be sanitized, and with which methods.
    static void publishSanitizeSupport(Schema::PhysicalDrive& drive, const ReplyFields& identify);
    static void publishCapacityAndIdentity(Schema::PhysicalDrive& drive, const Context& context, const ReplyFields& identify,
                                           std::uint64_t blocks);
    static void publishTransferRateAndMode(Schema::PhysicalDrive& drive, const ReplyFields& identify);
    // The drive model and firmware revision (blanks trimmed) are those of the known faulty
    // firmware.
    static bool requiresFirmwareUpdate(const Common::string& model, const Common::string& revision);

protected:
    Common::string pNameImpl() const override;
    int pTypeImpl() const override { return TYPE_READ; }
};

} // namespace Operations
