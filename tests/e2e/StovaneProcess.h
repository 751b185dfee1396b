#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "support/FileText.h"

// The built program, run as a user would: its arguments, its environment, standard input from
// the test and standard output and error collected together.
namespace E2E {

struct Launch {
    Launch(std::vector<std::string> programArguments, std::vector<std::string> environmentEntries = {},
           bool asNobody = false)
        : arguments(std::move(programArguments)), environment(std::move(environmentEntries)), unprivileged(asNobody)
    {
    }

    std::vector<std::string> arguments;
    // "NAME=value" entries set for the run; ZAMCLI and LINES are removed unless given here.
    std::vector<std::string> environment;
    // Run as the unprivileged user "nobody" instead of root.
    bool unprivileged;
};

class StovaneProcess {
public:
    explicit StovaneProcess(const Launch& launch)
    {
        int input[2];
        int output[2];
        if (pipe(input) != 0 || pipe(output) != 0) {
            ADD_FAILURE() << "pipe failed";
            return;
        }
        m_child = fork();
        if (m_child == 0) {
            dup2(input[0], STDIN_FILENO);
            dup2(output[1], STDOUT_FILENO);
            dup2(output[1], STDERR_FILENO);
            close(input[0]);
            close(input[1]);
            close(output[0]);
            close(output[1]);
            execute(launch);
        }
        // A program that ends before reading its input must not end the test with it.
        std::signal(SIGPIPE, SIG_IGN);
        close(input[0]);
        close(output[1]);
        m_input = input[1];
        m_output = output[0];
    }

    ~StovaneProcess()
    {
        closeInput();
        if (m_output >= 0) {
            close(m_output);
        }
        if (m_child > 0 && !m_reaped) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
    }

    StovaneProcess(const StovaneProcess&) = delete;
    StovaneProcess& operator=(const StovaneProcess&) = delete;

    // The child side after the fork: the environment of the launch, then the program.
    [[noreturn]] static void execute(const Launch& launch)
    {
        unsetenv("ZAMCLI");
        unsetenv("LINES");
        for (const std::string& entry : launch.environment) {
            putenv(const_cast<char*>(entry.c_str()));
        }
        if (launch.unprivileged && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(126);
        }
        std::vector<char*> argv{const_cast<char*>(STOVANE_BINARY)};
        for (const std::string& argument : launch.arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(STOVANE_BINARY, argv.data());
        _exit(127);
    }

    void send(std::string_view bytes) const
    {
        ASSERT_EQ(write(m_input, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    void closeInput()
    {
        if (m_input >= 0) {
            close(m_input);
            m_input = -1;
        }
    }

    // What the program printed up to the first appearance of the text; fails the test when
    // the program stops printing without it.
    std::string readUntil(std::string_view text)
    {
        while (m_printed.find(text) == std::string::npos && readMore()) {
        }
        if (m_printed.find(text) == std::string::npos) {
            ADD_FAILURE() << "never printed: " << text << "\nprinted: " << m_printed;
        }
        return m_printed;
    }

    // Everything the program printed until it ended.
    std::string readAll()
    {
        while (readMore()) {
        }
        return m_printed;
    }

    void signal(int signalNumber) const { kill(m_child, signalNumber); }

    // The exit status, or 128 + the number of a signal that ended the process.
    int exitStatus()
    {
        readAll();
        int status = 0;
        EXPECT_EQ(waitpid(m_child, &status, 0), m_child);
        m_reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    // A generous limit so that a hanging program fails the test instead of blocking it.
    static constexpr int READ_LIMIT_MILLISECONDS = 20000;

    bool readMore()
    {
        pollfd ready{m_output, POLLIN, 0};
        if (poll(&ready, 1, READ_LIMIT_MILLISECONDS) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t count = read(m_output, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        m_printed.append(buffer, static_cast<std::size_t>(count));
        return true;
    }

    pid_t m_child = -1;
    int m_input = -1;
    int m_output = -1;
    bool m_reaped = false;
    std::string m_printed;
};

struct RunResult {
    int status;
    std::string output;
};

// Runs the program to its end with the given standard input.
inline RunResult run(const Launch& launch, std::string_view input = "")
{
    StovaneProcess process(launch);
    process.send(input);
    process.closeInput();
    RunResult result;
    result.output = process.readAll();
    result.status = process.exitStatus();
    return result;
}

inline bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The whole content of an expected-output file.
inline std::string contentOf(const std::string& path) { return TestSupport::fileText(path); }

} // namespace E2E
