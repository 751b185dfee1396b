#include "cli/CommandErrorGate.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "cli/ErrorReporter.h"

namespace {

struct GateCase {
    std::int32_t earlier;
    std::int32_t reported;  // 0: the command reports nothing
    std::int32_t after;
};

// Every command starts with a clear code; the run keeps the code of its last error.
TEST(CommandErrorGateTest, ClearsForTheCommandAndKeepsTheLastError)
{
    const GateCase cases[] = {
        {0, 0, 0},
        {1, 0, 1},
        {0, 1, 1},
        {1, 2, 2},
        {2, 1, 1},
    };
    for (const GateCase& c : cases) {
        CError::m_nErrorCode = c.earlier;
        {
            const CommandErrorGate gate;
            EXPECT_EQ(CError::getErrorCode(), 0) << c.earlier;
            if (c.reported != 0) {
                CError::m_nErrorCode = c.reported;
            }
        }
        EXPECT_EQ(CError::getErrorCode(), c.after) << c.earlier << " " << c.reported;
    }
    CError::m_nErrorCode = 0;
}

} // namespace
