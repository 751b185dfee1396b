#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/PrintfText.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/DisplayNameTable.h"
#include "operations/controller_info/PresentationReads.h"
#include "common/SizeUnits.h"

// The capacity under which a physical drive is sold, as a count of 512-byte blocks, and for
// the drives of one controller model whether the drive sits closest to or farthest from the
// controller's memory.
namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Presentation = Interface::PresentationMod::PhysicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

using Common::BLOCK_BYTES;
constexpr double DECIMAL_UNIT = 1000.0;
constexpr double BINARY_UNIT = 1024.0;
constexpr std::uint64_t ROUNDING_STEP = 10;
constexpr char HINT_BOX[] = "0";
constexpr char FARTHEST_BAY[] = "6";
constexpr char CLOSEST_BAY[] = "7";

// Total block count to marketing block count, for the drive sizes the table lists.
const DisplayNameTable MARKETING_BLOCKS = {
    {"644700", "675840"},         {"636508", "675840"},         {"1091000", "1126400"},
    {"1082808", "1126400"},       {"2051000", "2202010"},       {"2042808", "2202010"},
    {"4110000", "4404020"},       {"8386000", "9017758"},       {"8380080", "9017758"},
    {"8377808", "9017758"},       {"8371888", "9017758"},       {"17765332", "19084088"},
    {"17765308", "19084088"},     {"71132960", "75497478"},     {"117210240", "125829120"},
    {"117231408", "125829120"},   {"143374738", "150994948"},   {"234441648", "251658240"},
    {"286749488", "306184198"},   {"292968750", "314572800"},   {"312581808", "335544320"},
    {"488397168", "524288000"},   {"585937500", "629145600"},   {"585929308", "629145600"},
    {"781250000", "838860800"},   {"879097968", "943718400"},   {"976773168", "1048576000"},
    {"1172123568", "1258291200"}, {"1465149168", "1572864000"}, {"1953525168", "2147483648"},
    {"3907029168", "4294967296"}, {"5860533168", "6442450944"},
};

// The decimal capacity cut to one decimal, restated in binary units of the same rank, as a
// block count raised to the next multiple of ten.
Common::string computedMarketingBlocks(const Common::string& totalBlocks)
{
    double size = std::strtod(totalBlocks.c_str(), nullptr) * BLOCK_BYTES;
    if (!std::isfinite(size))
        size = 0;
    unsigned rank = 0;
    for (; size >= DECIMAL_UNIT; ++rank)
        size /= DECIMAL_UNIT;
    std::string text = Common::printfText("%f", size).c_str();
    text.erase(text.find('.') + 2);
    double binary = std::strtod(text.c_str(), nullptr);
    for (unsigned step = 0; step < rank; ++step)
        binary *= BINARY_UNIT;
    const auto blocks = static_cast<std::uint64_t>(binary * (1.0 / BLOCK_BYTES));
    return Common::printfText("%llu", static_cast<unsigned long long>(blocks + ROUNDING_STEP - blocks % ROUNDING_STEP));
}

Common::shared_ptr<Core::Device> arrayControllerAbove(const Common::shared_ptr<Core::Device>& drive)
{
    Common::shared_ptr<Core::Device> device = drive;
    while (device->HasParent()) {
        device = device->GetParent();
        if (device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
            return device;
    }
    return Common::shared_ptr<Core::Device>();
}

} // namespace

Common::string ReadPhysicalDrivePresentation::getMarketingBlocks(const Common::shared_ptr<Core::Device>& device)
{
    if (!device || !device->HasAttribute(Drive::ATTR_NAME_TOTAL_BLOCKS))
        return Common::string();
    const Common::string total = device->GetValueFor(Drive::ATTR_NAME_TOTAL_BLOCKS);
    if (std::optional<Common::string> listed = findDisplayName(MARKETING_BLOCKS, total))
        return *listed;
    return computedMarketingBlocks(total);
}

Common::string ReadPhysicalDrivePresentation::getLocationHint(const Common::shared_ptr<Core::Device>& device)
{
    if (!device)
        return Presentation::ATTR_VALUE_LOCATION_HINT_NONE;
    const Common::shared_ptr<Core::Device> controller = arrayControllerAbove(device);
    if (!controller ||
        !controller->HasAttributeAndIs(Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_TUVELL) ||
        !device->HasAttribute(Drive::ATTR_NAME_BOX) || !device->HasAttribute(Drive::ATTR_NAME_BAY) ||
        !device->HasAttributeAndIs(Drive::ATTR_NAME_BOX, HINT_BOX))
        return Presentation::ATTR_VALUE_LOCATION_HINT_NONE;
    const Common::string bay = device->GetValueFor(Drive::ATTR_NAME_BAY);
    if (bay == FARTHEST_BAY)
        return Presentation::ATTR_VALUE_LOCATION_HINT_FARTHEST_FROM_MEMORY;
    if (bay == CLOSEST_BAY)
        return Presentation::ATTR_VALUE_LOCATION_HINT_CLOSEST_TO_MEMORY;
    return Presentation::ATTR_VALUE_LOCATION_HINT_NONE;
}

} // namespace Operations
