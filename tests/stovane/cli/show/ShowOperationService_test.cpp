/*
 * Checks when making a show operation clears the solid state drive totals, which are static
 * members of CShowOp and so carry over from one operation, and one test, to the next.
 */
#include "cli/show/ShowOperationService.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/show/CShowOp.h"

namespace {

TEST(ShowOperationServiceTest, ASummaryCommandStartsItsTotalsFromZero)
{
    CShowOp::m_numSSDs_summary = 3;
    CShowOp::m_totalSSDSAS_summary = 3;
    std::ostringstream printed;
    ShellServices::ShowOptions options;
    options.ssdInfo = true;
    options.summary = true;
    const auto operation = makeShowOperation(options, &printed);
    // Read before anything is shown, so the clearing must happen while the operation is made.
    EXPECT_EQ(CShowOp::m_numSSDs_summary, 0);
    EXPECT_EQ(CShowOp::m_totalSSDSAS_summary, 0);
    operation->showSSDInfoSummary();
    EXPECT_EQ(printed.str(), "   Total Solid State Drives with Wearout Status: 0\n"
                             "   Total Vantis Solid State Drives: 0\n"
                             "   Total Non Vantis Solid State Drives: 0\n"
                             "   Total Solid State SATA Drives: 0\n"
                             "   Total Solid State SAS Drives: 0\n"
                             "   Total Solid State Drives: 0\n\n");
}

TEST(ShowOperationServiceTest, OtherFormsLeaveTheTotalsAlone)
{
    CShowOp::m_numSSDs_summary = 3;
    std::ostringstream printed;
    ShellServices::ShowOptions options;
    options.ssdInfo = true;
    makeShowOperation(options, &printed);
    EXPECT_EQ(CShowOp::m_numSSDs_summary, 3);
    // Puts the shared totals back to zero, as the 3 would otherwise reach later tests in the same
    // process.
    CShowOp::resetSSDInfoSummary();
}

} // namespace
