/*
 * Runs one collection pass over an array controller and appends the results below the given
 * record. The identify read comes first because later sections need two facts from it: the board
 * number for the NVRAM dump and the SAS flag for the logged-in devices of a controller that is not
 * local. The location attribute then picks the local or the redundant set of dumps, and the
 * firmware family divides the local set again. The collecting object lives for a single call and
 * reaches the same controller through its TOLK and SCSI interfaces.
 */
#include "diagnostics/DumpReplyFields.h"
#include "diagnostics/controller/ArrayControllerVisit.h"

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "diagnostics/CacheConfigStatusDump.h"
#include "diagnostics/ControllerParametersDump.h"
#include "diagnostics/ControllerStatusDumps.h"
#include "diagnostics/DumpAccessListEntries.h"
#include "diagnostics/DumpHostModes.h"
#include "diagnostics/LoggedInDevicesDump.h"
#include "diagnostics/RedundantControllerParametersDump.h"
#include "diagnostics/StructureDump.h"
#include "diagnostics/SurfaceStatusDump.h"
#include "diagnostics/VitalProductDataDumps.h"
#include "diagnostics/controller/EraseStateDump.h"
#include "diagnostics/controller/ExpansionAbilityDump.h"
#include "diagnostics/controller/IdentifyAnnotations.h"
#include "diagnostics/controller/LocalNvramDump.h"
#include "interface/ControllerReadNames.h"
#include "interface/StorageModNames.h"
#include "transport/ConcreteSCSIDevice.h"
#include "transport/ConcreteTOLKDevice.h"

#include <cstdint>

namespace Diagnostics {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;

constexpr char IDENTIFY_CONTROLLER_NAME[] = "IDENTIFY_CONTROLLER";
constexpr std::uint32_t BOARD_ID_OFFSET = 26;

// The text of an attribute; empty when the device has none.
Common::string attributeText(const Core::Device& device, const char* name)
{
    return device.HasAttribute(name) ? device.GetValueFor(name) : Common::string();
}

// An absent attribute answers false, the same as a different text, so a controller without a
// location attribute takes the path that is not local.
bool hasText(const Core::Device& device, const char* name, const char* text)
{
    return device.HasAttribute(name) && device.GetValueFor(name) == text;
}

bool hasPrivateText(Core::Device& device, const char* name, const char* text)
{
    return device.HasPrivateAttribute(name) && device.GetPrivateValue(name).toString() == text;
}

// What the visit keeps of the identify reply for its later sections; zero after a failure.
struct IdentifyFacts {
    std::uint32_t boardId = 0;
    bool sasSupported = false;
};

// Builds the value low byte first: 0x34 0x12 0x00 0x00 gives 0x1234. Widening each byte before its
// shift keeps a top byte of 0x80 or more out of an int's sign bit. No length is checked here, so
// four bytes must exist from the offset on.
std::uint32_t dwordAt(const std::uint8_t* bytes, std::uint32_t offset)
{
    return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

class ArrayControllerCollection {
public:
    ArrayControllerCollection(Schema::ArrayController& controller, const DumpRecord& record)
        : m_controller(controller), m_tolk(controller), m_scsi(controller), m_record(record)
    {
    }

    void run()
    {
        // Must stay ahead of the other sections, which use its facts. After a failed identify the
        // pass continues with board number 0 and no SAS support.
        const IdentifyFacts facts = identify();
        if (isLocal()) {
            localDumps();
        } else {
            dumpRedundantControllerParameters(m_tolk, m_record);
            dumpLoggedInDevices(m_tolk, m_record, 0, facts.sasSupported,
                                attributeText(m_controller, Controller::ATTR_NAME_BUS_TYPE));
        }
        if (hasPrivateText(m_controller, Controller::ATTR_NAME_DRIVE_ERASE_SUPPORTED,
                           Controller::ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE)) {
            dumpEraseState(m_tolk, m_record);
        }
        dumpVPDPage80(m_scsi, m_record);
        dumpVPDPage83(m_scsi, m_record);
        // The family is tested again here because a local ZOQ_KESTOV controller went through the
        // local dumps but gets no NVRAM dump.
        if (isLocal() && !isZoqKestov()) {
            dumpLocalNvram(m_tolk, m_record, facts.boardId);
        }
    }

private:
    IdentifyFacts identify()
    {
        SenseControllerCommand<IdentifyControllerTrait> command;
        const DumpRecord dump = dumpStructure(command, m_tolk, IDENTIFY_CONTROLLER_NAME, m_record);
        if (!dump) {
            return IdentifyFacts();
        }
        // The annotations and both facts are taken from the command's own buffer, so this has to
        // happen before the command goes out of scope.
        annotateIdentify(dump, {command.data(), command.size()}, m_controller);
        return {dwordAt(command.data(), BOARD_ID_OFFSET),
                identifyReportsSasFeatures(command.data(), command.size())};
    }

    void localDumps()
    {
        dumpCacheConfigStatus(m_tolk, m_record);
        dumpControllerParameters(m_tolk, m_record);
        dumpMaintenanceOperation(m_tolk, m_record);
        // Asked once and used for two opposite choices: the MNP dumps run only outside this
        // family, and everything after the expansion dump runs only inside it.
        const bool zoqKestov = isZoqKestov();
        if (!zoqKestov) {
            dumpMNPStatus(m_tolk, m_record);
            dumpSenseMNPViolations(m_tolk, m_record);
        }
        dumpSubsystemParameters(m_tolk, m_record);
        dumpSurfaceStatus(m_tolk, m_record);
        dumpExpansionAbility(m_tolk, m_record);
        if (!zoqKestov) {
            return;
        }
        dumpRedundantControllerParameters(m_tolk, m_record);
        dumpHostModeAttributes(m_scsi, m_record);
        dumpHostModeElements(m_scsi, m_record);
        if (hasText(m_controller, Controller::ATTR_NAME_CONTROLLER_NAME,
                    Controller::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS)) {
            dumpSSP2ACLEntries(&m_scsi, m_record);
        }
        // Unlike the path that is not local, this passes fixed values, so neither a failed
        // identify nor the bus type attribute changes the dump.
        dumpLoggedInDevices(m_tolk, m_record, 0, true, Common::string(Controller::ATTR_VALUE_BUS_TYPE_SCSI));
    }

    bool isLocal() const
    {
        return hasText(m_controller, Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_LOCAL);
    }

    bool isZoqKestov()
    {
        return hasPrivateText(m_controller, Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                              Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV);
    }

    // The three references name one controller seen through different interfaces. They own
    // nothing, so the controller must outlive this object.
    Schema::ArrayController& m_controller;
    ConcreteTOLKDevice& m_tolk;
    ConcreteSCSIDevice& m_scsi;
    DumpRecord m_record;
};

} // namespace

void collectArrayController(Schema::ArrayController& controller, const DumpRecord& record)
{
    ArrayControllerCollection(controller, record).run();
}

} // namespace Diagnostics
