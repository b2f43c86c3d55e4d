// Global sections that are plain lists of codes, one code a key: the
// clients with the valuation mark, the negotiated-deal classes, the
// transfer boards, the broker-quote boards and the clients exempt from
// limit checks.
#include "StorageHub.h"

#include "HubRowHelpers.h"

namespace DL
{
namespace
{
// The longest code handed out, without the closing zero; HandOutCodes adds one character for it.
const std::size_t kCodeLength = 12;

// Only the keys count and the values are ignored. Codes are added to what the set already holds,
// so several sections can be gathered into one list and repeats vanish.
void InsertKeys(std::set<std::string>& codes, const TSettingsSection& section)
{
    for (const auto& [key, value] : section)
        codes.insert(key);
}

// Replaces the text with one line a code, in the set's sorted order: codes B and A with the value
// "1" give "A=1" and then "B=1".
void KeyLines(std::string& text, const std::set<std::string>& codes, const char* value)
{
    text.clear();
    for (const std::string& code : codes)
        text += code + "=" + value + "\n";
}
} // namespace

// The lists read from their section's keys, and those written back from
// their set.
#define HUB_CODE_LIST_Own(parser, member)
#define HUB_CODE_LIST_Keys(parser, member)                                                                             \
    void TStorageHub::parser(const TSection& section)                                                                  \
    {                                                                                                                  \
        InsertKeys(member, section);                                                                                   \
    }
#define HUB_CODE_LIST_KeysOnly(parser, member) HUB_CODE_LIST_Keys(parser, member)
// The row's reading column is pasted into the macro name and so picks the variant: Keys and
// KeysOnly produce a parser, Own produces nothing and leaves the parser to be written by hand.
#define HUB_CODE_LIST(member, getter, whenEmpty, reading, parser, renderer) HUB_CODE_LIST_##reading(parser, member)
#include "HubCodeLists.def"
#undef HUB_CODE_LIST
#undef HUB_CODE_LIST_KeysOnly
#undef HUB_CODE_LIST_Keys
#undef HUB_CODE_LIST_Own

// On this second pass through the same rows only Keys yields a writer. The parser macros had to be
// undefined first, since the names are reused with other bodies.
#define HUB_CODE_LIST_Own(renderer, member)
#define HUB_CODE_LIST_KeysOnly(renderer, member)
#define HUB_CODE_LIST_Keys(renderer, member)                                                                           \
    void TStorageHub::renderer(const TSection* /*section*/, std::string* text) const                                   \
    {                                                                                                                  \
        KeyLines(*text, member, "");                                                                                   \
    }
#define HUB_CODE_LIST(member, getter, whenEmpty, reading, parser, renderer) HUB_CODE_LIST_##reading(renderer, member)
#include "HubCodeLists.def"
#undef HUB_CODE_LIST
#undef HUB_CODE_LIST_Keys
#undef HUB_CODE_LIST_KeysOnly
#undef HUB_CODE_LIST_Own

void TStorageHub::ParseClientCVal(const TClientCvalSection& clients)
{
    for (const auto& [key, value] : clients)
        m_clientCvals.insert(key);
    // A second section of that name fills the reader's dictionary entry;
    // its clients are kept too.
    if (const TSection* section = FindSection("ClientCval"))
        InsertKeys(m_clientCvals, *section);
}

void TStorageHub::SettingToStrClientCval(const TSection* /*section*/, std::string* text) const
{
    // The value follows the current mode, "1" in mode 2 and "2" otherwise. It doesn't matter to
    // ParseClientCVal, which keeps just the keys.
    KeyLines(*text, m_clientCvals, m_clientCvalMode == 2 ? "1" : "2");
}

void TStorageHub::SettingToStrIgnoreChecks(const TSection* /*section*/, std::string* text) const
{
    // This list is written as a single line of joined clients, not as a key for each one. An empty
    // set leaves the text empty.
    text->clear();
    if (!m_ignoreChecksClients.empty())
        *text = "Clients=" + ListToString(m_ignoreChecksClients, ",") + "\n";
}

int32_t TStorageHub::HandOutCodes(const std::set<std::string>& codes, MDL_Array<char*>** out, int32_t emptyCode)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // The caller decides what an empty list means. Any code but MDL_OK is returned at once and the
    // output is left untouched; with MDL_OK the call goes on and is made with no elements.
    if (codes.empty() && emptyCode != MDL_OK)
        return emptyCode;
    return ConstructAndFillArrayStringsFromElemList(m_memory, out, codes, codes.size(), kCodeLength + 1);
}

// Third pass through the rows: each gives a getter, and the whenEmpty column becomes the code
// returned for an empty list.
#define HUB_CODE_LIST(member, getter, whenEmpty, reading, parser, renderer)                                            \
    int32_t TStorageHub::getter(MDL_Array<char*>** out)                                                                \
    {                                                                                                                  \
        return HandOutCodes(member, out, whenEmpty);                                                                   \
    }
#include "HubCodeLists.def"
#undef HUB_CODE_LIST
} // namespace DL
