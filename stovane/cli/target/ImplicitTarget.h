#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "cli/output/CLIPrinter.h"
#include "cli/target/ShellServices.h"

// The target a user names once with "set target ", put in front of every later command line
// that does not begin with its own controller target. It also answers "clear target",
// "show target", "show view" and "show exitonerror" (or "show eoe") itself. Lines are
// recognised by plain substring search on the normalised line.
class CImplicitTarget {
public:
    explicit CImplicitTarget(std::ostream* stream);
    virtual ~CImplicitTarget();
    CImplicitTarget(const CImplicitTarget&) = delete;
    CImplicitTarget& operator=(const CImplicitTarget&) = delete;

    // The line the dispatcher is to run, or the empty text when the line was handled here.
    std::string handleCommand(const std::string& line, bool physicalView, bool exitOnError);

    bool setTarget(const std::string& line);
    bool clearTarget(const std::string& line);
    bool showTarget(const std::string& line);
    bool showView(const std::string& line, bool physicalView);
    bool showExitOnError(const std::string& line, bool exitOnError);
    bool needsTarget(const std::string& line) const;
    // Locks and at once unlocks the stored target's storage systems.
    void release();

    // The target object through which "set target " resolves; none without target resolution.
    std::unique_ptr<ShellServices::Target> m_target;
    CLIPrinter m_printer;
    // Empty while no implicit target is set.
    std::string m_targetText;
};
