#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cli/arrays/ArrayCommandSupport.h"
#include "cli/arrays/ArrayCommandTexts.h"

class StorageCLI;
class StorageUTILS;

// The working values of one call of the array drive change of modify: rebuilt from the
// device tree and the parameter list on every call.
namespace Arrays {

struct ArrayDriveRun {
    ArrayDriveRun(StorageCLI& cli, StorageUTILS& parsed, bool replace, bool isForced, const char* operation)
        : session(cli), utils(parsed), replaceMode(replace), forced(isForced), operationName(operation)
    {
    }

    StorageCLI& session;
    StorageUTILS& utils;
    bool replaceMode;
    bool forced;
    const char* operationName;
    bool sparesGiven = false;
    std::string sparesValue;
    std::string driveTypeText;
    std::string driveTypeKey;
    std::string parityGroups;
    DevicePtr target;
    DevicePtr array;
    DevicePtr controller;
    DeviceVector controllerDrives;
    DeviceVector currentDrives;
    std::vector<std::string> currentIds;
    bool typeMatch = true;
    std::string typedDriveList;
    std::string driveList;
    DeviceVector requested;
    std::string optionText = Text::AVAILABLE_OPTIONS;
    std::string candidateList;
    std::uint32_t candidateCount = 0;
    std::uint32_t requiredCount = std::numeric_limits<std::uint32_t>::max();
    bool failed = false;

    bool isQuery() const { return driveList == Text::QUERY || driveTypeText == Text::QUERY; }
};

// The drivetype keyword of an interface value; empty for a value that has none.
std::string driveTypeKeyword(const std::string& interfaceValue);
bool isDriveTypeKeyword(const std::string& keyword);

// The hand-overs (ArrayDriveModification.cpp): the same change in replace mode, the shrink
// through remove drives=, the expansion through add drives= and the spares after a move.
void reenterInReplaceMode(ArrayDriveRun& run);
void shrinkArray(ArrayDriveRun& run);
void expandArray(ArrayDriveRun& run);
void addSparesAfterChange(ArrayDriveRun& run);

// The candidates and the "?" answers (ArrayDriveOptions.cpp). Collecting the replace
// candidates answers a drive type query itself and then tells the call to end.
void collectMoveCandidates(ArrayDriveRun& run);
bool collectReplaceCandidates(ArrayDriveRun& run);
void answerQuery(ArrayDriveRun& run);

// The move or replacement itself (ArrayDriveExecution.cpp).
void executeDriveChange(ArrayDriveRun& run);

} // namespace Arrays
