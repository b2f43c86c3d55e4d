// The report parameter records and the request parameters they turn into.
#include "common/pickers/ReportParams.h"

#include "Alert.h"

#include <type_traits>

// Turns the values chosen for a report into the key and value pairs of its request, and names the
// report and the file to go with them. The IsEmpty tests compare a record with its unset defaults,
// the request builders read a record and return a new list, and AppendParams writes such a list
// into an alert in the same order. Only the profiles record is kept between calls; everything else
// works on its arguments alone.
bool LoadLimitReportParams::IsEmpty() const
{
    return kind == 0 && user == -1 && firstDay == -1 && lastDay == -1 && firmCode.empty() && clientCode.empty() &&
           period.IsClear();
}

// The period takes no part: a record with a period set but all its numbers still -1 counts as
// empty, while the positions record also asks its period.
bool MessagesReportParams::IsEmpty() const
{
    return direction == -1 && grouping == -1 && user == -1 && firstDay == -1 && lastDay == -1;
}

ProfilesReportParams& ProfilesReportStore()
{
    // Kept for the process: the profiles report has no data holder.
    static ProfilesReportParams store;
    // Callers share this one record by reference, so a change made through it is what the next
    // caller reads.
    return store;
}

bool CommonRightsReportParams::IsEmpty() const
{
    // Empty means as constructed, not all zero: match mode 1 is the default, so mode 0 or 2 alone
    // makes the record non-empty.
    return clientCode.empty() && matchMode == 1 && firmClient == 0 && subadministrator == 0;
}

bool TransReportParams::IsEmpty() const
{
    return mode == -1 && user == -1 && orders == 0 && success == 0 && timeFromOn == 0 && timeToOn == 0 &&
           maxPrice == 0 && minPrice == 0 && orderNumber == 0 && classCodes.empty() && clientCode.empty() &&
           instrumentCode.empty();
}

namespace korrin::reportparams
{
int32_t DayNumber(const SYSTEMTIME& time)
{
    // Packs the date into decimal digits, so that numeric order is date order: 14 June 2030 gives
    // 20300000 + 600 + 14 = 20300614.
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

int32_t TimeNumber(const SYSTEMTIME& time)
{
    // Leading zeros are lost: 09:05:07 gives 90507. Midnight gives 0, a real time, which is why an
    // unset time is -1 in TransRequestInput.
    return time.wHour * 10000 + time.wMinute * 100 + time.wSecond;
}

ReportTarget LoadLimitTarget(int32_t kind)
{
    static const char* const names[] = {"LOAD_LIMITS_DEPO", "LOAD_LIMITS_MONEY", "CORR_LIMITS_DEPO",
                                        "CORR_LIMITS_MONEY"};
    // Keeps the index kind - 1 within the four names; kind 0, no choice made, ends here too.
    if (kind < 1 || kind > 4)
        return {};
    const std::string name = names[kind - 1];
    return {name, "Report_MIVO_" + name};
}

ParamList LoadLimitRequest(const LoadLimitReportParams& params)
{
    ParamList list;
    // All users is expressed by leaving the key out, not by sending -1.
    if (params.user != -1)
        list.push_back({"USER", params.user});
    list.push_back({"FIRM", params.firmCode});
    list.push_back({"TYPE", int32_t{params.kind == 2 || params.kind == 4 ? 2 : 1}});
    list.push_back({"CLIENT_CODE", params.clientCode});
    list.push_back({"DAYFROM", params.firstDay});
    list.push_back({"DAYTO", params.lastDay});
    return list;
}

ParamList MessagesRequest(const MessagesReportParams& params)
{
    ParamList list;
    if (params.user != -1)
        list.push_back({"USER", params.user});
    list.push_back({"TYPE", params.direction});
    list.push_back({"GROUP_TYPE", params.grouping});
    list.push_back({"DAYFROM", params.firstDay});
    list.push_back({"DAYTO", params.lastDay});
    return list;
}

ParamList ProfilesRequest(const ProfilesReportParams& params)
{
    // Here 0 stands for all users, so the key needs no condition.
    return {{"USER", params.user},
            {"FIRM", params.firmCode},
            {"CLIENT_CODE", params.clientCode},
            {"DAYFROM", params.firstDay},
            {"DAYTO", params.lastDay}};
}

ParamList CommonRightsRequest(const CommonRightsReportParams& params)
{
    return {{"CLIENT_CODE", params.clientCode},
            {"TYPE_CLIENT_CODE", params.matchMode},
            {"NEED_CLIENT_RIGHT", params.firmClient},
            {"NEED_SUBADMIN_RIGHT", params.subadministrator}};
}

ParamList DatePeriodRequest(const PERIOD_IN_SYSTIME& period)
{
    return {{"DAYFROM", DayNumber(period.m_start)}, {"DAYTO", DayNumber(period.m_end)}};
}

ParamList TransStatRequest(const TransStatReportParams& params)
{
    ParamList list = DatePeriodRequest(params.period);
    // Each mask keeps the bit's own value: flags 3 sends LICENSED 1 and GROUPBY 2, flags 2 sends 0
    // and 2.
    list.push_back({"LICENSED", int32_t{params.flags & TransStatReportParams::OnlyLicensed}});
    list.push_back({"GROUPBY", int32_t{params.flags & TransStatReportParams::GroupByUsers}});
    return list;
}

ParamList RightsPresenceRequest(const std::string& rightsText, const std::string& classesText, int32_t viewKind)
{
    return {{"RIGHTS", rightsText}, {"CLASSES", classesText}, {"SUBTYPE", viewKind}};
}

ParamList TransRequest(const TransRequestInput& input)
{
    const TransReportParams& params = input.params;
    ParamList list{{"DAYFROM", input.dayFrom}, {"DAYTO", input.dayTo}};
    // The test is against -1, not 0, so that a bound at midnight is still sent.
    if (input.timeFrom != -1)
        list.push_back({"TIMEFROM", input.timeFrom});
    if (input.timeTo != -1)
        list.push_back({"TIMETO", input.timeTo});
    // Only -1 drops the key; the client code choice, -2, is sent as the user.
    if (params.user != -1)
        list.push_back({"USER", params.user});
    if (!params.clientCode.empty())
        list.push_back({"CLIENT_CODE", params.clientCode});
    list.push_back({"ORDERS", params.orders});
    // A success flag left in the record from an earlier choice stays out of the request unless
    // orders are asked for.
    if (params.orders == 1)
        list.push_back({"SUCCESS", params.success});
    if (!params.classCodes.empty())
        list.push_back({"CLASSCODES", params.classCodes});
    if (!params.instrumentCode.empty())
        list.push_back({"SECCODE", params.instrumentCode});
    // Value has no unsigned alternative, so the cast selects int64_t.
    if (params.orderNumber > 0)
        list.push_back({"ORDERNUM", static_cast<int64_t>(params.orderNumber)});
    if (params.maxPrice != 0)
        list.push_back({"MAXPRICE", params.maxPrice});
    if (params.minPrice != 0)
        list.push_back({"MINPRICE", params.minPrice});
    if (input.needXml)
        list.push_back({"NEEDXML", int32_t{1}});
    return list;
}

ReportTarget TransTarget(const TransReportParams& params)
{
    const std::string name = params.orders == 1 ? "ORDERS" : "TRANS";
    return {name, "Report_MIVO_" + name};
}

void AppendParams(CAlert& parameters, const ParamList& params)
{
    for (const Param& param : params)
    {
        CAlert pair;
        pair << param.key;
        std::visit(
            [&pair](const auto& value)
            {
                using V = std::decay_t<decltype(value)>;
                // The branch is chosen at compile time for each alternative; the casts settle
                // which integer overload of the alert's operator is called.
                if constexpr (std::is_same_v<V, int32_t>)
                    pair << static_cast<int>(value);
                else if constexpr (std::is_same_v<V, int64_t>)
                    pair << static_cast<long long>(value);
                else
                    pair << value;
            },
            param.value);
        // The pair goes in only once it holds both key and value.
        parameters << pair;
    }
}
} // namespace korrin::reportparams
