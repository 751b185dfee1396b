#include "mpconfig/ScriptVariables.h"

#include <string>
#include <string_view>
#include <vector>

#include "mpconfig/ProgramState.h"

namespace Kelvat {

namespace {

std::vector<std::string_view> itemsOf(std::string_view list)
{
    std::vector<std::string_view> items;
    for (;;) {
        const std::size_t comma = list.find(',');
        items.push_back(list.substr(0, comma));
        if (comma == std::string_view::npos)
            return items;
        list.remove_prefix(comma + 1);
    }
}

int readFailed(const char* format, const char* argument)
{
    std::fprintf(stderr, format, argument);
    programState().script_read_error = true;
    return 1;
}

int readFailed(const char* message) { return readFailed("%s", message); }

constexpr char readErrorMessage[] = "ERROR: Error encountered while reading file\n";

// The value of the first variable named `name`, or null.
const std::string* valueOf(const std::string& name)
{
    const ProgramState& state = programState();
    for (int index = 0; index < state.var_count && index < maxVariables; ++index) {
        if (state.var_names[index] == name)
            return &state.var_values[index];
    }
    return nullptr;
}

} // namespace

int parse_substitutions(const char* list)
{
    ProgramState& state = programState();
    state.var_names.fill({});
    state.var_values.fill({});
    const std::vector<std::string_view> items = itemsOf(list != nullptr ? list : "");
    int stored = 0;
    for (const std::string_view item : items) {
        if (stored == maxVariables) {
            std::fprintf(stderr, "ERROR: Number of variables have exceeded the limit of %d\n", maxVariables);
            state.var_count = maxVariables + 1;
            return 1;
        }
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos || item.find('=', equals + 1) != std::string_view::npos)
            return 1;
        state.var_names[stored] = std::string(item.substr(0, equals));
        state.var_values[stored] = std::string(item.substr(equals + 1));
        ++stored;
    }
    state.var_count = stored;
    return 0;
}

int read_script_with_substitution(char* buffer, std::FILE* stream, std::int32_t limit, std::uint16_t& count)
{
    bool inReference = false;
    std::string name;
    while (count < limit) {
        const int byte = std::fgetc(stream);
        if (byte == EOF) {
            if (std::ferror(stream) != 0)
                return readFailed(readErrorMessage);
            return 0;
        }
        if (!inReference) {
            if (byte == '%')
                inReference = true;
            else
                buffer[count++] = static_cast<char>(byte);
            continue;
        }
        if (byte != '%') {
            if (name.size() == maxVariableNameLength) {
                std::fprintf(stderr, "ERROR: Variable length should not exceed %d\n",
                             static_cast<int>(maxVariableNameLength));
                programState().script_read_error = true;
                return 1;
            }
            name.push_back(static_cast<char>(byte));
            continue;
        }
        const std::string* value = valueOf(name);
        if (value == nullptr)
            return readFailed("Please specify a value for variable %%%s%% in the xml file.\n", name.c_str());
        // A value that cannot fit even into an empty chunk would never be placed.
        if (value->size() > static_cast<std::size_t>(limit))
            return readFailed("ERROR: The value of variable %%%s%% does not fit into one script packet.\n",
                              name.c_str());
        if (value->size() > static_cast<std::size_t>(limit - count)) {
            if (std::fseek(stream, -static_cast<long>(name.size() + 2), SEEK_CUR) != 0)
                return readFailed(readErrorMessage);
            return 0;
        }
        value->copy(buffer + count, value->size());
        count = static_cast<std::uint16_t>(count + value->size());
        inReference = false;
        name.clear();
    }
    return 0;
}

} // namespace Kelvat
