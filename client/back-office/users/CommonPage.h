// The user card's "Common rights" page (dialog 185): the power of attorney,
// the simple rights that are letters of the user flags, the client and
// technological modules, the send rights with the message group, the news
// agencies and the contacts. The page's procedure hands everything to the
// card, so that the page's logic is the card's working copies.
// Window thread only.
#pragma once

#include "users/CommonPageIds.h"
#include "common/CatalogCacheTypes.h"

#include "Domain/CInfoUser.h"

#include <windows.h>

#include <cstddef>
#include <set>
#include <string>

class CDlgUser;
class CGlobalInfo;
class FileTime;

namespace korrin::common
{
// The window's ids by their short names.
using enum CommonPageIds::Dialog;
using enum CommonPageIds::Control;

inline constexpr unsigned TEXT_NOT_USED = 2346;
inline constexpr unsigned TEXT_CLIENT_MODULES = 25416;
inline constexpr unsigned TEXT_TECH_MODULES = 25424;

inline constexpr std::size_t PHONE_LIMIT = 32;
inline constexpr std::size_t SMS_LIMIT = 255;
inline constexpr std::size_t EMAIL_LIMIT = 255;
inline constexpr int GROUP_LIMIT = 12;
inline constexpr unsigned NEWS_CODE_LIMIT = 12;
inline constexpr COLORREF NEWS_COLOUR = RGB(32, 64, 128);

// A letter check box and its letter of the user flags.
struct LetterBox
{
    int id;
    char letter;
};
inline constexpr LetterBox LETTER_BOXES[] = {
#define COMMON_LETTER_BOX(id, letter) {id, letter},
#include "users/CommonPageLetters.def"
#undef COMMON_LETTER_BOX
};

// No text at all passes; a longer text than limit does not; otherwise only
// digits, blanks, '(', ')', '+' and '-' (and ',' for the SMS phones).
bool IsValidPhone(const std::string& text, std::size_t limit);
bool IsValidSmsPhones(const std::string& text, std::size_t limit);
// The letter rule: a checked box adds its missing letter, an unchecked one
// removes it; nothing without a user.
void ApplyLetter(Mivo::CInfoUser* user, char letter, bool checked);
// "A,B,C" of the agencies, and the number of codes in such a text.
std::string NewsText(const std::set<std::string>& agencies);
int NewsCount(const std::string& text);
// " (3)".
std::string NewsCountSuffix(const std::string& text);
// "not used" for no entry, else "(n)".
std::string AttorneyCountText(std::size_t entries);
// Blanks off both ends.
std::string TrimBlanks(const std::string& text);
// The module rights of all modules without the application access rights
// of the "Security" page, and, unless kind is -1, only those of the kind.
void KeepModulesOfKind(korrin::ModulesSet& modules, int kind);
// The end of the power of attorney a user without one shows: the default
// end date of the authorities-validity catalog, or begin without it.
bool DefaultEndDate(CGlobalInfo* globalInfo, const SYSTEMTIME& begin, SYSTEMTIME& end);
// "2026-12-31" or "31.12.2026" as a day; false for any other text or a day
// the calendar has not.
bool ParseDayText(const std::string& text, SYSTEMTIME& date);

// The page's window procedure; the card is the creation parameter.
INT_PTR CALLBACK CommonPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
} // namespace korrin::common
