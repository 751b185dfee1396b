#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// Host modes set by modify on a copy of the demo machine whose storage system is a model that
// keeps them (a Trivane EL with firmware 2.15): with selective presentation on and the adapter
// named, its host mode is chosen from those the storage system reports, kept in the machine
// file and shown by the next process; "Default" takes it back. A refused setting leaves the
// machine file as it was.
namespace {

using E2E::contentOf;
using E2E::RunResult;
using nlohmann::json;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/host-modes/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";
const std::string BOX = "ctrl csn=2S6520B123 ";
const std::string ADAPTER = "modify adapterid=10000000C9A1B2C3 ";
constexpr unsigned STORAGE_SYSTEM = 2;

class HostModesTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    HostModesTest() : ChangingMachine(DEMO_MACHINE, "stovane-host-modes")
    {
        json machineFile = json::parse(machineText());
        machineFile["controllers"][STORAGE_SYSTEM]["model"] = "Vantis TRIVANE EL 1000";
        machineFile["controllers"][STORAGE_SYSTEM]["firmware"] = "2.15";
        std::ofstream(machine(), std::ios::trunc) << machineFile.dump(2);
    }

    json initiator() const
    {
        return json::parse(machineText())["controllers"][STORAGE_SYSTEM]["selectivePresentation"]["initiators"][0];
    }

    void expectRun(const std::string& command, const std::string& output, int status) const
    {
        const RunResult result = stovane(BOX + command);
        EXPECT_EQ(result.output, output) << command;
        EXPECT_EQ(result.status, status) << command;
    }
};

TEST_F(HostModesTest, AnAdaptersHostModeIsSetShownAndTakenBack)
{
    expectRun("modify ssp=on forced", "", 0);
    expectRun(ADAPTER + "connectionname=web1", "", 0);
    const std::string named = machineText();
    expectRun(ADAPTER + "hostmode=?", contentOf(DATA + "options.txt"), 0);
    EXPECT_EQ(machineText(), named);

    expectRun(ADAPTER + "hostmode=Linux", "", 0);
    EXPECT_EQ(initiator()["hostMode"], "Linux");
    expectRun("show ssp", contentOf(DATA + "ssp-linux.txt"), 0);

    const std::string linux = machineText();
    struct Refusal {
        const char* setting;
        std::string output;
    };
    const Refusal refusals[] = {
        {"modify adapterid=10000000C9A1B2C3 hostmode=linux", contentOf(DATA + "other-case.txt")},
        {"modify adapterid=10000000C9A1B2C4 hostmode=Linux", contentOf(DATA + "no-connection-name.txt")},
        {"modify adapterid=10000000C9A1B2C3,nobody hostmode=Windows",
         "\n"
         "Error: Specifier nobody was not found. Could not change hostmode.\n"
         "\n"},
    };
    for (const Refusal& refusal : refusals) {
        expectRun(refusal.setting, refusal.output, 1);
        EXPECT_EQ(machineText(), linux) << refusal.setting;
    }

    expectRun(ADAPTER + "hostmode=Default", "", 0);
    EXPECT_FALSE(initiator().contains("hostMode")) << "the default needs no entry";
    EXPECT_NE(stovane(BOX + "show ssp").output.find("connectionname: web1\n      Location:       Local\n      Status:         Online\n"
                                                    "      Host Mode:      Default\n"),
              std::string::npos);
}

} // namespace
