/*
 * Builds the opening state of a diagnostic visit: a result preset to success and a record
 * published inside it.
 */
#include "diagnostics/collection/DiagnosticRecordFrame.h"

#include "diagnostics/records/DeviceAssociations.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"

namespace Diagnostics {

namespace Records = Interface::DiagnosticMod::AttributeComposite;

DiagnosticVisit beginDiagnosticVisit(const Core::Device& device, const char* typeConstant)
{
    DiagnosticVisit visit{Core::OperationReturn(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS),
                          DumpRecord()};
    AttributeMap map;
    map[Records::ATTR_NAME_TYPE] = constantText(typeConstant);
    map[Records::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(makeDeviceAssociation(device));
    // The map must be complete by here, since the record is made from it. The same record is then
    // both published and returned, which ties later additions to the result.
    visit.record = makeRecord(Records::ATTR_NAME_DIAGNOSTIC_DATA, map);
    visit.result.PublishAttribute(
        Core::Attribute(Common::string(Records::ATTR_NAME_DIAGNOSTIC_DATA), Core::AttributeValue(visit.record)));
    return visit;
}

} // namespace Diagnostics
