// The numbers the module writes into a library's text.
#pragma once

#include <string>

// The shortest text that reads back as exactly x, without an exponent
// ("1234567", "0.0000004", "-5"): every reader of the library, the plain
// number readers too, takes it as written.
namespace DL
{
std::string DoubleToShortestText(double x);
} // namespace DL
