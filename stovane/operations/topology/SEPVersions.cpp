#include "operations/topology/SEPVersions.h"

#include <cstdint>
#include <vector>

#include "commands/EnclosureDiagnosticCommands.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DevicePublishing.h"

namespace Operations {

namespace {

namespace SEPNames = Interface::StorageMod::SEP;

// The trimmed product ids of the enclosure models that report versions (a setting): the
// models of the first layout, then those of the second.
constexpr const char* FIRST_LAYOUT_MODELS[] = {"D2600 ENCLOSURE", "D2700 ENCLOSURE", "MSA60 ENCLOSURE"};
constexpr const char* SECOND_LAYOUT_MODELS[] = {"D3600 ENCLOSURE", "D3700 ENCLOSURE"};

// Subcomponent types of the first layout.
constexpr const char* FIRST_LAYOUT_NAMES[ReadEnclosureSubcomponentVersions::TYPE_COUNT] = {
    SEPNames::ATTR_NAME_SEP_VERSION,
    SEPNames::ATTR_NAME_BPM_VERSION,
    SEPNames::ATTR_NAME_FCM_VERSION,
    SEPNames::ATTR_NAME_HMM_VERSION,
    SEPNames::ATTR_NAME_7_SEGMENT_LED_DISPLAY_VERSION,
    SEPNames::ATTR_NAME_DOVRIC_VERSION,
    SEPNames::ATTR_NAME_POWER_SUPPLY_VERSION,
};

// Type descriptor headers of the second layout, in configuration-page order.
constexpr const char* SECOND_LAYOUT_NAMES[ReadEnclosureSubcomponentVersions2::POSITION_COUNT] = {
    SEPNames::ATTR_NAME_DRIVE_BAY_VERSION,
    SEPNames::ATTR_NAME_DRIVE_BAY_CONNECTOR_VERSION,
    SEPNames::ATTR_NAME_ENCLOSURE_VERSION,
    SEPNames::ATTR_NAME_POWER_SUPPLY_VERSION,
    SEPNames::ATTR_NAME_FAN_MODULE_1_VERSION,
    SEPNames::ATTR_NAME_FAN_MODULE_2_VERSION,
    SEPNames::ATTR_NAME_PORT_A_ENCLOSURE_LINK_MODULE_VERSION,
    SEPNames::ATTR_NAME_PORT_A1_SAS_EXTERNAL_CONNECTOR_VERSION,
    SEPNames::ATTR_NAME_PORT_A2_SAS_EXTERNAL_CONNECTOR_VERSION,
    SEPNames::ATTR_NAME_PORT_A_SAS_EXPANDER_VERSION,
    SEPNames::ATTR_NAME_PORT_A_ALPHANUMERIC_DISPLAY_VERSION,
    SEPNames::ATTR_NAME_PORT_A_TEMPERATURE_SENSOR_VERSION,
    SEPNames::ATTR_NAME_PORT_B_ENCLOSURE_LINK_MODULE_VERSION,
    SEPNames::ATTR_NAME_PORT_B1_SAS_EXTERNAL_CONNECTOR_VERSION,
    SEPNames::ATTR_NAME_PORT_B2_SAS_EXTERNAL_CONNECTOR_VERSION,
    SEPNames::ATTR_NAME_PORT_B_SAS_EXPANDER_VERSION,
    SEPNames::ATTR_NAME_PORT_B_ALPHANUMERIC_DISPLAY_VERSION,
    SEPNames::ATTR_NAME_PORT_B_TEMPERATURE_SENSOR_VERSION,
    SEPNames::ATTR_NAME_MIDPLANE_LOGIC_VERSION,
    SEPNames::ATTR_NAME_LED_CONTROL_PSOC_VERSION,
    SEPNames::ATTR_NAME_MIDPLANE_TEMPERATURE_SENSOR_VERSION,
    SEPNames::ATTR_NAME_POWER_CONVERTER_BOX_VERSION,
};

template <std::size_t N>
bool isOneOf(const Common::string& model, const char* const (&models)[N])
{
    for (const char* candidate : models) {
        if (model == candidate) {
            return true;
        }
    }
    return false;
}

template <std::size_t N>
void publishAll(Schema::SEP& sep, const char* const (&names)[N], const std::array<Common::string, N>& versions)
{
    for (std::size_t i = 0; i < N; ++i) {
        publishText(sep, names[i], versions[i]);
    }
}

template <std::size_t N>
void dropMissing(Core::Device& kept, const Core::Device& found, const char* const (&names)[N])
{
    for (const char* name : names) {
        if (!found.HasAttribute(name)) {
            kept.UnpublishAttribute(Common::string(name));
        }
    }
}

std::optional<ReadFault> publishFirstLayout(Schema::SEP& sep)
{
    std::vector<std::uint8_t> reply(ReadEnclosureSubcomponentVersions::DATA_LENGTH, 0);
    ReadEnclosureSubcomponentVersions read(reply.data());
    const bool sent = read.execute(&static_cast<ConcretePassThruDevice&>(sep));
    const std::optional<ReadFault> fault = optionalReadFault(read, sent, read.verdict());
    if (sent && !fault && read.formatVersions()) {
        publishAll(sep, FIRST_LAYOUT_NAMES, read.versions());
    }
    return fault;
}

void publishSecondLayout(Schema::SEP& sep)
{
    std::vector<std::uint8_t> configuration(ReadEnclosureConfigurationDiagnosticPage::DATA_LENGTH, 0);
    ReadEnclosureConfigurationDiagnosticPage page(configuration.data());
    ConcretePassThruDevice& device = sep;
    if (!page.execute(&device)) {
        return;
    }
    publishText(sep, SEPNames::ATTR_NAME_SEP_VERSION, Common::string("(1) ") + page.getRevision());
    std::vector<std::uint8_t> descriptors(ReadEnclosureSubcomponentVersions2::DATA_LENGTH, 0);
    ReadEnclosureSubcomponentVersions2 read(descriptors.data());
    if (read.execute(&device) && read.formatVersions(configuration.data())) {
        publishAll(sep, SECOND_LAYOUT_NAMES, read.versions());
    }
}

}  // namespace

std::optional<ReadFault> publishSubcomponentVersions(Schema::SEP& sep)
{
    const Common::string model = sep.GetValueFor(SEPNames::ATTR_NAME_PRODUCT_ID).trim();
    if (isOneOf(model, FIRST_LAYOUT_MODELS)) {
        return publishFirstLayout(sep);
    }
    if (isOneOf(model, SECOND_LAYOUT_MODELS)) {
        publishSecondLayout(sep);
    }
    return std::nullopt;
}

void dropVersionsMissingFrom(Core::Device& kept, const Core::Device& found)
{
    dropMissing(kept, found, FIRST_LAYOUT_NAMES);
    dropMissing(kept, found, SECOND_LAYOUT_NAMES);
}

}  // namespace Operations
