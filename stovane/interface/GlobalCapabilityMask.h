#pragma once

#include <atomic>

namespace Interface::StorageMod {

// Process-wide switches of the capability mask, off until the capability-mask write sets them.
struct GlobalCapabilityMaskClass {
    // Logical drives are created aligned and keep their alignment across configuration writes.
    static inline std::atomic<bool> m_EnableLDAlignmentSupport{false};
    // Controllers whose board id no table names join the tree with the generic name.
    static inline std::atomic<bool> m_EnableGenericControllerSupport{false};
    // Solid-state caching of RAID 1/10, 5/50 and 6/60 logical drives is offered.
    static inline std::atomic<bool> m_EnableDraskelDebug{false};
    // Experimental attributes are published (the volume spare flags of logical drives).
    static inline std::atomic<bool> m_EnableExperimental{false};
    // The split-mirror filters accept controllers that cannot split while online.
    static inline std::atomic<bool> m_EnableOfflineSupport{false};
    // Logical-drive creation offers neither the re-enumeration, visibility and volume-count
    // choices nor the size modifier.
    static inline std::atomic<bool> m_EnableZAMMasking{false};
    // Read by nothing but the capability of the capability-mask write.
    static inline std::atomic<bool> m_EnableKolvenDebug{false};
    // The acoustic debug switch: the same switch as m_EnableDraskelDebug, under its other name.
    static inline std::atomic<bool>& m_EnableTelvarDebug = m_EnableDraskelDebug;
};

}  // namespace Interface::StorageMod
