#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "cli/grammar/Tokenizer.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CLIPrinter.h"
#include "cli/target/ImplicitTarget.h"
#include "cli/target/ShellServices.h"

namespace Session {

// The program version, "9.40.12.0".
std::string programVersion();

} // namespace Session

// The command session: takes one normalised command, splits it into target words, command
// word and parameters, checks the syntax, resolves and (for changing commands) locks the
// target and calls the command word's handler. One session serves a whole run; the view,
// the exit-on-error setting and the implicit target carry over from command to command.
class StorageCLI {
public:
    // StorageCLI.cpp. Without a StorageUTILS the session makes and owns one.
    StorageCLI(std::ostream* stream, bool lineEditing, StorageUTILS* utils = nullptr);
    virtual ~StorageCLI();
    StorageCLI(const StorageCLI&) = delete;
    StorageCLI& operator=(const StorageCLI&) = delete;
    virtual bool alwaysTrue();

    void setReadOnly(bool readOnly);
    void rescan();
    void reset();
    void execute(const std::string& command);
    void dispatch();

    // StorageCLISet.cpp, StorageCLICreate.cpp
    void set();
    void create();

    // StorageCLIShow.cpp
    void show();
    void showConfig(bool detail);
    void showSSDInfo();

    // StorageCLIDiag.cpp
    void diag();

    // StorageCLIHelp.cpp
    void help();

    // Handlers of the array configuration and modify commands, through ShellServices
    // (StorageCLIHandlers.cpp).
    void autoConfigure();
    void heal();
    void deleteDevices();
    void add();
    void remove(bool first, bool second);
    void modify();
    void setCache();

    // Controller settings of modify (cli/modify/StorageCLIController*.cpp).
    // nobatterywritecache on one target device (a controller of a storage system: the storage
    // system): "?", or the setting with the logical drives whose array accelerator is on.
    void setNoBatteryWriteCache(Common::shared_ptr<Core::Device> device, const std::string& value);

    // Array and spare settings of modify (cli/modify/StorageCLIArray*.cpp). The move, spare
    // assignment and array drive change go to their routines through ShellServices; without
    // the routine, the target is refused as the routine would refuse it, or reported as not
    // offering the routine's operation.
    void printSpareActivationModeOptions(const Common::shared_ptr<Core::Device>& device);
    void moveLogicalDrive(const Common::shared_ptr<Core::Device>& target, const std::string& newArray,
                          const std::string& drives, const std::string& driveType, bool forced);
    void addSpares(bool fromModify, bool forced);
    void modifyArrayDrives(bool flag, bool forced);

    // Boot and redundancy settings of modify (cli/modify/StorageCLIBoot*.cpp).
    // Makes the controller the machine's boot controller unless it already is.
    void setBootController(Common::shared_ptr<Core::Device>& target);
    // Puts the volume (for "none": no volume) into the boot-volume slots that the value names,
    // on the controller that presents it or that controller's storage system.
    void setBootVolume(const Common::shared_ptr<Core::Device>& target, const std::string& value);

    std::string m_targetText;
    CLI_HELPERS::WordList m_words;
    CLI_HELPERS::WordList m_targetWords;
    CLI_HELPERS::WordList m_commandWords;
    // The diag command's report job; none without the report generator.
    std::unique_ptr<ShellServices::ReportHelper> m_reportHelper;
    ShellServices::Facade m_facade;
    CLIPrinter m_printer;
    // The target of the current command; none without target resolution.
    std::unique_ptr<ShellServices::Target> m_target;
    CImplicitTarget m_implicitTarget;
    StorageUTILS* m_utils;
    bool m_lineEditing;
    bool m_physicalView = false;
    bool m_exitOnError = false;
    // Set by a one-shot run whose every command only reads: the device library then starts
    // without its configuration operations.
    bool m_readOnly = false;
    bool m_ownsUtils = false;

private:
    void printVersion();
    void splitWords();
    bool checkParameters();
    void runTargetedCommand();
    void runChangingCommand(const std::string& commandWord);
    void run(const std::string& command);
    // Ends the command on the host, which then keeps what it changed; a change the host could
    // not keep fails the command (the host has told why).
    void endCommand();
    void reportSyntaxErrorAt(const std::string& word);
};
