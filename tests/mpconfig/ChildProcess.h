#pragma once

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace KelvatTest {

// A forked child that runs a test's body, for what a test process must not do to itself: run
// with a file size limit, take a signal, be killed. What it writes on standard error is kept
// (a pipe, so that no file size limit cuts it).
class ChildProcess {
public:
    explicit ChildProcess(const std::function<int()>& body)
    {
        int errors[2];
        if (::pipe(errors) != 0)
            ADD_FAILURE() << "pipe failed";
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(errors[1], STDERR_FILENO);
            ::close(errors[0]);
            ::close(errors[1]);
            ::_exit(body());
        }
        ::close(errors[1]);
        m_errors = errors[0];
    }
    ~ChildProcess()
    {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            wait();
        }
        ::close(m_errors);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    // Its status as waitpid reports it; a child still running after a minute is killed.
    int wait()
    {
        int status = 0;
        for (int round = 0; round < 6000 && !m_ended; ++round) {
            m_ended = ::waitpid(m_pid, &status, WNOHANG) == m_pid;
            if (!m_ended)
                ::usleep(10000);
            drainErrors();
        }
        if (!m_ended) {
            ADD_FAILURE() << "the child did not end";
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            m_ended = true;
        }
        drainErrors();
        return status;
    }
    // What it wrote on standard error so far.
    const std::string& errors() const { return m_errorText; }

    // In the child: writes past `bytes` fail with EFBIG instead of raising SIGXFSZ.
    static void limitFileSize(rlim_t bytes)
    {
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
    }

private:
    void drainErrors()
    {
        pollfd ready{m_errors, POLLIN, 0};
        char buffer[4096];
        while (::poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN) != 0) {
            const ssize_t got = ::read(m_errors, buffer, sizeof buffer);
            if (got <= 0)
                break;
            m_errorText.append(buffer, static_cast<std::size_t>(got));
        }
    }

    pid_t m_pid = -1;
    int m_errors = -1;
    bool m_ended = false;
    std::string m_errorText;
};

// The exit code of a child that exited, or -1.
inline int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

} // namespace KelvatTest
