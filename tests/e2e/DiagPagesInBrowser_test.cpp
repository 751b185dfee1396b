// The browser pages of the archives that diag writes on a copy of the demo machine, opened as a
// user opens them after unpacking: they load in a headless Chromium without script errors, the
// viewer page shows the report and the wear-gauge page draws the solid-state drive. Without a
// browser the test is skipped locally and fails in CI.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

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

    // Runs diag with the parameters and unpacks its archive into the copy's folder "report".
    std::string unpackedReport(const std::string& parameters)
    {
        const std::string archive = m_copy.folder().file("report.zip");
        const E2E::RunResult result = E2E::run(m_copy.onCopyOf(DEMO_MACHINE, {"ctrl all diag file=" + archive + parameters}));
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

TEST_F(DiagPagesInBrowser, TheWearGaugePageDrawsTheSolidStateDrive)
{
    const PageLoad load = browser->load(unpackedReport(" ssdrpt=on"), "VantisSSDWearGaugeReport.htm");
    expectClean(load);
    EXPECT_TRUE(E2E::contains(load.dom, "BTWL5180000")) << "the demo machine's solid-state drive";
}

} // namespace
