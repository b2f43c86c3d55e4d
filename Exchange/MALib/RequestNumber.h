// Request numbers of the client side. Replies are matched to requests by
// their number, so numbers must be unique within the process.
#pragma once

#include <cstdint>

// The file name of the client core library whose process-wide counter the
// numbers come from when it is in the process.
inline constexpr const char* REQUEST_COUNTER_LIBRARY = "libvelcore.so";

// The next request number of the process: from the client core library's
// GetUniqueRequestNumber when that library is in the process (looked for
// once, on the first call), else from a counter of this module's own that
// starts at 0 and answers its value before adding 1.
// Safe to call from any thread.
std::int32_t NextRequestNumber();

// The module's own counter, whatever the client core library answers: what
// the numbering falls back to.
std::int32_t NextOwnRequestNumber();
