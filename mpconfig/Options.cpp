#include "mpconfig/Options.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <getopt.h>

#include "mpconfig/Console.h"
#include "mpconfig/ProgramState.h"
#include "mpconfig/RunTemporaries.h"
#include "mpconfig/ScriptVariables.h"
#include "platform/Host.h"

namespace Kelvat {

namespace {

constexpr char shortOptions[] = "hgraw:f:il:m:vs:t:d:";

const option longOptions[] = {
    {"help", no_argument, nullptr, 'h'},         {"get_hostinfo", no_argument, nullptr, 'g'},
    {"reset", no_argument, nullptr, 'r'},        {"writeconfig", required_argument, nullptr, 'w'},
    {"all", no_argument, nullptr, 'a'},          {"file", required_argument, nullptr, 'f'},
    {"input", no_argument, nullptr, 'i'},        {"log", required_argument, nullptr, 'l'},
    {"m", required_argument, nullptr, 'm'},      {"xmlverbose", no_argument, nullptr, 'v'},
    {"substitute", required_argument, nullptr, 's'}, {"timeout", required_argument, nullptr, 't'},
    {"dbgverbosity", required_argument, nullptr, 'd'}, {nullptr, 0, nullptr, 0},
};

constexpr char syntaxError[] = "Error: Syntax Error.\n";
constexpr char verboseWithAll[] = "Error: Verbose option is not supported while capturing all configuration.\n";
constexpr char substituteFormat[] =
    "ERROR: The argument to the -s or --subtitute option is not in correct format.\nREQUIRED FORMAT: The argument "
    "should be a string of variable name-value pairs\n         seperated by delimiter ','(coma).\n         The "
    "variable name and its value must be seperated by '='.\n         There should be no 'space' or 'tab' in "
    "between.\nEXAMPLE: kelvat -f Add_User.xml -s USER_NAME=sampleuser,USERLOGIN=samplelogin\n";
constexpr char noCaptureAll[] = "ERROR: Capturing the complete configuration is not supported on RUDAK II.\n";

// Names of the temporary copy end at two digits and a few more; the search stops there.
constexpr int maxTemporaryNames = 999;
constexpr std::size_t temporaryNameSize = 25;
constexpr int inputPieceSize = 50;

int failWithUsage(const char* message)
{
    std::fputs(message, stderr);
    print_usage();
    return -1;
}

void closeBoard()
{
    if (programState().boardOps.close != nullptr)
        programState().boardOps.close();
}

// Reads a number as strtol in base 0 does; trailing text is ignored.
long numberOf(const char* text) { return std::strtol(text, nullptr, 0); }

bool onlyDigitsAndDots(const char* text)
{
    return std::strspn(text, "0123456789.") == std::strlen(text);
}

// Writes the whole piece: 0, or the error number of the write that failed.
int writeAll(int fd, const char* data, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = Platform::host().write(fd, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return 0;
}

// One parse of the command line.
class OptionLoop {
public:
    int run(int argc, char** argv, bool& actionDone);

private:
    enum class Step { next, stop, fail, done };

    Step handle(int option, int unknownOption);
    Step captureStep(const char* file);
    Step actionEnded(int result);
    bool scriptChosen() const { return !programState().script_file.empty(); }

    bool m_all = false;
    const char* m_substitute = nullptr;
    int m_nameCounter = 0;
};

int OptionLoop::run(int argc, char** argv, bool& actionDone)
{
    actionDone = false;
    if (argc <= 1) {
        print_usage();
        return -1;
    }
    opterr = 0;
    optind = 0;
    int option = 0;
    while ((option = getopt_long(argc, argv, shortOptions, longOptions, nullptr)) != -1) {
        const Step step = handle(option, optopt);
        if (step == Step::fail)
            return -1;
        if (step == Step::done) {
            actionDone = true;
            return 0;
        }
        if (step == Step::stop)
            break;
    }
    if (scriptChosen())
        return 0;
    return failWithUsage(syntaxError);
}

OptionLoop::Step OptionLoop::actionEnded(int result)
{
    if (result != 0)
        return Step::fail;
    closeBoard();
    return Step::done;
}

OptionLoop::Step OptionLoop::captureStep(const char* file)
{
    const BoardOps& ops = programState().boardOps;
    int (*capture)(const char*) = ops.capture;
    if (m_all) {
        if (programState().xml_verbose) {
            failWithUsage(verboseWithAll);
            return Step::fail;
        }
        if (ops.capture_all == nullptr) {
            std::fputs(noCaptureAll, stderr);
            return Step::fail;
        }
        capture = ops.capture_all;
    }
    if (capture == nullptr || capture(file) != 0)
        return Step::fail;
    std::printf("Management Processor configuration is successfully written to file \"%s\"\n", file);
    return actionEnded(0);
}

OptionLoop::Step OptionLoop::handle(int option, int unknownOption)
{
    ProgramState& state = programState();
    const BoardOps& ops = state.boardOps;
    switch (option) {
    case '?':
        if (unknownOption != '?') {
            print_usage();
            return Step::fail;
        }
        [[fallthrough]];
    case 'h':
        if (scriptChosen())
            return Step::stop;
        print_usage();
        return actionEnded(0);
    case 'g':
        if (scriptChosen())
            return Step::stop;
        return actionEnded(ops.host_info != nullptr ? ops.host_info() : 1);
    case 'r':
        if (scriptChosen())
            return Step::stop;
        std::fputs("Resetting to Factory Defaults...This takes upto 60 seconds.\n", stdout);
        if (ops.reset == nullptr || ops.reset() != 0) {
            std::fputs("ERROR: Reset RUDAK II/Vyk failed\n", stderr);
            return Step::fail;
        }
        std::fputs("The Management Processor has been rebooted.\n", stdout);
        return actionEnded(0);
    case 'a':
        m_all = true;
        return Step::next;
    case 'w':
        if (scriptChosen())
            return Step::stop;
        return captureStep(optarg);
    case 'f':
        if (!scriptChosen())
            state.script_file = optarg;
        return Step::next;
    case 'i':
        if (!scriptChosen()) {
            std::string name;
            if (copy_standard_input(m_nameCounter, name) != 0)
                return Step::fail;
            state.script_file = name;
            state.script_file_is_temporary = true;
        }
        return Step::next;
    case 'l':
        if (!scriptChosen())
            return failWithUsage(syntaxError), Step::fail;
        if (state.log_file.empty())
            state.log_file = optarg;
        return state.xml_verbose && m_substitute != nullptr ? Step::stop : Step::next;
    case 'm':
        return Step::next;
    case 'v':
        state.xml_verbose = true;
        if (m_all)
            return failWithUsage(verboseWithAll), Step::fail;
        return !state.log_file.empty() && m_substitute != nullptr ? Step::stop : Step::next;
    case 's':
        if (!scriptChosen())
            return failWithUsage(syntaxError), Step::fail;
        if (m_substitute != nullptr)
            return failWithUsage("ERROR: Please don't specify -s option more than once.\n"), Step::fail;
        m_substitute = optarg;
        if (parse_substitutions(m_substitute) != 0) {
            if (state.var_count <= maxVariables)
                std::fputs(substituteFormat, stderr);
            return Step::fail;
        }
        return state.xml_verbose && !state.log_file.empty() ? Step::stop : Step::next;
    case 't': {
        const long seconds = numberOf(optarg);
        if (seconds >= 6)
            state.timeout_ms = static_cast<std::int32_t>(std::min(seconds, maxTimeoutSeconds) * 1000);
        return Step::next;
    }
    case 'd': {
        const long level = numberOf(optarg);
        if (level >= 0 && level <= 3)
            state.debug_level = static_cast<std::int32_t>(level);
        return Step::next;
    }
    default:
        return failWithUsage("Error: Syntax Error - Invalid options present.\n"), Step::fail;
    }
}

} // namespace

int check_min_fw_argument(char** argv, int argc)
{
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "-m") != 0)
            continue;
        if (index + 1 >= argc || !onlyDigitsAndDots(argv[index + 1]))
            return -1;
        ProgramState& state = programState();
        state.min_fw_given = true;
        state.user_min_fw = static_cast<float>(std::strtod(argv[index + 1], nullptr));
        return 0;
    }
    return 0;
}

int copy_standard_input(int& counter, std::string& name)
{
    int fd = -1;
    while (fd < 0) {
        if (counter >= maxTemporaryNames) {
            std::fputs("ERROR: No free name for the temporary copy of the standard input.\n", stderr);
            return -1;
        }
        ++counter;
        char candidate[temporaryNameSize] = {};
        std::snprintf(candidate, sizeof candidate, "tmpXMLinputFile%2hu.xml", static_cast<unsigned short>(counter));
        const RunTemporaries::SignalsHeld held;
        fd = Platform::host().open(candidate, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            name = candidate;
            RunTemporaries::add(name);
            break;
        }
        if (errno != EEXIST) {
            std::fprintf(stderr, "ERROR: Unable to create the temporary file %s: %s\n", candidate,
                         std::strerror(errno));
            return -1;
        }
    }
    char piece[inputPieceSize];
    int error = 0;
    while (error == 0 && std::fgets(piece, sizeof piece, stdin) != nullptr)
        error = writeAll(fd, piece, std::strlen(piece));
    if (Platform::host().close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
        return 0;
    std::fprintf(stderr, "ERROR: Unable to write the temporary file %s: %s\n", name.c_str(), std::strerror(error));
    RunTemporaries::remove(name);
    return -1;
}

int run_option_loop(int argc, char** argv, bool& actionDone)
{
    OptionLoop loop;
    return loop.run(argc, argv, actionDone);
}

int parse_options(int argc, char** argv)
{
    bool actionDone = false;
    const int result = run_option_loop(argc, argv, actionDone);
    if (actionDone) {
        std::fflush(stdout);
        std::exit(0);
    }
    return result;
}

} // namespace Kelvat
