#include "mpconfig/ScriptVariables.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mpconfig/KelvatState.h"

namespace {

using Kelvat::programState;

class ScriptVariablesTest : public KelvatTest::FreshState {};

struct SubstitutionCase {
    const char* name;
    std::string list;
    int result;
    int varCount;
};

std::string pairs(int count)
{
    std::string list;
    for (int index = 0; index < count; ++index)
        list += (index == 0 ? "" : ",") + std::string("N") + std::to_string(index) + "=v";
    return list;
}

TEST_F(ScriptVariablesTest, SplitsOrRefusesTheSubstituteList)
{
    const std::vector<SubstitutionCase> cases = {
        {"two pairs", "USER_NAME=sampleuser,USERLOGIN=samplelogin", 0, 2},
        {"empty value", "A=", 0, 1},
        {"empty name", "=x", 0, 1},
        {"empty argument", "", 1, 0},
        {"no equals sign", "A=1,B", 1, 0},
        {"two equals signs", "A=1=2", 1, 0},
        {"trailing comma", "A=1,", 1, 0},
        {"exactly 25", pairs(25), 0, 25},
        {"26 pairs", pairs(26), 1, 26},
        {"25 pairs and an empty item", pairs(25) + ",", 1, 26},
    };
    for (const SubstitutionCase& c : cases) {
        Kelvat::resetProgramState();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Kelvat::parse_substitutions(c.list.c_str()), c.result) << c.name;
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(programState().var_count, c.varCount) << c.name;
        EXPECT_EQ(errors, c.varCount > 25 ? "ERROR: Number of variables have exceeded the limit of 25\n" : "")
            << c.name;
    }
}

TEST_F(ScriptVariablesTest, KeepsNamesAndValuesAsGiven)
{
    ASSERT_EQ(Kelvat::parse_substitutions("USER_NAME=sample user,USER_NAME=second,=empty"), 0);
    EXPECT_EQ(programState().var_names[0], "USER_NAME");
    EXPECT_EQ(programState().var_values[0], "sample user");
    EXPECT_EQ(programState().var_names[2], "");
    EXPECT_EQ(programState().var_values[2], "empty");
}

// Reads a whole script through the substitution in chunks of `limit`, as a transfer does.
struct Chunks {
    std::vector<std::string> chunks;
    int result = 0;
    std::string errors;
};

Chunks readChunks(const std::string& script, int limit)
{
    Chunks read;
    std::FILE* stream = std::tmpfile();
    std::fwrite(script.data(), 1, script.size(), stream);
    std::rewind(stream);
    std::vector<char> buffer(static_cast<std::size_t>(limit));
    testing::internal::CaptureStderr();
    for (int guard = 0; guard < 1000 && std::feof(stream) == 0; ++guard) {
        std::uint16_t count = 0;
        read.result = Kelvat::read_script_with_substitution(buffer.data(), stream, limit, count);
        if (read.result != 0)
            break;
        read.chunks.emplace_back(buffer.data(), count);
    }
    read.errors = testing::internal::GetCapturedStderr();
    std::fclose(stream);
    return read;
}

TEST_F(ScriptVariablesTest, ReplacesReferencesWithoutCuttingThem)
{
    ASSERT_EQ(Kelvat::parse_substitutions("USER_NAME=sampleuser,USERLOGIN=samplelogin,E=,=pct,user=lower"), 0);
    struct Case {
        const char* name;
        std::string script;
        int limit;
        std::vector<std::string> chunks;
    };
    const std::vector<Case> cases = {
        {"two references", "<A N=\"%USER_NAME%\" L=\"%USERLOGIN%\"/>", 2048,
         {"<A N=\"sampleuser\" L=\"samplelogin\"/>"}},
        {"empty value vanishes", "a%E%b", 2048, {"ab"}},
        {"empty name", "a%%b", 2048, {"apctb"}},
        {"value that does not fit ends the chunk before it", "abcdef%USER_NAME%xy", 12, {"abcdef", "sampleuserxy"}},
        {"plain text in full chunks", std::string(10, 'x') + "\xFF", 4, {"xxxx", "xxxx", "xx\xFF"}},
        {"open reference at the end is dropped", "abc%tail", 2048, {"abc"}},
    };
    for (const Case& c : cases) {
        const Chunks read = readChunks(c.script, c.limit);
        EXPECT_EQ(read.result, 0) << c.name;
        std::vector<std::string> nonEmpty;
        for (const std::string& chunk : read.chunks)
            if (!chunk.empty())
                nonEmpty.push_back(chunk);
        EXPECT_EQ(nonEmpty, c.chunks) << c.name;
        EXPECT_EQ(read.errors, "") << c.name;
    }
}

TEST_F(ScriptVariablesTest, RefusesWhatCannotBeSent)
{
    ASSERT_EQ(Kelvat::parse_substitutions(("user=lower,LONG=" + std::string(2049, 'v')).c_str()), 0);
    struct Case {
        const char* name;
        std::string script;
        std::string errors;
    };
    const std::string name80(80, 'n');
    const std::string name81(81, 'n');
    const std::vector<Case> cases = {
        {"unknown name (case matters)", "x%USER%y", "Please specify a value for variable %USER% in the xml file.\n"},
        {"name of 81 bytes", "%" + name81 + "%", "ERROR: Variable length should not exceed 80\n"},
        {"name of 80 bytes is read (and unknown)", "%" + name80 + "%",
         "Please specify a value for variable %" + name80 + "% in the xml file.\n"},
        {"value longer than a chunk", "%LONG%",
         "ERROR: The value of variable %LONG% does not fit into one script packet.\n"},
    };
    for (const Case& c : cases) {
        programState().script_read_error = false;
        const Chunks read = readChunks(c.script, 2048);
        EXPECT_EQ(read.result, 1) << c.name;
        EXPECT_EQ(read.errors, c.errors) << c.name;
        EXPECT_TRUE(programState().script_read_error) << c.name;
        EXPECT_EQ(read.errors.find(std::string(20, 'v')), std::string::npos) << "a value was printed: " << c.name;
    }
}

} // namespace
