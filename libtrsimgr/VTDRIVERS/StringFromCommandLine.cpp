// The queries of the hypervisor's helper programs that the drivers of its controllers make.
#include <vector>

#include "libtrsimgr/VTDRIVERS/DefaultLinuxVorkDriver.h"
#include "libtrsimgr/VTDRIVERS/HostTextFiles.h"
#include "platform/Host.h"

namespace {

constexpr std::size_t answerLimit = 79;

// Field `index` of `text` split at each `separator` (empty fields between neighbouring
// separators count); the whole text when it holds no separator.
std::string fieldOf(const std::string& text, char separator, int index)
{
    if (separator == '\0' || text.find(separator) == std::string::npos)
        return index == 0 ? text : std::string();
    std::size_t start = 0;
    for (int field = 0; field < index; ++field) {
        start = text.find(separator, start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    return text.substr(start, text.find(separator, start) - start);
}

} // namespace

std::string DefaultLinuxVorkDriver::stringFromCommandLine(const char* program, const char* argument,
                                                          const std::string& key, const FieldRule& rule)
{
    std::string output;
    if (Platform::host().readProgramOutput({program, argument}, output) < 0)
        return {};
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        const std::string line = output.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? output.size() : end + 1;
        if (line.find(key) == std::string::npos)
            continue;
        std::string answer = fieldOf(line, rule.separator, rule.field);
        if (rule.subSeparator != '\0')
            answer = fieldOf(answer, rule.subSeparator, rule.subField);
        return HostText::withoutLineEnds(answer.substr(0, answerLimit));
    }
    return {};
}
