/*
 * Forks, runs the body in the child and turns the wait status into one number, with -1 when fork
 * or waitpid itself fails.
 */
#include "standins/ChildProcess.h"

#include <cstdlib>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TrsimgrTest {

int runInChild(const std::function<void()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        body();
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

} // namespace TrsimgrTest
