/*
 * Renders a diagnostic report as a job, on the caller's thread or a background one, and packs the
 * results into a zip. GenerateReport gathers the settings and RunJob works through them: device
 * filter, primary rendering, archive, optional compression, callback. Later renderings reuse the
 * report tree that the job's first one built, so their order matters. Progress and flags sit
 * behind one process-wide mutex shared by the job and its poller. The archive stays open after the
 * job until FinishArchive, WriteReport or the destructor closes it, and only then can GetProblems
 * read it back.
 */
#include "diagnostics/report/ReportJob.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "common/Adler32Checksum.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceFinder.h"
#include "diagnostics/report/ReportGenerator.h"
#include "diagnostics/report/ReportViewerPages.h"
#include "diagnostics/report/ReportVocabulary.h"
#include "diagnostics/report/SerialOutputLogs.h"
#include "diagnostics/report/TextReplacingStream.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace QVYUDCOMMON {

namespace {

namespace Vocabulary = ReportVocabulary;
namespace Storage = Interface::StorageMod;

// Entry names inside the zip. The same names go into the checksum lines and into the list that
// GetProblems compares with the written archive.
constexpr char ENTRY_XML[] = "YORReport.xml";
constexpr char ENTRY_TEXT[] = "YORReport.txt";
constexpr char ENTRY_PAGE[] = "YORReport.htm";
constexpr char ENTRY_WEAR_TEXT[] = "VantisSSDWearGaugeReport.txt";
constexpr char ENTRY_WEAR_PAGE[] = "VantisSSDWearGaugeReport.htm";
constexpr char ENTRY_WEAR_JSON[] = "VantisSSDWearGaugeReport.json";
constexpr char ENTRY_CHECKSUM[] = "report.checksum";
// The viewer page's sentence about a save button, which the archived page has no use for.
constexpr char SAVE_BUTTON_SENTENCE[] = "by clicking on the \"Save Report\" button below";
constexpr char SAVE_BUTTON_REPLACEMENT[] = "in YORReport.xml";

constexpr char PROBLEM_ARCHIVE_NOT_OPENED[] = "The report archive could not be created";
// FinishArchive looks for this exact text among the recorded problems to learn whether closing
// failed, so both places must keep using the constant.
constexpr char PROBLEM_ARCHIVE_NOT_CLOSED[] = "The report archive could not be finished";
constexpr char PROBLEM_ARCHIVE_UNREADABLE[] = "The report archive could not be read back";
// This text and the next end in a blank because an entry name or a path is appended to them.
constexpr char PROBLEM_ENTRY_MISSING[] = "The report archive lacks the entry ";
constexpr char PROBLEM_LOG_UNREADABLE[] = "Could not read the serial-output log ";

// The wear kinds get their own set of archive entries and, unless a single rendering is asked for,
// no primary rendering.
bool isWearKind(int kind) { return kind == Vocabulary::REPORT_WEAR_TEXT || kind == Vocabulary::REPORT_WEAR_JSON; }

bool isTopLevelType(const Common::string& type)
{
    return type == Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER ||
           type == Storage::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM ||
           type == Storage::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER ||
           type == Storage::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER;
}

// The unique identifiers of the top-level devices below the diagnostic root, joined by ",".
std::string allTopLevelDevices()
{
    const DevicePtr root = CYUDModRoot::GetModRootForDiags();
    std::string filter;
    if (!root) {
        return filter;
    }
    for (auto child = root->BeginChild(); child != root->EndChild(); ++child) {
        // Only direct children of the root are looked at, and those of other types are left out of
        // the filter.
        if (!isTopLevelType((*child)->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_TYPE))) {
            continue;
        }
        // The comma goes in front of the second and later identifiers, so two devices give "A,B"
        // with no trailing comma. No root or no matching child gives an empty string.
        if (!filter.empty()) {
            filter += ",";
        }
        filter += (*child)->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str();
    }
    return filter;
}

} // namespace

std::mutex& reportMutex()
{
    // A function-local static is built on first use, and the language makes that initialisation
    // thread-safe. The mutex is not recursive, so code that holds it must not call Problem,
    // UpdateProgress or GetStatusText.
    static std::mutex mutex;
    return mutex;
}

YORReportHelper::~YORReportHelper()
{
    // The job thread uses this object through its captured pointer, so it has to end before the
    // archive is closed and the members go away.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    CloseArchive();
}

// Called from the thread that renders. The values are stored under one lock, so a poller sees
// numbers that belong together, and the return value is the not-cancelled flag read under that
// same lock.
bool YORReportHelper::UpdateProgress(int topLevelDevices, int controllerDevicesProcessed, int controllerDevicesTotal,
                                     const std::string& topLevelDevice, int devicesProcessed, int devicesTotal,
                                     const std::string& device)
{
    const std::lock_guard<std::mutex> hold(reportMutex());
    numTopLevelDevices = topLevelDevices;
    numControllerDevicesProcessed = controllerDevicesProcessed;
    numControllerDevicesTotal = controllerDevicesTotal;
    currentTopLevelDevice = topLevelDevice;
    numDevicesProcessed = devicesProcessed;
    numDevicesTotal = devicesTotal;
    currentDevice = device;
    return notCancelled;
}

Common::OutputStream& YORReportHelper::GetStatusText(Common::OutputStream& stream)
{
    const std::lock_guard<std::mutex> hold(reportMutex());
    std::string text = std::string("isYORReportDone=") + (done ? "true;" : "false;");
    text += std::string("isYORReportCancelled=") + (notCancelled ? "false;" : "true;");
    // The progress numbers appear only while the job is not done; afterwards the written flag
    // takes their place. A running job's text starts like
    // "isYORReportDone=false;isYORReportCancelled=false;numTopLevelDevices=2;".
    if (done) {
        text += std::string("isYORReportWritten=") + (written ? "true" : "false") + ";";
    } else {
        auto number = [](int value) { return std::to_string(value); };
        text += "numTopLevelDevices=" + number(numTopLevelDevices) + ";";
        text += "numControllerDevicesProcessed=" + number(numControllerDevicesProcessed) + ";";
        text += "numControllerDevicesTotal=" + number(numControllerDevicesTotal) + ";";
        text += "currentTopLevelDevice=\"" + currentTopLevelDevice + "\";";
        text += "numDevicesProcessed=" + number(numDevicesProcessed) + ";";
        text += "numDevicesTotal=" + number(numDevicesTotal) + ";";
        text += "currentDevice=\"" + currentDevice + "\";";
    }
    stream.write(text.data(), text.size());
    return stream;
}

void YORReportHelper::GenerateReport(int kind, const std::string& deviceFilter, bool compressSingle,
                                     const std::string& appLabel, const std::string& appVersion, bool buildArchive,
                                     bool async, Callback callback, void* callbackArg, const std::string& reserved,
                                     bool singleRendering)
{
    {
        const std::lock_guard<std::mutex> hold(reportMutex());
        // An async request during a running job is dropped: its callback is not called, and the
        // list set by ReportAloneNext stays for the next job that is accepted.
        if (async && running) {
            return;
        }
        done = false;
        written = false;
        if (async) {
            // Set here and not only in RunJob, so that a second async call is turned away even
            // before the new thread has started.
            running = true;
        }
    }
    // A finished job thread is joined before the next job starts.
    if (m_thread.joinable()) {
        // The join happens outside the lock because the job thread takes the same mutex before it
        // ends; joining while holding it would deadlock.
        m_thread.join();
    }
    const ReportJob job{kind,     callback,        callbackArg, deviceFilter, compressSingle, buildArchive,
                        reserved, singleRendering, appLabel,    appVersion,   m_aloneNext};
    // The list serves one job. The job holds its own copy, so clearing the member does not affect
    // it.
    m_aloneNext.clear();
    if (async) {
        // The job is captured by value, since the local one is gone when this function returns
        // while the thread still runs.
        m_thread = std::thread([this, job] { RunJob(job); });
        return;
    }
    RunJob(job);
}

void YORReportHelper::ReportAloneNext(const std::string& uniqueIds) { m_aloneNext = uniqueIds; }

void YORReportHelper::RunJob(const ReportJob& job)
{
    // An empty device filter means all top-level devices. The result can still be empty when there
    // is no root or no matching child, and AddSerialOutputLogs then does nothing.
    const std::string filter = job.deviceFilter.empty() ? allTopLevelDevices() : job.deviceFilter;
    {
        const std::lock_guard<std::mutex> hold(reportMutex());
        running = true;
        numTopLevelDevices = 0;
        numDevicesProcessed = 0;
        numDevicesTotal = 0;
        notCancelled = true;
        report.clear();
        // GetTextReport returns an empty string from here until BuildArchive has made the text
        // entry of this job.
        textReport = false;
    }
    CYORGen generator(job.appLabel, job.appVersion);
    generator.ReportAlone(job.aloneDevices);
    // A wear job without single rendering skips the primary one; its tree is then built by the
    // first entry in BuildArchive.
    if (job.singleRendering || !isWearKind(job.kind)) {
        // Rendered into a local without holding the lock, because the generator reports progress
        // through UpdateProgress, which takes the same mutex. Only the swap needs the lock.
        RenderedText primary;
        generator.BuildReport(job.kind, this, false, true, filter, primary);
        const std::lock_guard<std::mutex> hold(reportMutex());
        report.swap(primary);
        done = true;
    }
    if (job.buildArchive) {
        BuildArchive(generator, job, filter);
    }
    if (!job.singleRendering) {
        const std::lock_guard<std::mutex> hold(reportMutex());
        done = true;
    } else if (job.compressSingle) {
        // Must follow BuildArchive, because the viewer page embeds the primary rendering as plain
        // text and this call replaces it with zip bytes.
        CompressSingle(job);
    }
    {
        const std::lock_guard<std::mutex> hold(reportMutex());
        running = false;
    }
    if (job.callback != nullptr) {
        // Runs on the job's own thread for an async job, otherwise on the caller's. From an async
        // job it must not start another job or destroy this object, since both would join the
        // thread it is running on.
        job.callback(job.callbackArg);
    }
}

void YORReportHelper::OpenArchive()
{
    // Closing comes first: it may still write through the previous job's file object, and a
    // problem it records belongs to that job and is cleared with the rest.
    CloseArchive();
    m_entryNames.clear();
    m_problems.clear();
    m_archiveFile.reset();
    // A negative descriptor selects the archive in memory.
    if (m_nextArchiveDescriptor < 0) {
        archiveHandle = Common::Compression::openZip(archive);
    } else {
        // Drops the bytes of an earlier archive in memory, so that WriteReport does not hand them
        // out for a job whose archive went to a file.
        archive.clear();
        m_archiveFile = std::make_unique<Common::Compression::ZipDescriptorFile>(m_nextArchiveDescriptor);
        // The descriptor is used up, so a following job goes to memory again unless
        // WriteNextArchiveInto is called once more.
        m_nextArchiveDescriptor = -1;
        archiveHandle = Common::Compression::openZip(*m_archiveFile);
    }
    if (archiveHandle == nullptr) {
        Problem(PROBLEM_ARCHIVE_NOT_OPENED);
    }
}

void YORReportHelper::BuildArchive(CYORGen& generator, const ReportJob& job, const std::string& filter)
{
    OpenArchive();
    std::string checksums;
    if (isWearKind(job.kind)) {
        // With single rendering the primary one has already built the tree, so it is reused
        // without progress. Otherwise this is the job's first rendering: it builds the tree and
        // reports progress.
        AddRendering(ENTRY_WEAR_TEXT, generator, Vocabulary::REPORT_WEAR_TEXT, job.singleRendering ? nullptr : this,
                     job.singleRendering, filter, checksums);
        AddEntry(ENTRY_WEAR_PAGE, wearGaugeViewerPage(), checksums);
        AddRendering(ENTRY_WEAR_JSON, generator, Vocabulary::REPORT_WEAR_JSON, nullptr, true, filter, checksums);
    } else {
        AddRendering(ENTRY_TEXT, generator, Vocabulary::REPORT_TEXT, nullptr, true, filter, checksums);
        {
            const std::lock_guard<std::mutex> hold(reportMutex());
            // From here the tree can serve GetTextReport, which is why the text itself is not
            // kept.
            textReport = true;
        }
        AddRendering(ENTRY_XML, generator, Vocabulary::REPORT_XML, nullptr, true, filter, checksums);
        AddSerialOutputLogs(filter, checksums);
        AddViewerPage(checksums);
    }
    // Added last, when the lines of the other entries are complete. The checksum entry has no line
    // for itself, but its name is kept so that GetProblems checks for it too.
    if (archiveHandle != nullptr) {
        Common::Compression::addFile(archiveHandle, ENTRY_CHECKSUM, checksums.data(), checksums.size());
        m_entryNames.push_back(ENTRY_CHECKSUM);
    }
}

void YORReportHelper::AddEntry(const std::string& name, const std::string& data, std::string& checksums)
{
    Common::Compression::ZipEntryStream entry(archiveHandle, name.c_str());
    entry.write(data.data(), data.size());
    FinishEntry(name, entry, checksums);
}

void YORReportHelper::AddRendering(const std::string& name, CYORGen& generator, int kind, YORStateReporter* progress,
                                   bool reuseTree, const std::string& filter, std::string& checksums)
{
    Common::Compression::ZipEntryStream entry(archiveHandle, name.c_str());
    generator.BuildReport(kind, progress, reuseTree, true, filter, entry);
    FinishEntry(name, entry, checksums);
}

void YORReportHelper::FinishEntry(const std::string& name, Common::Compression::ZipEntryStream& entry,
                                  std::string& checksums)
{
    // The entry is closed before its length and checksum are taken, so that both cover the
    // finished entry.
    entry.close();
    // Without an open archive no name is kept. The list then stays empty, and GetProblems returns
    // the recorded problems without trying to read anything back.
    if (archiveHandle != nullptr) {
        m_entryNames.push_back(name);
    }
    checksums += MakeChecksumLine(name, static_cast<std::uint32_t>(entry.length()), entry.checksum());
}

// The viewer page with the primary rendering in place of its marker and without the sentence
// about a save button, which the archived page has no use for; written as it is put together.
void YORReportHelper::AddViewerPage(std::string& checksums)
{
    Common::Compression::ZipEntryStream entry(archiveHandle, ENTRY_PAGE);
    // Everything written to the page passes through the replacement before it reaches the entry.
    TextReplacingStream page(entry, SAVE_BUTTON_SENTENCE, SAVE_BUTTON_REPLACEMENT);
    const std::string& shell = reportViewerPage();
    const std::size_t marker = shell.find(DIAG_HTML_OUTPUT_MARKER);
    // Without a marker the shell is written whole and the rendering is left out. Otherwise the
    // page is the shell up to the marker, the rendering, then the shell after the marker.
    if (marker == std::string::npos) {
        page.write(shell.data(), shell.size());
    } else {
        const std::size_t after = marker + std::char_traits<char>::length(DIAG_HTML_OUTPUT_MARKER);
        page.write(shell.data(), marker);
        report.writeTo(page);
        page.write(shell.data() + after, shell.size() - after);
    }
    // The page writes into the entry, so it is closed first; FinishEntry then closes the entry and
    // takes its length and checksum.
    page.close();
    FinishEntry(ENTRY_PAGE, entry, checksums);
}

void YORReportHelper::AddSerialOutputLogs(const std::string& filter, std::string& checksums)
{
    bool goOn = !filter.empty();
    std::string list = filter;
    while (goOn) {
        std::string id;
        // Updates the loop flag before anything can skip the rest of the round, so a device
        // without logs cannot keep the loop going.
        TakeNextId(goOn, list, id);
        std::string directory;
        std::string name;
        std::string oldName;
        if (!FindSerialOutputFiles(id, directory, name, oldName)) {
            continue;
        }
        for (const std::string& logName : {name, oldName}) {
            const std::string path = directory + "/" + logName;
            std::string contents;
            const SerialOutputLogs::ReadResult result = SerialOutputLogs::readWholeFile(path, contents);
            if (result == SerialOutputLogs::ReadResult::read) {
                AddEntry(logName, contents, checksums);
            } else if (result == SerialOutputLogs::ReadResult::failed) {
                // Only a failed read is recorded as a problem. Any result other than read or
                // failed skips the log silently.
                Problem(PROBLEM_LOG_UNREADABLE + path);
            }
        }
    }
}

void YORReportHelper::CompressSingle(const ReportJob& job)
{
    const char* name = job.kind == Vocabulary::REPORT_XML_COMPACT || job.kind == Vocabulary::REPORT_XML ? ENTRY_XML
                       : job.kind == Vocabulary::REPORT_HTML                                          ? ENTRY_PAGE
                                                                                                      : ENTRY_WEAR_JSON;
    Common::Compression::ZipInMemoryFile single;
    zipFile zip = Common::Compression::openZip(single);
    if (zip == nullptr) {
        Problem(PROBLEM_ARCHIVE_NOT_OPENED);
        // The report keeps its uncompressed bytes when the zip cannot be opened.
        return;
    }
    Common::Compression::ZipEntryStream entry(zip, name);
    report.writeTo(entry);
    entry.close();
    // Closing writes the zip's central directory, so the bytes may be fetched only after it.
    Common::Compression::closeZip(zip);
    std::string bytes;
    single.getContents(bytes);
    // The zip is built outside the lock, and only the exchange of the report's contents is
    // guarded.
    const std::lock_guard<std::mutex> hold(reportMutex());
    report.clear();
    report.write(bytes.data(), bytes.size());
}

void YORReportHelper::CloseArchive()
{
    if (archiveHandle != nullptr) {
        if (!Common::Compression::closeZip(archiveHandle)) {
            Problem(PROBLEM_ARCHIVE_NOT_CLOSED);
        }
        // Cleared even when closing failed, so the handle is not closed twice and later calls do
        // nothing.
        archiveHandle = nullptr;
    }
}

void YORReportHelper::Problem(const std::string& text)
{
    // Takes the mutex itself, so callers must not hold it.
    const std::lock_guard<std::mutex> hold(reportMutex());
    m_problems.push_back(text);
}

void YORReportHelper::WriteNextArchiveInto(int descriptor)
{
    m_nextArchiveDescriptor = descriptor;
}

bool YORReportHelper::FinishArchive()
{
    // Comes before the lock because a failed close records its problem through Problem, which
    // takes the same mutex.
    CloseArchive();
    const std::lock_guard<std::mutex> hold(reportMutex());
    return std::find(m_problems.begin(), m_problems.end(), PROBLEM_ARCHIVE_NOT_CLOSED) == m_problems.end() &&
           !(m_archiveFile && m_archiveFile->failed());
}

int YORReportHelper::ArchiveError() const
{
    return m_archiveFile && m_archiveFile->failed() ? m_archiveFile->error() : EIO;
}

Common::OutputStream& YORReportHelper::WriteReport(Common::OutputStream& stream)
{
    // The directory has to be in place before the bytes are copied out. For an archive written to
    // a file, the archive in memory was cleared and nothing is sent.
    CloseArchive();
    std::string bytes;
    archive.getContents(bytes);
    if (!bytes.empty()) {
        stream.write(bytes.data(), bytes.size());
    }
    return stream;
}

std::vector<std::string> YORReportHelper::GetProblems()
{
    std::vector<std::string> problems;
    {
        const std::lock_guard<std::mutex> hold(reportMutex());
        problems = m_problems;
    }
    // Nothing was added, or the archive is still open and has no directory yet. In both cases only
    // the problems recorded so far are returned.
    if (m_entryNames.empty() || archiveHandle != nullptr) {
        return problems;
    }
    // The written archive is read back and must list every entry that was added, in order.
    Common::Compression::ZipInMemoryFile copy(archive);
    unzFile unzip = m_archiveFile ? Common::Compression::openUnzip(*m_archiveFile) : Common::Compression::openUnzip(copy);
    if (unzip == nullptr) {
        problems.push_back(PROBLEM_ARCHIVE_UNREADABLE);
        return problems;
    }
    Common::list<Common::string> names;
    Common::Compression::listFiles(unzip, names);
    Common::Compression::closeUnzip(unzip);
    auto listed = names.begin();
    for (const std::string& expected : m_entryNames) {
        if (listed == names.end() || !(*listed == expected.c_str())) {
            // The position in the archive does not move on a mismatch. With A, B, C expected and
            // A, C listed, A matches, B is reported against C, and C then matches. An unexpected
            // extra entry would make the expected names after it count as missing.
            problems.push_back(PROBLEM_ENTRY_MISSING + expected);
            continue;
        }
        ++listed;
    }
    return problems;
}

Common::OutputStream& YORReportHelper::WriteReportData(Common::OutputStream& stream)
{
    report.writeTo(stream);
    return stream;
}

std::string YORReportHelper::GetTextReport()
{
    {
        const std::lock_guard<std::mutex> hold(reportMutex());
        if (!textReport) {
            return std::string();
        }
    }
    // A fresh generator without labels is enough, because the call asks it to reuse the tree left
    // by the job and passes no progress receiver.
    CYORGen generator((std::string()), std::string());
    return generator.BuildReport(Vocabulary::REPORT_TEXT, nullptr, true, true, std::string());
}

std::string YORReportHelper::Uint32ToHex(std::uint32_t value)
{
    // Eight digits and the terminating zero. The value is written high byte first with leading
    // zeros, so 500 gives "000001F4".
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", (value >> 24) & 0xFFu, (value >> 16) & 0xFFu,
                  (value >> 8) & 0xFFu, value & 0xFFu);
    return text;
}

std::string YORReportHelper::MakeChecksumLine(const std::string& name, const void* data, std::size_t length)
{
    // The length is cut to 32 bits to fit the eight digits; a size of 4 GiB or more wraps around.
    return MakeChecksumLine(name, static_cast<std::uint32_t>(length), Common::Compression::checksum(data, length));
}

std::string YORReportHelper::MakeChecksumLine(const std::string& name, std::uint32_t length, std::uint32_t checksum)
{
    // For the name "a.txt", length 26 and checksum 1 the line is "a.txt:0000001A:00000001;"
    // followed by CR and LF.
    return name + ":" + Uint32ToHex(length) + ":" + Uint32ToHex(checksum) + ";\r\n";
}

// Splits off one identifier per call. "A,B," gives A and leaves "B,", then gives B and clears the
// flag because nothing follows the comma; "A,B" ends the same way through the branch without a
// comma. The list is not shortened on the last call, so callers must go by the flag. An empty list
// yields one empty identifier.
void YORReportHelper::TakeNextId(bool& goOn, std::string& list, std::string& id)
{
    const std::size_t comma = list.find(',');
    if (comma == std::string::npos) {
        id = list;
        goOn = false;
        return;
    }
    id = list.substr(0, comma);
    if (comma + 1 == list.size()) {
        goOn = false;
        return;
    }
    list = list.substr(comma + 1);
}

bool YORReportHelper::FindSerialOutputFiles(const std::string& uniqueId, std::string& directory, std::string& name,
                                            std::string& oldName)
{
    directory.clear();
    const DevicePtr root = CYUDModRoot::GetModRootForDiags();
    if (!root) {
        return false;
    }
    Core::DeviceFinder finder(root);
    // Searches downwards from the diagnostic root for the device with this unique identifier.
    finder.AddCriterion(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID),
                                        Core::AttributeValue(Common::string(std::string_view(uniqueId)))));
    const DevicePtr device = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    if (!device || !device->HasAttribute(Storage::ArrayController::ATTR_NAME_SLOT)) {
        return false;
    }
    const std::string slot = device->GetValueFor(Storage::ArrayController::ATTR_NAME_SLOT).c_str();
    // The slot becomes part of a file name, so anything but a decimal number is refused.
    if (!SerialOutputLogs::isDecimalSlot(slot)) {
        return false;
    }
    // The outputs are filled only on success; on failure the directory is empty and the two names
    // keep what the caller passed in. The older log has the current log's name with a suffix.
    directory = SerialOutputLogs::DIRECTORY;
    name = SerialOutputLogs::NAME_PREFIX + slot;
    oldName = name + SerialOutputLogs::OLD_SUFFIX;
    return true;
}

} // namespace QVYUDCOMMON
