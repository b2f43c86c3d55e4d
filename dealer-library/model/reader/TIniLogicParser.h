// Which section applies to a client: the client template chosen by
// leverage or template identifier, the client's own section, the template
// whose client list names the client, and the longest (or shortest)
// client-code prefix section. Each answer is searched for once per client
// code and remembered; the maps fill on first use and are never cleared, so
// an owner whose sections change in a way that matters builds a new object.
// The lookups are const but fill the maps: one thread at a time, together
// with the reader it searches, which must outlive it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "TIniParser.h"

namespace DL
{
// One entry per client of a template's client list.
struct TClientTemplateNames
{
    std::string clientCode;
    std::string templateName;
};

// A "OrderMaxValue" item: hundredths of the written amount (-100 when no
// number was given) and the currency.
struct TMaxOrderValue
{
    double m_amount = -100;
    std::string m_currency;
};
} // namespace DL

// The remembered answers of one client; "DEFAULT" marks a lookup not made.
struct TLogicFindResults
{
    std::string reserved = "DEFAULT";
    std::string templateSection = "DEFAULT";
    std::string personalSection = "DEFAULT";
    std::string prefixSection = "DEFAULT";
};

class TIniLogicParser
{
public:
    explicit TIniLogicParser(TIniParser& reader);

    // "cl" + template name + "_Client_Template" of the template listing
    // exactly this leverage (scaled to hundredths).
    bool GetClientTemplateSectionNameByLeverage(double leverage, std::string* out) const;
    bool GetClientTemplateSectionNameByTemplateID(uint16_t id, std::string* out) const;
    std::string PersonalClientSection(const std::string& client, const std::string& prefix,
                                      const std::string& suffix) const;
    std::string TemplateClientSectionEx(const std::string& client, const std::string& prefix,
                                        const std::string& suffix) const;
    std::string TemplateClientSection(const std::string& client, const std::string& prefix,
                                      const std::string& suffix) const;
    // Mode 1: the longest matching code prefix; mode 2: the shortest.
    std::string PrefixClientSection(const std::string& client, const std::string& prefix, const std::string& suffix,
                                    int mode) const;
    std::string TemplateClientSectionByLeverage(const std::string& client, std::string& prefix, std::string& suffix,
                                                int32_t scaledLeverage) const;
    std::string TemplateRestrictionSectionByLeverage(int32_t scaledLeverage, const std::string& prefix,
                                                     const std::string& suffix) const;
    std::vector<DL::TClientTemplateNames> GetClientTemplateNames(std::string prefix, std::string suffix) const;
    void ParseOrderMaxValueItem(DL::TMaxOrderValue& value, const std::string& text) const;
    // Forgets the template section found for the client, after a client
    // list that names or named it was edited; its other answers stay.
    void ForgetTemplateSection(const std::string& client);

private:
    TLogicFindResults& results(const std::string& client) const;
    std::string sectionByLeverage(std::map<int32_t, std::string>& byLeverage, int32_t scaledLeverage,
                                  const std::string& prefix, const std::string& suffix) const;
    std::string templateSectionName(const std::string& templateName) const;

    TIniParser& m_reader;
    mutable std::map<std::string, TLogicFindResults> m_results;
    mutable std::map<int32_t, std::string> m_clientTemplatesByLeverage;
    mutable std::map<int32_t, std::string> m_restrictionTemplatesByLeverage;
};
