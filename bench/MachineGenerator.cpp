// Writes a large machine file for the simulated platform: N controllers of the SAS family,
// each with M drives in enclosures of 16 bays, arrays of six drives holding two logical
// drives each (at most 32 arrays), and the drives left over as spares of the first array and
// unassigned drives. The controllers are reached through the named driver: "tvork" (the block
// driver, the default) or "sg" (the SCSI-generic path).
//
//   machine-generator <controllers> <drives per controller> <output file> [driver]

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr int BAYS_PER_BOX = 16;
constexpr int DRIVES_PER_ARRAY = 6;
constexpr int SPARES = 2;
// A SAS-family controller numbers 64 logical drives, two per array.
constexpr int MAX_ARRAYS = 32;
constexpr int FIRST_SLOT = 1;
// One bus per controller, above the buses the host adapters take by default, so that the
// largest machine (64 controllers) still fits the 256 buses.
constexpr int FIRST_PCI_BUS = 0x60;
constexpr int MAX_CONTROLLERS = 64;
const char* const DRIVERS[] = {"tvork", "sg"};
const char* const PORTS[] = {"1I", "2I", "1E", "2E", "3E", "4E", "5E", "6E"};
constexpr int PORT_COUNT = sizeof PORTS / sizeof PORTS[0];

std::string numbered(const char* prefix, int controller, int item)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%02d%04d", prefix, controller, item);
    return text;
}

// The place of the controller's drive: one box of 16 bays after the other, on ports in turn.
struct Place {
    std::string port;
    int box;
    int bay;
};

Place placeOf(int drive)
{
    const int boxIndex = drive / BAYS_PER_BOX;
    return {PORTS[boxIndex % PORT_COUNT], boxIndex / PORT_COUNT + 1, drive % BAYS_PER_BOX + 1};
}

std::string nameOf(const Place& place)
{
    return place.port + ":" + std::to_string(place.box) + ":" + std::to_string(place.bay);
}

json drivesOf(int controller, int driveCount)
{
    json drives = json::array();
    for (int drive = 0; drive < driveCount; ++drive) {
        const Place place = placeOf(drive);
        drives.push_back({{"port", place.port},
                          {"box", place.box},
                          {"bay", place.bay},
                          {"size", "300 GB"},
                          {"type", drive % 8 == 7 ? "ssd" : "sas"},
                          {"serialNumber", numbered("6SL", controller, drive)},
                          {"model", "TARSEL EG0300FBVFL"}});
    }
    return drives;
}

json enclosuresOf(int controller, int driveCount)
{
    json enclosures = json::array();
    for (int first = 0; first < driveCount; first += BAYS_PER_BOX) {
        const Place place = placeOf(first);
        enclosures.push_back({{"port", place.port},
                              {"box", place.box},
                              {"bays", BAYS_PER_BOX},
                              {"model", "D2600 ENCLOSURE"},
                              {"serialNumber", numbered("ENC", controller, first / BAYS_PER_BOX)}});
    }
    return enclosures;
}

json arraysOf(int driveCount)
{
    json arrays = json::array();
    const int arrayCount = std::min((driveCount - SPARES) / DRIVES_PER_ARRAY, MAX_ARRAYS);
    for (int array = 0; array < arrayCount; ++array) {
        json members = json::array();
        for (int drive = array * DRIVES_PER_ARRAY; drive < (array + 1) * DRIVES_PER_ARRAY; ++drive) {
            members.push_back(nameOf(placeOf(drive)));
        }
        arrays.push_back({{"drives", members},
                          {"logicalDrives",
                           {{{"raid", "5"}, {"size", "500 GB"}}, {{"raid", "5"}, {"size", "600 GB"}}}}});
    }
    if (!arrays.empty()) {
        json spares = json::array();
        for (int spare = 0; spare < SPARES && arrayCount * DRIVES_PER_ARRAY + spare < driveCount; ++spare) {
            spares.push_back(nameOf(placeOf(arrayCount * DRIVES_PER_ARRAY + spare)));
        }
        arrays[0]["spares"] = spares;
    }
    return arrays;
}

json controllerOf(int controller, int driveCount, const std::string& driver)
{
    return {{"model", "Vantis Bramolen SAS"},
            {"family", "sas"},
            {"driver", driver},
            {"slot", FIRST_SLOT + controller},
            {"serialNumber", numbered("PDNMF", controller, 0)},
            {"firmware", "6.60"},
            {"pci", {{"bus", FIRST_PCI_BUS + controller}, {"device", 0}, {"function", 0}}},
            {"cache", {{"size", "1024 MiB"}}},
            {"battery", {{"count", 2}}},
            {"drives", drivesOf(controller, driveCount)},
            {"arrays", arraysOf(driveCount)},
            {"enclosures", enclosuresOf(controller, driveCount)}};
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s <controllers> <drives per controller> <output file> [tvork|sg]\n", argv[0]);
        return EXIT_FAILURE;
    }
    const int controllers = std::atoi(argv[1]);
    const int drives = std::atoi(argv[2]);
    const std::string driver = argc == 5 ? argv[4] : DRIVERS[0];
    if (controllers < 1 || controllers > MAX_CONTROLLERS || drives < 1 || drives > BAYS_PER_BOX * PORT_COUNT * 8) {
        std::fprintf(stderr, "controllers (1 to %d) and drives (1 to %d) out of range\n", MAX_CONTROLLERS,
                     BAYS_PER_BOX * PORT_COUNT * 8);
        return EXIT_FAILURE;
    }
    if (std::find(std::begin(DRIVERS), std::end(DRIVERS), driver) == std::end(DRIVERS)) {
        std::fprintf(stderr, "driver must be tvork or sg, not %s\n", driver.c_str());
        return EXIT_FAILURE;
    }
    json machine = {{"user", {{"name", "root"}, {"uid", 0}}}, {"system", {{"hostname", "bench-server"}}}};
    machine["controllers"] = json::array();
    for (int controller = 0; controller < controllers; ++controller) {
        machine["controllers"].push_back(controllerOf(controller, drives, driver));
    }
    std::ofstream file(argv[3]);
    file << machine.dump(1) << "\n";
    return file ? EXIT_SUCCESS : EXIT_FAILURE;
}
