// The "C" locale for number texts. Settings files and logs carry numbers
// with a decimal point whatever locale the process runs in (a Russian
// locale would write a comma), so every number is formatted and read
// through this locale.
#pragma once

#include <locale.h>

namespace DL
{
// The process-wide "C" locale object, made once when the library loads.
locale_t CNumericLocale();

// Switches the calling thread to the "C" locale for its lifetime; other
// threads are not affected.
class CLocaleScope
{
public:
    CLocaleScope() : m_previous(uselocale(CNumericLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};
} // namespace DL
