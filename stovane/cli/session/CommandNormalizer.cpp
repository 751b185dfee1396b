/*
 * Rewrites a typed command into one uniform spelling, with words joined by single blanks, case
 * settled and abbreviations written out. normalizeCommand tokenises the text and sends each word
 * through normalizeWord, which finds the parameter name, sets the case and then expands. Case has
 * to come before expansion, because the abbreviation table is lower case and is matched exactly. A
 * counter carried from word to word marks the word after "array", which is put in upper case.
 */
#include "cli/session/CommandNormalizer.h"

#include "cli/grammar/KeywordSets.h"
#include "cli/grammar/TextCase.h"
#include "cli/grammar/Tokenizer.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

namespace CLI_HELPERS {

namespace {

// Abbreviation -> full word, walked in ascending byte order of the abbreviations. It serves
// command, target and flag words, parameter names and parameter values alike.
const std::map<std::string_view, std::string_view>& abbreviations()
{
    // No full word here is itself an abbreviation, so a word expanded at one entry is not expanded
    // again at a later one; a new entry must keep this.
    static const std::map<std::string_view, std::string_view> table = {
        {"aa", "arrayaccelerator"},      {"ai", "adapterid"},
        {"au", "allunassigned"},         {"ca", "caching"},
        {"ch", "chassisname"},           {"chs", "chassisslot"},
        {"cm", "configurationmode"},     {"cn", "connectionname"},
        {"cp", "ctrlpath"},              {"cr", "cacheratio"},
        {"cs", "consolidatespace"},      {"csn", "chassisserialnumber"},
        {"ctrl", "controller"},          {"del", "delete"},
        {"dpo", "degradedperformanceoptimization"},
        {"dt", "drivetype"},             {"dwc", "drivewritecache"},
        {"enc", "enclosure"},            {"eoe", "exitonerror"},
        {"ep", "expandpriority"},        {"es", "elevatorsort"},
        {"irp", "inconsistencyrepairpolicy"},
        {"ld", "logicaldrive"},          {"ldl", "logicaldrivelabel"},
        {"mnpd", "mnpdelay"},            {"mp", "modifyparitygroups"},
        {"nbwc", "nobatterywritecache"}, {"npg", "numberparitygroups"},
        {"pd", "physicaldrive"},         {"pim", "parityinitializationmethod"},
        {"ppm", "preferredpathmode"},    {"ppto", "postprompttimeout"},
        {"ps", "parallelscsi"},          {"qd", "queuedepth"},
        {"r1wb", "raid1writebuffering"}, {"rc", "readcache"},
        {"rdc", "readcache"},            {"rp", "rebuildpriority"},
        {"saen", "surfaceanalysiseventnotify"},
        {"sam", "spareactivationmode"},  {"sbc", "redundantcontroller"},
        {"sn", "serialnumber"},          {"sp", "surfacescanpriority"},
        {"ss", "stripsize"},             {"ssd", "surfacescandelay"},
        {"ssdpd", "ssdphysicaldrive"},   {"ssm", "surfacescanmode"},
        {"sss", "surfacescanschedule"},  {"td", "tapedrive"},
        {"wfcr", "waitforcacheroom"},    {"x", "exit"},
    };
    return table;
}

// Names whose value keeps the case it was typed in.
constexpr std::array<std::string_view, 10> CASE_KEEPING_NAMES = {
    "hostmode", "chassisname", "logicaldrivelabel", "mask", "unmask",
    "connectionname", "adapterid", "chassisserialnumber", "file", "wwn",
};

// Names whose value is never replaced through the abbreviation table: every name whose
// value is the user's own text (labels, names, file names, serial numbers, world-wide names).
constexpr const std::array<std::string_view, 10>& VALUE_PROTECTED_NAMES = CASE_KEEPING_NAMES;

constexpr std::string_view ARRAY_WORD = "array";
constexpr std::string_view ALL_WORD = "all";

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& set, const std::string& name)
{
    return std::find(set.begin(), set.end(), name) != set.end();
}

std::string expandName(const std::string& name)
{
    const auto entry = abbreviations().find(name);
    return entry == abbreviations().end() ? name : std::string(entry->second);
}

// A value is never expanded into a word the shell would take as a command ("file=x" must
// not become "file=exit", nor "drives=del" a "delete").
bool isCommandFullWord(std::string_view fullWord)
{
    return isCommandWord(std::string(fullWord)) || fullWord == "exit";
}

std::string nameOf(const std::string& word)
{
    // Without a "=" find gives npos, and the whole word is the name.
    return word.substr(0, word.find('='));
}

// Lowers the whole word, except that a case-keeping name leaves its value alone: "CN=MyHost"
// becomes "cn=MyHost". Such a name without a "=" has no value to keep and is lowered like any
// other word.
std::string applyCase(const std::string& word, const std::string& name)
{
    if (!contains(CASE_KEEPING_NAMES, name)) {
        return Grammar::toLowerAscii(word);
    }
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) {
        return Grammar::toLowerAscii(word);
    }
    return Grammar::toLowerAscii(word.substr(0, equals)) + word.substr(equals);
}

void expandValue(std::string& word, std::string_view abbreviation, std::string_view fullWord)
{
    const std::size_t at = word.find("=" + std::string(abbreviation));
    // The abbreviation must be the entire value: "target=ctrl" becomes "target=controller", while
    // "target=ctrls" stays.
    if (at == std::string::npos || at + 1 + abbreviation.size() != word.size()) {
        return;
    }
    // The name may still be abbreviated at this point of the walk. For "cn=ca" the entry "ca"
    // comes before "cn", so the name is expanded just for this check; otherwise the value would
    // turn into "caching".
    if (contains(VALUE_PROTECTED_NAMES, expandName(word.substr(0, at))) || isCommandFullWord(fullWord)) {
        return;
    }
    word.replace(at + 1, abbreviation.size(), fullWord);
}

void expandAbbreviations(std::string& word)
{
    for (const auto& [abbreviation, fullWord] : abbreviations()) {
        if (word == abbreviation) {
            word = fullWord;
        }
        // The "=" must follow directly, so "ld" expands "ld=1" but does not touch "ldl=x", which
        // belongs to the entry "ldl".
        if (word.size() > abbreviation.size() && word.compare(0, abbreviation.size(), abbreviation) == 0 &&
            word[abbreviation.size()] == '=') {
            word.replace(0, abbreviation.size(), fullWord);
        }
        expandValue(word, abbreviation, fullWord);
    }
}

// Counts consecutive "array" words: 2 exactly on the word after a single "array".
int nextArrayCounter(int counter, const std::string& word)
{
    if (Grammar::toLowerAscii(word) == ARRAY_WORD) {
        return counter + 1;
    }
    // For "array b show" the counter runs 1, 2, 0, so "b" alone is put in upper case.
    return counter == 1 ? 2 : 0;
}

std::string normalizeWord(std::string word, int arrayCounter)
{
    // Lowered and expanded only for the lookup in applyCase, so that "CN=" is recognised as
    // "connectionname"; the word itself is still as typed.
    const std::string name = expandName(Grammar::toLowerAscii(nameOf(word)));
    word = applyCase(word, name);
    // The word is lower case by now, so "ALL" is recognised too and stays the keyword "all". Any
    // other word put in upper case no longer matches the table: "array ld" gives "array LD", not
    // "array logicaldrive".
    if (arrayCounter == 2 && word != ALL_WORD) {
        word = Grammar::toUpperAscii(word);
    }
    expandAbbreviations(word);
    return word;
}

std::string withoutLeadingBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    // Text of nothing but blanks comes back unchanged, not empty.
    return first == std::string::npos ? text : text.substr(first);
}

} // namespace

std::string normalizeCommand(const std::string& command)
{
    std::string text = command;
    // Tabs are replaced first, so that leading ones are stripped as well and the tokenizer needs
    // just the blank as separator. This also reaches tabs inside quotes.
    std::replace(text.begin(), text.end(), '\t', ' ');
    text = withoutLeadingBlanks(text);

    std::string result;
    int arrayCounter = 0;
    const WordList words = tokenize(text, true, ' ');
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The counter moves on before the word is normalised, because the value 2 has to hold for
        // this very word.
        arrayCounter = nextArrayCounter(arrayCounter, words[i]);
        result += (i == 0 ? "" : " ") + normalizeWord(words[i], arrayCounter);
    }
    return result;
}

} // namespace CLI_HELPERS
