// The report kinds of the "Reports" menu: each a thin report that asks its
// parameters in one dialog over the kind's remembered holder and turns the
// answer into request pairs; receiving and saving are the framework's.
// Also the holders of the kinds whose dialogs live with the rights layer,
// and what the command switch registers.
#pragma once

#include "reports/ReportDialogs.h"
#include "reports/ReportFramework.h"
#include "common/ReportStart.h"
#include "common/pickers/ReportParams.h"

#include <vector>

// ---- holders of the kinds whose records live with their dialogs
// The remembered parameters of the report kind of that type: one record.
template <int Type, class Params>
class TReportParamsData : public CZntReportData
{
public:
    TReportParamsData() : CZntReportData(Type) {}
    Params params;
};

using CZntReportMessagesData = TReportParamsData<1, MessagesReportParams>;
using CZntReportLoadLimitsData = TReportParamsData<2, LoadLimitReportParams>;
using CZntReportCommonRightsData = TReportParamsData<3, CommonRightsReportParams>;
using CZntReportUserRightsData = TReportParamsData<4, RightsPresenceReportParams>;

class CZntReportUserActivityData : public CZntReportData
{
public:
    CZntReportUserActivityData() : CZntReportData(6) {}
    PERIOD_IN_SYSTIME period;
};

class CZntReportStatTransData : public TReportParamsData<9, TransStatReportParams>
{
public:
    // Only "group by users" is set at the start.
    CZntReportStatTransData() { params.flags = TransStatReportParams::GroupByUsers; }
};

namespace korrin::reports
{
// The request pairs of the four kinds whose dialogs live here (after OK).
korrin::reportparams::ParamList InactiveUsersRequest(const CZntReportInactiveUsersData& holder);
korrin::reportparams::ParamList M2AUsersRequest(const CZntReportM2AUsersData& holder);
// The client code without blanks at both ends.
korrin::reportparams::ParamList StopOrdersRequest(const CDlgReportStopOrderSelectPeriod& dialog);
korrin::reportparams::ParamList User2AuthRequest(const CDlgReportSelectUser2Auth& dialog, int user);

// The commands of the "Reports" menu that run a report kind, which the
// command switch opens with CreateReport.
std::vector<int> ReportCommands();
// The report a command runs, over the plug-in's global info and with the
// kind's holder; null for a command without a kind.
CReportInterface* CreateReport(CPluginZNT& plugin, int command);
// Lists the report, lets it fill its parameters and sends it, or removes it
// again when it asked nothing (the command switch's course).
using korrin::StartReport;
// The automatic expiry notice (its two switches: authorities,
// certificates) and the administrators-change report, started.
void StartExpiryNotice(CPluginZNT& plugin, bool authorities, bool certificates);
void StartAdminsChange(CPluginZNT& plugin);
} // namespace korrin::reports

// A report kind whose AskParams is one function over the report itself
// (Self): the dialog over the holder, the pairs appended after OK. Base
// receives and saves it.
template <class Self, class Base>
class TReportKind : public Base
{
public:
    using Ask = bool (*)(Self& report, CAlert& pairs, CZntReportData* holder);

    bool AskParams(CAlert& pairs, CZntReportData* holder) override
    {
        return m_ask != nullptr && m_ask(static_cast<Self&>(*this), pairs, holder);
    }

    HWND Owner() const { return this->MainWindow(); }

protected:
    TReportKind(CGlobalInfo* globalInfo, _REPORT_TYPE type, const std::string& name, const std::string& prefix,
                CZntReportData* holder, Ask ask)
        : Base(globalInfo, type, name, prefix, holder), m_ask(ask)
    {
    }

private:
    Ask m_ask;
};

// The kinds whose workbook comes whole with the reply.
class CZntReportKind : public TReportKind<CZntReportKind, CZntReportXLSX>
{
public:
    CZntReportKind(CGlobalInfo* globalInfo, _REPORT_TYPE type, const std::string& name, CZntReportData* holder,
                   Ask ask);
};

// The kinds whose workbook comes in pieces: positions and stop orders.
class CZntReportPartialKind : public TReportKind<CZntReportPartialKind, CZntReportPartialReceiving>
{
public:
    CZntReportPartialKind(CGlobalInfo* globalInfo, _REPORT_TYPE type, const std::string& name, CZntReportData* holder,
                          Ask ask);
    // The positions report names itself after its dialog.
    void Rename(const std::string& name);
};
