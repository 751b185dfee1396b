#include "cli/show/ShowOperationService.h"

#include "cli/show/CShowOp.h"

namespace {

// One show object for all targets of the command, so that its remembered headings carry from
// one target to the next.
class ShowOperation : public ShellServices::ShowOperation {
public:
    ShowOperation(const ShellServices::ShowOptions& options, std::ostream* stream)
        : m_show(options.detail, stream, options.ssp, options.config, false, false, true, false, options.physicalView,
                 options.ssdInfo, options.summary, options.predictiveSpareNote)
    {
    }

    void operator()(const Common::shared_ptr<Core::Device>& device) override { m_show(device); }
    void applyToEntry(TargetEntry& entry) override { m_show(entry); }
    void showSSDInfoSummary() override { m_show.showSSDInfoSummary(); }

private:
    CShowOp m_show;
};

} // namespace

// Every form builds its object with the array marker set: the first array of a listing gets
// no blank line of its own.
std::unique_ptr<ShellServices::ShowOperation> makeShowOperation(const ShellServices::ShowOptions& options,
                                                                std::ostream* stream)
{
    return std::make_unique<ShowOperation>(options, stream);
}
