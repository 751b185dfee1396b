/*
 * Runs the diag command against a scratch host and checks the printed text, the archive in the
 * file and the error code. The command gets its target and its report helper from the service
 * table; the fake helper records what it is asked for and writes a fixed archive into the
 * descriptor it was handed. DiagHost can make writes and closes fail, and its records of mounts
 * and unmounts show how the embedded mode treats a removable device. Because the command creates
 * the helper and the target itself, the tests reach them through globals: SetUp resets reportCall
 * and targetWord, while reportProblems is cleared by the test that fills it.
 */
#include "cli/session/StorageCLI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/output/CLIPrinter.h"
#include "common/Base64.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "platform/Host.h"
#include "support/ScratchHostIo.h"
#include "tests/stovane/cli/ShellSessionSupport.h"

namespace {

namespace StorageMod = Interface::StorageMod;
using DevicePtr = Common::shared_ptr<Core::Device>;

// The archive of the fake report helper; the zero byte shows that it is written as bytes.
const std::string ARCHIVE("PK\x03\x04" "archive\0bytes", 17);
// The file expected when the hypervisor edition is given no "file=".
constexpr const char REPORT_PATH[] = "/var/tmp/YORreport.zip";
// Creating this file on the scratch host is what turns a test into one of the hypervisor edition.
constexpr const char MARKER_FILE[] = "/opt/qv/stovane/bin/stovane_esx";
constexpr const char GENERATING_DONE[] = "\n   Generating diagnostic report...done\n\n";
constexpr const char MOUNT_POINT[] = "/tmp/mnt1/";

// The arguments of the latest GenerateReport() call. inMemory and asynchronous start as the
// opposite of what the tests expect, so a call that never came cannot pass those checks.
struct ReportCall {
    // Counts the calls since SetUp; 0 shows that a command stopped before generation.
    int generated = 0;
    std::int32_t kind = 0;
    std::string devices;
    std::string label;
    std::string version;
    bool inMemory = false;
    bool asynchronous = true;
};
ReportCall reportCall;
// What the fake helper's archive lacks.
std::vector<std::string> reportProblems;

// Writes its archive into the file it is given when it finishes the archive.
class FakeReportHelper : public ShellServices::ReportHelper {
public:
    // The descriptor is only remembered for FinishArchive(); this helper does not close it, so
    // that stays with the caller.
    void WriteNextArchiveInto(int descriptor) override { m_descriptor = descriptor; }
    void GenerateReport(std::int32_t kind, const std::string& devices, bool, const std::string& label,
                        const std::string& version, bool inMemory, bool asynchronous, void (*)(void*), void*,
                        const std::string&, bool) override
    {
        // The old count is read before the record is replaced, so it goes on while the other
        // fields show the latest call. Unnamed parameters are not recorded.
        reportCall = ReportCall{reportCall.generated + 1, kind, devices, label, version, inMemory, asynchronous};
    }
    bool FinishArchive() override
    {
        // Writing through the platform host lets a failure switched on in DiagHost show up here. A
        // short count is a failure too: all 17 bytes must go out in one call.
        const bool whole = Platform::host().write(m_descriptor, ARCHIVE.data(), ARCHIVE.size()) ==
                           static_cast<ssize_t>(ARCHIVE.size());
        // errno is copied at once, since a later call may change it before archiveError() is
        // asked.
        m_error = whole ? 0 : errno;
        return whole;
    }
    int archiveError() const override { return m_error; }
    std::vector<std::string> problems() override { return reportProblems; }

private:
    int m_descriptor = -1;
    int m_error = 0;
};

// The word after the device keyword that the target reports.
std::string targetWord;

// Lets a test choose the word that tells a report on all controllers from one on a chosen
// controller. The tests pair "all" with an empty device string and "slot=1" with the paths of the
// resolved devices.
class WordTarget : public ShellTest::FakeTarget {
public:
    std::string controllerWord() const override { return targetWord; }
};

// The scratch host, whose writes or closes can be made to fail.
class DiagHost : public TestSupport::ScratchHostIo {
public:
    ssize_t write(int fd, const void* buffer, std::size_t count) override
    {
        // Acts like a full disk: the bytes are not passed on, and errno carries the reason that
        // the command has to print.
        if (failWrites) {
            errno = ENOSPC;
            return -1;
        }
        return ScratchHostIo::write(fd, buffer, count);
    }
    int close(int fd) override
    {
        // The descriptor is really closed before the failure is reported, so the failing case
        // leaks none. errno is set afterwards, where the real close can no longer change it.
        const int result = ScratchHostIo::close(fd);
        if (failCloses) {
            errno = EIO;
            return -1;
        }
        return result;
    }

    bool failWrites = false;
    bool failCloses = false;
};

// Standard input read from a file of answers for the lifetime of the object.
class AnswersOnStdin {
public:
    // Keeps a duplicate of the real standard input in m_saved, then puts the descriptor of a
    // temporary file holding the answers in its place.
    explicit AnswersOnStdin(const std::string& answers) : m_saved(::dup(STDIN_FILENO))
    {
        // Unbuffered, so that no answer of an earlier test is served again.
        std::setvbuf(stdin, nullptr, _IONBF, 0);
        std::FILE* file = std::tmpfile();
        std::fputs(answers.c_str(), file);
        // fputs() may leave the text in the stream's buffer; it has to be in the file before the
        // file is read through another descriptor.
        std::fflush(file);
        ::dup2(::fileno(file), STDIN_FILENO);
        // This closes only the stream's own descriptor; the duplicate at STDIN_FILENO keeps the
        // temporary file readable. Both share one offset, which stands behind the answers just
        // written, so it is moved back to 0 next.
        std::fclose(file);
        ::lseek(STDIN_FILENO, 0, SEEK_SET);
        // An end-of-file mark left by an earlier reader could keep stdin from reading the new
        // answers.
        std::clearerr(stdin);
    }
    ~AnswersOnStdin()
    {
        ::dup2(m_saved, STDIN_FILENO);
        ::close(m_saved);
        // Reading past the last answer may have set the end-of-file mark, which must not outlast
        // the answers.
        std::clearerr(stdin);
    }
    // A copy would restore and close m_saved a second time, when that number may already belong to
    // another file.
    AnswersOnStdin(const AnswersOnStdin&) = delete;
    AnswersOnStdin& operator=(const AnswersOnStdin&) = delete;

private:
    int m_saved;
};

// Makes a device that carries its type as an attribute. The key is what the tests later look for
// in the device string of the report, as in "root,c1,".
DevicePtr makeDevice(const char* key, const char* type)
{
    DevicePtr device(new CoreTest::TestComposite(key));
    device->PublishAttribute(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                             Core::AttributeValue(Common::string(type))));
    return device;
}

class DiagTest : public ShellTest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The host names the user who runs the tests, who also owns the files the tests create in
        // the scratch folder.
        m_host.effectiveUser = ::geteuid();
        auto& services = ShellServices::services();
        services.makeTarget = [](std::ostream*) { return std::unique_ptr<ShellServices::Target>(new WordTarget); };
        services.makeReportHelper = [] { return std::unique_ptr<ShellServices::ReportHelper>(new FakeReportHelper); };
        // The record is a global and would otherwise carry the calls of an earlier test into this
        // one.
        reportCall = ReportCall{};
        targetWord = "all";
        // The root publishes the controller, so the path to c1 reads "root,c1,". The target's
        // script lists the controller alone; the root comes into the string through the tree.
        m_root = makeDevice("root", "ATTR_VALUE_TYPE_MOD_ROOT");
        m_c1 = makeDevice("c1", StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        m_root->PublishDevice(m_c1);
        ShellTest::script().devices = {{m_c1, false}};
        // The parent folders of the report files have to exist: a file below a missing folder
        // cannot be opened.
        m_host.createDirectory("/tmp");
        m_host.createDirectory("/var/tmp");
    }

    void TearDown() override
    {
        // The page buffer is static, so text left in it would turn up in the output of a later
        // test.
        CLIPrinter::m_pSS.str("");
        ShellFixture::TearDown();
    }

    // Runs the command and returns all it printed, the page buffer included.
    std::string run(const std::string& command, bool lineEditing = false)
    {
        {
            // The inner block ends the session before takeOutput() is called, so output from its
            // destruction would be included as well.
            StorageCLI session(&std::cout, lineEditing);
            session.execute(command);
            session.m_printer.pageOutput();
        }
        return takeOutput();
    }

    std::string fileText(const std::string& path) const
    {
        // Binary mode and stream buffer iterators keep the bytes as they are, the zero byte and
        // blanks included. A file that cannot be opened gives an empty string, which never equals
        // ARCHIVE.
        std::ifstream file(m_host.scratchPath(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    bool exists(const std::string& path) const
    {
        // symlink_status() does not follow links, so a link counts as existing even if it leads
        // nowhere.
        return std::filesystem::exists(std::filesystem::symlink_status(m_host.scratchPath(path)));
    }

    // The names in the folder: the archive's temporary files would show among them.
    std::vector<std::string> namesIn(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_host.scratchPath(folder))) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is listed in no fixed order; sorting makes the names comparable with a
        // written list.
        std::sort(names.begin(), names.end());
        return names;
    }

    static bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    // The variable is set on the scratch host, so it ends with the fixture and leaves the
    // environment of the test process alone.
    void embedded() { m_host.environment["ZAMCLI"] = "TRUE"; }
    // The name shown to the user comes from this link name: "usb-Kingston_DT_1" is printed as
    // "Kingston DT 1", without the prefix and with blanks for underscores.
    void plugIn(const std::string& name) { m_host.createFile("/dev/disk/by-id/" + name); }

    DiagHost m_host;
    DevicePtr m_root;
    DevicePtr m_c1;
};

// A command with the word its target reports, and the kind and device string that must reach the
// helper.
struct ReportCase {
    const char* command;
    const char* controllerWord;
    std::int32_t kind;
    const char* devices;
};

// The archive is built for the chosen devices and written whole into the file.
TEST_F(DiagTest, WritesTheReportOfTheTargetIntoTheFile)
{
    // Of these options only "ssdrpt=on" changes the kind, from 3 to 5. "off" and the unlisted
    // value "yes" both leave it at 3, as do the ris, xml and zip options.
    const ReportCase cases[] = {
        {"controller all diag file=/tmp/a.zip", "all", 3, ""},
        {"controller all diag file=/tmp/a.zip ris=off xml=off zip=off", "all", 3, ""},
        {"controller all diag file=/tmp/a.zip ssdrpt=on", "all", 5, ""},
        {"controller all diag file=/tmp/a.zip ssdrpt=off", "all", 3, ""},
        {"controller all diag file=/tmp/a.zip ssdrpt=yes", "all", 3, ""},
        {"controller slot=1 diag file=/tmp/a.zip", "slot=1", 3, "root,c1,"},
    };
    for (const ReportCase& item : cases) {
        // Without this, the archive of the previous command could pass for the one of this
        // command.
        std::filesystem::remove(m_host.scratchPath("/tmp/a.zip"));
        targetWord = item.controllerWord;
        EXPECT_EQ(run(item.command), GENERATING_DONE) << item.command;
        EXPECT_EQ(reportCall.kind, item.kind) << item.command;
        EXPECT_EQ(reportCall.devices, item.devices) << item.command;
        EXPECT_EQ(reportCall.label, "ZAM-CLI Version");
        EXPECT_EQ(reportCall.version, "9.40.12.0");
        EXPECT_TRUE(reportCall.inMemory);
        EXPECT_FALSE(reportCall.asynchronous);
        EXPECT_EQ(fileText("/tmp/a.zip"), ARCHIVE) << item.command;
        EXPECT_EQ(CError::getErrorCode(), 0) << item.command;
    }
}

TEST_F(DiagTest, ReportsAStorageSystemControllerThroughItsStorageSystem)
{
    const DevicePtr system = makeDevice("ss", StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
    const DevicePtr inner = makeDevice("ssc", StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    m_root->PublishDevice(system);
    system->PublishDevice(inner);
    // The inner controller is resolved, but its path stops at the storage system: c1 gives
    // "root,c1," and inner gives "root,ss,", so the key "ssc" does not appear.
    ShellTest::script().devices = {{m_c1, false}, {inner, false}};
    targetWord = "slot=1";
    run("controller slot=1 diag file=/tmp/a.zip");
    EXPECT_EQ(reportCall.devices, "root,c1,root,ss,");
}

// A refused command with its messages in the order in which they must be printed.
struct RefusalCase {
    const char* command;
    std::vector<const char*> messages;
};

TEST_F(DiagTest, RefusedParametersWriteNothing)
{
    const RefusalCase cases[] = {
        {"controller all diag file=/tmp/a.zip detail", {"Invalid parameters."}},
        {"controller all diag detail", {"Invalid parameters.", "You must provide a filename"}},
        {"controller all diag", {"You must provide a filename to obtain diagnostic information."}},
    };
    for (const RefusalCase& item : cases) {
        CError::m_nErrorCode = 0;
        const std::string output = run(item.command);
        // Each search starts where the message before was found, which checks the order. After a
        // miss the position is npos, from where nothing is found, so the later messages fail as
        // well.
        std::size_t position = 0;
        for (const char* message : item.messages) {
            position = output.find(message, position);
            EXPECT_NE(position, std::string::npos) << item.command << ": " << message;
        }
        EXPECT_FALSE(contains(output, "Generating")) << item.command;
        EXPECT_EQ(reportCall.generated, 0) << item.command;
        // Neither the named file nor the default report may appear, the latter because one of the
        // commands names no file.
        EXPECT_FALSE(exists("/tmp/a.zip") || exists(REPORT_PATH)) << item.command;
        EXPECT_EQ(CError::getErrorCode(), 1) << item.command;
    }
}

TEST_F(DiagTest, AFileThatCannotBeOpenedIsAnError)
{
    // The folder "/tmp/missing" does not exist. The progress text is already printed by then, so
    // the error follows on a new line, but the helper has not yet been asked to generate.
    const std::string output = run("controller all diag file=/tmp/missing/a.zip");
    EXPECT_TRUE(contains(output, "\n   Generating diagnostic report...\nError: error, Could not open file")) << output;
    EXPECT_FALSE(contains(output, "done"));
    EXPECT_EQ(reportCall.generated, 0);
    EXPECT_EQ(CError::getErrorCode(), 1);
}

// A report that did not reach the file is an error, never "done", and leaves the archive of
// an earlier run as it was, with no temporary file beside it; a whole one replaces it.
TEST_F(DiagTest, AFailedWriteOrCloseIsAnErrorAndKeepsTheEarlierArchive)
{
    // Each case points at the host flag to switch on, so one loop covers both failures along with
    // the reason text expected for its errno.
    const struct {
        bool* failure;
        const char* reason;
    } cases[] = {{&m_host.failWrites, "No space left on device"}, {&m_host.failCloses, "Input/output error"}};
    for (const auto& c : cases) {
        bool* failure = c.failure;
        CError::m_nErrorCode = 0;
        m_host.createFile("/tmp/a.zip", "earlier archive");
        *failure = true;
        // The flag is on only while the command runs; preparing the earlier archive and the checks
        // afterwards use a working host.
        const std::string output = run("controller all diag file=/tmp/a.zip");
        *failure = false;
        EXPECT_TRUE(contains(output, std::string("Error: error, Could not write file /tmp/a.zip: ") + c.reason)) << output;
        EXPECT_FALSE(contains(output, "done"));
        EXPECT_EQ(CError::getErrorCode(), 1);
        EXPECT_EQ(fileText("/tmp/a.zip"), "earlier archive");
        EXPECT_EQ(namesIn("/tmp"), std::vector<std::string>{"a.zip"});
    }
    CError::m_nErrorCode = 0;
    // With both flags clear again, the same command has to succeed over the file that the failures
    // left in place.
    EXPECT_EQ(run("controller all diag file=/tmp/a.zip"), GENERATING_DONE);
    EXPECT_EQ(fileText("/tmp/a.zip"), ARCHIVE);
    EXPECT_EQ(namesIn("/tmp"), std::vector<std::string>{"a.zip"});
}

// A target that is no regular file is refused before anything is generated, so a FIFO never
// makes the command wait for a reader.
TEST_F(DiagTest, ATargetThatIsNoRegularFileIsRefused)
{
    // mkfifo() works on the real file system and needs the scratch path, while the command is
    // given the path as the host sees it.
    ASSERT_EQ(::mkfifo(m_host.scratchPath("/tmp/fifo.zip").c_str(), 0600), 0);
    m_host.createDirectory("/tmp/folder.zip");
    for (const char* target : {"/tmp/fifo.zip", "/tmp/folder.zip"}) {
        CError::m_nErrorCode = 0;
        const std::string output = run(std::string("controller all diag file=") + target);
        EXPECT_TRUE(contains(output, std::string("error, Could not open file ") + target +
                                         ": it is not a regular file"))
            << output;
        EXPECT_EQ(reportCall.generated, 0) << target;
        EXPECT_EQ(CError::getErrorCode(), 1) << target;
    }
    // Both targets are still there under their own names, with no temporary file beside them.
    EXPECT_EQ(namesIn("/tmp"), (std::vector<std::string>{"fifo.zip", "folder.zip"}));
}

// A link named as the file is refused before anything is generated: the file it leads to
// stays as it was.
TEST_F(DiagTest, ALinkNamedAsTheFileIsRefusedAndTheFileItLeadsToKept)
{
    m_host.createDirectory("/tmp/reports");
    m_host.createFile("/tmp/reports/latest.zip", "earlier archive");
    // A relative link is resolved from its own folder, so this one leads to the reports folder
    // inside the scratch tree.
    std::filesystem::create_symlink("reports/latest.zip", m_host.scratchPath("/tmp/latest.zip"));
    const std::string output = run("controller all diag file=/tmp/latest.zip");
    EXPECT_TRUE(contains(output, "Error: error, Could not open file /tmp/latest.zip: it is a symbolic link")) << output;
    EXPECT_FALSE(contains(output, "done"));
    EXPECT_EQ(reportCall.generated, 0);
    EXPECT_EQ(CError::getErrorCode(), 1);
    // The link itself must survive too: moving a finished archive onto its name would leave a
    // regular file here.
    EXPECT_TRUE(std::filesystem::is_symlink(m_host.scratchPath("/tmp/latest.zip")));
    EXPECT_EQ(fileText("/tmp/reports/latest.zip"), "earlier archive");
    EXPECT_EQ(namesIn("/tmp/reports"), std::vector<std::string>{"latest.zip"});
}

// An archive that misses what the job could not put into it is an error, never "done".
TEST_F(DiagTest, AnIncompleteArchiveIsAnError)
{
    // The fake still writes its archive whole, so no write error hides the case; the list of
    // problems alone makes the report incomplete.
    reportProblems = {"Could not read the serial-output log slot.1", "The report archive lacks the entry slot.1"};
    const std::string output = run("controller all diag file=/tmp/a.zip");
    // SetUp does not reset this global, so a list left here would make the reports of later tests
    // incomplete.
    reportProblems.clear();
    // The expected text includes the line wrap: a continued line is indented by seven blanks, the
    // width of "Error: ".
    EXPECT_TRUE(contains(output, "Error: error, The diagnostic report is incomplete: Could not read the\n"
                                 "       serial-output log slot.1\n"))
        << output;
    EXPECT_TRUE(contains(output, "Error: error, The diagnostic report is incomplete: The report archive lacks the\n"
                                 "       entry slot.1\n"))
        << output;
    EXPECT_FALSE(contains(output, "done"));
    EXPECT_EQ(CError::getErrorCode(), 1);
}

// The hypervisor edition writes the default report without "file=" and prints it as base64.
TEST_F(DiagTest, HypervisorEditionPrintsTheDefaultReportAsBase64)
{
    m_host.createFile(MARKER_FILE);
    const std::string output = run("controller all diag");
    // The whole output is compared, so the encoded archive must stand alone, with no progress text
    // that would spoil decoding it.
    EXPECT_EQ(output, Common::base64Encode(ARCHIVE.data(), ARCHIVE.size()) + "\n");
    EXPECT_EQ(fileText(REPORT_PATH), ARCHIVE);
    EXPECT_EQ(CError::getErrorCode(), 0);
}

// A link planted in place of the default report is not followed, so its target stays as it was.
TEST_F(DiagTest, HypervisorEditionDoesNotFollowALinkPlantedAsTheDefaultReport)
{
    m_host.createFile(MARKER_FILE);
    m_host.createFile("/etc/shadow", "secret");
    // Both ends are scratch paths, so the link leads to the shadow file made above and not to the
    // one of the machine.
    std::filesystem::create_symlink(m_host.scratchPath("/etc/shadow"), m_host.scratchPath(REPORT_PATH));
    const std::string output = run("controller all diag");
    EXPECT_TRUE(contains(output, "error, Could not open file"));
    EXPECT_EQ(fileText("/etc/shadow"), "secret");
    EXPECT_EQ(CError::getErrorCode(), 1);
}

TEST_F(DiagTest, EmbeddedModeSavesOnTheOnlyRemovableDeviceWithoutAsking)
{
    embedded();
    plugIn("usb-Kingston_DT_1");
    const std::string output = run("controller all diag file=a.zip");
    // The exact comparison also shows that a single device brings up neither a list nor a
    // question.
    EXPECT_EQ(output, std::string("Saving file: a.zip to Kingston DT 1\n") + GENERATING_DONE);
    ASSERT_EQ(m_host.mounts.size(), 1u);
    EXPECT_EQ(m_host.mounts[0].source, "/dev/disk/by-id/usb-Kingston_DT_1");
    EXPECT_EQ(m_host.mounts[0].target, MOUNT_POINT);
    EXPECT_EQ(fileText("/tmp/mnt1/a.zip"), ARCHIVE);
    // The release names the mount point, not the device path that served as the source of the
    // mount.
    EXPECT_EQ(m_host.unmounts, std::vector<std::string>({MOUNT_POINT}));
}

TEST_F(DiagTest, EmbeddedModeAsksUntilAListedNumberIsGiven)
{
    embedded();
    plugIn("usb-Alpha");
    plugIn("usb-Beta");
    // With two devices listed, 3 is out of range, forty digits do not fit an integer type, and 2
    // is accepted. The output has one refusal per bad line, so the long line must count as a
    // single answer.
    AnswersOnStdin answers("3\n" + std::string(40, '2') + "\n2\n");
    const std::string output = run("controller all diag file=a.zip");
    EXPECT_EQ(output, std::string("Valid devices to save to:\n1) Alpha\n2) Beta\n"
                                  "Enter the number corresponding to the device to save the file\n"
                                  "Invalid selection, try again\nInvalid selection, try again\n"
                                  "Selected Beta\nSaving file: a.zip to Beta\n") +
                          GENERATING_DONE);
    ASSERT_EQ(m_host.mounts.size(), 1u);
    EXPECT_EQ(m_host.mounts[0].source, "/dev/disk/by-id/usb-Beta");
    EXPECT_EQ(fileText("/tmp/mnt1/a.zip"), ARCHIVE);
}

// The end of input ends the question: nothing is chosen, mounted, released or written.
TEST_F(DiagTest, EmbeddedModeEndOfInputEndsTheQuestion)
{
    embedded();
    plugIn("usb-Alpha");
    plugIn("usb-Beta");
    // The 7 is refused, as only two devices are listed, and then the input is at its end. Asking
    // again at that point would never finish.
    AnswersOnStdin answers("7\n");
    const std::string output = run("controller all diag file=a.zip");
    EXPECT_TRUE(contains(output, "Invalid selection, try again\nERROR: no device selected\n")) << output;
    EXPECT_TRUE(m_host.mounts.empty());
    EXPECT_TRUE(m_host.unmounts.empty());
    EXPECT_EQ(reportCall.generated, 0);
}

// mountResult and mountErrno are what the host answers to a mount; message is the complete output
// expected.
struct DeviceProblemCase {
    const char* name;
    int mountResult;
    int mountErrno;
    bool plugged;
    const char* message;
};

// Device problems are printed, not reported, and stop the command before generation; only
// a mount made by the command is released.
TEST_F(DiagTest, EmbeddedModeDeviceProblemsStopBeforeGeneration)
{
    embedded();
    // The order matters: a device plugged in for one case stays for the next, so the case without
    // a device comes first.
    const DeviceProblemCase cases[] = {
        {"no device", 0, 0, false, "No valid removable devices found. Please connect and try again\n"},
        {"mount fails", -1, EIO, true, "ERROR could not mount device\nerrno=5\n"},
    };
    for (const DeviceProblemCase& item : cases) {
        if (item.plugged) {
            plugIn("usb-Alpha");
        }
        m_host.mountResult = item.mountResult;
        m_host.mountErrno = item.mountErrno;
        EXPECT_EQ(run("controller all diag file=a.zip"), item.message) << item.name;
        EXPECT_TRUE(m_host.unmounts.empty()) << item.name;
        EXPECT_EQ(reportCall.generated, 0) << item.name;
        // The code stays 0 although the command did not do its work, since these problems are only
        // printed.
        EXPECT_EQ(CError::getErrorCode(), 0) << item.name;
    }
}

// A device that is already mounted is written to but left mounted.
TEST_F(DiagTest, EmbeddedModeLeavesAnEarlierMountInPlace)
{
    embedded();
    plugIn("usb-Alpha");
    // A mount that fails with EBUSY lets the command go on, unlike the EIO of the test before. As
    // the command made no mount of its own, it has none to release.
    m_host.mountResult = -1;
    m_host.mountErrno = EBUSY;
    run("controller all diag file=a.zip");
    EXPECT_EQ(fileText("/tmp/mnt1/a.zip"), ARCHIVE);
    EXPECT_TRUE(m_host.unmounts.empty());
}

// Errors of the parameters still let the device be chosen, mounted and released, but nothing
// is written; a file name that would leave the mount point is such an error.
TEST_F(DiagTest, EmbeddedModeRefusedParametersStillReleaseTheDevice)
{
    embedded();
    plugIn("usb-Alpha");
    // "x/../../a.zip" enters x, returns to the mount point and then leaves it, so it would end up
    // as "/tmp/a.zip", just like "../a.zip". A check of the first component alone would let it
    // through.
    const std::pair<const char*, const char*> cases[] = {
        {"controller all diag file=a.zip detail", "Invalid parameters."},
        {"controller all diag file=../a.zip", "The filename must be a relative path on the removable device"},
        {"controller all diag file=x/../../a.zip", "The filename must be a relative path on the removable device"},
        {"controller all diag file=/etc/a.zip", "The filename must be a relative path on the removable device"},
    };
    for (const auto& [command, message] : cases) {
        CError::m_nErrorCode = 0;
        // The host adds to these lists with each command; clearing them makes the counts below
        // those of this command.
        m_host.mounts.clear();
        m_host.unmounts.clear();
        const std::string output = run(command);
        EXPECT_TRUE(contains(output, message)) << command << "[" << output << "]";
        EXPECT_EQ(m_host.mounts.size(), 1u) << command;
        EXPECT_EQ(m_host.unmounts, std::vector<std::string>({MOUNT_POINT})) << command;
        EXPECT_EQ(reportCall.generated, 0) << command;
        EXPECT_FALSE(exists("/tmp/a.zip") || exists("/etc/a.zip")) << command;
    }
}

// A name with dots that is no ".." component stays below the mount point.
TEST_F(DiagTest, EmbeddedModeAcceptsDottedNamesBelowTheMountPoint)
{
    embedded();
    plugIn("usb-Alpha");
    // Both parts of the name hold two dots in a row, yet neither is exactly "..", so a plain
    // search of the text for ".." would refuse too much. The folder is made first, since the
    // report file needs an existing one.
    m_host.createDirectory("/tmp/mnt1/..reports");
    run("controller all diag file=..reports/a..zip");
    EXPECT_EQ(fileText("/tmp/mnt1/..reports/a..zip"), ARCHIVE);
}

} // namespace
