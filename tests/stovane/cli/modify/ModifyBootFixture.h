#pragma once

#include <cstdlib>
#include <string>

#include "cli/output/CLIPrinter.h"
#include "support/RefusalTexts.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"

// The modify model with the environment variable ZAMCLI under the test's control. In the
// offline environment (ZAMCLI "TRUE") the printer holds its output back until the end of
// the command, while errors go straight out; the tests read the two apart.
namespace ModifyBootTest {

using namespace ModifyTest;

const std::string INVALID_PARAMETERS = "\nError: Invalid parameters.\n\n";
const std::string NOT_A_CONTROLLER = "\nError: The specified target must be a controller.\n\n";
const std::string NOT_A_LOGICAL_DRIVE = "\nError: The specified target must be a logicaldrive.\n\n";
const std::string OFFLINE_ONLY = "\n"
                                 "Error: This command is only valid in the offline environment\n"
                                 "\n";
using TestSupport::UNSUPPORTED;
using TestSupport::INCOMPLETE;
using TestSupport::FORCED_REFUSAL;

// The syntax report of a leftover word, as the printer gives its first lines.
inline std::string leftoverLines(const std::string& commandText)
{
    return "\nCommand Line Entered: \n   " + commandText + "\n";
}

inline std::string leftoverError(const std::string& word) { return "\nError: \"" + word + "\"  See help for usage.\n\n"; }

class BootFixture : public ModifyFixture {
protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        setZamcli(nullptr);
        emptyHeldBack();
    }

    void TearDown() override
    {
        setZamcli(nullptr);
        emptyHeldBack();
        ModifyFixture::TearDown();
    }

    // Sets ZAMCLI to the value; null removes it.
    static void setZamcli(const char* value)
    {
        if (value == nullptr) {
            unsetenv("ZAMCLI");
        } else {
            setenv("ZAMCLI", value, 1);
        }
    }

    // What the printer has held back since the last call.
    static std::string heldBack()
    {
        const std::string text = CLIPrinter::m_pSS.str();
        emptyHeldBack();
        return text;
    }

private:
    static void emptyHeldBack()
    {
        CLIPrinter::m_pSS.str("");
        CLIPrinter::m_pSS.clear();
    }
};

} // namespace ModifyBootTest
