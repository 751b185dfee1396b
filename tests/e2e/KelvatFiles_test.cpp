// kelvat's own files as an administrator meets them: outputs written whole or not at all,
// names that are no regular file refused, and nothing left behind by a run that was ended.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Eventually.h"
#include "KelvatRun.h"
#include "MountedFileSystem.h"
#include "support/FileText.h"

namespace {

using nlohmann::json;

std::string machineFile(const std::string& name)
{
    return TestSupport::fileText(std::string(KELVAT_MACHINES) + "/" + name);
}

// A machine with a Vyk board whose description takes `changes`.
std::string vykMachine(const json& changes = json::object())
{
    json machine = json::parse(machineFile("demo.json"));
    machine["managementBoard"].update(changes);
    return machine.dump(2);
}

const std::string olderMachine = machineFile("older-board.json");

constexpr char readScript[] = "<TAVCL VERSION=\"2.1\">\n <LOGIN USER_LOGIN=\"Administrator\" PASSWORD=\"quindaro\">\n"
                              "  <DIR_INFO MODE=\"read\">\n   <GET_DIR_CONFIG/>\n  </DIR_INFO>\n </LOGIN>\n</TAVCL>\n";

// What a run may leave in its folder: the files the test made and the outputs named.
std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// True once a run's mark in the folder names the file: a run records its copy just after making
// it, so a run killed before that leaves a copy that no mark names.
bool marked(const E2E::KelvatRun& run, const std::string& name)
{
    for (const std::string& file : run.files())
        if (file.rfind(".kelvatRun.", 0) == 0 && run.read(file).find(name) != std::string::npos)
            return true;
    return false;
}

} // namespace

// A file system that fills up is played by the file size limit, which every user may set.
TEST(KelvatFiles, AFailedWriteKeepsTheOldFileAndFailsTheRun)
{
    struct Case {
        const char* name;
        std::string machine;
        std::vector<std::string> arguments;
        const char* target;
        int exitCode;
        std::string err;
    };
    const Case cases[] = {
        {"channel board capture", vykMachine(), {"-w", "capture.xml"}, "capture.xml", 11,
         "ERROR: Could not write capture.xml: File too large\n"},
        {"older board capture", olderMachine, {"-w", "capture.xml"}, "capture.xml", 11,
         "ERROR: Could not write capture.xml: File too large\n"},
        {"channel board log", vykMachine(), {"-f", "read.xml", "-l", "log.txt"}, "log.txt", 14,
         "ERROR: Could not write log.txt: File too large\nError processing the XML file : read.xml\n"},
        {"older board log", olderMachine, {"-f", "read.xml", "-l", "log.txt"}, "log.txt", 255,
         "ERROR: Could not write log.txt: File too large\nError processing the XML file : read.xml\n"},
    };
    for (const Case& c : cases) {
        const E2E::KelvatRun run(c.machine);
        run.write("read.xml", readScript);
        run.write(c.target, "old contents\n");
        const std::vector<std::string> before = run.files();
        const E2E::KelvatOutcome outcome = run.start(c.arguments, 200)->finish();
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name << "\n" << outcome.out << outcome.err;
        EXPECT_EQ(outcome.err, c.err) << c.name;
        EXPECT_EQ(outcome.out.find("succe"), std::string::npos) << c.name << "\n" << outcome.out;
        EXPECT_EQ(run.read(c.target), "old contents\n") << c.name;
        EXPECT_EQ(run.files(), before) << c.name;
    }
}

TEST(KelvatFiles, ACopyOfTheInputThatCannotBeWrittenFailsTheRunAndGoes)
{
    const E2E::KelvatRun run(vykMachine());
    const std::vector<std::string> before = run.files();
    const std::unique_ptr<E2E::KelvatProcess> kelvat = run.start({"-i"}, 200);
    kelvat->write(std::string(1000, ' ') + readScript);
    const E2E::KelvatOutcome outcome = kelvat->finish();
    EXPECT_EQ(outcome.exitCode, 11) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.err, "ERROR: Unable to write the temporary file tmpXMLinputFile 1.xml: File too large\n");
    EXPECT_EQ(run.files(), before);
}

TEST(KelvatFiles, AHostFileTheBoardCannotWriteFailsTheRun)
{
    // The host file lies in the run's own folder, so the machine file names it once that exists.
    const E2E::KelvatRun board(vykMachine());
    const std::string written = board.path("written.txt");
    board.write("machine.json",
                vykMachine({{"hostFiles", json::array({{{"name", written},
                                                        {"mode", "w"},
                                                        {"action", "write"},
                                                        {"data", std::string(5000, 'd')}}})}}));
    board.write("read.xml", readScript);
    const E2E::KelvatOutcome outcome = board.start({"-f", "read.xml"}, 1000)->finish();
    EXPECT_EQ(outcome.exitCode, 14) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.err, "ERROR: Could not write the host file " + written +
                               ": File too large\nError processing the XML file : read.xml\n");
}

// A small file system of its own that fills up: only root may mount one.
TEST(KelvatFiles, AFullFileSystemKeepsTheOldCapture)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a file system needs root";
    const E2E::KelvatRun run(vykMachine());
    const std::string mountPoint = run.path("full");
    ASSERT_EQ(mkdir(mountPoint.c_str(), 0755), 0);
    const E2E::Mounted full(mountPoint, "size=64k");
    if (!full.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::string target = mountPoint + "/capture.xml";
    std::ofstream(target) << "old contents\n";
    {
        std::ofstream filler(mountPoint + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    const E2E::KelvatOutcome outcome = run.run({"-w", target});
    EXPECT_EQ(outcome.exitCode, 11) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.err, "ERROR: Could not write " + target + ": No space left on device\n");
    EXPECT_EQ(run.read("full/capture.xml"), "old contents\n");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(mountPoint))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(sorted(left), (std::vector<std::string>{"capture.xml", "filler"}));
}

// A FIFO is refused at once: were it opened, the run would wait for a reader or writer for ever
// (the harness kills a run that prints nothing for a minute).
TEST(KelvatFiles, AFifoIsNeverOpenedAsAnOutput)
{
    struct Case {
        const char* name;
        std::string machine;
        std::vector<std::string> arguments;
        int exitCode;
        std::string err;
    };
    const std::string refused = "ERROR: Could not write fifo: it is not a regular file.\n";
    const Case cases[] = {
        {"capture", vykMachine(), {"-w", "fifo"}, 11, refused},
        {"older board capture", olderMachine, {"-w", "fifo"}, 11, refused},
        {"whole configuration", vykMachine(), {"-a", "-w", "fifo"}, 11,
         refused + "ERROR: Failed to capture the configuration."},
        {"log", vykMachine(), {"-f", "read.xml", "-l", "fifo"}, 14,
         refused + "Error processing the XML file : read.xml\n"},
        {"older board log", olderMachine, {"-f", "read.xml", "-l", "fifo"}, 255,
         refused + "Error processing the XML file : read.xml\n"},
    };
    for (const Case& c : cases) {
        const E2E::KelvatRun run(c.machine);
        run.write("read.xml", readScript);
        ASSERT_EQ(mkfifo(run.path("fifo").c_str(), 0600), 0);
        const std::vector<std::string> before = run.files();
        const E2E::KelvatOutcome outcome = run.run(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name << "\n" << outcome.out << outcome.err;
        EXPECT_EQ(outcome.err, c.err) << c.name;
        EXPECT_EQ(run.files(), before) << c.name;
    }
}

TEST(KelvatFiles, TheBoardGetsNoHandleForAFifo)
{
    const E2E::KelvatRun run(vykMachine());
    const std::string fifo = run.path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    run.write("machine.json",
              vykMachine({{"hostFiles", json::array({{{"name", fifo}, {"mode", "r"}, {"action", "read"}},
                                                     {{"name", fifo}, {"mode", "w"}, {"action", "write"}, {"data", "x"}},
                                                     {{"name", run.path("")}, {"mode", "r"}, {"action", "read"}}})}}));
    run.write("read.xml", readScript);
    const E2E::KelvatOutcome outcome = run.run({"-f", "read.xml"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const json files = json::parse(run.read("machine.json"))["managementBoard"]["hostFiles"];
    ASSERT_EQ(files.size(), 3U);
    for (const json& file : files)
        EXPECT_EQ(file.value("receivedHex", ""), "") << file.dump();
}

TEST(KelvatFiles, ATerminationEndsTheRunAndRemovesItsCopyOfTheInput)
{
    const E2E::KelvatRun run(vykMachine());
    const std::vector<std::string> before = run.files();
    const std::unique_ptr<E2E::KelvatProcess> kelvat = run.start({"-i"});
    kelvat->write("<TAVCL VERSION=\"2.0\">\n");
    ASSERT_TRUE(E2E::eventually([&] { return std::filesystem::exists(run.path("tmpXMLinputFile 1.xml")); }));
    kelvat->kill(SIGTERM);
    const E2E::KelvatOutcome outcome = kelvat->finish();
    EXPECT_EQ(outcome.signal, SIGTERM) << outcome.out << outcome.err;
    EXPECT_EQ(run.files(), before);
}

// Ctrl-C is ignored for the whole run: a run reading its script from standard input lives
// through it, sends the whole script and prints what a run without it prints, banner first.
TEST(KelvatFiles, AnInterruptNeitherEndsNorCutsARun)
{
    const E2E::KelvatRun run(vykMachine());
    const std::vector<std::string> before = run.files();
    const E2E::KelvatOutcome calm = run.run({"-i"}, readScript);
    ASSERT_EQ(calm.exitCode, 0) << calm.out << calm.err;

    const std::string script = readScript;
    const std::size_t half = script.size() / 2;
    const std::unique_ptr<E2E::KelvatProcess> kelvat = run.start({"-i"});
    kelvat->write(script.substr(0, half));
    ASSERT_TRUE(E2E::eventually([&] { return std::filesystem::exists(run.path("tmpXMLinputFile 1.xml")); }));
    kelvat->kill(SIGINT);
    kelvat->write(script.substr(half));
    const E2E::KelvatOutcome interrupted = kelvat->finish();
    EXPECT_EQ(interrupted.signal, 0);
    EXPECT_EQ(interrupted.exitCode, 0) << interrupted.err;
    EXPECT_EQ(interrupted.out, calm.out);
    EXPECT_EQ(interrupted.err, calm.err);
    EXPECT_NE(interrupted.out.find("Script succeeded \n"), std::string::npos) << interrupted.out;
    EXPECT_EQ(run.files(), before);
}

// A run killed outright leaves its copy; the next run removes it, but not the copy of a run that
// still lives, nor a file of the same kind of name that no run made.
TEST(KelvatFiles, TheNextRunRemovesWhatAKilledRunLeft)
{
    const E2E::KelvatRun run(vykMachine());
    run.write("tmpXMLinputFile 1.xml", "the administrator's own\n");
    const std::unique_ptr<E2E::KelvatProcess> living = run.start({"-i"});
    ASSERT_TRUE(E2E::eventually([&] { return marked(run, "tmpXMLinputFile 2.xml"); }));
    const std::unique_ptr<E2E::KelvatProcess> killed = run.start({"-i"});
    ASSERT_TRUE(E2E::eventually([&] { return marked(run, "tmpXMLinputFile 3.xml"); }));
    killed->kill(SIGKILL);
    EXPECT_EQ(killed->finish().signal, SIGKILL);
    EXPECT_TRUE(std::filesystem::exists(run.path("tmpXMLinputFile 3.xml")));

    EXPECT_EQ(run.run({"-h"}).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(run.path("tmpXMLinputFile 3.xml")));
    EXPECT_TRUE(std::filesystem::exists(run.path("tmpXMLinputFile 2.xml")));
    EXPECT_EQ(run.read("tmpXMLinputFile 1.xml"), "the administrator's own\n");

    living->write("<TAVCL/>\n");
    living->finish();
    EXPECT_EQ(run.files(), std::vector<std::string>{"tmpXMLinputFile 1.xml"});
}
