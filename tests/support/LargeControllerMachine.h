#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace TestSupport {

// A machine of one SAS-family controller with many drives: enclosures of 16 bays on the ports
// "1I", "2I", "1E", "2E" in turn, drive n at bay n % 16 + 1. The drives are split evenly into
// `arrays` arrays of two RAID 5 logical drives each (logical drives numbered 0, 1, ... in array
// order); the last array's last two drives are its spares, and drive `failedDrive` (a data drive)
// has failed, its array's logical drives in interim recovery.
struct LargeController {
    unsigned drives;
    unsigned arrays;
    unsigned failedDrive;

    static constexpr unsigned BAYS = 16;
    static constexpr unsigned SPARES = 2;

    static std::string portOf(unsigned drive)
    {
        static const char* const PORTS[] = {"1I", "2I", "1E", "2E"};
        return PORTS[drive / BAYS % 4];
    }
    static unsigned boxOf(unsigned drive) { return drive / BAYS / 4 + 1; }
    static std::string nameOf(unsigned drive)
    {
        return portOf(drive) + ":" + std::to_string(boxOf(drive)) + ":" + std::to_string(drive % BAYS + 1);
    }

    unsigned perArray() const { return drives / arrays; }
    // The array that holds the drive, as its index; `arrays` for an unassigned drive.
    unsigned arrayOf(unsigned drive) const { return drive / perArray() < arrays ? drive / perArray() : arrays; }
    bool isSpare(unsigned drive) const { return drive >= arrays * perArray() - SPARES && drive < arrays * perArray(); }

    std::string json() const
    {
        using nlohmann::json;
        json driveList = json::array();
        json enclosures = json::array();
        for (unsigned n = 0; n < drives; ++n) {
            json drive = {{"port", portOf(n)}, {"box", boxOf(n)}, {"bay", n % BAYS + 1}, {"size", "300 GB"},
                          {"type", "sas"}, {"serialNumber", "BIG" + std::to_string(n)}, {"model", "TARSEL EG0300FBVFL"}};
            if (n == failedDrive)
                drive["status"] = "failed";
            driveList.push_back(drive);
            if (n % BAYS == 0)
                enclosures.push_back({{"port", portOf(n)}, {"box", boxOf(n)}, {"bays", BAYS}, {"model", "D2600 ENCLOSURE"},
                                      {"serialNumber", "ENC" + std::to_string(n / BAYS)}});
        }
        json arrayList = json::array();
        for (unsigned a = 0; a < arrays; ++a) {
            json data = json::array();
            json spares = json::array();
            for (unsigned n = a * perArray(); n < (a + 1) * perArray(); ++n)
                (isSpare(n) ? spares : data).push_back(nameOf(n));
            const bool degraded = arrayOf(failedDrive) == a;
            json logical = json::array();
            for (int l = 0; l < 2; ++l) {
                json drive = {{"raid", "5"}, {"size", "100 GB"}};
                if (degraded)
                    drive["status"] = "interim recovery";
                logical.push_back(drive);
            }
            json array = {{"drives", data}, {"logicalDrives", logical}};
            if (!spares.empty())
                array["spares"] = spares;
            arrayList.push_back(array);
        }
        const json controller = {{"model", "Vantis Bramolen SAS"}, {"family", "sas"}, {"slot", 1},
                                 {"serialNumber", "BIGCTRL1"}, {"firmware", "6.60"}, {"drives", driveList},
                                 {"arrays", arrayList}, {"enclosures", enclosures}};
        return json{{"controllers", json::array({controller})}}.dump(2);
    }
};

} // namespace TestSupport
