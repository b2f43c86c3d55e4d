// The free helpers of the client core that its own windows and the plug-ins
// call: input checks for edit controls, IP-address texts, date conversions,
// hexadecimal and Base64 decoding, the digest of a key record, the file
// dialog, small window utilities and trims. They keep no state between calls
// (the locale separators are cached by GetLocaleSettings, InlineHelpers.h).
// Texts are one-byte code-page-1251 texts. Every call is made on the
// user-interface thread that owns the windows it is given.
#pragma once

#include "velcore/records/RecordShape.h"

#include "windows.h"

#include <set>
#include <string>
#include <vector>

class CInfoCryptoKey;

// The judge of an edit's text for CheckInputText: (text, decimals, maximum
// length, numeric flag, reserved, error-text buffer of at least 128 bytes or
// null); not 0 when the text is acceptable.
using CheckInputCallback = int(CALLBACK*)(const char* text, int decimals, int maxLength, int numeric, long reserved,
                                          char* errorText);

// ------------------------------------------------------------ edit checks
// Each acts only for the notification EN_CHANGE and otherwise returns at
// once. A text that fails is repaired by removing the character at the caret,
// or else the last edit is undone; the undo buffer is emptied in every case.

// A number with at most `decimals` digits after the decimal separator and
// `integerDigits` before it (the sign counts), in the user's separators.
VELCORE_API void CheckInput(HWND edit, WORD notify, int decimals, int integerDigits, int reserved);
VELCORE_API void CheckInput(HWND dialog, int controlId, WORD notify, int decimals, int integerDigits, int reserved);
// The callback judges the whole text, at most maxLength characters.
VELCORE_API void CheckInputText(HWND edit, WORD notify, int maxLength, CheckInputCallback callback);
// Hexadecimal digits only, at most maxLength.
VELCORE_API void CheckInputHexText(HWND edit, WORD notify, int maxLength);
// One octet of an IPv4 address (0-255 or '*'); the text is read into the
// caller's buffer of bufferSize bytes. Nothing for a null window.
VELCORE_API void CheckInputAddressIP(HWND edit, char* buffer, int bufferSize, unsigned notify);
// The library's own judge: the numeric rules, or a length limit alone when
// numeric is 0. On refusal a fixed Russian message (code page 1251, at most
// 127 characters) goes to errorText when it is not null.
VELCORE_API int CALLBACK is_valid_input(const char* text, int decimals, int maxLength, int numeric, long reserved,
                                        char* errorText);
// is_valid_input's length rule and hexadecimal digits in either case.
VELCORE_API int CALLBACK IsValidHexInput(const char* text, int decimals, int maxLength, int numeric, long reserved,
                                         char* errorText);
// Digits or a lone '*'; the value (leading zeros allowed) within 0..255.
VELCORE_API bool IsValidAddressIPPart(const char* text);

// ---------------------------------------------------------- address texts
// One IPv4 address or a range "a - b", each octet without leading zeros:
// "010.001.000.255 - 10.0.0.0300" gives "10.1.0.255 - 10.0.0.300". Texts of
// any length; null gives an empty text.
VELCORE_API std::string CorrectAddressIP(char* text);
// Drops leading '0' characters in place; an empty result becomes "0" (the
// buffer holds at least two bytes).
VELCORE_API char* CorrectPartAddressIP(char* part);

// ------------------------------------------------------------------ dates
// Integer dates are yyyymmdd, date texts dd.mm.yyyy.
VELCORE_API int ConvertDateFromFileTimeToInt(const FILETIME* time);
VELCORE_API std::string ConvertDateFromIntToString(int date);
// 0 for a text without '.'; with one '.' only the year part.
VELCORE_API int ConvertDateFromStringToInt(const char* text);
// Sets year, month and day only; without '.' the record stays as it was.
VELCORE_API void ConvertStringToSystemTime(const char* text, SYSTEMTIME* out);
// That date at midnight; a null or empty text leaves the file time alone.
VELCORE_API void ConvertStringToFileTime(const char* text, FILETIME* out);
// "dd.mm.yyyy hh:mm:ss" (dotted) or "yyyy-mm-ddThh:mm:ss".
VELCORE_API void ConvertStringDateTimeToFileTime(const char* text, FILETIME* out, bool dotted);
VELCORE_API std::string ConvertSystemTimeToString(SYSTEMTIME* time);

// ------------------------------------------------------ decoding, digests
// Pairs of hexadecimal digits into out (zero-filled first, at most size
// bytes); the number of bytes written, -1 for a null out.
VELCORE_API int Hex2Binary(const char* hex, unsigned char* out, unsigned size);

namespace velcore
{
// The value of one hexadecimal digit, either case: 0 to 15, -1 for a
// character that is no hexadecimal digit.
constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace velcore

// "0xRRGGBB" to a COLORREF; 0 for a text of any other length.
VELCORE_API COLORREF HexToCOLORREF(std::string text);
// Base64 (RFC 4648) into out, which holds outSize bytes: the decoded bytes
// and a zero after them, never past outSize. The number of decoded bytes, -1
// for a null out or a size of 0.
VELCORE_API int Base64ToBinary(const std::string& text, unsigned char* out, unsigned outSize);
// The key's hash sum (HASH_SUM): MD5 of issuer, subject and number, each with
// its terminating zero, as 32 upper-case hexadecimal digits; a key of
// provider type 5 has its subject hashed as the hexadecimal of its
// characters. Empty, with the reason in error when given, when the digest
// cannot be made.
VELCORE_API std::string MakeHashSumm(CInfoCryptoKey* key, std::string* error);

// ------------------------------------------------ files, dialogs, windows
// The open (save false) or save dialog; the chosen name, with the chosen
// filter's extension added when it has none, goes to path (pathSize bytes)
// and the chosen filter to filterIndex. False, with path unchanged, when
// cancelled or when the name and its extension do not fit pathSize.
VELCORE_API bool BrowseFile(HWND owner, const char* title, const char* filter, const char* initialFolder, char* path,
                            int pathSize, int* filterIndex, bool save);
// The extension of the filter pair with the 1-based index, without "*.";
// empty for "*.*" or an index beyond the list.
VELCORE_API std::string GetFilterExtension(const char* filter, int index);
// The running client program's folder, ending in '/'.
VELCORE_API std::string GetWorkingDirectory();
// The user's documents folder; empty when it cannot be found.
VELCORE_API std::string GetPersonalFolder(HWND owner);
VELCORE_API bool IsPathExisting(const std::string& path);
// A modeless dialog from the template in the thread's language.
VELCORE_API HWND CreateDialogParamLang(HINSTANCE instance, int templateId, HWND parent, DLGPROC proc, LPARAM param);
// "MS Sans Serif" 8 pt for the device; the caller deletes it.
VELCORE_API HFONT CreateDefaultFont(HDC dc);
VELCORE_API void SetDlgFont(HWND dialog, HFONT font);
// For WM_CTLCOLOR*: the item's text colour 0x204080, the button face behind.
VELCORE_API bool SetControlColor(HWND dialog, WPARAM dc, LPARAM control, int controlId);
// The item's whole text; the count GetDlgItemTextA answers.
VELCORE_API unsigned GetControlEditText(HWND dialog, int controlId, std::string* out);
VELCORE_API void SetCursorToTheEndOfLine(HWND& dialog, int controlId, const std::string& text);
// "Rows: 10" becomes "Rows: <count>".
VELCORE_API void UpdateCounterStatControl(HWND dialog, int controlId, int count);
// The horizontal extent that shows the widest item whole.
VELCORE_API void CalcListBoxScrollHorz(HWND listBox);
VELCORE_API void CenterWindow(HWND hwnd);
VELCORE_API void CenterWindowOnMonitor(HWND hwnd, RECT* area);
VELCORE_API void ScreenToClientRect(HWND hwnd, RECT* rect);
// The first (or, with last, the last) enabled tab-stop child; null for none.
VELCORE_API HWND GetFirstDlgTabItem(HWND parent, int last);
// The client program's main window of this process, null when none.
VELCORE_API HWND FindClientMainWindow();

// ------------------------------------------------------------ text helpers
// Puts a damaged file a person's settings came from aside, beside it, as
// "<path>.damaged" (".damaged.1", ... when that is taken), so that the next
// save does not write over what could not be read. Answers the new name,
// empty when the rename failed (the file then stays where it was).
VELCORE_API std::string KeepDamagedFile(const std::string& path);

VELCORE_API char* Trim(char* text);
VELCORE_API char* TrimLeft(char* text);
VELCORE_API char* TrimRight(char* text);
// Trailing ' ', CR, LF and '.'.
VELCORE_API char* TrimRightEx(char* text);
// Removes every ' ', LF, TAB and CR; at most 511 characters remain.
VELCORE_API char* TrimWhole(char* text);
VELCORE_API std::string trim(std::string& text);
// The value rounded to six decimals, cut before its '.'.
VELCORE_API std::string GetDoubleAsString(double value);
// The text up to the delimiter into out; the position after the delimiter
// (or the text's end); null for a null or empty text or a value that does
// not fit outSize.
VELCORE_API const char* GetNextValue(const char* text, char* out, int outSize, char delimiter);
// Codes separated by the delimiter (or CR, LF, TAB); true when one at least
// was accepted.
VELCORE_API bool ParseCodes(const char* text, unsigned maxLength, char delimiter, std::set<std::string>* codes,
                            std::vector<std::string>* rejected);
// "Table #12": number 12 and the length 5 of "Table"; without "#<digits>"
// at the end, -1 and the whole length.
VELCORE_API int parse_strnum(const char* title, int* number);
