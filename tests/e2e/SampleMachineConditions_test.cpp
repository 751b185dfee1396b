// The sample machines beside the tests hold, between them, every controller family and driver,
// every controller feature on a server's own controller and on a storage system's, every value
// of the device conditions the machine-file reader takes and the plain adapters' drive
// conditions, and use every field of machines/README.md's device tables; each reads and shows its
// configuration with exit status 0. A condition added to the reader or the README without a
// sample machine that holds it fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ReadViews.h"
#include "StovaneProcess.h"
#include "simulator/machine/DeviceVocabulary.h"
#include "simulator/machine/HealthVocabulary.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/RaidLevel.h"
#include "support/TempDirectory.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;
using E2E::Views::sampleMachines;

// Parsing runs with exceptions on: a sample whose text is not JSON throws out of the caller
// instead of giving a value that would look like a machine with no devices.
json machineOf(const fs::path& file)
{
    return json::parse(E2E::contentOf(file.string()));
}

// The result refers into the object passed, so the object must outlive it; callers pass named
// values or references, not temporaries. An absent list reads as an empty one, which lets the
// loops below run without checks of their own.
const json& listOf(const json& object, const char* name)
{
    // Static because the function returns a reference: a local array would be gone when the caller
    // starts to iterate.
    static const json none = json::array();
    return object.contains(name) ? object.at(name) : none;
}

// Brings values to the one form the conditions are compared in: a string without its JSON quotes,
// anything else as JSON spells it, so true becomes "true" and the number 17 becomes "17".
std::string textOf(const json& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Features are held by kind of controller: a server's own array controller reports them in its
// identify data, a storage system's controller in the identify data read through the Fibre
// Channel port that reaches it.
constexpr char SERVER_CONTROLLER_FEATURE[] = "controller.feature";
constexpr char STORAGE_SYSTEM_FEATURE[] = "storageSystem.feature";

// The driver alone decides, and a controller that names no driver counts as a server's own. Both
// kinds are asked for the same feature names, so a feature held only by a server's controller
// still fails for the storage systems.
std::string featureFieldOf(const json& controller)
{
    return controller.value("driver", "") == "fibre" ? STORAGE_SYSTEM_FEATURE : SERVER_CONTROLLER_FEATURE;
}

// What the sample machines hold, each condition as a field and one of its values, and the field
// names each kind of object uses.
class HeldConditions {
public:
    // Merges all the sample machines into one pair of sets: a condition counts as held when any
    // one machine has it, and which machine that was is not kept.
    HeldConditions()
    {
        for (const fs::path& file : sampleMachines()) {
            const json machine = machineOf(file);
            for (const json& controller : listOf(machine, "controllers"))
                addController(controller);
            // Plain adapters' disks are filed under field names of their own, so a disk here
            // cannot stand in for a missing condition of a drive behind an array controller.
            for (const json& adapter : listOf(machine, "hostAdapters"))
                for (const json& drive : listOf(adapter, "drives"))
                    addPlainDrive(drive);
        }
    }

    bool holds(const std::string& field, const std::string& value) const { return m_held.contains({field, value}); }
    // Looks the kind up with find, as a const method cannot use the map's inserting operator; a
    // kind that no machine has gives false.
    bool uses(const std::string& kind, const std::string& field) const
    {
        const auto found = m_fields.find(kind);
        return found != m_fields.end() && found->second.contains(field);
    }

private:
    void add(const std::string& field, const json& value) { m_held.insert({field, textOf(value)}); }
    // An absent member adds nothing, so its default is not counted as held: a condition such as
    // "logicalDrive.visible" with "false" needs a machine file that writes it out. Where a default
    // should count, the callers use add with value() instead.
    void addMember(const std::string& field, const json& object, const char* name)
    {
        if (object.contains(name))
            add(field + "." + name, object.at(name));
    }
    void addEach(const std::string& field, const json& values)
    {
        for (const json& value : values)
            add(field, value);
    }
    // With nested set, the names inside member objects go into the same flat set as the outer
    // ones: {"disabled": {"code": 1}} under "cache" records both "disabled" and "code". The cache
    // needs this because its README row names outer and inner fields together in one cell. Lists
    // are not descended into.
    void addFieldNames(const std::string& kind, const json& object, bool nested = false)
    {
        for (const auto& [name, value] : object.items()) {
            m_fields[kind].insert(name);
            if (nested && value.is_object())
                addFieldNames(kind, value, nested);
        }
    }

    void addController(const json& controller)
    {
        addMember("controller", controller, "family");
        addMember("controller", controller, "driver");
        addEach(featureFieldOf(controller), listOf(controller, "features"));
        if (controller.contains("cache"))
            addCache(controller.at("cache"));
        if (controller.contains("battery")) {
            addFieldNames("battery", controller.at("battery"));
            addMember("battery", controller.at("battery"), "status");
        }
        for (const json& drive : listOf(controller, "drives"))
            addDrive(drive);
        // The arrays are handed over together, not one at a time, because a shared spare shows
        // only when the arrays of one controller are compared.
        addArrays(listOf(controller, "arrays"));
        for (const json& enclosure : listOf(controller, "enclosures"))
            addEnclosure(enclosure);
    }

    // A plain adapter's disk: a SAS disk's block length, a SATA disk's integrity word in its
    // identify data (each as given or by default), and the protocol of a solid-state disk.
    void addPlainDrive(const json& drive)
    {
        // A drive without a kind is a disk; other kinds have none of the conditions recorded here.
        if (drive.value("kind", "disk") != "disk")
            return;
        const std::string protocol = drive.value("protocol", "sas");
        // Defaults count as held here. A disk with no members at all is a SAS disk with 512-byte
        // blocks and adds blockLength "512"; one that gives only the protocol "sata" adds
        // integrityWord "true".
        if (protocol == "sata")
            add("plainDrive.integrityWord", drive.value("integrityWord", true));
        else
            add("plainDrive.blockLength", drive.value("blockLength", 512));
        if (drive.value("solidState", false))
            add("plainDrive.solidState", protocol);
    }

    void addCache(const json& cache)
    {
        addFieldNames("cache", cache, true);
        addMember("cache", cache, "flashDetached");
        addMember("cache", cache, "noBatteryWriteCache");
        if (!cache.contains("disabled"))
            return;
        const json& disabled = cache.at("disabled");
        addMember("cache.disabled", disabled, "code");
        // Recorded even when the member is absent, since leaving it out means false: {"code": 2}
        // adds code "2" and permanently "false". A cache that is not disabled has returned above
        // and adds neither.
        add("cache.disabled.permanently", disabled.value("permanently", false));
    }

    void addDrive(const json& drive)
    {
        addFieldNames("drives", drive);
        for (const char* name : {"type", "interface", "status", "failedByCommand", "unreadable"})
            addMember("drive", drive, name);
        addEach("drive.phys", listOf(drive, "phys"));
        addEach("drive.sanitize", listOf(drive, "sanitize"));
        // An empty list differs from an absent one. addEach adds nothing for either, so the drive
        // that lists no method has to be recorded by this separate value.
        if (drive.contains("sanitize") && drive.at("sanitize").empty())
            add("drive.sanitize", "no method");
        // Physical and logical drives share the field "erase", so an erase state or pattern on
        // either kind satisfies the condition.
        if (drive.contains("erase"))
            addErase(drive.at("erase"));
        for (const json& path : listOf(drive, "paths")) {
            addMember("drive.path", path, "active");
            addMember("drive.path", path, "failed");
        }
        if (drive.contains("wear")) {
            addMember("drive.wear", drive.at("wear"), "tripped");
            addMember("drive.wear", drive.at("wear"), "logFull");
        }
        if (drive.contains("carrier")) {
            addMember("drive.carrier", drive.at("carrier"), "authentication");
            addMember("drive.carrier", drive.at("carrier"), "drive");
        }
    }

    void addErase(const json& erase)
    {
        addMember("erase", erase, "state");
        addMember("erase", erase, "pattern");
    }

    void addArrays(const json& arrays)
    {
        // Counts, by the spare's name, how often this controller's arrays list it. The map starts
        // anew for each controller, so equal names behind two controllers are not taken for one
        // shared drive.
        std::map<std::string, unsigned> sparedArrays;
        for (const json& array : arrays) {
            addFieldNames("arrays", array);
            for (const json& spare : listOf(array, "spares"))
                ++sparedArrays[spare.get<std::string>()];
            for (const json& logicalDrive : listOf(array, "logicalDrives"))
                addLogicalDrive(logicalDrive);
            // The type belongs to the array, not to the single spare, and is recorded only for an
            // array that has spares; the flag on an array without them proves nothing about
            // spares.
            if (!listOf(array, "spares").empty())
                add("spare.type", autoreplaces(array) ? "autoreplace" : "dedicated");
        }
        // A spare listed by two arrays has reached 2 here and is recorded as shared; one listed
        // once stays at 1 and is passed over.
        for (const auto& [spare, count] : sparedArrays) {
            if (count > 1)
                add("spare.shared", true);
        }
    }

    // An array's spares replace automatically when its logical drives' records say so
    // (bit value 1 of moreUnitFlags).
    static bool autoreplaces(const json& array)
    {
        const json& drives = listOf(array, "logicalDrives");
        // One logical drive with the bit is enough. A moreUnitFlags of 5 has it (5 & 1 is 1), 4
        // has not; a drive without a record or without the member counts as 0. An array without
        // logical drives gives false and so has dedicated spares.
        return std::any_of(drives.begin(), drives.end(), [](const json& drive) {
            return drive.contains("record") && (drive.at("record").value("moreUnitFlags", 0) & 1) != 0;
        });
    }

    void addLogicalDrive(const json& drive)
    {
        addFieldNames("logicalDrives", drive);
        for (const char* name : {"raid", "status", "visible", "arrayAccelerator", "expandFailure", "mediaExchangeReady"})
            addMember("logicalDrive", drive, name);
        const std::optional<Simulator::RaidLevel> level = Simulator::raidLevelNamed(drive.value("raid", ""));
        // Recorded only for levels that have parity groups: on other levels a missing parityGroups
        // member would otherwise pass for the default case. The number given is not kept, only
        // whether it was given.
        if (level && level->parityGroups)
            add("logicalDrive.parityGroups", drive.contains("parityGroups") ? "given" : "by default");
        if (drive.contains("erase"))
            addErase(drive.at("erase"));
        if (drive.contains("parityInitialization"))
            addMember("logicalDrive.parityInitialization", drive.at("parityInitialization"), "state");
        if (drive.contains("transformation"))
            addMember("logicalDrive.transformation", drive.at("transformation"), "kind");
        if (drive.contains("caching")) {
            for (const char* name : {"algorithm", "writePolicy", "state"})
                addMember("logicalDrive.caching", drive.at("caching"), name);
        }
        if (drive.contains("splitMirror")) {
            addMember("logicalDrive.splitMirror", drive.at("splitMirror"), "hidden");
            addMember("logicalDrive.splitMirror", drive.at("splitMirror"), "backup");
        }
    }

    void addEnclosure(const json& enclosure)
    {
        addFieldNames("enclosures", enclosure);
        const std::string port = enclosure.value("port", "");
        // The port's last letter decides: "1E" is external, "1I" is not, and an enclosure without
        // a port counts as not external. The check for an empty name must come first, as back() on
        // an empty string is undefined.
        add("enclosure.external", !port.empty() && port.back() == 'E');
        if (enclosure.contains("modules")) {
            addEach("enclosure.fans", listOf(enclosure.at("modules"), "fans"));
            addEach("enclosure.powerSupplies", listOf(enclosure.at("modules"), "powerSupplies"));
        }
        if (!enclosure.contains("processor"))
            return;
        const json& processor = enclosure.at("processor");
        // Keeps the component's name and drops its version. The member is required here: an entry
        // without it throws, unlike the optional members elsewhere.
        for (const json& version : listOf(processor, "versions"))
            add("enclosure.processor.component", version.at("component"));
        for (const json& version : listOf(processor, "elementVersions"))
            add("enclosure.processor.element", version.at("component"));
        addMember("enclosure.processor", processor, "zoning");
        // Revisions are open-ended, so the presence of the member is the condition, not its value.
        if (processor.contains("asicRevision"))
            add("enclosure.processor.asicRevision", "given");
    }

    // Pairs of field and value as textOf spells them. A set, because the tests ask whether a
    // condition occurs, not how often.
    std::set<std::pair<std::string, std::string>> m_held;
    // Field names by kind of object. The kinds are the words that the README test uses for its
    // tables, and the two must stay the same.
    std::map<std::string, std::set<std::string>> m_fields;
};

// Built at the first call and shared by the tests, so the samples are parsed for it once per
// process. Because that happens inside a test, an exception from a bad sample fails the test
// rather than stopping the program before it starts; the next call then tries again.
const HeldConditions& held()
{
    static const HeldConditions conditions;
    return conditions;
}

// The value must be spelled as textOf gives it, "true" or "4096" for instance, since holds
// compares text exactly.
struct Condition {
    std::string field;
    std::string value;
};

// Takes any range whose elements convert to a string, so the vocabulary's constant arrays and the
// lists its functions return go through the same code.
template <class Values>
void addValues(std::vector<Condition>& conditions, const std::string& field, const Values& values)
{
    for (const auto& value : values)
        conditions.push_back({field, value});
}

// Every value the reader's vocabulary allows for a device's choice fields.
std::vector<Condition> readerChoices()
{
    using namespace Simulator;
    // The values come from the reader's own vocabulary, not from a copy: one added to a list here
    // is demanded of the samples at once. A new list needs a line here and an add in
    // HeldConditions under the same field name.
    std::vector<Condition> choices;
    addValues(choices, "controller.family", CONTROLLER_FAMILIES);
    addValues(choices, "controller.driver", CONTROLLER_DRIVERS);
    addValues(choices, SERVER_CONTROLLER_FEATURE, controllerFeatureNames());
    addValues(choices, STORAGE_SYSTEM_FEATURE, controllerFeatureNames());
    addValues(choices, "battery.status", BATTERY_STATES);
    addValues(choices, "drive.type", DRIVE_TYPES);
    addValues(choices, "drive.interface", DRIVE_INTERFACES);
    addValues(choices, "drive.status", DRIVE_STATES);
    addValues(choices, "drive.phys", phyRateNames());
    for (const SanitizeMethod& method : SANITIZE_METHODS)
        choices.push_back({"drive.sanitize", method.name});
    addValues(choices, "drive.carrier.authentication", CARRIER_AUTHENTICATIONS);
    addValues(choices, "drive.carrier.drive", DRIVE_AUTHENTICATIONS);
    addValues(choices, "erase.state", ERASE_STATES);
    // Patterns are numbered from 1 up to and including the largest; to_string spells them as
    // textOf spells the number in a machine file.
    for (unsigned pattern = 1; pattern <= LARGEST_ERASE_PATTERN; ++pattern)
        choices.push_back({"erase.pattern", std::to_string(pattern)});
    for (const RaidLevel& level : raidLevels())
        choices.push_back({"logicalDrive.raid", level.name});
    addValues(choices, "logicalDrive.status", LOGICAL_DRIVE_STATES);
    addValues(choices, "logicalDrive.parityInitialization.state", PARITY_INITIALIZATION_STATES);
    addValues(choices, "logicalDrive.transformation.kind", TRANSFORMATION_KINDS);
    addValues(choices, "logicalDrive.caching.algorithm", CACHING_ALGORITHMS);
    addValues(choices, "logicalDrive.caching.writePolicy", CACHING_WRITE_POLICIES);
    addValues(choices, "logicalDrive.caching.state", CACHING_STATES);
    addValues(choices, "enclosure.fans", ENCLOSURE_MODULE_STATES);
    addValues(choices, "enclosure.powerSupplies", ENCLOSURE_MODULE_STATES);
    addValues(choices, "enclosure.processor.component", processorComponentNames());
    addValues(choices, "enclosure.processor.element", processorElementNames());
    return choices;
}

// The conditions machines/README.md names beside the choice lists: the flags in the state that
// is not the default, the cache disable codes it names (low batteries, the disable command, a
// read error), the parity groups given and left to their default, spares of both types and one
// serving two arrays, an external enclosure and the maker's expander card, and a plain adapter's
// drives of every format: SAS drives with 512-, 520-, 528- and 4096-byte blocks, SATA drives with
// and without the identify data's integrity word, and solid-state drives of both protocols.
const std::vector<Condition> DOCUMENTED_CONDITIONS = {
    {"drive.failedByCommand", "true"},
    {"drive.unreadable", "true"},
    {"drive.sanitize", "no method"},
    {"drive.wear.tripped", "true"},
    {"drive.wear.logFull", "true"},
    {"drive.path.active", "true"},
    {"drive.path.failed", "true"},
    {"logicalDrive.visible", "false"},
    {"logicalDrive.arrayAccelerator", "false"},
    {"logicalDrive.expandFailure", "true"},
    {"logicalDrive.mediaExchangeReady", "true"},
    {"logicalDrive.splitMirror.hidden", "true"},
    {"logicalDrive.splitMirror.backup", "true"},
    {"logicalDrive.parityGroups", "given"},
    {"logicalDrive.parityGroups", "by default"},
    {"spare.type", "dedicated"},
    {"spare.type", "autoreplace"},
    {"spare.shared", "true"},
    {"cache.disabled.code", "1"},
    {"cache.disabled.code", "2"},
    {"cache.disabled.code", "17"},
    {"cache.disabled.permanently", "true"},
    {"cache.disabled.permanently", "false"},
    {"cache.flashDetached", "true"},
    {"cache.noBatteryWriteCache", "true"},
    {"cache.noBatteryWriteCache", "false"},
    {"enclosure.external", "true"},
    {"enclosure.processor.zoning", "true"},
    {"enclosure.processor.asicRevision", "given"},
    {"plainDrive.blockLength", "512"},
    {"plainDrive.blockLength", "520"},
    {"plainDrive.blockLength", "528"},
    {"plainDrive.blockLength", "4096"},
    {"plainDrive.integrityWord", "true"},
    {"plainDrive.integrityWord", "false"},
    {"plainDrive.solidState", "sas"},
    {"plainDrive.solidState", "sata"},
};

TEST(SampleMachineConditions, EveryValueOfTheReadersChoiceListsIsHeld)
{
    // Expectations that do not stop the test, so one run names all the values still lacking a
    // sample.
    for (const Condition& choice : readerChoices())
        EXPECT_TRUE(held().holds(choice.field, choice.value))
            << "no sample machine holds " << choice.field << " \"" << choice.value << "\"";
}

TEST(SampleMachineConditions, EveryDocumentedConditionIsHeld)
{
    for (const Condition& condition : DOCUMENTED_CONDITIONS)
        EXPECT_TRUE(held().holds(condition.field, condition.value))
            << "no sample machine holds " << condition.field << " " << condition.value;
}

// The lines of machines/README.md from a heading to the next one.
std::vector<std::string> readmeSection(const std::string& heading)
{
    std::istringstream text(E2E::contentOf(std::string(STOVANE_MACHINES) + "/README.md"));
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(text, line);) {
        // A heading of any level ends the section, so the text under "## `controllers[]`" stops at
        // the first "###" below it. The heading sought must match the whole line, with its number
        // signs and backticks.
        if (line.starts_with("#")) {
            if (inside)
                break;
            inside = line == heading;
        } else if (inside) {
            lines.push_back(line);
        }
    }
    // Fails the calling test but still returns the empty list, so a renamed heading is reported by
    // name and the caller goes on.
    EXPECT_FALSE(lines.empty()) << "machines/README.md has no section " << heading;
    return lines;
}

// The cells of a table row: "| a | b |" gives "a" and "b".
std::vector<std::string> cellsOf(const std::string& row)
{
    std::vector<std::string> cells;
    std::istringstream parts(row);
    std::string cell;
    // Drops what stands before the first bar, which is empty in a table row. A line without a bar
    // is used up here whole and gives no cells, so callers check the count before they index.
    // Blanks around a cell's text are kept.
    std::getline(parts, cell, '|');
    while (std::getline(parts, cell, '|'))
        cells.push_back(cell);
    return cells;
}

std::set<std::string> backtickedNames(const std::string& text)
{
    // Letters only between the backticks: `code` is a field name, while `drives[]` or a quoted
    // value in backticks is not and is passed over. Static, so the pattern is compiled once.
    static const std::regex NAME("`([A-Za-z]+)`");
    std::set<std::string> names;
    for (auto found = std::sregex_iterator(text.begin(), text.end(), NAME); found != std::sregex_iterator(); ++found)
        names.insert((*found)[1]);
    return names;
}

// The field names of a section's table, from each row's first column (a table may stand in
// pieces).
std::set<std::string> tableFields(const std::string& heading)
{
    std::set<std::string> names;
    for (const std::string& line : readmeSection(heading)) {
        const std::vector<std::string> cells = cellsOf(line);
        // The backtick after the first bar marks a row that names fields; the table's headings and
        // rule have none there. A first cell may name several fields, and all are taken.
        if (line.starts_with("| `") && !cells.empty())
            names.merge(backtickedNames(cells.front()));
    }
    return names;
}

// The fields a row of the controllers' table names in its meaning column (the cache's, the
// battery's).
std::set<std::string> controllerRowFields(const std::string& field)
{
    for (const std::string& line : readmeSection("## `controllers[]`")) {
        const std::vector<std::string> cells = cellsOf(line);
        // The first cell must name this field and no other. The fourth cell holds the meaning,
        // hence the check for four cells before cells[3] is read.
        if (cells.size() >= 4 && backtickedNames(cells.front()) == std::set<std::string>{field})
            return backtickedNames(cells[3]);
    }
    // ADD_FAILURE rather than a fatal assertion, which cannot be used in a function that returns a
    // value.
    ADD_FAILURE() << "the controllers' table of machines/README.md has no row " << field;
    return {};
}

struct DocumentedFields {
    std::string kind;
    std::set<std::string> names;
};

TEST(SampleMachineConditions, EveryFieldOfTheReadmesDeviceTablesIsUsed)
{
    const std::vector<DocumentedFields> tables = {
        {"drives", tableFields("### `drives[]`")},
        {"arrays", tableFields("### `arrays[]`")},
        {"logicalDrives", tableFields("### `logicalDrives[]`")},
        {"enclosures", tableFields("### `enclosures[]`")},
        {"cache", controllerRowFields("cache")},
        {"battery", controllerRowFields("battery")},
    };
    for (const DocumentedFields& table : tables) {
        // Without this, a table from which no name could be read would pass, as the loop below
        // would have nothing to check.
        EXPECT_FALSE(table.names.empty()) << table.kind;
        for (const std::string& name : table.names)
            EXPECT_TRUE(held().uses(table.kind, name)) << "no sample machine's " << table.kind << " use " << name;
    }
}

TEST(SampleMachineReads, EachReadsAndEveryControllerShowsItsConfiguration)
{
    // Without samples the loop would check nothing and the test would pass.
    ASSERT_FALSE(sampleMachines().empty());
    for (const fs::path& machine : sampleMachines()) {
        SCOPED_TRACE(machine.filename().string());
        // The reader is tried in this process first, so a file it rejects is reported with the
        // reader's own message. The assertion ends the whole test there, and the machines after it
        // are not tried.
        const Simulator::MachineReadResult read = Simulator::readMachineFile(machine.string());
        ASSERT_TRUE(read.ok) << read.message;
        // A new folder for each machine: the process is given a copy, so whatever it writes to its
        // machine file leaves the sample as it was.
        const TestSupport::TempDirectory folder("stovane-samples");
        fs::copy_file(machine, folder.file("machine.json"));
        const E2E::RunResult shown =
            E2E::run(E2E::Launch{{"ctrl all show config"}, {"REVEVAD_SIMULATION=" + folder.file("machine.json")}});
        EXPECT_EQ(shown.status, 0) << shown.output;
        // Checked beside the exit status, so that an error shown within the output also fails the
        // machine.
        EXPECT_FALSE(E2E::contains(shown.output, "Error")) << shown.output;
        const json described = machineOf(machine);
        // Finding the serial number of each controller the file describes shows that none was left
        // out of an otherwise successful run. A controller without the member throws here, so
        // samples must give one.
        for (const json& controller : listOf(described, "controllers"))
            EXPECT_TRUE(E2E::contains(shown.output, "sn: " + controller.at("serialNumber").get<std::string>()))
                << controller.at("serialNumber") << " is not shown:\n"
                << shown.output;
    }
}

} // namespace
