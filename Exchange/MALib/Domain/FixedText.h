// Zero-terminated texts in fixed-size buffers (the user record's columns).
// Every copy is bounded by the buffer and leaves it terminated: a longer
// value is cut to N - 1 bytes, and the bytes after the text are zero.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace Mivo
{

template <std::size_t N>
void SetFixedText(char (&buffer)[N], const char* text, std::size_t length)
{
    static_assert(N > 0, "a fixed text holds at least its zero");
    if (!text)
        length = 0;
    if (length > N - 1)
        length = N - 1;
    if (length)
        std::memmove(buffer, text, length);
    std::memset(buffer + length, 0, N - length);
}

template <std::size_t N>
void SetFixedText(char (&buffer)[N], const std::string& text)
{
    SetFixedText(buffer, text.data(), text.size());
}

// The text of a buffer, up to its zero and never past its end.
template <std::size_t N>
std::string GetFixedText(const char (&buffer)[N])
{
    return std::string(buffer, strnlen(buffer, N));
}

// Byte-for-byte equality of two buffers' texts.
template <std::size_t N>
bool FixedTextEqual(const char (&a)[N], const char (&b)[N])
{
    return std::strncmp(a, b, N) == 0;
}

} // namespace Mivo
