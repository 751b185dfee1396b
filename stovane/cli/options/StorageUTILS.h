#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "cli/facade/CMFacade.h"
#include "cli/options/ParameterList.h"
#include "cli/output/CLIPrinter.h"
#include "cli/target/ShellServices.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"

// The working object that the command and option handlers share while one command runs: its
// parameter list, the devices its target resolved to, its text, a printer and the facade,
// and the small checks with which every handler begins. Each check takes the caller's
// failure flag, does nothing once it is set, and sets it when the check fails.
class StorageUTILS {
public:
    // StorageUTILS.cpp
    StorageUTILS(std::ostream* stream, bool lineEditing, bool syntaxError);
    virtual ~StorageUTILS();
    StorageUTILS(const StorageUTILS&) = delete;
    StorageUTILS& operator=(const StorageUTILS&) = delete;
    virtual bool alwaysTrue();

    // Checks and device queries of the option handlers (StorageUTILSChecks.cpp and the files
    // beside it).
    void requireForcedEnvironment(bool& failed, bool forced, const std::string& warning);
    void requireTargetType(bool& failed, const std::string& type, const std::string& message);
    void requireOneOf(bool& failed, const std::string& value, const std::string& first, const std::string& second,
                      const std::string& third, const std::string& fourth);
    bool hasMixedDriveSizes(const Common::shared_ptr<Core::Device>& controller, const std::string& drives);
    void reenableLogicalDrive(const Common::shared_ptr<Core::Device>& device);
    Common::shared_ptr<Core::Capability> findDefaultCapability(const Common::shared_ptr<Core::Capability>& root,
                                                               const Common::string& attributeName);

    // The answers to "?" (StorageUTILSOptionAnswers.cpp). An options table maps a key (a
    // parameter name or a value) to its answer text. printOptionsIfQuery prints the header and
    // the key's texts when the value is "?" or onlyIfQuery is false, and tells whether it
    // printed. listCapabilityOptions appends a line per allowed value of the capability to the
    // key's entry, the default one marked; "default" becomes the default value; true when the
    // value is one of the allowed ones.
    using OptionsTable = std::map<std::string, std::string>;
    bool printOptionsIfQuery(const std::string& value, bool onlyIfQuery, const std::string& header,
                             const std::string& key, const OptionsTable& options);
    static bool listCapabilityOptions(const Common::shared_ptr<Core::Capability>& capability,
                                      const Common::string& attributeName, std::string& value,
                                      const Common::string& key, OptionsTable& options);

    // The components of a drive name (port, box, bay) joined by ":" for messages, without the trailing
    // range markers "*" (StorageUTILSDriveNameJoin.cpp).
    static std::string joinDriveSpecifier(const std::vector<std::string>& components);

    // The syntax-error report of leftover words (StorageUTILSSyntaxError.cpp).
    bool reportSyntaxError();
    void reportSyntaxErrorOnce(bool& reported);

    // The mount of removable media for diag (StorageUTILSMount.cpp).
    bool mountRemovableDevice(const std::string& devicePath, const std::string& mountPoint);
    bool mountRemovableDevice(const std::string& devicePath, const std::string& mountPoint, bool& mounted);

    // Option handlers of the parameter subsystem, through ShellServices (StorageUTILSServices.cpp).
    void validateCreateParameters();
    bool createCachingLogicalDrive();
    void sortTargets(TargetList& targets, bool physicalView);
    // The same order, by the name setcache calls it.
    void applyToSortedDevices(TargetList& targets, bool physicalView) { sortTargets(targets, physicalView); }
    void sortDevices(DeviceHandleList& devices, bool physicalView);
    void prepareShowConfig(const Common::shared_ptr<Core::Device>& device, const std::string& type,
                           DeviceHandleList& devices);

    // The steps that the settings of modify and setcache share
    // (StorageUTILSOperationRunner.cpp): the single-argument setting and the run of a named
    // operation on every target device.
    void modifyAttributeParameter(const std::string& parameterName, const std::string& attributeName,
                                  const std::string& operationName, const std::string& deviceType,
                                  const std::string& message);
    // The same setting, by the name the modify and setcache handlers call it.
    void modifyOptionParameter(const std::string& parameterName, const std::string& attributeName,
                               const std::string& operationName, const std::string& deviceType,
                               const std::string& message)
    {
        modifyAttributeParameter(parameterName, attributeName, operationName, deviceType, message);
    }
    void performOperationOnTargets(const std::string& operationName, const CMFacade::ParameterPairs& options);

    // Controller settings of modify (StorageUTILSController*.cpp).
    // Each works on one target device (a controller of a storage system: the storage system),
    // answers "?", refuses a value out of its range with its "Expecting" message and otherwise
    // performs the setting's operation with one argument. modifyControllerParameter takes the
    // on/off setting's value, checks the command and the controller's firmware support and
    // calls modifyControllerFlag for each target device. A null second support attribute
    // means there is none.
    void modifyMNPDelay(Common::shared_ptr<Core::Device> device, const std::string& value);
    void modifyPostPromptTimeout(Common::shared_ptr<Core::Device> device, const std::string& value);
    void modifySurfaceScanDelay(Common::shared_ptr<Core::Device> device, const std::string& delay, bool unscaled);
    void modifySurfaceScanMode(Common::shared_ptr<Core::Device> device, bool aggressive);
    void modifyControllerFlag(Common::shared_ptr<Core::Device> device, const std::string& value,
                              const std::string& operationName, const char* attributeName, const char* enableValue,
                              const char* disableValue, const std::string& message);
    void modifyControllerParameter(const std::string& parameterName, const char* attributeName,
                                   const char* enableValue, const char* disableValue, const char* supportName,
                                   const char* supportValue, const char* secondSupportName,
                                   const char* secondSupportValue, const std::string& operationName,
                                   const std::string& message);

    // Drive and logical-drive settings of modify (StorageUTILSDrive*.cpp). Each works on one
    // device and reports through CError; while m_syntaxError is set they still check and
    // report but run nothing. modifyCaching switches the array accelerator of a logical drive
    // on its controller (or storage system); modifyLED blinks a device (or the enclosure of
    // its storage system that stands in for it) for the duration in seconds, or stops it;
    // modifyLogicalDriveLabel gives a logical drive a new label.
    void modifyCaching(const Common::shared_ptr<Core::Device>& logicalDrive, const std::string& value);
    void modifyLED(const Common::shared_ptr<Core::Device>& device, bool on, const std::string& duration);
    void modifyLogicalDriveLabel(const Common::shared_ptr<Core::Device>& device, const std::string& label);

    // Array, spare and presentation settings of modify (StorageUTILSArray*.cpp).

    // Boot, redundancy and chassis-name settings of modify (StorageUTILSBoot*.cpp).
    // Gives the storage system that holds the controller the chassis name, once the name's
    // characters, its novelty, its uniqueness and its length have passed
    // (StorageUTILSChassisName.cpp).
    void modifyChassisName(const Common::shared_ptr<Core::Device>& target, const std::string& value);

    CLI_HELPERS::ParameterList m_parameters;
    TargetList m_targetDevices;
    std::string m_commandText;
    CLIPrinter m_printer;
    ShellServices::Facade m_facade;
    bool m_syntaxError;
    bool m_lineEditing;
};
