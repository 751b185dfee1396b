#pragma once

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/TempDirectory.h"
#include "support/FileText.h"

// The built kelvat run as an administrator would: in a working folder of the test's own, on a
// machine file written there, with its standard output and standard error kept apart.
namespace E2E {

struct KelvatOutcome {
    int exitCode = -1; // -1 when a signal ended it
    int signal = 0;    // the signal that ended it, if any
    std::string out;
    std::string err;
};

// A kelvat that was started and may still run; its standard input stays open until finish().
class KelvatProcess {
public:
    KelvatProcess(pid_t pid, int in, int out, int err) : m_pid(pid), m_in(in), m_out(out), m_err(err) {}
    ~KelvatProcess()
    {
        if (m_pid > 0)
            finish();
    }
    KelvatProcess(const KelvatProcess&) = delete;
    KelvatProcess& operator=(const KelvatProcess&) = delete;

    pid_t pid() const { return m_pid; }
    void write(const std::string& text) const
    {
        if (::write(m_in, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            ADD_FAILURE() << "input not written";
    }
    void kill(int signal) const { ::kill(m_pid, signal); }
    // Closes its standard input and collects what it printed until it ends.
    KelvatOutcome finish()
    {
        if (m_in >= 0)
            close(m_in);
        m_in = -1;
        KelvatOutcome outcome;
        collect(outcome);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return outcome;
    }

private:
    // Reads both streams to their end; a run that prints nothing for a minute is a hang, and
    // is killed.
    void collect(KelvatOutcome& outcome) const
    {
        pollfd fds[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
        std::string* targets[2] = {&outcome.out, &outcome.err};
        int open = 2;
        while (open > 0) {
            if (poll(fds, 2, 60000) <= 0) {
                ADD_FAILURE() << "kelvat did not finish";
                ::kill(m_pid, SIGKILL);
                break;
            }
            for (int index = 0; index < 2; ++index) {
                if (fds[index].fd < 0 || fds[index].revents == 0)
                    continue;
                char buffer[4096];
                const ssize_t got = ::read(fds[index].fd, buffer, sizeof buffer);
                if (got <= 0) {
                    close(fds[index].fd);
                    fds[index].fd = -1;
                    --open;
                } else {
                    targets[index]->append(buffer, static_cast<std::size_t>(got));
                }
            }
        }
        for (const pollfd& fd : fds)
            if (fd.fd >= 0)
                close(fd.fd);
    }

    pid_t m_pid;
    int m_in;
    int m_out;
    int m_err;
};

class KelvatRun {
public:
    // The folder holds "machine.json" with `machine` as its text.
    explicit KelvatRun(const std::string& machine) : m_folder("kelvat-e2e")
    {
        std::ofstream(m_folder.file("machine.json")) << machine;
    }

    KelvatOutcome run(const std::vector<std::string>& arguments, const std::string& input = {}) const
    {
        const std::unique_ptr<KelvatProcess> process = start(arguments);
        if (process == nullptr)
            return {};
        if (!input.empty())
            process->write(input);
        return process->finish();
    }

    // Starts kelvat; with a `fileSizeLimit` it runs with RLIMIT_FSIZE at that many bytes.
    std::unique_ptr<KelvatProcess> start(const std::vector<std::string>& arguments, rlim_t fileSizeLimit = 0) const
    {
        int inPipe[2];
        int outPipe[2];
        int errPipe[2];
        if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) {
            ADD_FAILURE() << "pipe failed";
            return nullptr;
        }
        const pid_t child = fork();
        if (child == 0) {
            dup2(inPipe[0], STDIN_FILENO);
            dup2(outPipe[1], STDOUT_FILENO);
            dup2(errPipe[1], STDERR_FILENO);
            for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
                close(fd);
            if (chdir(m_folder.path().c_str()) != 0)
                _exit(126);
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            if (fileSizeLimit != 0 && setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(125);
            const std::string simulation = "REVEVAD_SIMULATION=" + m_folder.file("machine.json");
            putenv(const_cast<char*>(simulation.c_str()));
            std::vector<char*> argv{const_cast<char*>(KELVAT_BINARY)};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(KELVAT_BINARY, argv.data());
            _exit(127);
        }
        std::signal(SIGPIPE, SIG_IGN);
        close(inPipe[0]);
        close(outPipe[1]);
        close(errPipe[1]);
        return std::make_unique<KelvatProcess>(child, inPipe[1], outPipe[0], errPipe[0]);
    }

    std::string path(const std::string& name) const { return m_folder.file(name); }
    std::string read(const std::string& name) const { return TestSupport::fileText(path(name)); }
    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }
    // The files of the working folder other than the machine file and its lock.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
            if (entry.path().filename().string().rfind("machine.json", 0) != 0)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    TestSupport::TempDirectory m_folder;
};

} // namespace E2E
