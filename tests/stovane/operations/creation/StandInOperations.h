#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "interface/MAVEModNames.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"

// Stand-ins for the operations the configuration operations run by name: they record what
// they were given and answer as the test scripts them, on devices that offer them.
namespace CreationTest {

using ArgumentMap = std::map<std::string, std::string>;

struct StandInLog {
    std::vector<std::pair<std::string, ArgumentMap>> performs;
    int reenumerations = 0;
};

class StandInOperation : public Core::DeviceOperation {
public:
    StandInOperation(std::string name, StandInLog& log) : DeviceOperation(7), m_name(std::move(name)), m_log(log) {}

    Core::OperationReturn Visit(Core::Device*) override
    {
        ArgumentMap arguments;
        for (auto argument = BeginArgument(); argument != EndArgument(); ++argument) {
            arguments[argument->second.first.c_str()] = argument->second.second.toString().c_str();
        }
        m_log.performs.emplace_back(m_name, arguments);
        return answer ? answer(m_log.performs.size()) : Core::OperationReturn();
    }
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override
    {
        return capability ? capability(device) : Common::shared_ptr<Core::Capability>(new Core::Capability);
    }

    // The answer to the n-th perform of the test (from 1).
    std::function<Core::OperationReturn(std::size_t)> answer;
    std::function<Common::shared_ptr<Core::Capability>(const Common::shared_ptr<Core::Device>&)> capability;

protected:
    Common::string pNameImpl() const override { return Common::string(m_name.c_str()); }
    int pTypeImpl() const override { return TYPE_WRITE; }

private:
    std::string m_name;
    StandInLog& m_log;
};

// A device that offers the operations of the test's choice, and whose re-enumeration only
// counts and answers as scripted.
template <class Base>
class Offering : public Base {
public:
    using Base::Base;

    void offer(const std::string& name, const Common::shared_ptr<Core::DeviceOperation>& operation) { m_offered[name] = operation; }
    void withdraw(const std::string& name) { m_offered.erase(name); }
    bool HasOperation(const Common::string& name) override { return m_offered.count(name.c_str()) != 0; }
    Common::shared_ptr<Core::DeviceOperation> GetOperation(const Common::string& name) override
    {
        const auto found = m_offered.find(name.c_str());
        return found != m_offered.end() ? found->second : Common::shared_ptr<Core::DeviceOperation>();
    }
    Core::OperationReturnList Reenumerate(Core::Device::ReenumeratePredicate&) override
    {
        Core::OperationReturnList results;
        if (log != nullptr) {
            ++log->reenumerations;
        }
        if (onReenumerate) {
            onReenumerate();
        }
        if (failReenumeration) {
            results.push_back(Core::OperationReturn());
            results.push_back(Core::OperationReturn(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE));
        }
        return results;
    }

    StandInLog* log = nullptr;
    bool failReenumeration = false;
    // What the re-enumeration changes, such as the operations offered.
    std::function<void()> onReenumerate;

private:
    std::map<std::string, Common::shared_ptr<Core::DeviceOperation>> m_offered;
};

}  // namespace CreationTest
