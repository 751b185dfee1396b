/*
 * Checks the rewriting of a typed command into its canonical form, the test for commands that only
 * read, and the quoting of a single argument. Normalising comes first: it joins runs of blanks,
 * lowers the case where allowed and replaces abbreviations with long names, and the read-only test
 * is then applied to that form. Quoting works the other way round, on an argument still spelled as
 * the user typed it. The three tests are plain tables of input and expected result.
 */
#include "cli/grammar/ArgumentQuoting.h"
#include "cli/session/CommandNormalizer.h"
#include "cli/session/ReadOnlyCommand.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

// What happens to a word depends on its place. A name before the equals sign is expanded, and its
// value too unless the name protects it: in cn=cn only the left side becomes connectionname. Some
// names keep the case of their value, so csn=P123AB stays in capitals while sn=P123AB is lowered.
// Blanks are joined outside quotes only. The word after array is taken as a letter and put in
// capitals, except all; in "array array b" that word is the second array, so b is left alone.
const TextCase NORMALIZE_CASES[] = {
    // Word spacing.
    {"ctrl\tslot=1   show\t ", "controller slot=1 show"},
    {"   ctrl all show", "controller all show"},
    {"", ""},
    {"    ", ""},
    {"\t\t", ""},
    // Case and abbreviations of words, names and values.
    {"CTRL SLOT=1 LD 1 SHOW", "controller slot=1 logicaldrive 1 show"},
    {"ctrl ch=BoxOne show", "controller chassisname=BoxOne show"},
    {"ctrl slot=1 array b add drives=au", "controller slot=1 array B add drives=allunassigned"},
    {"ctrl slot=1 create type=ld dt=ps", "controller slot=1 create type=logicaldrive drivetype=parallelscsi"},
    {"ctrl slot=1 create type=LD", "controller slot=1 create type=logicaldrive"},
    {"ctrl slot=1 modify dwc=enable", "controller slot=1 modify drivewritecache=enable"},
    {"rc", "readcache"},
    {"rdc", "readcache"},
    {"sbc", "redundantcontroller"},
    {"ss=ss", "stripsize=stripsize"},
    {"x", "exit"},
    {"del", "delete"},
    // Only a whole value is an abbreviation: a value that begins with one, or is shorter,
    // stays whole.
    {"ctrl slot=1 modify qd=automatic", "controller slot=1 modify queuedepth=automatic"},
    {"ctrl slot=1 modify qd=AUTOMATIC", "controller slot=1 modify queuedepth=automatic"},
    {"ctrl slot=1 array b add drives=a", "controller slot=1 array B add drives=a"},
    {"ctrl slot=1 array b add drives=aux", "controller slot=1 array B add drives=aux"},
    {"ctrl slot=1 create type=ld dt=ssdsas", "controller slot=1 create type=logicaldrive drivetype=ssdsas"},
    {"ctrl slot=1 create type=ld dt=ssd", "controller slot=1 create type=logicaldrive drivetype=surfacescandelay"},
    {"ctrl slot=1 create type=ldx", "controller slot=1 create type=ldx"},
    // Only a whole name is an abbreviation.
    {"ctrl slot=1 modify qdx=8", "controller slot=1 modify qdx=8"},
    {"ctrl slot=1 modify q=8", "controller slot=1 modify q=8"},
    // Case-keeping names.
    {"ctrl slot=1 ld 1 modify ldl=MyData", "controller slot=1 logicaldrive 1 modify logicaldrivelabel=MyData"},
    {"ctrl slot=1 ld 1 modify ldl=\"My  Data\"",
     "controller slot=1 logicaldrive 1 modify logicaldrivelabel=\"My  Data\""},
    {"ctrl ch=\"My Box\" show", "controller chassisname=\"My Box\" show"},
    {"ctrl CHASSISNAME=BoxOne show", "controller chassisname=BoxOne show"},
    {"ctrl serialnumber=P123AB show", "controller serialnumber=p123ab show"},
    {"ctrl sn=P123AB show", "controller serialnumber=p123ab show"},
    {"ctrl csn=P123AB show", "controller chassisserialnumber=P123AB show"},
    {"WWN=50AbC", "wwn=50AbC"},
    // Protected values.
    {"ctrl slot=1 modify connectionname=cn", "controller slot=1 modify connectionname=cn"},
    {"ctrl slot=1 modify cn=cn", "controller slot=1 modify connectionname=cn"},
    {"ctrl slot=1 modify hostmode=ld", "controller slot=1 modify hostmode=ld"},
    // A value never becomes a command word.
    {"diag file=x", "diag file=x"},
    {"diag file=X", "diag file=X"},
    {"diag file=ld", "diag file=ld"},
    {"ctrl csn=sn show", "controller chassisserialnumber=sn show"},
    {"ctrl slot=1 array A add drives=del", "controller slot=1 array A add drives=del"},
    // Array letters.
    {"array a", "array A"},
    {"ARRAY a", "array A"},
    {"array A", "array A"},
    {"array all", "array all"},
    {"array ALL", "array all"},
    {"array array b", "array ARRAY b"},
    {"ctrl slot=1 array a modify ep=high", "controller slot=1 array A modify expandpriority=high"},
};

TEST(CommandNormalizer, GivesTheCanonicalForm)
{
    for (const TextCase& c : NORMALIZE_CASES) {
        // Adds the input to a failure message, since all rows share one assertion.
        SCOPED_TRACE(c.input);
        EXPECT_EQ(CLI_HELPERS::normalizeCommand(c.input), c.expected);
    }
}

struct ReadOnlyCase {
    const char* command;
    bool readOnly;
};

// Being a show command is not enough: the same command with xml at the end no longer counts as
// reading. The word connectionname also rules a command out, even after help, whereas help modify
// still counts. The row with cn=Host1 reaches the check as connectionname=Host1, because
// normalising has already expanded the name.
const ReadOnlyCase READ_ONLY_CASES[] = {
    {"ctrl all show", true},
    {"ctrl slot=1 show config detail", true},
    {"pd all show status", true},
    {"ctrl slot=1 show ssdinfo summary", true},
    {"help modify", true},
    {"ctrl slot=1 noshow", true},
    {"ctrl slot=1 show config detail xml", false},
    {"ctrl slot=1 modify drivewritecache=enable", false},
    {"help connectionname", false},
    {"ctrl slot=1 cn=Host1 show", false},
    {"ctrl slot=1 ld 1 delete", false},
    {"", false},
};

TEST(ReadOnlyCommand, RecognisesReadingCommandsAfterNormalisation)
{
    for (const ReadOnlyCase& c : READ_ONLY_CASES) {
        SCOPED_TRACE(c.command);
        // The check gets the long lower-case form, so it has no need to know the abbreviations a
        // user may type.
        EXPECT_EQ(CLI_HELPERS::isReadOnlyCommand(CLI_HELPERS::normalizeCommand(c.command)), c.readOnly);
    }
}

// Only names that carry free text get quotes, so drives=1I:1:1 and a bare word pass through
// unchanged. The value starts after the first equals sign, which makes ch=a=b the value a=b, and
// an empty value becomes a pair of quotes. The name is compared exactly as typed and is not
// expanded: ch is recognised, CH is not, and ldl stays ldl.
const TextCase QUOTE_CASES[] = {
    {"chassisname=My Box", "chassisname=\"My Box\""},
    {"ldl=", "ldl=\"\""},
    {"ch=a=b", "ch=\"a=b\""},
    {"CH=My Box", "CH=My Box"},
    {"drives=1I:1:1", "drives=1I:1:1"},
    {"show", "show"},
};

TEST(ArgumentQuoting, RequotesTextValuesByNameAsTyped)
{
    for (const TextCase& c : QUOTE_CASES) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(CLI_HELPERS::quoteArgumentValue(c.input), c.expected);
    }
}

} // namespace
