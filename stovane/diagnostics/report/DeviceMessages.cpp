/*
 * Fills an errors group with one node per status message of a device and its descendants.
 * ReportDeviceMessages walks the subtree depth first, with a fresh message map for each device,
 * and hands each text to ReportMessage. All nodes land flat in the same group, so the id and title
 * stamped on a node tie it to its device.
 */
#include "diagnostics/report/DeviceDescription.h"
#include "diagnostics/report/DeviceStatusMessages.h"
#include "diagnostics/report/ReportGenerator.h"
#include "diagnostics/report/ReportVocabulary.h"
#include "interface/MAVEModNames.h"

namespace QVYUDCOMMON {

void CYORGen::ReportDeviceMessages(DevicePtr device, NodePtr errors)
{
    StatusMessageMap messages;
    getDeviceStatusMessages(device, messages);
    for (const auto& [message, severity] : messages) {
        ReportMessage(device, errors, message, severity);
    }
    // A device reported alone gets its own messages without those of its children.
    if (reportingAlone) {
        return;
    }
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        ReportDeviceMessages(*child, errors);
    }
}

NodePtr CYORGen::ReportMessage(DevicePtr device, NodePtr errors, const Common::string& message,
                               const Common::string& severity)
{
    namespace Vocabulary = ReportVocabulary;
    const NodePtr node(new PropertyComposite(Common::string(Vocabulary::NODE_MESSAGE)));
    node->SetMetaData(Vocabulary::KEY_ID, device->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID));
    node->SetMetaData(Vocabulary::KEY_MARKETING_NAME, getDeviceDescription(device));
    node->SetMetaData(Vocabulary::KEY_SEVERITY, severity);
    node->SetMetaData(Vocabulary::KEY_MESSAGE, message);
    errors->AddProperty(node);
    return node;
}

} // namespace QVYUDCOMMON
