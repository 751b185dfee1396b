#include "support/PtySession.h"

#include "cli/lineeditor/CmdLineProcessor.h"

#include <cstdio>

namespace {

constexpr const char* READY = "ready\n";

// The child prints every key code it decodes as "[code]".
void printKeyCodes()
{
    CmdLineProcessor::Set_Raw_Terminal();
    std::printf("%s", READY);
    std::fflush(stdout);
    for (;;) {
        const std::int32_t code = CurrentCommandLine.Get_Key(false);
        std::printf("[%d]", code);
        std::fflush(stdout);
        if (code == -1) {
            return;
        }
    }
}

struct KeyCase {
    std::string_view input;
    const char* codes;
};

const KeyCase KEY_CASES[] = {
    {"a", "[97]"},
    {std::string_view("\0", 1), "[0]"},
    {"\t\t\t", "[9][-6][9]"},
    {"\ta\t", "[9][97][9]"},
    {"\x1b\x1b", "[27]"},
    {"\x1b\x1b\x1b\x1b", "[27][-5]"},
    {"\x1b\x1b\x1b\x1b\x1b\x1b", "[27][-5][27]"},
    {"\t\x1b\x1b", "[9][27]"},
    {"\x1b[A\x1b[B\x1b[C\x1b[D", "[-21][-20][-23][-22]"},
    {"\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~", "[-12][-10][-11][-13][-15][-14]"},
    {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", "[-101][-102][-103][-104][-105]"},
    {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~", "[-106][-107][-108][-109][-110][-111][-112]"},
    // Unknown sequences ring the bell; the bytes read so far are used up.
    {"\x1b[Z", "\a[-2]"},
    {"\x1b[16~", "\a[-2][126]"},
    {"\x1b" "x", "\a[-2]"},
    // Bytes above 127 are plain bytes: they never read as special keys, as end of input or as
    // an unknown sequence.
    {"\xeb\xfb\xf6\xff", "[235][251][246][255]"},
};

TEST(KeyDecoder, DecodesBytesAndEscapeSequences)
{
    PtySession session(printKeyCodes);
    session.readUntil(READY);
    for (const KeyCase& c : KEY_CASES) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
        session.send(c.input);
        session.send("\n");
        EXPECT_EQ(session.readUntil("[10]"), std::string(c.codes) + "[10]");
    }
}

TEST(KeyDecoder, ALoneEscapeIsAnUnrecognisedSequence)
{
    PtySession session(printKeyCodes);
    session.readUntil(READY);
    session.send("\x1b");
    EXPECT_EQ(session.readUntil("]"), "\a[-2]");
}

TEST(KeyDecoder, EndOfInputReadsAsMinusOne)
{
    PtySession session([] {
        std::signal(SIGHUP, SIG_IGN);
        printKeyCodes();
    });
    session.readUntil(READY);
    session.send("z");
    EXPECT_EQ(session.readUntil("]"), "[122]");
    session.closeMaster();
    EXPECT_EQ(session.exitStatus(), 0);
}

} // namespace
