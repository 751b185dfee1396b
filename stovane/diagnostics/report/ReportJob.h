#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/OutputStream.h"
#include "common/ZipArchive.h"
#include "common/ZipDescriptorFile.h"
#include "common/ZipEntryStream.h"
#include "common/ZipInMemoryFile.h"
#include "diagnostics/report/RenderedText.h"
#include "diagnostics/report/ReportStateReporter.h"

namespace QVYUDCOMMON {

// Guards the progress and flags of every report job of the process.
std::mutex& reportMutex();

// Runs report jobs: renders the report in its output kinds and packs the renderings, the
// browser page, the controllers' serial-output logs and a checksum entry into a zip archive
// held in memory, or written into a file as its entries are made. Keeps the progress of the
// running job for a poller.
class YORReportHelper : public YORStateReporter {
public:
    using Callback = void (*)(void*);

    YORReportHelper() = default;
    YORReportHelper(const YORReportHelper&) = delete;
    YORReportHelper& operator=(const YORReportHelper&) = delete;
    // Waits for a job thread that is still running.
    ~YORReportHelper() override;

    bool UpdateProgress(int topLevelDevices, int controllerDevicesProcessed, int controllerDevicesTotal,
                        const std::string& topLevelDevice, int devicesProcessed, int devicesTotal,
                        const std::string& device) override;

    // Runs one job, on its own thread when async is set (ignored while a job runs).
    void GenerateReport(int kind, const std::string& deviceFilter, bool compressSingle, const std::string& appLabel,
                        const std::string& appVersion, bool buildArchive, bool async, Callback callback,
                        void* callbackArg, const std::string& reserved, bool singleRendering);
    // The next archive job writes its archive into the file open on the descriptor (through the
    // host seam), entry by entry as it makes them, instead of holding it in memory; the
    // renderings other than the primary one are then not held either. The descriptor stays the
    // caller's and serves that one job.
    void WriteNextArchiveInto(int descriptor);
    // The next job reports the top-level devices of the list (unique identifiers, each followed
    // by ",") by themselves alone (CYORGen::ReportAlone).
    void ReportAloneNext(const std::string& uniqueIds);
    // Closes the archive when it is still open (its directory written); false when the archive
    // could not be made whole, as when a write to its file failed.
    bool FinishArchive();
    // The error number of the first failed write to the archive's file; EIO when the archive
    // could not be made whole for another reason or none failed.
    int ArchiveError() const;
    // Closes the archive when it is still open and writes the bytes of an archive held in
    // memory to the stream.
    Common::OutputStream& WriteReport(Common::OutputStream& stream);
    Common::OutputStream& WriteReportData(Common::OutputStream& stream);
    // The text rendering of the last full archive job, rendered again from the report tree
    // that the job left.
    std::string GetTextReport();
    // The state as one line of "key=value;" items.
    Common::OutputStream& GetStatusText(Common::OutputStream& stream);
    // What the last archive job could not do (an archive that could not be opened, a log
    // that could not be read, an entry that the written archive lacks); empty when it did all.
    std::vector<std::string> GetProblems();

    // The checksum entry's line of an entry: name, length and Adler-32, each in hexadecimal.
    static std::string MakeChecksumLine(const std::string& name, const void* data, std::size_t length);
    static std::string MakeChecksumLine(const std::string& name, std::uint32_t length, std::uint32_t checksum);
    static std::string Uint32ToHex(std::uint32_t value);
    // The identifier before the first ","; the flag turns false at the list's last identifier.
    static void TakeNextId(bool& goOn, std::string& list, std::string& id);
    // The serial-output log names of a controller of that unique identifier; false when it
    // has none (no such device, no slot, or a slot that is not a decimal number).
    static bool FindSerialOutputFiles(const std::string& uniqueId, std::string& directory, std::string& name,
                                      std::string& oldName);

private:
    struct ReportJob {
        int kind;
        Callback callback;
        void* callbackArg;
        std::string deviceFilter;
        bool compressSingle;
        bool buildArchive;
        std::string reserved;
        bool singleRendering;
        std::string appLabel;
        std::string appVersion;
        std::string aloneDevices;
    };

    void RunJob(const ReportJob& job);
    void OpenArchive();
    void BuildArchive(class CYORGen& generator, const ReportJob& job, const std::string& filter);
    void AddEntry(const std::string& name, const std::string& data, std::string& checksums);
    // Renders the kind straight into a new entry.
    void AddRendering(const std::string& name, CYORGen& generator, int kind, YORStateReporter* progress,
                      bool reuseTree, const std::string& filter, std::string& checksums);
    void AddViewerPage(std::string& checksums);
    // Closes the entry, keeps its name for the check of the written archive and appends its
    // checksum line.
    void FinishEntry(const std::string& name, Common::Compression::ZipEntryStream& entry, std::string& checksums);
    void AddSerialOutputLogs(const std::string& filter, std::string& checksums);
    void CompressSingle(const ReportJob& job);
    void CloseArchive();
    void Problem(const std::string& text);

    int numTopLevelDevices = 0;
    int numControllerDevicesProcessed = 0;
    int numControllerDevicesTotal = 0;
    std::string currentTopLevelDevice;
    int numDevicesProcessed = 0;
    int numDevicesTotal = 0;
    std::string currentDevice;
    bool running = false;
    bool notCancelled = true;
    // The primary rendering, held in blocks.
    RenderedText report;
    // The text rendering is not held: the last full archive job's tree renders it again.
    bool textReport = false;
    Common::Compression::ZipInMemoryFile archive;
    zipFile archiveHandle = nullptr;
    // The file of the next archive job, and the file functions of the archive in a file.
    int m_nextArchiveDescriptor = -1;
    std::string m_aloneNext;
    std::unique_ptr<Common::Compression::ZipDescriptorFile> m_archiveFile;
    bool done = false;
    bool written = false;

    // The names added to the open archive, to check the written archive against.
    std::vector<std::string> m_entryNames;
    std::vector<std::string> m_problems;
    std::thread m_thread;
};

} // namespace QVYUDCOMMON
