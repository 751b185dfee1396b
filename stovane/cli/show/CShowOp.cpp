/*
 * Sets up the flags of a show and defines the solid-state drive totals, which are static so that
 * they add up across controllers and copies of the object.
 */
#include "cli/show/CShowOp.h"

std::int32_t CShowOp::m_numSSDs_summary = 0;
std::int32_t CShowOp::m_numSSDWearout_summary = 0;
std::int32_t CShowOp::m_totalNonVTSSDs_summary = 0;
std::int32_t CShowOp::m_totalSSDSAS_summary = 0;
std::int32_t CShowOp::m_totalSSDSATA_summary = 0;

// This m_printer hides the one in CPerformOp; both are built on the same stream.
CShowOp::CShowOp(bool detail, std::ostream* stream, bool ssp, bool configTree, bool logicalDriveBlankLineDone,
                 bool physicalDriveBlankLineDone, bool arrayBlankLineDone, bool otherBlankLineDone, bool physicalView,
                 bool ssdInfo, bool ssdInfoSummary, bool showConfig)
    : CPerformOp(stream),
      m_printer(stream),
      m_bDetail(detail),
      m_bConfigTree(configTree),
      m_bSSP(ssp),
      m_bLogicalDriveBlankLineDone(logicalDriveBlankLineDone),
      m_bPhysicalDriveBlankLineDone(physicalDriveBlankLineDone),
      m_bArrayBlankLineDone(arrayBlankLineDone),
      m_bOtherBlankLineDone(otherBlankLineDone),
      m_bPhysicalView(physicalView),
      m_bSSDInfo(ssdInfo),
      m_bSSDInfoSummary(ssdInfoSummary),
      m_bShowConfig(showConfig)
{
    // Building another summary object midway would lose the counts so far; copying one does not
    // run this body.
    if (m_bSSDInfoSummary) {
        resetSSDInfoSummary();
    }
}
