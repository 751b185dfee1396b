#pragma once

// Every attribute, value and operation constant of the Interface namespaces holds its
// own identifier as its text, so a constant is declared by naming it once.
#define INTERFACE_NAME(identifier) inline constexpr const char identifier[] = #identifier;

namespace Interface {

// A two-valued attribute: its name and the value texts for "set" and for "clear".
struct FlagNames {
    const char* name;
    const char* whenSet;
    const char* whenClear;
};

} // namespace Interface

// FLAG_<stem>: the names of a two-valued attribute whose three constants are declared.
#define INTERFACE_FLAG_NAMES(stem, set, clear)                                                                    \
    inline constexpr ::Interface::FlagNames FLAG_##stem{ATTR_NAME_##stem, ATTR_VALUE_##stem##_##set,            \
                                                        ATTR_VALUE_##stem##_##clear};

// Declares ATTR_NAME_<stem>, its two values ATTR_VALUE_<stem>_<set> and _<clear>, and FLAG_<stem>.
#define INTERFACE_PAIR(stem, set, clear)                                                                          \
    INTERFACE_NAME(ATTR_NAME_##stem)                                                                              \
    INTERFACE_NAME(ATTR_VALUE_##stem##_##set)                                                                     \
    INTERFACE_NAME(ATTR_VALUE_##stem##_##clear)                                                                   \
    INTERFACE_FLAG_NAMES(stem, set, clear)

// The usual pair: _TRUE and _FALSE.
#define INTERFACE_FLAG(stem) INTERFACE_PAIR(stem, TRUE, FALSE)
