/*
 * Builds the keys under which the settings caches keep their records and turns raw section values
 * into settings. A request holds its client, board, template and security names and a combined
 * text; ItemID pairs that text with a template identifier or a leverage in hundredths. Equality,
 * ordering and hash of the key read the same three fields, so they have to change together. The
 * converters stand apart from the keys and choose between the written value, the base section's
 * value and the default.
 */
#include "IniSettingCache.h"

#include "Tolerance.h"

namespace DL
{
// Defines one static string for each entry of the list from which the header makes the
// declarations, so an entry added there needs no edit here.
#define CACHE_KEY_PART(name, text) const std::string TIniCacheItemID::name = text;
#include "EngineConstants.def"
#undef CACHE_KEY_PART

namespace
{
constexpr int32_t kNotWritten = -2;
constexpr int32_t kReset = -1;

std::string orEmpty(const char* text)
{
    return text == nullptr ? std::string() : std::string(text);
}

std::string clientOrEmptyMark(const char* client)
{
    const std::string code = orEmpty(client);
    // Null and empty clients both become the mark and therefore share a key.
    return code.empty() ? DLConst::EMPTY_CLIENT_INI_CODE : code;
}

// The converters' rules over any value type; sentinel compares a value
// with -2 or -1.
template <class V, class Sentinel>
V convert(V value, V baseValue, V defaultValue, bool isBaseSection, Sentinel is)
{
    if (is(value, kNotWritten))
    {
        return isBaseSection ? defaultValue : baseValue;
    }
    // In a base section -1 is no reset: it falls through and is returned as the value.
    if (is(value, kReset) && !isBaseSection)
    {
        return defaultValue;
    }
    return value;
}
} // namespace

bool operator==(const TIniCacheItemKey& a, const TIniCacheItemKey& b)
{
    return a.number == b.number && a.isTemplateId == b.isTemplateId && a.text == b.text;
}

bool operator<(const TIniCacheItemKey& a, const TIniCacheItemKey& b)
{
    if (a.number != b.number)
    {
        return a.number < b.number;
    }
    if (a.text != b.text)
    {
        return a.text < b.text;
    }
    // Last tie-break: without it a leverage of 1.00 and template 100 with the same text would be
    // equivalent in an ordered container.
    return !a.isTemplateId && b.isTemplateId;
}

size_t hasher::operator()(const TIniCacheItemKey& key) const
{
    uint64_t h = 2166136261u;
    for (unsigned char byte : key.text)
    {
        h ^= byte;
        h *= 16777619u;
    }
    // Widening through int64_t keeps the sign, and doubling the unsigned result wraps instead of
    // overflowing.
    const uint64_t number = static_cast<uint64_t>(static_cast<int64_t>(key.number));
    // Twice the number has a clear low bit, so the flag alone sets it: number 100 contributes 200
    // as a leverage and 201 as a template identifier.
    return static_cast<size_t>(h ^ (2 * number) ^ (key.isTemplateId ? 1u : 0u));
}

TIniCacheItemID::TIniCacheItemID() : m_combinedId(cch + bnh + tnh + snh)
{
}

// The combined text is the bare client code here, without the part marks. Copying m_clientCode
// works because it is declared, and so initialised, before m_combinedId.
TIniCacheItemID::TIniCacheItemID(const char* client, uint16_t templateId)
    : m_itemType(eitTemplateId), m_templateId(templateId), m_clientCode(clientOrEmptyMark(client)),
      m_combinedId(m_clientCode)
{
}

TIniCacheItemID::TIniCacheItemID(const char* client, double leverage)
    : m_itemType(eitLeverage), m_clientCode(clientOrEmptyMark(client)), m_combinedId(m_clientCode)
{
    setLeverage(leverage);
}

TIniCacheItemID::TIniCacheItemID(const char* client, const char* board, const char* templateName, const char* security,
                                 double leverage)
    : m_clientCode(clientOrEmptyMark(client)), m_boardName(orEmpty(board)), m_templateName(orEmpty(templateName)),
      m_securityName(orEmpty(security))
{
    setLeverage(leverage);
    // Has to follow setLeverage: a leverage it rejects leaves UNDEF_LEVERAGE, which makes this a
    // plain combined request.
    m_itemType = m_leverage == UNDEF_LEVERAGE ? eitCombined : eitLeverage;
    PrepareCombinedItemId();
}

TIniCacheItemID::TIniCacheItemID(const char* client, const char* board, const char* templateName, double leverage)
    : TIniCacheItemID(client, board, templateName, nullptr, leverage)
{
}

TIniCacheItemID::TIniCacheItemID(const std::string& client, const std::string& board, const std::string& templateName,
                                 const uint16_t* templateId, double leverage)
    : m_clientCode(client.empty() ? DLConst::EMPTY_CLIENT_INI_CODE : client), m_boardName(board),
      m_templateName(templateName)
{
    if (templateId != nullptr)
    {
        // A template identifier wins over the leverage argument, which is then ignored.
        m_itemType = eitTemplateId;
        m_templateId = *templateId;
    }
    else
    {
        setLeverage(leverage);
        m_itemType = m_leverage == UNDEF_LEVERAGE ? eitCombined : eitLeverage;
    }
    PrepareCombinedItemId();
}

void TIniCacheItemID::setLeverage(double leverage)
{
    // The added half turns truncation into rounding to the nearest hundredth: 1.256 gives 126.1
    // and is kept as 126.
    const double scaled = leverage * 100 + 0.5;
    // Beyond what 32 bits of hundredths hold there is no leverage to key by.
    m_leverage = MIsGEZero(leverage) && scaled < 2147483648.0 ? static_cast<int32_t>(scaled) : UNDEF_LEVERAGE;
}

double TIniCacheItemID::Leverage() const
{
    // The -1.0 fails MIsGEZero, so handing it to a constructor gives UNDEF_LEVERAGE again.
    return m_leverage == UNDEF_LEVERAGE ? -1.0 : m_leverage / 100.0;
}

TIniCacheItemKey TIniCacheItemID::ItemID() const
{
    const bool byTemplate = m_itemType == eitTemplateId;
    return TIniCacheItemKey(m_combinedId, byTemplate ? static_cast<int32_t>(m_templateId) : m_leverage, byTemplate);
}

void TIniCacheItemID::PrepareCombinedItemId()
{
    m_combinedId = CombineItemId(m_clientCode, m_boardName, m_templateName, m_securityName);
}

void TIniCacheItemID::PrepareEmptyClient()
{
    if (m_clientCode.empty())
    {
        m_clientCode = DLConst::EMPTY_CLIENT_INI_CODE;
    }
}

std::string TIniCacheItemID::CombineItemId(const std::string& clientCode, const std::string& boardName,
                                           const std::string& templateName, const std::string& securityName)
{
    const std::string& client = clientCode.empty() ? DLConst::EMPTY_CLIENT_INI_CODE : clientCode;
    // An empty part still leaves its mark, so one name used as a board and as a template gives
    // different texts.
    return cch + client + bnh + boardName + tnh + templateName + snh + securityName;
}

int32_t ConvertIniValueToIntSetting(int32_t value, int32_t baseValue, int32_t defaultValue, bool isBaseSection)
{
    return convert(value, baseValue, defaultValue, isBaseSection, [](int32_t v, int32_t s) { return v == s; });
}

double ConvertIniValueToDoubleSetting(double value, double baseValue, double defaultValue, bool isBaseSection)
{
    // The markers are matched with the default tolerance, so -1.99999999 still counts as not
    // written.
    return convert(value, baseValue, defaultValue, isBaseSection, [](double v, int32_t s) { return MIsEqual(v, s); });
}

bool ConvertIniValueToBoolSetting(int32_t value, bool baseValue, bool defaultValue, bool isBaseSection)
{
    // The work is done on integers because a bool could not carry the -2 and -1 markers.
    return ConvertIniValueToIntSetting(value, baseValue ? 1 : 0, defaultValue ? 1 : 0, isBaseSection) != 0;
}

int32_t InheritIntSettingFromBaseSection(int32_t value, int32_t baseValue)
{
    // Only -2 inherits; a -1 is returned unchanged, since no default is at hand here to reset to.
    return value == kNotWritten ? baseValue : value;
}

bool InheritBoolSettingFromBaseSection(int32_t value, bool baseValue)
{
    return value == kNotWritten ? baseValue : value != 0;
}
} // namespace DL
