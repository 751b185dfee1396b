#include "cli/target/CommandTarget.h"

#include <iterator>

#include "cli/grammar/KeywordSets.h"
#include "cli/grammar/TargetWords.h"

namespace {

using namespace Grammar::TargetWords;

constexpr const char WILDCARD_NOT_LAST[] = "After specifying a wildcard, you cannot specify any further devices in the target.";
constexpr const char INVALID_COMMAND[] = "Invalid command. Type \"help\" for a list of valid commands.";
constexpr const char EXPECTING_CONTROLLER[] = "Expecting \"controller\" in target. Type \"help\" for more information.";
constexpr const char UNKNOWN_SPECIFIER[] =
    "The controller must be identified by slot, chassisname, wwn, serialnumber, or IPF information.";
constexpr const char ALL_LETTERS[] = "all";

// The named controller specifiers and the message when their value is missing.
struct NamedSpecifier {
    const char* name;
    const char* missingValue;
};

constexpr NamedSpecifier NAMED_SPECIFIERS[] = {
    {SLOT, "Expecting \"slot=#\""},
    {SERIAL_NUMBER, "Expecting \"serialnumber=#\""},
    {WWN, "Expecting \"wwn=#\""},
    {CHASSIS_NAME, "Expecting \"chassisname=ABC\""},
    {CONTROLLER_PATH, "Expecting \"ctrlpath=#:#\""},
    {CHASSIS_SERIAL_NUMBER, "Expecting \"chassisserialnumber=#\""},
};

// The specifiers that carry no value of their own.
constexpr const char* BARE_SPECIFIERS[] = {ALL, NON_VANTIS, IO_CABINET};

// The words after which an array identifier is missing.
constexpr const char* DRIVE_KEYWORDS[] = {LOGICAL_DRIVE, PHYSICAL_DRIVE, SSD_PHYSICAL_DRIVE};

bool contains(const std::string& word, const char* part) { return word.find(part) != std::string::npos; }

bool failWith(CTarget& target, const std::string& message) { return !target.reportErrorIf(true, message); }

// The keyword needs an identifier word after it.
bool checkIdentifier(CTarget& target, CTarget::WordIterator keyword, CTarget::WordIterator last)
{
    const CTarget::WordIterator identifier = std::next(keyword);
    if (identifier == last || CLI_HELPERS::isCommandWord(*identifier)) {
        return failWith(target, EXPECTING_PARAMETERS + *keyword);
    }
    return true;
}

// The specifier's value is present; false after reporting what is missing.
bool checkSpecifier(CTarget& target, const std::string& name, CTarget::WordIterator first, CTarget::WordIterator last)
{
    for (const NamedSpecifier& specifier : NAMED_SPECIFIERS) {
        if (name == specifier.name) {
            return !target.reportErrorIf(CTarget::getParameterValue(first, last, name).empty(), specifier.missingValue);
        }
    }
    if (isOneOf(name, BARE_SPECIFIERS)) {
        return true;
    }
    return failWith(target, UNKNOWN_SPECIFIER);
}

bool checkArrayTarget(CTarget& target, CTarget::WordIterator array, CTarget::WordIterator last)
{
    const CTarget::WordIterator identifier = std::next(array);
    if (identifier == last || isOneOf(*identifier, DRIVE_KEYWORDS)) {
        return failWith(target, EXPECTING_PARAMETERS + *array);
    }
    const CTarget::WordIterator device = std::next(identifier);
    if (device == last) {
        return true;
    }
    if (!isOneOf(*device, ARRAY_DEVICE_KEYWORDS)) {
        return failWith(target, invalidTargetMessage(*device));
    }
    return checkIdentifier(target, device, last);
}

} // namespace

bool CTarget::checkWildcardPlacement(WordIterator first, WordIterator last)
{
    bool wildcardSeen = false;
    for (WordIterator word = first; word != last; ++word) {
        if (*word == ALL || *word == ALL_UNASSIGNED) {
            if (wildcardSeen) {
                return failWith(*this, WILDCARD_NOT_LAST);
            }
            wildcardSeen = true;
        } else if (contains(*word, ALL_LETTERS) && !contains(*word, CHASSIS_NAME)) {
            return failWith(*this, INVALID_COMMAND);
        } else if (wildcardSeen) {
            return failWith(*this, WILDCARD_NOT_LAST);
        }
    }
    return true;
}

bool CTarget::checkSyntax(WordIterator first, WordIterator last)
{
    if (first == last || *first != CONTROLLER) {
        return failWith(*this, EXPECTING_CONTROLLER);
    }
    const WordIterator specifier = std::next(first);
    if (specifier == last) {
        return failWith(*this, EXPECTING_PARAMETERS + *first);
    }
    const std::string name = splitAt(*specifier, "=").first;
    bool passed = checkSpecifier(*this, name, specifier, last);
    if (name == IO_CABINET) {
        passed = checkIPFValues(specifier, last) && passed;
    }
    const WordIterator keyword = afterControllerSpecifier(first, last);
    if (keyword == last || !passed) {
        return passed;
    }
    if (*keyword == ARRAY) {
        return checkArrayTarget(*this, keyword, last);
    }
    if (isOneOf(*keyword, CONTROLLER_DEVICE_KEYWORDS)) {
        return checkIdentifier(*this, keyword, last);
    }
    return failWith(*this, invalidTargetMessage(*keyword));
}

bool CTarget::checkIPFValues(WordIterator first, WordIterator last)
{
    bool complete = true;
    for (const IPFValue& value : IPF_VALUES) {
        complete = !reportErrorIf(getParameterValue(first, last, value.name).empty(), value.missing) && complete;
    }
    return complete;
}

std::string CTarget::getParameterValue(WordIterator first, WordIterator last, const std::string& name)
{
    for (WordIterator word = first; word != last; ++word) {
        const auto [wordName, value] = splitAt(*word, "=");
        if (wordName == name && !value.empty()) {
            return value;
        }
    }
    return std::string();
}

// The IPF specifier is the iocabinet word with the iobay and iochassis words right behind
// it; the next device keyword follows them.
CTarget::WordIterator CTarget::afterControllerSpecifier(WordIterator first, WordIterator last)
{
    if (first == last || std::next(first) == last) {
        return last;
    }
    WordIterator next = std::next(first, 2);
    if (splitAt(*std::next(first), "=").first != IO_CABINET) {
        return next;
    }
    for (int companions = 0; next != last && companions < IPF_COMPANION_WORDS; ++companions) {
        const std::string name = splitAt(*next, "=").first;
        if (name != IO_BAY && name != IO_CHASSIS) {
            break;
        }
        ++next;
    }
    return next;
}
