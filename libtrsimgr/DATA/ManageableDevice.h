#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "libtrsimgr/DATA/ReveVadThreadSafeSharedPtr.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"

// Sends legacy array-controller commands.
class TolkDevice {
public:
    virtual std::uint32_t funcControlObjInfo(std::uint32_t sub, ReveVad::REVEVAD_TOLK_REQUEST* in,
                                             ReveVad::REVEVAD_TOLK_REQUEST* out) = 0;
    virtual ~TolkDevice() = default;
};

// Executes SCSI requests. `sub` carries the data direction in bits 0-1 (ReveVadCodes.h).
class ScsiDevice {
public:
    virtual std::uint32_t funcControlObjInfo(std::uint32_t sub, ReveVad::REVEVAD_SCSI_REQUEST* in,
                                             ReveVad::REVEVAD_SCSI_REQUEST* out) = 0;
    // Not supported unless overridden.
    virtual std::uint32_t funcGetObjInfo(std::int32_t index, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* record,
                                         std::uint32_t* size);
    virtual ~ScsiDevice() = default;
};

// The abstract device behind every object of the tree: one virtual operation per kind of
// request, each answering 0x80000004 (not supported) unless a derived class overrides it.
// The derived classes are the requesting devices (RequestingDevice.h), which walk a request
// chain, and the class discoverers of the tree.
//
// The ifunc* operations are the request runner through which the tree issues every request:
// each copies the caller's record and every buffer it points to, runs the virtual operation
// on the copies (on the calling thread, or on a worker thread when the request's time-out is
// 1 to 999 seconds) and copies the results back only when the request finished. A worker
// that outlives its time-out keeps a counted reference to its device and its copies until it
// ends, and never writes into the caller's memory. The runner is given the counted reference
// by which the caller holds the device.
class ManageableDevice : public TolkDevice, public ScsiDevice {
public:
    using Ref = ReveVadThreadSafeSharedPtr<ManageableDevice>;
    using DeviceList = std::list<ManageableDevice*>;

    std::uint32_t funcControlObjInfo(std::uint32_t sub, ReveVad::REVEVAD_TOLK_REQUEST* in,
                                     ReveVad::REVEVAD_TOLK_REQUEST* out) override;
    ~ManageableDevice() override;
    virtual std::uint32_t objectType() const = 0;
    virtual std::uint32_t classType() const = 0;
    virtual std::string identifier() const = 0;
    // Appends one new device per child of `type` it finds; the caller owns them.
    virtual std::uint32_t funcDiscover(std::uint32_t type, DeviceList& children);
    virtual std::uint32_t funcOpenObj();
    virtual std::uint32_t funcCloseObj();
    virtual std::uint32_t funcGetObjInfo(std::int32_t index, ReveVad::REVEVAD_OBJECT_INFO* record, std::uint32_t* size);
    virtual std::uint32_t funcGetObjInfo(std::int32_t index, ReveVad::REVEVAD_HOST_DEVICE_INFO* record,
                                         std::uint32_t* size);
    virtual std::uint32_t funcGetObjInfo(std::int32_t index, ReveVad::REVEVAD_VERSION_INFO* record,
                                         std::uint32_t* size);
    std::uint32_t funcGetObjInfo(std::int32_t index, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* record,
                                 std::uint32_t* size) override;
    virtual std::uint32_t funcGetObjInfo(std::int32_t index, ReveVad::REVEVAD_SCSI_LUN_INFO* record,
                                         std::uint32_t* size);
    virtual std::uint32_t funcGetObjInfo(std::int32_t index, ReveVad::REVEVAD_PRESENCE_INFO* record,
                                         std::uint32_t* size);
    virtual std::uint32_t funcGetObjInfo(std::int32_t index, ReveVad::REVEVAD_REMOTE_DEVICE_INFO* record,
                                         std::uint32_t* size);
    virtual std::uint32_t funcGetObjInfo(std::int32_t index, ReveVad::REVEVAD_FIBRE_DEVICE_INFO* record,
                                         std::uint32_t* size);
    virtual std::uint32_t funcGetObjInfo(std::int32_t index, ReveVad::REVEVAD_DRIVE_INFO* record, std::uint32_t* size);
    virtual std::uint32_t funcGetObjInfo(std::int32_t index, ReveVad::REVEVAD_LVMNODE_INFO* record,
                                         std::uint32_t* size);
    virtual std::uint32_t funcGetObjInfo(std::int32_t index, ReveVad::REVEVAD_DISK_EXTENT_INFO* record,
                                         std::uint32_t* size);
    // The device's identifying text.
    virtual std::uint32_t funcGetObjInfo(std::int32_t index, std::string& text, std::uint32_t* size);
    virtual std::uint32_t funcGetObjInfo(std::int32_t index, ReveVad::REVEVAD_TOLK_INFO* record, std::uint32_t* size);
    virtual std::uint32_t funcGetObjInfo(std::int32_t index, ReveVad::REVEVAD_FIBRE_HBA_INFO* record,
                                         std::uint32_t* size);
    virtual std::uint32_t funcGetObjInfo(std::int32_t index, ReveVad::REVEVAD_NONVT_PHYS_DRV_INFO* record,
                                         std::uint32_t* size);
    virtual std::uint32_t funcGetObjInfo(std::int32_t index, ReveVad::REVEVAD_NONVT_HOST_DEVICE_INFO* record,
                                         std::uint32_t* size);
    virtual std::uint32_t funcGetObjInfo(std::int32_t index, ReveVad::REVEVAD_CSMI_DEVICE_INFO* record,
                                         std::uint32_t* size);
    virtual std::uint32_t funcSetObjInfo(std::int32_t index, ReveVad::REVEVAD_REG_NEW_DISK* record, std::uint32_t* size);
    virtual std::uint32_t funcSetObjInfo(std::int32_t index, ReveVad::REVEVAD_DEREG_NEW_DISK* record,
                                         std::uint32_t* size);
    std::uint32_t funcControlObjInfo(std::uint32_t sub, ReveVad::REVEVAD_SCSI_REQUEST* in,
                                     ReveVad::REVEVAD_SCSI_REQUEST* out) override;
    virtual std::uint32_t funcControlObjInfo(std::uint32_t sub, ReveVad::REVEVAD_CSMI_REQUEST* in,
                                             ReveVad::REVEVAD_CSMI_REQUEST* out);
    virtual std::uint32_t funcControlObjInfo(std::uint32_t sub, ReveVad::REVEVAD_PASSTHRU_REQUEST* in,
                                             ReveVad::REVEVAD_PASSTHRU_REQUEST* out);

    // The request runner. Each returns the virtual operation's answer, 0x80000006 when the
    // request timed out (the caller's data is untouched), 0x80000003 when no worker thread
    // could be started or there is no operating-system node, 0x80000005 when a copy could
    // not be allocated. Information requests reach the device with index 0.
    template <class S>
    static std::uint32_t ifuncGetObjInfo(const Ref& device, std::int32_t index, S* record, std::uint32_t* size);
    static std::uint32_t ifuncGetObjInfo(const Ref& device, std::int32_t index, std::string& text,
                                         std::uint32_t* size);
    static std::uint32_t ifuncSetObjInfo(const Ref& device, std::int32_t index, ReveVad::REVEVAD_REG_NEW_DISK* record,
                                         std::uint32_t* size);
    static std::uint32_t ifuncSetObjInfo(const Ref& device, std::int32_t index,
                                         ReveVad::REVEVAD_DEREG_NEW_DISK* record, std::uint32_t* size);
    // The in record is request and reply; the out record is not used. Legacy, SCSI and
    // passthrough requests run with their own time-out, the others with the default.
    static std::uint32_t ifuncControlObjInfo(const Ref& device, std::uint32_t sub, ReveVad::REVEVAD_TOLK_REQUEST* in,
                                             ReveVad::REVEVAD_TOLK_REQUEST* out);
    static std::uint32_t ifuncControlObjInfo(const Ref& device, std::uint32_t sub, ReveVad::REVEVAD_SCSI_REQUEST* in,
                                             ReveVad::REVEVAD_SCSI_REQUEST* out);
    static std::uint32_t ifuncControlObjInfo(const Ref& device, std::uint32_t sub, ReveVad::REVEVAD_CSMI_REQUEST* in,
                                             ReveVad::REVEVAD_CSMI_REQUEST* out);
    // Only the embedded SCSI request comes back; the target address is not written.
    static std::uint32_t ifuncControlObjInfo(const Ref& device, std::uint32_t sub,
                                             ReveVad::REVEVAD_PASSTHRU_REQUEST* in,
                                             ReveVad::REVEVAD_PASSTHRU_REQUEST* out);
    // The caller's list receives the found devices only when the request finished; devices a
    // timed-out discovery finds later are deleted with its copies.
    static std::uint32_t ifuncDiscover(const Ref& device, std::uint32_t type, DeviceList& children);
    static std::uint32_t ifuncOpenObj(const Ref& device);
    static std::uint32_t ifuncCloseObj(const Ref& device);

    // The default time-out in seconds of the requests that carry none of their own (0 at
    // load: they run on the calling thread).
    static void SetTimeOutValue(std::uint32_t seconds);
    static std::uint32_t timeOutValue();
};
