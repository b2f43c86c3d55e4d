// Request numbers of the client side. Replies are matched to requests by
// their number, so numbers must be unique within the process.
#pragma once

#include <cstdint>

// The next request number of the process. Without the client core library
// in the process the numbers come from a process-wide atomic counter that
// starts at 0 and answers its value before adding 1.
// Safe to call from any thread.
std::int32_t NextRequestNumber();
