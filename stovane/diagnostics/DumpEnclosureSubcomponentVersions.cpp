#include "diagnostics/DumpEnclosureSubcomponentVersions.h"

#include "commands/EnclosureDiagnosticCommands.h"
#include "diagnostics/records/CommandErrorRecord.h"
#include "interface/DiagnosticRecordNames.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Diagnostics {

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;

constexpr const char STRUCTURE_NAME[] = "SUBCOMPONENT_VERSIONS";
// Every member is labelled as one byte, whatever the length of its text.
constexpr const char MEMBER_TYPE[] = "BYTE";
constexpr unsigned char MEMBER_SIZE = 1;
constexpr const char SEP_NAME[] = "SEP";
constexpr const char FIRST_VERSION[] = "(1) ";

constexpr std::array<const char*, ReadEnclosureSubcomponentVersions::TYPE_COUNT> FIRST_LAYOUT_NAMES{
    SEP_NAME,
    "BackplaneModule(BPM)",
    "FanControlModule(FCM)",
    "HealthMonitorModule(HMM)",
    "SevenSegmentLEDDisplay",
    "DOVRIC(BladeEnclosureSwitchModule)",
    "PowerSupply",
};

constexpr std::array<const char*, ReadEnclosureSubcomponentVersions2::POSITION_COUNT> SECOND_LAYOUT_NAMES{
    "DriveBay",
    "DriveBayConnector",
    "Enclosure",
    "PowerSupply",
    "FanModule1",
    "FanModule2",
    "PortAEnclosureLinkModule",
    "PortA1 SASExternalConnector",
    "PortA2 SASExternalConnector",
    "PortA SASExpander",
    "PortAAlphanumericDisplay",
    "PortATemperatureSensor",
    "PortBEnclosureLinkModule",
    "PortB1 SASExternalConnector",
    "PortB2 SASExternalConnector",
    "PortB SASExpander",
    "PortBAlphanumericDisplay",
    "PortBTemperatureSensor",
    "MidplaneLogic",
    "LEDControlPSOC",
    "MidplaneTemperatureSensor",
    "PowerConverterBox",
};

void appendVersionMember(const DumpRecord& structure, const char* name, const Common::string& versions)
{
    AttributeMap map;
    map[Names::ATTR_NAME_NAME] = Core::AttributeValue(Common::string(name));
    map[Names::ATTR_NAME_TYPE] = constantText(MEMBER_TYPE);
    map[Names::ATTR_NAME_SIZE] = Core::AttributeValue(MEMBER_SIZE);
    map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(versions);
    appendRecord(structure, Names::ATTR_NAME_MEMBER, map);
}

// One member for each kind whose text is not empty, in the order of the kinds.
template <std::size_t N>
void appendVersionMembers(const DumpRecord& structure, const std::array<const char*, N>& names,
                          const std::array<Common::string, N>& versions)
{
    for (std::size_t kind = 0; kind < N; ++kind) {
        if (!versions[kind].empty()) {
            appendVersionMember(structure, names[kind], versions[kind]);
        }
    }
}

} // namespace

void dumpEnclosureSubcomponentVersions(SCSIDevice& device, DumpRecord record)
{
    std::vector<std::uint8_t> reply(ReadEnclosureSubcomponentVersions::DATA_LENGTH, 0);
    ReadEnclosureSubcomponentVersions read(reply.data());
    // A reply cut short or not holding together is no record of versions: its error record
    // stands in its place.
    if (!read.execute(&device) || read.verdict() != ReplyConsistency::Verdict::WHOLE) {
        Operations::publishCommandError(read, STRUCTURE_NAME, record, nullptr);
        return;
    }
    if (!read.formatVersions()) {
        return;
    }
    const DumpRecord structure = appendStructureRecord(record, STRUCTURE_NAME);
    appendVersionMembers(structure, FIRST_LAYOUT_NAMES, read.versions());
}

void dumpEnclosureSubcomponentVersions2(SCSIDevice& device, DumpRecord record)
{
    // The configuration page's buffer holds four bytes more than it is sent; both start zeroed.
    std::vector<std::uint8_t> configuration(ReadEnclosureConfigurationDiagnosticPage::BUFFER_LENGTH, 0);
    ReadEnclosureConfigurationDiagnosticPage page(configuration.data());
    if (!page.execute(&device)) {
        Operations::publishCommandError(page, STRUCTURE_NAME, record, nullptr);
        return;
    }
    const DumpRecord structure = appendStructureRecord(record, STRUCTURE_NAME);
    appendVersionMember(structure, SEP_NAME, Common::string(FIRST_VERSION) + page.getRevision());

    std::vector<std::uint8_t> descriptors(ReadEnclosureSubcomponentVersions2::DATA_LENGTH, 0);
    ReadEnclosureSubcomponentVersions2 read(descriptors.data());
    if (!read.execute(&device)) {
        Operations::publishCommandError(read, STRUCTURE_NAME, record, nullptr);
        return;
    }
    if (!read.formatVersions(configuration.data())) {
        return;
    }
    appendVersionMembers(structure, SECOND_LAYOUT_NAMES, read.versions());
}

} // namespace Diagnostics
