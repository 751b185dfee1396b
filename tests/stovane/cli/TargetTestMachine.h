#pragma once

#include "tests/stovane/cli/TargetTestTree.h"

// One machine for the target tests, as discovery and the reads would leave it:
//
// - slot 1, controller c1 (serial P1, drives on ports): array A (data a1 1I:1:1, a2 1I:1:2;
//   logical drives ld1, ld2), array B (data b1 1I:1:3 solid state, b2 1I:1:4; logical drive
//   ld3), spare sp 2I:1:5 of A and B, unassigned u1 2I:1:6 (solid state) and u2 1E:1:7, tape
//   drive t1, enclosures e1 (box 1 on port 1E, serial ENC100) and e2 (box 2, no port, serial
//   Enc200X) with its SEP s1 (device number 250), remote volume v1 (number 1, the same volume
//   as ld1);
// - slot 2, controller c2 (serial P2, drives by box and bay): x1 1:1, x2 1:2 unassigned,
//   remote volume v2 (number 9);
// - slot 3, controller c3 (serial P3, parallel SCSI drives, IPF cabinet 1, bay 2, chassis
//   3): y1 on bus 0 id 5;
// - storage system ss (chassis serial CSN1, box name Lab C, node name 5001438000ABCDEF)
//   with controllers r1 and r2 (serial R1 and R2, remote; r1's WWN port 500143800001A1B2),
//   array C (data z1 1I:1:1 below the storage system, logical drive ld4), enclosure e3 (box
//   3, port 1E) and tape drive t2 below the storage system;
// - a failed controller f5 in slot 5, a controller of another family nv, and a host bus
//   adapter h9 in slot 9 whose port 1 reaches r1.
namespace TargetTest {

struct Machine {
    explicit Machine(const DevicePtr& treeRoot) : root(treeRoot)
    {
        buildSlotOne();
        buildOtherControllers();
        buildStorageSystem();
    }

    DevicePtr root;
    ControllerNode c1, c2, c3, r1, r2;
    StorageSystemNode ss;
    DevicePtr arrayA, arrayB, arrayC, ld1, ld2, ld3, ld4;
    DevicePtr a1, a2, b1, b2, sp, u1, u2, x1, x2, y1, z1;
    DevicePtr t1, t2, e1, e2, e3, s1, v1, v2, f5, nv, h9;

private:
    void buildSlotOne()
    {
        c1 = addLocalController(root, "c1", "1", "P1");
        a1 = addDrive(c1, "a1", 0, "1I", "1", "1", Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
        a2 = addDrive(c1, "a2", 1, "1I", "1", "2", Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
        b1 = addDrive(c1, "b1", 2, "1I", "1", "3", Drive::ATTR_VALUE_DRIVE_TYPE_DATA,
                      {{Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS_SSD}});
        b2 = addDrive(c1, "b2", 3, "1I", "1", "4", Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
        sp = addDrive(c1, "sp", 4, "2I", "1", "5", Drive::ATTR_VALUE_DRIVE_TYPE_SPARE);
        u1 = addDrive(c1, "u1", 5, "2I", "1", "6", Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
                      {{Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA_SSD}});
        u2 = addDrive(c1, "u2", 6, "1E", "1", "7", Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
        t1 = addTapeDrive(c1, "t1", 7);
        e1 = addEnclosure(c1, "e1", 1, "ENC100", {{StorageMod::StorageEnclosure::ATTR_NAME_PORT, "1E"}});
        e2 = addEnclosure(c1, "e2", 2, "Enc200X");
        s1 = addSEP(e2, "s1", 250, "VANTIS JBOD 12G ");
        arrayA = addArray(c1, "A", 0, "A");
        arrayB = addArray(c1, "B", 1, "B");
        ld1 = addLogicalDrive(arrayA, "ld1", 0, "600508B1001C0001");
        ld2 = addLogicalDrive(arrayA, "ld2", 1, "600508B1001C0002");
        ld3 = addLogicalDrive(arrayB, "ld3", 2, "600508B1001C0003");
        v1 = addRemoteVolume(c1, "v1", "1", "600508B1001C0001");
        linkArray(arrayA, {a1, a2});
        linkArray(arrayB, {b1, b2});
        associate(arrayA, StorageMod::Array::ASSOCIATION_SPARE_DRIVE, {sp});
        associate(arrayB, StorageMod::Array::ASSOCIATION_SPARE_DRIVE, {sp});
        associate(sp, Drive::ASSOCIATION_SPARE_DRIVE, {arrayA, arrayB});
        associate(c1, Controller::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE, {u1, u2});
    }

    void buildOtherControllers()
    {
        c2 = addLocalController(root, "c2", "2", "P2");
        x1 = addDrive(c2, "x1", 0, "", "1", "1", Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
        x2 = addDrive(c2, "x2", 1, "", "1", "2", Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
        v2 = addRemoteVolume(c2, "v2", "9", "600508B1001C0099");
        c3 = addLocalController(root, "c3", "3", "P3");
        publishAll(*c3, {{Controller::ATTR_NAME_IO_CABINET, "1"}, {Controller::ATTR_NAME_IO_BAY, "2"},
                         {Controller::ATTR_NAME_IO_CHASSIS, "3"}});
        y1 = attach(c3, new Scripted<Schema::PhysicalDrive>("y1", 0u, std::uint16_t{0}, 9u),
                    {{Drive::ATTR_NAME_SCSI_BUS, "0"},
                     {Drive::ATTR_NAME_SCSI_ID, "5"},
                     {Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED}});
        f5 = addFailedController(root, "f5", "5");
        nv = addNonVantisController(root, "nv");
        h9 = addHostBusAdapter(root, "h9", "9");
    }

    void buildStorageSystem()
    {
        ss = addStorageSystem(root, "ss", "CSN1",
                              {{StorageMod::StorageSystem::ATTR_NAME_BOX_NAME, "Lab C"},
                               {StorageMod::StorageSystem::ATTR_NAME_NODE_NAME, "5001438000ABCDEF"}});
        r1 = addController(ss, "r1",
                           {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R1"},
                            {Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE},
                            {Controller::ATTR_NAME_WWN_PORT, "500143800001A1B2"},
                            {Controller::ATTR_NAME_HBA_PORT, "0"}});
        r2 = addController(ss, "r2",
                           {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R2"},
                            {Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE}});
        z1 = addDrive(ss, "z1", 0, "1I", "1", "1", Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
        e3 = addEnclosure(ss, "e3", 3, "ENC300", {{StorageMod::StorageEnclosure::ATTR_NAME_PORT, "1E"}});
        t2 = addTapeDrive(ss, "t2", 1);
        arrayC = addArray(ss, "C", 0, "C");
        ld4 = addLogicalDrive(arrayC, "ld4", 0, "600508B1001C0004");
        linkArray(arrayC, {z1});
        associate(h9, Controller::ASSOCIATION_INTERCONNECT_PATH, {r1});
    }

    static void linkArray(const DevicePtr& array, std::initializer_list<DevicePtr> drives)
    {
        associate(array, StorageMod::Array::ASSOCIATION_DATA_DRIVE, drives);
        for (const DevicePtr& drive : drives) {
            associate(drive, Drive::ASSOCIATION_DATA_DRIVE, {array});
        }
    }
};

} // namespace TargetTest
