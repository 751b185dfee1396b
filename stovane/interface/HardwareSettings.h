#pragma once

#include <cstddef>

// The values that depend on particular hardware models rather than on the controller
// protocol: the inquiry product ids by which the program recognises storage systems,
// enclosures and enclosure processors, and the drive models with known firmware faults.
// The emulated hardware of the simulated platform answers with the same values, so that a
// machine file can show each of them.
namespace Interface::HardwareSettings {

// Every inquiry product id is 16 characters, padded with blanks on the right.
inline constexpr std::size_t PRODUCT_ID_LENGTH = 16;

// The storage system whose product id enables the drive write cache setting.
inline constexpr char LORN_VESKA_PRODUCT_ID[] = "LV2000 SAS      ";

// Canonical product ids of the enclosure families, and the ids that fold into them.
inline constexpr char PRODUCT_ID_IDP_INTERNAL_EXPANDER[] = "IE IDP EXPANDER ";
inline constexpr char PRODUCT_ID_IDP_EXTERNAL_EXPANDER[] = "EE IDP EXPANDER ";
inline constexpr char PRODUCT_ID_VELMAR[] = "VELMAR 12 LFF   ";
inline constexpr char PRODUCT_ID_QUENDIX[] = "QUENDIX 25";
inline constexpr char PRODUCT_ID_PELTRO[] = "PELTRO 2600     ";
inline constexpr char PRODUCT_ID_MORSKAL[] = "MORSKAL 2700    ";

struct ProductIdFolding {
    const char* productId;
    const char* canonical;
};

inline constexpr ProductIdFolding PRODUCT_ID_FOLDING[] = {
    {"INTERNAL EXP A  ", PRODUCT_ID_IDP_INTERNAL_EXPANDER},
    {"INTERNAL EXP B  ", PRODUCT_ID_IDP_INTERNAL_EXPANDER},
    {"EXTERNAL EXP A  ", PRODUCT_ID_IDP_EXTERNAL_EXPANDER},
    {"VELMAR 12 LFF A ", PRODUCT_ID_VELMAR},
    {"VELMAR 12 LFF B ", PRODUCT_ID_VELMAR},
    {"VELMAR 12 LFF C ", PRODUCT_ID_VELMAR},
    {"QUENDIX 25 SFF A", PRODUCT_ID_QUENDIX},
    {"QUENDIX 25 SFF B", PRODUCT_ID_QUENDIX},
    {"QUENDIX 25 SFF C", PRODUCT_ID_QUENDIX},
    {"D2600 ENCLOSURE ", PRODUCT_ID_PELTRO},
    {"D2600 ENC SAS   ", PRODUCT_ID_PELTRO},
    {"D2600 ENC SATA  ", PRODUCT_ID_PELTRO},
    {"D2600 ENC DUAL  ", PRODUCT_ID_PELTRO},
    {"D2600 ENC G2    ", PRODUCT_ID_PELTRO},
    {"D2700 ENCLOSURE ", PRODUCT_ID_MORSKAL},
    {"D2700 ENC G2    ", PRODUCT_ID_MORSKAL},
};

// The product ids of enclosure processors with a display name.
inline constexpr char SEP_PRODUCT_ID_CAGE[] = "TARSEL CAGE SEP ";
inline constexpr char SEP_PRODUCT_ID_CAGE_G2[] = "TARSEL CAGE SEP2";
inline constexpr char SEP_PRODUCT_ID_BACKPLANE[] = "TARSEL BP SEP   ";
inline constexpr char SEP_PRODUCT_ID_BACKPLANE_12G[] = "TARSEL BP12 SEP ";
inline constexpr char SEP_PRODUCT_ID_ENCLOSURE[] = "TARSEL ENCL SEP ";
inline constexpr char SEP_PRODUCT_ID_EXPANDER[] = "TARSEL EXP SEP  ";
inline constexpr char SEP_PRODUCT_ID_MODULAR[] = "TARSEL MOD SEP  ";

// The product ids of enclosures with a display name, beside the canonical ones.
inline constexpr char ENCLOSURE_PRODUCT_ID_DRIVE_CAGE[] = "DRIVE CAGE      ";
inline constexpr char ENCLOSURE_PRODUCT_ID_INTERNAL_CAGE[] = "INTERNAL CAGE   ";
inline constexpr char ENCLOSURE_PRODUCT_ID_MEDIA_CAGE[] = "MEDIA CAGE      ";
inline constexpr char ENCLOSURE_PRODUCT_ID_MSA20[] = "MSA20           ";
inline constexpr char ENCLOSURE_PRODUCT_ID_MSA50[] = "MSA50           ";
inline constexpr char ENCLOSURE_PRODUCT_ID_MSA60[] = "MSA60           ";
inline constexpr char ENCLOSURE_PRODUCT_ID_MSA70[] = "MSA70           ";
inline constexpr char ENCLOSURE_PRODUCT_ID_D2000[] = "D2000 ENCLOSURE ";
inline constexpr char ENCLOSURE_PRODUCT_ID_D2200[] = "D2200 ENCLOSURE ";
inline constexpr char ENCLOSURE_PRODUCT_ID_D3600[] = "D3600 ENCLOSURE ";
inline constexpr char ENCLOSURE_PRODUCT_ID_D3700[] = "D3700 ENCLOSURE ";
inline constexpr char ENCLOSURE_PRODUCT_ID_D6000[] = "D6000 ENCLOSURE ";
inline constexpr char ENCLOSURE_PRODUCT_ID_D6020[] = "D6020 ENCLOSURE ";

// The drive model (the vendor field "ATA" padded to 8 characters, then the product id) whose
// firmware revisions below need an update, with blanks trimmed as the drive read compares.
inline constexpr char FIRMWARE_UPDATE_DRIVE_MODEL[] = "ATA     MK0200GCTYV";
inline constexpr const char* FIRMWARE_UPDATE_DRIVE_REVISIONS[] = {"DB0A", "DB0B", "DB0C"};

} // namespace Interface::HardwareSettings
