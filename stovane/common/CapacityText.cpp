#include "common/CapacityText.h"

#include <algorithm>
#include <array>

#include "common/PrintfText.h"
#include "common/SizeConversion.h"

namespace Common {

namespace {

constexpr std::array<const char*, 5> UNIT_TEXTS = {"", "TB", "GB", "MB", "KB"};

constexpr double BYTES_PER_DECIMAL_MB = 1000000.0;
constexpr std::uint64_t LARGEST_DECIMAL_MB = 999;
constexpr std::uint64_t DECIMAL_MB_PER_GB = 1000;
constexpr std::uint64_t DECIMAL_MB_PER_TENTH_GB = 100;

// Exact block counts of drive models and the capacity each is sold under; several models
// of one marketed size differ slightly in their counts.
struct MarketedModel {
    std::uint64_t blocks;
    const char* number;
    int unit;
    double value;
};

constexpr MarketedModel MARKETED_MODELS[] = {
    {636508, "330", UNIT_MB, 330.0},       {644700, "330", UNIT_MB, 330.0},
    {1082808, "550", UNIT_MB, 550.0},      {1091000, "550", UNIT_MB, 550.0},
    {2042808, "1.05", UNIT_GB, 1.05},      {2051000, "1.05", UNIT_GB, 1.05},
    {4110000, "2.1", UNIT_GB, 2.1},        {8371888, "4.3", UNIT_GB, 4.3},
    {8377808, "4.3", UNIT_GB, 4.3},        {8380080, "4.3", UNIT_GB, 4.3},
    {8386000, "4.3", UNIT_GB, 4.3},        {17765308, "9.1", UNIT_GB, 9.1},
    {17765332, "9.1", UNIT_GB, 9.1},       {71132960, "36", UNIT_GB, 36.0},
    {117210240, "60", UNIT_GB, 60.0},      {117231408, "60", UNIT_GB, 60.0},
    {143374738, "72", UNIT_GB, 72.0},      {195371568, "100", UNIT_GB, 100.0},
    {234441648, "120", UNIT_GB, 120.0},    {286749488, "146", UNIT_GB, 146.0},
    {292968750, "150", UNIT_GB, 150.0},    {312581808, "160", UNIT_GB, 160.0},
    {390721968, "200", UNIT_GB, 200.0},    {488397168, "250", UNIT_GB, 250.0},
    {585929308, "300", UNIT_GB, 300.0},    {585937500, "300", UNIT_GB, 300.0},
    {781250000, "400", UNIT_GB, 400.0},    {781422768, "400", UNIT_GB, 400.0},
    {879097968, "450", UNIT_GB, 450.0},    {976773168, "500", UNIT_GB, 500.0},
    {1172123568, "600", UNIT_GB, 600.0},   {1465149168, "750", UNIT_GB, 750.0},
    {1562824368, "800", UNIT_GB, 800.0},   {1953525168, "1", UNIT_TB, 1.0},
    {3907029168, "2", UNIT_TB, 2.0},       {5860533168, "3", UNIT_TB, 3.0},
};

Common::string withUnit(const Common::string& number, int unit)
{
    return number + " " + unitText(unit);
}

// Fills out from the number as written, so its value carries the text's rounding.
void fill(CapacityText& out, const Common::string& number, int unit)
{
    out.text = withUnit(number, unit);
    out.value = stringToDouble(number);
    out.unit = unit;
}

Common::string oneDecimal(std::uint64_t blocks, std::uint64_t blocksPerUnit)
{
    return Common::printfText("%-3.1f", static_cast<double>(blocks) / static_cast<double>(blocksPerUnit));
}

} // namespace

Common::string unitText(int unit)
{
    const bool known = unit >= UNIT_TB && unit <= UNIT_KB;
    return Common::string(known ? UNIT_TEXTS[static_cast<std::size_t>(unit)] : "");
}

void autoCapacity(std::uint64_t blocks, CapacityText& out)
{
    if (blocks > BLOCKS_PER_TB) {
        fill(out, oneDecimal(blocks, BLOCKS_PER_TB), UNIT_TB);
    } else if (blocks > BLOCKS_PER_GB) {
        fill(out, oneDecimal(blocks, BLOCKS_PER_GB), UNIT_GB);
    } else if (blocks > BLOCKS_PER_MB) {
        fill(out, Common::printfText("%llu", static_cast<unsigned long long>(blocks / BLOCKS_PER_MB)), UNIT_MB);
    } else if (blocks > BLOCKS_PER_KB) {
        fill(out, Common::printfText("%0.0f", static_cast<double>(blocks / BLOCKS_PER_KB)), UNIT_KB);
    } else {
        fill(out, Common::string("0"), UNIT_MB);
    }
}

void decimalCapacity(std::uint64_t blocks, CapacityText& out)
{
    const auto mb = static_cast<unsigned long long>(static_cast<double>(blocks) * BLOCK_BYTES / BYTES_PER_DECIMAL_MB);
    if (mb > LARGEST_DECIMAL_MB) {
        fill(out,
             Common::printfText("%llu.%1llu", mb / DECIMAL_MB_PER_GB, (mb % DECIMAL_MB_PER_GB) / DECIMAL_MB_PER_TENTH_GB),
             UNIT_GB);
        return;
    }
    fill(out, Common::printfText("%llu", mb), UNIT_MB);
}

void lookupMarketedCapacity(std::uint64_t blocks, CapacityText& out, bool& found)
{
    const auto model = std::find_if(std::begin(MARKETED_MODELS), std::end(MARKETED_MODELS),
                                    [blocks](const MarketedModel& row) { return row.blocks == blocks; });
    found = model != std::end(MARKETED_MODELS);
    if (!found) {
        return;
    }
    out.text = withUnit(Common::string(model->number), model->unit);
    out.value = model->value;
    out.unit = model->unit;
}

void marketedCapacity(std::uint64_t blocks, CapacityText& out)
{
    bool found = false;
    lookupMarketedCapacity(blocks, out, found);
    if (!found) {
        decimalCapacity(blocks, out);
    }
}

} // namespace Common
