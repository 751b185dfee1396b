#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "support/FileText.h"

namespace TestSupport {

// What a page showed in the headless browser: the document after its scripts ran, and the
// messages its scripts wrote to the console (uncaught errors among them).
struct PageLoad {
    bool finished = false;
    std::string failure; // why the browser gave no document, when it did not finish
    std::string dom;
    std::vector<std::string> console;

    std::vector<std::string> scriptErrors() const
    {
        std::vector<std::string> errors;
        for (const auto& line : console) {
            if (line.find("Uncaught") != std::string::npos) {
                errors.push_back(line);
            }
        }
        return errors;
    }
    bool consoleHas(const std::string& text) const
    {
        for (const auto& line : console) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

// Loads pages from a folder in a headless Chromium and reports what their scripts did. The
// browser runs with a bounded time, so a page that never settles cannot hang a test.
class HeadlessBrowser {
public:
    // The first Chromium program found on the search path, if any.
    static std::optional<std::string> find()
    {
        const char* path = std::getenv("PATH");
        std::istringstream folders(path ? path : "");
        std::vector<std::string> dirs;
        for (std::string dir; std::getline(folders, dir, ':');) {
            dirs.push_back(dir);
        }
        for (const char* name : {"chromium-headless-shell", "chromium", "chromium-browser"}) {
            for (const auto& dir : dirs) {
                const std::filesystem::path candidate = std::filesystem::path(dir) / name;
                if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) {
                    return candidate.string();
                }
            }
        }
        return std::nullopt;
    }

    // Whether a missing browser fails the test instead of skipping it (set in CI).
    static bool required() { return std::getenv("STOVANE_REQUIRE_BROWSER") != nullptr || std::getenv("CI") != nullptr; }

    explicit HeadlessBrowser(std::string program) : m_program(std::move(program)) { }

    // Opens `page` from `folder` with file access to its neighbours, lets its scripts and
    // requests run for a few seconds of page time, and returns the resulting document.
    PageLoad load(const std::filesystem::path& folder, const std::string& page) const
    {
        const std::filesystem::path domFile = folder / ".browser-dom.txt";
        const std::filesystem::path logFile = folder / ".browser-log.txt";
        std::string command = "timeout -k 5 " + std::to_string(TIME_LIMIT_SECONDS) + " " + quoted(m_program) +
            " --headless --disable-gpu --no-first-run --allow-file-access-from-files"
            " --enable-logging=stderr --v=0 --virtual-time-budget=5000"
            " --user-data-dir=" +
            quoted((folder / ".browser-profile").string());
        if (::geteuid() == 0) {
            command += " --no-sandbox";
        }
        command += " --dump-dom " + quoted("file://" + std::filesystem::absolute(folder / page).string()) + " >" +
            quoted(domFile.string()) + " 2>" + quoted(logFile.string());
        const int status = std::system(command.c_str());
        PageLoad result;
        result.dom = fileText(domFile);
        result.console = consoleLines(fileText(logFile));
        std::error_code ignored;
        std::filesystem::remove_all(folder / ".browser-profile", ignored);
        if (status == -1 || !WIFEXITED(status)) {
            result.failure = "the browser could not be run";
        } else if (WEXITSTATUS(status) == 124 || WEXITSTATUS(status) == 137) {
            result.failure = "the browser did not finish within " + std::to_string(TIME_LIMIT_SECONDS) + " seconds";
        } else if (WEXITSTATUS(status) != 0) {
            result.failure = "the browser exited with status " + std::to_string(WEXITSTATUS(status)) + ": " +
                fileText(logFile).substr(0, 2000);
        } else {
            result.finished = true;
        }
        return result;
    }

private:
    static constexpr int TIME_LIMIT_SECONDS = 60;

    static std::string quoted(const std::string& text)
    {
        std::string out = "'";
        for (char c : text) {
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        return out + "'";
    }
    // The browser's log lines that carry a page's console messages.
    static std::vector<std::string> consoleLines(const std::string& log)
    {
        std::vector<std::string> lines;
        std::istringstream in(log);
        for (std::string line; std::getline(in, line);) {
            if (line.find(":CONSOLE") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    std::string m_program;
};

} // namespace TestSupport
