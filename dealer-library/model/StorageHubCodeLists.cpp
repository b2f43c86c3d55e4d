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
// The longest code, in characters, that the handed-out arrays hold; their buffers are one byte
// longer for the ending zero.
const std::size_t kCodeLength = 12;

// Adds to what the set already holds and never clears it, so two sections read into one set give
// the union of their keys; the values are ignored.
void InsertKeys(std::set<std::string>& codes, const TSettingsSection& section)
{
    for (const auto& [key, value] : section)
        codes.insert(key);
}

// Replaces whatever the text held. The set's order makes the lines ascending: codes B and A with
// value "2" give "A=2" and then "B=2"; an empty set gives an empty text.
void KeyLines(std::string& text, const std::set<std::string>& codes, const char* value)
{
    text.clear();
    for (const std::string& code : codes)
        text += code + "=" + value + "\n";
}
} // namespace

void TStorageHub::ParseNegDealClasses(const TSection& section)
{
    InsertKeys(m_negDealClasses, section);
}

void TStorageHub::ParseTransferBoard(const TSection& section)
{
    InsertKeys(m_transferBoards, section);
}

void TStorageHub::ParseBrokerQuoteBoard(const TSection& section)
{
    InsertKeys(m_brokerQuoteBoards, section);
}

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
    // One value goes behind all clients, chosen by the mode alone, because ParseClientCVal keeps
    // the keys and drops the values it reads.
    KeyLines(*text, m_clientCvals, m_clientCvalMode == 2 ? "1" : "2");
}

void TStorageHub::SettingToStrNegDealClassesGlob(const TSection* /*section*/, std::string* text) const
{
    KeyLines(*text, m_negDealClasses, "");
}

void TStorageHub::SettingToStrTransferBoardGlob(const TSection* /*section*/, std::string* text) const
{
    KeyLines(*text, m_transferBoards, "");
}

void TStorageHub::SettingToStrIgnoreChecks(const TSection* /*section*/, std::string* text) const
{
    text->clear();
    if (!m_ignoreChecksClients.empty())
        *text = "Clients=" + ListToString(m_ignoreChecksClients, ",") + "\n";
}

// emptyCode decides what an empty set means: MDL_OK gives the caller an array without elements,
// any other code is returned as it is and out stays untouched.
int32_t TStorageHub::HandOutCodes(const std::set<std::string>& codes, MDL_Array<char*>** out, int32_t emptyCode)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (codes.empty())
        return emptyCode == MDL_OK ? m_memory.ConstructArrayStringsWithZeroElems(out) : emptyCode;
    const int32_t built = m_memory.ConstructArrayStrings(out, codes.size(), kCodeLength + 1);
    if (built != MDL_OK)
        return built;
    // The set keeps full codes, but a code of 14 characters goes out as its first 12, so two codes
    // that differ only after that look alike to the caller.
    StdContainerToMdlContainer(codes, (*out)->items, (*out)->items + (*out)->count, kCodeLength);
    return MDL_OK;
}

int32_t TStorageHub::GetClientCvalListFromGlobal(MDL_Array<char*>** out)
{
    return HandOutCodes(m_clientCvals, out, MDL_OK);
}

int32_t TStorageHub::GetNegDealClassesFromGlobal(MDL_Array<char*>** out)
{
    return HandOutCodes(m_negDealClasses, out, MDL_NOT_FOUND);
}

int32_t TStorageHub::GetTransferBoardFromGlobal(MDL_Array<char*>** out)
{
    return HandOutCodes(m_transferBoards, out, MDL_NOT_FOUND);
}

int32_t TStorageHub::GetClassesWithoutCalculationAndControlLimitsFromGlobal(MDL_Array<char*>** out)
{
    return HandOutCodes(m_brokerQuoteBoards, out, MDL_NOT_FOUND);
}

int32_t TStorageHub::GetIgnoreCheckinglimitsExceptForClientsFromGlobal(MDL_Array<char*>** out)
{
    return HandOutCodes(m_ignoreChecksClients, out, MDL_NOT_FOUND);
}
} // namespace DL
