// The commission settings of clients: one record per section parsed from
// its commission keys (commission type, class rates, REPO rates, minimum
// order quantities), the global record from the "General" and "Commission"
// sections, and the cache that finds the section that applies to a client.
// Like every settings cache it takes no lock and its const lookups fill
// maps: one thread at a time, together with the reader it was built over
// and the hub it asks, which both outlive it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "HubServices.h"
#include "IniSettingCache.h"
#include "StorageTypes.h"
#include "TIniLogicParser.h"
#include "TIniParser.h"
#include "TIniSettingCacheRepo.h"
#include "VolumeBasedCommission.h"

namespace DL
{
// The REPO broker rate of one REPO term.
struct TREPOScalePair
{
    int32_t term = 0;
    double rate = 0;

    // By term alone: a scale holds one rate per term.
    bool operator<(const TREPOScalePair& other) const { return term < other.term; }
};

using TCommREPOScale = std::set<TREPOScalePair>;

// The commission settings of one section. Rates marked x100 hold the
// written number times 100. The scale fields and the two "inherited" and
// "exists" flags are filled by the hub's client queries, not by parsing.
struct TClientCommSettings
{
    // 1 fixed, 2 scale, 3 trade, 4 trade with maximum, 5 one security,
    // 6 trade lot, 7 trade with one-security maximum.
    int32_t m_commissionType = 0;
    bool m_hasClassCommissions = false;
    std::string m_tpName;
    std::string m_scaleBoard;
    bool m_commScaleJump = false;
    TCommScale m_commScale;
    bool m_ignoreUserCommission = false;
    bool m_roundScaleCommissionOnDayValue = false;
    bool m_commissionFlag = false;
    bool m_repoBrokerCommissionInherited = false;
    bool m_tpScaleSectionExists = false;
    double m_brokerCommission = 0;
    double m_repoBrokerCommission = 0;
    TRepoPerDayCommissionStorage m_repoPerDayCommission;
    TRepoScaleCommissionStorage m_repoScaleCommission;
    // x100
    double m_tradeCommission = 0;
    double m_oneSecCommission = 0;
    double m_tradeLotCommission = 0;
    TBoardComm m_boardComm;
    TCommREPOScale m_repoBrokerByTerm;
    // Class code to quantity; -1 for a key written without a value.
    std::map<std::string, int32_t> m_minOrderQuantities;
    // The hub's setting that applies to the section (not owned); null until
    // a client lookup reaches the record.
    const std::set<TVolumeBasedCommission>* m_volumeBasedCommission = nullptr;
};

// The client commission settings of one library. Records handed out stay
// valid while the cache lives; the global one is changed in place only by
// SetCommScaleJump, and no record is parsed again after an edit of the
// text: an edit the records must follow (one of the General lines) retires
// the whole cache, kept alive by the client contexts holding its records
// for as long as they hold them, and the next request parses a new one.
class TCacheOfClientSettings : public AIniSettingCacheMaster<TClientCommSettings>
{
public:
    // Upper-case section name to its record.
    using TParsedSections = std::map<std::string, std::unique_ptr<TClientCommSettings>>;

    // Parses the global record at once.
    TCacheOfClientSettings(TIniParser* reader, IHubServices* hub);
    ~TCacheOfClientSettings() override;

    // A new record from the current "General" and "Commission" sections.
    std::unique_ptr<TClientCommSettings> ParseGlobalSettings() const;
    // The record of a section (name in any case), parsed on the first call
    // for it; never null: a missing section gives a record of defaults.
    TClientCommSettings* ParseSettingsFromSection(const std::string& sectionName) const;
    // The hub's setting for the library (kind 0), a client or prefix (1) or
    // a template (2) of that name; the shared empty set when there is none.
    const std::set<TVolumeBasedCommission>* GetEffectiveVolumeBasedCommission(ESettingsType kind,
                                                                              const std::string& name) const;
    void SetCommScaleJump(bool on) { m_globalSettings->m_commScaleJump = on; }
    // The record that applies to a request; a client's own is kept under
    // the request's key.
    TClientCommSettings* GetIniSetting(const TIniCacheItemID& request) { return FindOrParse(request); }
    const TParsedSections& GetParsedSections() const { return m_parsedSections; }

    // Adds the entries of one "VolumeBasedCommission_" section to setting;
    // an entry that does not read, or that the setting refuses, is passed
    // over.
    static void ParseSectionVolumeBasedCommission(const TSettingsSection& section, TVolumeBasedCommission* setting);

protected:
    std::pair<TClientCommSettings*, EParsedRecordKind> ParseSettingsForClient(
        const TIniCacheItemID& request) const override;

private:
    // One key (upper case) of the global "Commission" section or of a
    // client or template section.
    void parseKey(TClientCommSettings& record, const std::string& key, const std::string& value, bool global) const;
    // The record of a found section with the setting of its owner.
    TClientCommSettings* recordOf(const std::string& section, ESettingsType kind, const std::string& owner) const;

    std::unique_ptr<TIniLogicParser> m_logicParser;
    std::unique_ptr<TClientCommSettings> m_globalSettings;
    mutable TParsedSections m_parsedSections;
    // Client templates by client, built on the first client lookup.
    mutable std::unique_ptr<std::unordered_map<std::string, std::string>> m_templateByClient;
};
} // namespace DL
