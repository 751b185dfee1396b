#pragma once

#include "transport/IMHandle.h"

// The library gives out its objects as native pointers; the program carries 32-bit handles.
// This table pairs them: the root (a null pointer) is handle 0, every other pointer gets the
// next number the first time the library returns it and keeps it for the process's life
// (the library never destroys an object before its whole tree).
namespace LibraryHandles {

// The program's handle for a library object.
IMHandle fromLibrary(void* object);

// The library object of a handle; false when the library never gave out such a handle.
bool toLibrary(IMHandle handle, void*& object);

} // namespace LibraryHandles
