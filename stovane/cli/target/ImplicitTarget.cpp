#include "cli/target/ImplicitTarget.h"

#include "cli/grammar/CommandWords.h"

#include "cli/grammar/KeywordSets.h"
#include "cli/grammar/Tokenizer.h"

namespace {

constexpr const char SET_TARGET[] = "set target ";

// Whether the key occurs among the line's own words; a parameter value never holds a key.
bool contains(const std::string& line, const char* key)
{
    return Grammar::withoutParameterValues(line).find(key) != std::string::npos;
}

} // namespace

CImplicitTarget::CImplicitTarget(std::ostream* stream)
    : m_target(ShellServices::makeTarget(stream)), m_printer(stream)
{
}

CImplicitTarget::~CImplicitTarget() { release(); }

std::string CImplicitTarget::handleCommand(const std::string& line, bool physicalView, bool exitOnError)
{
    // Every handler sees the line, so a line with several key texts gets all their outputs.
    bool handled = setTarget(line);
    handled = clearTarget(line) || handled;
    handled = showTarget(line) || handled;
    handled = showView(line, physicalView) || handled;
    handled = showExitOnError(line, exitOnError) || handled;
    if (handled) {
        return "";
    }
    return needsTarget(line) ? m_targetText + " " + line : line;
}

bool CImplicitTarget::setTarget(const std::string& line)
{
    if (!contains(line, SET_TARGET)) {
        return false;
    }
    release();
    const std::string text = line.substr(sizeof(SET_TARGET) - 1);
    TargetList devices;
    if (m_target) {
        m_target->setTarget(text, TargetList{}, true, true, "");
        m_target->getDevices(devices);
        // The implicit target holds no lock between commands: each command takes its own.
        m_target->unlockStorageSystems();
    } else {
        ShellServices::reportMissing("makeTarget");
    }
    if (!devices.empty()) {
        m_printer.printLine("\n   \"" + text + "\"\n");
        m_targetText = text;
    } else if (!m_targetText.empty()) {
        m_printer.printLine("   The target was not changed. Current target: \"" + m_targetText + "\"\n");
    } else {
        m_printer.printLine("   The target was not set.\n");
    }
    return true;
}

bool CImplicitTarget::clearTarget(const std::string& line)
{
    if (!contains(line, "clear target")) {
        return false;
    }
    release();
    m_targetText.clear();
    m_printer.printLine("\n   Target Cleared.\n");
    return true;
}

bool CImplicitTarget::showTarget(const std::string& line)
{
    if (!contains(line, "show target") && line != "target") {
        return false;
    }
    m_printer.printLine(m_targetText.empty() ? "\n   Target not set.\n" : "\n   " + m_targetText + "\n");
    return true;
}

bool CImplicitTarget::showView(const std::string& line, bool physicalView)
{
    if (!contains(line, "show view")) {
        return false;
    }
    m_printer.printLine("");
    m_printer.printLine(physicalView ? "   view=physical" : "   view=logical");
    m_printer.printLine("");
    return true;
}

bool CImplicitTarget::showExitOnError(const std::string& line, bool exitOnError)
{
    if (!contains(line, "show exitonerror") && !contains(line, "show eoe")) {
        return false;
    }
    m_printer.printLine("");
    m_printer.printLine(exitOnError ? "   exitonerror=enabled" : "   exitonerror=disabled");
    m_printer.printLine("");
    return true;
}

// A line that names its own controller keeps it; any other line (one that begins with its
// command word, or with an array or drive relative to a controller) gets the implicit target.
bool CImplicitTarget::needsTarget(const std::string& line) const
{
    const CLI_HELPERS::WordList words = CLI_HELPERS::tokenize(line, false, ' ');
    if (words.empty() || CLI_HELPERS::isCommandWord(words.front())) {
        return true;
    }
    return words.front() != "controller";
}

void CImplicitTarget::release()
{
    if (m_targetText.empty() || !m_target) {
        return;
    }
    m_target->lockStorageSystems();
    m_target->unlockStorageSystems();
}
