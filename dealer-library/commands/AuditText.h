// The small formatters with which the command layer writes values into its
// audit texts and change-log lines. Each returns a new text; none keeps state,
// so any thread may call them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A text of exactly that one character (a zero byte included).
std::string CharToStr(char value);
// "true" for any set flag, else "false".
std::string BoolToStr(bool value);
std::string IntToStr(int32_t value);
std::string Int64ToStr(int64_t value);
// Fixed point with exactly that many decimals, rounded as printf rounds, cut
// to 30 characters.
std::string DoubleToStr(double value, int decimals);
// "[" then the texts joined by "," then "]", neither quoted nor escaped.
std::string vectorSTLStringsToStr(const std::vector<std::string>& list);
