#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// PCI configuration space and the PCI interrupt-routing table, as plain functions. They read
// the kernel's sysfs view "/sys/bus/pci/devices" when it is readable, else the older
// "/proc/bus/pci" view. A function is addressed by domain, bus, device and function; where
// one byte carries device and function it is the devfn byte (device in bits 7-3, function in
// bits 2-0). Domain 0xFFFF stands for any domain.

// One directory of a PCI walk, read entry by entry. A walk function that reaches the end of
// its directory closes it (deletes it and nulls the caller's pointer); a caller that stops a
// walk early closes it with pci_close_directory.
struct PciDirectory {
    std::vector<std::string> names;
    std::size_t next = 0;
};
void pci_close_directory(PciDirectory*& directory);

// The state of a walk over the functions of the first domain.
struct PCI_ITER {
    int domain = 0;
    int bus = -1;
    PciDirectory* busWalk = nullptr;
    PciDirectory* functionWalk = nullptr;
};

inline constexpr int anyPciDomain = 0xFFFF;

// 1 when "/sys/bus/pci/devices" is readable (asked once per process), else 0.
int sysfs_available();
// The lowest domain; 0 without sysfs; -1 when the directory holds no PCI entry.
int first_domain();
// The next higher domain, or -1 after the last; without sysfs 0 for domain -1, else -1.
int next_domain(int domain);

// The descriptor of the function's configuration-space file opened with `flags`, or -1.
int pci_open(int domain, int bus, int device, int function, int flags);
int pci_close(int fd);
// The buffer is first filled with 0xFF bytes: 0, or -1 when the file cannot be opened,
// positioned or read in full.
int pci_read_config(int domain, int bus, int device, int function, long offset, void* buffer, int length);
// 0, or -1 when the file cannot be opened read-write, positioned or written in full.
int pci_write_config(int domain, int bus, int device, int function, long offset, const void* buffer, int length);
int pci_read_config_byte(int domain, int bus, int device, int function, long offset, std::uint8_t* value);
int pci_read_config_word(int domain, int bus, int device, int function, long offset, std::uint16_t* value);
int pci_read_config_dword(int domain, int bus, int device, int function, long offset, std::uint32_t* value);
int pci_write_config_byte(int domain, int bus, int device, int function, long offset, std::uint8_t value);
int pci_write_config_word(int domain, int bus, int device, int function, long offset, std::uint16_t value);
int pci_write_config_dword(int domain, int bus, int device, int function, long offset, std::uint32_t value);
// The first 64 bytes of configuration space.
int pci_read_config_header(int domain, int bus, int device, int function, void* buffer);
// The bus speed in MHz: 33, 66 or 133; 0 when the status register cannot be read.
int pci_read_config_speed(int domain, int bus, int device, int function);

// The buses of a domain, -1 at the end. With sysfs a bus can come back later in the walk when
// its functions are not listed together.
int first_bus(int domain, PciDirectory*& directory);
int next_bus(int domain, PciDirectory*& directory, int previousBus);
// The functions of one bus, -1 at the end: the devfn in the low byte; with sysfs also the bus
// in bits 15-8 and the domain above.
int first_device(PciDirectory*& directory, int domain, int bus);
int next_device(PciDirectory*& directory, int domain, int bus);
// Fills `predecessor[b]` with (bus << 8) | devfn of the PCI-to-PCI bridge in front of bus b
// of domain 0 (-1 when none is seen); answers the highest bus number met, -1 when none.
int compute_predecessor_bridge(int* predecessor, int count);
// The interrupt-routing table: on entry `*count` is the room in `table` in 16-byte entries
// (a null `table` only counts); on return it is the number of entries the table has, of
// which at most the room are stored. 0, or -1 when no routing table can be had.
int pci_irq_route_table(void* table, int* count);
// (bus << 8) | the function of the walk, -1 at the end; only the first domain is walked.
int first_pci_device(PCI_ITER* iterator);
int next_pci_device(PCI_ITER* iterator);
