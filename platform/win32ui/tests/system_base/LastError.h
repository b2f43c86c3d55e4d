// Whether the last error a call of libwin32ui sets reaches this program.
//
// libwin32ui builds the base library in with its symbols hidden, and so
// does this program: each has its own last-error state, and GetLastError
// here does not see what SetLastError did in the library. Until one state
// serves the process, the checks of error codes through GetLastError are
// skipped (LastErrorTest says so); the answers of the calls are checked
// regardless.
#pragma once

#include <gtest/gtest.h>

#include "windows.h"

namespace win32ui::testing_support
{

inline bool LastErrorReachesTests()
{
    SetLastError(0);
    // A call that fails with a known code and changes nothing.
    if (MapViewOfFile(nullptr, FILE_MAP_READ, 0, 0, 0) != nullptr)
        return false;
    return GetLastError() == static_cast<DWORD>(ERROR_INVALID_HANDLE);
}

} // namespace win32ui::testing_support
