// The handlers of the command rows, each one call of the frame: the
// adapters and the macros that the parts of the rows (CommandRows<part>.cpp)
// expand.
#pragma once

#include "DependentPriceConverters.h"
#include "HandlerFrame.h"
#include "ListConverters.h"
#include "RiskConverters.h"
#include "SettleKindConverters.h"

namespace DLHandlers
{
// Each adapter: its record, the firm field, whether it changes the library
// (with the change-log line it writes), and the call of the function f over
// the record r.
#define DL_ROW_ADAPTER(Name, R, firmKey, changes, line, ...)                                                           \
    struct Name                                                                                                        \
    {                                                                                                                  \
        using Record = R;                                                                                              \
        static constexpr bool kChanges = changes;                                                                      \
        static constexpr const char* kLine = line;                                                                     \
        static const std::string& Firm(const R& r) { return r.firmKey; }                                               \
        template <class F>                                                                                             \
        static int32_t Call(F f, R& r)                                                                                 \
        {                                                                                                              \
            return __VA_ARGS__;                                                                                        \
        }                                                                                                              \
    };
#define DL_SET_ADAPTER(Name, R, firmKey, line, ...) DL_ROW_ADAPTER(Name, R, firmKey, true, line, __VA_ARGS__)
#define DL_GET_ADAPTER(Name, R, firmKey, ...) DL_ROW_ADAPTER(Name, R, firmKey, false, nullptr, __VA_ARGS__)
#include "Adapters.def"
#include "ListAdapters.def"
#undef DL_SET_ADAPTER
#undef DL_GET_ADAPTER
#undef DL_ROW_ADAPTER
} // namespace DLHandlers

#define DL_HANDLER(name) int CExecDealerAPI::MA_##name(CommandPayload& payload, std::string& firm)

#define DL_ADAPTER(name, Adapter, function)                                                                            \
    DL_HANDLER(name)                                                                                                   \
    {                                                                                                                  \
        return RunAdapter<DLHandlers::Adapter>(#name, &function, payload, firm);                                       \
    }
// The firm field and the call of a row, as the frame takes them.
#define DL_ROW_FIRM(R, firmKey)                                                                                        \
    [](const R& r) -> const std::string& { return r.firmKey; }
#define DL_ROW_CALL(R, ...)                                                                                            \
    [](R& r) -> int32_t                                                                                                \
    {                                                                                                                  \
        using namespace DLHandlers;                                                                                    \
        return __VA_ARGS__;                                                                                            \
    }
#define DL_CHANGE(name, R, firmKey, line, ...)                                                                         \
    DL_HANDLER(name)                                                                                                   \
    {                                                                                                                  \
        return RunChange<R>(#name, line, DL_ROW_FIRM(R, firmKey), DL_ROW_CALL(R, __VA_ARGS__), payload, firm);         \
    }
#define DL_GET_ROW(name, checked, R, firmKey, ...)                                                                     \
    DL_HANDLER(name)                                                                                                   \
    {                                                                                                                  \
        return RunGet<R>(checked, DL_ROW_FIRM(R, firmKey), DL_ROW_CALL(R, __VA_ARGS__), payload, firm);                \
    }
#define DL_GET(name, R, firmKey, ...) DL_GET_ROW(name, false, R, firmKey, __VA_ARGS__)
#define DL_GET_CHECKED(name, R, firmKey, ...) DL_GET_ROW(name, true, R, firmKey, __VA_ARGS__)
