/*
 * Turns the header's constant tables into string lists, each built on first use and then shared by
 * reference for the program's life.
 */
#include "simulator/machine/DeviceVocabulary.h"

#include <iterator>

namespace Simulator {

const std::vector<std::string>& phyRateNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        // Positions are not codes: "1.5 Gbps" is at index 4 but has code 8.
        for (const PhyRateCode& rate : PHY_RATES)
            made.emplace_back(rate.name);
        return made;
    }();
    return names;
}

const std::vector<std::string>& processorComponentNames()
{
    static const std::vector<std::string> names(std::begin(PROCESSOR_COMPONENTS), std::end(PROCESSOR_COMPONENTS));
    return names;
}

const std::vector<std::string>& processorElementNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> listed;
        for (const ProcessorElementType& type : PROCESSOR_ELEMENT_TYPES) {
            // Unnamed types are skipped, as a string cannot be made from a null pointer; indexes
            // therefore differ from the table's, "linkModuleA" moving from 6 to 3.
            if (type.name != nullptr)
                listed.emplace_back(type.name);
        }
        return listed;
    }();
    return names;
}

const std::vector<std::string>& hostModeNames()
{
    static const std::vector<std::string> names = {"Default", "Windows", "Linux",   "HP-UX",
                                                   "OpenVMS", "Solaris", "VMware", "Netware"};
    return names;
}

} // namespace Simulator
