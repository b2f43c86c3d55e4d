// The locales' values, the user's regional settings (the [intl] section of
// the user profile) and the win.ini calls that read them.
//
// The regional settings are fixed Russian defaults, not the machine's, so
// that texts of numbers, dates and times come out the same everywhere; a
// test changes them through win32ui/SystemSettings.h.
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "ThreadSafety.h"
#include "system/base/SystemBase.h"
#include "win32ui/SystemSettings.h"

using namespace win32ui::internal;

namespace
{

struct LocaleValue
{
    const char* intlKey;
    LCTYPE type;
    int numberBase;
    const char* russianUtf8;
    const char* english;
};

constexpr LocaleValue kLocaleValues[] = {
#define WIN32UI_LOCALE_VALUE(key, type, base, russian, english) {key, type, base, russian, english},
#include "system/base/Locale.def"
#undef WIN32UI_LOCALE_VALUE
};

// [intl] keys compare without regard to ASCII case, as at home.
bool sameKey(const std::string& a, const char* b)
{
    return ::strcasecmp(a.c_str(), b) == 0;
}

const LocaleValue* findValue(LCTYPE type)
{
    for (const LocaleValue& row : kLocaleValues)
        if (row.type == type)
            return &row;
    return nullptr;
}

std::string russianOf(const LocaleValue& row)
{
    return IconvConvert(row.russianUtf8, false);
}

struct Setting
{
    std::string key; // as first spelled
    std::string value;
};

// The user's [intl] section, in key order of the defaults, then of keys set
// later.
class RegionalSettings
{
public:
    RegionalSettings() { reset(); }

    void reset()
    {
        hestor::ExclusiveLock<hestor::Mutex> guard(lock_);
        settings_.clear();
        for (const LocaleValue& row : kLocaleValues)
            if (row.intlKey != nullptr)
                settings_.push_back({row.intlKey, russianOf(row)});
    }

    void set(const char* key, const char* value)
    {
        hestor::ExclusiveLock<hestor::Mutex> guard(lock_);
        for (auto it = settings_.begin(); it != settings_.end(); ++it)
            if (sameKey(it->key, key))
            {
                if (value == nullptr)
                    settings_.erase(it);
                else
                    it->value = value;
                return;
            }
        if (value != nullptr)
            settings_.push_back({key, value});
    }

    bool get(const char* key, std::string& value) const
    {
        hestor::ExclusiveLock<hestor::Mutex> guard(lock_);
        for (const Setting& s : settings_)
            if (sameKey(s.key, key))
            {
                value = s.value;
                return true;
            }
        return false;
    }

    std::vector<std::string> keys() const
    {
        hestor::ExclusiveLock<hestor::Mutex> guard(lock_);
        std::vector<std::string> out;
        for (const Setting& s : settings_)
            out.push_back(s.key);
        return out;
    }

private:
    mutable hestor::Mutex lock_;
    std::vector<Setting> settings_ HESTOR_GUARDED_BY(lock_);
};

RegionalSettings& regional()
{
    static RegionalSettings* settings = new RegionalSettings; // used until exit
    return *settings;
}

// 1049 or 1033 for a locale, 0 for one not known here.
unsigned localeLanguage(LCID locale)
{
    switch (locale)
    {
    case 0:
    case LOCALE_USER_DEFAULT:
    case LOCALE_SYSTEM_DEFAULT:
        return 1049;
    default:
        break;
    }
    if ((locale >> 16) != SORT_DEFAULT)
        return 0;
    const LANGID language = LANGIDFROMLCID(locale);
    const WORD sub = SUBLANGID(language);
    if (sub != SUBLANG_NEUTRAL && sub != SUBLANG_DEFAULT)
        return 0;
    switch (PRIMARYLANGID(language))
    {
    case LANG_RUSSIAN:
        return 1049;
    case LANG_ENGLISH:
        return 1033;
    default:
        return 0;
    }
}

// A list of texts, each ended by a NUL and the list by a second one, cut
// to the buffer as at home; answers the characters written without the
// closing NUL.
DWORD copyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size)
{
    std::string list;
    for (const std::string& item : items)
        list.append(item).push_back('\0');
    if (size < 2)
    {
        if (size == 1)
            buffer[0] = '\0';
        return 0;
    }
    if (list.size() + 1 > size)
    {
        std::memcpy(buffer, list.data(), size - 2);
        buffer[size - 2] = '\0';
        buffer[size - 1] = '\0';
        return size - 2;
    }
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    if (list.empty() && size > 1)
        buffer[1] = '\0';
    return static_cast<DWORD>(list.size());
}

bool isIntl(LPCSTR section)
{
    return section != nullptr && ::strcasecmp(section, "intl") == 0;
}

} // namespace

namespace win32ui
{

void SetRegionalSetting(const char* key, const char* value)
{
    if (key != nullptr && *key != '\0')
        regional().set(key, value);
}

void ResetRegionalSettings()
{
    regional().reset();
}

} // namespace win32ui

int GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR buffer, int size)
{
    const unsigned language = localeLanguage(locale);
    const bool asNumber = (type & LOCALE_RETURN_NUMBER) != 0;
    const bool noOverride = (type & LOCALE_NOUSEROVERRIDE) != 0;
    const LocaleValue* row = findValue(type & ~(LOCALE_RETURN_NUMBER | LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP));
    if (language == 0 || row == nullptr || size < 0 || (buffer == nullptr && size != 0))
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string value = language == 1049 ? russianOf(*row) : row->english;
    // The user's settings belong to the user's locale.
    if (language == 1049 && !noOverride && row->intlKey != nullptr)
    {
        std::string user;
        if (regional().get(row->intlKey, user))
            value = user;
    }
    // The answer is needed characters: counted when size is 0, else copied.
    auto deliver = [&](const void* bytes, int needed) -> int
    {
        if (size == 0)
            return needed;
        if (size < needed)
        {
            SetWin32Error(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        std::memcpy(buffer, bytes, static_cast<std::size_t>(needed));
        return needed;
    };
    if (asNumber)
    {
        if (row->numberBase == 0)
        {
            SetWin32Error(ERROR_INVALID_FLAGS);
            return 0;
        }
        const DWORD number = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, row->numberBase));
        return deliver(&number, static_cast<int>(sizeof number));
    }
    return deliver(value.c_str(), static_cast<int>(value.size() + 1));
}

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    if (section == nullptr)
        return copyList({"intl"}, buffer, size);
    if (key == nullptr)
        return copyList(isIntl(section) ? regional().keys() : std::vector<std::string>(), buffer, size);
    std::string value;
    if (isIntl(section) && regional().get(key, value))
        return static_cast<DWORD>(CopyCut(value, buffer, size));
    value = defaultValue ? defaultValue : "";
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.pop_back();
    return static_cast<DWORD>(CopyCut(value, buffer, size));
}

UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue)
{
    std::string value;
    if (key == nullptr || !isIntl(section) || !regional().get(key, value))
        return static_cast<UINT>(defaultValue);
    const char* p = value.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '-')
        return 0; // a negative value reads as 0, as at home
    if (*p == '+')
        ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        return static_cast<UINT>(std::strtoul(p + 2, nullptr, 16));
    UINT result = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        result = result * 10 + static_cast<UINT>(*p - '0');
    return result;
}
