#include "cli/target/ShellServices.h"

#include "cli/facade/CMFacade.h"
#include "cli/facade/UnreadInformationLines.h"
#include "cli/grammar/CommandFinder.h"
#include "cli/output/ErrorReporter.h"
#include "cli/target/CommandTarget.h"

namespace ShellServices {

namespace {

// The shell's view of a command target.
class ShellTarget : public Target {
public:
    explicit ShellTarget(std::ostream* stream) : m_target(stream) {}

    void setReadOnly(bool readOnly) override { m_target.setReadOnly(readOnly); }
    void setTarget(const std::string& text, const TargetList& devices, bool quiet, bool lock,
                   const std::string& commandWord) override
    {
        m_target.setTarget(text, devices, quiet, lock, commandWord);
    }
    void getDevices(TargetList& devices) const override { m_target.getDevices(devices); }
    std::string resolvedText() const override { return m_target.m_targetText; }
    std::string controllerWord() const override { return m_target.m_controllerSelector; }
    void lockStorageSystems() override { m_target.lockStorageSystems(); }
    void unlockStorageSystems() override { m_target.unlockStorageSystems(); }
    void rescan(bool quick) override { m_target.rescan(quick); }
    bool rereadController(TargetEntry& entry) override { return m_target.rereadController(entry); }
    bool rereadDevicesBehind(TargetEntry& entry) override { return m_target.rereadDevicesBehind(entry); }
    void reportUnreadControllers() override { m_target.reportUnreadControllers(); }

private:
    CTarget m_target;
};

// The facade queries of the shell and the reasons of the error reporter.
class ShellFacade : public DeviceFacade, public CError::UnavailableReasonSource {
public:
    bool isDeviceType(const Common::shared_ptr<Core::Device>& device, const std::string& type) const override
    {
        return m_facade.isDeviceType(device, type);
    }
    bool getPhysicalDrives(Common::shared_ptr<Core::Device>& device, bool tapeDrives) const override
    {
        return m_facade.getPhysicalDrives(device, tapeDrives);
    }
    bool checkOperationReturn(const Core::OperationReturn& result) const override
    {
        m_facade.checkOperationReturn(result);
        return result.IsSuccess();
    }
    // The drives found before a failure; the failure itself is not reported.
    DeviceHandleList parseDriveList(const Common::shared_ptr<Core::Device>& controller,
                                    const std::string& drives) const override
    {
        std::string message;
        bool allUnassigned = false;
        bool wildcardUnassigned = false;
        DeviceHandleList found;
        for (const auto& drive :
             m_facade.parseDriveList(controller, message, drives, "", allUnassigned, wildcardUnassigned)) {
            found.push_back(drive);
        }
        return found;
    }
    Common::string unavailableReason(const Common::shared_ptr<Core::Device>& device,
                                     const std::string& operation) const override
    {
        return Common::string(m_facade.getUnavailableReason(device, operation).c_str());
    }
    std::string unavailableDetail(const Common::shared_ptr<Core::Device>& device) const override
    {
        return CMFacade::unreadLinesDetail(::Facade::unreadConfigurationLines(device));
    }

private:
    CMFacade m_facade;
};

const ShellFacade& shellFacade()
{
    static const ShellFacade facade;
    return facade;
}

} // namespace

std::unique_ptr<Target> makeCommandTarget(std::ostream* stream) { return std::make_unique<ShellTarget>(stream); }

std::string findMalformedCommandWord(const CLI_HELPERS::WordList& commandWords)
{
    return CCommandFinder().findCommand(commandWords);
}

const DeviceFacade* commandFacade() { return &shellFacade(); }

const CError::UnavailableReasonSource* unavailableReasons() { return &shellFacade(); }

namespace {

// The error reporter takes the reasons of unavailable operations from the facade from the start.
[[maybe_unused]] const bool reasonsInstalled = (CError::m_Facade = unavailableReasons(), true);

} // namespace

} // namespace ShellServices
