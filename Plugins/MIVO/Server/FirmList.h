// The firm list of a port: the value of [MivoOptions] FirmID in the port's
// settings file, firm codes separated by ",". The reader of "FIRMS" and the
// writers that edit the list normalise it the same way.
#pragma once

#include "Utils/StringUtils.h"

#include <cstddef>
#include <string>
#include <vector>

namespace FirmList
{
constexpr char kSection[] = "MivoOptions";
constexpr char kKey[] = "FirmID";

using Codes = std::vector<MA::CIBasicString<char>>;

// The codes of a stored value: slices between commas trimmed of white space
// at both ends, empty slices dropped, every later repetition of a code
// (letter case aside) dropped; the order is kept.
Codes Parse(const std::string& value);
// The codes joined by "," without blanks.
std::string Join(const Codes& codes);
// A code the file can keep: not empty after trimming, and without control
// characters or any of "[]=;," that would end the value, the key or the
// section of the settings file.
bool IsStorable(const std::string& code);
// The place of a code (letter case aside), or -1.
long Find(const Codes& codes, const std::string& code);
// Moves the code at place from by the amount, kept within the list: the
// largest int moves it last, the smallest first. Offsets are computed in
// 64 bits so that no amount overflows.
void Move(Codes& codes, std::size_t from, int amount);
} // namespace FirmList
