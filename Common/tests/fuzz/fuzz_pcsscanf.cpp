// The field scanner over arbitrary settings values, with the formats the
// library uses: every field stays inside its destination.

#include <ravek/scan.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    char name[1024] = {};
    std::int32_t count = 0;
    pcsscanf(input.c_str(), "%1023s,%d", name, &count);

    char small[8] = {};
    char character = 0;
    std::int16_t shortValue = 0;
    double value = 0;
    pcsscanf(input.c_str(), "%c;%7s|%h:%f", &character, small, &shortValue, &value);

    std::string writable = input;
    char part[5] = {};
    pcsscanft(writable.data(), "%4s,%d", part, &count);
    return 0;
}
