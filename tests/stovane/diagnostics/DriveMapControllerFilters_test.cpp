/*
 * Checks two availability filters that look for an array controller at or below the device they
 * are given and ask it about its drive maps. Each case builds a tree under a plain root, sets the
 * controllers' flags through an identify reply, and applies both filters to the same start device.
 * The first controller found decides alone. A refusal names a reason, and a tree without a
 * controller is refused with the same reason as a controller of the wrong kind.
 */
#include "diagnostics/DriveMapControllerFilters.h"

#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "schema/ArrayController.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace Reason = Interface::StorageMod::UnavailableOperationReason;
using Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;

// Where the identify reply keeps the two drive-map flags: a clear bit 7 of byte 41 marks a
// small drive-map controller, a set bit 6 of byte 145 the extended maps.
constexpr std::size_t SMALL_MAP_BYTE = 41;
constexpr std::uint8_t SMALL_MAP_BIT = 0x80;
constexpr std::size_t EXTENDED_MAP_BYTE = 145;
constexpr std::uint8_t EXTENDED_MAP_BIT = 0x40;

struct ControllerKind {
    bool small;
    bool extended;
};

Common::shared_ptr<Schema::ArrayController> makeController(const char* key, ControllerKind kind)
{
    Common::shared_ptr<Schema::ArrayController> controller(new Schema::ArrayController(0x4000, 0, 32, 128, key));
    IDENTIFY_CONTROLLER identify{};
    auto* bytes = reinterpret_cast<std::uint8_t*>(&identify);
    // The small-map flag is inverted: the zeroed reply already reads as small, so the bit must be
    // set to get a controller that is not.
    bytes[SMALL_MAP_BYTE] = kind.small ? 0 : SMALL_MAP_BIT;
    bytes[EXTENDED_MAP_BYTE] = kind.extended ? EXTENDED_MAP_BIT : 0;
    controller->setIdentifyFlags(identify);
    return controller;
}

// Both "above" values start at the root, with one or two controllers below it; NoController starts
// at a plain device in a tree without any.
enum class Start { Controller, AboveController, NoController, AboveTwoControllers };

struct FilterCase {
    const char* title;
    Start start;
    ControllerKind first;
    ControllerKind second;
    bool smallAvailable;
    bool extendedAvailable;
};

void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.title; }

class DriveMapFilters : public ::testing::TestWithParam<FilterCase> {
protected:
    // Builds the tree and returns the device to filter. The root is kept in the fixture so that it
    // outlives this call. The first controller is attached before the second, and that order
    // decides which one answers.
    Common::shared_ptr<Core::Device> startDevice(const FilterCase& c)
    {
        root = SchemaTest::Make<SchemaTest::Plain>("root");
        if (c.start == Start::NoController) {
            return SchemaTest::Attach(*root, SchemaTest::Make<SchemaTest::Plain>("hba"));
        }
        auto first = SchemaTest::Attach(*root, makeController("first", c.first));
        if (c.start == Start::Controller) {
            return first;
        }
        if (c.start == Start::AboveTwoControllers) {
            SchemaTest::Attach(*root, makeController("second", c.second));
        }
        return root;
    }

    // An available result must not carry a reason at all, so the reason passed in is compared only
    // for a refusal.
    static void expectAnswer(const Core::FilterReturn& result, bool available, const char* reason, const char* title)
    {
        EXPECT_EQ(result.m_available, available) << title;
        if (available) {
            EXPECT_FALSE(result.HasAttribute(ATTR_NAME_UNAVAILABLE_REASON)) << title;
        } else {
            EXPECT_EQ(result.GetValueFor(ATTR_NAME_UNAVAILABLE_REASON), reason) << title;
        }
    }

    Common::shared_ptr<SchemaTest::Plain> root;
};

TEST_P(DriveMapFilters, AskTheFirstArrayControllerAtOrBelowTheDevice)
{
    const FilterCase& c = GetParam();
    const Common::shared_ptr<Core::Device> start = startDevice(c);
    Diagnostics::FilterSmallDrivemapController small;
    Diagnostics::FilterExtendedDrivemapController extended;
    expectAnswer(small.Apply(start), c.smallAvailable, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SMALL_DRIVEMAP_CONTROLLER,
                 c.title);
    expectAnswer(extended.Apply(start), c.extendedAvailable,
                 Reason::ATTR_VALUE_UNAVAILABLE_REASON_EXTENDED_DRIVEMAP_NOT_SUPPORTED, c.title);
}

// In the last case the second controller has both properties and the first has none. Both filters
// still refuse, which shows that the answers are not combined over the controllers.
INSTANTIATE_TEST_SUITE_P(
    Trees, DriveMapFilters,
    ::testing::Values(FilterCase{"small map controller", Start::Controller, {true, false}, {}, true, false},
                      FilterCase{"extended map controller", Start::Controller, {false, true}, {}, false, true},
                      FilterCase{"neither", Start::Controller, {false, false}, {}, false, false},
                      FilterCase{"from above the controller", Start::AboveController, {true, true}, {}, true, true},
                      FilterCase{"no controller at all", Start::NoController, {}, {}, false, false},
                      FilterCase{"the first of two decides", Start::AboveTwoControllers, {false, false}, {true, true},
                                 false, false}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return "case" + std::to_string(info.index); });

// A null pointer must lead to a refusal instead of being dereferenced.
TEST(DriveMapFilter, AnEmptyDeviceIsUnavailable)
{
    Diagnostics::FilterSmallDrivemapController small;
    EXPECT_FALSE(small.Apply(Common::shared_ptr<Core::Device>()).m_available);
}

} // namespace
