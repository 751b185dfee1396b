#include "mpconfig/TransferFiles.h"

#include "mpconfig/ProgramState.h"
#include "platform/Host.h"

namespace Kelvat {

TransferFiles::~TransferFiles()
{
    if (m_script != nullptr)
        std::fclose(m_script);
}

TransferFiles::Opened TransferFiles::open()
{
    const ProgramState& state = programState();
    m_script = Platform::host().fopen(state.script_file.c_str(), "rb");
    if (m_script == nullptr) {
        std::fprintf(stderr, "ERROR: Could not open input file %s\n", state.script_file.c_str());
        return Opened::scriptNotOpened;
    }
    if (state.log_file.empty())
        return Opened::yes;
    const OutputFile::Opened log = m_log.open(state.log_file);
    if (log == OutputFile::Opened::notRegular)
        m_log.printFailure();
    m_logOpened = log == OutputFile::Opened::yes;
    return m_logOpened ? Opened::yes : Opened::logNotOpened;
}

bool TransferFiles::finish()
{
    bool written = m_hostFiles.closeAll();
    if (m_logOpened && !m_log.commit()) {
        m_log.printFailure();
        written = false;
    }
    m_logOpened = false;
    return written;
}

} // namespace Kelvat
