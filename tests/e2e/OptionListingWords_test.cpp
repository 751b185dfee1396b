/*
 * Asks a set of commands for their "?" listing, then runs each command again with every listed
 * word in place of the "?". offeredWords takes the words out of the listing and refusesTheValue
 * searches the second output for the phrases of a refusal. The exit status is not checked, so a
 * word passes even if its command fails for a reason worded differently.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "MachineCopy.h"

// Every word that a "?" listing offers is taken by the same command: given in place of the
// "?", it is never refused as an invalid value.
namespace {

using E2E::contains;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

// The listed words, without their "(current value)" and "(default value)" marks.
std::vector<std::string> offeredWords(const std::string& listing)
{
    std::vector<std::string> words;
    // Without this heading find gives npos and substr throws std::out_of_range, so text that is no
    // listing does not pass as an empty one.
    std::istringstream lines(listing.substr(listing.find("Available options are:")));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && line.rfind("   ", 0) == 0) {
        // For "   high (current value)" the mark starts at 7, so 4 characters from position 3 give
        // "high". Without a mark find gives npos, and the huge length takes the rest of the line.
        const std::string word = line.substr(3, line.find(" (", 3) - 3);
        if (!word.empty()) {
            words.push_back(word);
        }
    }
    return words;
}

bool refusesTheValue(const std::string& output)
{
    for (const char* refusal : {"is not a valid option", "Available options are:", "Invalid parameters.", "Expecting",
                                "Syntax error"}) {
        if (contains(output, refusal)) {
            return true;
        }
    }
    return false;
}

TEST(OptionListingWordsTest, EveryOfferedWordIsAccepted)
{
    const char* listings[] = {
        "ctrl csn=2S6520B123 modify preferredpathmode=?",
        "ctrl slot=2 modify rebuildpriority=?",
        "ctrl slot=2 modify expandpriority=?",
        "ctrl slot=2 modify queuedepth=?",
        "ctrl slot=2 modify surfacescanmode=?",
        "ctrl slot=2 modify spareactivationmode=?",
        "ctrl slot=2 modify elevatorsort=?",
        "ctrl slot=2 modify waitforcacheroom=?",
        "ctrl slot=2 modify raid1writebuffering=?",
        "ctrl slot=4 modify drivewritecache=?",
        "ctrl slot=2 array A modify spareactivationmode=?",
        "ctrl slot=4 ld 1 modify raid=?",
        "ctrl slot=4 ld 1 modify stripsize=?",
        "ctrl slot=4 array A create type=ld raid=?",
        "ctrl slot=4 array A create type=ld stripsize=?",
        "ctrl slot=4 array A create type=ld parityinitializationmethod=?",
        "ctrl slot=4 create type=ld drivetype=?",
        "ctrl slot=4 pd 2E:1:1 modify erase erasepattern=?",
        "ctrl slot=2 setcache action=?",
    };
    for (const std::string listing : listings) {
        const E2E::MachineCopy copy("stovane-listing-words");
        const std::string listed = E2E::run(copy.onCopyOf(DEMO_MACHINE, {listing})).output;
        const std::vector<std::string> words = offeredWords(listed);
        // With no words the loop below would check nothing and the listing would pass unnoticed.
        EXPECT_FALSE(words.empty()) << listing << listed;
        for (const std::string& word : words) {
            std::string command = listing;
            // Searching for "=?" skips earlier settings such as type=ld; a listing without it
            // would make replace throw.
            command.replace(command.find("=?"), 2, "=" + word);
            const std::string output = E2E::run(copy.onCopyOf(DEMO_MACHINE, {command})).output;
            EXPECT_FALSE(refusesTheValue(output)) << command << output;
        }
    }
}

} // namespace
