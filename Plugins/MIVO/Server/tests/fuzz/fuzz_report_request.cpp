// A report request comes from a client: whatever bytes it carries, reading
// its name and parameters either yields what the reports run on or throws
// the alert's own exception (which the server answers with its error
// reply), and it never reads more than the request holds.
#include "ReportFrame.h"
#include "TransReport.h"

#include "MivoConstants.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
struct Kind
{
    const char* name;
    int permission;
    int permissionWithTransId;
};

// The names the module serves and the rights they need, read from the
// dispatch table itself.
constexpr Kind kKinds[] = {
#define REPORT_KIND(name, handler, permission, permissionWithTransId, rule) {name, permission, permissionWithTransId},
#include "ReportKinds.def"
#undef REPORT_KIND
};

void Check(bool condition, const char* what, int line)
{
    if (!condition)
    {
        std::fprintf(stderr, "fuzz_report_request.cpp:%d: %s\n", line, what);
        std::abort();
    }
}
#define Require(condition) Check((condition), #condition, __LINE__)

const Kind* FindKind(const std::string& name)
{
    for (const Kind& kind : kKinds)
        if (name == kind.name)
            return &kind;
    return nullptr;
}

// A date the reports let through binds a time stamp SQL takes.
void RequireBindable(int date)
{
    if (!TMIVODB::IsValidDate(date))
        return;
    const ReportValue value = ReportValue::Day(date);
    Require(value.time.year >= 2001 && value.time.year <= 3000);
    Require(value.time.month >= 1 && value.time.month <= 12);
    Require(value.time.day <= 31);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CAlert alert(data, static_cast<unsigned>(size));
    try
    {
        const ReportAsk ask = ReadReportAsk(alert);
        Require(ask.name.size() <= size);
        // An empty list is the empty image of four bytes.
        Require(ask.params.get_size() <= std::max<std::size_t>(size, 4));

        // Every entry of the list takes at least its own header and name.
        std::size_t entries = 0;
        bool withTransId = false;
        WalkReportParams(ask.params,
                         [&](const std::string& name, CAlert&)
                         {
                             ++entries;
                             Require(name.size() <= size);
                             withTransId = withTransId || name == REPORT_PARAM_TRANS_ID;
                         });
        Require(entries * 5 <= size);

        const int permission = ReportPermission(ask.name, ask.params);
        if (const Kind* kind = FindKind(ask.name))
            Require(permission ==
                    (withTransId && kind->permissionWithTransId != 0 ? kind->permissionWithTransId : kind->permission));
        else
            Require(permission == -1);

        SYSTEMTIME time;
        std::memset(&time, 0xA5, sizeof time);
        if (ReportTimeOf(ask.params, time))
            Require(time.wDayOfWeek == 0 && time.wMilliseconds == 0);
        else
            Require(time.wDayOfWeek == 0xA5A5 && time.wYear == 0xA5A5);

        const TransParams trans = ReadTransParams(ask.name, ask.params);
        if (ask.name == REPORT_TYPE_NAME_ORDERS)
            Require(trans.orders == 1);
        for (const std::string* text : {&trans.clientCode, &trans.classCodes, &trans.secCode, &trans.userLogin})
            Require(text->size() <= size);
        RequireBindable(trans.dayFrom);
        RequireBindable(trans.dayTo);
    }
    catch (const CAlertException& e)
    {
        // The server's error reply carries the alert's text.
        Require(e.what() != nullptr && *e.what() != '\0');
    }
    return 0;
}
