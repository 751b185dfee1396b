#include "mpconfig/Console.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "mpconfig/ProgramState.h"
#include "platform/Host.h"

namespace Kelvat {

namespace {

constexpr char banner[] = "QV Farwatch Online Configuration utility\nVersion 4.0-10\n";

constexpr char usage[] =
    "\nUSAGE:\n"
    "  kelvat  -?\n"
    "  kelvat  -h\n"
    "  kelvat  -m minFw\n"
    "  kelvat  -r [-m minFw ]\n"
    "  kelvat  [-a] -w filename [-m minFw]\n"
    "  kelvat  -g [-m minFw]\n"
    "  kelvat  -f filename [-l filename] [-s namevaluepair] [-v] [-m minFw]\n"
    "  kelvat  -i [-l filename] [-s namevaluepair] [-v] [-m minFw]\n"
    "\n"
    "  -h,  --help           Display this message\n"
    "  -?                    Display this message\n"
    "  -r,  --reset          Reset the Management Processor to factory defaults\n"
    "  -f,  --file           Get/Set Management Processor configuration from \"filename\" \n"
    "  -i,  --input          Get/Set Management Processor configuration from the XML input \n"
    "                        received through the standard input stream.\n"
    "  -w,  --writeconfig    Write the Management Processor configuration to \"filename\"\n"
    "  -a,  --all            Capture complete Management Processor configuration to the file.\n"
    "                        This should be used along with '-w' option\n"
    "  -l,  --log            Log replies to \"filename\"\n"
    "  -v,  --xmlverbose     Display all the responses from Management Processor\n"
    "  -s,  --substitute     Substitute variables present in input config file\n"
    "                        with values specified in \"namevaluepairs\"\n"
    "  -g,  --get_hostinfo   Get the Host information\n"
    "  -m,  --minfwlevel     Minimum firmware level\n";

void sleepFor(const timespec& duration)
{
    timespec remaining{};
    Platform::host().nanosleep(&duration, &remaining);
}

} // namespace

void print_banner_out()
{
    std::fputs(banner, stdout);
}

void print_banner_err()
{
    std::fputs(banner, stderr);
}

void print_usage()
{
    std::fputs(usage, stdout);
}

int debug_printf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    return written;
}

bool debugging() { return programState().debug_level > 1; }

void sleep_seconds(unsigned seconds) { sleepFor(timespec{static_cast<time_t>(seconds), 0}); }

void sleep_milliseconds(unsigned milliseconds)
{
    sleepFor(timespec{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L});
}

} // namespace Kelvat
