/*
 * Connects the shell's service table to the report job of the diagnostic library. The table
 * receives a factory; each helper it makes forwards its calls unchanged to a job of its own, so
 * the settings, the report and the reading of errors for one report must go through the same
 * helper.
 */
#include "cli/diag/DiagReportService.h"

#include <memory>

#include "cli/target/ShellServices.h"
#include "diagnostics/report/ReportJob.h"

namespace {

// The shell's report helper over the report job of the diagnostic library.
class DiagReportHelper : public ShellServices::ReportHelper {
public:
    void GenerateReport(std::int32_t kind, const std::string& deviceList, bool secondOutput, const std::string& label,
                        const std::string& version, bool inMemory, bool asynchronous, void (*completion)(void*),
                        void* completionArgument, const std::string& unused, bool secondOutputFlag) override
    {
        m_job.GenerateReport(kind, deviceList, secondOutput, label, version, inMemory, asynchronous, completion,
                             completionArgument, unused, secondOutputFlag);
    }

    void WriteNextArchiveInto(int descriptor) override { m_job.WriteNextArchiveInto(descriptor); }

    void ReportAloneNext(const std::string& uniqueIds) override { m_job.ReportAloneNext(uniqueIds); }

    bool FinishArchive() override { return m_job.FinishArchive(); }

    int archiveError() const override { return m_job.ArchiveError(); }

    std::vector<std::string> problems() override { return m_job.GetProblems(); }

private:
    // Held by value, so the job lives exactly as long as its helper.
    QVYUDCOMMON::YORReportHelper m_job;
};

// The caller owns the new helper.
std::unique_ptr<ShellServices::ReportHelper> makeReportHelper()
{
    return std::make_unique<DiagReportHelper>();
}

} // namespace

// Only the function is stored here; no job exists until the service is called.
void installDiagReportService() { ShellServices::services().makeReportHelper = makeReportHelper; }
