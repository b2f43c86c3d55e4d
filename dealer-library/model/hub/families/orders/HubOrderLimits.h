// Checks and text forms of the order-limit settings that the storage hub
// keeps as plain lines of its sections.
#pragma once

#include "MdlTypes.h"

#include <cstdint>
#include <ctime>
#include <set>
#include <string>

namespace DL
{
// Puts the codes of list into out. lengthError 9 selects the class-code
// length test, 13 the security-code test; any other value is refused.
// A null or empty list is accepted and leaves out alone. False, with the
// code in *error, for a null or empty item (3) or an item over 12
// characters (lengthError). *error is 3 on entry and keeps it on success,
// so callers look only at the result. (The writers refuse, besides, codes
// that would not read back from a key as given.)
bool CheckMdlArrayStringsAndFillOutSet(const MDL_Array<char*>* list, std::set<std::string>* out, MDLErrors lengthError,
                                       MDLErrors* error);

// A code of a comma list in a key that the reader would not hand back as
// written: empty, control characters, ";", "[", "]", "=", ",", or spaces
// at either end (which the reader trims).
bool IsUnreadableKeyCode(const std::string& code);

// A code of the class or the security part of a "classes_INSTR_securities"
// key that would not read back as written: one IsUnreadableKeyCode refuses,
// or one holding "<ALL>" or the mark of the security part.
bool IsUnreadablePartCode(const std::string& code);
// A class or security part of such a key: "<ALL>" anywhere stands for all
// codes (the empty set); items are trimmed, empty items dropped.
std::set<std::string> KeyPartCodes(const std::string& part);

// A code handed in alone: 0, 3 for a null, empty or unreadable code,
// tooLong for one over 12 characters.
int32_t CheckKeyCode(const char* code, int32_t tooLong);

// The text of a quantity: decimal digits, empty for a negative quantity.
std::string MinOrderQuantityText(int64_t quantity);
// A text of decimal digits alone as its number; any other text, or one
// beyond 64 bits, is -1.
int64_t ReadMinOrderQuantity(const std::string& text);
// The text of a value: "%.*G" at precision 13 (empty for a negative
// value), a comma, the currency.
std::string MinOrderValueText(double value, const std::string& currency);
// Cut at every comma with every space dropped: the first item the amount
// (-1 when empty, no number or negative), the second the currency.
void ReadMinOrderValue(const std::string& text, double& value, std::string& currency);
// Whether a moment falls in a window in which orders are restricted: no
// window restricts here, whatever the input (null included).
bool IsTimeRestricted(const long& from, const long& till, const tm* time);
} // namespace DL
