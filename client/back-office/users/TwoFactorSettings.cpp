#include "users/TwoFactorSettings.h"

#include "users/SecurityPageIds.h"
#include "users/UserCardRules.h"
#include "common/Vocabulary.h"

#include "Domain/AlertVisitors.h"
#include "Protocol/RequestVocabulary.h"

#include <algorithm>
#include <exception>

namespace korrin::card
{
namespace
{
constexpr unsigned LANGUAGE_RUSSIAN = 1049;
constexpr unsigned TEXT_NO_METHOD = 2072;
constexpr unsigned TEXT_AT_LEAST_ONE = 25478;
constexpr unsigned TEXT_RECOVERY_PARAMS = 2185;
constexpr unsigned TEXT_EMAIL = 50227;
constexpr unsigned TEXT_PHONE = 50228;
constexpr unsigned TEXT_CODE_WORD = 50229;
constexpr unsigned TEXT_NOT_SPECIFIED = 2081;
constexpr int IDC_TYPE = SecurityPageIds::IDC_2FA_TYPE;
constexpr int IDC_EDIT_PARAMS = SecurityPageIds::IDC_2FA_EDIT;

template <class Record>
bool ReadRows(bool ok, CAlert& rows, int count, std::map<int, Record>& into)
{
    into.clear();
    if (!ok)
        return true;
    try
    {
        for (int i = 0; i < count; ++i)
        {
            CAlert row;
            rows >> row;
            Record record;
            CFromAlertDomainVisitor reader(&row);
            record.Accept(&reader);
            into[record.GetUniqueKey()] = record;
        }
    }
    catch (const std::exception&)
    {
        return false;
    }
    return true;
}

bool Contains(const std::vector<int>& items, int value)
{
    return std::find(items.begin(), items.end(), value) != items.end();
}
} // namespace

bool CTwoFactorSettings::ReadProviders(bool ok, CAlert& rows, int count, int userId)
{
    ReadRows(ok, rows, count, m_providers);
    m_providersLoaded = true;
    return MergeWhenBothRead(userId);
}

bool CTwoFactorSettings::ReadUserEntries(bool ok, CAlert& rows, int count, int userId)
{
    ReadRows(ok, rows, count, m_entries);
    m_entriesLoaded = true;
    return MergeWhenBothRead(userId);
}

bool CTwoFactorSettings::MergeWhenBothRead(int userId)
{
    if (!m_providersLoaded || !m_entriesLoaded)
        return false;
    Merge(userId);
    return true;
}

void CTwoFactorSettings::Merge(int userId)
{
    m_apps.clear();
    for (const auto& [application, provider] : m_providers)
    {
        auto own = m_entries.find(application);
        if (own != m_entries.end())
        {
            m_apps[application] = own->second;
            continue;
        }
        Mivo::CInfoUser2AuthProvider entry;
        entry.UserId = userId;
        entry.Provider = provider.Provider;
        entry.Provider.AuthId = TFA_FOLLOW_PROVIDER;
        entry.Provider.AuthScenario = application >= 2 && application <= 5 ? provider.Provider.AuthScenario : 1;
        m_apps[application] = entry;
    }
    m_appsOrig = m_apps;
}

void CTwoFactorSettings::Clear()
{
    m_providers.clear();
    m_entries.clear();
    m_apps.clear();
    m_appsOrig.clear();
    m_providersLoaded = false;
    m_entriesLoaded = false;
}

Mivo::CInfoUser2AuthProvider* CTwoFactorSettings::App(int application)
{
    auto found = m_apps.find(application);
    return found != m_apps.end() ? &found->second : nullptr;
}

std::vector<int> CTwoFactorSettings::ListedApplications(bool userIsAdmin) const
{
    std::vector<int> listed;
    for (const auto& [application, entry] : m_apps)
        if (application != TFA_ADMIN_APPLICATION || userIsAdmin)
            listed.push_back(application);
    std::stable_sort(listed.begin(), listed.end(),
                     [this](int a, int b)
                     {
                         const int orderA = m_apps.at(a).Provider.Priority;
                         const int orderB = m_apps.at(b).Provider.Priority;
                         return orderA != orderB ? orderA < orderB : a < b;
                     });
    return listed;
}

Mivo::CInfoUser2AuthProvider CTwoFactorSettings::Effective(int application) const
{
    auto found = m_apps.find(application);
    if (found == m_apps.end())
        return Mivo::CInfoUser2AuthProvider();
    Mivo::CInfoUser2AuthProvider entry = found->second;
    if (entry.Provider.AuthId == TFA_FOLLOW_PROVIDER)
        if (auto provider = m_providers.find(application); provider != m_providers.end())
        {
            entry.Provider.AuthId = provider->second.Provider.AuthId;
            entry.Provider.AuthScenario = provider->second.Provider.AuthScenario;
        }
    return entry;
}

std::vector<int> CTwoFactorSettings::AllowedTypes(int application) const
{
    std::vector<int> types{TFA_NOT_USED};
    switch (application)
    {
    case 1:
        types = {TFA_NOT_USED, TFA_SECURID, TFA_MIVO, TFA_ACTIVE_DIRECTORY, TFA_RADIUS};
        break;
    case 2:
    case 5:
        types.push_back(TFA_MIVO);
        break;
    case 4:
        types.insert(types.end(), {TFA_MIVO, TFA_RADIUS});
        break;
    case 6:
        types.insert(types.end(), {TFA_MIVO, TFA_ACTIVE_DIRECTORY});
        break;
    default:
        break;
    }
    // With one application only, "not used" would switch two-factor off
    // through the back door.
    if (m_apps.size() == 1)
        types.erase(std::remove(types.begin(), types.end(), TFA_NOT_USED), types.end());
    return types;
}

TwoFactorScenarios CTwoFactorSettings::Scenarios(int application) const
{
    TwoFactorScenarios scenarios;
    switch (application)
    {
    case 1:
    case 6:
        scenarios = {{1}, 1};
        break;
    case 2:
    case 3:
        scenarios = {{2}, 2};
        break;
    case 4:
    {
        auto found = m_apps.find(application);
        scenarios = {{1, 2}, found != m_apps.end() ? found->second.Provider.AuthScenario : 0};
        break;
    }
    case 5:
    {
        auto provider = m_providers.find(application);
        scenarios = {{1, 2}, provider != m_providers.end() ? provider->second.Provider.AuthScenario : 0};
        break;
    }
    default:
        scenarios = {{1, 2}, 0};
        break;
    }
    if (!Contains(scenarios.items, scenarios.shown))
        scenarios.shown = 0;
    return scenarios;
}

bool CTwoFactorSettings::AnyMivo() const
{
    for (const auto& [application, provider] : m_providers)
        if (provider.Provider.AuthId == TFA_MIVO)
            return true;
    for (const auto& [application, entry] : m_apps)
        if (entry.Provider.AuthId == TFA_MIVO)
            return true;
    return false;
}

int CTwoFactorSettings::Check(bool userLoaded, int useFlag, const CInfoMivo2Auth& parameters, int& control,
                              std::string& text) const
{
    if (!userLoaded || useFlag != 1)
        return 1;
    bool method = false;
    for (const auto& [application, entry] : m_apps)
    {
        const int type = entry.Provider.AuthId;
        if (type >= TFA_SECURID && type <= TFA_RADIUS)
            method = true;
        else if (type == TFA_FOLLOW_PROVIDER)
            if (auto provider = m_providers.find(application);
                provider != m_providers.end() && provider->second.Provider.AuthId != TFA_NOT_USED)
                method = true;
    }
    if (!method)
    {
        control = IDC_TYPE;
        text = Text(TEXT_NO_METHOD);
        return 0;
    }
    for (const auto& [application, entry] : m_apps)
        if (entry.Provider.AuthId == TFA_MIVO && !HasTwoFactorParams(parameters))
        {
            control = IDC_EDIT_PARAMS;
            text = Text(TEXT_AT_LEAST_ONE) + " " + Text(TEXT_RECOVERY_PARAMS);
            return 0;
        }
    return 1;
}

CAlert CTwoFactorSettings::SaveAlert(int number, int userId) const
{
    CAlert rows;
    for (const auto& [application, entry] : m_apps)
        rows << AlertOf(entry);
    CAlert filterParams;
    filterParams << Pair(std::string(Mivo::CInfoUser2AuthProvider::FILTER_USERID), userId);
    CAlert data;
    data << Pair("TABLENAME", std::string(TABLE_USER_2AUTH_PROVIDERS)) << Pair("NEWROW", rows)
         << Pair("FILTER", std::string(Mivo::CInfoUser2AuthProvider::FILTER_USERID))
         << Pair("FILTERPARAMS", filterParams);
    CAlert alert;
    alert << std::string(MAIN_DATABASE) << std::string(Requests::ReplaceTable) << number << data;
    return alert;
}

std::string CTwoFactorSettings::DisplayName(const Mivo::CInfo2AuthProvider& settings, unsigned language)
{
    if (language == LANGUAGE_RUSSIAN && !settings.Description.empty())
        return settings.Description;
    if (!settings.DescriptionEng.empty())
        return settings.DescriptionEng;
    return settings.Description;
}

bool HasTwoFactorParams(const CInfoMivo2Auth& parameters)
{
    return !parameters.m_email.empty() || !parameters.m_smsPhone.empty() || !parameters.m_codeWord.empty();
}

std::string TwoFactorParamsText(const CInfoMivo2Auth& parameters)
{
    std::string text;
    const std::pair<const std::string*, unsigned> parts[] = {{&parameters.m_email, TEXT_EMAIL},
                                                             {&parameters.m_smsPhone, TEXT_PHONE},
                                                             {&parameters.m_codeWord, TEXT_CODE_WORD}};
    for (const auto& [value, id] : parts)
        if (!value->empty())
        {
            if (!text.empty())
                text += ", ";
            text += Text(id);
        }
    return text.empty() ? Text(TEXT_NOT_SPECIFIED) : text;
}
} // namespace korrin::card
