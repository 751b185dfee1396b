#include "diagnostics/collection/SEPVisit.h"

#include "diagnostics/HandBuiltMembers.h"
#include "diagnostics/PhysicalDriveStatusDump.h"
#include "interface/DiagnosticModNames.h"

namespace Diagnostics {

namespace {

namespace Processor = Interface::DiagnosticMod::SEP;

// Runs the processor's information read; true when it succeeded.
bool readProcessorInfo(Schema::SEP& sep)
{
    const Common::string name(Processor::OPERATION_READ_SEP_INFO);
    if (!sep.HasOperation(name)) {
        return false;
    }
    const Common::shared_ptr<Core::DeviceOperation> operation = sep.GetOperation(name);
    return operation && sep.PerformOperation(operation).IsSuccess();
}

} // namespace

void collectSEP(Schema::SEP& sep, const DumpRecord& record)
{
    dumpPhysicalDriveStatus(static_cast<TOLKForwardDevice&>(sep), record, sep.getDeviceNumber());
    if (!readProcessorInfo(sep)) {
        return;
    }
    const DumpRecord revisions = appendStructureRecord(record, "HARDWARE_REVISIONS");
    const Common::string revision = sep.HasAttribute(Processor::ATTR_NAME_ASIC_REVISION)
                                        ? sep.GetValueFor(Processor::ATTR_NAME_ASIC_REVISION)
                                        : Common::string();
    appendValueMember(revisions, MemberTypeName::CHARACTERS, "cASICRevision", static_cast<unsigned int>(revision.size()),
                      revision);
}

} // namespace Diagnostics
