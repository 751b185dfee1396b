#include "cli/help/HelpTopicIndex.h"

#include <memory>
#include <string>

#include "cli/help/HelpOutput.h"
#include "cli/help/HelpTopicList.h"
#include "cli/target/ShellServices.h"

namespace {

// The topics of one help request as the shell's help command reads them.
class KeptHelpTopics : public ShellServices::HelpTopics {
public:
    KeptHelpTopics(const std::string& search, const std::string& description) : m_list(search, description) {}

    bool anyMatched() const override { return m_list.matched(); }
    std::string searchResult() const override { return searchHelpTopics(m_list); }
    std::string examples() const override { return formatHelpExamples(m_list); }

private:
    const HelpTopicList m_list;
};

std::unique_ptr<ShellServices::HelpTopics> buildHelpTopics(const std::string& search, const std::string& description)
{
    return std::make_unique<KeptHelpTopics>(search, description);
}

} // namespace

void installHelpTopics() { ShellServices::services().buildHelpTopics = buildHelpTopics; }
