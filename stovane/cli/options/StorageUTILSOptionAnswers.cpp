#include "cli/options/StorageUTILS.h"

#include "cli/grammar/TextCase.h"
#include "cli/output/CLIStringMapper.h"
#include "interface/MAVEModNames.h"

namespace {

namespace Capability = Interface::MAVEMod::Capability;

constexpr const char QUERY[] = "?";
constexpr const char DEFAULT_KEYWORD[] = "default";
constexpr const char OPTION_LINE[] = "\n\t";
constexpr const char DEFAULT_MARK[] = " (default value)";

} // namespace

bool StorageUTILS::printOptionsIfQuery(const std::string& value, bool onlyIfQuery, const std::string& header,
                                       const std::string& key, const OptionsTable& options)
{
    if (value != QUERY && onlyIfQuery) {
        return false;
    }
    m_printer.printLine(header);
    const auto entry = options.find(key);
    if (entry != options.end()) {
        m_printer.printLine(entry->second);
    }
    return true;
}

// Each child is one allowed value: its line, its default mark and the meaning of "default"
// all come from that child alone.
bool StorageUTILS::listCapabilityOptions(const Common::shared_ptr<Core::Capability>& capability,
                                         const Common::string& attributeName, std::string& value,
                                         const Common::string& key, OptionsTable& options)
{
    bool matched = false;
    // A capability without choices leaves the table as it was: no entry, not even an empty one.
    if (capability->BeginCapability() == capability->EndCapability()) {
        return matched;
    }
    std::string& lines = options[std::string(key.c_str())];
    for (auto child = capability->BeginCapability(); child != capability->EndCapability(); ++child) {
        const std::string raw((*child)->GetValueFor(attributeName).c_str());
        const bool isDefault =
            (*child)->HasAttributeAndIs(Capability::ATTR_NAME_DEFAULT_VALUE, Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE);
        if ((*child)->HasAttribute(attributeName) && value == raw) {
            matched = true;
        } else if (isDefault && value == DEFAULT_KEYWORD) {
            value = raw;
            matched = true;
        }
        const Common::string display = getDisplayValue(attributeName, Common::string(raw.c_str()), Common::string());
        lines += OPTION_LINE + Grammar::toLowerAscii(std::string(display.c_str()));
        if (isDefault) {
            lines += DEFAULT_MARK;
        }
    }
    return matched;
}
