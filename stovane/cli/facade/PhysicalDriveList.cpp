#include "cli/facade/PhysicalDriveList.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "cli/grammar/TargetWords.h"
#include "cli/grammar/TextCase.h"
#include "cli/output/ErrorReporter.h"

namespace {

constexpr std::int32_t SYNTAX_ERROR_CODE = 1;
constexpr const char INVALID_SYNTAX[] = "Invalid physical drive syntax: ";
constexpr const char SWITCH_BAY_MISMATCH[] =
    "For SwitchBay:PortId:Bay configurations, the beginning and ending SwitchBay number must be the same: ";
constexpr const char NOT_ASCENDING[] = "The following drive range must be specified in ascending order: ";
constexpr const char RANGE_MARK[] = "*";

// The words that pass unchanged.
constexpr const char* LIST_WORDS[] = {Grammar::TargetWords::ALL, Grammar::TargetWords::ALL_UNASSIGNED};

// The port names in walking order; their values are their positions from 1.
constexpr const char* PORT_NAMES[] = {"1I", "2I", "3I", "4I", "1E", "2E"};

const DriveAddress BOX_BAY_MAXIMA = {"8", "35"};
const DriveAddress SWITCH_BAY_MAXIMA = {"9", "8", "35"};
const DriveAddress PORT_MAXIMA = {"4", "8", "35"};

// The most places one range can list: every combination of the largest maxima.
constexpr std::size_t MAX_RANGE_PLACES = 10 * 9 * 36;

constexpr std::size_t PORT_BOX_BAY = 3;
constexpr std::size_t BOX_BAY = 2;

std::string joined(const std::vector<std::string>& items, const char* separator)
{
    std::string text;
    for (std::size_t index = 0; index < items.size(); ++index) {
        text += (index == 0 ? "" : separator) + items[index];
    }
    return text;
}

bool allDigits(const std::string& text)
{
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool holdsPortLetter(const std::string& text)
{
    return text.find('E') != std::string::npos || text.find('I') != std::string::npos;
}

std::string successor(const std::string& component)
{
    constexpr std::size_t count = sizeof(PORT_NAMES) / sizeof(PORT_NAMES[0]);
    for (std::size_t index = 0; index + 1 < count; ++index) {
        if (component == PORT_NAMES[index]) {
            return PORT_NAMES[index + 1];
        }
    }
    return std::to_string(driveComponentValue(component) + 1);
}

bool inRange(std::int32_t value, std::int32_t lowest, std::int32_t highest) { return value >= lowest && value <= highest; }

// The port of a three-part end: a port name such as 1I or 12E, a SwitchBay number of two
// digits (3 to 9, then 1 to 8), or a name holding "C".
bool isAcceptablePort(const std::string& port)
{
    const std::size_t letter = port.find('E') != std::string::npos ? port.find('E') : port.find('I');
    if (letter != std::string::npos) {
        return allDigits(port.substr(0, letter)) || port.size() == 2 || letter + 1 == port.size();
    }
    if (port.find('C') != std::string::npos) {
        return true;
    }
    return port.size() == 2 && inRange(driveComponentValue(port.substr(0, 1)), 3, 9) &&
           inRange(driveComponentValue(port.substr(1, 1)), 1, 8);
}

const DriveAddress& maximaFor(const DriveAddress& first, const std::string& firstText)
{
    if (first.size() == BOX_BAY) {
        return BOX_BAY_MAXIMA;
    }
    return holdsPortLetter(firstText) ? PORT_MAXIMA : SWITCH_BAY_MAXIMA;
}

// A port-name component counts as its first character here (2E as 2, 1I as 1).
std::int32_t orderValue(const std::string& component)
{
    return driveComponentValue(holdsPortLetter(component) ? component.substr(0, 1) : component);
}

bool isDescending(const DriveAddress& first, const DriveAddress& last)
{
    for (std::size_t index = 0; index < first.size(); ++index) {
        const std::int32_t from = orderValue(first[index]);
        const std::int32_t to = orderValue(last[index]);
        if (from != to) {
            return from > to;
        }
    }
    return false;
}

bool reportFailure(const std::string& message)
{
    CError::reportError(message, "", SYNTAX_ERROR_CODE);
    return false;
}

// Replaces the range piece by the places it covers; false after reporting a bad range.
bool expandRange(std::string& piece, const std::string& firstText, const std::string& lastText)
{
    DriveAddress first = Facade::splitAtEvery(firstText, ':');
    DriveAddress last = Facade::splitAtEvery(lastText, ':');
    const DriveAddress& maxima = maximaFor(first, firstText);
    if (&maxima == &SWITCH_BAY_MAXIMA && first.front() != last.front()) {
        return reportFailure(SWITCH_BAY_MISMATCH);
    }
    if (first.size() != last.size() || !checkRangeEnd(first, maxima) || !checkRangeEnd(last, maxima)) {
        return reportFailure(INVALID_SYNTAX + piece);
    }
    if (isDescending(first, last)) {
        return reportFailure(NOT_ASCENDING + piece);
    }
    std::vector<std::string> places{joined(first, ":") + RANGE_MARK};
    while (places.size() < MAX_RANGE_PLACES && nextDriveInRange(first, last, maxima, LAST_COMPONENT)) {
        places.push_back(joined(first, ":") + RANGE_MARK);
    }
    piece = joined(places, ",");
    return true;
}

} // namespace

std::vector<std::string> Facade::splitAtEvery(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string parsePhysicalDriveList(const std::string& value)
{
    const std::string text = Grammar::TargetWords::isOneOf(value, LIST_WORDS) ? value : Grammar::toUpperAscii(value);
    std::vector<std::string> pieces = Facade::splitAtEvery(text, ',');
    for (std::string& piece : pieces) {
        const std::vector<std::string> ends = Facade::splitAtEvery(piece, '-');
        if (ends.size() > 2) {
            reportFailure(INVALID_SYNTAX + piece);
            return std::string();
        }
        if (ends.size() == 2 && !expandRange(piece, ends[0], ends[1])) {
            return std::string();
        }
    }
    return joined(pieces, ",");
}

std::int32_t driveComponentValue(const std::string& component)
{
    constexpr std::size_t count = sizeof(PORT_NAMES) / sizeof(PORT_NAMES[0]);
    for (std::size_t index = 0; index < count; ++index) {
        if (component == PORT_NAMES[index]) {
            return static_cast<std::int32_t>(index + 1);
        }
    }
    const long number = std::strtol(component.c_str(), nullptr, 10);
    constexpr long lowest = std::numeric_limits<std::int32_t>::min();
    constexpr long highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(number < lowest ? lowest : (number > highest ? highest : number));
}

bool componentNotBelow(const std::string& first, const std::string& second)
{
    return driveComponentValue(first) >= driveComponentValue(second);
}

bool checkRangeEnd(DriveAddress& address, const DriveAddress& maxima)
{
    const std::size_t count = address.size();
    if ((count != BOX_BAY && count != PORT_BOX_BAY) || maxima.size() != count) {
        return false;
    }
    for (std::size_t index = count == PORT_BOX_BAY ? 1 : 0; index < count; ++index) {
        if (!allDigits(address[index])) {
            return false;
        }
        if (driveComponentValue(address[index]) > driveComponentValue(maxima[index])) {
            address[index] = maxima[index];
            if (index == count - 2) {
                address[count - 1] = maxima[count - 1];
            }
        } else if (driveComponentValue(address[index]) <= 0) {
            address[index] = "0";
        }
    }
    return count == BOX_BAY || isAcceptablePort(address.front());
}

bool nextDriveInRange(DriveAddress& current, const DriveAddress& last, const DriveAddress& maxima, std::size_t index)
{
    if (current.empty() || last.size() != current.size() || maxima.size() != current.size()) {
        return false;
    }
    const std::size_t at = index == LAST_COMPONENT ? current.size() - 1 : index;
    bool reached = true;
    for (std::size_t component = 0; component < current.size(); ++component) {
        reached = reached && componentNotBelow(current[component], last[component]);
    }
    if (reached || at >= current.size()) {
        return false;
    }
    if (driveComponentValue(current[at]) < driveComponentValue(maxima[at])) {
        current[at] = successor(current[at]);
        return true;
    }
    if (at == 0) {
        return false;
    }
    current[at] = "0";
    return nextDriveInRange(current, last, maxima, at - 1);
}
