// The texts of the metrics indicator, shared by the Linux and the Windows
// builds.
#include "MetricsIndicator.h"

#include <cstdio>

namespace hestor::metrics
{

std::string Format(long value)
{
    char digits[32];
    std::snprintf(digits, sizeof(digits), "%ld", value);
    std::string text(digits);
    if (text.size() >= 4)
        for (std::size_t at = text.size() - 3; at >= 1; at -= 3)
        {
            text.insert(at, 1, '\'');
            if (at <= 3)
                break;
        }
    return text;
}

std::string MetricsText(long memoryKib, unsigned long cpuHundredths)
{
    char text[96];
    std::snprintf(text, sizeof(text), "Mem: %s\nCPU: %.2f", Format(memoryKib).c_str(),
                  static_cast<double>(cpuHundredths) / 100.0);
    return text;
}

} // namespace hestor::metrics
