#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/facade/DisplaySortKeys.h"
#include "cli/show/CShowOp.h"
#include "cli/show/DriveViewNames.h"
#include "common/List.h"
#include "common/Map.h"
#include "tests/stovane/cli/TargetTestTree.h"
#include "tests/stovane/cli/show/ExpectedText.h"

// The show object of the drive and enclosure view tests, printing into a string, over the
// test trees of the target tests; the views' error reports are collected from standard
// output by the tree fixture.
namespace DriveViewTest {

using namespace TargetTest;

// The mode flags of a show object, by name; the array marker is set as every caller sets it.
struct ShowFlags {
    bool detail = false;
    bool ssp = false;
    bool configTree = false;
    bool logicalDriveBlankLineDone = false;
    bool physicalDriveBlankLineDone = false;
    bool arrayBlankLineDone = true;
    bool otherBlankLineDone = false;
    bool physicalView = false;
    bool ssdInfo = false;
    bool ssdInfoSummary = false;
    bool showConfig = false;
};

inline CShowOp makeShow(std::ostream& stream, const ShowFlags& flags)
{
    return CShowOp(flags.detail, &stream, flags.ssp, flags.configTree, flags.logicalDriveBlankLineDone,
                   flags.physicalDriveBlankLineDone, flags.arrayBlankLineDone, flags.otherBlankLineDone,
                   flags.physicalView, flags.ssdInfo, flags.ssdInfoSummary, flags.showConfig);
}

inline ShowFlags detailed()
{
    ShowFlags flags;
    flags.detail = true;
    return flags;
}

using PathEntries = std::vector<std::pair<const char*, std::string>>;

// Publishes the multi-domain paths of a drive or enclosure as the drive information reads do:
// a list of records, each a map from attribute name to value.
inline void publishPaths(const DevicePtr& device, const std::vector<PathEntries>& paths)
{
    Common::list<Core::AttributeValue> records;
    for (const PathEntries& path : paths) {
        Common::map<Common::string, Core::AttributeValue> record;
        for (const auto& [name, value] : path) {
            record[Common::string(name)] = Core::AttributeValue(value.c_str());
        }
        records.push_back(Core::AttributeValue(Common::Any(record)));
    }
    device->PublishAttribute(Core::Attribute(DriveViewNames::ATTR_NAME_MULTI_DOMAIN_PATHS, Core::AttributeValue(records)));
}

// The expected output of a drive view case, from the drives folder of the test data.
inline std::string expectedOutput(const std::string& name) { return ShowTest::expectedText("drives/" + name); }

// A tree fixture whose views print into `printed` (errors still go to standard output);
// the sort keys' record of placed spares starts empty.
class DriveViewFixture : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        clearSortKeyCache();
    }

    CShowOp show(const ShowFlags& flags = ShowFlags()) { return makeShow(printed, flags); }

    std::string takePrinted()
    {
        const std::string text = printed.str();
        printed.str("");
        return text;
    }

    std::ostringstream printed;
};

} // namespace DriveViewTest
