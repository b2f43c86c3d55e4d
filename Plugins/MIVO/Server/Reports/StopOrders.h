// The builder of the stop-order report: stop orders filed by user as they
// arrive, written at the end, one sheet per user, in a two-column form of
// label/value rows or in a wide form of nine-row blocks over twelve
// columns. The XML is the same in both forms.
//
// A builder belongs to one request thread.
#pragma once

#include "ReportPerson.h"
#include "ReportXMLBase.h"

#include <deque>
#include <string>

class StopOrders : public ReportXMLBase
{
public:
    // Texts as the database gave them; escaped when written as XML.
    struct StopOrder
    {
        long long stopOrderId = 0;
        // "YYYY-MM-DDThh:mm:ss[.fraction]".
        std::string setTime;
        std::string runTime;
        std::string killTime;
        // "YYYY-MM-DD".
        std::string expireDate;
        int goodTillCancel = 0;
        std::string status;
        int transId = 0;
        int stopType = 0;
        std::string stopTypeDesc;
        std::string tradeTime;
        long long tradeId = 0;
        std::string activateTime;
        // "hh:mm:ss".
        std::string activeFromTime;
        std::string activeToTime;
        std::string replyData;
        int canceledUid = 0;
        std::string condition;
        int scale = 0;
        int coScale = 0;
        long long stopPrice = 0;
        long long stopPrice2 = 0;
        double stopPricePrepared = 0;
        double stopPrice2Prepared = 0;
        std::string coClassCode;
        std::string coSecCode;
        long long offset = 0;
        long long spread = 0;
        double offsetPrepared = 0;
        double spreadPrepared = 0;
        // 1 price units, 0 percent.
        int offsetMode = 0;
        int spreadMode = 0;
        long long coOrderPrice = 0;
        double coOrderPricePrepared = 0;
        long long linkedOrder = 0;
        int orderFlags = 0;
        long long coOrderVolume = 0;
        long long coOrderVolumePrepared = 0;
        int soOrderFlags = 0;
        int userClassPerms = 0;
        std::string operation;
        long long price = 0;
        double pricePrepared = 0;
        long long volume = 0;
        long long volumePrepared = 0;
        std::string classCode;
        std::string secCode;
        std::string trdAcc;
        std::string firmId;
        std::string transStatus;
        std::string brokerRef;
        std::string clientCode;
        int generatedTransId = 0;
        long long resultOrderNum = 0;
    };
    struct UserInfo : ReportPerson
    {
        std::deque<StopOrder> stopOrders;
    };

    StopOrders(int userId, int dayFrom, int dayTo, bool wideLayout, unsigned language, const SYSTEMTIME& reportTime,
               const std::string& creatorName, bool xml, const std::string& tempFileName);

    // The XML head only; sheets come with Serialize or AddNullData.
    void InitReportTitle() override;
    void NullXMLData() override;
    // The sheet of an empty report, its title and the "no records" row.
    void AddNullData();
    // Files a copy of the stop order under a copy of its user.
    void AddData(const UserInfo& user, const StopOrder& stopOrder);
    // Every user's sheet and the whole XML; call once.
    const std::string& Serialize();

    // The texts of the codes in the report's language; empty for a code
    // without one.
    const std::string& StatusText(const std::string& status);
    const std::string& StopTypeText(int stopType);
    const std::string& TransStatusText(const std::string& status);

private:
    std::string Title();
    void UserHeading(const UserInfo& user);
    void WriteXml(const StopOrder& order);
    void TwoColumnRows(const StopOrder& order);
    void WideBlock(const StopOrder& order);
    void SetWideTop(int row, int column, const std::string& label, const std::string& value);
    void SetWideValue(int row, int column, const std::string& label, const std::string& value);
    void SetWideEmpty(int row, int column);
    void SetWidePair(int row, int column, const std::string& label, const std::string& value, bool top);
    // The styles of the wide blocks, registered on first use.
    unsigned WideStyle(int kind);

    int m_userId;
    int m_dayFrom;
    int m_dayTo;
    bool m_wideLayout;
    std::deque<UserInfo> m_users;
    unsigned m_wideStyles[9] = {};
};
