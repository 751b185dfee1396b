#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/grammar/Tokenizer.h"
#include "cli/output/CLIPrinter.h"
#include "cli/target/ShellServices.h"
#include "cli/target/StorageSystemLocks.h"
#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/DeviceFinder.h"

// The target of one command, from its text to the devices the command acts on. Resolution
// splits the target words, checks them against the target grammar, finds the named
// controllers, passes them through the access check (standby and second paths dropped,
// warnings printed, controllers that must not be used refused, storage systems and
// controllers of a changing command locked) and narrows them to the arrays, drives, logical drives, tape drives,
// enclosures or enclosure processors the words name. Failures are reported through CError
// and leave the device list empty; refusals are printed and only set a refusal flag.
//
// The record owns the storage-system and controller locks it took and gives every one back, at
// the latest when it is destroyed. A command that changes controllers holds the lock of each
// one from the access check, whose re-enumeration is the command's first read of what it
// changes, to the end of its handler: the lock of its storage system, which covers the
// storage system's controllers, or else the controller's own.
class CTarget {
public:
    using DevicePtr = Common::shared_ptr<Core::Device>;
    using DeviceList = Common::list<DevicePtr>;
    using WordIterator = CLI_HELPERS::WordList::const_iterator;

    // CommandTarget.cpp: the record.
    explicit CTarget(std::ostream* stream);
    // The copy takes the words, devices, text, printer and refusal flags, owns no lock, and
    // re-enumerates the whole device tree.
    CTarget(const CTarget& other);
    // Takes the words, devices, text, printer and refusal flags; keeps its own locks.
    CTarget& operator=(const CTarget& other);
    ~CTarget();

    void setReadOnly(bool readOnly);
    void setTarget(const std::string& text, const TargetList& devices, bool quiet, bool changesConfiguration,
                   const std::string& commandWord);
    void getDevices(TargetList& devices) const;
    // True while no controller of any resolution of this record has been refused.
    bool noControllerRefused() const;
    // Reports the message (code 1) when the condition holds; returns the condition.
    bool reportErrorIf(bool condition, const std::string& message);
    // Makes the found devices the device list, keeping the re-enumerated mark of a device
    // that was in the list; takes no device once an error has been recorded.
    void replaceDevices(const DeviceList& found, TargetList& devices);
    void splitTargetWords();
    // The text before the first separator and the text between the first and the second.
    static std::pair<std::string, std::string> splitAt(const std::string& text, const std::string& separator);

    // CommandTargetGrammar.cpp: the word checks.
    bool checkWildcardPlacement(WordIterator first, WordIterator last);
    bool checkSyntax(WordIterator first, WordIterator last);
    // Reports every value of the IPF specifier missing from the words; true when none is.
    bool checkIPFValues(WordIterator first, WordIterator last);
    // The value of the first word in the range named `name` that has a value.
    static std::string getParameterValue(WordIterator first, WordIterator last, const std::string& name);
    // The position of the word after the controller specifier (the IPF specifier takes its
    // iobay and iochassis words with it); last when there is none.
    static WordIterator afterControllerSpecifier(WordIterator first, WordIterator last);

    // CommandTargetResolution.cpp
    void resolve(const std::string& commandWord);

    // CommandTargetControllers.cpp
    bool resolveControllers(const std::string& specifier, const std::string& commandWord);

    // CommandTargetAccessCheck.cpp
    void checkControllerAccess(Core::DeviceFinder& finder, bool reenumerate);
    // Before the configuration of the entry's controller is shown: re-enumerates the controller
    // (or its storage system) unless the resolution did, and marks the entry. False when it
    // could not be read whole, reported at once as the access check reports it, or, for a
    // command on all controllers, by reportUnreadControllers.
    bool rereadController(TargetEntry& entry);
    // The same, true when the devices behind the controller (or its storage system) were read
    // whole: the reads that failed, if any, were controllers' own information reads, which their
    // marks say, and none of them made a controller of this server not OK (devicesReadWhole).
    bool rereadDevicesBehind(TargetEntry& entry);
    // Reports, one error each, the controllers that a command on all controllers that only
    // reads left out because they could not be read whole, and fails the command for what its
    // refusal views could not read; forgets them.
    void reportUnreadControllers();
    bool isLockedByOtherInstance(DevicePtr controller);
    bool checkFirmwareVersion(DevicePtr controller);
    bool checkApplicationVersion(DevicePtr controller);
    bool checkCacheStatus(DevicePtr controller);
    bool checkCacheStatusRead(DevicePtr controller);
    bool warnSurfaceAnalysisFirmware(DevicePtr controller);
    bool warnRaid5WithoutCache(DevicePtr controller);
    bool checkUnsupportedDrives(DevicePtr controller, bool discoverEnclosures);

    // CommandTargetLocks.cpp: the storage systems' and the controllers' locks.
    void lockStorageSystems();
    void unlockStorageSystems();
    void rescan(bool quick);

    // The resolvers below the controller part.
    bool resolvePhysicalDrives(const std::string& word, const std::string& arrayLabel, bool solidStateOnly);
    void filterSSDPhysicalDrives(DeviceList& devices);
    void filterDrivesByArrayLabel(std::string label);
    bool resolveLogicalDrives(const std::string& word);
    bool resolveTapeDrives(const std::string& word);
    bool resolveEnclosures(const std::string& word);
    bool resolveSEPs(const std::string& word, bool zoning);

    std::string m_arrayLabel;
    std::string m_controllerSelector;
    CLI_HELPERS::WordList m_targetWords;
    TargetList m_devices;
    // The controllers that passed every access check, in that order.
    DeviceList m_controllers;
    // The storage systems and the controllers outside storage systems this record holds locked.
    DeviceList m_lockedStorageSystems;
    DeviceList m_lockedControllers;
    std::string m_targetText;
    CLIPrinter m_printer;
    bool m_changesConfiguration = false;
    // The command changes its controllers (set by the resolution from the command word), so
    // each one's lock is taken: the lock flag alone locks storage systems.
    bool m_locksControllers = false;
    bool m_controllerRefused = false;
    bool m_applicationUpgradeRequired = false;
    bool m_cacheProblem = false;
    bool m_readOnly = false;
    // The resolution names every controller (the "all" form): each controller is named in
    // its own messages, and a command that only reads goes on with those read whole.
    bool m_allControllers = false;
    // The messages of the controllers that such a command left out, reported when it is done.
    std::vector<std::string> m_unreadControllers;
    // The exit code of what the refusal views of such a command said they could not read, kept
    // for its end so that the controllers after them are still shown; 0 when they said nothing.
    std::int32_t m_unreadRefusalCode = 0;
    // The outcome of a controller-level device's re-enumeration.
    struct Reread {
        bool whole = false;
        // The devices behind it were read whole, though a controller's own information read
        // may have failed.
        bool devicesWhole = false;
    };
    // The outcome of each controller-level device's re-enumeration during this command. The
    // controllers of one storage system share it.
    std::map<const Core::Device*, Reread> m_reenumerations;
    // The end of the message after a device's name when its lock was last refused.
    std::string m_lockRefusal;
    // The refusals of the locks the last resolution asked for, by the device that holds the
    // lock (a storage system or a controller).
    std::map<const Core::Device*, std::string> m_lockRefusals;
    // The lock holders whose refusal the last resolution has reported.
    std::set<const Core::Device*> m_refusalsReported;

private:
    // The access check over found candidates.
    void checkCandidates(const DeviceList& found, bool reenumerate);
    bool passesFirstChecks(const DevicePtr& controller);
    // The same for a command on all controllers that only reads: a refusal view that says what
    // it could not read fails the command at its end, not the access check of the others.
    bool passesFirstChecksOfAll(const DevicePtr& controller);
    bool reenumerateForAccess(TargetEntry& entry, bool quick);
    // Reports that the controller did not answer: at once, which empties the target, or, for
    // a command on all controllers that only reads, when the command is done.
    void reportUnanswered(const std::string& message);
    // The target words that name the controller alone (slot=4, chassisserialnumber=...).
    std::string selectorOf(const DevicePtr& controller) const;
    // Reports the controllers the discovery could not identify, each one whose slot is known
    // by its slot; true when that empties the target (a command that changes the
    // configuration). They refuse no controller of the record: a later resolution that names
    // one that is missing still says so.
    bool reportUnidentifiedControllers();
    // How many controllers the library lists that the discovery could not identify.
    static unsigned long unidentifiedControllers();
    // The slots of those of them whose host-device record names one.
    static std::vector<std::string> unidentifiedSlots();
    // After a named controller was not found: says that a controller the discovery could not
    // identify may be the one named.
    void reportUnidentifiedAfterNotFound();
    void enableKolvenDebug();
    static bool isLockable(const DevicePtr& storageSystem);
    // Whether a command of this word with the lock flag changes its controllers.
    static bool changesControllers(const std::string& commandWord);
    // The device whose lock guards the controller for this command: its storage system, or
    // the controller itself when the command changes controllers; empty when none does.
    DevicePtr lockHolderOf(const DevicePtr& controller) const;
    bool holdsLockOf(const DevicePtr& holder) const;
    // Takes the locks of the controllers' holders that this record does not hold yet, in
    // the order of their lock files' names, so that two writers never wait for each other;
    // records each refusal in m_lockRefusals.
    void lockInOrder(const DeviceList& controllers);
    // Takes and records the holder's lock, waiting until the deadline; false, with the reason
    // in m_lockRefusal, when it is not taken.
    bool takeLock(const DevicePtr& holder, Target::StorageSystemLocks::Clock::time_point deadline);
    bool takeStorageSystemLock(const DevicePtr& storageSystem, Target::StorageSystemLocks::Clock::time_point deadline);
    bool takeControllerLock(const DevicePtr& controller, Target::StorageSystemLocks::Clock::time_point deadline);
    void releaseLock(const DevicePtr& storageSystem);
    void releaseControllerLock(const DevicePtr& controller);
    // Gives back the locks of storage systems and controllers that no accepted controller
    // needs.
    void releaseUnusedLocks();
    // True when the device list holds devices; otherwise reports the message.
    bool foundOrReport(const std::string& message);
    // The same for the devices behind the controller; when the controller could not read them,
    // it says so under the controller's name, as its views do, instead of claiming it has none.
    bool foundOrReportUnreadDevices(const DevicePtr& controller, const std::string& message);
    // The same for the arrays, logical drives and drives behind the device: when what finding
    // them rests on could not be read (a storage system's redundancy settings), it says so under
    // the storage system's name.
    bool foundOrReportUnreadConfiguration(const DevicePtr& device, const std::string& message);
    // True when the device list holds devices; otherwise says the lines under the device's name,
    // or reports the message when there are none.
    bool foundOrReportUnread(const DevicePtr& device, const std::vector<std::string>& lines,
                             const std::string& message);
    // The first entry's device; empty when the list is empty or the entry holds none.
    DevicePtr firstDevice() const;
    void resolveWords(const std::string& commandWord);
    // Resolves the words after the controller specifier; `next` is the first of them.
    void resolveBelowControllers(WordIterator next, WordIterator end);
    void resolveDeviceWord(const std::string& keyword, const std::string& identifier, const std::string& arrayLabel,
                           bool wordsFollow);
    bool resolveArrays(const std::string& identifier);
    void resolveDriveAddress(const DevicePtr& start, const std::string& word, bool solidStateOnly);
    bool resolveNamedControllers(const std::string& name, const std::string& value);
    // `justDiscovered`: the tree was discovered by this resolution, which stands for the rescan.
    void resolveControllerWildcard(const std::string& specifier, bool justDiscovered);
    void resolveSerialNumber(const std::string& value);
    void resolveWorldWideName(const std::string& value);
    void resolveChassisName(const std::string& value);
    bool resolveControllerPath(const std::string& value);
    void resolveChassisSerialNumber(const std::string& value);
    void resolveIPF();
    void reportControllerNotFound(const std::string& specifier, const std::string& commandWord);
    void replaceWith(const DeviceList& found);
};
