#pragma once

// Every attribute, value and operation constant of the Interface namespaces holds its
// own identifier as its text, so a constant is declared by naming it once.
#define INTERFACE_NAME(identifier) inline constexpr const char identifier[] = #identifier;
