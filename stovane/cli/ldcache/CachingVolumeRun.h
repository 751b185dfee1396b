#pragma once

#include <string>

#include "cli/facade/CMFacade.h"
#include "common/SharedPtr.h"
#include "core/Device.h"

class StorageUTILS;

// What the steps of one "create type=ldcache" share: the parameter values, the devices found
// on the way and the failure flag. Set by an error, a refusal or an answer to "?"; once set,
// no further operation runs and the command reports false.
struct CachingVolumeRun {
    using DevicePtr = Common::shared_ptr<Core::Device>;

    explicit CachingVolumeRun(StorageUTILS& owner) : utils(owner) {}

    StorageUTILS& utils;
    CMFacade facade;
    bool failed = false;
    bool forced = false;

    std::string size;
    std::string drives;
    std::string driveType;
    std::string dataLogicalDrive;
    std::string raid;
    std::string maxReadCommands;
    std::string maxWriteCommands;

    DevicePtr target;
    bool targetIsArray = false;
    // The array the caching logical drive goes onto: the targeted array, or the caching array
    // the caching array step created or adopted.
    DevicePtr cachingArray;
    // The caching array the controller had before the command.
    DevicePtr existingCachingArray;
};
