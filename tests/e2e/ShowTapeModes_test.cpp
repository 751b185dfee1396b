#include <gtest/gtest.h>

#include <string>

#include "MachineCopy.h"
#include "StovaneProcess.h"

// Tape drives in and out of their disaster-recovery mode as the administrator reads them: a
// drive of the maker with the mode on reports the CD-ROM emulation as its status, one with the
// mode off and a drive of another maker (whose mode the program does not read) report OK.
namespace {

using E2E::contentOf;
using E2E::run;

const std::string TAPE_DATA = std::string(STOVANE_TEST_DATA) + "/tape-modes/";

TEST(ShowTapeModes, TheModeShowsInTheTapeDrivesStatus)
{
    E2E::MachineCopy copy{"stovane-tape-modes"};
    const auto result = run(copy.onCopyOf(TAPE_DATA + "tape-modes.json", {"ctrl slot=5 tapedrive all show;ctrl slot=5 tapedrive all show detail"}));
    EXPECT_EQ(result.output, contentOf(TAPE_DATA + "tape-modes.txt"));
    EXPECT_EQ(result.status, 0);
}

} // namespace
