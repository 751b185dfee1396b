// The enclosure view of a controller whose enclosure processor is the maker's SAS expander
// card's: `show detail` reads the processor's chip revision and prints it; the read changes
// nothing in the machine file.
#include <gtest/gtest.h>

#include <string>

#include "MachineCopy.h"
#include "StovaneProcess.h"

namespace {

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/monitoring/";

TEST(ShowExpanderCard, TheProcessorShowsItsChipRevision)
{
    const E2E::MachineCopy copy("stovane-expander-card");
    const std::string machine = DATA + "expander-card.json";
    const E2E::RunResult result = E2E::run(copy.onCopyOf(machine, {"ctrl", "slot=4", "enclosure", "all", "show", "detail"}));
    EXPECT_EQ(result.output, E2E::contentOf(DATA + "expander-card-enclosures.txt"));
    EXPECT_EQ(E2E::contentOf(copy.folder().file("machine.json")), E2E::contentOf(machine)) << "the read changes nothing";
}

} // namespace
