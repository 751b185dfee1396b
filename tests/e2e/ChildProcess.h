#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace E2E {

// Runs `run` in a child process of its own, so that the process-wide state of the device model
// starts afresh; `run` ends the child with _Exit. True when the child ended with status 0.
template <class Run>
bool runInChild(Run run)
{
    const pid_t child = fork();
    if (child == 0)
        run();
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The lines of a file a child wrote.
inline std::vector<std::string> linesOf(const std::string& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace E2E
