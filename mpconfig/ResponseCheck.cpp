#include "mpconfig/ResponseCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <regex.h>

#include "mpconfig/ProgramState.h"

namespace Kelvat {

namespace {

constexpr char statusPattern[] = "\"0x[0-9ABCDEF]*\"";
constexpr char successPattern[] = "MESSAGE='No error' *\n */> *\n *</TAVCL>";
constexpr std::string_view messageStart = "MESSAGE='";
constexpr std::string_view documentEnd = "</TAVCL>";
constexpr std::string_view elementEnd = "/>";
constexpr std::size_t statusTextLength = 6;
constexpr std::string_view successStatusText = "0x0000";
constexpr long statusResetAnnounced = 0x003C;
constexpr long statusLegacyIgnoredInVerbose = 0x001A;
// What script_errors holds for a failed command whose status reads as zero, such as "0x0": the
// status is not the success form "0x0000", so the command failed, and a zero would count as none.
constexpr std::int32_t failedWithZeroStatus = -1;

std::string resetNotice()
{
    return std::string("<INFORM>") + boardProductName + " will reset at the end of the script.</INFORM>\n";
}

// A compiled expression, released when it goes out of scope.
class Expression {
public:
    Expression(const char* pattern, int flags) : m_status(regcomp(&m_regex, pattern, flags)) {}
    ~Expression()
    {
        if (m_status == 0)
            regfree(&m_regex);
    }
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    bool compiled() const { return m_status == 0; }
    bool outOfMemory() const { return m_status == REG_ESPACE; }
    regex_t* get() { return &m_regex; }

private:
    regex_t m_regex{};
    int m_status;
};

void write(std::FILE* out, std::string_view text)
{
    if (!text.empty())
        std::fwrite(text.data(), 1, text.size(), out);
}

// The message after the first "MESSAGE='", up to its closing quote or the end of the piece;
// `found` tells whether the piece holds one.
std::string_view messageOf(std::string_view piece, bool& found, std::size_t& start)
{
    const std::size_t at = piece.find(messageStart);
    found = at != std::string_view::npos;
    if (!found)
        return {};
    start = at + messageStart.size();
    const std::string_view rest = piece.substr(start);
    return rest.substr(0, rest.find('\''));
}

void writeErrorReport(std::FILE* out, std::string_view statusText, std::string_view message)
{
    std::FILE* target = out == stdout ? stderr : out;
    std::string report = out == stdout ? "</-- ERROR : " : "<!-- ERROR : ";
    report += "     STATUS= ";
    report += statusText;
    report += "\n     MESSAGE= ";
    report += message;
    report += " -->\n";
    write(target, report);
}

// The data after the response element of a successful piece: from three characters after the
// first "/>" behind the status to before the first "</TAVCL>" behind it, within the piece.
std::string_view dataAfterElement(std::string_view piece, std::size_t statusAt)
{
    const std::size_t close = piece.find(elementEnd, statusAt);
    if (close == std::string_view::npos)
        return {};
    const std::size_t start = close + elementEnd.size() + 1;
    const std::size_t end = std::min(piece.find(documentEnd, statusAt), piece.size());
    if (start >= end)
        return {};
    return piece.substr(start, end - start);
}

// Records a failed command: every reply judged as failed ends the run as a failed script.
void recordFailure(ProgramState& state, long statusNumber)
{
    state.script_errors = statusNumber != 0 ? static_cast<std::int32_t>(statusNumber) : failedWithZeroStatus;
}

int outOfMemory()
{
    programState().alloc_failed = true;
    std::fputs("ERROR: KELVAT detected a memory allocation failure\n", stderr);
    return -1;
}

} // namespace

int parse_response(const char* piece, std::size_t length, std::FILE* out)
{
    ProgramState& state = programState();
    // The expressions run over a copy that is always terminated and ends with the piece.
    const std::string text(piece != nullptr ? piece : "", piece != nullptr ? length : 0);
    const std::string_view view(text.c_str(), std::char_traits<char>::length(text.c_str()));
    if (view.find(resetNotice()) != std::string_view::npos)
        state.reset_pending = true;

    bool statusFound = false;
    std::size_t statusAt = 0;
    {
        Expression status(statusPattern, REG_EXTENDED);
        if (!status.compiled())
            return outOfMemory();
        regmatch_t match{};
        statusFound = regexec(status.get(), text.c_str(), 1, &match, 0) == 0;
        statusAt = statusFound ? static_cast<std::size_t>(match.rm_so) : 0;
    }
    bool plainSuccess = false;
    {
        Expression success(successPattern, REG_EXTENDED | REG_NOSUB);
        if (!success.compiled())
            return outOfMemory();
        plainSuccess = regexec(success.get(), text.c_str(), 0, nullptr, 0) == 0;
    }

    const std::string_view statusText = statusFound ? view.substr(statusAt + 1, statusTextLength) : std::string_view{};
    const std::string statusCopy(statusText);
    const long statusNumber = statusFound ? std::strtol(statusCopy.c_str(), nullptr, 0) : 0;

    if (state.xml_verbose) {
        if (!statusFound)
            return 0;
        const bool ignored = statusText == successStatusText || statusNumber == statusResetAnnounced ||
                             (statusNumber == statusLegacyIgnoredInVerbose && state.board_type == legacyBoard);
        if (!ignored)
            recordFailure(state, statusNumber);
        return 0;
    }
    if (!statusFound) {
        write(out, view.substr(0, view.find(documentEnd)));
        return 0;
    }
    bool messageFound = false;
    std::size_t messageAt = 0;
    const std::string_view message = messageOf(view, messageFound, messageAt);
    if (statusText == successStatusText) {
        if (messageFound && view.substr(messageAt).find("No error") == std::string_view::npos) {
            write(out, message);
            write(out, "\n");
        }
        if (!plainSuccess)
            write(out, dataAfterElement(view, statusAt));
        return 0;
    }
    if (statusNumber == statusResetAnnounced) {
        state.reset_pending = true;
        return 0;
    }
    writeErrorReport(out, statusText, message);
    recordFailure(state, statusNumber);
    return 0;
}

} // namespace Kelvat
