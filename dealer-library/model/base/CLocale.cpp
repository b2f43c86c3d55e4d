#include "CLocale.h"

#include <stdexcept>

namespace DL
{
namespace
{
locale_t makeCLocale()
{
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (c == static_cast<locale_t>(nullptr))
    {
        throw std::runtime_error("cannot create the C locale");
    }
    return c;
}

// Built while the library loads, so no request thread ever races to make it.
[[maybe_unused]] const locale_t g_cLocale = CNumericLocale();
} // namespace

locale_t CNumericLocale()
{
    static const locale_t c = makeCLocale();
    return c;
}
} // namespace DL
