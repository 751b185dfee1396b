// The older board's script transfer: chunks of the script with its variables filled in, the
// board's response read in every cycle, and the board's host-file requests served between.
#include <cstdio>
#include <cstring>
#include <string>

#include "mpconfig/Console.h"
#include "mpconfig/HostFileService.h"
#include "mpconfig/ProgramState.h"
#include "mpconfig/ScriptVariables.h"
#include "mpconfig/TransferFiles.h"
#include "mpconfig/legacyboard/LegacyBoard.h"
#include "mpconfig/legacyboard/LegacyRequestLayer.h"

namespace Kelvat {

namespace {

constexpr char xmlDeclaration[] = "<?xml version=\"1.0\"?>\r\n";
constexpr char configurationHeader[] = "<FWCFG VERSION=\"2.24\">";
constexpr unsigned cyclePauseMs = 500;
constexpr std::uint32_t parserBusyEmptyReads = 5;
constexpr std::size_t progressDotEvery = 50;
constexpr std::size_t fileNameField = 256;
// A board that makes no progress for this many cycles (five minutes of pauses) has stopped.
constexpr unsigned maxIdleCycles = 600;

enum FileOperation : std::uint32_t { openFile = 1, readFile = 2, writeFile = 3, closeFile = 4, startService = 5 };

class LegacyTransfer {
public:
    explicit LegacyTransfer(TransferFiles& files)
        : m_script(files.script()), m_output(files.output()), m_files(files.hostFiles())
    {
    }
    int run();

private:
    // Each returns 0 to go on, 1 when the script ended, -1 on a failure.
    int scriptCycle();
    int fileCycle();
    int exchange(std::uint32_t operation);
    void showProgress(const char* label);

    std::FILE* m_script;
    std::FILE* m_output;
    char m_chunk[legacyChunkMax] = {};
    std::uint16_t m_chunkLength = 0;
    bool m_resend = false;
    bool m_headerAdded = false;
    unsigned m_cycle = 0;
    bool m_filePhase = false;
    bool m_serviceOpened = false;
    std::uint32_t m_operation = 0;
    std::uint8_t m_data[legacyChunkMax] = {};
    std::uint32_t m_dataLength = 0;
    HostFileService& m_files;
    std::uint32_t m_hostFile = 0;
    std::size_t m_progress = 0;
    bool m_progressed = false;
};

int LegacyTransfer::run()
{
    unsigned idleCycles = 0;
    for (;;) {
        m_progressed = false;
        const std::uint32_t piecesBefore = legacy_pieces_read();
        const int step = m_filePhase ? fileCycle() : scriptCycle();
        if (step != 0)
            return step > 0 ? 0 : -1;
        sleep_milliseconds(cyclePauseMs);
        ++m_cycle;
        idleCycles = m_progressed || legacy_pieces_read() != piecesBefore ? 0 : idleCycles + 1;
        if (idleCycles == maxIdleCycles) {
            std::fputs("ERROR: The Management Processor made no progress with the script.\n", stderr);
            return -1;
        }
    }
}

int LegacyTransfer::scriptCycle()
{
    if (!m_resend) {
        std::memset(m_chunk, 0, sizeof m_chunk);
        m_chunkLength = 0;
    }
    if (m_cycle == 0) {
        std::memcpy(m_chunk, xmlDeclaration, sizeof xmlDeclaration - 1);
        m_chunkLength = sizeof xmlDeclaration - 1;
    }
    if (!m_resend) {
        if (!m_headerAdded) {
            std::memcpy(m_chunk + m_chunkLength, configurationHeader, sizeof configurationHeader - 1);
            m_chunkLength = static_cast<std::uint16_t>(m_chunkLength + sizeof configurationHeader - 1);
            m_headerAdded = true;
        }
        if (std::feof(m_script) != 0)
            m_chunkLength = 0;
        else if (read_script_with_substitution(m_chunk, m_script, legacyChunkMax, m_chunkLength) == 1)
            return -1;
    }
    if (m_chunkLength != 0) {
        m_resend = false;
        const std::uint32_t status = legacy_send_script_chunk(0, m_chunkLength, m_chunk);
        if (status == legacyRequestFailed)
            return -1;
        if (status == legacyResendChunk) {
            m_resend = true;
        } else if (status == legacyParserBusy && programState().empty_reads == parserBusyEmptyReads) {
            std::fputs("ERROR:  Management Processor's XML parser is in use.\n", stderr);
            return -1;
        } else {
            m_progressed = true;
        }
        sleep_milliseconds(cyclePauseMs);
    }
    const std::uint32_t status = legacy_read_response(m_output);
    if (status == legacyRequestFailed)
        return -1;
    if (status == legacyScriptDone)
        return 1;
    if (status == legacyWantsFileService)
        m_filePhase = true;
    return 0;
}

int LegacyTransfer::exchange(std::uint32_t operation)
{
    m_operation = operation;
    std::uint32_t phase = legacyFilePhase;
    if (legacy_file_service(0, m_operation, m_hostFile, m_data, m_dataLength, phase) == legacyRequestFailed)
        return -1;
    if (phase == legacyScriptPhase) {
        m_filePhase = false;
        m_serviceOpened = false;
    }
    return 0;
}

void LegacyTransfer::showProgress(const char* label)
{
    if (m_progress == 0)
        std::fputs(label, stdout);
    else if (m_progress % progressDotEvery == 0)
        std::fputs(".", stdout);
    std::fflush(stdout);
    ++m_progress;
}

int LegacyTransfer::fileCycle()
{
    if (!m_serviceOpened) {
        // A host file left open by the previous service is closed before a new one begins.
        if (m_hostFile != 0)
            m_files.close(m_hostFile);
        std::memset(m_data, 0, sizeof m_data);
        m_hostFile = 0;
        m_dataLength = 0;
        m_serviceOpened = true;
        return exchange(startService);
    }
    // Opens and closes move the service on; a read or write only when a host file is open.
    m_progressed = m_operation == openFile || m_operation == closeFile || m_files.holds(m_hostFile);
    switch (m_operation) {
    case openFile: {
        if (m_hostFile != 0)
            m_files.close(m_hostFile);
        const std::string name = HostFileService::nameWithin(reinterpret_cast<const char*>(m_data), fileNameField);
        const std::string mode = HostFileService::nameWithin(reinterpret_cast<const char*>(m_data) + fileNameField,
                                                             sizeof m_data - fileNameField);
        m_hostFile = m_files.open(name, mode);
        m_dataLength = 0;
        return exchange(openFile);
    }
    case readFile:
        // With no host file open the board is told that the file has ended.
        m_dataLength = 0;
        if (m_files.holds(m_hostFile) && !m_files.atEnd(m_hostFile)) {
            m_dataLength = static_cast<std::uint32_t>(m_files.read(m_hostFile, m_data, sizeof m_data));
            showProgress("Sending data to RUDAK II .");
        }
        return exchange(readFile);
    case writeFile:
        if (!m_files.holds(m_hostFile)) {
            std::fputs("INVALID FILE HANDLE\n", stderr);
        } else {
            showProgress("Receiving data from RUDAK II .");
            m_files.write(m_hostFile, m_data, m_dataLength);
        }
        m_dataLength = 0;
        return exchange(writeFile);
    case closeFile:
        std::fputs("\n", stdout);
        if (m_hostFile != 0)
            m_files.close(m_hostFile);
        m_hostFile = 0;
        m_filePhase = false;
        m_serviceOpened = false;
        return 0;
    default:
        std::fputs("INVALID OP\n", stderr);
        return -1;
    }
}

} // namespace

int send_script_legacy()
{
    TransferFiles files;
    if (files.open() != TransferFiles::Opened::yes)
        return -1;
    LegacyTransfer transfer(files);
    const int result = transfer.run();
    const bool written = files.finish();
    return result == 0 && !written ? -1 : result;
}

} // namespace Kelvat
