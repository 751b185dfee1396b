#include "cli/session/StorageCLI.h"

#include "cli/grammar/KeywordSets.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/ReadOnlyCommand.h"
#include "cli/target/DeviceLibraryStartup.h"
#include "core/CYUDModRoot.h"
#include "core/Device.h"
#include "platform/Host.h"
#include "transport/CacheReadingPoints.h"

#include <cstdio>

namespace {

constexpr int VERSION_NUMBERS[] = {9, 40, 12, 0};
constexpr const char INVALID_COMMAND[] = "Invalid command. Type \"help\" for a list of valid commands.";
// Names whose value may be given empty ("name=").
constexpr const char* EMPTY_VALUE_NAMES[] = {"chassisname", "connectionname"};

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string trimmed(const std::string& text)
{
    constexpr const char* WHITE_SPACE = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(WHITE_SPACE);
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(WHITE_SPACE) - first + 1);
}

bool hasLetter(const std::string& text)
{
    for (const char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            return true;
        }
    }
    return false;
}

bool mayBeEmpty(const std::string& name)
{
    for (const char* allowed : EMPTY_VALUE_NAMES) {
        if (name == allowed) {
            return true;
        }
    }
    return false;
}

bool isKeyword(const std::string& word)
{
    return CLI_HELPERS::isParameterName(word) || CLI_HELPERS::isCommandWord(word) || CLI_HELPERS::isFlagWord(word);
}

} // namespace

std::string Session::programVersion()
{
    char text[32];
    std::snprintf(text, sizeof(text), "%d.%d.%d.%d", VERSION_NUMBERS[0], VERSION_NUMBERS[1], VERSION_NUMBERS[2],
                  VERSION_NUMBERS[3]);
    return text;
}

StorageCLI::StorageCLI(std::ostream* stream, bool lineEditing, StorageUTILS* utils)
    : m_reportHelper(ShellServices::services().makeReportHelper != nullptr
                         ? ShellServices::services().makeReportHelper()
                         : nullptr),
      m_printer(stream), m_target(ShellServices::makeTarget(stream)), m_implicitTarget(stream),
      m_utils(utils != nullptr ? utils : new StorageUTILS(stream, lineEditing, false)),
      m_lineEditing(lineEditing), m_ownsUtils(utils == nullptr)
{
}

StorageCLI::~StorageCLI()
{
    if (m_ownsUtils) {
        delete m_utils;
    }
}

bool StorageCLI::alwaysTrue() { return true; }

void StorageCLI::setReadOnly(bool readOnly) { m_readOnly = readOnly; }

void StorageCLI::rescan()
{
    if (m_target) {
        m_target->rescan(true);
    }
}

void StorageCLI::reset()
{
    m_utils->m_commandText.clear();
    m_words.clear();
    m_targetWords.clear();
    m_commandWords.clear();
    m_utils->m_parameters.clear();
    m_utils->m_syntaxError = false;
}

void StorageCLI::execute(const std::string& command)
{
    Platform::host().beginCommand();
    CacheMod::cacheModStartReadingPoint();
    run(command);
    endCommand();
}

void StorageCLI::endCommand()
{
    if (Platform::host().endCommand() == 0) {
        return;
    }
    CError::m_nErrorCode = 1;
    if (CError::m_shouldExitOnError) {
        CError::m_errorEncountered = true;
    }
}

void StorageCLI::run(const std::string& command)
{
    reset();
    m_utils->m_commandText = command;
    if (startsWith(command, "help") || startsWith(command, "smarthelp")) {
        help();
        return;
    }
    if (trimmed(command) == "autoconfig") {
        autoConfigure();
        return;
    }
    if (command == Session::VERSION_COMMAND) {
        printVersion();
        return;
    }
    dispatch();
}

void StorageCLI::printVersion()
{
    m_printer.printLine("");
    m_printer.printLine("   ZAM CLI Version: " + Session::programVersion());
    // Started here, the library goes without its configuration operations only when no later
    // command of a one-shot run changes anything.
    applyOperationFilter(m_readOnly);
    const Common::shared_ptr<Core::Device> root = CYUDModRoot::GetModRoot(true);
    if (root && root->HasAttribute("ATTR_NAME_MAVEMOD_VERSION")) {
        m_printer.printLine("   MaveAPI Version: " + std::string(root->GetValueFor("ATTR_NAME_MAVEMOD_VERSION").c_str()));
    }
    if (root && root->HasAttribute("ATTR_NAME_REVEVAD_VERSION")) {
        m_printer.printLine("   RadiVuraziz Version: " +
                            std::string(root->GetValueFor("ATTR_NAME_REVEVAD_VERSION").c_str()));
    }
    m_printer.printLine("");
}

void StorageCLI::dispatch()
{
    m_utils->m_commandText =
        m_implicitTarget.handleCommand(m_utils->m_commandText, m_physicalView, m_exitOnError);
    if (m_utils->m_commandText.empty()) {
        return;
    }
    splitWords();
    if (!checkParameters()) {
        return;
    }
    const std::string& commandWord = m_commandWords.front();
    if (commandWord == "rescan") {
        rescan();
        return;
    }
    if (commandWord == "set") {
        m_utils->m_parameters.erase(m_utils->m_parameters.begin());
        set();
        return;
    }
    runTargetedCommand();
}

void StorageCLI::splitWords()
{
    m_words = CLI_HELPERS::tokenize(m_utils->m_commandText, false, ' ');
    bool commandSeen = false;
    for (const std::string& word : m_words) {
        commandSeen = commandSeen || CLI_HELPERS::isCommandWord(word);
        (commandSeen ? m_commandWords : m_targetWords).push_back(word);
    }
}

// The syntax checks of the command words; fills the parameter list. False when the command
// is not to run.
bool StorageCLI::checkParameters()
{
    const auto findCommand = ShellServices::services().findCommand;
    const std::string offending = findCommand != nullptr ? findCommand(m_commandWords) : std::string();
    if (!offending.empty()) {
        reportSyntaxErrorAt(offending);
    }
    if (m_commandWords.empty() || m_utils->m_syntaxError) {
        if (offending.empty()) {
            CError::reportError(INVALID_COMMAND, "", 1);
        }
        return false;
    }
    for (const std::string& word : m_commandWords) {
        if (m_utils->m_syntaxError) {
            break;
        }
        const std::size_t equals = word.find('=');
        const bool hasValue = equals != std::string::npos;
        const std::string name = word.substr(0, equals);
        const std::string value = hasValue ? word.substr(equals + 1) : std::string();
        if (!isKeyword(name)) {
            reportSyntaxErrorAt(name);
        }
        if (CLI_HELPERS::isParameterName(word) && !CLI_HELPERS::isCommandWord(word) && !CLI_HELPERS::isFlagWord(word)) {
            reportSyntaxErrorAt(name);
        }
        if (!m_utils->m_syntaxError && hasValue && value.empty() && !mayBeEmpty(name)) {
            reportSyntaxErrorAt(name);
        }
        if (hasLetter(name)) {
            m_utils->m_parameters.emplace_back(name, value);
        }
    }
    return !m_utils->m_syntaxError;
}

// Resolves the target of the command and runs its handler. Without target resolution the
// command fails here, after its syntax checks.
void StorageCLI::runTargetedCommand()
{
    if (!m_target) {
        ShellServices::reportMissing("makeTarget");
        return;
    }
    const std::string commandWord = m_utils->m_parameters.front().first;
    m_utils->m_targetDevices.clear();
    const bool readOnlyWord = commandWord == "show" || commandWord == "diag";
    m_target->setReadOnly(m_readOnly);
    m_target->setTarget(m_utils->m_commandText, TargetList{}, false, !readOnlyWord, commandWord);
    m_target->getDevices(m_utils->m_targetDevices);
    m_targetText = m_target->resolvedText();
    m_utils->m_parameters.erase(m_utils->m_parameters.begin());
    if (!readOnlyWord) {
        runChangingCommand(commandWord);
        return;
    }
    const bool resolved = CError::getErrorCode() == 0;
    if (resolved && commandWord == "diag") {
        diag();
    } else if (resolved && !m_utils->m_targetDevices.empty()) {
        show();
    }
    // The controllers that a command on all controllers left out, unread, are reported once
    // the others have been shown.
    m_target->reportUnreadControllers();
}

void StorageCLI::runChangingCommand(const std::string& commandWord)
{
    using Handler = void (*)(StorageCLI& session);
    static const std::pair<const char*, Handler> HANDLERS[] = {
        {"create", [](StorageCLI& session) { session.create(); }},
        {"modify", [](StorageCLI& session) { session.modify(); }},
        {"heal", [](StorageCLI& session) { session.heal(); }},
        {"delete", [](StorageCLI& session) { session.deleteDevices(); }},
        {"add", [](StorageCLI& session) { session.add(); }},
        {"remove", [](StorageCLI& session) { session.remove(false, false); }},
        {"autoconfig", [](StorageCLI& session) { session.autoConfigure(); }},
        {"setcache", [](StorageCLI& session) { session.setCache(); }},
    };
    m_target->lockStorageSystems();
    if (!m_utils->m_targetDevices.empty() && CError::getErrorCode() == 0) {
        for (const auto& [word, handler] : HANDLERS) {
            if (commandWord == word) {
                handler(*this);
            }
        }
    }
    // Another run waiting for these locks reads what this command changed.
    endCommand();
    m_target->unlockStorageSystems();
}

void StorageCLI::reportSyntaxErrorAt(const std::string& word)
{
    CError::reportError("Syntax error at \"" + word + "\"", "", 1);
    m_utils->m_syntaxError = true;
}
