/*
 * Fills a controller's identify reply from its named features and its subsystem reply from its
 * temperatures. The vocabulary table ties each feature name to its bits, so names the table lacks
 * set nothing.
 */
#include <algorithm>

#include "simulator/devices/controllers/InformationReplies.h"
#include "simulator/machine/HealthVocabulary.h"

// How a controller's features and temperatures show in its identify and subsystem replies.
namespace Simulator {

namespace {

void setBit(IDENTIFY_CONTROLLER& reply, const IdentifyBit& bit)
{
    auto* bytes = reinterpret_cast<std::uint8_t*>(&reply);
    // The word is a byte offset into the reply and the bit counts on from there: bit 10 lands one
    // byte further on, as mask 0x04. Bits already set are kept.
    bytes[bit.word + bit.bit / 8] |= static_cast<std::uint8_t>(1U << (bit.bit % 8));
}

} // namespace

bool ControllerHealth::has(const std::string& feature) const
{
    return std::find(features.begin(), features.end(), feature) != features.end();
}

void describeControllerFeatures(IDENTIFY_CONTROLLER& reply, const ControllerDescription& controller)
{
    for (const FeatureBits& feature : controllerFeatureBits()) {
        if (!controller.health.has(feature.name))
            continue;
        for (const IdentifyBit& bit : feature.bits)
            setBit(reply, bit);
    }
}

void describeTemperatures(SUBSYSTEM_PARAMETERS& reply, const ControllerDescription& controller)
{
    // The reply has one byte for each temperature, so only 0 to 255 is carried unchanged.
    reply.bControllerTemperature = static_cast<std::uint8_t>(controller.health.controllerTemperature);
    reply.bCacheModuleTemperature = static_cast<std::uint8_t>(controller.health.cacheTemperature);
    reply.bSupercapTemperature = static_cast<std::uint8_t>(controller.health.capacitorTemperature);
}

} // namespace Simulator
