// The one frame of the command rows: what every table command's handler
// does around its one function-layer call. Included by the translation
// unit that expands the rows.
//
// Both read the request into the session's record (CommandPayload).
// A changing command:
//   1. loads its record; a payload not read whole, or a text holding a CR
//      or an LF, answers 1003 (such a text would split a line of the
//      library file and forge lines of the audit text);
//   2. answers 11 when the record's firm is not the session firm;
//   3. answers 1002 when the caller has not opened that firm's library on
//      the port;
//   4. builds its line, runs the call (a converter may refuse first with
//      its code), answers 1000 plus a code other than 0 and logs nothing;
//   5. logs the line under the session firm and answers 0.
// A getter loads its record (no check of the payload), answers 11 for
// another firm only where its row says so, 1002 when the caller has not
// opened the firm's library, 1000 plus the call's code on failure with the
// payload as it came, and otherwise writes the whole record as the reply.
//
// The dispatcher holds g_Locker while the frame runs (the function layer
// allows one call at a time); appending the line takes it once more.
// An exception other than a converter's refusal leaves the frame with
// nothing logged.
#pragma once

#include "ChangeLine.h"
#include "Converters.h"
#include "ExecDealerAPI.h"

namespace DLHandlers
{
// The answer of the call over the record: a converter's refusal answers its
// code as the call would.
template <class Call, class R>
int32_t Answer(Call& call, R& record)
{
    try
    {
        return call(record);
    }
    catch (const Refusal& refusal)
    {
        return refusal.code;
    }
}
} // namespace DLHandlers

template <class R, class Firm, class Call>
int CExecDealerAPI::RunChange(std::string_view command, std::string_view line, Firm firmOf, Call call,
                              CommandPayload& payload, const std::string& firm)
{
    R& record = payload.Record<R>();
    if (!payload.Load(record) || DLHandlers::HoldsLineBreak(record))
        return FUNCTION_LAYER + static_cast<int>(MDL_INVALID_ARGUMENT);
    const std::string& recordFirm = firmOf(record);
    if (recordFirm != firm)
        return OTHER_FIRM_OR_HOLDER;
    if (!RequestFirmOpened(recordFirm))
        return NOT_OPENED;
    std::string text = DLHandlers::RenderLine(line, record, command);
    if (const int32_t code = DLHandlers::Answer(call, record); code != MDL_OK)
        return FUNCTION_LAYER + code;
    AddChangeLogLine(firm, std::move(text));
    return OK;
}

template <class R, class Firm, class Call>
int CExecDealerAPI::RunGet(bool checked, Firm firmOf, Call call, CommandPayload& payload, const std::string& firm)
{
    R& record = payload.Record<R>();
    payload.Load(record);
    const std::string& recordFirm = firmOf(record);
    if (checked && recordFirm != firm)
        return OTHER_FIRM_OR_HOLDER;
    if (!RequestFirmOpened(recordFirm))
        return NOT_OPENED;
    if (const int32_t code = DLHandlers::Answer(call, record); code != MDL_OK)
        return FUNCTION_LAYER + code;
    payload.Reply(record);
    return OK;
}

template <class Adapter, class Function>
int CExecDealerAPI::RunAdapter(std::string_view command, Function function, CommandPayload& payload,
                               const std::string& firm)
{
    using R = typename Adapter::Record;
    auto call = [function](R& record) { return Adapter::Call(function, record); };
    if constexpr (Adapter::kChanges)
        return RunChange<R>(command, Adapter::kLine, &Adapter::Firm, call, payload, firm);
    else
        return RunGet<R>(false, &Adapter::Firm, call, payload, firm);
}
