/*
 * Drives the built program through a chain of commands, with the machine file carrying the state
 * from one command to the next. Each result is checked from two sides: the JSON in the file, read
 * by initiator(), and the text of show ssp, compared whole with reference files. Steps expected to
 * succeed go through change(), which demands silence and status 0. The first test is one sequence
 * whose steps build on each other, so their order matters; the second prepares a state once and
 * runs a table of refused commands against it.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// Selective presentation of the demo machine's storage system for its one online host
// adapter: switched on, the adapter named, its logical drive unmasked by the connection name
// and masked again by the adapter id, the name removed; each change shown by the next
// process's show and kept in the machine file. Refusals change nothing.
namespace {

using E2E::RunResult;
using E2E::contentOf;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/ssp/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";
// Ends in a blank because commands are appended directly, giving for example "ctrl csn=2S6520B123
// ld 1 modify ...".
const std::string BOX = "ctrl csn=2S6520B123 ";
const std::string ADAPTER = "10000000C9A1B2C3";
// Zero-based position in the file's controllers; it must point at the controller BOX selects, or
// the file checks would read another one.
constexpr unsigned STORAGE_SYSTEM = 2;

class SelectivePresentationTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    SelectivePresentationTest() : ChangingMachine(DEMO_MACHINE, "stovane-selective-presentation") {}

    // Parses the file afresh on each call, so it reflects the latest command.
    nlohmann::json initiator() const
    {
        return nlohmann::json::parse(machineText())["controllers"][STORAGE_SYSTEM]["selectivePresentation"]["initiators"][0];
    }
    // A failed expectation does not stop the test, so later failures may only follow from the
    // first one reported.
    void change(const std::string& command) const
    {
        const RunResult result = stovane(BOX + command);
        EXPECT_EQ(result.output, "") << command;
        EXPECT_EQ(result.status, 0) << command;
    }
    std::string shown() const { return stovane(BOX + "show ssp").output; }
};

TEST_F(SelectivePresentationTest, OneHostIsNamedUnmaskedByNameAndMaskedById)
{
    change("modify ssp=on forced");
    change("modify adapterid=" + ADAPTER + " connectionname=\"web (1)\"");
    EXPECT_EQ(initiator()["connectionName"], "web (1)");
    EXPECT_EQ(shown(), contentOf(DATA + "named.txt"));

    change("ld 1 modify unmask=\"web (1)\"");
    // The command counts logical drives from 1 and the file from 0, so ld 1 is kept as 0.
    EXPECT_EQ(initiator()["logicalDrives"], nlohmann::json::parse("[0]"));
    EXPECT_EQ(shown(), contentOf(DATA + "unmasked-by-name.txt"));

    // The id typed with trailing blanks names the same adapter.
    change("ld 1 modify mask=\"" + ADAPTER + "  \" forced");
    EXPECT_EQ(initiator()["logicalDrives"], nlohmann::json::array());
    // The same reference text as before the unmasking: masking takes back the drive but leaves the
    // name.
    EXPECT_EQ(shown(), contentOf(DATA + "named.txt"));

    change("modify adapterid=" + ADAPTER + " connectionname=Unknown");
    // The name Unknown removes the key instead of being stored as a name.
    EXPECT_FALSE(initiator().contains("connectionName"));
}

TEST_F(SelectivePresentationTest, RefusedSettingsLeaveTheMachineFileAsItWas)
{
    change("modify ssp=on forced");
    change("modify adapterid=" + ADAPTER + " connectionname=web1");
    // With web1 known, WEB1 differs only in case and is still not found.
    const struct {
        std::string command;
        std::string output;
    } refusals[] = {
        {"ld 1 modify unmask=nosuch", "\n"
                                      "Error: The adapterid nosuch was not found. SSP operation was not performed.\n"
                                      "\n"},
        // The known name does not carry the change through: nothing is sent.
        {"ld 1 modify unmask=web1,nosuch", "\n"
                                           "Error: The adapterid nosuch was not found. SSP operation was not performed.\n"
                                           "\n"},
        {"ld 1 modify unmask=WEB1", "\n"
                                    "Error: The adapterid WEB1 was not found. SSP operation was not performed.\n"
                                    "\n"},
        {"modify mask=all forced", "\nError: The specified target must be a logicaldrive.\n\n"},
        {"modify adapterid=" + ADAPTER + " connectionname=\"a;b\"", "\n"
                                                                    "Error: Syntax error at ';' is not a valid connectionname character.\n"
                                                                    "\n"},
        {"modify adapterid=FFFF connectionname=x",
         "\n"
         "Error: The adapter id was not found. Therefore the connection name was not\n"
         "       changed.\n"
         "\n"},
        // The storage system's model keeps no host modes.
        {"modify adapterid=" + ADAPTER + " hostmode=Linux", "\n"
                                                            "Error: This controller does not have host mode modification capability.\n"
                                                            "\n"},
        {"modify connectionname=nosuch hostmode=Linux", "\n"
                                                        "Error: Specifier nosuch was not found. Could not change hostmode.\n"
                                                        "\n"},
    };
    // Taken after the set-up changes and only once, so a refusal that wrote to the file would also
    // fail the cases after it.
    const std::string before = machineText();
    for (const auto& refusal : refusals) {
        const RunResult result = stovane(BOX + refusal.command);
        EXPECT_EQ(result.output, refusal.output) << refusal.command;
        EXPECT_EQ(result.status, 1) << refusal.command;
        // Comparing inside EXPECT_TRUE keeps a failure from printing the whole file twice.
        EXPECT_TRUE(machineText() == before) << refusal.command;
    }
}

} // namespace
