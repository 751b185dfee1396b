#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "MachineCopy.h"
#include "StovaneProcess.h"
#include "support/FileText.h"

// A storage system keeps connection names for initiators outside its access list: selective
// presentation lists them among its initiators, named, after those of the access list, and a
// show leaves the machine file as it was.
namespace {

using TestSupport::fileText;

using E2E::contentOf;
using E2E::run;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/servernames/";

TEST(ShowServerNamesTest, AKeptConnectionNameNamesAnInitiatorOutsideTheAccessList)
{
    const E2E::MachineCopy copy("stovane-server-names");
    const auto result = run(copy.onCopyOf(DATA + "server-names.json", {"rescan;ctrl csn=2S6520SSP1 show ssp"}));
    EXPECT_EQ(result.output, contentOf(DATA + "server-names-ssp.txt"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(fileText(copy.folder().file("machine.json")), fileText(DATA + "server-names.json"));
}

} // namespace
