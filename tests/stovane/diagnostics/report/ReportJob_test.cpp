// The report job: its checksum lines, the device-filter walk, the serial-output log names, the
// status text a poller reads, and the archive it leaves in memory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/ZipArchive.h"
#include "diagnostics/report/ReportJob.h"
#include "diagnostics/report/SerialOutputLogs.h"
#include "stovane/diagnostics/report/ReportBuilderFixture.h"
#include "stovane/diagnostics/report/ReportTreeFixtures.h"

namespace {

using QVYUDCOMMON::YORReportHelper;
using namespace ReportBuilderTest;

// A line has the form name:length:checksum; with both numbers as eight upper-case hex digits,
// ended by CR LF.
TEST(ReportJob, AChecksumLineHoldsTheLengthAndAdler32)
{
    struct Case {
        const char* name;
        std::string data;
        const char* expected;
    };
    // Adler-32 keeps two sums modulo 65521. For "abc" the low one is 1+97+98+99 = 295 = 0x0127 and
    // the high one 98+196+295 = 589 = 0x024D. Empty data leaves the start values, 1 and 0. The
    // length 70000 is 0x11170, more than 16 bits can hold.
    const Case cases[] = {
        {"a", "abc", "a:00000003:024D0127;\r\n"},
        {"empty", "", "empty:00000000:00000001;\r\n"},
        {"YORReport.txt", std::string(70000, 'x'), "YORReport.txt:00011170:"},
    };
    for (const Case& item : cases) {
        const std::string line = YORReportHelper::MakeChecksumLine(item.name, item.data.data(), item.data.size());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It lets the long case leave its checksum open, while the next check still pins the
        // line's end.
        EXPECT_EQ(line.rfind(item.expected, 0), 0u) << line;
        EXPECT_EQ(line.substr(line.size() - 3), ";\r\n");
    }
    EXPECT_EQ(YORReportHelper::Uint32ToHex(3), "00000003");
    EXPECT_EQ(YORReportHelper::Uint32ToHex(0xDEADBEEF), "DEADBEEF");
}

// Each call takes one id off the front of the list and clears the flag when nothing is left to
// take. A trailing comma adds no empty id, so "A,B," and "A,B" give the same two, but a leading
// comma yields an empty first id.
TEST(ReportJob, TheFilterIsTakenApartAtItsCommas)
{
    struct Case {
        const char* filter;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"A,B,", {"A", "B"}},
        {"A,B", {"A", "B"}},
        {",B", {"", "B"}},
        {"A", {"A"}},
    };
    for (const Case& item : cases) {
        bool goOn = true;
        std::string list = item.filter;
        std::vector<std::string> ids;
        // The limit of ten ends the loop even if the flag is never cleared, so a broken walk fails
        // the comparison instead of hanging the test.
        while (goOn && ids.size() < 10) {
            std::string id;
            YORReportHelper::TakeNextId(goOn, list, id);
            ids.push_back(id);
        }
        EXPECT_EQ(ids, item.ids) << item.filter;
    }
}

// The slot becomes part of a file name, so just decimal digits are accepted; a sign, a blank, a
// slash or an empty text means that no names are made.
TEST(ReportJob, ALogNameIsMadeOnlyFromADecimalSlot)
{
    struct Case {
        const char* slot;
        bool accepted;
    };
    const Case cases[] = {{"1", true}, {"12", true}, {"", false}, {"../../etc/shadow", false}, {"1/..", false},
                          {"-1", false}, {"1 ", false}};
    DiagnosticRoot diagnostic;
    for (const Case& item : cases) {
        EXPECT_EQ(QVYUDCOMMON::SerialOutputLogs::isDecimalSlot(item.slot), item.accepted) << item.slot;
        // The device is published anew in each round under the same id, because the lookup by
        // "root,c" reads the slot from the device in the tree.
        const DevicePtr controller =
            ReportTest::device("c", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}, {"ATTR_NAME_SLOT", item.slot}},
                               diagnostic.root);
        std::string directory, name, oldName;
        EXPECT_EQ(YORReportHelper::FindSerialOutputFiles("root,c", directory, name, oldName), item.accepted) << item.slot;
        if (item.accepted) {
            EXPECT_EQ(directory, "/var/spool/tarsel/qvsmon/registry/serial_output/");
            EXPECT_EQ(name, std::string("slot.") + item.slot);
            EXPECT_EQ(oldName, name + ".old");
        }
        // Without this the next round would find the earlier device "c" still in the tree beside
        // the new one.
        diagnostic.root->UnpublishDevice(controller);
    }
    // Fresh strings are used so that the check on the directory shows what a failed lookup leaves
    // behind, not a value from the loop.
    std::string directory, name, oldName;
    EXPECT_FALSE(YORReportHelper::FindSerialOutputFiles("nobody", directory, name, oldName));
    EXPECT_TRUE(directory.empty());
}

std::string statusOf(YORReportHelper& job)
{
    ReportTest::TextStream text;
    job.GetStatusText(text);
    return text.text;
}

TEST(ReportJob, TheStatusTextShowsTheProgressUntilTheJobIsDone)
{
    YORReportHelper job;
    EXPECT_EQ(statusOf(job),
              "isYORReportDone=false;isYORReportCancelled=false;numTopLevelDevices=0;numControllerDevicesProcessed=0;"
              "numControllerDevicesTotal=0;currentTopLevelDevice=\"\";numDevicesProcessed=0;numDevicesTotal=0;"
              "currentDevice=\"\";");
    // The seven arguments appear in the status text in the order they are passed; the -1 is
    // printed as a signed number.
    EXPECT_TRUE(job.UpdateProgress(-1, 2, 3, "Box \"A\"; slot 1", 4, 5, "drive"));
    EXPECT_EQ(statusOf(job),
              "isYORReportDone=false;isYORReportCancelled=false;numTopLevelDevices=-1;numControllerDevicesProcessed=2;"
              "numControllerDevicesTotal=3;currentTopLevelDevice=\"Box \"A\"; slot 1\";numDevicesProcessed=4;"
              "numDevicesTotal=5;currentDevice=\"drive\";");
    DiagnosticRoot diagnostic;
    // This job runs synchronously, so it has ended when the call returns. The status then drops
    // the progress fields and reports isYORReportWritten instead.
    job.GenerateReport(4, "", false, "", "", false, false, nullptr, nullptr, "", false);
    EXPECT_EQ(statusOf(job), "isYORReportDone=true;isYORReportCancelled=false;isYORReportWritten=false;");
}

// Lists the entry names in archive order, which lets the tests pin the order too. An archive that
// can't be opened gives an empty list.
std::vector<std::string> entriesOf(const std::string& bytes)
{
    std::vector<std::string> names;
    // Read through a file of the archive's bytes.
    const std::string path =
        ::testing::TempDir() + "report-job-archive-" + std::to_string(getpid()) + "-" +
        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".zip";
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    unzFile unzip = Common::Compression::openUnzipFile(path.c_str());
    // On POSIX an unlinked file stays readable through an open handle, so removing it here leaves
    // nothing behind on either return path.
    std::remove(path.c_str());
    if (unzip == nullptr) {
        return names;
    }
    Common::list<Common::string> listed;
    Common::Compression::listFiles(unzip, listed);
    Common::Compression::closeUnzip(unzip);
    for (const Common::string& name : listed) {
        names.push_back(name.c_str());
    }
    return names;
}

// Collects what WriteReport sends; an empty result means that the job holds no archive in memory.
std::string archiveOf(YORReportHelper& job)
{
    ReportTest::TextStream bytes;
    job.WriteReport(bytes);
    return bytes.text;
}

TEST(ReportJob, TheFullArchiveHoldsTheRenderingsThePageAndTheChecksums)
{
    DiagnosticRoot diagnostic;
    YORReportHelper job;
    job.GenerateReport(3, "", false, "ZAM-CLI Version", "1.2.3.4", true, false, nullptr, nullptr, "", false);
    const std::string bytes = archiveOf(job);
    EXPECT_EQ(entriesOf(bytes),
              (std::vector<std::string>{"YORReport.txt", "YORReport.xml", "YORReport.htm", "report.checksum"}));
    EXPECT_EQ(archiveOf(job), bytes) << "a second write gives the same bytes";
    EXPECT_TRUE(job.GetProblems().empty());
    EXPECT_NE(job.GetTextReport().find("1.2.3.4"), std::string::npos);
}

// The same job with its archive written into a file: the file holds the archive, nothing is
// left in memory for WriteReport, and the text rendering is still there to ask for.
TEST(ReportJob, AnArchiveJobIntoAFileWritesItThere)
{
    DiagnosticRoot diagnostic;
    YORReportHelper job;
    const std::string path = ::testing::TempDir() + "report-job-file-" + std::to_string(getpid()) + ".zip";
    // Opened for reading as well as writing, since the test reads the archive back through the
    // same descriptor.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // Has to come before GenerateReport, and it holds for one job only, as the second job below
    // shows.
    job.WriteNextArchiveInto(fd);
    job.GenerateReport(3, "", false, "ZAM-CLI Version", "1.2.3.4", true, false, nullptr, nullptr, "", false);
    // Checked before the file is measured and read, so that the archive is complete by then.
    EXPECT_TRUE(job.FinishArchive());
    EXPECT_TRUE(job.GetProblems().empty());
    EXPECT_TRUE(archiveOf(job).empty());
    // Seeking to the end yields the file's size; pread then takes its own offset, so the moved
    // file position does not matter.
    std::string bytes(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
    ASSERT_EQ(::pread(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    std::remove(path.c_str());
    EXPECT_EQ(entriesOf(bytes),
              (std::vector<std::string>{"YORReport.txt", "YORReport.xml", "YORReport.htm", "report.checksum"}));
    EXPECT_NE(job.GetTextReport().find("1.2.3.4"), std::string::npos);

    // The descriptor is closed by now, so this job must not fall back on it.
    job.GenerateReport(3, "", false, "", "", true, false, nullptr, nullptr, "", false);
    EXPECT_FALSE(archiveOf(job).empty()) << "the next job's archive is held in memory again";
}

// Type 5 has its own base name and adds a JSON rendering. WriteReportData stays empty after such a
// job, because the renderings exist as archive entries.
TEST(ReportJob, TheWearArchiveHoldsItsThreeEntriesAndNoPrimaryRendering)
{
    DiagnosticRoot diagnostic;
    YORReportHelper job;
    job.GenerateReport(5, "", false, "", "", true, false, nullptr, nullptr, "", false);
    EXPECT_EQ(entriesOf(archiveOf(job)),
              (std::vector<std::string>{"VantisSSDWearGaugeReport.txt", "VantisSSDWearGaugeReport.htm",
                                        "VantisSSDWearGaugeReport.json", "report.checksum"}));
    ReportTest::TextStream report;
    job.WriteReportData(report);
    EXPECT_TRUE(report.text.empty());
}

TEST(ReportJob, ASingleCompressedRenderingIsAOneEntryArchive)
{
    DiagnosticRoot diagnostic;
    YORReportHelper job;
    // Unlike the other type 4 jobs here, this one sets the third and the last argument. The result
    // is a zip with the JSON rendering alone, without a checksum entry, and it is fetched with
    // WriteReportData, not WriteReport.
    job.GenerateReport(4, "", true, "", "", false, false, nullptr, nullptr, "", true);
    ReportTest::TextStream report;
    job.WriteReportData(report);
    EXPECT_EQ(entriesOf(report.text), std::vector<std::string>{"VantisSSDWearGaugeReport.json"});
}

TEST(ReportJob, NothingIsWrittenBeforeAnArchiveJob)
{
    YORReportHelper job;
    EXPECT_TRUE(archiveOf(job).empty());
}

// The callback gets the pointer that was handed to GenerateReport, here the address of the test's
// flag.
void markDone(void* flag) { *static_cast<bool*>(flag) = true; }

TEST(ReportJob, AnAsynchronousJobEndsWithItsCallbackAndItsThreadIsJoined)
{
    DiagnosticRoot diagnostic;
    // Declared outside the inner block so that it outlives the job, whose thread writes to it. The
    // block's end destroys the helper and waits for that thread, so the flag is read only after
    // the write.
    bool called = false;
    {
        YORReportHelper job;
        job.GenerateReport(4, "", false, "", "", false, true, markDone, &called, "", false);
    }
    EXPECT_TRUE(called) << "the helper waits for its job thread before it goes";
}

} // namespace
