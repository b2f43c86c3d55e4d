// Finding where a settings line stops, the one search every line of a
// library passes through: its line feed or comment sign, and the first "="
// before it, found in one pass over the line's bytes. The processor's
// widest comparisons are used where it has them.
#pragma once

#include <vector>

namespace DL
{
struct TLineStop
{
    // The first line feed or comment sign in the bytes searched, or their
    // end when neither stands there.
    const char* stop;
    // The first "=" before stop, or nullptr.
    const char* equals;
};

// Searches [from, last) and never reads outside it.
using TLineScanner = TLineStop (*)(const char* from, const char* last, char comment);

// The fastest scanner this processor runs, chosen once.
TLineScanner LineScanner();

// Every scanner this processor runs, the fastest last, so that each can be
// checked against the others.
std::vector<TLineScanner> RunnableLineScanners();
} // namespace DL
