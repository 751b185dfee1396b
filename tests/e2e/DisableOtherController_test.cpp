#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// Disabling the partner of a redundant pair with modify redundantcontroller=disable, on a copy
// of a storage system whose two controllers run asymmetric active-active: what the command
// prints, what the next process shows and what the machine file keeps.
namespace {

using E2E::RunResult;
using nlohmann::json;

const std::string PAIR_MACHINE = std::string(STOVANE_TEST_DATA) + "/ld-presentation/pair.json";
const char DISABLE[] = "ctrl csn=2S6520PATH modify redundantcontroller=disable forced";

class DisableOtherControllerTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    DisableOtherControllerTest() : ChangingMachine(PAIR_MACHINE, "stovane-disable-other") {}

    // Lets the preferred controller disable its partner, as its redundancy reply then says.
    void allowDisableOther() const
    {
        json machine = json::parse(machineText());
        machine["controllers"][0]["redundancy"]["disableOther"] = true;
        std::ofstream(this->machine(), std::ios::trunc) << machine.dump(2);
    }

    std::string redundancyStatus() const
    {
        const std::string detail = stovane("ctrl csn=2S6520PATH show detail").output;
        const std::size_t at = detail.find("   Redundancy Status: ");
        return at == std::string::npos ? "" : detail.substr(at, detail.find('\n', at) - at);
    }
};

TEST_F(DisableOtherControllerTest, ThePreferredControllerDisablesItsPartner)
{
    allowDisableOther();
    ASSERT_EQ(redundancyStatus(), "   Redundancy Status: OK");
    const RunResult result = stovane(DISABLE);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(redundancyStatus(), "   Redundancy Status: Failed");
    EXPECT_EQ(json::parse(machineText())["controllers"][0]["redundancy"]["failureReason"], 1);
}

TEST_F(DisableOtherControllerTest, APairThatCannotDisableItsPartnerRefusesAndChangesNothing)
{
    const std::string before = machineText();
    const RunResult result = stovane(DISABLE);
    EXPECT_EQ(result.output, E2E::unsupportedBecause("Disable other not supported"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(machineText(), before);
}

} // namespace
