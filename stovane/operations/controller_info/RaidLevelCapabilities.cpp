/*
 * Builds a tree of capabilities: a root, one class of RAID levels, and under each level a class of
 * stripe sizes with the default marked. The device leads to its array controller, whose name,
 * firmware family and support attributes are gathered into an Offer, and an identify command then
 * supplies the stripe limits. If the controller reports a limit for the mirrored levels, sizes are
 * derived by doubling up to the limits; otherwise fixed lists are used. The Offer is filled once
 * and then only read by the list builders.
 */
#include "operations/controller_info/RaidLevelCapabilities.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "commands/TolkTraits.h"
#include "core/DeviceFinder.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/framework/ReplyFields.h"
#include "schema/ArrayController.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::LogicalDrive;
namespace Cap = Interface::MAVEMod::Capability;

// The order is that of the columns in each DefaultStripes table, so a new group needs a new column
// at the same place in all of them. GROUPS stays last, because its value is the number of groups
// and sizes the arrays.
enum Group : std::size_t { RAID0, RAID1, RAID10, RAID5, RAID50, RAID6, RAID60, GROUPS };

using DefaultStripes = std::array<const char*, GROUPS>;

// Has no null entry, which matters because the chosen text is later compared with a string.
constexpr DefaultStripes START_DEFAULTS = {"256", "256", "256", "32", "32", "32", "32"};
constexpr std::uint16_t FIRST_STRIPE = 16;
constexpr std::uint16_t LARGE_STRIPE_LIMIT = 2048;
constexpr std::uint16_t STRIPE_LIMIT = 512;
constexpr const char* NARROW_STRIPES[] = {"16", "32", "64", "128"};
constexpr const char* WIDE_STRIPES[] = {"256", "512"};

// One row of the model rules: a controller name or firmware family, the default stripe
// texts it sets (null keeps the start value) and its three switches.
struct ModelRule {
    // Each row sets either name or family and leaves the other null; where a name is set, the
    // family is not looked at.
    const char* name;
    const char* family;
    DefaultStripes defaults;
    // The two wide switches act on the fixed lists, where they add 256 and 512 to the parity
    // levels.
    bool wideRaid5;
    bool wideRaid6;
    // Acts on the derived lists, where it raises the ceiling for the mirrored levels from 512 to
    // 2048.
    bool largeStripes;
};

constexpr const char* KEEP = nullptr;
constexpr DefaultStripes RAID5_128 = {KEEP, KEEP, KEEP, "128", KEEP, KEEP, KEEP};
constexpr DefaultStripes ALL_512 = {"512", "512", "512", "512", "512", "512", "512"};
constexpr DefaultStripes NONE = {KEEP, KEEP, KEEP, KEEP, KEEP, KEEP, KEEP};

// The first matching row wins, so order matters: a controller that fits both a name row and a
// family row gets whichever stands higher. In the fixed lists a default must also be among the
// sizes offered, so a parity default of 256 or 512 goes with the matching wide switch.
const ModelRule MODEL_RULES[] = {
    {Names::ATTR_VALUE_CONTROLLER_NAME_LORN_VESKA, nullptr, {KEEP, KEEP, KEEP, "256", KEEP, "256", KEEP}, true, true, false},
    {Names::ATTR_VALUE_CONTROLLER_NAME_MALVORTH, nullptr, RAID5_128, true, true, false},
    {Names::ATTR_VALUE_CONTROLLER_NAME_HARVIK, nullptr, NONE, true, true, false},
    {Names::ATTR_VALUE_CONTROLLER_NAME_FELDSPORN, nullptr, RAID5_128, true, true, false},
    {nullptr, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE, {"512", "512", "512", "128", KEEP, "128", KEEP}, true, true, false},
    {nullptr, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PLOVRIN, ALL_512, true, true, false},
    {nullptr, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKELVARN, ALL_512, true, true, true},
    {nullptr, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WALDRIMONT, RAID5_128, true, true, false},
    {nullptr, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV, RAID5_128, true, true, false},
    {nullptr, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FESKAR, RAID5_128, true, true, false},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TELK_V, nullptr, RAID5_128, true, true, false},
    {Names::ATTR_VALUE_CONTROLLER_NAME_VELKMARN, nullptr, RAID5_128, true, true, false},
    {Names::ATTR_VALUE_CONTROLLER_NAME_DRUMOLVEN, nullptr, RAID5_128, true, false, false},
    {Names::ATTR_VALUE_CONTROLLER_NAME_RASKE, nullptr, RAID5_128, true, false, false},
    {Names::ATTR_VALUE_CONTROLLER_NAME_HALSTRIDON, nullptr, RAID5_128, true, false, false},
    {Names::ATTR_VALUE_CONTROLLER_NAME_SOVRIN, nullptr, RAID5_128, true, false, false},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_EL, nullptr, {KEEP, KEEP, KEEP, "128", KEEP, "128", KEEP}, false, false, false},
};

// What the rules and the controller's support attributes give.
struct Offer {
    // The starting values are also the result for a controller that matches no row: start defaults
    // and all switches off.
    DefaultStripes defaults = START_DEFAULTS;
    bool wideRaid5 = false;
    bool wideRaid6 = false;
    bool largeStripes = false;
    bool raid5 = false;
    bool raid1Adm = false;
    bool raid6 = false;
    bool raid50 = false;
    bool raid60 = false;
    bool multipleParityGroups = false;
};

// Collects the offer from attributes already on the controller, without sending a command. The
// model rules come first, then the support flags, which do not depend on the matched row.
Offer offerOf(const Schema::ArrayController& controller)
{
    Offer offer;
    const Common::string name = controller.GetValueFor(Names::ATTR_NAME_CONTROLLER_NAME);
    // ReadArrayControllerInfo publishes the family as a private value during its visit, and the
    // family rows depend on that value being there.
    const Common::string family = controller.GetPrivateValue(Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY).toString();
    for (const ModelRule& rule : MODEL_RULES) {
        if (!(rule.name != nullptr ? name == rule.name : family == rule.family))
            continue;
        for (std::size_t group = 0; group < GROUPS; ++group) {
            // Null entries are skipped, so the start value shows through. A row with "128" for
            // RAID5 alone still leaves "256" for RAID0 and "32" for RAID6.
            if (rule.defaults[group] != KEEP)
                offer.defaults[group] = rule.defaults[group];
        }
        offer.wideRaid5 = rule.wideRaid5;
        offer.wideRaid6 = rule.wideRaid6;
        offer.largeStripes = rule.largeStripes;
        break;
    }
    offer.raid5 = controller.isRaid5Supported() != 0;
    offer.raid1Adm = controller.isRaid1AdmSupported() != 0;
    offer.raid6 = controller.HasAttributeAndIs(Names::ATTR_NAME_IS_VLQ_SUPPORTED, Names::ATTR_VALUE_IS_VLQ_SUPPORTED_TRUE);
    offer.raid50 = Publish::hasPrivateFlag(controller, Names::FLAG_RAID_50_ENABLED);
    offer.raid60 = Publish::hasPrivateFlag(controller, Names::FLAG_RAID_60_ENABLED);
    offer.multipleParityGroups = Publish::hasPrivateFlag(controller, Names::FLAG_MPG_SUPPORTED);
    return offer;
}

Common::shared_ptr<Core::Capability> newClass(const char* attributeName)
{
    return Common::shared_ptr<Core::Capability>(new CapabilityClass(attributeName, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                                                    Cap::ATTR_VALUE_CARDINALITY_SINGLE,
                                                                    Cap::ATTR_VALUE_ACTION_NONE,
                                                                    Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

// The default is found by comparing texts, not numbers, so the tables must spell a size just as
// the lists do. If no size equals the default text, none is marked.
void addStripe(Core::Capability& stripes, const Common::string& size, const char* defaultText)
{
    stripes.PublishCapability(
        Common::shared_ptr<Core::Capability>(new CapabilityInstance(size, size == defaultText, false)));
}

// A RAID level with its stripe-size class, to which the caller adds the sizes.
Common::shared_ptr<Core::Capability> addLevel(Core::Capability& levels, const char* raid)
{
    Common::shared_ptr<Core::Capability> stripes = newClass(Drive::ATTR_NAME_STRIPE_SIZE);
    // No level is marked as the default; only stripe sizes carry that mark.
    Common::shared_ptr<Core::Capability> level(new CapabilityInstance(raid, false, false));
    levels.PublishCapability(level);
    // The stripe class is still empty when it is attached, and the caller fills it through the
    // returned pointer.
    level->PublishCapability(stripes);
    return stripes;
}

// Sizes from 16 up, doubling, while at most the bound, and at most `count` of them.
void addDoublingStripes(Core::Capability& stripes, std::uint32_t bound, unsigned count, const char* defaultText)
{
    std::uint32_t size = FIRST_STRIPE;
    // With a bound of 100 this adds 16, 32 and 64. A bound below 16 adds nothing, which leaves a
    // level without sizes. The bounds and counts passed in this file stop the size at 4096 at the
    // latest, so doubling cannot overflow.
    for (unsigned added = 0; added < count && size <= bound; ++added, size *= 2)
        addStripe(stripes, Publish::decimalText(size), defaultText);
}

void addFixedStripes(Core::Capability& stripes, bool wide, const char* defaultText)
{
    for (const char* size : NARROW_STRIPES)
        addStripe(stripes, size, defaultText);
    if (!wide)
        return;
    for (const char* size : WIDE_STRIPES)
        addStripe(stripes, size, defaultText);
}

// Takes the bounds from the identify reply. The mirrored levels share one bound, RAID 50 uses that
// of RAID 5, and RAID 60 that of RAID 6.
void addDerivedLists(Core::Capability& levels, const Offer& offer, const ReplyFields& identify)
{
    // Large enough that the bound ends the list first: the mirrored bound is at most 2048, which
    // gives eight sizes.
    constexpr unsigned UNBOUNDED = 32;
    // Eight sizes run from 16 to 2048, so a larger reported parity limit does not lengthen the
    // list.
    constexpr unsigned PARITY_SIZES = 8;
    // A reported 1024 stays 1024 for a controller with large stripes, and becomes 512 for the
    // others.
    const std::uint32_t mirrorBound = std::min<std::uint32_t>(
        identify.word(offsetof(IDENTIFY_CONTROLLER, wMaximumRAID01StripeSize)), offer.largeStripes ? LARGE_STRIPE_LIMIT : STRIPE_LIMIT);
    const std::uint32_t raid5Bound = identify.word(offsetof(IDENTIFY_CONTROLLER, wMaximumRAID45StripeSize));
    const std::uint32_t raid6Bound = identify.word(offsetof(IDENTIFY_CONTROLLER, wMaximumRAID6StripeSize));
    const auto add = [&](const char* raid, Group group, std::uint32_t bound, unsigned count) {
        // The temporary pointer from addLevel lives until the end of this statement, so the
        // reference stays valid while the sizes are added.
        addDoublingStripes(*addLevel(levels, raid), bound, count, offer.defaults[group]);
    };
    add(Drive::ATTR_VALUE_RAID_0, RAID0, mirrorBound, UNBOUNDED);
    add(Drive::ATTR_VALUE_RAID_1, RAID1, mirrorBound, UNBOUNDED);
    // The ADM levels have no defaults of their own and use those of RAID 1 and RAID 10.
    if (offer.raid1Adm)
        add(Drive::ATTR_VALUE_RAID_1ADM, RAID1, mirrorBound, UNBOUNDED);
    add(Drive::ATTR_VALUE_RAID_10, RAID10, mirrorBound, UNBOUNDED);
    if (offer.raid1Adm)
        add(Drive::ATTR_VALUE_RAID_10ADM, RAID10, mirrorBound, UNBOUNDED);
    // Without RAID 5 support none of the parity levels is offered, whatever their own flags say.
    if (!offer.raid5)
        return;
    add(Drive::ATTR_VALUE_RAID_5, RAID5, raid5Bound, PARITY_SIZES);
    if (offer.raid6)
        add(Drive::ATTR_VALUE_RAID_6, RAID6, raid6Bound, PARITY_SIZES);
    if (offer.raid50)
        add(Drive::ATTR_VALUE_RAID_50, RAID50, raid5Bound, PARITY_SIZES);
    if (offer.raid60)
        add(Drive::ATTR_VALUE_RAID_60, RAID60, raid6Bound, PARITY_SIZES);
}

// Used when the controller reports no limit for the mirrored levels. RAID 0, 1 and 10 get all six
// sizes, while the parity levels get the upper two by the wide switches. The ADM levels are not
// listed here.
void addFixedLists(Core::Capability& levels, const Offer& offer)
{
    const auto add = [&](const char* raid, Group group, bool wide) {
        addFixedStripes(*addLevel(levels, raid), wide, offer.defaults[group]);
    };
    add(Drive::ATTR_VALUE_RAID_0, RAID0, true);
    add(Drive::ATTR_VALUE_RAID_1, RAID1, true);
    add(Drive::ATTR_VALUE_RAID_10, RAID10, true);
    if (!offer.raid5)
        return;
    add(Drive::ATTR_VALUE_RAID_5, RAID5, offer.wideRaid5);
    if (offer.raid6)
        add(Drive::ATTR_VALUE_RAID_6, RAID6, offer.wideRaid6);
    // One flag admits both nested parity levels here, while the derived lists use a separate flag
    // for each.
    if (offer.multipleParityGroups) {
        add(Drive::ATTR_VALUE_RAID_50, RAID50, offer.wideRaid5);
        add(Drive::ATTR_VALUE_RAID_60, RAID60, offer.wideRaid6);
    }
}

} // namespace

Common::shared_ptr<Core::Device> findArrayControllerOf(const Common::shared_ptr<Core::Device>& device)
{
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(device);
    // Returns the empty pointer before a finder is built on it.
    if (!owner)
        return owner;
    Core::DeviceFinder finder(owner);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

Common::shared_ptr<Core::Capability> buildRaidLevelCapabilities(const Common::shared_ptr<Core::Device>& device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    const Common::shared_ptr<Core::Device> found = findArrayControllerOf(device);
    // The cast gives null both for an empty pointer and for a device of another type, so one test
    // covers both. The shared pointer above keeps the controller alive while the raw pointer is in
    // use.
    auto* controller = dynamic_cast<Schema::ArrayController*>(found.get());
    if (controller == nullptr)
        return root;
    const Offer offer = offerOf(*controller);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    // The level class is attached after this test, so a failed command leaves the root without
    // children rather than with an empty class.
    if (!identify.execute(controller))
        return root;
    const ReplyFields fields(identify.buffer());
    Common::shared_ptr<Core::Capability> levels = newClass(Drive::ATTR_NAME_RAID);
    root->PublishCapability(levels);
    // Zero means that there is no limit to derive from. This one field chooses the method for the
    // parity levels too.
    if (fields.word(offsetof(IDENTIFY_CONTROLLER, wMaximumRAID01StripeSize)) != 0)
        addDerivedLists(*levels, offer, fields);
    else
        addFixedLists(*levels, offer);
    return root;
}

} // namespace Operations
