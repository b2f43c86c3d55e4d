// Small tables the engine asks while it checks orders: the boards whose
// prices a class is checked against, the risk-limiting prices of futures
// and the REPO terms of the central-counterparty REPO boards.
#include "StorageHub.h"

#include "CodeLists.h"
#include "HubRestrictionEdits.h"
#include "Rounding.h"
#include "StringUtils.h"

namespace DL
{
void TStorageHub::ParseCheckPriceBoard()
{
    const TSection* section = FindSection("CHECKPRICEBOARD");
    if (section == nullptr)
        return;
    for (const auto& [key, value] : *section)
    {
        // A class with an empty value gets no entry, so GetCheckPriceBoardEx answers for it as for
        // an unknown class.
        if (value.empty())
            continue;
        std::vector<std::string> boards = BoardListToVectorWithoutDuplicates(value.c_str(), true, ',');
        for (std::string& board : boards)
            board.resize(std::min(board.size(), kRstCodeLength));
        m_checkPriceBoards.emplace(key.substr(0, kRstCodeLength), std::move(boards));
    }
}

void TStorageHub::ParseFutRiskLimitingPrice()
{
    const TSection* section = FindSection(TIniParser::GetIniSectCode(iscFutRiskLimitingPrice).c_str());
    if (section == nullptr)
        return;
    for (const auto& [key, written] : *section)
    {
        std::string value = written;
        TrimStr(value);
        // A bare "*" would leave an empty prefix, which GetFutRiskLimitingPrice does not try, so
        // it is dropped here with the blank values.
        if (value.empty() || key == "*")
            continue;
        const double price = StrToDouble(value.c_str());
        // A trailing star files the price under the text before it: "AB*" is kept as prefix "AB",
        // while "AB" without a star matches that code alone.
        if (key.back() == '*')
            m_futRiskLimitingPricesByPrefix.emplace(key.substr(0, key.size() - 1), price);
        else
            m_futRiskLimitingPrices.emplace(key, price);
    }
}

void TStorageHub::SetRepoTermForRepoCCP()
{
    // The table is filled once; a later call finds it filled and leaves it as it is.
    if (!m_repoTermsOfRepoCcpBoards.empty())
        return;
    m_repoTermsOfRepoCcpBoards = {
#define HUB_REPO_CCP_TERM(board, days) {board, days},
#include "HubRepoCcpTerms.def"
#undef HUB_REPO_CCP_TERM
    };
}

const char* TStorageHub::GetCheckPriceBoard(const char* classCode) const
{
    if (classCode == nullptr)
        return nullptr;
    const std::vector<std::string>& boards = GetCheckPriceBoardEx(classCode);
    // The pointer leads into the stored board list, so it is good only while that list stays
    // unchanged.
    return boards.empty() ? nullptr : boards.front().c_str();
}

const std::vector<std::string>& TStorageHub::GetCheckPriceBoardEx(const std::string& classCode) const
{
    // Static, because the method returns a reference that must outlive the call when the class has
    // no boards.
    static const std::vector<std::string> none;
    const auto found = m_checkPriceBoards.find(StrUpper(classCode));
    return found == m_checkPriceBoards.end() ? none : found->second;
}

bool TStorageHub::GetFutRiskLimitingPrice(const std::string& code, double& price) const
{
    if (code.empty())
        return false;
    // An exact code wins over a prefix. On false the caller's price is left untouched.
    const auto exact = m_futRiskLimitingPrices.find(code);
    if (exact != m_futRiskLimitingPrices.end())
    {
        price = exact->second;
        return true;
    }
    if (m_futRiskLimitingPricesByPrefix.empty())
        return false;
    std::string prefix = code;
    if (prefix.back() == '*')
        prefix.pop_back();
    // The longest prefix wins: "ABC5" tries "ABC5", "ABC", "AB" and "A" in turn, so "AB*" is found
    // before "A*".
    for (; !prefix.empty(); prefix.pop_back())
    {
        const auto found = m_futRiskLimitingPricesByPrefix.find(prefix);
        if (found != m_futRiskLimitingPricesByPrefix.end())
        {
            price = found->second;
            return true;
        }
    }
    return false;
}

int TStorageHub::GetRepoTermForRepoCCP(const std::string& board) const
{
    const auto found = m_repoTermsOfRepoCcpBoards.find(board);
    // A board outside the table has a term of 1.
    return found == m_repoTermsOfRepoCcpBoards.end() ? 1 : found->second;
}
} // namespace DL
