/*
 * Reads, indexes, checks and writes back four kinds of trading restriction: prohibited
 * counterparties, REPO terms, largest values and latest settle dates. ReadLine turns one key and
 * value into a setting or refuses the line. BuildIndex gathers the codes of m_list into sorted
 * vectors and keys the index by positions in them; CheckRestriction turns its arguments into such
 * positions and looks up the combinations, with "<ALL>" as a wildcard. Positions mean something
 * only for the vectors they were taken from, so vectors and index have to be rebuilt together when
 * m_list changes. Writing works from m_list and LineKeys, not from the index.
 */
#include "RestrictionStorages.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <initializer_list>

#include "CodeLists.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TIniParser.h"
#include "Tolerance.h"

namespace DL
{
namespace
{
using P = TIniParser;

const std::string& word(P::EIniParamCodeNum code)
{
    return P::GetIniParamCode(code);
}

const std::string& ALL()
{
    return word(P::ipcALL);
}

// The instruments a prohibition holds: "<ALL>" where it names none.
const std::set<std::string>& instrumentsOf(const TProhibitedCPAndSettlementCurrency& setting)
{
    // Built once and kept for the life of the program, so a reference can be returned in both
    // cases. The setting itself keeps its empty set and is written back with an empty value.
    static const std::set<std::string> all{ALL()};
    return setting.instruments.empty() ? all : setting.instruments;
}

// The markers found in the upper-cased key, in order: each found and each
// starting at or after the end of the one before. begins/ends receive where
// each marker starts and ends.
bool findMarkers(const std::string& upperKey, std::initializer_list<std::string> markers, std::vector<size_t>& begins,
                 std::vector<size_t>& ends)
{
    size_t previousEnd = 0;
    for (const std::string& marker : markers)
    {
        // The search covers the whole key, so the first occurrence counts; if that lies before the
        // end of the previous marker, the key is refused.
        const size_t at = upperKey.find(marker);
        if (at == std::string::npos || at < previousEnd)
        {
            return false;
        }
        // Both vectors grow in step, so index i means the same marker in each. After a refusal
        // they may hold the markers found so far, and the callers then return without using them.
        begins.push_back(at);
        previousEnd = at + marker.size();
        ends.push_back(previousEnd);
    }
    return true;
}

std::string upper(P::EIniParamCodeNum code)
{
    return P::GetIniParamCodeUp(code);
}

// The marker without its leading underscore, for keys that begin with it.
std::string leading(P::EIniParamCodeNum code)
{
    return upper(code).substr(1);
}

std::string trimmedPart(const std::string& key, size_t from, size_t to)
{
    // The position from must not lie past the end of the key, or substr throws; the order that
    // findMarkers enforces also keeps to from falling below from.
    return std::string(Trim(std::string_view(key).substr(from, to - from)));
}

std::set<std::string> codeList(const std::string& text)
{
    // A set keeps each code once and in byte order, so the order in which a line lists its classes
    // has no effect on the key written later.
    std::set<std::string> codes;
    ParseRowWithDelimsToListRows(&codes, text, ",");
    return codes;
}

std::string joined(const std::set<std::string>& codes)
{
    std::string text;
    GetRowWithDelimsFromListRows(text, codes.begin(), codes.end(), ",");
    return text;
}

// A whole number: white space, a sign, digits; the rest ignored. False when
// there is no number or it leaves the 32-bit range.
bool wholeNumber(const std::string& text, int32_t& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol reports overflow through errno and does not clear it on success, so a value left by
    // an earlier call would be mistaken for a failure.
    errno = 0;
    const long number = std::strtol(begin, &end, 10);
    // Where long has 64 bits, 3000000000 raises no ERANGE, hence the separate 32-bit test. An end
    // still at begin means no digits were read.
    if (end == begin || errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
    {
        return false;
    }
    value = static_cast<int32_t>(number);
    return true;
}

// The argument's own position (when present), then the one of "<ALL>".
std::vector<int64_t> candidates(const std::string& value, const std::vector<std::string>& vector, int64_t all)
{
    // An empty result means that no setting holds the code or "<ALL>" in this dimension, so
    // nothing can match.
    std::vector<int64_t> found;
    const int64_t own = GetVectorElemIndex(value, vector);
    if (own >= 0)
    {
        found.push_back(own);
    }
    // When the argument is itself "<ALL>", both positions are the same and a second entry would
    // only repeat the look-ups.
    if (all >= 0 && all != own)
    {
        found.push_back(all);
    }
    return found;
}

// The candidates of the four dimensions, each argument's own position, then
// the one of "<ALL>".
std::array<std::vector<int64_t>, 4> candidates4(const std::array<const std::string*, 4>& arguments,
                                                const std::array<std::vector<std::string>, 4>& values,
                                                const std::array<int64_t, 4>& all)
{
    std::array<std::vector<int64_t>, 4> options;
    for (size_t i = 0; i < 4; ++i)
    {
        options[i] = candidates(*arguments[i], values[i], all[i]);
    }
    return options;
}

// Whether hit answers true for any combination of the candidates, the
// first dimension outermost; the first such combination stops the search.
template <class Hit>
bool anyCombination(const std::array<std::vector<int64_t>, 4>& options, Hit hit)
{
    // The last dimension varies fastest, so own codes come first: (own, own, own, own), then (own,
    // own, own, all). Two candidates in each dimension mean at most 16 look-ups, and one dimension
    // without candidates means none and the answer false.
    for (int64_t a : options[0])
        for (int64_t b : options[1])
            for (int64_t c : options[2])
                for (int64_t d : options[3])
                {
                    if (hit(std::array<int64_t, 4>{a, b, c, d}))
                    {
                        return true;
                    }
                }
    return false;
}

template <size_t N>
void recordAll(const std::array<std::vector<std::string>, N>& values, std::array<int64_t, N>& all)
{
    for (size_t i = 0; i < N; ++i)
    {
        // Gives -1 where no setting uses "<ALL>", which candidates skips. The look-up is a binary
        // search, so the codes must be sorted before this runs.
        all[i] = GetVectorElemIndex(ALL(), values[i]);
    }
}

std::string prefixOf(bool withPrefix, bool soft, P::EIniParamCodeNum setting)
{
    // The soft word appears only in front of a setting's name; without a prefix the soft flag has
    // no effect.
    return withPrefix ? (soft ? word(P::ipcSoft_) : std::string()) + word(setting) : std::string();
}

// The sides of a check: any side first, then the given one.
std::vector<ESide> sideCandidates(ESide side)
{
    // A side of esBoth is listed once, as the pair would repeat the same look-up.
    return side == esBoth ? std::vector<ESide>{esBoth} : std::vector<ESide>{esBoth, side};
}

// The codes of a dimension are gathered from every setting, then sorted
// and each kept once: the positions the index is built over. They are
// gathered anew at each build; a code that no setting holds any more has
// no entry in the index either, so leaving it out changes no answer.
void gatherCode(std::vector<std::string>& into, const std::string& code)
{
    // Settings in order repeat their codes in runs: one of a run is kept.
    if (into.empty() || into.back() != code)
    {
        into.push_back(code);
    }
}

template <class Codes>
void gatherCodes(std::vector<std::string>& into, const Codes& codes)
{
    for (const std::string& code : codes)
    {
        gatherCode(into, code);
    }
}

void sortCodes(std::vector<std::string>& codes)
{
    std::sort(codes.begin(), codes.end());
    // unique drops only equal neighbours, so it depends on the sort just before it.
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
}

template <size_t N>
void sortCodes(std::array<std::vector<std::string>, N>& dimensions)
{
    for (std::vector<std::string>& codes : dimensions)
    {
        sortCodes(codes);
    }
}

template <size_t N>
void clearCodes(std::array<std::vector<std::string>, N>& dimensions)
{
    for (std::vector<std::string>& codes : dimensions)
    {
        // clear leaves the capacity in place, so a rebuild can reuse the memory of the last one.
        codes.clear();
    }
}
} // namespace

int64_t GetVectorElemIndex(const std::string& value, const std::vector<std::string>& vector)
{
    // lower_bound answers the first element not below the value, which need not be the value
    // itself. In {"A", "C"}, "B" lands on "C" and gives -1, while "C" gives 1. An unsorted vector
    // would make codes that are present look missing.
    const auto it = std::lower_bound(vector.begin(), vector.end(), value);
    return it == vector.end() || *it != value ? -1 : it - vector.begin();
}

void SpellKeysApart(std::vector<std::string>& keys, size_t first, size_t end)
{
    // The range takes in first and leaves out end, and end must not be below first, since the
    // unsigned difference would wrap to a huge count.
    const size_t count = end - first;
    for (size_t place = 0; count > 1 && place < count; ++place)
    {
        std::string& key = keys[first + place];
        // Every written key begins with a marker word and its underscore.
        const size_t at = key.find('_') + 1;
        // More blanks put a key before those with fewer, unless the code
        // begins with a byte below the blank (a control character).
        const bool blankBefore = at >= key.size() || static_cast<unsigned char>(key[at]) > ' ';
        // Three equal keys whose code begins with X get 2, 1 and 0 blanks after the underscore:
        // they become distinct and, in byte order, keep their places. A code beginning with a
        // control character gets 0, 1 and 2 instead, because that byte sorts before the blank.
        key.insert(at, blankBefore ? count - 1 - place : place, ' ');
    }
}

// ---- Counterparties prohibited with a settlement currency ----

auto TProhibitedCPAndSettlementCurrencyStorage::ReadLine(const std::string& key, const std::string& value) const
    -> std::optional<TEntry>
{
    std::vector<size_t> begins, ends;
    // Markers are sought in an upper-cased copy, while the parts are cut from the original key.
    // Markers thus match in any case and the codes keep their spelling; this relies on both texts
    // having the same length.
    if (!findMarkers(StrUpper(key), {upper(P::ipcCP_), upper(P::ipc_SettlementCurrency_), upper(P::ipc_ClassList_)},
                     begins, ends))
    {
        return std::nullopt;
    }
    TProhibitedCPAndSettlementCurrency setting;
    // Each part lies between the end of its own marker and the beginning of the next one; the last
    // part runs to the end of the key.
    setting.counterparty = trimmedPart(key, ends[0], begins[1]);
    setting.currency = trimmedPart(key, ends[1], begins[2]);
    const std::string classText = key.substr(ends[2]);
    if (setting.counterparty.empty() || setting.currency.empty() || classText.empty())
    {
        return std::nullopt;
    }
    setting.classes = codeList(classText);
    // The value is not checked: a setting left without instruments is valid and is indexed under
    // "<ALL>" through instrumentsOf.
    setting.instruments = codeList(value);
    return setting;
}

void TProhibitedCPAndSettlementCurrencyStorage::BuildIndex()
{
    // The build takes two passes because a position is final only after all codes have been
    // gathered and sorted.
    clearCodes(m_values);
    for (const auto& s : m_list)
    {
        gatherCode(m_values[0], s.counterparty);
        gatherCode(m_values[1], s.currency);
        gatherCodes(m_values[2], s.classes);
        gatherCodes(m_values[3], instrumentsOf(s));
    }
    sortCodes(m_values);
    recordAll(m_values, m_all);
    m_index.clear();
    for (const auto& s : m_list)
    {
        const int64_t cp = GetVectorElemIndex(s.counterparty, m_values[0]);
        const int64_t currency = GetVectorElemIndex(s.currency, m_values[1]);
        // Keeps -1, the answer for a code not found, from becoming part of an index key.
        if (cp < 0 || currency < 0)
        {
            continue;
        }
        for (const std::string& classCode : s.classes)
        {
            const int64_t cls = GetVectorElemIndex(classCode, m_values[2]);
            for (const std::string& code : instrumentsOf(s))
            {
                const int64_t instrument = GetVectorElemIndex(code, m_values[3]);
                if (cls >= 0 && instrument >= 0)
                {
                    // A setting spreads into one entry for each pair of class and instrument: two
                    // classes and three instruments give six. A setting without classes adds none
                    // and so never restricts anything.
                    m_index.insert({cp, currency, cls, instrument});
                }
            }
        }
    }
}

bool TProhibitedCPAndSettlementCurrencyStorage::CheckRestriction(const std::string& counterparty,
                                                                 const std::string& currency,
                                                                 const std::string& classCode,
                                                                 const std::string& instrument) const
{
    // An empty argument answers "not restricted"; it is not treated as "<ALL>".
    if (m_index.empty() || counterparty.empty() || currency.empty() || classCode.empty() || instrument.empty())
    {
        return false;
    }
    // Take one setting for counterparty C1 and currency USD with class "<ALL>" and no instruments.
    // A check of C1, USD, class K1 and instrument I1 finds no position for K1 or I1, falls back to
    // "<ALL>" in both dimensions and hits on its single look-up.
    return anyCombination(candidates4({&counterparty, &currency, &classCode, &instrument}, m_values, m_all),
                          [this](const std::array<int64_t, 4>& key) { return m_index.count(key) != 0; });
}

std::string TProhibitedCPAndSettlementCurrencyStorage::WrittenKey(const TEntry& s) const
{
    // Markers go out in the order in which ReadLine looks for them; changing one side alone would
    // make written lines unreadable.
    return word(P::ipcCP_) + s.counterparty + word(P::ipc_SettlementCurrency_) + s.currency + word(P::ipc_ClassList_) +
           joined(s.classes);
}

void TProhibitedCPAndSettlementCurrencyStorage::MakeSettingsString(std::string* out, bool withPrefix, bool soft) const
{
    // The iterator advances once per setting and is not tested against the end, so LineKeys has to
    // give one key for each setting, in the order of m_list.
    const std::vector<std::string> keys = LineKeys();
    auto key = keys.begin();
    for (const auto& s : m_list)
    {
        *out += prefixOf(withPrefix, soft, P::ipcProhibitedCPAndSettlementCurrency_) + *key++ + "=" +
                joined(s.instruments) + "\n";
    }
}

// ---- REPO with a counterparty restricted by term ----

auto TRestrictREPOWithCPBasedOnTermStorage::ReadLine(const std::string& key, const std::string& value) const
    -> std::optional<TEntry>
{
    std::vector<size_t> begins, ends;
    if (!findMarkers(StrUpper(key),
                     {upper(P::ipcCP_), upper(P::ipc_SettlementCurrency_), upper(P::ipc_FaceValueCurrency_),
                      upper(P::ipc_ClassList_)},
                     begins, ends))
    {
        return std::nullopt;
    }
    TRestrictREPOWithCPBasedOnTerm setting;
    setting.counterparty = trimmedPart(key, ends[0], begins[1]);
    setting.currency = trimmedPart(key, ends[1], begins[2]);
    setting.faceValueCurrency = trimmedPart(key, ends[2], begins[3]);
    const std::string classText = key.substr(ends[3]);
    if (setting.counterparty.empty() || setting.currency.empty() || setting.faceValueCurrency.empty() ||
        classText.empty())
    {
        return std::nullopt;
    }
    // An empty value is accepted and leaves maxTerm as the new setting had it.
    if (!value.empty())
    {
        int32_t term = 0;
        // The range is tested on 32 bits before the narrowing: 40000 cast to int16_t would come
        // out as -25536.
        if (!wholeNumber(value, term) || term < 0 || term > INT16_MAX)
        {
            return std::nullopt;
        }
        setting.maxTerm = static_cast<int16_t>(term);
    }
    setting.classes = codeList(classText);
    return setting;
}

void TRestrictREPOWithCPBasedOnTermStorage::BuildIndex()
{
    clearCodes(m_values);
    for (const auto& s : m_list)
    {
        gatherCode(m_values[0], s.counterparty);
        gatherCode(m_values[1], s.currency);
        gatherCode(m_values[2], s.faceValueCurrency);
        gatherCodes(m_values[3], s.classes);
    }
    sortCodes(m_values);
    recordAll(m_values, m_all);
    m_index.clear();
    for (const auto& s : m_list)
    {
        const int64_t cp = GetVectorElemIndex(s.counterparty, m_values[0]);
        const int64_t currency = GetVectorElemIndex(s.currency, m_values[1]);
        const int64_t faceValue = GetVectorElemIndex(s.faceValueCurrency, m_values[2]);
        for (const std::string& classCode : s.classes)
        {
            const int64_t cls = GetVectorElemIndex(classCode, m_values[3]);
            if (cp >= 0 && currency >= 0 && faceValue >= 0 && cls >= 0)
            {
                // When two settings cover the same combination, the later one in m_list overwrites
                // the term of the earlier.
                m_index[{cp, currency, faceValue, cls}] = s.maxTerm;
            }
        }
    }
}

bool TRestrictREPOWithCPBasedOnTermStorage::CheckRestriction(const std::string& counterparty,
                                                             const std::string& currency,
                                                             const std::string& faceValueCurrency,
                                                             const std::string& classCode, int16_t term,
                                                             int16_t* maxTerm) const
{
    // A null maxTerm or a negative term also answers false, so the search below can write through
    // the pointer unchecked.
    if (m_index.empty() || counterparty.empty() || currency.empty() || faceValueCurrency.empty() || classCode.empty() ||
        maxTerm == nullptr || term < 0)
    {
        return false;
    }
    // The first combination that prohibits the term decides, so maxTerm receives that setting's
    // limit, which need not be the lowest one that applies.
    return anyCombination(candidates4({&counterparty, &currency, &faceValueCurrency, &classCode}, m_values, m_all),
                          [this, term, maxTerm](const std::array<int64_t, 4>& key)
                          {
                              const auto it = m_index.find(key);
                              // A term equal to the limit passes. A limit that is not exceeded
                              // does not end the search: with 30 for the own codes and 7 under
                              // "<ALL>", a term of 10 passes the first and is stopped by the
                              // second, and maxTerm becomes 7. A negative stored limit lies below
                              // each accepted term and so prohibits them all.
                              if (it == m_index.end() || it->second >= term)
                              {
                                  return false;
                              }
                              *maxTerm = it->second;
                              return true;
                          });
}

std::string TRestrictREPOWithCPBasedOnTermStorage::WrittenKey(const TEntry& s) const
{
    return word(P::ipcCP_) + s.counterparty + word(P::ipc_SettlementCurrency_) + s.currency +
           word(P::ipc_FaceValueCurrency_) + s.faceValueCurrency + word(P::ipc_ClassList_) + joined(s.classes);
}

void TRestrictREPOWithCPBasedOnTermStorage::MakeSettingsString(std::string* out, bool withPrefix, bool soft) const
{
    const std::vector<std::string> keys = LineKeys();
    auto key = keys.begin();
    // A limit of 0 is written as "0" and only a negative one as an empty value, which keeps the
    // two apart when the line is read again.
    for (const auto& s : m_list)
    {
        *out += prefixOf(withPrefix, soft, P::ipcRestrictREPOWithCPBasedOnTerm_) + *key++ + "=" +
                (s.maxTerm >= 0 ? IntToString(s.maxTerm) : std::string()) + "\n";
    }
}

// ---- Largest value in a settlement currency ----

auto TRestrictMaxValueForSettlementCurrencyStorage::ReadLine(const std::string& key, const std::string& value) const
    -> std::optional<TEntry>
{
    std::vector<size_t> begins, ends;
    if (!findMarkers(StrUpper(key),
                     {leading(P::ipc_SettlementCurrency_), upper(P::ipc_ClassList_), upper(P::ipc_Side_)}, begins,
                     ends))
    {
        return std::nullopt;
    }
    TRestrictMaxValueForSettlementCurrency setting;
    setting.currency = trimmedPart(key, ends[0], begins[1]);
    const std::string classText = key.substr(ends[1], begins[2] - ends[1]);
    const std::string sideText = trimmedPart(key, ends[2], key.size());
    if (setting.currency.empty() || classText.empty() || sideText.empty())
    {
        return std::nullopt;
    }
    // Side texts are compared in the key's own case, unlike the markers. Anything but the buy
    // text, the sell text or "<ALL>" refuses the line, and "<ALL>" leaves the side as the new
    // setting had it.
    if (sideText == EnumSideToStr(esBuy))
    {
        setting.side = esBuy;
    }
    else if (sideText == EnumSideToStr(esSell))
    {
        setting.side = esSell;
    }
    else if (sideText != ALL())
    {
        return std::nullopt;
    }
    if (!value.empty())
    {
        setting.maxValue = StrToDouble(value.c_str());
        // The test has a tolerance: -1 refuses the line, while a value less than 1e-7 below zero
        // is accepted.
        if (MIsLTZero(setting.maxValue))
        {
            return std::nullopt;
        }
    }
    setting.classes = codeList(classText);
    return setting;
}

void TRestrictMaxValueForSettlementCurrencyStorage::BuildIndex()
{
    clearCodes(m_values);
    for (const auto& s : m_list)
    {
        gatherCode(m_values[0], s.currency);
        gatherCodes(m_values[1], s.classes);
    }
    sortCodes(m_values);
    // Only the classes have a wildcard. "<ALL>" written as a currency is an ordinary code here and
    // matches only itself.
    m_allClasses = GetVectorElemIndex(ALL(), m_values[1]);
    m_index.clear();
    for (const auto& s : m_list)
    {
        const int64_t currency = GetVectorElemIndex(s.currency, m_values[0]);
        for (const std::string& classCode : s.classes)
        {
            const int64_t cls = GetVectorElemIndex(classCode, m_values[1]);
            if (currency >= 0 && cls >= 0)
            {
                // The side goes into the key as the enum value, since it needs no position. As
                // with the REPO terms, a later setting replaces an earlier one for the same key.
                m_index[{currency, cls, s.side}] = s.maxValue;
            }
        }
    }
}

bool TRestrictMaxValueForSettlementCurrencyStorage::CheckRestriction(const std::string& currency,
                                                                     const std::string& classCode, ESide side,
                                                                     double value, double* max) const
{
    if (m_index.empty() || currency.empty() || classCode.empty() || side == esUndefined || MIsLTZero(value) ||
        max == nullptr)
    {
        return false;
    }
    const int64_t cur = GetVectorElemIndex(currency, m_values[0]);
    // The currency has no "<ALL>" to fall back on, so an unknown one ends the check at once.
    if (cur < 0)
    {
        return false;
    }
    // The own class is tried before "<ALL>", but within each class the entry for any side comes
    // before the one for the given side. If both are exceeded, max receives the any-side limit.
    for (int64_t cls : candidates(classCode, m_values[1], m_allClasses))
    {
        for (ESide s : sideCandidates(side))
        {
            const auto it = m_index.find({cur, cls, s});
            // The comparison has a tolerance: against a maximum of 100, a value of 100.00000005
            // passes and 100.01 is prohibited. An entry that is not exceeded lets the search go on
            // to the remaining ones.
            if (it != m_index.end() && MIsLT(it->second, value))
            {
                *max = it->second;
                return true;
            }
        }
    }
    return false;
}

std::string TRestrictMaxValueForSettlementCurrencyStorage::WrittenKey(const TEntry& s) const
{
    // esBoth is spelled "<ALL>", the one text besides buy and sell that ReadLine accepts for a
    // side.
    const std::string sideText = s.side == esBoth ? ALL() : EnumSideToStr(s.side);
    return word(P::ipc_SettlementCurrency_).substr(1) + s.currency + word(P::ipc_ClassList_) + joined(s.classes) +
           word(P::ipc_Side_) + sideText;
}

void TRestrictMaxValueForSettlementCurrencyStorage::MakeSettingsString(std::string* out, bool withPrefix,
                                                                       bool soft) const
{
    const std::vector<std::string> keys = LineKeys();
    auto key = keys.begin();
    for (const auto& s : m_list)
    {
        // Only "none written" (below zero, which no read value is) goes out
        // empty: a maximum of 0 prohibits every value and must stay 0.
        const std::string maxText = MIsLTZero(s.maxValue) ? std::string() : DoubleToStringReadBack(s.maxValue, 15);
        *out +=
            prefixOf(withPrefix, soft, P::ipcRestrictMaxValueForSettlementCurrency_) + *key++ + "=" + maxText + "\n";
    }
}

// ---- Latest settle date by class, asset type and side ----

auto TMaxSettleDateByAssetTypeAndClassListStorage::ReadLine(const std::string& key, const std::string& value) const
    -> std::optional<TEntry>
{
    const std::string upperKey = StrUpper(key);
    std::vector<size_t> begins, ends;
    if (!findMarkers(upperKey, {leading(P::ipc_ClassList_), upper(P::ipc_AssetType_)}, begins, ends))
    {
        return std::nullopt;
    }
    TMaxSettleDateByAssetTypeAndClassList setting;
    // The side is optional, so its marker is sought separately; in the list for findMarkers its
    // absence would refuse the key.
    const size_t sideAt = upperKey.find(upper(P::ipc_Side_));
    // A side marker ahead of the asset type marker would end up inside the class text, so such a
    // key is refused.
    if (sideAt != std::string::npos && sideAt < begins[1])
    {
        return std::nullopt;
    }
    const std::string classText = key.substr(ends[0], begins[1] - ends[0]);
    // Should the side marker begin before the asset marker has ended, max keeps the length below
    // from wrapping around. The asset text is then empty and the line is refused.
    const size_t assetEnd = sideAt == std::string::npos ? key.size() : std::max(sideAt, ends[1]);
    const std::string assetRaw = key.substr(ends[1], assetEnd - ends[1]);
    if (classText.empty() || assetRaw.empty())
    {
        return std::nullopt;
    }
    setting.assetType = AssetTypeToEnum(std::string(Trim(assetRaw)));
    if (setting.assetType == MDL_ASSET_INVALID)
    {
        return std::nullopt;
    }
    if (sideAt != std::string::npos)
    {
        const size_t at = sideAt + upper(P::ipc_Side_).size();
        // Just the first character after the marker counts, taken from the upper-cased key, so
        // "Buy", "b" and "B" all mean esBuy. A key that ends at the marker yields the null
        // character and is refused.
        const char side = at < upperKey.size() ? upperKey[at] : '\0';
        if (side != 'B' && side != 'S')
        {
            return std::nullopt;
        }
        setting.side = side == 'B' ? esBuy : esSell;
    }
    if (!value.empty())
    {
        // The number is read straight into the setting, which is dropped when the test fails. Zero
        // is refused because a maxDate of 0 is written back as an empty value and would not
        // survive a round trip.
        if (!wholeNumber(value, setting.maxDate) || setting.maxDate <= 0)
        {
            return std::nullopt;
        }
    }
    setting.classes = codeList(classText);
    return setting;
}

void TMaxSettleDateByAssetTypeAndClassListStorage::BuildIndex()
{
    m_classes.clear();
    for (const auto& s : m_list)
    {
        gatherCodes(m_classes, s.classes);
    }
    sortCodes(m_classes);
    m_allClasses = GetVectorElemIndex(ALL(), m_classes);
    m_index.clear();
    for (const auto& s : m_list)
    {
        for (const std::string& classCode : s.classes)
        {
            const int64_t cls = GetVectorElemIndex(classCode, m_classes);
            if (cls >= 0)
            {
                // emplace keeps an entry that already exists, so here the first setting for a key
                // wins, whereas the REPO term and largest value indexes let the last one win.
                m_index.emplace(std::make_tuple(cls, s.assetType, s.side), s.maxDate);
            }
        }
    }
}

bool TMaxSettleDateByAssetTypeAndClassListStorage::CheckRestriction(const std::string& classCode,
                                                                    MDL_AssetType& assetType, ESide& side,
                                                                    int32_t& date) const
{
    // The side is not tested here: for esUndefined the search tries entries for any side first and
    // then those stored under esUndefined itself.
    if (m_index.empty() || classCode.empty() || assetType == MDL_ASSET_INVALID || date < 0)
    {
        return false;
    }
    // MDL_ASSET_NOTSPECIFIED in a setting acts as the wildcard for asset types and is tried first.
    // A request that names no asset type matches only settings that name none either.
    const std::vector<MDL_AssetType> assets = assetType == MDL_ASSET_NOTSPECIFIED
                                                  ? std::vector<MDL_AssetType>{MDL_ASSET_NOTSPECIFIED}
                                                  : std::vector<MDL_AssetType>{MDL_ASSET_NOTSPECIFIED, assetType};
    for (int64_t cls : candidates(classCode, m_classes, m_allClasses))
    {
        for (MDL_AssetType asset : assets)
        {
            for (ESide s : sideCandidates(side))
            {
                const auto it = m_index.find({cls, asset, s});
                // A date equal to the maximum already hits: with a maxDate of 10, dates 10 and 11
                // hit and 9 does not. The term and value checks, by contrast, let the limit itself
                // through. A maxDate of 0 or less hits each date accepted above.
                if (it != m_index.end() && it->second <= date)
                {
                    // On a hit the arguments are overwritten with the date, asset type and side of
                    // the matching setting, so a caller that needs its own values must keep
                    // copies. Without a hit they stay unchanged.
                    date = it->second;
                    assetType = asset;
                    side = s;
                    return true;
                }
            }
        }
    }
    return false;
}

std::string TMaxSettleDateByAssetTypeAndClassListStorage::WrittenKey(const TEntry& s) const
{
    // Sides other than buy and sell are written by leaving the marker out, which ReadLine accepts
    // as a key without a side.
    const std::string sideText =
        s.side == esBuy || s.side == esSell ? word(P::ipc_Side_) + EnumSideToStr(s.side) : std::string();
    return word(P::ipc_ClassList_).substr(1) + joined(s.classes) + word(P::ipc_AssetType_) +
           EnumToAssetType(s.assetType) + sideText;
}

// Takes no soft flag, unlike the other three storages, so the prefix written here never carries
// the soft word.
void TMaxSettleDateByAssetTypeAndClassListStorage::MakeSettingsString(std::string* out, bool withPrefix) const
{
    const std::vector<std::string> keys = LineKeys();
    auto key = keys.begin();
    for (const auto& s : m_list)
    {
        *out += prefixOf(withPrefix, false, P::ipcMaxSettleDateByAssetType_) + *key++ + "=" +
                (s.maxDate > 0 ? IntToString(s.maxDate) : std::string()) + "\n";
    }
}
} // namespace DL
