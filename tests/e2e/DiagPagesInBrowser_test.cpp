// The browser pages of the archives that diag writes on a copy of the demo machine, opened as a
// user opens them after unpacking: they load in a headless Chromium without script errors, the
// viewer page shows the report and the wear-gauge page draws the solid-state drive. Without a
// browser the test is skipped locally and fails in CI.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "MachineCopy.h"
#include "StovaneProcess.h"
#include "support/HeadlessBrowser.h"

namespace {

using TestSupport::HeadlessBrowser;
using TestSupport::PageLoad;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

class DiagPagesInBrowser : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto program = HeadlessBrowser::find();
        if (!program) {
            if (HeadlessBrowser::required()) {
                FAIL() << "no headless Chromium (chromium-headless-shell or chromium) on the search path; "
                          "scripts/install-deps installs it";
            }
            GTEST_SKIP() << "no headless Chromium on the search path (install chromium-headless-shell)";
        }
        browser = std::make_unique<HeadlessBrowser>(*program);
    }

    // Runs diag on the machine with the parameters and unpacks its archive into the copy's
    // folder "report".
    std::string unpackedReport(const std::string& parameters, const std::string& machine = DEMO_MACHINE)
    {
        const std::string archive = m_copy.folder().file("report.zip");
        const E2E::RunResult result = E2E::run(m_copy.onCopyOf(machine, {"ctrl all diag file=" + archive + parameters}));
        EXPECT_EQ(result.status, 0) << result.output;
        const std::string folder = m_copy.folder().file("report");
        EXPECT_EQ(std::system(("unzip -q -o '" + archive + "' -d '" + folder + "'").c_str()), 0);
        return folder;
    }

    static void expectClean(const PageLoad& load)
    {
        ASSERT_TRUE(load.finished) << load.failure;
        EXPECT_TRUE(load.scriptErrors().empty()) << load.scriptErrors().front();
    }

    std::unique_ptr<HeadlessBrowser> browser;
    E2E::MachineCopy m_copy{"stovane-diag-pages"};
};

TEST_F(DiagPagesInBrowser, TheViewerPageShowsTheReport)
{
    const PageLoad load = browser->load(unpackedReport(""), "YORReport.htm");
    expectClean(load);
    EXPECT_TRUE(E2E::contains(load.dom, "YOR_CONTAINER_AREA"));
    EXPECT_TRUE(E2E::contains(load.dom, "Vantis Mundal")) << "the report's controllers are shown";
}

// A detail row of the drive the page shows.
std::string row(const std::string& label, const std::string& value)
{
    return "<td>" + label + "</td><td>" + value + "</td>";
}

TEST_F(DiagPagesInBrowser, TheWearGaugePageDrawsTheSolidStateDrive)
{
    const PageLoad load = browser->load(unpackedReport(" ssdrpt=on"), "VantisSSDWearGaugeReport.htm");
    expectClean(load);
    EXPECT_TRUE(E2E::contains(load.dom, "BTWL5180000")) << "the demo machine's solid-state drive";
    for (const std::string& shown : {std::string("480 GB SAS SSD on Vantis Mundal in slot 4 at Port 1I : Box 1 : Bay 4"),
                                     row("Port", "1I"), row("Box", "1"), row("Bay", "4")}) {
        EXPECT_TRUE(E2E::contains(load.dom, shown)) << shown;
    }
    EXPECT_FALSE(E2E::contains(load.dom, "<td>Current Temperature</td>")) << "the demo's drive reports no temperature";
}

// The demo machine whose controller in slot 4 authenticates drive carriers, whose solid-state
// drive is worn out, warm and in an authenticated carrier, and whose host adapter holds a
// solid-state drive too.
std::string warmCarrierMachine(const TestSupport::TempDirectory& folder)
{
    std::ifstream in(DEMO_MACHINE);
    nlohmann::json machine = nlohmann::json::parse(in);
    for (auto& controller : machine["controllers"]) {
        if (controller.value("slot", 0) != 4) {
            continue;
        }
        controller["features"].push_back("authentication");
        controller["features"].push_back("gasGauge");
        for (auto& drive : controller["drives"]) {
            if (drive["serialNumber"] == "BTWL5180000") {
                drive["temperature"] = {{"current", 38}, {"threshold", 60}, {"maximum", 45}};
                drive["carrier"] = {{"authentication", "authenticated"}, {"applicationVersion", 3}, {"bootloaderVersion", 2}};
                drive["wear"]["tripped"] = true;
            }
        }
    }
    machine["hostAdapters"][0]["drives"].push_back({{"target", 3}, {"name", "hba0-ssd"}, {"size", "400 GB"},
                                                    {"model", "MO0400JDVEU"}, {"serialNumber", "SSD400A1"},
                                                    {"sasAddress", "0x5000C50023A1B2D1"}, {"solidState", true}});
    const std::string file = folder.file("warm-carrier.json");
    std::ofstream(file) << machine.dump(1);
    return file;
}

TEST_F(DiagPagesInBrowser, TheWearGaugePageShowsTemperaturesCarrierAndEveryDrivesTitle)
{
    const PageLoad load =
        browser->load(unpackedReport(" ssdrpt=on", warmCarrierMachine(m_copy.folder())), "VantisSSDWearGaugeReport.htm");
    expectClean(load);
    for (const std::string& shown :
         {std::string("(Usage Remaining: 87%) 480 GB SAS SSD on Vantis Mundal in slot 4 at Port 1I : Box 1 : Bay 4"),
          row("Current Temperature", "38\u00B0C"), row("Maximum Temperature", "45\u00B0C"),
          row("Drive Authentication Status", "OK"), row("Drive Carrier Authentication Status", "OK"),
          row("Vantis Carrier Application Version", "0x03"), row("Vantis Carrier Bootloader Version", "0x02"),
          std::string(">400 GB Non Vantis SAS SSD (SN: SSD400A1)<")}) {
        EXPECT_TRUE(E2E::contains(load.dom, shown)) << shown;
    }
    EXPECT_FALSE(E2E::contains(load.dom, "400 GB 400 GB")) << "the other controller's drive names its size once";
}

} // namespace
