// The two-factor part of the user card's Security page: the platform's
// providers (one per client application, "MIVO.MIVO_2AUTH_PROVIDERS", type
// 62) and the user's own entries ("MIVO.USER_2AUTH_PROVIDERS", type 63),
// merged into one entry per application that the page edits in place; the
// types and scenarios an application may take; the check before saving;
// and the ReplaceTable alert that saves the entries.
//
// The model has no window; the page (SecurityPage.h) shows it. Window
// thread only.
#pragma once

#include "velcore/records/UserRecords.h"

#include "Alert.h"
#include "Domain/CInfo2AuthProvider.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace korrin::card
{
// Authentication types of list 3830, and "follow the provider" of an entry.
enum TwoFactorType : int
{
    TFA_FOLLOW_PROVIDER = -1,
    TFA_NOT_USED = 0,
    TFA_SECURID = 1,
    TFA_MIVO = 2,
    TFA_ACTIVE_DIRECTORY = 3,
    TFA_RADIUS = 4,
};
// The application whose entry only users with administrator access see.
inline constexpr int TFA_ADMIN_APPLICATION = 6;

// The scenarios list 3831 offers for one application and the one it shows
// (0: none).
struct TwoFactorScenarios
{
    std::vector<int> items;
    int shown = 0;
};

class CTwoFactorSettings
{
public:
    using Providers = std::map<int, Mivo::CInfoMivo2AuthProvider>;
    using Entries = std::map<int, Mivo::CInfoUser2AuthProvider>;

    // A reply of type 62 / 63: the map is emptied, then filled from the
    // rows when ok. Answers whether the entries were merged (the second of
    // the two replies merges). A row that does not read ends the read with
    // what was read before it.
    bool ReadProviders(bool ok, CAlert& rows, int count, int userId);
    bool ReadUserEntries(bool ok, CAlert& rows, int count, int userId);
    // A new query of either table is under way: its data is stale.
    void ForgetProviders() { m_providersLoaded = false; }
    void ForgetUserEntries() { m_entriesLoaded = false; }
    // One entry per provider: the user's own, or a new one following the
    // provider (scenario the provider's for applications 2-5, else 1).
    void Merge(int userId);
    void Clear();

    const Providers& GetProviders() const { return m_providers; }
    const Entries& Apps() const { return m_apps; }
    const Entries& LoadedApps() const { return m_appsOrig; }
    Mivo::CInfoUser2AuthProvider* App(int application);
    bool Changed() const { return m_apps != m_appsOrig; }
    // The entries were saved: they are what the server holds now.
    void Saved() { m_appsOrig = m_apps; }

    // The applications the list shows, by order then application id; the
    // administrator application only for a user with administrator access.
    std::vector<int> ListedApplications(bool userIsAdmin) const;
    // The entry, or a copy taking type and scenario from the application's
    // provider when it follows it.
    Mivo::CInfoUser2AuthProvider Effective(int application) const;
    // The types list 3830 offers for the application, in table order.
    std::vector<int> AllowedTypes(int application) const;
    TwoFactorScenarios Scenarios(int application) const;
    // Some provider or entry uses the platform's own method.
    bool AnyMivo() const;

    // 1 when the settings may be saved; else 0 with the text and the control
    // to focus. useFlag is the user's two-factor flag.
    int Check(bool userLoaded, int useFlag, const CInfoMivo2Auth& parameters, int& control, std::string& text) const;
    // {"MIVO", "ReplaceTable", number, {TABLENAME, NEWROW, FILTER, FILTERPARAMS}}.
    CAlert SaveAlert(int number, int userId) const;

    int LastType() const { return m_lastType; }
    void SetLastType(int type) { m_lastType = type; }
    // The entry selected when the entries were last saved (user, application).
    std::pair<int, int> Selection() const { return m_selection; }
    void SetSelection(int userId, int application) { m_selection = {userId, application}; }

    // The name shown for an entry: Russian in a Russian thread when there is
    // one, else English when there is one, else Russian.
    static std::string DisplayName(const Mivo::CInfo2AuthProvider& settings, unsigned language);

private:
    // Once both replies are in, the entries merged; answers whether they were.
    bool MergeWhenBothRead(int userId);

    Providers m_providers;
    Entries m_entries;
    Entries m_apps;
    Entries m_appsOrig;
    bool m_providersLoaded = false;
    bool m_entriesLoaded = false;
    int m_lastType = TFA_NOT_USED;
    std::pair<int, int> m_selection{-1, -1};
};

// The parameters line: "e-mail, phone number, code word" as far as set, or
// "not specified"; red when two-factor is on and nothing is set.
std::string TwoFactorParamsText(const CInfoMivo2Auth& parameters);
bool HasTwoFactorParams(const CInfoMivo2Auth& parameters);
} // namespace korrin::card
