#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// A child process running `body` with a new pseudo-terminal as its standard input and output;
// the test types on the master side and reads what the child prints there. Carriage returns
// that the terminal's output processing adds are removed from what is read.
class PtySession {
public:
    explicit PtySession(const std::function<void()>& body, unsigned short columns = 80)
    {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = columns;
        // Output the test program has not written yet would be written again by the child.
        std::fflush(nullptr);
        m_child = forkpty(&m_master, nullptr, nullptr, &size);
        if (m_child == 0) {
            body();
            std::fflush(stdout);
            _exit(0);
        }
        EXPECT_GT(m_child, 0) << "forkpty failed";
    }

    ~PtySession()
    {
        closeMaster();
        if (m_child > 0 && !m_reaped) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
    }

    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    void send(std::string_view bytes) const
    {
        ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Everything printed up to and including the first appearance of `text` since the last
    // call; fails the test when the child stops printing without it.
    std::string readUntil(std::string_view text)
    {
        std::size_t found = m_pending.find(text);
        while (found == std::string::npos && readMore()) {
            found = m_pending.find(text);
        }
        if (found == std::string::npos) {
            ADD_FAILURE() << "never printed: " << text << "\nprinted: " << m_pending;
            return std::exchange(m_pending, std::string());
        }
        const std::size_t end = found + text.size();
        std::string head = m_pending.substr(0, end);
        m_pending.erase(0, end);
        return head;
    }

    // The terminal attributes of the child's side.
    termios attributes() const
    {
        termios modes{};
        EXPECT_EQ(tcgetattr(m_master, &modes), 0);
        return modes;
    }

    void closeMaster()
    {
        if (m_master >= 0) {
            close(m_master);
            m_master = -1;
        }
    }

    // Waits for the child to end; its exit status, or 128 + the signal that ended it.
    int exitStatus()
    {
        int status = 0;
        EXPECT_EQ(waitpid(m_child, &status, 0), m_child);
        m_reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    pid_t child() const { return m_child; }

private:
    // A generous limit so that a broken child fails the test instead of hanging it.
    static constexpr int READ_LIMIT_MILLISECONDS = 10000;

    bool readMore()
    {
        pollfd ready{m_master, POLLIN, 0};
        if (poll(&ready, 1, READ_LIMIT_MILLISECONDS) <= 0) {
            return false;
        }
        char buffer[512];
        const ssize_t count = read(m_master, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        std::string bytes(buffer, static_cast<std::size_t>(count));
        bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
        m_pending += bytes;
        return true;
    }

    int m_master = -1;
    pid_t m_child = -1;
    bool m_reaped = false;
    std::string m_pending;
};

inline std::size_t countBells(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\a'));
}
