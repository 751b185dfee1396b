#pragma once

#include <cerrno>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue/CacheModRegistration.h"
#include "catalogue/ConfigModRegistration.h"
#include "catalogue/DiagnosticModRegistration.h"
#include "catalogue/PresentationModRegistration.h"
#include "catalogue/StorageModRegistration.h"
#include "cli/facade/DeviceHandleList.h"
#include "cli/facade/DisplaySortKeys.h"
#include "cli/grammar/Tokenizer.h"
#include "cli/output/ErrorReporter.h"
#include "common/OutputStream.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/OperationReturn.h"

class StorageCLI;
class StorageUTILS;

// One resolved target device: the device and whether the target's access check has already
// re-enumerated its subtree during the resolution.
struct TargetEntry {
    Common::shared_ptr<Core::Device> device;
    bool reenumerated = false;
};
using TargetList = std::vector<TargetEntry>;

// The services the command shell takes from the subsystems above the device model (target
// resolution, the facade queries, the option handlers, the operation and show classes, the
// report generator, the help topics, the operation modules). The program installs every
// entry at start-up and refuses to run with one left empty; a command that reaches an empty
// entry (a test's partial table) fails with an internal error unless the entry's comment
// says otherwise.
namespace ShellServices {

// The target of one command: its words are resolved to devices, and the storage systems of
// a changing command are locked around its handler.
class Target {
public:
    virtual ~Target() = default;

    virtual void setReadOnly(bool readOnly) = 0;
    // Stores the text and the lock flag, replaces the device list by the given entries and
    // resolves the text's target words; quiet silences the target's own printer meanwhile.
    // Errors are reported through CError.
    virtual void setTarget(const std::string& text, const TargetList& devices, bool quiet, bool lock,
                           const std::string& commandWord) = 0;
    // Appends the resolved entries.
    virtual void getDevices(TargetList& devices) const = 0;
    // The resolved target text.
    virtual std::string resolvedText() const = 0;
    // The word after the device keyword, as typed ("all" of "controller all").
    virtual std::string controllerWord() const = 0;
    virtual void lockStorageSystems() = 0;
    virtual void unlockStorageSystems() = 0;
    // Re-enumerates the device tree from the root.
    virtual void rescan(bool quick) = 0;
    // Re-enumerates the entry's controller (or its storage system) before its configuration is
    // shown, unless the resolution did; false when it could not be read whole, which
    // reportUnreadControllers reports.
    virtual bool rereadController(TargetEntry& entry) = 0;
    // The same, true when the devices behind the controller were read whole, though the
    // controller's own information reads may have failed (their marks say which).
    virtual bool rereadDevicesBehind(TargetEntry& entry) = 0;
    // Reports the controllers that a command on all controllers that only reads left out
    // because they could not be read whole; called when the command is done.
    virtual void reportUnreadControllers() = 0;
};

// An operation applied to devices one by one (the show and status printers).
class DeviceOperation {
public:
    virtual ~DeviceOperation() = default;
    virtual void operator()(const Common::shared_ptr<Core::Device>& device) = 0;
    virtual void applyToEntry(TargetEntry& entry) { (*this)(entry.device); }
};

// The forms of the show printer.
struct ShowOptions {
    bool detail = false;
    bool ssp = false;
    bool config = false;
    bool physicalView = false;
    bool ssdInfo = false;
    bool summary = false;
    bool predictiveSpareNote = false;
};

class ShowOperation : public DeviceOperation {
public:
    // Prints the solid-state-drive totals gathered over the devices shown.
    virtual void showSSDInfoSummary() = 0;
};

// The diagnostic report job of one session; the archive goes into a file while it is built.
class ReportHelper {
public:
    virtual ~ReportHelper() = default;
    virtual void GenerateReport(std::int32_t kind, const std::string& deviceList, bool secondOutput,
                                const std::string& label, const std::string& version, bool inMemory,
                                bool asynchronous, void (*completion)(void*), void* completionArgument,
                                const std::string& unused, bool secondOutputFlag) = 0;
    // The next job writes its archive into the file open on the descriptor as it builds it.
    virtual void WriteNextArchiveInto(int descriptor) = 0;
    // The next job reports the top-level devices of the list (unique identifiers, each followed
    // by ",") by what it reads of themselves alone, without the devices found behind them.
    virtual void ReportAloneNext(const std::string& uniqueIds) { static_cast<void>(uniqueIds); }
    // Finishes the archive of the last job; false when it could not be made whole in its file.
    virtual bool FinishArchive() = 0;
    // Why the archive could not be made whole in its file: the error number of the first failed
    // write, or EIO when no write failed.
    virtual int archiveError() const { return EIO; }
    // What the last job could not put into its archive, once it is written; empty when
    // nothing was missed.
    virtual std::vector<std::string> problems() { return {}; }
};

// The help topics kept by one search.
class HelpTopics {
public:
    virtual ~HelpTopics() = default;
    virtual bool anyMatched() const = 0;
    // The description (or the standard heading) and the kept topics.
    virtual std::string searchResult() const = 0;
    // "Examples:" and the examples of the kept topics.
    virtual std::string examples() const = 0;
};

// The facade queries of the device model that the shell's checks use.
class DeviceFacade {
public:
    virtual ~DeviceFacade() = default;
    virtual bool isDeviceType(const Common::shared_ptr<Core::Device>& device, const std::string& type) const = 0;
    // Replaces the device by the first physical (or tape) drive below it; true when that drive
    // is located by box and bay.
    virtual bool getPhysicalDrives(Common::shared_ptr<Core::Device>& device, bool tapeDrives) const = 0;
    // True on success; otherwise reports the incomplete-command error.
    virtual bool checkOperationReturn(const Core::OperationReturn& result) const = 0;
    // The controller's physical drives named by a drives value, those found before a drive
    // that does not exist; reports nothing.
    virtual DeviceHandleList parseDriveList(const Common::shared_ptr<Core::Device>& controller,
                                            const std::string& drives) const = 0;
};

// The shell's own target resolution, command-word check and device facade (with the reasons
// of unavailable operations for the error reporter), installed from the start.
std::unique_ptr<Target> makeCommandTarget(std::ostream* stream);
std::string findMalformedCommandWord(const CLI_HELPERS::WordList& commandWords);
const DeviceFacade* commandFacade();
const CError::UnavailableReasonSource* unavailableReasons();

// The facade as the shell's objects hold it: each query goes to the installed facade, and
// without one answers false or an empty list.
class Facade {
public:
    bool isDeviceType(const Common::shared_ptr<Core::Device>& device, const std::string& type) const;
    bool getPhysicalDrives(Common::shared_ptr<Core::Device>& device, bool tapeDrives) const;
    bool checkOperationReturn(const Core::OperationReturn& result) const;
    DeviceHandleList parseDriveList(const Common::shared_ptr<Core::Device>& controller, const std::string& drives) const;
};

using CommandHandler = void (*)(StorageCLI& session);

struct Services {
    // Target resolution. Without it a command that needs a target fails after its syntax
    // checks, and "set target" sets nothing.
    std::unique_ptr<Target> (*makeTarget)(std::ostream* stream) = makeCommandTarget;
    // The check of the command words: the empty text when they are acceptable, else the
    // offending word (a second command word, a repeated parameter name). Without it the
    // words are not checked for repetitions.
    std::string (*findCommand)(const CLI_HELPERS::WordList& commandWords) = findMalformedCommandWord;
    // Facade queries. Without them the queries answer false and empty lists.
    const DeviceFacade* facade = commandFacade();

    // Handlers of the command words of the array configuration and modify commands.
    CommandHandler autoConfigure = nullptr;
    CommandHandler heal = nullptr;
    CommandHandler deleteDevices = nullptr;
    CommandHandler add = nullptr;
    void (*remove)(StorageCLI& session, bool first, bool second) = nullptr;
    CommandHandler modify = nullptr;
    CommandHandler setCache = nullptr;
    // The array configuration routines that modify hands its array layout and spare settings
    // to: the move of a logical drive (target, newarray, drives, drivetype, forced), the spare
    // assignment (from-modify flag, forced) and the array drive change (flag, forced).
    void (*moveLogicalDrive)(StorageCLI& session, const Common::shared_ptr<Core::Device>& target,
                             const std::string& newArray, const std::string& drives, const std::string& driveType,
                             bool forced) = nullptr;
    void (*addSpares)(StorageCLI& session, bool fromModify, bool forced) = nullptr;
    void (*modifyArrayDrives)(StorageCLI& session, bool flag, bool forced) = nullptr;

    // Option handlers.
    void (*validateCreateParameters)(StorageUTILS& utils) = nullptr;
    bool (*createCachingLogicalDrive)(StorageUTILS& utils) = nullptr;
    void (*sortDevices)(DeviceHandleList& devices, bool physicalView) = nullptr;
    void (*prepareShowConfig)(StorageUTILS& utils, const Common::shared_ptr<Core::Device>& device,
                              const std::string& type, DeviceHandleList& devices) = nullptr;
    void (*clearSortKeyCache)() = ::clearSortKeyCache;

    // Printers of the show command.
    std::unique_ptr<ShowOperation> (*makeShowOperation)(const ShowOptions& options, std::ostream* stream) = nullptr;
    std::unique_ptr<DeviceOperation> (*makeStatusOperation)(std::ostream* stream) = nullptr;

    // The report generator of the diag command.
    std::unique_ptr<ReportHelper> (*makeReportHelper)() = nullptr;

    // The help-topic index.
    std::unique_ptr<HelpTopics> (*buildHelpTopics)(const std::string& search, const std::string& description) = nullptr;

    // Operation modules registered when the device library starts. Without one, its
    // operations are never available. The storage, presentation, cache, configuration and
    // diagnostic modules are part of every build and installed from the start.
    void (*registerStorageModOperations)() = ::registerStorageModOperations;
    void (*registerPresentationModOperations)() = ::registerPresentationModOperations;
    void (*registerCacheModOperations)() = ::registerCacheModOperations;
    void (*registerConfigModOperations)() = ::registerConfigModOperations;
    void (*registerDiagnosticModOperations)() = ::registerDiagnosticModOperations;
};

// The process's one table; subsystems fill their entries at start-up, before the first
// command, and tests may fill and empty them.
Services& services();

// The names of the table's empty entries, in the order of the table.
std::vector<std::string> emptyEntries();

// Reports an entry that a command reached while it is empty: an internal error with code 1,
// so that the command fails instead of doing nothing.
void reportMissing(const char* entry);

// Reports every empty entry as missing; true when none is empty.
bool checkInstalled();

// A new target on the stream, or none without target resolution.
std::unique_ptr<Target> makeTarget(std::ostream* stream);

} // namespace ShellServices
