/*
 * Ties each report command to a factory and to the function that asks for the report's parameters.
 * CreateReport finds the command's row in KINDS, and the row's make function builds the report,
 * for most kinds with the data holder the plug-in keeps between runs. When the request is
 * prepared, the asking function runs the dialog and turns the choice into a ParamList appended to
 * the pairs; a cancelled dialog returns false and appends nothing. The expiry notice and the
 * administrators' change are started directly, without a row.
 */
#include "reports/ReportKinds.h"

#include "common/TypedText.h"
#include "reports/AuthorityReport.h"
#include "common/pickers/DlgSelectUserRightsAndClasses.h"
#include "reports/NewAdminsReport.h"
#include "reports/ReportParamDialogs.h"
#include "reports/ReportTrans.h"
#include "common/Vocabulary.h"

#include "windows.h"

#include <type_traits>

using korrin::reportparams::AppendParams;
using korrin::reportparams::CommonRightsRequest;
using korrin::reportparams::MessagesRequest;
using korrin::reportparams::ParamList;
using korrin::reportparams::TransStatRequest;
using namespace korrin::reports;

namespace
{
constexpr unsigned TEXT_USER_ACTIVITY = 50168;

std::string Trimmed(const std::string& text)
{
    return korrin::TrimmedOf(text, " ");
}

// Null for a null holder and for one of another type, so the callers need a single test.
template <class Holder>
Holder* As(CZntReportData* holder)
{
    return dynamic_cast<Holder*>(holder);
}

// The reports whose dialog edits the params their holder keeps (fresh ones
// without a holder); the request is made of what the dialog chose.
template <class Holder, class Dialog, auto request>
bool AskParams(CZntReportKind& report, CAlert& pairs, CZntReportData* data)
{
    auto* holder = As<Holder>(data);
    // The dialog gets the address of the params inside the holder, or null. The request below is
    // read from the dialog, so it can be made in both cases.
    Dialog dialog(report.GetGlobalInfo(), holder != nullptr ? &holder->params : nullptr);
    if (dialog.DoModal(report.Owner()) != IDOK)
        return false;
    AppendParams(pairs, request(dialog.Params()));
    return true;
}

// The request of a report whose dialog edits its holder: made of the
// holder, of the dialog, or of the dialog and the holder's user.
template <auto request, class Dialog, class Holder>
ParamList HolderRequest(const Dialog& dialog, const Holder& holder)
{
    // The branch is chosen at compile time by what the request function accepts:
    // InactiveUsersRequest takes the holder, StopOrdersRequest the dialog, and User2AuthRequest
    // the dialog with a user. The branches not taken are not instantiated, so a holder without a
    // user member, such as the inactive users' one, still compiles.
    if constexpr (std::is_invocable_v<decltype(request), const Holder&>)
        return request(holder);
    else if constexpr (std::is_invocable_v<decltype(request), const Dialog&>)
        return request(dialog);
    else
        return request(dialog, holder.user);
}

// The reports whose dialog edits their holder itself (none: no report).
template <class Holder, class Dialog, auto request, class Report = CZntReportKind>
bool AskHolder(Report& report, CAlert& pairs, CZntReportData* data)
{
    // Report is a template parameter because the function's address must match the Ask type of the
    // report class; the stop orders pass CZntReportPartialKind, the others use the default.
    auto* holder = As<Holder>(data);
    // Without its holder the dialog has nothing to edit; the false answer has the same effect as a
    // cancel, and no request is filled.
    if (holder == nullptr)
        return false;
    Dialog dialog(report.GetGlobalInfo(), holder);
    if (dialog.DoModal(report.Owner()) != IDOK)
        return false;
    AppendParams(pairs, HolderRequest<request>(dialog, *holder));
    return true;
}

bool AskUserRights(CZntReportKind& report, CAlert& pairs, CZntReportData* data)
{
    auto* holder = As<CZntReportUserRightsData>(data);
    if (holder == nullptr)
        return false;
    // The dialog works on the holder's params, while the request is made of the texts and the view
    // kind the dialog reports after OK.
    CDlgSelectUserRightsAndClasses dialog(report.GetGlobalInfo(), &holder->params);
    if (dialog.DoModal(report.Owner()) != IDOK)
        return false;
    AppendParams(pairs, korrin::reportparams::RightsPresenceRequest(dialog.RightsText(), dialog.ClassesText(),
                                                                    dialog.ViewKind()));
    return true;
}

bool AskUserActivity(CZntReportKind& report, CAlert& pairs, CZntReportData* data)
{
    auto* holder = As<CZntReportUserActivityData>(data);
    // The holder is optional here: the days come from the dialog, and the period is only handed
    // over when there is one to keep.
    CDlgSelectDatePeriod dialog(report.GetGlobalInfo(), holder != nullptr ? &holder->period : nullptr,
                                korrin::Text(TEXT_USER_ACTIVITY));
    if (dialog.DoModal(report.Owner()) != IDOK)
        return false;
    AppendParams(pairs, {{"DAYFROM", dialog.FirstDay()}, {"DAYTO", dialog.LastDay()}});
    return true;
}

bool AskProfiles(CZntReportKind& report, CAlert& pairs, CZntReportData*)
{
    CDlgSelectClientSettingsProfilesLoaded dialog(report.GetGlobalInfo());
    if (dialog.DoModal(report.Owner()) != IDOK)
        return false;
    // The dialog is built without a holder; the request is made from ProfilesReportStore(), read
    // only after OK.
    AppendParams(pairs, korrin::reportparams::ProfilesRequest(ProfilesReportStore()));
    return true;
}

bool AskLoadLimits(CZntReportPartialKind& report, CAlert& pairs, CZntReportData* data)
{
    auto* holder = As<CZntReportLoadLimitsData>(data);
    CDlgSelectLoadLimit dialog(report.GetGlobalInfo(), holder != nullptr ? &holder->params : nullptr);
    if (dialog.DoModal(report.Owner()) != IDOK)
        return false;
    const korrin::reportparams::ReportTarget target = korrin::reportparams::LoadLimitTarget(dialog.Params().kind);
    // The chosen kind decides the report's name, so the row in KINDS leaves it empty. The renaming
    // has to happen in here: PrepareParams subscribes to the pieces under m_info.m_reportName
    // right after the asking, and a later change would leave the subscription under the old name.
    report.Rename(target.reportName);
    AppendParams(pairs, korrin::reportparams::LoadLimitRequest(dialog.Params()));
    return true;
}

// One row for each command. make is a plain function pointer, so each row can name a template
// instance with its dialog and request built in, and the table can be constexpr.
struct KindRow
{
    int command;
    _REPORT_TYPE type;
    // Goes into the request as the report's name and into its files' names: "MESSAGES" gives the
    // prefix "Report_MIVO_MESSAGES".
    const char* name;
    CReportInterface* (*make)(CPluginZNT& plugin, _REPORT_TYPE type, const char* name);
};

template <class Holder, CZntReportKind::Ask ask>
CReportInterface* MakeKind(CPluginZNT& plugin, _REPORT_TYPE type, const char* name)
{
    // GetReportData returns the holder of an earlier run or makes one, so a new report object
    // starts from the values confirmed last.
    return new CZntReportKind(plugin.GetPluginGlobalInfo(), type, name, GetReportData<Holder>(plugin, type), ask);
}

template <CZntReportKind::Ask ask>
CReportInterface* MakeKindWithoutHolder(CPluginZNT& plugin, _REPORT_TYPE type, const char* name)
{
    // Fits only an asking function that can do without a holder, like AskProfiles; AskHolder and
    // AskUserRights would return false each time.
    return new CZntReportKind(plugin.GetPluginGlobalInfo(), type, name, nullptr, ask);
}

template <class Holder, CZntReportPartialKind::Ask ask>
CReportInterface* MakePartial(CPluginZNT& plugin, _REPORT_TYPE type, const char* name)
{
    // Same as MakeKind, but the workbook of this class arrives in pieces, and the asking function
    // takes a CZntReportPartialKind, which AskLoadLimits needs for Rename.
    return new CZntReportPartialKind(plugin.GetPluginGlobalInfo(), type, name, GetReportData<Holder>(plugin, type),
                                     ask);
}

// The kinds whose parameters are asked by AskParams or AskHolder.
template <class Holder, class Dialog, auto request>
CReportInterface* MakeParamsKind(CPluginZNT& plugin, _REPORT_TYPE type, const char* name)
{
    return MakeKind<Holder, &AskParams<Holder, Dialog, request>>(plugin, type, name);
}

template <class Holder, class Dialog, auto request>
CReportInterface* MakeHolderKind(CPluginZNT& plugin, _REPORT_TYPE type, const char* name)
{
    return MakeKind<Holder, &AskHolder<Holder, Dialog, request>>(plugin, type, name);
}

CReportInterface* MakeTrans(CPluginZNT& plugin, _REPORT_TYPE, const char*)
{
    // The row's type and name are not used; the 8 repeats the type in the row of command 40042,
    // and the two should stay equal.
    return new CZntReportTrans(plugin.GetPluginGlobalInfo(), GetReportData<CZntReportTransData>(plugin, 8));
}

CReportInterface* MakeExpiry(CPluginZNT& plugin, _REPORT_TYPE, const char*)
{
    // The command covers authorities and certificates together, with 0 as the second argument
    // where StartExpiryNotice passes 1.
    return new CZntAuthorityAndCertificate(plugin.GetPluginGlobalInfo(), 0, true, true);
}

// Commands must be unique, since CreateReport stops at the first match; the order of the rows
// matters only to ReportCommands. The type is what GetReportData looks the holder up by, so it has
// to agree with the number the holder's constructor sets: 5 for M2A users, 7 for stop orders, 15
// for inactive users.
constexpr KindRow KINDS[] = {
    {40022, 1, "MESSAGES", &MakeParamsKind<CZntReportMessagesData, CDlgSelectMessageType, &MessagesRequest>},
    {40029, 2, "", &MakePartial<CZntReportLoadLimitsData, &AskLoadLimits>},
    {40039, 3, "COMMON_RIGHTS",
     &MakeParamsKind<CZntReportCommonRightsData, CDlgSelectCommonRights, &CommonRightsRequest>},
    {40038, 4, "USER_RIGHTS", &MakeKind<CZntReportUserRightsData, &AskUserRights>},
    {40044, 5, "M2A_USERS", &MakeHolderKind<CZntReportM2AUsersData, CDlgReportSelectM2AUsers, &M2AUsersRequest>},
    {40040, 6, "USER_ACTIVITY", &MakeKind<CZntReportUserActivityData, &AskUserActivity>},
    {40041, 7, "STOP_ORDERS",
     &MakePartial<CZntReportStopOrdersData, &AskHolder<CZntReportStopOrdersData, CDlgReportStopOrderSelectPeriod,
                                                       &StopOrdersRequest, CZntReportPartialKind>>},
    {40042, 8, "TRANS", &MakeTrans},
    {40043, 9, "STAT_TRANS",
     &MakeParamsKind<CZntReportStatTransData, CDlgSelectTransStatReportParam, &TransStatRequest>},
    {40060, 11, "EXPIRED_USERS", &MakeExpiry},
    {40079, 12, "USER_2AUTH", &MakeHolderKind<CZntReportUser2AuthData, CDlgReportSelectUser2Auth, &User2AuthRequest>},
    {40207, 15, "INACTIVE_USERS",
     &MakeHolderKind<CZntReportInactiveUsersData, CDlgReportParamsInactiveUsers, &InactiveUsersRequest>},
    {40431, 22, "CLIENT_SETTINGS_PROFILES_LOADED", &MakeKindWithoutHolder<&AskProfiles>},
};

} // namespace

namespace korrin::reports
{
ParamList InactiveUsersRequest(const CZntReportInactiveUsersData& holder)
{
    // One pair: a holder with its initial 45 days gives INACTIVE_PERIOD 45.
    return {{"INACTIVE_PERIOD", holder.days}};
}

ParamList M2AUsersRequest(const CZntReportM2AUsersData& holder)
{
    // The holder's user goes out as it stands, the initial -1 included.
    return {{"USER", holder.user}};
}

ParamList StopOrdersRequest(const CDlgReportStopOrderSelectPeriod& dialog)
{
    // All five pairs are sent each time, with CLIENT_CODE even when the trimmed code is empty. The
    // values are the dialog's members, not the holder's.
    return {{"USER", dialog.m_user},
            {"DAYFROM", dialog.m_firstDay},
            {"DAYTO", dialog.m_lastDay},
            {"CLIENT_CODE", Trimmed(dialog.m_clientCode)},
            {"SUBTYPE", dialog.m_view}};
}

ParamList User2AuthRequest(const CDlgReportSelectUser2Auth& dialog, int user)
{
    ParamList params{{"USER", user}, {"DAYFROM", dialog.m_firstDay}, {"DAYTO", dialog.m_lastDay}};
    // A time of -1 means none was set, and its pair is left out; midnight is 0 and is still sent.
    // With a first time of 90000 and a last time of -1 the list is USER, DAYFROM, DAYTO, TIMEFROM.
    if (dialog.m_firstTime != -1)
        params.push_back({"TIMEFROM", dialog.m_firstTime});
    if (dialog.m_lastTime != -1)
        params.push_back({"TIMETO", dialog.m_lastTime});
    return params;
}

// Built from the same table CreateReport searches, so a new row is listed and can be created
// without further changes.
std::vector<int> ReportCommands()
{
    std::vector<int> commands;
    for (const KindRow& row : KINDS)
        commands.push_back(row.command);
    return commands;
}

CReportInterface* CreateReport(CPluginZNT& plugin, int command)
{
    for (const KindRow& row : KINDS)
        if (row.command == command)
            return row.make(plugin, row.type, row.name);
    // A command without a row gives null, which the caller has to expect.
    return nullptr;
}

void StartExpiryNotice(CPluginZNT& plugin, bool authorities, bool certificates)
{
    // Here the caller chooses which of the two checks run, unlike the command, which asks for
    // both.
    StartReport(plugin, new CZntAuthorityAndCertificate(plugin.GetPluginGlobalInfo(), 1, authorities, certificates));
}

void StartAdminsChange(CPluginZNT& plugin)
{
    StartReport(plugin, new NewAdminsReport(plugin.GetPluginGlobalInfo()));
}
} // namespace korrin::reports

// ------------------------------------------------------------------ kinds

CZntReportKind::CZntReportKind(CGlobalInfo* globalInfo, _REPORT_TYPE type, const std::string& name,
                               CZntReportData* holder, Ask ask)
    : TReportKind(globalInfo, type, name, FILE_PREFIX + name, holder, ask)
{
}

// An empty name keeps the prefix empty too, instead of a bare "Report_MIVO_", until Rename sets
// both.
CZntReportPartialKind::CZntReportPartialKind(CGlobalInfo* globalInfo, _REPORT_TYPE type, const std::string& name,
                                             CZntReportData* holder, Ask ask)
    : TReportKind(globalInfo, type, name, name.empty() ? std::string() : FILE_PREFIX + name, holder, ask)
{
}

// Name and prefix change together: the first is what the pieces are subscribed under, the second
// names the files. It must run before the subscription and the first piece, because
// PartSubscription keeps a copy of the name and PartFile fixes its path once.
void CZntReportPartialKind::Rename(const std::string& name)
{
    m_info.m_reportName = name;
    m_prefix = FILE_PREFIX + name;
}
