#pragma once

#include <cstdint>
#include <string>

#include "libtrsimgr/DATA/LiveMarker.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadEventRecords.h"

// The object behind every handle the library gives out: the root, a device class or a device
// object. Every live object is in one registry from the start of its construction to its
// destruction, and every exported call checks its handle against that registry before use.
// An operation a class does not override answers as here.
class ReveVadAPIInterface {
public:
    ReveVadAPIInterface();
    virtual ~ReveVadAPIInterface();
    ReveVadAPIInterface(const ReveVadAPIInterface&) = delete;
    ReveVadAPIInterface& operator=(const ReveVadAPIInterface&) = delete;

    // 0x80000004.
    virtual std::uint32_t ReveVadOpenObject(std::uint32_t type, void** out, void* reserved,
                                            std::uint32_t* reservedSize);
    // 0.
    virtual std::uint32_t ReveVadCloseObject();
    // 0x80000004.
    virtual std::uint32_t ReveVadEnumObject(std::uint32_t type, std::int32_t index, void** out, void* reserved,
                                            std::uint32_t* reservedSize);
    // Code 10: the XML report of this object's subtree; any other code 0x80000004.
    virtual std::uint32_t ReveVadGetObjectInfo(std::int32_t code, std::int32_t subCode, void* buffer,
                                               std::uint32_t* size);
    // 0x80000004.
    virtual std::uint32_t ReveVadControlObject(std::int32_t code, std::uint32_t subCode, void* in,
                                               std::uint32_t* inSize, void* out, std::uint32_t* outSize);
    // The four below are not supported by any object: 0x80000004.
    virtual std::uint32_t ReveVadLockObject(void* buffer, std::uint32_t* size);
    virtual std::uint32_t ReveVadUnlockObject(void* buffer, std::uint32_t* size);
    virtual std::uint32_t ReveVadSetObjectInfo(std::int32_t code, std::int32_t subCode, void* buffer,
                                               std::uint32_t* size);
    virtual std::uint32_t ReveVadRegisterObject(std::int32_t code, void* buffer, std::uint32_t* size);
    virtual std::uint32_t ReveVadUnregisterObject();
    // The deepest object of this subtree whose device identifier begins `identifier`.
    virtual ReveVadAPIInterface* findClosest(const std::string& identifier) const = 0;

    // The XML report of this object and its subtree for objects of `type` (0: all types),
    // into the caller's text buffer (XmlTopologyReport.cpp). 0, or 1 when it did not fit.
    std::uint32_t funcGetObjInfo(std::int32_t type, ReveVad::REVEVAD_XML_REPORT_INFO* request, std::uint32_t* size);

    // Whether the pointer is a live object of the tree; the pointer is never dereferenced.
    static bool isValidHandle(const void* handle);

    // The handle by which callers name this object.
    void* handle() { return this; }
    static ReveVadAPIInterface* fromHandle(void* handle) { return static_cast<ReveVadAPIInterface*>(handle); }

private:
    LiveMarker m_live;
};

