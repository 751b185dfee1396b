#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "libtrsimgr/BUSINESS/ReveVadAPIInterface.h"
#include "libtrsimgr/BUSINESS/ReveVadDeviceClass.h"
#include "libtrsimgr/BUSINESS/ReveVadEventSource.h"
#include "libtrsimgr/DATA/LiveMarker.h"

// The single root of the object tree, which the null handle stands for. It owns one device
// class per class type of the driver discoverers (built once, in its constructor), answers
// the root-level codes (object information, the XML report, event registration, the default
// time-out, system environment variables) and is the library's event source.
class ReveVadRoot : public ReveVadAPIInterface, public ReveVadEventSource {
public:
    // The root, created on first use; null when there is no operating-system node.
    static ReveVadRoot* instance();
    // Destroys the root and its whole tree; the next instance() builds a new one.
    static void Destroy();
    // Stops the event thread of the root, if there is one, and drops its registrations; the
    // tree stays.
    static void StopEvents();

    // Builds the tree's first two levels; `ok` tells whether the root is usable.
    explicit ReveVadRoot(bool& ok);
    // Stops the event thread, then destroys the device classes in ascending class type.
    ~ReveVadRoot() override;

    // The device class of the type (rescanned first with bit 0x4000).
    std::uint32_t ReveVadOpenObject(std::uint32_t type, void** out, void* reserved,
                                    std::uint32_t* reservedSize) override;
    // Index 0 answers as open; any other index 3.
    std::uint32_t ReveVadEnumObject(std::uint32_t type, std::int32_t index, void** out, void* reserved,
                                    std::uint32_t* reservedSize) override;
    std::uint32_t ReveVadGetObjectInfo(std::int32_t code, std::int32_t subCode, void* buffer,
                                       std::uint32_t* size) override;
    // Control 0x8003: a system environment variable, handed to the operating-system chain.
    std::uint32_t ReveVadControlObject(std::int32_t code, std::uint32_t subCode, void* in, std::uint32_t* inSize,
                                       void* out, std::uint32_t* outSize) override;
    std::uint32_t ReveVadSetObjectInfo(std::int32_t code, std::int32_t subCode, void* buffer,
                                       std::uint32_t* size) override;
    ReveVadAPIInterface* findClosest(const std::string& identifier) const override;

    bool produceEvents(boost::shared_ptr<MemoryManaged> previous, boost::shared_ptr<MemoryManaged>& next,
                       ReveVad::REVEVAD_REG_EVENT* registration) override;

private:
    LiveMarker m_live;
    std::map<std::uint32_t, ReveVadDeviceClass*> m_classes;

    static std::atomic<ReveVadRoot*> sm_instance;
};
