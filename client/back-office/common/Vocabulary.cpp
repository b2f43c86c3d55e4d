#include "common/Vocabulary.h"

#include "velcore/helpers/InlineHelpers.h"

#include "win32ui/Resources.h"

#include <cstring>

namespace korrin
{
namespace
{
struct LogonResult
{
    int code;
    unsigned textId;
};

constexpr LogonResult LOGON_RESULTS[] = {
#define KORRIN_LOGON_RESULT(code, text) {code, text},
#include "common/LogonResults.def"
#undef KORRIN_LOGON_RESULT
};

template <class Match>
const CryptoProviderInfo* FindProvider(Match match)
{
    for (const CryptoProviderInfo& provider : CRYPTO_PROVIDERS)
        if (match(provider))
            return &provider;
    return nullptr;
}
} // namespace

const CryptoProviderInfo* FindProviderByType(int type)
{
    return FindProvider([type](const CryptoProviderInfo& p) { return p.type == type; });
}

const CryptoProviderInfo* FindProviderByKeyWord(const std::string& keyWord)
{
    return FindProvider([&](const CryptoProviderInfo& p) { return keyWord == p.keyWord; });
}

const CryptoProviderInfo* FindProviderByName(const std::string& displayName)
{
    return FindProvider([&](const CryptoProviderInfo& p) { return displayName == p.displayName; });
}

unsigned LogonResultTextId(int code)
{
    for (const LogonResult& result : LOGON_RESULTS)
        if (result.code == code)
            return result.textId;
    return 0;
}

std::string LogonResultText(int code)
{
    const unsigned id = LogonResultTextId(code);
    return id == 0 ? std::string() : Text(id);
}
} // namespace korrin

