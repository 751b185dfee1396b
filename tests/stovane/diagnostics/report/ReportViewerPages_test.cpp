/*
 * Checks the two HTML pages that show reports, first as stored text and then in a headless
 * Chromium. The browser tests write a page, and for the wear page usually a JSON file beside it,
 * into a temporary folder, load it and inspect the DOM, the script errors or the console. To see
 * script state they append a probe script that joins its findings with semicolons and stores them
 * in a body attribute; probe() reads that back and probeEntries() splits it. The JSON must be on
 * disk before the page opens, because the page requests it itself.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReportTreeFixtures.h"
#include "diagnostics/report/ReportViewerPages.h"
#include "diagnostics/report/ReportVocabulary.h"
#include "support/HeadlessBrowser.h"
#include "support/TempDirectory.h"

namespace {

using namespace ReportTest;
using QVYUDCOMMON::DIAG_HTML_OUTPUT_MARKER;
using QVYUDCOMMON::reportViewerPage;
using QVYUDCOMMON::wearGaugeViewerPage;
using QVYUDCOMMON::ReportVocabulary::REPORT_HTML;
using QVYUDCOMMON::ReportVocabulary::REPORT_WEAR_JSON;
using TestSupport::HeadlessBrowser;
using TestSupport::PageLoad;
using TestSupport::TempDirectory;

const std::string WEAR_PAGE = "VantisSSDWearGaugeReport.htm";
const std::string WEAR_JSON = "VantisSSDWearGaugeReport.json";
const std::string VIEWER_PAGE = "YORReport.htm";

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

// Changes the first occurrence only; a text without it comes back unchanged, with no signal to the
// caller.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

void writeFile(const std::string& path, const std::string& text)
{
    // Binary mode keeps the line ends as they are on every platform. The temporary stream closes
    // at the end of the statement, so the file is complete before a browser reads it.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ReportViewerPages, PagesAreStoredWithCarriageReturnLineEnds)
{
    for (const std::string* page : {&reportViewerPage(), &wearGaugeViewerPage()}) {
        ASSERT_FALSE(page->empty());
        // Both counts can equal the number of pairs only if neither character ever stands alone.
        EXPECT_EQ(count(*page, "\n"), count(*page, "\r\n"));
        EXPECT_EQ(count(*page, "\r"), count(*page, "\r\n"));
        EXPECT_EQ(page->substr(page->size() - 2), "\r\n");
    }
}

TEST(ReportViewerPages, ViewerPageHoldsTheMarkerOnceInsideTheContainer)
{
    const std::string& page = reportViewerPage();
    EXPECT_EQ(count(page, DIAG_HTML_OUTPUT_MARKER), 1u);
    const std::size_t container = page.find("<div id=\"YOR_CONTAINER_AREA\">");
    // Stops here if the container is missing, since npos would make the positions below
    // meaningless.
    ASSERT_NE(container, std::string::npos);
    EXPECT_LT(container, page.find(DIAG_HTML_OUTPUT_MARKER));
    // The first closing div after the container opens must come after the marker, so the container
    // is still open where the report goes in.
    EXPECT_LT(page.find(DIAG_HTML_OUTPUT_MARKER), page.find("</div>", container));
    EXPECT_NE(page.find("<title>YOR Report Viewer</title>"), std::string::npos);
}

TEST(ReportViewerPages, WearGaugePageNamesItsDataAndHoldsEmptyDivisions)
{
    const std::string& page = wearGaugeViewerPage();
    EXPECT_NE(page.find("<title>VantisSSD Wear Gauge Report</title>"), std::string::npos);
    EXPECT_NE(page.find("<div id=\"banner\"></div>"), std::string::npos);
    EXPECT_NE(page.find("<div id=\"VantisSSDWearGaugeReport\"></div>"), std::string::npos);
    EXPECT_NE(page.find("\"" + WEAR_JSON + "\""), std::string::npos);
    EXPECT_EQ(page.find(DIAG_HTML_OUTPUT_MARKER), std::string::npos);
}

// Loads pages in the headless browser; without one the test is skipped locally and fails in CI.
class ReportPagesInBrowser : public ::testing::Test {
protected:
    // FAIL and GTEST_SKIP both return from SetUp, and Google Test then leaves out the test body,
    // so the bodies can use browser without a null check.
    void SetUp() override
    {
        const auto program = HeadlessBrowser::find();
        if (!program) {
            if (HeadlessBrowser::required()) {
                FAIL() << "no headless Chromium (chromium-headless-shell or chromium) on the search path; "
                          "scripts/install-deps installs it";
            }
            GTEST_SKIP() << "no headless Chromium on the search path (install chromium-headless-shell); "
                            "the browser checks of the report pages are skipped";
        }
        browser = std::make_unique<HeadlessBrowser>(*program);
    }

    // Writes the page and loads it, expecting it to finish without script errors. A data file the
    // page needs has to be in the folder already. The checks are not fatal, so the load is
    // returned in either case for the caller's own checks.
    PageLoad open(const std::string& page, const std::string& content)
    {
        writeFile(folder.file(page), content);
        PageLoad load = browser->load(folder.path(), page);
        EXPECT_TRUE(load.finished) << load.failure;
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(load.scriptErrors().empty()) << load.scriptErrors().front();
        return load;
    }

    // The value a probe script wrote into the attribute `data-probe` of the body.
    static std::string probe(const PageLoad& load)
    {
        const std::string start = "data-probe=\"";
        // The probe script names the attribute in single quotes and without this equals sign, so
        // its own source text does not match the pattern.
        const std::size_t at = load.dom.find(start);
        if (at == std::string::npos) {
            // Without the attribute the probe script did not reach its last statement.
            return "";
        }
        const std::size_t from = at + start.size();
        return load.dom.substr(from, load.dom.find('"', from) - from);
    }

    std::unique_ptr<HeadlessBrowser> browser;
    TempDirectory folder{"report-pages"};
};

// Milliseconds of page time in which the wear-gauge page fetches its data and draws.
constexpr int DRAW_WAIT = 1000;

// A page script run after the page's own load handler, and after `delay` milliseconds of page
// time for a page that draws from a request; it writes its findings into the body.
std::string probeScript(const std::string& body, int delay = 0)
{
    // The text ends with the closing body tag because callers put it in place of that tag.
    // Findings are joined with semicolons, so no finding may contain one. Even with a delay of 0
    // the timer fires after the load handlers have run, whatever order they were registered in.
    return "<script>window.addEventListener('load', function () { setTimeout(function () { var out = [];\n" + body +
        "\ndocument.body.setAttribute('data-probe', out.join(';')); }, " + std::to_string(delay) +
        "); });</script></body>";
}

// A full report tall enough to scroll: many controllers, each with two sections and a drive.
PropertyPtr tallDiagnosticReport()
{
    const PropertyPtr root = QVYUDCOMMON::PropertyFactory::GetRoot(Common::string("YORReport"));
    node("MetaProperty", {{"id", "Diagnostic Module Version"}, {"value", "8.0.4"}}, root);
    // The scroll test aims at ctl10 and needs enough content below it: a browser caps the scroll
    // position at the end of the content, and the test wants the device exactly at the top.
    for (int i = 1; i <= 40; ++i) {
        const std::string id = "ctl" + std::to_string(i);
        const PropertyPtr controller = node("Device",
                                            {{"id", id},
                                             {"marketingName", "Vantis P400 in slot " + std::to_string(i)},
                                             {"deviceType", "ArrayController"}},
                                            root);
        const PropertyPtr status = node("MetaStructure", {{"id", "Controller Status"}}, controller);
        node("MetaProperty", {{"id", "Status"}, {"value", "OK"}}, status);
        // The same section name occurs under every controller, so scrolling to it has to search
        // within one device.
        const PropertyPtr cache = node("MetaStructure", {{"id", "Cache Status"}}, controller);
        for (int row = 0; row < 6; ++row) {
            node("MetaProperty", {{"id", "Line " + std::to_string(row)}, {"value", "x"}}, cache);
        }
        const PropertyPtr drive =
            node("Device",
                 {{"id", id + ",pd1"}, {"marketingName", "Physical Drive 1I:1:1"}, {"deviceType", "PhysicalDrive"}},
                 controller);
        node("MetaProperty", {{"id", "Serial Number"}, {"value", "S" + std::to_string(i)}},
             node("MetaStructure", {{"id", "Physical Drive Info"}}, drive));
    }
    return root;
}

std::string filledViewerPage(const std::string& fragment, const std::string& probe)
{
    // The fragment goes in before the closing body tag is replaced, and the probe has to bring
    // that tag along; passing just the tag adds no script.
    return replaced(replaced(reportViewerPage(), DIAG_HTML_OUTPUT_MARKER, fragment), "</body>", probe);
}

TEST_F(ReportPagesInBrowser, ViewerPageShowsTheSmallReportWithoutScriptErrors)
{
    DiagnosticReportTree tree;
    const PageLoad load = open(VIEWER_PAGE, filledViewerPage(render(tree.root, REPORT_HTML), "</body>"));
    EXPECT_NE(load.dom.find("id=\"ctl1\""), std::string::npos) << load.dom;
    EXPECT_NE(load.dom.find("The physical drive has failed."), std::string::npos);
}

TEST_F(ReportPagesInBrowser, ViewerPageScriptsScrollTheContainer)
{
    // Positions are compared with what the browser lays out, not with fixed pixel numbers. A
    // section lies at the offset of its device plus the offset of its row. The unknown ids are
    // tried right after a successful scroll and must leave that position alone, so the order of
    // the calls matters. The last finding counts the img elements, of which there must be none
    // even after AddFilterToIcon.
    const PageLoad load =
        open(VIEWER_PAGE, filledViewerPage(render(tallDiagnosticReport(), REPORT_HTML), probeScript(R"(
        var c = document.getElementById('YOR_CONTAINER_AREA');
        out.push('size=' + (c.style.height == document.body.clientHeight + 'px' &&
                            c.style.width == document.body.clientWidth + 'px'));
        out.push('scrollable=' + (c.scrollHeight > c.clientHeight && c.clientHeight > 0));
        var device = document.getElementById('ctl10');
        ScrollToYORReportDevice('ctl10');
        out.push('device=' + (c.scrollTop == device.offsetTop && c.scrollTop > 0));
        var rows = device.getElementsByTagName('tr'), row = null;
        for (var i = 0; i < rows.length; i++) { if (rows[i].id == 'Cache Status') { row = rows[i]; break; } }
        ScrollToYORReportDeviceSection('ctl10', 'Cache Status');
        out.push('section=' + (row != null && c.scrollTop == device.offsetTop + row.offsetTop && row.offsetTop > 0));
        ScrollToYORReportDevice('no such device');
        out.push('unknown=' + (c.scrollTop == device.offsetTop + row.offsetTop));
        ScrollToYORReportDeviceSection('ctl10', 'no such section');
        out.push('unknownSection=' + (c.scrollTop == device.offsetTop + row.offsetTop));
        ScrollToYORReportTop();
        out.push('top=' + c.scrollTop);
        AddFilterToIcon('statusIcon0', 'icon.gif', 12, 12, 'icon', 'i0');
        out.push('icon=' + document.getElementsByTagName('img').length);
    )")));
    EXPECT_EQ(probe(load),
              "size=true;scrollable=true;device=true;section=true;unknown=true;unknownSection=true;top=0;icon=0");
}

// A solid-state drive of the wear report: its wear-gauge values and its drive values.
struct WearDrive {
    std::string id;
    std::vector<std::pair<std::string, std::string>> gauge;
    std::vector<std::pair<std::string, std::string>> info;
};

void addValues(const PropertyPtr& device, const char* structure,
               const std::vector<std::pair<std::string, std::string>>& values)
{
    // The section is created even when the list of values is empty.
    const PropertyPtr group = node("MetaStructure", {{"id", structure}}, device);
    for (const auto& [id, value] : values) {
        node("MetaProperty", {{"id", id}, {"value", value}}, group);
    }
}

// The JSON wear report of one array controller holding the drives, as the renderer writes it.
std::string wearReportJson(const std::vector<WearDrive>& drives)
{
    const PropertyPtr root = QVYUDCOMMON::PropertyFactory::GetRoot(Common::string("VantisSSDWearGaugeReport"));
    node("MetaProperty", {{"id", "Time Generated"}, {"value", "Monday May 04, 2026 3:07:09PM"}}, root);
    node("MetaProperty", {{"id", "Diagnostic Module Version"}, {"value", "8.0.4"}}, root);
    // The page banner shows this version and not the module version above.
    node("MetaProperty", {{"id", "YOR Version"}, {"value", "3.1.7"}}, root);
    const PropertyPtr controller =
        node("Device", {{"id", "ctl1"}, {"marketingName", "Vantis P400 in slot 1"}, {"deviceType", "ArrayController"}},
             root);
    addValues(controller, "Identify Controller", {{"Even More Controller Flags", "0x4000"}});
    for (const WearDrive& drive : drives) {
        const PropertyPtr device =
            node("Device",
                 {{"id", drive.id}, {"marketingName", "Physical Drive " + drive.id}, {"deviceType", "PhysicalDrive"}},
                 controller);
        addValues(device, "VantisSSD Wear Gauge", drive.gauge);
        addValues(device, "Physical Drive Status", drive.info);
    }
    return render(root, REPORT_WEAR_JSON);
}

// Each drive as the page classified and titled it: "level|group|text|title|bar colour".
const char* DRIVE_PROBE = R"(
    for (var i = 0; i < report.drives.length; i++) {
        var d = report.drives[i], row = document.querySelector('[data-drive="' + i + '"] .wearFill');
        out.push(d.id + '=' + d.level + '|' + d.group + '|' + d.text + '|' + d.titleShort + '|' +
                 (row ? row.style.backgroundColor : 'none'));
    }
    out.push('counts=' + report.counts.failed + '/' + report.counts.warning + '/' + report.counts.informational);
    out.push('banner=' + document.getElementById('banner').textContent);
)";

// Splits at the first equals sign, so a value may contain more of them. An entry without one
// becomes a key with an empty value, and a repeated key keeps its last value.
std::map<std::string, std::string> probeEntries(const std::string& text)
{
    std::map<std::string, std::string> entries;
    std::istringstream in(text);
    for (std::string entry; std::getline(in, entry, ';');) {
        const std::size_t equals = entry.find('=');
        entries[entry.substr(0, equals)] = equals == std::string::npos ? "" : entry.substr(equals + 1);
    }
    return entries;
}

const std::string WEAROUT =
    "SSD has reached the maximum rated usage limit for writes (wearout) and should be replaced immediately.";
const std::string DAYS56 =
    "SSD has less than an estimated 56 days before it reaches the maximum usage limit for writes "
    "(wearout) and should be replaced as soon as possible.";
const std::string PERCENT2 =
    "SSD has less than 2% of usage remaining before wearout. It has less than an estimated 56 days "
    "before it reaches the maximum usage limit and should be replaced as soon as possible.";

TEST_F(ReportPagesInBrowser, WearGaugePageClassifiesAndDrawsEveryDrive)
{
    // Level 1 is failed, 2 warning, 3 informational and 4 OK. The wearout flag goes with level 1
    // when the status is FAILED and with level 2 when no status is present. Log Full alone is a
    // warning too, though its text stays OK. Without a utilization the title names no remaining
    // usage and there is no bar.
    struct Case {
        WearDrive drive;
        std::string shown; // level|group|text|title|bar colour
    };
    // Size is the block count times 512 bytes in decimal units: 1000000 blocks give 512 MB,
    // 1953525168 give 1 TB, and no count gives 0 MB. The usage left is 100 minus the utilization,
    // with two decimals in the rows near zero (97.5 leaves 2.50%) and as a whole number in the
    // others (20.7 leaves 79%). Device Type 0x02 makes a SAS drive; the rows without it show SATA.
    const std::vector<Case> cases = {
        {{"worn-failed",
          {{"Status", "FAILED"},
           {"Has Rerav Trip SSD Wearout", "TRUE"},
           {"Utilization", "97.5"},
           {"Supported", "TRUE"}},
          {{"Total Blocks", "1000000"}, {"Device Type", "0x02"}}},
         "1|Failed Status|" + WEAROUT + "|(Usage Remaining: 2.50%) 512 MB SAS SSD|rgb(206, 0, 0)"},
        {{"two-percent-predictive",
          {{"Status", "PREDICTIVE_FAILURE"}, {"Has Utilization Warning", "2PERCENT"}, {"Utilization", "98.5"}},
          {{"Total Blocks", "4000000"}}},
         "2|Warning Status|" + PERCENT2 + "|(Usage Remaining: 1.50%) 2.048 GB SATA SSD|rgb(37, 141, 237)"},
        {{"healthy",
          {{"Status", "OK"}, {"Utilization", "20.7"}, {"Remaining Days Until Wearout", "900"}},
          {{"Total Blocks", "390721968"}}},
         "4|OK Status|OK|(Usage Remaining: 79%) 200 GB SATA SSD|rgb(64, 217, 41)"},
        {{"days-left",
          {{"Status", "OK"},
           {"Has 56 Day Warning", "TRUE"},
           {"Utilization", "50"},
           {"Remaining Days Until Wearout", "40"}},
          {{"Total Blocks", "1953525168"}}},
         "3|Informational Status|" + DAYS56 + "|(Usage Remaining: 50%) 1 TB SATA SSD|rgb(37, 141, 237)"},
        {{"worn-running", {{"Has Rerav Trip SSD Wearout", "TRUE"}, {"Utilization", "100"}}, {}},
         "2|Warning Status|" + WEAROUT + "|(Usage Remaining: 0.00%) 0 MB SATA SSD|rgb(255, 214, 0)"},
        {{"log-full", {{"Log Full", "TRUE"}}, {{"Total Blocks", "585929308"}}},
         "2|Warning Status|OK|300 GB SATA SSD|none"},
    };
    std::vector<WearDrive> drives;
    for (const Case& c : cases) {
        drives.push_back(c.drive);
    }
    // Has to come before open(), since the page fetches this file from its own folder.
    writeFile(folder.file(WEAR_JSON), wearReportJson(drives));
    const PageLoad load =
        open(WEAR_PAGE, replaced(wearGaugeViewerPage(), "</body>", probeScript(DRIVE_PROBE, DRAW_WAIT)));
    const auto shown = probeEntries(probe(load));
    for (const Case& c : cases) {
        ASSERT_TRUE(shown.count(c.drive.id)) << c.drive.id << " not drawn: " << load.dom;
        EXPECT_EQ(shown.at(c.drive.id), c.shown) << c.drive.id;
    }
    // One failed, three warnings and one informational; the healthy drive is in none of the
    // counts.
    EXPECT_EQ(shown.at("counts"), "1/3/1");
    EXPECT_EQ(shown.at("banner"), "QV Kestrune and VantisSSD Wear Gauge UtilityVersion: 3.1.7");
}

} // namespace

namespace {

// Confirms that the browser helper notices script errors, which the other tests rely on when
// open() expects none.
TEST_F(ReportPagesInBrowser, ScriptErrorsOfAPageAreReported)
{
    struct Case {
        const char* label;
        const char* body;
        bool failing;
    };
    // The errors arise at three moments: while the page is parsed, in the load handler, and 200 ms
    // later in a timer. The clean page shows that an ordinary script is not reported.
    const Case cases[] = {
        {"error while the page is read", "<script>undefinedFunction();</script>", true},
        {"error in the load handler", "<script>window.onload = function () { missing.value = 1; };</script>", true},
        {"error in a timer", "<script>setTimeout(function () { throw new Error('late'); }, 200);</script>", true},
        {"clean page", "<script>var fine = 1;</script>", false},
    };
    for (const Case& c : cases) {
        writeFile(folder.file("probe.htm"), std::string("<html><body>") + c.body + "</body></html>");
        // Loads directly, because open() would turn the expected errors into test failures.
        const PageLoad load = browser->load(folder.path(), "probe.htm");
        EXPECT_TRUE(load.finished) << c.label << ": " << load.failure;
        EXPECT_EQ(!load.scriptErrors().empty(), c.failing) << c.label;
    }
}

// Replaces the page's alert by a console message, so that the browser's log shows it.
std::string withLoggedAlerts(const std::string& page)
{
    // Placed right after the head opens, the replacement is set before the scripts that follow it
    // can call alert.
    return replaced(page, "<head>",
                    "<head>\r\n<script>window.alert = function (m) { console.log('alert: ' + m); };</script>");
}

TEST_F(ReportPagesInBrowser, WearGaugePageWithoutItsDataShowsTheRequestAlert)
{
    struct Case {
        const char* label;
        const char* json; // nullptr: no file
    };
    const Case cases[] = {{"no data file", nullptr}, {"data that is not JSON", "{ \"VantisSSDWearGaugeReport\" : "}};
    for (const Case& c : cases) {
        // The first case needs the file to be absent; remove() on a missing file just returns
        // false.
        std::filesystem::remove(folder.file(WEAR_JSON));
        if (c.json) {
            writeFile(folder.file(WEAR_JSON), c.json);
        }
        const PageLoad load = open(WEAR_PAGE, withLoggedAlerts(wearGaugeViewerPage()));
        // A missing file and a truncated JSON text end in the same alert, and the report division
        // stays empty.
        EXPECT_TRUE(load.consoleHas("alert: An error has occured making the request")) << c.label;
        EXPECT_NE(load.dom.find("<div id=\"VantisSSDWearGaugeReport\"></div>"), std::string::npos) << c.label;
    }
}

TEST_F(ReportPagesInBrowser, WearGaugePageShowsDetailsSummaryAndViews)
{
    // The first drive has hexadecimal fields: the PHY count 0x0a is shown as 10 and the
    // temperature 0x1f as 31, while the carrier versions stay as written. Box and bay 0x00 show as
    // not applicable, and a maximum temperature of 0xff and a hint of None are left out. The
    // second drive has neither block count nor type, so it is listed as a 0 MB SATA drive, with
    // box 0x0c as 12 and bay 0x11 as 17.
    const std::vector<WearDrive> drives = {
        {"auth",
         {{"Status", "OK"},
          {"Supported", "TRUE"},
          {"Utilization", "10.25"},
          {"Power On Hours", "1200"},
          {"Remaining Days Until Wearout", "3000"}},
         {{"Total Blocks", "390721968"},
          {"Device Type", "0x02"},
          {"Drive Model", "QV MO0200"},
          {"PHY Count", "0x0a"},
          {"Current Temperature", "0x1f"},
          {"Maximum Temperature", "0xff"},
          {"Physical Port", "1I"},
          {"Physical Box", "0x00"},
          {"Physical Bay", "0x00"},
          {"Location Hint", "None"},
          {"Vantis Carrier Authentication", "0x01"},
          {"Drive Authentication", "0x80"},
          {"Vantis Carrier Application Version", "0x0a"},
          {"Vantis Carrier Bootloader Version", "0x04"}}},
        {"worn",
         {{"Status", "FAILED"}, {"Has Rerav Trip SSD Wearout", "TRUE"}, {"Supported", "TRUE"}, {"Utilization", "100"}},
         {{"Physical Port", "2I"}, {"Physical Box", "0x0c"}, {"Physical Bay", "0x11"}}},
    };
    writeFile(folder.file(WEAR_JSON), wearReportJson(drives));
    // The same element shows the details and then the summary, so its text is taken after each
    // call. Setting a control's value by script fires no change event, hence the direct call to
    // changeView().
    const char* script = R"(
        var details = document.getElementById('wearDetails');
        selectDrive(0);
        out.push('detail=' + details.textContent);
        showSummary();
        out.push('summary=' + details.textContent);
        document.getElementById('groupBy').value = 'Status';
        document.getElementById('filterBy').value = 'Hide OK';
        changeView();
        var groups = document.querySelectorAll('.groupTitle'), names = [];
        for (var i = 0; i < groups.length; i++) names.push(groups[i].textContent);
        out.push('groups=' + names.join(',') + ',' + document.querySelectorAll('.driveRow').length);
    )";
    const PageLoad load =
        open(WEAR_PAGE, replaced(wearGaugeViewerPage(), "</body>", probeScript(script, DRAW_WAIT)));
    const auto shown = probeEntries(probe(load));
    ASSERT_TRUE(shown.count("detail")) << load.dom;
    const std::string& detail = shown.at("detail");
    // The text content joins cells without a separator, so label and value run together here. A
    // utilization of 10.25 leaves 89.75, shown as 89%, so the figure is cut and not rounded. The
    // escape for the degree sign takes exactly four digits, which keeps the C after it a letter.
    for (const char* row :
         {"SSD Wear StatusOK", "Power On Hours1200", "Estimated Life Remaining Based On Workload To Date3000 day(s)",
          "Usage Remaining89%", "SSD Utilization10.25%", "Physical Drive StatusOK", "Size200 GB",
          "Drive TypeSolid State SAS Drive", "ModelQV MO0200", "PHY Count10", "Current Temperature31\u00B0C",
          "Drive Authentication StatusOK", "Drive Carrier Authentication StatusOK",
          "Vantis Carrier Application Version0x0a", "Vantis Carrier Bootloader Version0x04", "Box0 (Not Applicable)",
          "Bay0 (Not Applicable)"}) {
        EXPECT_NE(detail.find(row), std::string::npos) << row << " missing from " << detail;
    }
    for (const char* absent : {"Maximum Temperature", "Location Hint"}) {
        EXPECT_EQ(detail.find(absent), std::string::npos) << absent << " shown in " << detail;
    }
    const std::string& summary = shown.at("summary");
    // Two drives in all, both counted as Vantis drives; one is SAS by its Device Type and the
    // other is worn out.
    for (const char* row :
         {"VantisSSD Wear Gauge Summary", "Total Solid State Drives with Wearout Status1",
          "Total Vantis Solid State Drives2", "Total Non Vantis Solid State Drives0", "Total Solid State SAS Drives1",
          "Total Solid State Drives2", "Solid State Drives with Wearout Status",
          "(Usage Remaining: 0.00%) 0 MB SATA SSD on Vantis P400 in slot 1 at Port 2I : Box 12 : Bay 17",
          "Vantis P400 in slot 1"}) {
        EXPECT_NE(summary.find(row), std::string::npos) << row << " missing from " << summary;
    }
    EXPECT_EQ(summary.find("Less Than 2% Usage Remaining"), std::string::npos) << summary;
    // Hiding OK leaves the worn drive alone: one group title, followed by the number of rows.
    EXPECT_EQ(shown.at("groups"), "Failed Status,1");
}

} // namespace

namespace {

TEST_F(ReportPagesInBrowser, WearGaugePageFindsDrivesOfOtherControllersThroughTheirEnclosures)
{
    const PropertyPtr root = QVYUDCOMMON::PropertyFactory::GetRoot(Common::string("VantisSSDWearGaugeReport"));
    // With both versions in the report, the banner shows this one and not YOR Version.
    node("MetaProperty", {{"id", "ZAM Version"}, {"value", "9.9"}}, root);
    node("MetaProperty", {{"id", "YOR Version"}, {"value", "3.1.7"}}, root);
    const PropertyPtr controller = node(
        "Device", {{"id", "hba1"}, {"marketingName", "Other HBA in slot 3"}, {"deviceType", "NonVantisController"}},
        root);
    const PropertyPtr enclosure =
        node("Device", {{"id", "hba1,box1"}, {"marketingName", "Box 1"}, {"deviceType", "StorageEnclosure"}},
             controller);
    // Sits two levels below the controller, inside an enclosure, so the page has to search nested
    // devices. The title still names the controller and not the enclosure.
    const PropertyPtr drive = node("Device",
                                   {{"id", "hba1,box1,d1"},
                                    {"marketingName", "120 GB Non Vantis Solid State SAS Drive (SN: SN-77)"},
                                    {"deviceType", "NonVantisPhysicalDrive"}},
                                   enclosure);
    // There is no Supported value here, so the details say Not Supported and hide the wear
    // figures, although the title still gives 60% from the utilization of 40.
    addValues(drive, "VantisSSD Wear Gauge", {{"Status", "OK"}, {"Utilization", "40"}});
    // SAS comes from the Interface text here, as no Device Type is given. 234441648 blocks of 512
    // bytes are about 120 GB, a size the marketing name already contains.
    addValues(drive, "Physical Drive Info",
              {{"Interface", "SAS_SSD"}, {"Total Blocks", "234441648"}, {"Serial Number", "SN-77"}});
    writeFile(folder.file(WEAR_JSON), render(root, REPORT_WEAR_JSON));
    const char* script = R"(
        var d = report.drives[0];
        out.push('drives=' + report.drives.length);
        out.push('title=' + d.title);
        out.push('banner=' + document.getElementById('banner').textContent);
        selectDrive(0);
        out.push('detail=' + document.getElementById('wearDetails').textContent);
        showSummary();
        out.push('summary=' + document.getElementById('wearDetails').textContent);
    )";
    const PageLoad load =
        open(WEAR_PAGE, replaced(wearGaugeViewerPage(), "</body>", probeScript(script, DRAW_WAIT)));
    const auto shown = probeEntries(probe(load));
    ASSERT_TRUE(shown.count("drives")) << load.dom;
    EXPECT_EQ(shown.at("drives"), "1");
    EXPECT_EQ(shown.at("title"), "(Usage Remaining: 60%) 120 GB Non Vantis SAS SSD (SN: SN-77) on Other HBA in slot 3")
        << "the marketing name carries the size once";
    EXPECT_EQ(shown.at("banner"), "QV Kestrune and VantisSSD Wear Gauge UtilityVersion: 9.9");
    for (const char* row : {"SSD Wear StatusNot Supported", "Drive TypeSolid State SAS Drive", "Serial NumberSN-77"}) {
        EXPECT_NE(shown.at("detail").find(row), std::string::npos) << row << " missing from " << shown.at("detail");
    }
    EXPECT_EQ(shown.at("detail").find("Usage Remaining60%"), std::string::npos)
        << "an unsupported drive shows wear values";
    for (const char* row : {"Total Vantis Solid State Drives0", "Total Non Vantis Solid State Drives1",
                            "Non Vantis Controllers", "Other HBA in slot 3"}) {
        EXPECT_NE(shown.at("summary").find(row), std::string::npos) << row << " missing from " << shown.at("summary");
    }
}

} // namespace
