// What the units of the function layer's hub calls share: FirmManager.cpp
// and the parts FirmManagerCalls<part>.cpp, each of which compiles the calls
// of one part of HubCalls.def (its HUB_CALLS_PART guards), so that no one
// unit holds them all.
#pragma once

#include "FirmManager.h"

#include "SettingTypes.h"
#include "StorageHub.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace DL
{
// The model is built from the hub's reader, so it is declared after the hub
// and destroyed before it.
struct TInfoStorage::Impl
{
    std::unique_ptr<TStorageHub> hub;
    std::unique_ptr<Storage> model;
};

// The hub's edits that the typed model takes over once the hub has accepted
// them, so that the model's templates and flags answer as the file does.
// The sets with dependent prices and the General flag of the sets of
// clients without a template are kept in step by the hub's own members.
enum class EModelFollows
{
    Nothing,
    AddedMarginTemplate,
    RemovedMarginTemplate,
    GeneralFuturesDiscount,
    TemplateFuturesDiscount,
    HighRiskLevelClients,
    UseGlobalSets,
};

// The calls the model follows, each with what it follows.
inline constexpr std::pair<std::string_view, EModelFollows> kModelFollows[] = {
    {"AddMarginTemplate", EModelFollows::AddedMarginTemplate},
    {"RemoveMarginTemplate", EModelFollows::RemovedMarginTemplate},
    {"SetFuturesDiscountFromCollateralAmountToGlobal", EModelFollows::GeneralFuturesDiscount},
    {"SetFuturesDiscountFromCollateralAmountToMarginTemplate", EModelFollows::TemplateFuturesDiscount},
    {"SetHighRiskLevelClientsToMarginTemplate", EModelFollows::HighRiskLevelClients},
    {"SetUseGlobalSetsInMarginCalculationToMarginTemplate", EModelFollows::UseGlobalSets},
};

constexpr EModelFollows ModelFollowsOf(std::string_view call)
{
    for (const auto& [name, follows] : kModelFollows)
        if (call == name)
            return follows;
    return EModelFollows::Nothing;
}

// A getter or a question ("Get", "Is"): it changes no line.
constexpr bool ReadsOnly(std::string_view call)
{
    return call.starts_with("Get") || call.starts_with("Is");
}

// The General section's lines before a call that may change them, and the
// hub told of a change once the call is done.
class TGeneralEditWatch
{
public:
    TGeneralEditWatch(TStorageHub& hub, bool readsOnly) : m_hub(hub), m_watching(!readsOnly)
    {
        if (m_watching)
            m_before = hub.GeneralLines();
    }
    void Done()
    {
        if (m_watching && m_hub.GeneralLines() != m_before)
            m_hub.GeneralEdited();
    }

private:
    TStorageHub& m_hub;
    bool m_watching;
    std::vector<std::pair<std::string, std::string>> m_before;
};

template <EModelFollows Kind>
using TFollows = std::integral_constant<EModelFollows, Kind>;

template <class... Args>
inline void FollowInModel(TFollows<EModelFollows::Nothing>, Storage*, const Args&...)
{
}

inline void FollowInModel(TFollows<EModelFollows::AddedMarginTemplate>, Storage* model, const char* name)
{
    model->AddMarginTemplateToMapOfMarginTemplates(name);
}

inline void FollowInModel(TFollows<EModelFollows::RemovedMarginTemplate>, Storage* model, const char* name)
{
    model->RemoveMarginTemplateToMapOfMarginTemplates(name);
}

inline void FollowInModel(TFollows<EModelFollows::GeneralFuturesDiscount>, Storage* model, bool value)
{
    model->SetFlagToGeneralSection(SettingTypeFlag::GeneralFuturesDiscountFromCollateralAmount, value);
}

inline void FollowInModel(TFollows<EModelFollows::TemplateFuturesDiscount>, Storage* model, const char* name,
                          bool value)
{
    model->SetFlagToMarginTemplate(name, SettingTypeFlag::TemplateFuturesDiscountFromCollateralAmount, value);
}

inline void FollowInModel(TFollows<EModelFollows::HighRiskLevelClients>, Storage* model, const char* name, bool value)
{
    model->SetFlagToMarginTemplate(name, SettingTypeFlag::HighRiskLevelClients, value);
}

inline void FollowInModel(TFollows<EModelFollows::UseGlobalSets>, Storage* model, const char* name, bool value)
{
    model->SetFlagToMarginTemplate(name, SettingTypeFlag::UseGlobalSets, value);
}

// A call of HubCalls.def run with its arguments read from text.
using THubInvoker = bool (*)(const char* firm, const std::vector<std::string>& args, int32_t& code, std::string& out,
                             std::vector<void*>* handed);
using THubInvokers = std::map<std::string, THubInvoker>;

// The parts of HubCalls.def; each part's unit adds the invokers of its calls.
inline constexpr int kHubCallParts = 7;
template <int Part>
void AddHubInvokers(THubInvokers& invokers);
} // namespace DL
