// pcsscanf and pcsscanft.

#include "kerbo/ProcessUtils.h"

#include <ravek/memory.h>
#include <ravek/scan.h>

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

struct Conversion
{
    long width = 0; // 0: none given
    char type = 0;
    bool hasDelimiter = false;
    char delimiter = 0;
};

// Stores one terminated field into its destination.
void Store(const Conversion& c, const char* field, void* destination)
{
    const std::size_t length = std::strlen(field);
    switch (c.type)
    {
    case 'c':
    case 'C':
        *static_cast<char*>(destination) = field[0];
        break;
    case 's':
    case 'S':
        if (c.width > 0 && static_cast<std::size_t>(c.width) < length)
            std::memcpy(destination, field, static_cast<std::size_t>(c.width));
        else
            std::memcpy(destination, field, length + 1);
        break;
    case 'd':
        *static_cast<std::int32_t*>(destination) = static_cast<std::int32_t>(std::strtol(field, nullptr, 10));
        break;
    case 'h':
        *static_cast<std::int16_t*>(destination) = static_cast<std::int16_t>(std::strtol(field, nullptr, 10));
        break;
    case 'f':
        *static_cast<double*>(destination) = std::strtod(field, nullptr);
        break;
    default:
        break;
    }
}

// The rest of the input, or its first width characters. Answers where the
// next field starts.
char* ReadUndelimited(const Conversion& c, char* position, void* destination)
{
    const std::size_t rest = std::strlen(position);
    std::size_t length = rest;
    if (c.width > 0 && static_cast<std::size_t>(c.width) <= rest)
        length = static_cast<std::size_t>(c.width);
    const char saved = position[length];
    position[length] = '\0';
    Store(c, position, destination);
    position[length] = saved;
    return position + length;
}

// Answers where the next field starts, or null when the scan ends.
char* ReadField(const Conversion& c, char* position, void* destination)
{
    if (!c.hasDelimiter)
        return ReadUndelimited(c, position, destination);
    kerbo::ltrimInPlace(position);
    char* found = std::strchr(position, c.delimiter);
    if (!found)
    {
        ReadUndelimited(c, position, destination);
        return nullptr;
    }
    *found = '\0';
    Store(c, position, destination);
    *found = c.delimiter;
    return found + 1;
}

void Scan(char* input, const char* format, va_list args)
{
    if (!input || *input == '\0' || !format)
        return;
    char* position = input;
    const char* p = format;
    while (*p)
    {
        if (*p != '%')
        {
            ++p;
            continue;
        }
        ++p;
        Conversion c;
        const char* letter = std::strpbrk(p, ".CScdfhs");
        if (!letter)
            return;
        c.width = std::strtol(p, nullptr, 10);
        if (*letter == '.')
        {
            // A precision is read past and has no effect on any type.
            letter = std::strpbrk(letter + 1, "CScdfhs");
            if (!letter)
                return;
        }
        c.type = *letter;
        p = letter + 1;
        if (*p != '\0' && !(*p == '%' && p[1] != '%'))
        {
            c.hasDelimiter = true;
            c.delimiter = *p;
            ++p;
        }
        void* destination = va_arg(args, void*);
        if (!destination)
            continue;
        position = ReadField(c, position, destination);
        if (!position || *position == '\0')
            return;
    }
}

} // namespace

extern "C"
{

    int pcsscanf(const char* input, const char* format, ...)
    {
        if (!input || *input == '\0' || !format)
            return 0;
        char* inputCopy = nullptr;
        char* formatCopy = nullptr;
        int result = 0;
        try
        {
            inputCopy = _StrDupl(input, __FILE__, __LINE__);
            formatCopy = _StrDupl(format, __FILE__, __LINE__);
            va_list args;
            va_start(args, format);
            Scan(inputCopy, formatCopy, args);
            va_end(args);
        }
        catch (...)
        {
            result = 1;
        }
        _DeleteMemory(reinterpret_cast<void**>(&inputCopy));
        _DeleteMemory(reinterpret_cast<void**>(&formatCopy));
        return result;
    }

    char* pcsscanft(char* input, const char* format, ...)
    {
        if (!input || *input == '\0' || !format)
            return input;
        char* formatCopy = nullptr;
        try
        {
            formatCopy = _StrDupl(format, __FILE__, __LINE__);
            va_list args;
            va_start(args, format);
            Scan(input, formatCopy, args);
            va_end(args);
        }
        catch (...)
        {
        }
        _DeleteMemory(reinterpret_cast<void**>(&formatCopy));
        return input;
    }

} // extern "C"
