#pragma once

// Registers the proxies of the dictionary's basic type names, in this order: "BYTE", "WORD",
// "DWORD", "QWORD", their arrays "BYTE []" to "QWORD []", "char" and "char []",
// "RESERVED" and "RESERVED []". The structure dump calls it before its first dump; a later
// call changes nothing, as the first proxy of each name stays registered.
void registerBasicTypeProxies();
