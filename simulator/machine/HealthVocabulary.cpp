#include "simulator/machine/HealthVocabulary.h"

#include <cstdint>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"

namespace Simulator {

namespace {

constexpr unsigned MINUTES_PER_HOUR = 60;

#define COUNTER(name, field) \
    CounterField { name, offsetof(SENSE_MNP_STATISTICS, field), sizeof(SENSE_MNP_STATISTICS::field) }

// Filled at start-up, before any reader runs.
const std::vector<CounterField> COUNTER_FIELDS = {
    {"serviceHours", offsetof(SENSE_MNP_STATISTICS, dwReferenceTime), sizeof(std::uint32_t), MINUTES_PER_HOUR},
    COUNTER("predictiveFailures", dwPredictiveFailureErrors),
    COUNTER("sectorsRead", qwSectorsRead),
    COUNTER("sectorsWritten", qwSectorsWritten),
    COUNTER("hardReadErrors", dwReadErrorsHard),
    COUNTER("retryRecoveredReadErrors", dwReadErrorsRetryRecovered),
    COUNTER("eccRecoveredReadErrors", qwReadErrorsECCCorrected),
    COUNTER("hardWriteErrors", dwWriteErrorsHard),
    COUNTER("retryRecoveredWriteErrors", dwWriteErrorsRetryRecovered),
    COUNTER("seekCount", qwSeekCount),
    COUNTER("seekErrors", qwSeekErrors),
    COUNTER("hotPlugCount", dwHotPlugCount),
    COUNTER("failedReadRecovers", wRecoversFailedRead),
    COUNTER("busFaults", dwBusFaults),
    COUNTER("drqTimeOuts", wDRQTimeOuts),
    COUNTER("otherTimeOuts", wOtherTimeOuts),
    COUNTER("spinUpErrors", wSpinRetries),
    COUNTER("formatErrors", wFormatErrors),
    COUNTER("notReadyErrors", dwNotReadyFailures),
    COUNTER("failedWriteRecovers", wRecoversFailedWrite),
    COUNTER("abortedCommands", wAbortedCommandFailures),
    COUNTER("hardwareErrors", wHardwareErrors),
    COUNTER("mediaFailures", wMediaFailures),
    COUNTER("badTargetErrors", wBadTargetCount),
};

#undef COUNTER

constexpr std::size_t EVEN_MORE_FLAGS = offsetof(IDENTIFY_CONTROLLER, dwEvenMoreControllerFlags);
constexpr std::size_t YET_MORE_FLAGS = offsetof(IDENTIFY_CONTROLLER, dwYetMoreControllerFlags);
constexpr std::size_t FEATURES = offsetof(IDENTIFY_CONTROLLER, pbFeaturesSupported);
constexpr std::size_t ENCRYPTION_STATUS = offsetof(IDENTIFY_CONTROLLER, wEncryptionStatus);
constexpr std::size_t MORE_FLAGS = offsetof(IDENTIFY_CONTROLLER, bMoreControllerFlags);
constexpr std::size_t CONTROLLER_FLAGS = offsetof(IDENTIFY_CONTROLLER, bControllerFlags);
constexpr std::size_t ACTIVE_ROM_STATUS = offsetof(IDENTIFY_CONTROLLER, bActiveROMStatus);
// bVLQSupport: the RAID 6 enabler is present with a value from 0xC0 to 0xC9.
constexpr std::size_t VLQ_SUPPORT = offsetof(IDENTIFY_CONTROLLER, bVLQSupport);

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
    {"roamingSpares", {{EVEN_MORE_FLAGS, 18}}},
    {"enhancedRapidParityInitialization", {{EVEN_MORE_FLAGS, 23}}},
    {"tofu", {{EVEN_MORE_FLAGS, 7}}},
    {"noParityRaid", {{YET_MORE_FLAGS, 0}}},
    {"multipleParityGroups", {{YET_MORE_FLAGS, 4}}},
    {"minimumMemoryRaid", {{YET_MORE_FLAGS, 5}}},
    {"ncq", {{YET_MORE_FLAGS, 9}}},
    {"alternateCacheAlgorithm", {{YET_MORE_FLAGS, 10}}},
    {"alternateSurfaceDelayAlgorithm", {{YET_MORE_FLAGS, 11}}},
    {"alternatePreferredPathAlgorithm", {{YET_MORE_FLAGS, 12}}},
    {"noDriveWriteCache", {{YET_MORE_FLAGS, 14}}},
    {"zoning", {{YET_MORE_FLAGS, 19}}},
    {"expansionAbility", {{YET_MORE_FLAGS, 22}}},
    {"flashBackedCache", {{YET_MORE_FLAGS, 31}}},
    {"nWayMirroring", {{FEATURES + 5, 0}}},
    {"raid1Adm", {{FEATURES + 5, 1}}},
    {"scheduledSurfaceAnalysis", {{FEATURES + 1, 0}}},
    {"raid50", {{FEATURES + 1, 2}}},
    {"raid60", {{FEATURES + 1, 4}}},
    {"dualDomain", {{FEATURES + 1, 6}}},
    {"lunProfiling", {{FEATURES + 4, 4}}},
    {"vlq", {{VLQ_SUPPORT, 6}, {VLQ_SUPPORT, 7}}},
    {"largeLogicalDrives", {{MORE_FLAGS, 7}}},
    {"largeExpandSteps", {{CONTROLLER_FLAGS, 2}}},
    {"bigDriveMaps", {{CONTROLLER_FLAGS, 7}}},
    {"noRecoveryRom", {{ACTIVE_ROM_STATUS, 4}}},
};

std::vector<std::string> featureNames()
{
    std::vector<std::string> names;
    for (const FeatureBits& feature : FEATURE_TABLE)
        names.emplace_back(feature.name);
    return names;
}

} // namespace

const std::vector<CounterField>& driveCounterFields()
{
    return COUNTER_FIELDS;
}

const std::vector<FeatureBits>& controllerFeatureBits()
{
    return FEATURE_TABLE;
}

const std::vector<std::string>& controllerFeatureNames()
{
    static const std::vector<std::string> names = featureNames();
    return names;
}

} // namespace Simulator
