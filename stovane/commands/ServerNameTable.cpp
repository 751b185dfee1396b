#include "commands/ServerNameTable.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/NumberParsing.h"
#include "common/PrintfText.h"

namespace ServerNameTable {

namespace {

// The characters of a field up to its first zero byte.
Common::string fieldText(const std::uint8_t* field, std::size_t width)
{
    const auto* end = std::find(field, field + width, std::uint8_t{0});
    return Common::string(std::string_view(reinterpret_cast<const char*>(field), static_cast<std::size_t>(end - field)));
}

void putText(std::uint8_t* field, std::size_t width, const Common::string& text)
{
    std::memcpy(field, text.c_str(), std::min<std::size_t>(text.size(), width));
}

Common::string readId(const std::uint8_t* field, bool byteForm)
{
    if (!byteForm)
        return fieldText(field, ID_WIDTH);
    std::string digits;
    for (std::size_t i = 0; i < ID_BYTES; ++i)
        digits += Common::printfText("%02X", unsigned{field[i]}).c_str();
    return Common::string(std::string_view(digits));
}

void writeId(std::uint8_t* field, const Common::string& id, bool byteForm)
{
    putText(field, byteForm ? ID_BYTES : ID_WIDTH, byteForm ? Common::hexToBinaryString(id) : id);
}

} // namespace

Entries read(const std::uint8_t* table, std::size_t size, bool byteForm)
{
    if (size < ENTRIES_OFFSET)
        return {};
    std::uint16_t count = 0;
    std::memcpy(&count, table + COUNT_OFFSET, sizeof count);
    const std::size_t held = std::min((size - ENTRIES_OFFSET) / ENTRY_SIZE, CAPACITY);
    Entries entries;
    for (std::size_t i = 0; i < std::min<std::size_t>(count, held); ++i) {
        const std::uint8_t* entry = table + ENTRIES_OFFSET + ENTRY_SIZE * i;
        entries.push_back({readId(entry + ID_OFFSET, byteForm), fieldText(entry + NAME_OFFSET, NAME_WIDTH)});
    }
    return entries;
}

std::vector<std::uint8_t> write(const Entries& entries, bool byteForm)
{
    std::vector<std::uint8_t> table(TABLE_SIZE, 0);
    const std::size_t count = std::min(entries.size(), CAPACITY);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* entry = table.data() + ENTRIES_OFFSET + ENTRY_SIZE * i;
        putText(entry + NAME_OFFSET, NAME_WIDTH, entries[i].connectionName);
        writeId(entry + ID_OFFSET, entries[i].initiatorId, byteForm);
    }
    const auto stored = static_cast<std::uint16_t>(count);
    std::memcpy(table.data() + COUNT_OFFSET, &stored, sizeof stored);
    return table;
}

} // namespace ServerNameTable
