// The command line over arbitrary text, as a one-shot run of stovane takes it on the simulated
// small machine: cut into ";"-separated commands, each normalised and executed by one command
// session (tokenizer, grammar and parameter checks, target resolution, the dispatch to the
// command word). No command handler that would change a device is installed, so a command stops
// where it would touch a device; the machine file is put back after each run all the same.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "SimulatedFuzzMachine.h"
#include "cli/grammar/CommandFinder.h"
#include "cli/grammar/Tokenizer.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/CommandList.h"
#include "cli/session/StorageCLI.h"
#include "cli/target/DeviceLibraryStartup.h"
#include "common/YUDCommon.h"
#include "core/CYUDModRoot.h"

namespace {

Fuzz::SimulatedFuzzMachine& machine()
{
    static auto* started = [] {
        auto* simulated = new Fuzz::SimulatedFuzzMachine("small.json");
        CYUDModRoot::SetApplicationName("STOVANE");
        Common::YUDCommon::disableSEPDefaultDiscovery();
        applyOperationFilter(false);
        CYUDModRoot::GetModRoot(false);
        return simulated;
    }();
    return *started;
}

void resetErrors()
{
    CError::m_nErrorCode = 0;
    CError::m_shouldExitOnError = false;
    CError::m_errorEncountered = false;
}

// The word checks on their own, in both tokenizer modes.
void checkWords(const std::string& command)
{
    const CCommandFinder finder;
    for (const bool keepQuotes : {false, true}) {
        const CLI_HELPERS::WordList words = CLI_HELPERS::tokenize(command, keepQuotes, ' ');
        finder.findCommand(words);
        CLI_HELPERS::dumpWords(words);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SimulatedFuzzMachine& simulated = machine();
    resetErrors();
    const std::string commands(reinterpret_cast<const char*>(data), size);
    std::ostringstream output;
    {
        StorageCLI session(&output, false);
        const std::vector<std::string> list = Session::normalizedCommandList(commands);
        session.setReadOnly(Session::isReadOnlyCommandList(list));
        for (const std::string& command : list) {
            checkWords(command);
            if (command.empty())
                continue;
            session.execute(command);
            if (CError::m_errorEncountered)
                break;
        }
    }
    simulated.restore();
    return 0;
}
