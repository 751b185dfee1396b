#include "cli/output/CLIStringMapper.h"

#include <algorithm>
#include <array>

#include "cli/output/DisplayTextTable.h"
#include "common/AttributeDisplayValue.h"

namespace {

constexpr char MARKER_START = '<';
constexpr char MARKER_END = '>';

bool isMarkerDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool keyLess(const QVYUDCOMMON::StringMapper::Entry& entry, const Common::string& key)
{
    return entry.key < key;
}

} // namespace

std::vector<QVYUDCOMMON::StringMapper::Entry> CLIStringMapper::sm_stringTable;

Common::shared_ptr<QVYUDCOMMON::StringMapper> defaultStringMapper(new CLIStringMapper);

CLIStringMapper::CLIStringMapper()
{
    if (!sm_stringTable.empty()) {
        return;
    }
    const auto rows = Output::displayTextRows();
    sm_stringTable.reserve(rows.size());
    for (const Output::DisplayTextRow& row : rows) {
        sm_stringTable.push_back({Common::string(row.key), Common::string(row.text)});
    }
    std::sort(sm_stringTable.begin(), sm_stringTable.end(),
              [](const Entry& left, const Entry& right) { return left.key < right.key; });
}

Common::string CLIStringMapper::getString(const Common::string& key) const
{
    const auto found = std::lower_bound(sm_stringTable.begin(), sm_stringTable.end(), key, keyLess);
    if (found == sm_stringTable.end() || !(found->key == key)) {
        return key;
    }
    return found->text;
}

Common::string CLIStringMapper::getFormattedString(const Common::string& key, const Common::string& value0,
                                                   const Common::string& value1, const Common::string& value2,
                                                   const Common::string& value3, const Common::string& value4,
                                                   const Common::string& value5, const Common::string& value6,
                                                   const Common::string& value7, const Common::string& value8,
                                                   const Common::string& value9) const
{
    const std::array<const Common::string*, 10> values = {&value0, &value1, &value2, &value3, &value4,
                                                          &value5, &value6, &value7, &value8, &value9};
    Common::string text = getString(key);
    Common::size_type position = text.find(MARKER_START);
    while (position != Common::npos) {
        Common::size_type next = position + 1;
        const bool digitFollows = next < text.size() && isMarkerDigit(text[next]);
        const Common::size_type close = digitFollows ? text.find(MARKER_END, position) : Common::npos;
        if (close != Common::npos) {
            const Common::string& value = *values[text[next] - '0'];
            text.replace(position, close - position + 1, value);
            next = position + value.size();
        }
        position = text.find(MARKER_START, next);
    }
    return text;
}

QVYUDCOMMON::StringMapper::const_iterator CLIStringMapper::begin() const
{
    return sm_stringTable.data();
}

QVYUDCOMMON::StringMapper::const_iterator CLIStringMapper::end() const
{
    return sm_stringTable.data() + sm_stringTable.size();
}

Common::string getMappedString(const Common::string& key, const Common::string&)
{
    return defaultStringMapper->getString(key);
}

Common::string getDisplayValue(const Common::string& attributeName, const Common::string& value,
                               const Common::string& deviceType)
{
    return Common::formatAttributeDisplayValue(attributeName, value, deviceType, defaultStringMapper);
}
