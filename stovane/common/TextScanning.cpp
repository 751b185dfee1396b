#include "common/TextScanning.h"

namespace Common {

namespace {

constexpr char STOP_CHARACTER = static_cast<char>(0xFF);

// The character at the position; NUL at the end and beyond it.
char characterAt(const Common::string& text, Common::size_type position)
{
    return position < text.size() ? text[position] : '\0';
}

// Whether one more step in the direction stays inside the text.
bool canStep(const Common::string& text, Common::size_type position, bool forward)
{
    return forward ? position < text.size() : position > 0 && position <= text.size();
}

// Moves the position while the character there passes the test and a step stays inside the
// text; returns the character at the final position.
template <typename Test>
char skipWhile(const Common::string& text, Common::size_type& position, bool forward, Test test)
{
    while (canStep(text, position, forward)) {
        const char c = characterAt(text, position);
        if (c == STOP_CHARACTER || !test(c)) {
            break;
        }
        position = forward ? position + 1 : position - 1;
    }
    return characterAt(text, position);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

char skipBlanks(const Common::string& text, Common::size_type& position, bool forward)
{
    return skipWhile(text, position, forward, isBlank);
}

void trimBlanks(const Common::string& text, Common::size_type& start, Common::size_type& end)
{
    skipBlanks(text, start, true);
    skipBlanks(text, end, false);
}

char skipRun(const Common::string& text, Common::size_type& position, char c, bool forward,
             Common::size_type maximum)
{
    Common::size_type count = 0;
    return skipWhile(text, position, forward, [c, maximum, &count](char current) {
        return current == c && count++ < maximum;
    });
}

} // namespace Common
