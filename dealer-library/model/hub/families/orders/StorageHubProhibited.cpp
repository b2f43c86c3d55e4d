// Clients whose orders are prohibited ("ProhibitOrders", with the classes
// exempt from it and the manager's right to close positions) and trade
// accounts prohibited for everybody ("GlobalProhibedTrdAcc"): held in the
// hub from the load and written back from there.
#include "StorageHub.h"

#include "CodeLists.h"
#include "HubOrderLimits.h"
#include "HubRowHelpers.h"
#include "StringUtils.h"

#include <cerrno>
#include <cstdlib>

namespace DL
{
namespace
{
// The limit for codes read from the settings. The loader drops a longer code quietly, whereas a
// call that hands one in is checked by CheckKeyCode.
constexpr std::size_t kCodeLength = 12;

// The upper-case name of a parameter, to be compared with StrUpper of a key so that the case of
// the key does not matter.
const std::string& ParamUp(TIniParser::EIniParamCodeNum code)
{
    return TIniParser::GetIniParamCodeUp(code);
}

// A decimal integer other than 0; a text without a number is off.
bool ReadFlag(const std::string& text)
{
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so a value left from an
    // earlier call would turn a good number into off.
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 10);
    // "2" and "-1" are on; "0", an empty text and "yes" are off, the last two because no digit was
    // read. A number too large for long is off as well. Text after the digits is not looked at, so
    // "1x" is on.
    return end != text.c_str() && errno == 0 && number != 0;
}

// Adds to the set and does not clear it. An empty or overlong item is passed over by itself, and
// the other codes of the line still count.
void AddCodesOf(const std::string& value, std::set<std::string>& codes)
{
    for (const std::string& item : BoardListToVector(value.c_str(), ',', false))
        if (!item.empty() && item.size() <= kCodeLength)
            codes.insert(item);
}

} // namespace

// Takes three parameters, with their keys in any case, and ignores other lines;
// SettingToStrGlobalProhibitOrders carries those over from the section itself.
void TStorageHub::ParseProhibitOrders(const TSection& section)
{
    for (const auto& [key, value] : section)
    {
        const std::string upper = StrUpper(key);
        if (upper == ParamUp(TIniParser::ipcClients))
        {
            // Codes are added to those the set already holds, whereas the two parameters below
            // replace what was there.
            AddCodesOf(value, m_globalProhibitOrders);
        }
        else if (upper == ParamUp(TIniParser::ipcIgnoreClasses))
        {
            // Replaces the set as a whole. The length limit of AddCodesOf is not applied to these
            // class codes.
            const std::vector<std::string> items = BoardListToVector(value.c_str(), ',', true);
            m_prohibitOrdersIgnoreClasses = std::set<std::string>(items.begin(), items.end());
        }
        else if (upper == ParamUp(TIniParser::ipcManagerCanClosePos))
        {
            m_managerCanClosePos = ReadFlag(value);
        }
    }
}

// Reads its one parameter, with the key in any case, and adds the codes to the held set.
void TStorageHub::ParseGlobalProhibedTrdAcc(const TSection& section)
{
    for (const auto& [key, value] : section)
        if (StrUpper(key) == ParamUp(TIniParser::ipcGlobalProhibedTrdAcc))
            AddCodesOf(value, m_globalProhibedTrdAcc);
}

// Joins two sources: the clients and the manager's right come from the hub, where calls may have
// changed them since the load, and the other lines come from the section as they stand. The
// section may be null; then only the held values are written.
void TStorageHub::SettingToStrGlobalProhibitOrders(const TSection* section, std::string* text) const
{
    text->clear();
    // An empty set writes no line, so removing the last client also removes the parameter from the
    // text.
    if (!m_globalProhibitOrders.empty())
        *text += TIniParser::GetIniParamCode(TIniParser::ipcClients) + "=" + ListToString(m_globalProhibitOrders, ",") +
                 "\n";
    if (section != nullptr)
    {
        for (const auto& [key, value] : *section)
        {
            // The section still has the loaded text of the two held parameters. They are left out
            // here, whatever the case of their keys; otherwise they would appear twice or bring
            // back removed clients. The exempt classes are not left out, since this copy is what
            // writes them.
            const std::string upper = StrUpper(key);
            if (upper != ParamUp(TIniParser::ipcClients) && upper != ParamUp(TIniParser::ipcManagerCanClosePos))
                *text += key + "=" + value + "\n";
        }
    }
    // Written as 1 whatever number was read: a loaded 5 comes back as 1. When the right is off
    // there is no line at all.
    if (m_managerCanClosePos)
        *text += TIniParser::GetIniParamCode(TIniParser::ipcManagerCanClosePos) + "=1\n";
}

// The section is not used: the text is built from the held set alone, and an empty set gives an
// empty text.
void TStorageHub::SettingToStrGlobalProhibedTrdAcc(const TSection*, std::string* text) const
{
    text->clear();
    if (!m_globalProhibedTrdAcc.empty())
        *text = TIniParser::GetIniParamCode(TIniParser::ipcGlobalProhibedTrdAcc) + "=" +
                ListToString(m_globalProhibedTrdAcc, ",") + "\n";
}

// Answers whether orders of the client in this class are prohibited. Both codes are needed; if
// either is null or empty, the answer is false.
bool TStorageHub::IsProhibitOrdersClient(const char* client, const char* classCode) const
{
    if (client == nullptr || *client == '\0' || classCode == nullptr || *classCode == '\0')
        return false;
    // The exemption is asked first and wins: in an exempt class even a listed client is not
    // prohibited.
    if (m_prohibitOrdersIgnoreClasses.count(classCode) != 0)
        return false;
    return m_globalProhibitOrders.count(client) != 0;
}

// Checks and collects at once, so after a refusal codes may hold the items before the refused one.
// Callers pass a set of their own and take it over only after MDL_OK. An empty list is accepted
// and gives an empty set, and a repeated code is kept once without an error.
int32_t TStorageHub::CodeSetOfList(const MDL_Array<char*>* list, int32_t tooLong, std::set<std::string>& codes)
{
    if (list == nullptr || (list->count != 0 && list->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    for (uint64_t i = 0; i < list->count; ++i)
    {
        // Has to come before the insert, which builds a string from the item.
        if (const int32_t refused = CheckKeyCode(list->items[i], tooLong); refused != MDL_OK)
            return refused;
        codes.insert(list->items[i]);
    }
    return MDL_OK;
}

// A firm-wide code set held in the hub, read and edited as a whole or a
// code at a time; a list that cannot be stored whole leaves the set as it
// was. emptyRefused: whether removing an empty code is refused (3) rather
// than not found.
#define HUB_HELD_CODE_SET(Name, Item, member, tooLong, emptyRefused)                                                   \
    int32_t TStorageHub::Get##Name(MDL_Array<char*>** out)                                                             \
    {                                                                                                                  \
        return HandOutCodes(member, out, MDL_OK);                                                                      \
    }                                                                                                                  \
    int32_t TStorageHub::Set##Name(const MDL_Array<char*>* codes)                                                      \
    {                                                                                                                  \
        std::set<std::string> replaced;                                                                                \
        if (const int32_t refused = CodeSetOfList(codes, tooLong, replaced); refused != MDL_OK)                        \
            return refused;                                                                                            \
        member = std::move(replaced);                                                                                  \
        return MDL_OK;                                                                                                 \
    }                                                                                                                  \
    int32_t TStorageHub::Add##Item##To##Name(const char* code)                                                         \
    {                                                                                                                  \
        if (const int32_t refused = CheckKeyCode(code, tooLong); refused != MDL_OK)                                    \
            return refused;                                                                                            \
        return member.insert(code).second ? MDL_OK : MDL_ALREADY_EXISTS;                                               \
    }                                                                                                                  \
    int32_t TStorageHub::Remove##Item##From##Name(const char* code)                                                    \
    {                                                                                                                  \
        if (code == nullptr || (emptyRefused && *code == '\0'))                                                        \
            return MDL_INVALID_ARGUMENT;                                                                               \
        return member.erase(code) != 0 ? MDL_OK : MDL_NOT_FOUND;                                                       \
    }
// Each line creates four methods: get, set, add and remove. They change the held set only; the
// text of the section is made from it later by the SettingToStr methods. The last argument makes
// removing an empty client code an invalid argument, while an empty trade account goes to the set
// and is not found there.
HUB_HELD_CODE_SET(GlobalProhibitOrders, Client, m_globalProhibitOrders, MDL_CLIENT_CODE_TOO_LONG, true)
HUB_HELD_CODE_SET(GlobalProhibedTrdAcc, TrdAcc, m_globalProhibedTrdAcc, MDL_TRADE_ACCOUNT_TOO_LONG, false)
#undef HUB_HELD_CODE_SET

int32_t TStorageHub::GetManagerCanClosePosFromGlobal(bool* out)
{
    return CopyOut(out, m_managerCanClosePos);
}

// The manager's right belongs to the prohibited clients: without any there
// is nothing for it to open up.
int32_t TStorageHub::SetManagerCanClosePosToGlobal(bool value)
{
    // Comes before the value is looked at, so with no prohibited clients both true and false are
    // refused and the flag keeps its value.
    if (m_globalProhibitOrders.empty())
        return MDL_NOT_FOUND;
    m_managerCanClosePos = value;
    return MDL_OK;
}
} // namespace DL

namespace DL
{
// A list that cannot be stored whole is refused whole: the set keeps its
// codes.
#define HUB_CODE_SET(call, member, nullAnswer, tooLong, upperCase)                                                     \
    int32_t TStorageHub::call(const MDL_Array<char*>* codes)                                                           \
    {                                                                                                                  \
        if (codes == nullptr)                                                                                          \
            return nullAnswer;                                                                                         \
        std::set<std::string> replaced;                                                                                \
        if (const int32_t refused = CodeSetOfList(codes, tooLong, replaced); refused != MDL_OK)                        \
            return refused;                                                                                            \
        member.clear();                                                                                                \
        for (const std::string& code : replaced)                                                                       \
            member.insert(upperCase ? StrUpper(code) : code);                                                          \
        return MDL_OK;                                                                                                 \
    }
#include "HubCodeSetReplacers.def"
#undef HUB_CODE_SET
} // namespace DL
