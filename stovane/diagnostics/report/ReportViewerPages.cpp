/*
 * Provides two complete HTML pages as strings: a frame for a finished report fragment, and a
 * wear-gauge page that loads its own data. Both are stored as raw literals, converted to carriage
 * return and line feed on first use, and then kept for the life of the program. The frame is
 * static around a marker. The wear page is driven by its script, which requests a JSON report,
 * flattens the device tree into a list of drives, classifies them and draws the tree and the
 * details from that list.
 */
#include "diagnostics/report/ReportViewerPages.h"

#include <string_view>

namespace QVYUDCOMMON {

namespace {

// The viewer page around the marker; the report's HTML fragment takes the marker's place.
constexpr std::string_view VIEWER_PAGE_HEAD = R"page(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>YOR Report Viewer</title>
<style type="text/css">
html, body { height: 100%; }
body { font-family: Arial, Helvetica, sans-serif; font-size: 70%; margin: 0; padding: 0; overflow: hidden; }
#YOR_CONTAINER_AREA { position: absolute; top: 0; left: 0; overflow: auto; background-color: #FFFFFF; padding: 0; }
table.dataTable { width: 100%; border: 1px solid #8C8C8C; border-collapse: collapse; margin-bottom: 8px; }
table.dataTable td, table.dataTable th { border: 1px solid #C8C8C8; background-color: #F0F0F0; vertical-align: top; padding: 3px; font-size: 100%; }
table.dataTable td.sorted { background-color: #E2E2E2; }
table.dataTable td.rowHighlight, table.dataTable tr.rowHighlight td { background-color: #FFF4C2; }
table.dataTable tr.altRowColor td { background-color: #E6E6E6; }
tr.captionRow th, tr.captionRow td { background-color: #5A5247; color: #FFFFFF; font-weight: bold; text-align: left; }
tr.captionRow a, tr.captionRow a:link, tr.captionRow a:visited { color: #FFFFFF; text-decoration: none; }
table.nestedTable { width: 100%; border-collapse: collapse; }
table.nestedTable td, table.nestedTable th { border: 1px solid #C8C8C8; vertical-align: top; }
.caption { font-weight: bold; font-size: 120%; padding: 4px 0; }
</style>
<script type="text/javascript">
function reportContainer() {
    return document.getElementById("YOR_CONTAINER_AREA");
}
function onLoadHandler() {
    onResizeHandler();
}
function onResizeHandler() {
    var container = reportContainer();
    if (!container || !document.body) {
        return;
    }
    container.style.height = document.body.clientHeight + "px";
    container.style.width = document.body.clientWidth + "px";
}
function ScrollToYORReportTop() {
    var container = reportContainer();
    if (container) {
        container.scrollTop = 0;
    } else {
        window.scrollTo(0, 0);
    }
}
function ScrollToYORReportDevice(id) {
    var element = document.getElementById(id);
    if (!element) {
        return;
    }
    var container = reportContainer();
    if (container) {
        container.scrollTop = element.offsetTop;
    } else {
        window.scrollTo(0, element.offsetTop);
    }
}
function ScrollToYORReportDeviceSection(id, sectionId) {
    var element = document.getElementById(id);
    if (!element) {
        return;
    }
    var rows = element.getElementsByTagName("tr");
    for (var i = 0; i < rows.length; i++) {
        if (rows[i].className == "captionRow" && rows[i].id == sectionId) {
            var container = reportContainer();
            if (container) {
                container.scrollTop = element.offsetTop + rows[i].offsetTop;
            }
            return;
        }
    }
}
function AddFilterToIcon(parentId, iconFileName, iconHeight, iconWidth, iconClass, iconId) {
}
</script>
</head>
<body onload="onLoadHandler()" onresize="onResizeHandler()" scroll="no">
<div id="YOR_CONTAINER_AREA">
)page";
// Closes the container and the page that the head opened, so the two pieces only make valid HTML
// together. The head ends with a line feed and this piece starts with one, which puts the marker
// on a line of its own. The fragment lands inside YOR_CONTAINER_AREA, the only area that scrolls:
// the body hides its overflow, and the resize handler fits the container to the window. The scroll
// functions look up that id, so it must be the same in the markup and in reportContainer.
constexpr std::string_view VIEWER_PAGE_TAIL = R"page(
</div>
</body>
</html>
)page";

// The wear-gauge page: its script fetches the JSON wear report beside it and draws the drives.
constexpr std::string_view WEAR_GAUGE_PAGE = R"page(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>VantisSSD Wear Gauge Report</title>
<style type="text/css">
body { font-family: Arial, Helvetica, sans-serif; font-size: 80%; margin: 0; padding: 0; background-color: #FFFFFF; }
#banner { background-color: #5A5247; color: #FFFFFF; padding: 6px 10px; }
#banner .product { font-size: 150%; font-weight: bold; }
#banner .version { margin-left: 16px; }
#wearLayout { display: flex; width: 100%; }
#wearLeft { min-width: 550px; width: 550px; padding: 6px; box-sizing: border-box; }
#wearSplitter { width: 5px; cursor: col-resize; background-color: #C8C8C8; }
#wearRight { min-width: 300px; flex: 1; padding: 6px; box-sizing: border-box; }
.panel { border: 1px solid #8C8C8C; margin-bottom: 8px; }
.panelTitle { background-color: #5A5247; color: #FFFFFF; font-weight: bold; padding: 4px; }
.panelBody { padding: 4px; }
.groupTitle { font-weight: bold; cursor: pointer; padding: 3px; background-color: #E6E6E6; }
.driveRow { padding: 2px 2px 2px 14px; cursor: pointer; }
.driveRow.selected { background-color: #FFF4C2; }
.wearBar { display: inline-block; width: 100px; height: 10px; border: 1px solid #8C8C8C; background-color: #FFFFFF; vertical-align: middle; margin-right: 6px; }
.wearFill { height: 10px; }
table.detail { border-collapse: collapse; width: 100%; margin-bottom: 8px; }
table.detail th { background-color: #5A5247; color: #FFFFFF; text-align: left; padding: 3px; }
table.detail td { border: 1px solid #C8C8C8; padding: 3px; vertical-align: top; }
.note { font-style: italic; margin: 4px 0; }
a.driveLink { color: #0645AD; cursor: pointer; text-decoration: underline; }
</style>
<script type="text/javascript">
var WEAROUT_TEXT = "SSD has reached the maximum rated usage limit for writes (wearout) and should be replaced immediately.";
var DAYS56_TEXT = "SSD has less than an estimated 56 days before it reaches the maximum usage limit for writes (wearout) and should be replaced as soon as possible.";
function percentText(percent) {
    return "SSD has less than " + percent + " of usage remaining before wearout. It has less than an estimated 56 days before it reaches the maximum usage limit and should be replaced as soon as possible.";
}
var LEVEL_FAILED = 1, LEVEL_WARNING = 2, LEVEL_INFO = 3, LEVEL_OK = 4;
var GROUP_NAMES = { 1: "Failed Status", 2: "Warning Status", 3: "Informational Status", 4: "OK Status" };
var STATUS_TEXTS = {
    "PREDICTIVE_FAILURE": "Predictive Failure", "QUEUED_FOR_ERASE": "Queued For Erase",
    "ERASE_IN_PROGRESS": "Erase In Progress", "ERASE_COMPLETED": "Erase Completed",
    "ERASE_FAILED": "Erase Failed", "ERASE_ABORTED": "Erase Aborted", "REBUILDING": "Rebuilding",
    "FAILED": "Failed", "TRANSIENT_DATA_DRIVE": "Transient Data Drive"
};
var SIZE_TABLE = [
    [[644700, 636508], "330 MB"], [[1091000, 1082808], "550 MB"], [[2051000, 2042808], "1.05 GB"],
    [[4110000], "2.1 GB"], [[8386000, 8380080, 8377808, 8371888], "4.3 GB"], [[17765332, 17765308], "9.1 GB"],
    [[71132960], "36 GB"], [[117210240, 117231408], "60 GB"], [[143374738], "72 GB"], [[195371568], "100 GB"],
    [[234441648], "120 GB"], [[286749488], "146 GB"], [[292968750], "150 GB"], [[312581808], "160 GB"],
    [[390721968], "200 GB"], [[488397168], "250 GB"], [[585937500, 585929308], "300 GB"],
    [[781250000, 781422768], "400 GB"], [[879097968], "450 GB"], [[976773168], "500 GB"],
    [[1172123568], "600 GB"], [[1465149168], "750 GB"], [[1562824368], "800 GB"], [[1953525168], "1 TB"],
    [[3907029168], "2 TB"]
];
var report = { meta: {}, drives: [], vantisControllers: [], otherControllers: [], counts: null };
var view = { groupBy: "Controller", sortBy: "Wear", filterBy: "All", collapsed: {}, selected: -1 };

function escapeText(text) {
    return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
}
function valueMap(list) {
    var values = {};
    if (!Array.isArray(list)) {
        return values;
    }
    for (var i = 0; i < list.length; i++) {
        if (list[i] && list[i].id !== undefined) {
            values[list[i].id] = list[i].value;
        }
    }
    return values;
}
function firstOf(values, names) {
    for (var i = 0; i < names.length; i++) {
        if (values[names[i]] !== undefined) {
            return values[names[i]];
        }
    }
    return undefined;
}
// The number that a value text holds: the array controllers' dumps write hexadecimal texts
// ("0x26"), the other drives' data decimal ones; NaN for a missing or empty text.
function numberOf(text) {
    if (text === undefined || text === null || String(text).trim() === "") {
        return NaN;
    }
    var value = String(text).trim();
    return /^0x[0-9a-f]+$/i.test(value) ? parseInt(value.substr(2), 16) : Number(value);
}
function sizeText(totalBlocks) {
    var count = numberOf(totalBlocks);
    if (isNaN(count)) {
        return "0 MB";
    }
    for (var i = 0; i < SIZE_TABLE.length; i++) {
        if (SIZE_TABLE[i][0].indexOf(count) >= 0) {
            return SIZE_TABLE[i][1];
        }
    }
    var megabytes = count * 512 / 1000000;
    return megabytes >= 1000 ? (megabytes / 1000) + " GB" : megabytes + " MB";
}
function usageRemaining(utilization) {
    if (utilization === undefined || utilization === "") {
        return undefined;
    }
    var used = parseFloat(utilization);
    if (isNaN(used) || used < 0 || used > 100) {
        return undefined;
    }
    return 100 - used;
}
function usageNumberText(remaining) {
    return remaining >= 5 ? String(Math.floor(remaining)) : remaining.toFixed(2);
}
function temperatureText(value) {
    var degrees = Math.floor(numberOf(value));
    if (isNaN(degrees) || degrees <= 0 || degrees == 255) {
        return undefined;
    }
    return degrees + "\u00B0C";
}
function shortInterface(name) {
    return String(name).replace("Solid State SAS Drive", "SAS SSD").replace("Solid State SATA Drive", "SATA SSD");
}
// The carrier's members as the physical drive's dump names them.
var CARRIER_AUTHENTICATION = "Vantis Carrier Authentication";
var CARRIER_VERSIONS = ["Vantis Carrier Application Version", "Vantis Carrier Bootloader Version"];
function authenticationRows(drive) {
    var carrier = drive.info[CARRIER_AUTHENTICATION];
    var rows = [];
    var applicable = !(carrier === undefined || carrier === "" || numberOf(carrier) == 0);
    if (!applicable) {
        rows.push(["Drive Carrier Authentication Status", "Not Applicable"]);
        return rows;
    }
    var driveState = drive.info["Drive Authentication"];
    if (driveState !== undefined) {
        var state = numberOf(driveState);
        var text = state == 0 ? "Failed: Device failed the first authentication test"
                 : state == 1 ? "Failed: Device failed the second authentication test"
                 : state == 0x80 ? "OK" : "Failed: Device failed at least one authentication test";
        rows.push(["Drive Authentication Status", text]);
    }
    var carrierState = numberOf(carrier);
    var carrierText = carrierState == 1 ? "OK" : carrierState == 2 ? "Failed: Communication Error"
                    : "Failed: This is not an authentic QV carrier";
    rows.push(["Drive Carrier Authentication Status", carrierText]);
    if (carrierText == "OK") {
        for (var i = 0; i < CARRIER_VERSIONS.length; i++) {
            rows.push([CARRIER_VERSIONS[i], drive.info[CARRIER_VERSIONS[i]]]);
        }
    }
    return rows;
}

function classifyDrive(drive, counts) {
    var gauge = drive.gauge;
    var wearout = gauge["Has Rerav Trip SSD Wearout"] == "TRUE";
    var status = gauge["Status"];
    drive.level = 0;
    drive.text = "";
    if (status == "FAILED") {
        drive.level = LEVEL_FAILED;
        drive.text = wearout ? WEAROUT_TEXT : status;
        counts.failed++;
    } else if (wearout) {
        drive.level = LEVEL_WARNING;
        drive.text = WEAROUT_TEXT;
        counts.warning++;
    } else {
        if (gauge["Has 56 Day Warning"] == "TRUE") {
            drive.level = LEVEL_INFO;
            drive.text = DAYS56_TEXT;
        }
        var utilizationWarning = gauge["Has Utilization Warning"];
        if (utilizationWarning !== undefined && utilizationWarning != "NONE") {
            drive.level = LEVEL_INFO;
            if (utilizationWarning == "5PERCENT") {
                drive.text = percentText("5%");
            } else if (utilizationWarning == "2PERCENT") {
                drive.text = percentText("2%");
            }
        }
        if (drive.level == LEVEL_INFO) {
            counts.informational++;
        }
    }
    var abnormalStatus = status !== undefined && status != "OK" && status != "FAILED";
    var logFull = gauge["Log Full"] == "TRUE";
    if ((abnormalStatus || logFull) && drive.level != LEVEL_FAILED && drive.level != LEVEL_WARNING) {
        if (drive.level == LEVEL_INFO) {
            counts.informational--;
        }
        counts.warning++;
        drive.level = LEVEL_WARNING;
    }
    if (drive.level == 0) {
        drive.level = LEVEL_OK;
        drive.text = "OK";
    }
    if (drive.text === "") {
        drive.text = "OK";
    }
    drive.group = GROUP_NAMES[drive.level];
    drive.wearoutTripped = wearout;
}

function describeDrive(device, controller) {
    var gauge = valueMap(device.VantisSSDWearGauge);
    var vantisDrive = device.PhysicalDriveStatus !== undefined;
    var info = valueMap(vantisDrive ? device.PhysicalDriveStatus : device.PhysicalDriveInfo);
    var drive = { id: device.id, marketingName: device.marketingName || "", deviceType: device.deviceType,
                  gauge: gauge, info: info, controller: controller };
    drive.remaining = usageRemaining(gauge["Utilization"]);
    var days = parseFloat(gauge["Remaining Days Until Wearout"]);
    drive.days = isNaN(days) ? undefined : days;
    drive.supported = !(gauge["Supported"] === undefined || gauge["Supported"] == "FALSE");
    var sas = device.deviceType == "NonVantisPhysicalDrive" ? info["Interface"] == "SAS_SSD" : info["Device Type"] == "0x02";
    drive.sas = sas;
    drive.interfaceText = sas ? "Solid State SAS Drive" : "Solid State SATA Drive";
    drive.interfaceShort = sas ? "SAS SSD" : "SATA SSD";
    drive.size = sizeText(info["Total Blocks"]);
    drive.statusText = gauge["Status"] === undefined ? undefined
                     : (STATUS_TEXTS[gauge["Status"]] || gauge["Status"]);
    if (info["Physical Box"] !== undefined) {
        drive.port = info["Physical Port"];
        drive.box = numberOf(info["Physical Box"]);
        drive.bay = numberOf(info["Physical Bay"]);
        drive.location = "Port " + drive.port + " : Box " + drive.box + " : Bay " + drive.bay;
    }
    drive.usageText = drive.remaining === undefined ? "" : "(Usage Remaining: " + usageNumberText(drive.remaining) + "%)";
    var usage = drive.usageText ? drive.usageText + " " : "";
    // A drive of another controller is named by its marketing name, which already begins with
    // its size.
    var name = controller && controller.vantis ? drive.size + " " + drive.interfaceShort : shortInterface(drive.marketingName);
    drive.titleShort = usage + name;
    if (controller && controller.marketingName) {
        name += " on " + controller.marketingName;
    }
    if (drive.location) {
        name += " at " + drive.location;
    }
    drive.label = name;
    drive.title = usage + name;
    return drive;
}

function collectDrives(devices, controller) {
    if (!Array.isArray(devices)) {
        return;
    }
    for (var i = 0; i < devices.length; i++) {
        var device = devices[i];
        if (!device) {
            continue;
        }
        var owner = controller;
        if (device.deviceType == "ArrayController" || device.deviceType == "NonVantisController") {
            owner = { id: device.id, marketingName: device.marketingName || "", vantis: device.deviceType == "ArrayController",
                      flags: valueMap(device.IdentifyController)["Even More Controller Flags"] };
            (owner.vantis ? report.vantisControllers : report.otherControllers).push(owner.marketingName);
        }
        if (device.VantisSSDWearGauge !== undefined) {
            report.drives.push(describeDrive(device, owner));
        } else {
            collectDrives(device.DeviceList, owner);
        }
    }
}

function loadReport(data) {
    var root = data && data.VantisSSDWearGaugeReport ? data.VantisSSDWearGaugeReport : {};
    report.meta = valueMap(root.MetaPropertyList);
    report.drives = [];
    report.vantisControllers = [];
    report.otherControllers = [];
    collectDrives(root.DeviceList, null);
    report.counts = { failed: 0, warning: 0, informational: 0 };
    for (var i = 0; i < report.drives.length; i++) {
        report.drives[i].index = i;
        classifyDrive(report.drives[i], report.counts);
    }
}

function wearBar(drive) {
    if (drive.remaining === undefined) {
        return "";
    }
    var colour = "#40D929";
    if (drive.wearoutTripped) {
        colour = drive.level == LEVEL_FAILED ? "#CE0000" : "#FFD600";
    } else if (drive.remaining <= 5 || (drive.days !== undefined && drive.days <= 56)) {
        colour = "#258DED";
    }
    var width = Math.max(1, Math.round(drive.remaining));
    return "<span class=\"wearBar\"><div class=\"wearFill\" style=\"width:" + width + "px;background-color:" + colour + ";\"></div></span>";
}
function compareOptional(a, b) {
    if (a === undefined && b === undefined) return 0;
    if (a === undefined) return 1;
    if (b === undefined) return -1;
    return a - b;
}
function sortedDrives() {
    var drives = report.drives.slice();
    drives.sort(function (a, b) {
        if (a.level != b.level) return a.level - b.level;
        if (view.sortBy == "Days Left") return compareOptional(a.days, b.days);
        if (view.sortBy == "Drive Type") return a.interfaceText < b.interfaceText ? -1 : a.interfaceText > b.interfaceText ? 1 : 0;
        return compareOptional(a.remaining, b.remaining);
    });
    return drives.filter(function (drive) {
        if (view.filterBy == "Hide OK") return drive.level != LEVEL_OK;
        if (view.filterBy == "VantisSSD") return drive.supported;
        return true;
    });
}
function driveGroups() {
    var drives = sortedDrives();
    var groups = [];
    var byName = {};
    if (view.groupBy == "Status") {
        for (var level = LEVEL_FAILED; level <= LEVEL_OK; level++) {
            if (level == LEVEL_OK && view.filterBy == "Hide OK") continue;
            byName[GROUP_NAMES[level]] = { name: GROUP_NAMES[level], drives: [] };
            groups.push(byName[GROUP_NAMES[level]]);
        }
    }
    for (var i = 0; i < drives.length; i++) {
        var name = view.groupBy == "Status" ? drives[i].group
                 : (drives[i].controller ? drives[i].controller.marketingName : "");
        if (!byName[name]) {
            byName[name] = { name: name, drives: [] };
            groups.push(byName[name]);
        }
        byName[name].drives.push(drives[i]);
    }
    return groups.filter(function (group) { return group.drives.length > 0; });
}

function drawTree() {
    var html = "";
    var groups = driveGroups();
    for (var g = 0; g < groups.length; g++) {
        var group = groups[g];
        html += "<div class=\"groupTitle\" onclick=\"toggleGroup(" + g + ")\" data-group=\"" + escapeText(group.name) + "\">" + escapeText(group.name) + "</div>";
        if (view.collapsed[group.name]) continue;
        for (var d = 0; d < group.drives.length; d++) {
            var drive = group.drives[d];
            html += "<div class=\"driveRow" + (drive.index == view.selected ? " selected" : "") + "\" data-drive=\"" + drive.index +
                    "\" onclick=\"selectDrive(" + drive.index + ")\">" + wearBar(drive) + escapeText(drive.titleShort) + "</div>";
        }
    }
    document.getElementById("driveTree").innerHTML = html;
    view.groups = groups;
}
function toggleGroup(index) {
    var name = view.groups[index].name;
    view.collapsed[name] = !view.collapsed[name];
    drawTree();
}
function setAllGroups(collapsed) {
    var groups = driveGroups();
    for (var g = 0; g < groups.length; g++) view.collapsed[groups[g].name] = collapsed;
    drawTree();
}
function changeView() {
    view.groupBy = document.getElementById("groupBy").value;
    view.sortBy = document.getElementById("sortBy").value;
    view.filterBy = document.getElementById("filterBy").value;
    drawTree();
}

function detailTable(title, rows) {
    var html = "<table class=\"detail\"><tr><th colspan=\"2\">" + escapeText(title) + "</th></tr>";
    for (var i = 0; i < rows.length; i++) {
        if (rows[i][1] === undefined || rows[i][1] === "") continue;
        html += "<tr><td>" + escapeText(rows[i][0]) + "</td><td>" + escapeText(rows[i][1]) + "</td></tr>";
    }
    return html + "</table>";
}
function statusRows(drive) {
    var logFull = drive.gauge["Log Full"] == "TRUE";
    var wearText = !drive.supported ? "Not Supported"
                 : logFull ? "The VantisSSD Wear Gauge log is full. Wear gauge parameters are not available." : drive.text;
    var rows = [["SSD Wear Status", wearText]];
    if (drive.supported && !logFull) {
        rows.push(["Power On Hours", drive.gauge["Power On Hours"]]);
        rows.push(["Estimated Life Remaining Based On Workload To Date",
                   drive.days === undefined ? undefined : drive.gauge["Remaining Days Until Wearout"] + " day(s)"]);
        rows.push(["Usage Remaining", drive.remaining === undefined ? undefined : usageNumberText(drive.remaining) + "%"]);
        var used = parseFloat(drive.gauge["Utilization"]);
        rows.push(["SSD Utilization", isNaN(used) ? undefined : used.toFixed(2) + "%"]);
    }
    return rows;
}
function physicalRows(drive) {
    var phys = drive.info["PHY Count"];
    var phyCount = phys === undefined ? undefined : parseInt(phys, 16);
    return [["Physical Drive Status", drive.statusText], ["Drive Configuration Type", drive.info["Drive Type"]],
            ["Size", drive.size], ["Drive Type", drive.interfaceText], ["Model", drive.info["Drive Model"]],
            ["Serial Number", firstOf(drive.info, ["Drive Serial Number", "Serial Number"])],
            ["Firmware Revision", firstOf(drive.info, ["Drive Firmware Revision", "Firmware Revision"])],
            ["Current Temperature", temperatureText(drive.info["Current Temperature"])],
            ["Maximum Temperature", temperatureText(drive.info["Maximum Temperature"])],
            ["PHY Count", isNaN(phyCount) ? undefined : String(phyCount)]];
}
function locationRows(drive) {
    if (drive.location === undefined) return [];
    var rows = [["Port", drive.port], ["Box", drive.box == 0 ? "0 (Not Applicable)" : String(drive.box)],
                ["Bay", drive.box == 0 && drive.bay == 0 ? "0 (Not Applicable)" : String(drive.bay)]];
    if (drive.info["Location Hint"] !== undefined && drive.info["Location Hint"] != "None") {
        rows.push(["Location Hint", drive.info["Location Hint"]]);
    }
    return rows;
}
function selectDrive(index) {
    var drive = report.drives[index];
    if (!drive) return;
    view.selected = index;
    drawTree();
    var html = "<div class=\"panelTitle\">" + wearBar(drive) + escapeText(drive.usageText) + " " + escapeText(drive.label) + "</div>";
    html += detailTable("VantisSSD Status", statusRows(drive));
    html += detailTable("Physical Drive", physicalRows(drive));
    var flags = drive.controller ? parseInt(drive.controller.flags, 16) : NaN;
    if (!isNaN(flags) && (flags & 0x4000)) {
        html += detailTable("Physical Drive Authentication", authenticationRows(drive));
    }
    var location = locationRows(drive);
    if (location.length) html += detailTable("Location", location);
    document.getElementById("wearDetails").innerHTML = html;
}
function driveLinks(title, note, drives) {
    if (!drives.length) return "";
    var html = "<div class=\"panelTitle\">" + escapeText(title) + "</div><div class=\"note\">" + escapeText(note) + "</div><ul>";
    for (var i = 0; i < drives.length; i++) {
        html += "<li><a class=\"driveLink\" onclick=\"selectDrive(" + drives[i].index + ")\">" + escapeText(drives[i].title) + "</a></li>";
    }
    return html + "</ul>";
}
function nameTable(title, names) {
    return detailTable(title, names.map(function (name, i) { return [String(i + 1), name]; }));
}
function showSummary() {
    var drives = report.drives;
    var wornOut = drives.filter(function (d) { return d.wearoutTripped; });
    var days56 = drives.filter(function (d) { return d.gauge["Has 56 Day Warning"] == "TRUE"; });
    var under2 = drives.filter(function (d) { return d.gauge["Has Utilization Warning"] == "2PERCENT"; });
    var under5 = drives.filter(function (d) { return d.gauge["Has Utilization Warning"] == "5PERCENT"; });
    var vantis = drives.filter(function (d) { return d.controller && d.controller.vantis; }).length;
    var sas = drives.filter(function (d) { return d.sas; }).length;
    var html = "<div class=\"panelTitle\">VantisSSD Wear Gauge Summary</div>";
    html += detailTable("Summary", [
        ["Total Solid State Drives with Wearout Status", String(wornOut.length)],
        ["Total Vantis Solid State Drives", String(vantis)],
        ["Total Non Vantis Solid State Drives", String(drives.length - vantis)],
        ["Total Solid State SAS Drives", String(sas)],
        ["Total Solid State SATA Drives", String(drives.length - sas)],
        ["Total Solid State Drives", String(drives.length)]]);
    html += driveLinks("Solid State Drives with Wearout Status",
        "Note: The following listed SSDs have reached the maximum rated usage limit for writes (wearout) and should be replaced immediately.", wornOut);
    html += driveLinks("Solid State Drives with Less Than an Estimated 56 Days of Life Remaining",
        "Note: The following listed SSDs have less than an estimated 56 days of life remaining before wearout and should be replaced as soon as possible.", days56);
    html += driveLinks("Solid State Drives with Less Than 2% Usage Remaining",
        "Note: The following listed SSDs have less than 2% usage remaining before wearout.", under2);
    html += driveLinks("Solid State Drives with Less Than 5% Usage Remaining",
        "Note: The following listed SSDs have less than 5% usage remaining before wearout.", under5);
    if (report.vantisControllers.length) html += nameTable("Vantis Controllers", report.vantisControllers);
    if (report.otherControllers.length) html += nameTable("Non Vantis Controllers", report.otherControllers);
    document.getElementById("wearDetails").innerHTML = html;
}

function option(values, chosen) {
    return values.map(function (v) { return "<option" + (v == chosen ? " selected" : "") + ">" + v + "</option>"; }).join("");
}
function drawScreen() {
    var version = firstOf(report.meta, ["ZAM Version", "YOR Version", "ZAM-CLI Version"]);
    document.getElementById("banner").innerHTML = "<span class=\"product\">QV Kestrune and VantisSSD Wear Gauge Utility</span>" +
        "<span class=\"version\">Version: " + escapeText(version === undefined ? "" : version) + "</span>";
    var overall = detailTable("Solid State Drives Overall Status", [
        ["Time Generated", report.meta["Time Generated"]],
        ["Diagnostic Module Version", report.meta["Diagnostic Module Version"]],
        ["REVEVAD Version", report.meta["REVEVAD Version"]]]);
    var html = "<div id=\"wearLayout\"><div id=\"wearLeft\">" +
        "<div class=\"panel\">" + overall + "<div class=\"panelBody\"><a class=\"driveLink\" onclick=\"showSummary()\">View Summary</a></div></div>" +
        "<div class=\"panel\"><div class=\"panelTitle\">Solid State Drives and Devices</div><div class=\"panelBody\">" +
        "Group By <select id=\"groupBy\" onchange=\"changeView()\">" + option(["Controller", "Status"], view.groupBy) + "</select> " +
        "Sort By <select id=\"sortBy\" onchange=\"changeView()\">" + option(["Wear", "Days Left", "Drive Type"], view.sortBy) + "</select> " +
        "Filter By <select id=\"filterBy\" onchange=\"changeView()\">" + option(["All", "Hide OK", "VantisSSD"], view.filterBy) + "</select> " +
        "<button type=\"button\" onclick=\"setAllGroups(false)\">Expand All</button>" +
        "<button type=\"button\" onclick=\"setAllGroups(true)\">Collapse All</button>" +
        "<div id=\"driveTree\"></div></div></div></div>" +
        "<div id=\"wearSplitter\"></div><div id=\"wearRight\" class=\"panel\"><div id=\"wearDetails\"></div></div></div>";
    document.getElementById("VantisSSDWearGaugeReport").innerHTML = html;
    attachSplitter();
    drawTree();
    if (report.drives.length) {
        selectDrive(sortedDrives().length ? sortedDrives()[0].index : 0);
    } else {
        showSummary();
    }
}
function attachSplitter() {
    var splitter = document.getElementById("wearSplitter");
    splitter.onmousedown = function (start) {
        var left = document.getElementById("wearLeft");
        var startX = start.clientX, startWidth = left.offsetWidth;
        document.onmousemove = function (move) {
            var total = document.getElementById("wearLayout").offsetWidth;
            var width = Math.max(550, Math.min(startWidth + move.clientX - startX, total - 300));
            left.style.width = width + "px";
        };
        document.onmouseup = function () { document.onmousemove = null; document.onmouseup = null; };
        return false;
    };
}

function requestReport() {
    var request = new XMLHttpRequest();
    request.open("POST", "VantisSSDWearGaugeReport.json", true);
    if (request.overrideMimeType) {
        request.overrideMimeType("application/json");
    }
    request.onreadystatechange = function () {
        if (request.readyState != 4) return;
        var fromFile = window.location.protocol == "file:";
        if (request.status == 200 || fromFile) {
            var data;
            try {
                data = JSON.parse(request.responseText);
            } catch (e) {
                alert("An error has occured making the request");
                return;
            }
            loadReport(data);
            drawScreen();
        } else {
            alert("An error has occured making the request");
        }
    };
    try {
        request.send(null);
    } catch (e) {
        alert("An error has occured making the request");
    }
}
window.onload = requestReport;
</script>
</head>
<body>
<div id="banner"></div>
<div id="VantisSSDWearGaugeReport"></div>
</body>
</html>
)page";

// The pages are kept with line feeds here and carried with carriage return and line feed.
std::string withCrLf(std::string_view text)
{
    // Expects text with bare line feeds, as the raw literals have. Text that already holds
    // carriage returns would end up with two of them before each line feed.
    std::string converted;
    // Leaves room for one added character per 16, so a text of 1600 characters reserves 1700. This
    // only saves reallocations; a text with shorter lines still converts correctly, because the
    // string grows as needed.
    converted.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // The carriage return goes in before the line feed is copied below, which gives the order
        // CR, LF. All other characters, including the bytes of any UTF-8 sequence, are copied one
        // by one without change.
        if (c == '\n') {
            converted += '\r';
        }
        converted += c;
    }
    return converted;
}

} // namespace

// Returns the frame with the marker still in it. The reference is to a shared constant string, so
// a caller puts its fragment into a copy, and the next report again starts from an untouched page.
// The scroll functions in the head are meant for links inside the fragment: a device is found by
// its element id, and a section by a table row inside that element whose id matches and whose
// class is exactly "captionRow". A caption row that carries a second class is not found.
const std::string& reportViewerPage()
{
    // Built at the first call and only once, even if several threads make that call together, as
    // the language guarantees for a local static. The views are copied into std::string because +
    // does not join a string with a view in C++17. The conversion runs over the joined text,
    // marker included, so the marker survives intact only if it holds no line feed. A fragment put
    // in later is not converted and has to bring its own line ends.
    static const std::string page =
        withCrLf(std::string(VIEWER_PAGE_HEAD) + DIAG_HTML_OUTPUT_MARKER + std::string(VIEWER_PAGE_TAIL));
    // The string lives until the program ends, so the reference may be kept; changing the frame's
    // text needs a new build of the literals, as nothing is read from disk.
    return page;
}

// Returns the wear page ready to be written out; it has no marker, since its data comes from a
// request for "VantisSSDWearGaugeReport.json". That name is relative, so the JSON must lie beside
// the page under exactly this name. Opened from disk, a request does not report status 200, so the
// script accepts any status under "file:" and relies on parsing to notice a missing report.
// collectDrives then descends through DeviceList, handing down the nearest controller as owner; a
// device with wear data becomes a drive, and its own children are not visited.
const std::string& wearGaugeViewerPage()
{
    static const std::string page = withCrLf(WEAR_GAUGE_PAGE);
    // The numbers in those handlers are positions in report.drives, so that list must keep its
    // order once loaded; sorting works on a copy. Status decides first: a failed drive outranks a
    // worn-out one, then come warnings, notices and OK, and the chosen sort only orders drives
    // within a level, with unknown values last. Remaining usage is 100 minus the utilization,
    // ignored outside 0 to 100: "12.3" is shown as 87, but "97.5" as 2.50, because decimals appear
    // only below 5. The bar is at least one pixel wide.
    return page;
}

} // namespace QVYUDCOMMON
