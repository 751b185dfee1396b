/*
 * Turns raw attribute names and values into the texts a report shows. Two static maps hold fixed
 * replacements and are filled at the first lookup. A value is looked up there first and otherwise
 * handled by its kind: a name is split into words, a hexadecimal text is lowered or summarised,
 * other text is cut at its first unprintable character. GetAttributeDisplayValue starts with those
 * steps and tries units, associated devices and readable constants only if they left the text as
 * it was.
 */
#include "diagnostics/report/ReportPresenter.h"

#include "common/AttributeDisplayValue.h"
#include "common/Map.h"
#include "common/PrintfText.h"
#include "common/StringMapper.h"
#include "diagnostics/report/DeviceDescription.h"
#include "diagnostics/report/ReportTextFormatting.h"
#include "interface/MAVEModNames.h"
#include "interface/ReportStatusNames.h"

namespace QVYUDCOMMON {

namespace {

constexpr char NAME_NAME[] = "ATTR_NAME_NAME";
constexpr char NAME_STRUCTURE[] = "ATTR_NAME_STRUCTURE";
constexpr char NAME_ASSOCIATION[] = "ATTR_NAME_ASSOCIATION";
constexpr char HEX_PREFIX[] = "0x";
// Only a byte list longer than this is summarised when all its bytes are zero.
constexpr std::size_t SUMMARY_MIN_LENGTH = 40;
constexpr std::size_t HEX_PREFIX_LENGTH = 2;
const Common::string WORD_SEPARATOR(" ");

void fillOnFirstUse()
{
    // Only the value table is tested, so InitializeTables must leave at least one row in it; with
    // none, every lookup would run the fill again.
    if (CYORPresenter::sm_displayValues.empty()) {
        CYORPresenter::InitializeTables();
    }
}

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

// The readable title of a structure or member name.
Common::string structureOrMemberTitle(const Common::string& value, const Common::string& owner)
{
    // A structure name is split at its underscores and keeps its first letters, while a member
    // name first loses its lower-case start.
    if (owner == NAME_STRUCTURE && value.size() >= 2) {
        return capitalizeWords(value, WORD_SEPARATOR);
    }
    // Skips the lower-case start of a member name: "wBlockSize" becomes "BlockSize" and then
    // "Block Size". A name without any capital letter falls through to the underscore split below.
    std::size_t first = 0;
    while (first < value.size() && !isUpper(value[first])) {
        ++first;
    }
    if (first < value.size()) {
        return splitCamelCaseWords(value.substr(first));
    }
    return capitalizeWords(value, WORD_SEPARATOR);
}

// "All Zeroes (n x [0x00])" for a long list of equal zero bytes; empty otherwise.
Common::string zeroListSummary(const Common::string& value)
{
    if (value.size() <= SUMMARY_MIN_LENGTH) {
        return Common::string();
    }
    // The search starts behind the first "0x", so step is the length of one entry with its
    // separator. For "0x00 0x00 ..." step is 5, and taking off the prefix and one separator
    // character leaves 2 digits.
    const std::size_t step = value.find(HEX_PREFIX, HEX_PREFIX_LENGTH);
    if (step == Common::string::npos || step < 3) {
        return Common::string();
    }
    const std::size_t digits = step - 3;
    const Common::string first = value.substr(HEX_PREFIX_LENGTH, digits);
    unsigned count = 1;
    // Compares the digits of each later entry with those of the first, at positions 7, 12, 17 and
    // so on when step is 5. Eight such bytes make 39 characters and stay below the limit; nine
    // make 44 and give "All Zeroes (9 x [0x00])".
    for (std::size_t position = step + HEX_PREFIX_LENGTH; position < value.size(); position += step) {
        if (position + digits > value.size() || value.substr(position, digits) != first) {
            return Common::string();
        }
        ++count;
    }
    // Equal entries are not enough: a long list of 0xff gets this far and is turned down here.
    for (const char c : first.view()) {
        if (c != '0') {
            return Common::string();
        }
    }
    return "All Zeroes (" + Common::printfText("%u", count) + " x [0x" + first + "])";
}

Common::string lowerCase(const Common::string& value)
{
    std::string lowered(value.view());
    for (char& c : lowered) {
        if (isUpper(c)) {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return Common::string(lowered);
}

Common::string hexadecimalValue(const Common::string& value)
{
    const Common::string summary = zeroListSummary(value);
    return summary.empty() ? lowerCase(value) : summary;
}

// The value up to its first character outside printable ASCII.
Common::string printablePrefix(const Common::string& value)
{
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (isNonASCIIChar(value[i])) {
            return value.substr(0, i);
        }
    }
    return value;
}

} // namespace

std::map<Common::string, Common::string> CYORPresenter::sm_displayNames;
std::map<Common::string, Common::string> CYORPresenter::sm_displayValues;

Common::string CYORPresenter::GetDisplayName(const Common::string& name)
{
    fillOnFirstUse();
    const auto row = sm_displayNames.find(name);
    return row == sm_displayNames.end() ? name : row->second;
}

Common::string CYORPresenter::GetDisplayValue(const Common::string& name, const Common::string& value,
                                              const Common::string& owner)
{
    fillOnFirstUse();
    // A table row wins over all the rules below, so a fixed text can also replace a hexadecimal
    // value or a name.
    const auto row = sm_displayValues.find(name + value);
    if (row != sm_displayValues.end()) {
        return row->second;
    }
    if (name == NAME_NAME) {
        return structureOrMemberTitle(value, owner);
    }
    // The value must hold something after "0x"; a bare "0x" is treated as ordinary text.
    if (value.size() > HEX_PREFIX_LENGTH && value.find(HEX_PREFIX) == 0) {
        return hexadecimalValue(value);
    }
    return value.empty() ? value : printablePrefix(value);
}

Common::string CYORPresenter::GetAttributeDisplayValue(const Core::Attribute& entry,
                                                       const Common::shared_ptr<Core::Device>& device)
{
    // The pair to show is nested in the entry's value. Without a nested pair, name and value stay
    // empty and the steps below run on empty text.
    const Core::Attribute* named = entry.second.GetAs<Core::Attribute>();
    const Common::string name = named != nullptr ? named->first : Common::string();
    const Core::AttributeValue value = named != nullptr ? named->second : Core::AttributeValue();
    const Common::string text = value.toString();
    // The empty owner means that an ATTR_NAME_NAME value is treated as a member name here, not as
    // a structure name.
    const Common::string shown = GetDisplayValue(name, text, Common::string());
    // A difference means that a table row or a shape rule applied, and that text is final. This is
    // why a rotational speed with its own table row gets no " RPM".
    if (shown != text) {
        return shown;
    }
    if (name == Interface::StorageMod::PhysicalDrive::ATTR_NAME_ROTATIONAL_SPEED) {
        return text + " RPM";
    }
    if (name == NAME_ASSOCIATION) {
        using Criteria = Common::map<Common::string, Core::AttributeValue>;
        const Criteria* criteria = value.GetAs<Criteria>();
        const Common::string associated =
            getAssociatedDeviceDescription(criteria != nullptr ? *criteria : Criteria(), device);
        return associated.empty() ? text : associated;
    }
    // The device is dereferenced here, so the pointer must hold one for any attribute that none of
    // the earlier rules settled.
    const Common::string deviceType = device->GetValueFor(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE));
    const Common::string formatted =
        Common::formatAttributeDisplayValue(name, text, deviceType, Common::shared_ptr<StringMapper>());
    if (formatted != text) {
        return formatted;
    }
    // For the name "ATTR_NAME_DRIVE_TYPE" and the value "ATTR_VALUE_DRIVE_TYPE_SPARE", stripping
    // leaves "_SPARE" and capitalising gives "Spare".
    return capitalizeWords(stripAttributeValuePrefix(name, text), WORD_SEPARATOR);
}

} // namespace QVYUDCOMMON
