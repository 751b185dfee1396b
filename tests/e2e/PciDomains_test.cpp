#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// The demo's two host controllers (the older family in slot 2, the SAS family in slot 4) moved
// to PCI domains other than 0, as the built program sees them: where a controller sits on the
// PCI bus changes nothing it shows, also when another domain has a function at the same bus,
// device and function; a change written back keeps the domain.
namespace {

using E2E::RunResult;
using nlohmann::json;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";
constexpr unsigned LEGACY_CONTROLLER = 0;
constexpr unsigned SAS_CONTROLLER = 1;

json pciAddress(unsigned domain, unsigned bus)
{
    json address = {{"bus", bus}, {"device", 0}, {"function", 0}};
    if (domain != 0)
        address["domain"] = domain;
    return address;
}

struct DomainCase {
    const char* what;
    json legacy;
    json sas;
};

class PciDomainsTest : public ::testing::Test {
protected:
    // The demo with its host controllers at these PCI addresses.
    void placeControllers(const DomainCase& placed) const
    {
        json machine = json::parse(E2E::contentOf(DEMO_MACHINE));
        machine["controllers"][LEGACY_CONTROLLER]["pci"] = placed.legacy;
        machine["controllers"][SAS_CONTROLLER]["pci"] = placed.sas;
        std::ofstream(moved.machine(), std::ios::trunc) << machine.dump(2);
    }

    json controllerOf(unsigned index) const { return json::parse(moved.machineText())["controllers"][index]; }

    const E2E::ChangingMachine demo{DEMO_MACHINE, "stovane-pci-demo"};
    const E2E::ChangingMachine moved{DEMO_MACHINE, "stovane-pci-domains"};
};

const DomainCase DOMAIN_CASES[] = {
    {"both outside domain 0", pciAddress(3, 0x10), pciAddress(0x1F, 0x18)},
    {"the SAS controller at the legacy one's address in domain 3", pciAddress(0, 0x18), pciAddress(3, 0x18)},
    {"the legacy controller at the SAS one's address in domain 3", pciAddress(3, 0x18), pciAddress(0, 0x18)},
};

} // namespace

TEST_F(PciDomainsTest, ControllersShowAsTheyDoInDomainZero)
{
    const char* const commands[] = {"ctrl all show", "ctrl all show detail", "ctrl slot=2 show config",
                                    "ctrl slot=4 pd all show"};
    for (const DomainCase& placed : DOMAIN_CASES) {
        SCOPED_TRACE(placed.what);
        placeControllers(placed);
        for (const char* command : commands) {
            const RunResult expected = demo.stovane(command);
            const RunResult shown = moved.stovane(command);
            EXPECT_EQ(shown.output, expected.output) << command;
            EXPECT_EQ(shown.status, 0) << command;
        }
    }
}

TEST_F(PciDomainsTest, AChangeToAControllerOutsideDomainZeroIsWrittenBackWithItsDomain)
{
    placeControllers(DOMAIN_CASES[0]);
    for (const char* command : {"ctrl slot=2 modify rebuildpriority=high", "ctrl slot=4 modify expandpriority=high"}) {
        const RunResult changed = moved.stovane(command);
        EXPECT_EQ(changed.output, "") << command;
        EXPECT_EQ(changed.status, 0) << command;
    }
    const json legacy = controllerOf(LEGACY_CONTROLLER);
    const json sas = controllerOf(SAS_CONTROLLER);
    EXPECT_EQ(legacy["pci"], DOMAIN_CASES[0].legacy);
    EXPECT_EQ(sas["pci"], DOMAIN_CASES[0].sas);
    EXPECT_EQ(legacy["tuning"]["rebuildPriority"], "high");
    EXPECT_EQ(sas["tuning"]["expandPriority"], "high");
    const RunResult shown = moved.stovane("ctrl slot=2 show; ctrl slot=4 show");
    EXPECT_NE(shown.output.find("   Rebuild Priority: High\n"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("   Expand Priority: High\n"), std::string::npos) << shown.output;
    EXPECT_EQ(shown.status, 0);
}
