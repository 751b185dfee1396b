// The entry of stovane: reads the start-up options, then runs the ";"-separated commands of
// the remaining arguments once, or the interactive shell when there are none.

#include "cli/grammar/ArgumentQuoting.h"
#include "cli/install/InstallShellServices.h"
#include "cli/lineeditor/CmdLineProcessor.h"
#include "cli/lineeditor/CommandTreeTable.h"
#include "cli/lineeditor/PlainLineReader.h"
#include "cli/lineeditor/ProgramOutput.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CLIPrinter.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/CommandList.h"
#include "cli/session/CommandNormalizer.h"
#include "cli/session/StorageCLI.h"
#include "cli/target/DeviceLibraryStartup.h"
#include "cli/target/HeldDeviceLocks.h"
#include "cli/target/ShellServices.h"
#include "common/DebugLog.h"
#include "common/GlobalLock.h"
#include "common/OutputStream.h"
#include "common/RootUser.h"
#include "common/YUDCommon.h"
#include "core/CYUDModRoot.h"
#include "platform/CommandLine.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int CAUGHT_SIGNALS[] = {SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGFPE, SIGPIPE, SIGALRM, SIGTERM,
                                  SIGUSR1, SIGUSR2};
// The signals by which a user or the system ends a run: the storage-system locks held on the
// devices are given back first.
constexpr int ENDING_SIGNALS[] = {SIGHUP, SIGINT, SIGTERM};

bool isExitOnError = false;
bool isEOEAlreadySet = false;
bool doPage = false;

// Only constructed: nothing in the start-up creates, opens or takes it; "-mopup" removes a
// semaphore of its name that another process left behind.
Common::Synchronization::GlobalLock applicationLock(Common::Synchronization::APPLICATION_LOCK_NAME);

// Ends a run that was interrupted by a signal. Only async-signal-safe calls: the output
// still buffered is written, the terminal is put back and the process ends with the signal
// number. The static objects hold no system
// resources (the application lock is never created here), so skipping their destructors
// loses nothing.
void endBySignal(int signalNumber)
{
    LineEditor::ProgramOutput::flushFromSignalHandler();
    CmdLineProcessor::Restore_Terminal();
    _exit(signalNumber);
}

bool isEndingSignal(int signalNumber)
{
    return std::find(std::begin(ENDING_SIGNALS), std::end(ENDING_SIGNALS), signalNumber) != std::end(ENDING_SIGNALS);
}

// An ending signal while storage-system locks are held hands the end to the thread that gives
// them back; every other signal ends the run at once.
extern "C" void onSignal(int signalNumber)
{
    if (isEndingSignal(signalNumber) && Target::HeldDeviceLocks::endAfterRelease(signalNumber)) {
        return;
    }
    endBySignal(signalNumber);
}

void installSignalHandlers()
{
    Target::HeldDeviceLocks::setProcessEnd(endBySignal);
    for (const int signalNumber : CAUGHT_SIGNALS) {
        std::signal(signalNumber, onSignal);
    }
    // A write beyond the file-size limit then fails with EFBIG, which the writer reports,
    // instead of ending the process in the middle of it.
    std::signal(SIGXFSZ, SIG_IGN);
}

void writeOut(const std::string& text)
{
    std::cout << text;
    std::cout.flush();
}

// Standard input is read through the C library (the plain prompt, questions of commands) and
// byte by byte from its descriptor (the line editor, the pager's replies). Unbuffered, the
// C library takes no bytes ahead, so each reader gets exactly the input meant for it also
// when it comes from a pipe.
void unbufferStandardInput() { std::setvbuf(stdin, nullptr, _IONBF, 0); }

bool isExitCommand(const std::string& line) { return line == "exit" || line == "quit"; }

bool pagesAfterEachCommand() { return CLIPrinter::isEmbeddedMode() || doPage; }

// After a command: pages its output when paging applies; true when exit-on-error mode has
// seen an error and the run is to stop.
bool finishCommand(const CLIPrinter& printer)
{
    if (pagesAfterEachCommand()) {
        printer.pageOutput();
    }
    if (!CError::m_errorEncountered) {
        return false;
    }
    writeOut("The \"exitonerror\" feature has been enabled and therefore the\n"
             "last command-line entry caused the application to exit.\n");
    return true;
}

// The error code is kept from piece to piece: once a piece has failed, the later pieces only
// resolve their targets and run no handler, so a later command of a script never changes the
// machine after a typo, and the run exits with the failed piece's code.
void runOneShot(const std::string& commands, const std::shared_ptr<StorageUTILS>& utils, const CLIPrinter& printer)
{
    StorageCLI session(&std::cout, bDoCmdLineHistory, utils.get());
    const std::vector<std::string> list = Session::normalizedCommandList(commands);
    session.setReadOnly(Session::isReadOnlyCommandList(list));
    Platform::beginCommandLine();
    for (const std::string& command : list) {
        if (!command.empty()) {
            session.execute(command);
        }
        if (finishCommand(printer)) {
            break;
        }
    }
}

std::string readCommandLine()
{
    if (bDoCmdLineHistory) {
        CmdLineProcessor::Set_Raw_Terminal();
        return CurrentCommandLine.Read_Line();
    }
    writeOut(Prompt);
    std::string line;
    if (!LineEditor::readPlainLine(stdin, line)) {
        line = "exit";
    }
    return line;
}

void runInteractive(const std::shared_ptr<StorageUTILS>& utils, const CLIPrinter& printer)
{
    StorageCLI session(&std::cout, bDoCmdLineHistory, utils.get());
    writeOut("Done.\nType \"help\" for a list of supported commands.\nType \"exit\" to close the console.\n\n");
    if (isExitOnError && !isEOEAlreadySet) {
        isEOEAlreadySet = true;
        session.m_exitOnError = true;
        CError::m_shouldExitOnError = true;
    }
    std::string line;
    while (!isExitCommand(line)) {
        CError::m_nErrorCode = 0;
        line = readCommandLine();
        if (!line.empty()) {
            line = CLI_HELPERS::normalizeCommand(line);
        }
        if (!line.empty() && !isExitCommand(line)) {
            Platform::beginCommandLine();
            session.execute(line);
        }
        if (bDoCmdLineHistory) {
            CmdLineProcessor::Restore_Terminal();
        }
        if (finishCommand(printer)) {
            break;
        }
    }
}

void startInteractive()
{
    writeOut("QV Dervanel CLI " + Session::programVersion() + "\nDetecting Controllers...");
    applyOperationFilter(false);
    CYUDModRoot::GetModRoot(false);
    if (bDoCmdLineHistory) {
        CurrentCommandLine.Set_Beep(bDoBeep);
        buildCommandTree();
    }
}

} // namespace

// The program's count of command lines, which the libraries it loads read
// (platform/CommandLine.h).
extern "C" __attribute__((visibility("default"))) std::uint64_t revevadCommandLine()
{
    return Platform::commandLinesBegunHere();
}

// Ends the process through exit, so that the exit-time clean-up runs; a signal's release of
// the storage-system locks, when one runs, ends it instead.
[[noreturn]] void cleanup(int status)
{
    Target::HeldDeviceLocks::waitForRelease();
    std::exit(status);
}

bool checkAdministratorRights()
{
    if (Common::isRootUser()) {
        return true;
    }
    CError::reportError("You need to have administrator rights to continue.", "", 1);
    return false;
}

// Returns only when the start is refused, with the recorded error code.
int runCommandLine(const std::string& commands)
{
    if (commands == "-mopup") {
        writeOut("Removing Locks\n");
        applicationLock.remove(true);
        cleanup(0);
    }
    if (!checkAdministratorRights()) {
        return CError::getErrorCode();
    }
    CYUDModRoot::SetApplicationName("STOVANE");
    Common::YUDCommon::disableSEPDefaultDiscovery();
    installSignalHandlers();
    unbufferStandardInput();
    std::atexit(CmdLineProcessor::Restore_Terminal);
    const CLIPrinter printer(&std::cout);
    CLIPrinter::setPaging(doPage);
    if (CLIPrinter::isEmbeddedMode()) {
        applyOperationFilter(false);
        applyEmbeddedOperationFilter(false);
    }
    if (commands.empty()) {
        startInteractive();
    } else {
        bDoCmdLineHistory = false;
    }
    const auto utils = std::make_shared<StorageUTILS>(&std::cout, bDoCmdLineHistory, false);
    if (commands == "-help" || commands == "-h") {
        StorageCLI session(&std::cout, bDoCmdLineHistory, utils.get());
        session.help();
        cleanup(0);
    }
    if (commands.empty()) {
        runInteractive(utils, printer);
    } else {
        runOneShot(commands, utils, printer);
    }
    cleanup(CError::getErrorCode());
}

int main(int argc, char* argv[])
{
    LineEditor::ProgramOutput::useBlocks();
    installShellServices();
    if (!ShellServices::checkInstalled()) {
        return CError::getErrorCode();
    }
    std::string commands;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "-debuglog") {
            Common::DebugLog().addOutputStream(
                Common::shared_ptr<Common::OutputStream>(new Common::OutputStreamToConsole()));
        } else if (argument == "-nocmdlinehistory") {
            bDoCmdLineHistory = false;
        } else if (argument == "-exitonerror" || argument == "-eoe") {
            isExitOnError = true;
            isEOEAlreadySet = false;
        } else if (argument == "-nobeep") {
            bDoBeep = false;
        } else if (argument == "-page") {
            doPage = true;
        } else {
            commands += (commands.empty() ? "" : " ") + CLI_HELPERS::quoteArgumentValue(argument);
        }
    }
    return runCommandLine(commands);
}
