// Code pages, locale information and string comparison, as the client code
// calls them. The ANSI code page is 1251 and the OEM code page 866, whatever
// the process's C locale: text inside the system is bytes in code page 1251
// (win32ui/windef.h), and these calls are the only places that convert.
//
// Every call here is safe from any thread. A failing call answers 0 (or
// FALSE) and sets the last error.
#pragma once

#include "win32ui/windef.h"

typedef DWORD LCTYPE;
typedef DWORD CALTYPE;
typedef const char* LPCCH;
typedef char* LPCH;
typedef const WCHAR* LPCWCH;
typedef WCHAR* LPWCH;

// ---------------------------------------------------------- code pages
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_SYMBOL 42
#define CP_UTF7 65000
#define CP_UTF8 65001

// MultiByteToWideChar
#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008
// WideCharToMultiByte
#define WC_COMPOSITECHECK 0x00000200
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

// The process's ANSI (1251) and OEM (866) code pages.
UINT GetACP();
UINT GetOEMCP();
// No code page here has lead bytes.
BOOL IsDBCSLeadByte(BYTE c);
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE c);

// Code pages known to the conversions: CP_ACP, CP_THREAD_ACP and 1251;
// CP_OEMCP and 866; CP_UTF8. Any other answers 0 with
// ERROR_INVALID_PARAMETER.
//
// Bytes of the code page to UTF-16. length -1: the text is NUL-terminated and
// the NUL is converted and counted; 0 is refused. With a null output or
// outSize 0 the answer is the number of UTF-16 units needed. A too small
// output answers 0 with ERROR_INSUFFICIENT_BUFFER (what fits is written).
// Bytes a single-byte code page leaves undefined become the C1 control of
// the same number, so every byte string round-trips; malformed UTF-8 becomes
// U+FFFD, or fails with ERROR_NO_UNICODE_TRANSLATION under
// MB_ERR_INVALID_CHARS.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH text, int length, LPWSTR out, int outSize);
// UTF-16 to bytes of the code page, with the same counting and buffer rules.
// A character the single-byte code page lacks becomes defaultChar (its first
// byte; '?' when null) and sets *usedDefaultChar; there is no best-fit
// mapping. For CP_UTF8 both must be null, and an unpaired surrogate becomes
// U+FFFD, or fails with ERROR_NO_UNICODE_TRANSLATION under
// WC_ERR_INVALID_CHARS.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH text, int length, LPSTR out, int outSize, LPCCH defaultChar,
                        LPBOOL usedDefaultChar);

// ----------------------------------------------------------- comparison
#define NORM_IGNORECASE 0x00000001
#define NORM_IGNORENONSPACE 0x00000002
#define NORM_IGNORESYMBOLS 0x00000004
#define LINGUISTIC_IGNORECASE 0x00000010
#define LINGUISTIC_IGNOREDIACRITIC 0x00000020
#define NORM_IGNOREKANATYPE 0x00010000
#define NORM_IGNOREWIDTH 0x00020000
#define NORM_LINGUISTIC_CASING 0x08000000
#define SORT_STRINGSORT 0x00001000
#define SORT_DIGITSASNUMBERS 0x00000008

#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3

// The one collation of the system (the README's "Text and collation"), for
// every locale. NORM_IGNORECASE and LINGUISTIC_IGNORECASE drop the case
// tie-break; NORM_IGNORESYMBOLS skips every byte that is neither a letter
// nor a digit; SORT_STRINGSORT is how the collation always sorts; the
// width, kana and non-spacing flags change nothing in code page 1251. Any
// other flag answers 0 with ERROR_INVALID_FLAGS. A length of -1 means
// NUL-terminated. Answers CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN.
int CompareStringA(LCID locale, DWORD flags, LPCSTR a, int lengthA, LPCSTR b, int lengthB);

// ---------------------------------------------------- locale information
#define LOCALE_NOUSEROVERRIDE 0x80000000
#define LOCALE_USE_CP_ACP 0x40000000
#define LOCALE_RETURN_NUMBER 0x20000000

#define LOCALE_ILANGUAGE 0x00000001
#define LOCALE_SLANGUAGE 0x00000002
#define LOCALE_SLOCALIZEDDISPLAYNAME 0x00000002
#define LOCALE_SABBREVLANGNAME 0x00000003
#define LOCALE_SNATIVELANGNAME 0x00000004
#define LOCALE_SNATIVELANGUAGENAME 0x00000004
#define LOCALE_ICOUNTRY 0x00000005
#define LOCALE_SCOUNTRY 0x00000006
#define LOCALE_SLOCALIZEDCOUNTRYNAME 0x00000006
#define LOCALE_SABBREVCTRYNAME 0x00000007
#define LOCALE_SNATIVECTRYNAME 0x00000008
#define LOCALE_IDEFAULTLANGUAGE 0x00000009
#define LOCALE_IDEFAULTCOUNTRY 0x0000000A
#define LOCALE_IDEFAULTCODEPAGE 0x0000000B
#define LOCALE_SLIST 0x0000000C
#define LOCALE_IMEASURE 0x0000000D
#define LOCALE_SDECIMAL 0x0000000E
#define LOCALE_STHOUSAND 0x0000000F
#define LOCALE_SGROUPING 0x00000010
#define LOCALE_IDIGITS 0x00000011
#define LOCALE_ILZERO 0x00000012
#define LOCALE_SDATE 0x0000001D
#define LOCALE_STIME 0x0000001E
#define LOCALE_SSHORTDATE 0x0000001F
#define LOCALE_SLONGDATE 0x00000020
#define LOCALE_IDATE 0x00000021
#define LOCALE_ILDATE 0x00000022
#define LOCALE_ITIME 0x00000023
#define LOCALE_ICENTURY 0x00000024
#define LOCALE_ITLZERO 0x00000025
#define LOCALE_IDAYLZERO 0x00000026
#define LOCALE_IMONLZERO 0x00000027
#define LOCALE_S1159 0x00000028
#define LOCALE_S2359 0x00000029
#define LOCALE_SPOSITIVESIGN 0x00000050
#define LOCALE_SNEGATIVESIGN 0x00000051
#define LOCALE_SISO639LANGNAME 0x00000059
#define LOCALE_SISO3166CTRYNAME 0x0000005A
#define LOCALE_SNAME 0x0000005C
#define LOCALE_SENGLANGUAGE 0x00001001
#define LOCALE_SENGLISHLANGUAGENAME 0x00001001
#define LOCALE_SENGCOUNTRY 0x00001002
#define LOCALE_SENGLISHCOUNTRYNAME 0x00001002
#define LOCALE_STIMEFORMAT 0x00001003
#define LOCALE_IDEFAULTANSICODEPAGE 0x00001004
#define LOCALE_IFIRSTDAYOFWEEK 0x0000100C
#define LOCALE_INEGNUMBER 0x00001010

// One value of a locale: 1049 (Russian) and 1033 (English) are known, and
// LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT and 0 stand for the user's
// locale, 1049, whose values are the regional settings (the [intl] section,
// win32ui/SystemSettings.h) unless LOCALE_NOUSEROVERRIDE asks for the
// built-in ones. Answers the characters written with the NUL; a null
// buffer or size 0 answers the size needed; a too small buffer answers 0
// with ERROR_INSUFFICIENT_BUFFER. LOCALE_RETURN_NUMBER writes the number of
// an "I" value as a DWORD (size must be 4). An unknown locale or value
// answers 0 with ERROR_INVALID_PARAMETER.
int GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR buffer, int size);
