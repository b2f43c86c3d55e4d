// The builders of the limit reports: the limits loaded into the trading
// system (LoadLimit, written as the rows arrive, ordered by firm and
// client) and the corrections made to them (CorrectLimit, gathered by firm
// and client first and written at the end). Type 1 is depository positions
// in instruments, type 2 cash positions. Both build their workbook in a
// temporary file of their own.
//
// Texts are kept as the database gave them (windows-1251, unescaped) and
// escaped when written as XML. A builder belongs to one request thread.
#pragma once

#include "ReportPerson.h"
#include "ReportXMLBase.h"

#include <cstdint>
#include <deque>
#include <string>

// What both builders know of the request.
struct LimitFilter
{
    int userId = -1;
    int reportType = 0;
    int dayFrom = 0;
    int dayTo = 0;
    std::string firm;
    std::string clientCode;
};

// One limit row, loaded or corrected, with the user who set it; the current
// amounts, the status, the flags and the user sequence belong to
// corrections only.
struct LimitOperation : ReportPerson
{
    // "YYYY-MM-DDThh:mm:ss".
    std::string operationTime;
    std::string trdAcc;
    std::string tag;
    std::string secCode;
    std::string currCode;
    double openBalance = 0;
    double openLimit = 0;
    double currentBalance = 0;
    double currentLimit = 0;
    double awgPrice = 0;
    // -1 when the row carries none.
    double leverage = -1;
    int limitKind = 0;
    std::uint64_t userSeq = 0;
    std::string status;
    int flags = 0;
    // Decimals of the cash amounts.
    unsigned char scale = 0;
};

// What both builders share: the request, the XML head, the first sheet
// and its title, the page header of the type.
class LimitReportBuilder : public ReportXMLBase
{
public:
    // The XML head under root, the first sheet and the title.
    void InitReportTitle() override;

protected:
    LimitReportBuilder(const LimitFilter& filter, const char* root, int depoHeaderId, int moneyHeaderId,
                       unsigned language, const SYSTEMTIME& reportTime, const std::string& creatorName, bool xml,
                       const std::string& tempFileName);
    int HeaderId() const { return m_filter.reportType == 2 ? m_moneyHeaderId : m_depoHeaderId; }

    LimitFilter m_filter;

private:
    const char* m_root;
    int m_depoHeaderId;
    int m_moneyHeaderId;
};

class LoadLimit : public LimitReportBuilder
{
public:
    LoadLimit(const LimitFilter& filter, unsigned language, const SYSTEMTIME& reportTime,
              const std::string& creatorName, bool xml, const std::string& tempFileName);

    // Opens "<Firm>" and "<Client>" for an empty report.
    void NullXMLData() override;
    // Writes one row; rows come ordered by firm and client.
    void AddData(const std::string& firm, const std::string& client, const LimitOperation& operation);
    // Closes the open firm (if any) and the document.
    const std::string& Serialize();

private:
    std::string m_currentFirm;
    std::string m_currentClient;
    bool m_clientOpen = false;
    bool m_firmOpen = false;
};

class CorrectLimit : public LimitReportBuilder
{
public:
    struct Client
    {
        std::string clientCode;
        std::deque<LimitOperation> operations;
    };
    struct Firm
    {
        std::string firmId;
        std::deque<Client> clients;
    };

    CorrectLimit(const LimitFilter& filter, unsigned language, const SYSTEMTIME& reportTime,
                 const std::string& creatorName, bool xml, const std::string& tempFileName);

    // Files a copy of the operation under its client of its firm; firms and
    // clients keep the order of their first appearance.
    void AddData(const Firm& firm, const Client& client, const LimitOperation& operation);
    // Writes every firm, client and operation, and closes the document.
    const std::string& Serialize();

    const std::deque<Firm>& Firms() const { return m_firms; }

private:
    std::deque<Firm> m_firms;
};
