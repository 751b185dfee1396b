#include "mpconfig/ReplayableCapture.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "mpconfig/BuiltInStylesheet.h"
#include "mpconfig/Console.h"
#include "mpconfig/OutputFile.h"
#include "mpconfig/ProgramState.h"
#include "mpconfig/ReadScriptLogin.h"
#include "mpconfig/RunTemporaries.h"
#include "mpconfig/VykOperations.h"
#include "platform/Host.h"

namespace Kelvat {

namespace {

constexpr char inputScriptName[] = "tempInputFile.xml";
constexpr char configLogName[] = "tempConfigFile.xml";
constexpr char extraLogName[] = "tempCfgFile.xml";
constexpr char transformInputName[] = "tempTransformInputFile.xml";
constexpr char stylesheetName[] = "tempTransformFile.xsl";
// Every file the capture puts in its folder, removed with it.
constexpr const char* folderMembers[] = {transformInputName, inputScriptName, configLogName, extraLogName,
                                          stylesheetName, nullptr};
constexpr unsigned pauseAfterSendSeconds = 2;
constexpr int folderAttempts = 100;

constexpr char failureMessage[] = "ERROR: Failed to capture the configuration.";

constexpr char scriptRoot[] = "<TAVCL VERSION=\"2.0\">";
constexpr char loginIndent[] = "                  ";
constexpr char scriptClosing[] = "</LOGIN>\n\t\t</TAVCL>\n\n";

// The read blocks of the main script: the element's start tag, its commands, and which
// generations receive it.
struct ReadBlock {
    const char* start;
    const char* end;
    std::vector<const char*> commands;
    bool unidentified; // board_type 3
    bool vyk2;         // board_type 4
    bool vyk3Or4;      // board_type 5, 6
};

const std::vector<ReadBlock>& readBlocks()
{
    static const std::vector<ReadBlock> blocks = {
        {"<TAV_INFO MODE=\"read\">", "</TAV_INFO>", {"GET_NETWORK_SETTINGS", "GET_GLOBAL_SETTINGS"}, true, true, true},
        {"<DIR_INFO MODE=\"read\">", "</DIR_INFO>", {"GET_DIR_CONFIG"}, true, true, true},
        {"<TAV_INFO MODE=\"read\">", "</TAV_INFO>", {"GET_SNMP_ZQ_SETTINGS"}, true, true, true},
        {"<TAV_INFO MODE=\"read\">", "</TAV_INFO>", {"GET_TWOFACTOR_SETTINGS"}, true, true, false},
        {"<SERVER_INFO>", "</SERVER_INFO>", {"GET_HOST_POWER_SAVER_STATUS"}, true, true, true},
        {"<USER_INFO MODE=\"read\">", "</USER_INFO>", {"GET_ALL_USER_INFO"}, true, true, true},
        {"<SSO_INFO MODE=\"read\">", "</SSO_INFO>", {"GET_SSO_SETTINGS"}, false, true, true},
        {"<SERVER_INFO MODE=\"read\">", "</SERVER_INFO>", {"GET_SERVER_AUTO_PWR"}, false, true, true},
    };
    return blocks;
}

constexpr char diagnosticPortReads[] = "<RACK_INFO MODE=\"read\"><GET_DIAGPORT_SETTINGS/></RACK_INFO>";
constexpr char powerCapReads[] = "<SERVER_INFO MODE=\"read\"><GET_POWER_CAP/></SERVER_INFO>";

// A further read script: one line holding the root, the login and the reads, then an empty line.
std::string oneLineScript(const char* reads)
{
    return std::string(scriptRoot) + read_script_login() + reads + "</LOGIN></TAVCL>\n\n";
}

bool receives(const ReadBlock& block, std::int32_t boardType)
{
    if (boardType == vyk2)
        return block.vyk2;
    if (boardType == vyk3 || boardType == vyk4)
        return block.vyk3Or4;
    return block.unidentified;
}

const char* transformDeviceName(std::int32_t boardType)
{
    switch (boardType) {
    case vyk2: return "Vyk2";
    case vyk3: return "Vyk3";
    case vyk4: return "Vyk4";
    default: return "Vyk";
    }
}

bool writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = Platform::host().write(fd, text.data() + done, text.size() - done);
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool readWhole(const std::string& path, std::string& contents)
{
    const int fd = Platform::host().open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    contents.clear();
    char buffer[4096];
    ssize_t got = 0;
    while ((got = Platform::host().read(fd, buffer, sizeof buffer)) > 0)
        contents.append(buffer, static_cast<std::size_t>(got));
    Platform::host().close(fd);
    return got == 0;
}

// The capture's files, all in a folder that only this process can write, made for the run and
// removed with everything in it when the capture ends or the run is ended.
class CaptureFolder {
public:
    bool create()
    {
        for (int attempt = 0; attempt < folderAttempts; ++attempt) {
            const std::string name = "kelvatCapture." + RunTemporaries::unpredictable_suffix();
            const RunTemporaries::SignalsHeld held;
            if (Platform::host().mkdir(name.c_str(), S_IRWXU) == 0) {
                m_folder = name;
                RunTemporaries::add(name, folderMembers);
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    std::string path(const char* name) const { return m_folder + "/" + name; }

    // Creates the file anew and exclusively with `text` in it.
    bool writeNew(const char* name, const std::string& text) const
    {
        const std::string at = path(name);
        Platform::host().unlink(at.c_str());
        const int fd = Platform::host().open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const bool written = writeAll(fd, text);
        return Platform::host().close(fd) == 0 && written;
    }

    bool append(const char* name, const std::string& text) const
    {
        const int fd = Platform::host().open(path(name).c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool written = writeAll(fd, text);
        return Platform::host().close(fd) == 0 && written;
    }

    bool read(const char* name, std::string& contents) const { return readWhole(path(name), contents); }

    void remove(const char* name) const { Platform::host().unlink(path(name).c_str()); }

    // Removes every file of the capture and the folder.
    void removeAll() const
    {
        if (!m_folder.empty())
            RunTemporaries::remove(m_folder);
    }

private:
    std::string m_folder;
};

class ReplayableCapture {
public:
    explicit ReplayableCapture(const char* output) : m_output(output) {}
    ~ReplayableCapture() { m_folder.removeAll(); }

    int run();

private:
    int fail(int result)
    {
        std::fputs(failureMessage, stderr);
        return result;
    }
    std::string mainReadScript() const;
    int send(const char* script, const char* log);
    // Sends one of the further read scripts; its log joins the transform input when no command failed.
    int sendFurther(const std::string& script);

    const char* m_output;
    CaptureFolder m_folder;
};

std::string ReplayableCapture::mainReadScript() const
{
    std::string script = std::string(scriptRoot) + "\n" + loginIndent + read_script_login() + "\n\n";
    for (const ReadBlock& block : readBlocks()) {
        if (!receives(block, programState().board_type))
            continue;
        script += std::string("\t") + block.start + "\n";
        for (const char* command : block.commands)
            script += std::string("\t\t<") + command + "/>\n";
        script += std::string("\t") + block.end + "\n";
    }
    return script + "\n" + scriptClosing;
}

int ReplayableCapture::send(const char* script, const char* log)
{
    ProgramState& state = programState();
    if (!m_folder.writeNew(inputScriptName, script))
        return -1;
    m_folder.remove(log);
    state.script_file = m_folder.path(inputScriptName);
    state.log_file = m_folder.path(log);
    return send_script();
}

int ReplayableCapture::sendFurther(const std::string& script)
{
    ProgramState& state = programState();
    state.script_errors = 0;
    const int sent = send(script.c_str(), extraLogName);
    if (sent != 0)
        return sent;
    sleep_seconds(pauseAfterSendSeconds);
    if (state.script_errors != 0) {
        state.script_errors = 0;
        return 0;
    }
    std::string log;
    if (m_folder.read(extraLogName, log))
        m_folder.append(transformInputName, log);
    return 0;
}

int ReplayableCapture::run()
{
    ProgramState& state = programState();
    // A name that cannot be written is refused before the board is asked anything.
    if (OutputFile::refuses(m_output))
        return fail(-1);
    if (!m_folder.create())
        return fail(-1);
    if (const int sent = send(mainReadScript().c_str(), configLogName); sent != 0)
        return fail(sent);
    sleep_seconds(pauseAfterSendSeconds);

    std::string mainLog;
    char device[96];
    std::snprintf(device, sizeof device, "<!-- Device: %s  Firmware Version : %1.2f -->\n",
                  transformDeviceName(state.board_type), static_cast<double>(state.fw_version));
    if (!m_folder.read(configLogName, mainLog) ||
        !m_folder.writeNew(transformInputName, std::string("<!-- KELVAT VERSION = \"4.0-10.0\" -->\n\n") + device +
                                                   "<TAVCL VERSION=\"2.0\">\n" + mainLog))
        return fail(-1);

    if (const int sent = sendFurther(oneLineScript(diagnosticPortReads)); sent != 0)
        return fail(sent);
    if (state.board_type == vyk2 || state.board_type == vyk3 || state.board_type == vyk4) {
        if (const int sent = sendFurther(oneLineScript(powerCapReads)); sent != 0)
            return fail(sent);
    }
    m_folder.remove(extraLogName);
    if (!m_folder.read(configLogName, mainLog) || !m_folder.append(transformInputName, "\n</TAVCL>"))
        return fail(-1);
    if (!m_folder.writeNew(stylesheetName, built_in_stylesheet(state.board_type)))
        return fail(-1);
    // A transform that cannot be made or saved fails the capture.
    if (!apply_xslt(m_output, m_folder.path(stylesheetName).c_str(), m_folder.path(transformInputName).c_str()))
        return fail(-1);
    return 0;
}

} // namespace

int transform_config(const char* file)
{
    ReplayableCapture capture(file);
    return capture.run();
}

} // namespace Kelvat
