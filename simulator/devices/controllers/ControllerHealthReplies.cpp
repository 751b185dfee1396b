#include <algorithm>

#include "simulator/devices/controllers/InformationReplies.h"

// How a controller's features and temperatures show in its identify and subsystem replies.
namespace Simulator {

namespace {

constexpr std::size_t EVEN_MORE_FLAGS = offsetof(IDENTIFY_CONTROLLER, dwEvenMoreControllerFlags);
constexpr std::size_t YET_MORE_FLAGS = offsetof(IDENTIFY_CONTROLLER, dwYetMoreControllerFlags);
constexpr std::size_t FEATURES = offsetof(IDENTIFY_CONTROLLER, pbFeaturesSupported);
constexpr std::size_t ENCRYPTION_STATUS = offsetof(IDENTIFY_CONTROLLER, wEncryptionStatus);
constexpr std::size_t MORE_FLAGS = offsetof(IDENTIFY_CONTROLLER, bMoreControllerFlags);

// One bit of the identify reply, by the byte offset of its 32-bit flag word (or byte) and
// its number there.
struct IdentifyBit {
    std::size_t word;
    unsigned bit;
};

struct FeatureBits {
    const char* name;
    std::vector<IdentifyBit> bits;
};

// Filled at start-up, before any reader runs.
const std::vector<FeatureBits> FEATURE_TABLE = {
    {"largeDrives", {{EVEN_MORE_FLAGS, 9}}},
    {"gasGauge", {{EVEN_MORE_FLAGS, 12}}},
    {"splitCache", {{EVEN_MORE_FLAGS, 13}}},
    {"authentication", {{EVEN_MORE_FLAGS, 14}}},
    {"predictiveSpareRebuild", {{EVEN_MORE_FLAGS, 15}}},
    {"rapidParityInitialization", {{EVEN_MORE_FLAGS, 16}}},
    {"reorder", {{YET_MORE_FLAGS, 2}}},
    {"multiPath", {{YET_MORE_FLAGS, 17}}},
    {"hbaMode", {{YET_MORE_FLAGS, 25}}},
    {"ssdCaching", {{FEATURES + 6, 0}, {FEATURES + 6, 7}}},
    {"encryption", {{FEATURES + 8, 0}, {ENCRYPTION_STATUS, 0}}},
    {"mirrorPairs", {{MORE_FLAGS, 4}}},
    {"extendedDriveMaps", {{MORE_FLAGS, 6}}},
    {"splitMirror", {{FEATURES, 6}, {FEATURES + 4, 6}}},
    {"rollback", {{EVEN_MORE_FLAGS, 22}}},
    {"moveLogicalDrive", {{FEATURES + 4, 2}}},
    {"ace", {{FEATURES, 4}}},
    {"driveErase", {{FEATURES, 0}}},
};

std::vector<std::string> featureNames()
{
    std::vector<std::string> names;
    for (const FeatureBits& feature : FEATURE_TABLE)
        names.emplace_back(feature.name);
    return names;
}

const std::vector<std::string> FEATURE_NAMES = featureNames();

void setBit(IDENTIFY_CONTROLLER& reply, const IdentifyBit& bit)
{
    auto* bytes = reinterpret_cast<std::uint8_t*>(&reply);
    bytes[bit.word + bit.bit / 8] |= static_cast<std::uint8_t>(1U << (bit.bit % 8));
}

} // namespace

bool ControllerHealth::has(const std::string& feature) const
{
    return std::find(features.begin(), features.end(), feature) != features.end();
}

const std::vector<std::string>& controllerFeatureNames()
{
    return FEATURE_NAMES;
}

void describeControllerFeatures(IDENTIFY_CONTROLLER& reply, const ControllerDescription& controller)
{
    for (const FeatureBits& feature : FEATURE_TABLE) {
        if (!controller.health.has(feature.name))
            continue;
        for (const IdentifyBit& bit : feature.bits)
            setBit(reply, bit);
    }
}

void describeTemperatures(SUBSYSTEM_PARAMETERS& reply, const ControllerDescription& controller)
{
    reply.bControllerTemperature = static_cast<std::uint8_t>(controller.health.controllerTemperature);
    reply.bCacheModuleTemperature = static_cast<std::uint8_t>(controller.health.cacheTemperature);
    reply.bSupercapTemperature = static_cast<std::uint8_t>(controller.health.capacitorTemperature);
}

} // namespace Simulator
