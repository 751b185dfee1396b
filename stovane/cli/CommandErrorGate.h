#pragma once

#include <cstdint>

// Opens one command of a ";"-separated list with a clear error code, so that an error of an
// earlier command makes no later command skip its steps; when the command itself reports no
// error, the earlier code is put back on closing, so the run still exits with the code of
// its last error.
class CommandErrorGate {
public:
    CommandErrorGate();
    ~CommandErrorGate();
    CommandErrorGate(const CommandErrorGate&) = delete;
    CommandErrorGate& operator=(const CommandErrorGate&) = delete;

private:
    std::int32_t m_earlierCode;
};
