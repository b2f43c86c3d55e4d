// The plug-in's two pages in the program's options window:
//
//  - "Power of attorney validity period" (template 216): the default end
//    date of a new user's power of attorney and the two rules that move it
//    when a product key or a certificate is added, shown from and written
//    to the authority-validity settings (catalog type 42); offered only to
//    an administrator who may read right 150.
//  - "Cryptoproviders" (template 236): which certificate providers the
//    plug-in works with, kept in the plug-in's settings file, section
//    "MIVO", "1" or "0" per provider name.
//
// The plug-in's GetDlgSettingsParams lists the pages; the maker here makes
// each page's window (a child dialog under the options window) and hands the
// program the page's callbacks. Window thread only.
#pragma once

#include "keys/KeyOptionPagesIds.h"
#include "velcore/plugin/PluginTypes.h"
#include "velcore/records/ReferenceRecords.h"

#include <windows.h>

#include <string>

namespace korrin
{
class Services;
} // namespace korrin

namespace korrin::keys
{
// The window's ids by their short names.
using enum KeyOptionPagesIds::Dialog;
using enum KeyOptionPagesIds::Control;

// The page titles the plug-in lists them by.
inline constexpr int TEXT_AUTHORITY_PAGE = 25492;
inline constexpr int TEXT_PROVIDERS_PAGE = 25493;

// The page maker GetDlgSettingsParams calls for each page it lists (by the
// page's title text): the page's window, created modeless under the parent
// from the plug-in's template with the plug-in's dialog font, and its four
// callbacks. A page whose window cannot be made keeps no window.
void MakeOptionPage(Services& plugin, HWND parent, int titleText, DLGSETTINGS_PARAMS& page);
// Registers the maker (korrin::SetSettingsPageMaker).
void RegisterOptionPages();

// The power-of-attorney page's callbacks, as the program calls them.
void FillAuthorityPage(HWND page, LPARAM value);
void RefreshAuthorityPage(HWND page, LPARAM value);
// False, with the reason shown when showMessages is set, while a rule that
// is on has no period.
BOOL CheckAuthorityPage(BOOL showMessages, HWND page, LPARAM value);
// Writes the page's settings to the server when they differ from the
// stored ones; nothing without the settings catalog.
void SaveAuthorityPage(HWND page, LPARAM value);
// The providers page's callbacks; its refresh does nothing and its check
// always accepts.
void FillProvidersPage(HWND page, LPARAM value);
void SaveProvidersPage(HWND page, LPARAM value);

// The date of the stored text "yyyy-mm-dd" (year from characters 1-4, month
// from 6-7, day from 9-10); a part that is not a number other than 0 takes
// today's. The time of day is today's.
SYSTEMTIME DateOfAuthorityText(const std::string& text, const SYSTEMTIME& today);
// The settings the page shows, read from its controls.
CInfoAuthorityValidity ReadAuthorityPage(HWND page);
} // namespace korrin::keys
