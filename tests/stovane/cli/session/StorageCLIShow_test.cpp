#include "cli/session/StorageCLI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/cli/ShellSessionSupport.h"

namespace {

namespace StorageMod = Interface::StorageMod;
using DevicePtr = Common::shared_ptr<Core::Device>;
using ShellTest::record;
using ShellTest::script;

std::string keyOf(const DevicePtr& device) { return std::string(CoreTest::KeyOf(device.get()).c_str()); }

// A device whose re-enumeration is only recorded.
class RecordingComposite : public CoreTest::TestComposite {
public:
    using CoreTest::TestComposite::Keyed;
    Core::OperationReturnList Reenumerate(ReenumeratePredicate&) override
    {
        record("reenumerate " + std::string(key.c_str()));
        return {};
    }
};

DevicePtr makeDevice(const char* key, const char* type)
{
    DevicePtr device(new RecordingComposite(key));
    if (type != nullptr) {
        device->PublishAttribute(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                                 Core::AttributeValue(Common::string(type))));
    }
    return device;
}

std::string optionText(const ShellServices::ShowOptions& options)
{
    std::string text;
    const std::pair<bool, const char*> flags[] = {
        {options.detail, "detail"},        {options.ssp, "ssp"},          {options.config, "config"},
        {options.physicalView, "physical"}, {options.ssdInfo, "ssdinfo"}, {options.summary, "summary"},
        {options.predictiveSpareNote, "note"},
    };
    for (const auto& [set, name] : flags) {
        if (set) {
            text += std::string(text.empty() ? "" : ",") + name;
        }
    }
    return text.empty() ? "-" : text;
}

// The devices that "show config" gathers below each device, by device key and type.
std::map<std::string, std::map<std::string, std::vector<DevicePtr>>> configDevices;
// A device whose show reports an error.
std::string failingDevice;

// Prints "[key]" for each device and records the options it was made with.
class FakeShow : public ShellServices::ShowOperation {
public:
    FakeShow(const ShellServices::ShowOptions& options, std::ostream* stream) : m_options(options), m_stream(stream)
    {
        record("show op " + optionText(options));
    }
    void operator()(const DevicePtr& device) override
    {
        *m_stream << "[" << keyOf(device) << "]\n";
        if (keyOf(device) == failingDevice) {
            CError::reportError("Cannot show this device. Not supported by show command.", "", 1);
        }
    }
    void showSSDInfoSummary() override { *m_stream << "[totals]\n"; }

private:
    ShellServices::ShowOptions m_options;
    std::ostream* m_stream;
};

class FakeStatus : public ShellServices::DeviceOperation {
public:
    explicit FakeStatus(std::ostream* stream) : m_stream(stream) { record("status op"); }
    void operator()(const DevicePtr& device) override { *m_stream << "{" << keyOf(device) << "}\n"; }

private:
    std::ostream* m_stream;
};

// Logical order is ascending by key, physical order descending.
void sortByKey(DeviceHandleList& devices, bool physicalView)
{
    record(std::string("sort ") + (physicalView ? "physical" : "logical"));
    std::sort(devices.begin(), devices.end(), [physicalView](const DevicePtr& a, const DevicePtr& b) {
        return physicalView ? keyOf(a) > keyOf(b) : keyOf(a) < keyOf(b);
    });
}

void gatherConfigDevices(StorageUTILS&, const DevicePtr& device, const std::string& type, DeviceHandleList& devices)
{
    const auto& byType = configDevices[keyOf(device)];
    const auto found = byType.find(type);
    if (found != byType.end()) {
        devices.insert(devices.end(), found->second.begin(), found->second.end());
    }
}

class ShowTest : public ShellTest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        auto& services = ShellServices::services();
        services.makeShowOperation = [](const ShellServices::ShowOptions& options, std::ostream* stream) {
            return std::unique_ptr<ShellServices::ShowOperation>(new FakeShow(options, stream));
        };
        services.makeStatusOperation = [](std::ostream* stream) {
            return std::unique_ptr<ShellServices::DeviceOperation>(new FakeStatus(stream));
        };
        services.sortDevices = sortByKey;
        services.prepareShowConfig = gatherConfigDevices;
        services.clearSortKeyCache = [] { record("clear sort keys"); };
        configDevices.clear();
        failingDevice.clear();
        c1 = makeDevice("c1", StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        c2 = makeDevice("c2", StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        // Resolution hands them out of display order.
        script().devices = {{c2, false}, {c1, false}};
    }

    void run(const std::string& command, bool physicalView = false)
    {
        StorageCLI session(&std::cout, false);
        session.m_physicalView = physicalView;
        script().log.clear();
        session.execute(command);
        m_log = script().log;
        // The resolution entry is not what these tests look at.
        m_log.erase(std::remove_if(m_log.begin(), m_log.end(),
                                   [](const std::string& event) {
                                       return event.rfind("resolve", 0) == 0 || event.rfind("readonly", 0) == 0;
                                   }),
                    m_log.end());
    }

    DevicePtr c1;
    DevicePtr c2;
    std::vector<std::string> m_log;
};

struct FormCase {
    const char* command;
    const char* options;
    const char* output;
};

// Each form picks its options and prints its devices between blank lines in display order.
TEST_F(ShowTest, EachFormShowsTheTargetWithItsOptions)
{
    const FormCase cases[] = {
        {"controller all show", "show op -", "\n[c1]\n[c2]\n\n"},
        {"controller slot=1 show", "show op detail", "\n[c1]\n[c2]\n\n"},
        {"controller all show detail", "show op detail", "\n[c1]\n[c2]\n\n"},
        {"controller all show ssp", "show op ssp", "\n[c1]\n[c2]\n\n"},
        {"controller slot=1 show ssp", "show op detail,ssp", "\n[c1]\n[c2]\n\n"},
        {"controller all show ssdinfo", "show op ssdinfo", "\n[c1]\n[c2]\n\n"},
        {"controller all show ssdinfo detail", "show op detail,ssdinfo", "\n[c1]\n[c2]\n\n"},
        {"controller all show ssdinfo summary", "show op ssdinfo,summary", "\n[c1]\n[c2]\n\n[totals]\n"},
        {"controller all show status", "status op", "\n{c1}\n{c2}\n\n"},
    };
    for (const FormCase& item : cases) {
        run(item.command);
        EXPECT_EQ(takeOutput(), item.output) << item.command;
        EXPECT_NE(std::find(m_log.begin(), m_log.end(), item.options), m_log.end()) << item.command;
        EXPECT_EQ(CError::getErrorCode(), 0) << item.command;
    }
}

// Words a form does not take are a syntax error naming the first of them, and nothing is shown.
TEST_F(ShowTest, LeftoverWordsAreReportedAndNothingIsShown)
{
    const std::pair<const char*, const char*> cases[] = {
        {"controller all show status detail", "\"detail\"  See help for usage."},
        {"controller all show ssp detail", "\"detail\"  See help for usage."},
        {"controller all show config summary", "\"summary\"  See help for usage."},
        {"controller all show ssdinfo status", "\"status\"  See help for usage."},
        {"controller all show detail status", "\"status\"  See help for usage."},
        {"controller all show detail ssdinfo", "\"ssdinfo\"  See help for usage."},
    };
    for (const auto& [command, message] : cases) {
        CError::m_nErrorCode = 0;
        run(command);
        const std::string output = takeOutput();
        EXPECT_NE(output.find(message), std::string::npos) << command << output;
        EXPECT_NE(output.find("Command Line Entered: \n   " + std::string(command)), std::string::npos) << command;
        EXPECT_EQ(output.find("[c1]"), std::string::npos) << command;
        EXPECT_EQ(CError::getErrorCode(), 1) << command;
    }
}

TEST_F(ShowTest, SsdinfoRefusesDetailWithSummaryAndNonControllers)
{
    run("controller all show ssdinfo detail summary");
    std::string output = takeOutput();
    EXPECT_NE(output.find("Invalid parameters."), std::string::npos);
    EXPECT_EQ(output.find("[c"), std::string::npos);

    CError::m_nErrorCode = 0;
    script().devices = {{c1, false},
                        {makeDevice("n1", StorageMod::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER), false},
                        {makeDevice("a1", StorageMod::Array::ATTR_VALUE_TYPE_ARRAY), false}};
    run("controller all show ssdinfo");
    output = takeOutput();
    EXPECT_NE(output.find("The specified target must be a controller."), std::string::npos);
    EXPECT_EQ(output.find("[c1]"), std::string::npos);
}

class ShowConfigTest : public ShowTest {
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        configDevices["c1"][StorageMod::Array::ATTR_VALUE_TYPE_ARRAY] = {makeDevice("c1-b", nullptr),
                                                                          makeDevice("c1-a", nullptr)};
        configDevices["c1"][StorageMod::SEP::ATTR_VALUE_TYPE_SEP] = {makeDevice("c1-0sep", nullptr)};
        configDevices["c2"][StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE] = {makeDevice("c2-pd", nullptr)};
    }
};

constexpr const char TWO_BLOCKS[] = "\n[c1]\n\n[c1-0sep]\n[c1-a]\n[c1-b]\n\n"
                                    "\n[c2]\n\n[c2-pd]\n\n";

// Per controller: blank line, controller, blank line, its devices in logical order, blank line.
TEST_F(ShowConfigTest, PrintsOneBlockPerControllerWhateverTheWordOrder)
{
    for (const char* command : {"controller all show config", "controller all show config detail",
                                "controller all show detail config"}) {
        run(command);
        EXPECT_EQ(takeOutput(), TWO_BLOCKS) << command;
        const bool detail = std::string(command) != "controller all show config";
        const std::string options = detail ? "show op detail,config,note" : "show op config,note";
        EXPECT_EQ(std::count(m_log.begin(), m_log.end(), options), 2) << command;
    }
}

// Only controllers whose resolution has not re-enumerated them yet are re-enumerated, once.
TEST_F(ShowConfigTest, ReenumeratesEachControllerOnceUnlessResolutionDid)
{
    script().devices = {{c1, true}, {c2, false}};
    run("controller all show config");
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "reenumerate c1"), 0);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "reenumerate c2"), 1);
}

TEST_F(ShowConfigTest, AnErrorWhileShowingStopsBeforeTheNextController)
{
    failingDevice = "c1-a";
    run("controller all show config");
    const std::string output = takeOutput();
    EXPECT_NE(output.find("[c1-b]"), std::string::npos);
    EXPECT_EQ(output.find("[c2]"), std::string::npos);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "reenumerate c2"), 0);
}

TEST_F(ShowConfigTest, FirstTargetMustBeAnArrayControllerOrAFailedOne)
{
    const std::pair<const char*, bool> cases[] = {
        {StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, false},
        {StorageMod::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER, false},
        {StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER, true},
        {nullptr, true},
    };
    for (const auto& [type, accepted] : cases) {
        CError::m_nErrorCode = 0;
        script().devices = {{makeDevice("a-first", type), false}, {c2, false}};
        run("controller slot=1 array A show config");
        const std::string output = takeOutput();
        const bool refused =
            output.find("The target must be a controller when using the \"config\" parameter.") != std::string::npos;
        EXPECT_EQ(refused, !accepted) << (type ? type : "untyped");
        EXPECT_EQ(output.find("[c2]") != std::string::npos, accepted) << (type ? type : "untyped");
    }
}

// A controller of an external storage system is shown itself, followed by the devices of
// its storage system, which is re-enumerated.
TEST_F(ShowConfigTest, ShowsAStorageSystemControllerWithItsStorageSystemsDevices)
{
    const DevicePtr root = makeDevice("root", nullptr);
    const DevicePtr system = makeDevice("ss", StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
    const DevicePtr inner = makeDevice("ssc", StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    root->PublishDevice(system);
    system->PublishDevice(inner);
    configDevices["ss"][StorageMod::Array::ATTR_VALUE_TYPE_ARRAY] = {makeDevice("ss-a", nullptr)};
    script().devices = {{inner, false}};
    run("controller slot=1 show config");
    EXPECT_EQ(takeOutput(), "\n[ssc]\n\n[ss-a]\n\n");
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "reenumerate ss"), 1);
}

// The physical view orders the controllers; the devices under a controller stay logical.
TEST_F(ShowConfigTest, PhysicalViewSortsControllersButNotTheirDevices)
{
    run("controller all show", true);
    EXPECT_EQ(takeOutput(), "\n[c2]\n[c1]\n\n");
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "show op physical"), m_log.end());

    run("controller all show config", true);
    EXPECT_EQ(takeOutput(), "\n[c2]\n\n[c2-pd]\n\n\n[c1]\n\n[c1-0sep]\n[c1-a]\n[c1-b]\n\n");
}

} // namespace
