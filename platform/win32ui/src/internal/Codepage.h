// Text between the model's code page 1251, UTF-16 (templates, string
// tables) and UTF-8 (definition files). A character 1251 cannot hold
// becomes '?', as WideCharToMultiByte's default character.
#pragma once

#include <cstddef>
#include <string>

namespace win32ui::internal
{

std::string Utf16To1251(const char16_t* text, std::size_t length);
std::u16string Cp1251ToUtf16(const std::string& text);
// Malformed UTF-8 sequences become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);
char16_t Unicode1251(unsigned char c);

} // namespace win32ui::internal
