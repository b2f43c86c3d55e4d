// The MD+ portfolio: its context and settings, the filing of assets into
// groups, the additional boards, the operation group and position flips.
#include "MDPlusPortfolio.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

#include "CodeLists.h"
#include "StringUtils.h"
#include "Tolerance.h"

namespace DL
{
namespace MDPLUS
{
namespace
{
// GetMultiCurrencySettings returns a reference, so the empty result needs an object that outlives
// the call.
const std::set<std::string> EMPTY_SET;

// Keeps one element per key in a map whose insert would add a second one beside the first. The
// value is moved from only on a miss. After a hit the caller's object is untouched and whatever it
// carried has not reached the stored element.
template <class Map>
auto FindOrInsert(Map& map, const std::string& key, typename Map::value_type::second_type&& value)
{
    const auto it = map.find(key);
    return it != map.end() ? it : map.insert(key, std::move(value));
}
} // namespace

TPortfolio::TPortfolio(const IMDPlusStorage& storage_, const std::string& clientCode_, double leverage_,
                       const std::optional<TClientTemplateIds>& templateIds_, const char* tag_, int32_t limitKind_,
                       bool restrictLong_)
    : storage(storage_), context(storage_.GetClientSettingsData(clientCode_, leverage_, templateIds_, limitKind_))
{
    Init(clientCode_, leverage_, templateIds_, tag_, limitKind_, restrictLong_);
}

// Works on its own clone of the caller's context, where the other constructor asks the storage for
// one. Both fill context before Init runs, because readSettings dereferences it.
TPortfolio::TPortfolio(const IMDPlusStorage& storage_, const std::string& clientCode_, double leverage_,
                       const IMDPlusClientContext& context_, const std::optional<TClientTemplateIds>& templateIds_,
                       const char* tag_, int32_t limitKind_, bool restrictLong_)
    : storage(storage_), context(context_.Clone())
{
    Init(clientCode_, leverage_, templateIds_, tag_, limitKind_, restrictLong_);
}

void TPortfolio::Init(const std::string& clientCode_, double leverage_,
                      const std::optional<TClientTemplateIds>& templateIds_, const char* tag_, int32_t limitKind_,
                      bool restrictLong_)
{
    clientCode = clientCode_;
    limitKind = limitKind_;
    leverage = leverage_;
    restrictLongTotal = 0;
    decreaseRiskTotal = 0;
    restrictLong = restrictLong_;
    if (tag_ != nullptr)
    {
        tag = tag_;
    }
    templateIds = templateIds_;
    // Reads clientCode, leverage, limitKind and templateIds from the members, so it has to follow
    // their assignment.
    readSettings();
    SetBaseCurrCode(storage.GetGeneralSection().GetMainCurr());
    portfolioCurrCode = baseCurrCode;
    marginLog << std::fixed << std::setprecision(2);
}

void TPortfolio::readSettings()
{
    // Stays null unless settings profiles are in use and template ids were given. Otherwise it
    // points into the templateIds member, not at a copy.
    const unsigned short* id = nullptr;
    if (storage.IsUseClientSettingsProfiles() && templateIds)
    {
        id = &templateIds->ids[1];
    }
    sets = storage.GetEffectiveSetOfInstrumentsByClient(clientCode, leverage, id);
    minMarginRate = storage.GetEffectiveMDPlusMinMarginCalcRate(*context, limitKind);
    futuresDiscountFromCollateral = storage.GetEffectiveFuturesDiscountFromCollateralAmount(*context);
    defaultNettingType = storage.GetMDPlusDefaultNettingType(*context);
    diffCurrAssetsInSets = storage.IsMDPlusDiffCurrAssetsInSets(*context);
}

// Re-targets the portfolio and tells whether anything differed. Every parameter is checked without
// an early return, so one call can update several of them. The limit kind, template ids and base
// currency are not touched.
bool TPortfolio::UpdateMainParams(const std::string& clientCode_, double leverage_,
                                  const IMDPlusClientContext& context_, const char* tag_,
                                  const std::string& tradeAccount_, const char* currency)
{
    bool changed = false;
    if (clientCode_ != clientCode)
    {
        clientCode = clientCode_;
        changed = true;
    }
    // Leverage is compared with a tolerance of 0.01: going from 1 to 1.005 with an equal context
    // keeps the old leverage and does not count as a change. The client code is stored before this
    // point, so readSettings already sees the new one.
    if (!MIsEqual(leverage, leverage_, 0.01) || *context != context_)
    {
        leverage = leverage_;
        context = context_.Clone();
        // The sets and the default netting type follow the context too, or a
        // re-targeted portfolio would margin with the old client's sets.
        readSettings();
        changed = true;
    }
    // A null tag clears the stored one here, whereas Init leaves the member as it is.
    const std::string newTag = tag_ == nullptr ? std::string() : std::string(tag_);
    if (newTag != tag)
    {
        tag = newTag;
        changed = true;
    }
    if (tradeAccount_ != tradeAccount)
    {
        tradeAccount = tradeAccount_;
        changed = true;
    }
    const std::string currencyCode = GetMainMultiCurrForCurr(&storage, currency == nullptr ? "" : currency);
    if (currencyCode != portfolioCurrCode)
    {
        portfolioCurrCode = currencyCode;
        changed = true;
    }
    return changed;
}

void TPortfolio::SetTrdAcc(const char* text)
{
    tradeAccount = IsNullOrEmpty(text) ? std::string() : std::string(text);
}

void TPortfolio::SetBaseCurrCode(const std::string& code)
{
    baseCurrCode = GetMainMultiCurrForCurr(&storage, code.c_str());
}

void TPortfolio::SetInitialPortfolioCostAndCorrMargin(double cost, double margin)
{
    initialPortfolioCost = cost;
    initialCorrMargin = margin;
}

const std::set<std::string>& TPortfolio::GetMultiCurrencySettings() const
{
    return tag.empty() ? EMPTY_SET : storage.AddMultiCurrency(clientCode, tag, *context);
}

// The first set that knows the instrument decides. An instrument found in none of the sets is its
// own base.
std::string TPortfolio::GetBaseIndicator(const std::string& securityCode) const
{
    for (const auto& [name, set] : sets)
    {
        if (set.IsDependedInstr(securityCode))
        {
            return set.GetBaseIndicator();
        }
    }
    return securityCode;
}

// Creates the currency's map on first use, while findGroupMap only looks and returns null. Both
// choose by comparing with the current baseCurrCode, so the base currency must stay the same while
// assets are filed: index entries remember a currency code, not a map.
TGroupMap& TPortfolio::groupMapFor(const std::string& currency, std::string& mapCurrency)
{
    mapCurrency = currency;
    if (currency == baseCurrCode)
    {
        return baseGroups;
    }
    return FindOrInsert(currGroups, currency, TGroupMap())->second;
}

TGroupMap* TPortfolio::findGroupMap(const std::string& mapCurrency)
{
    if (mapCurrency == baseCurrCode)
    {
        return &baseGroups;
    }
    const auto it = currGroups.find(mapCurrency);
    return it == currGroups.end() ? nullptr : &it->second;
}

// Files a copy of the asset in three steps: choose the group, store the asset there, then record
// the place in assetIndex. A marginal asset normally shares the group of its key part, others get
// a group under their own key. The arrival of an option can also push assets filed earlier out of
// the shared group.
void TPortfolio::AddAsset(const std::string& key, const TAsset& assetIn, TAssetGroup&& group, bool overwriteIndex,
                          bool optionsFlag)
{
    TAsset asset = assetIn;
    if (asset.type == atDepo && storage.IsNonMarginTrdAcc(tag, asset.GetTradeAccount()))
    {
        asset.isMarginal = false;
        asset.discounts = NM_Discs;
    }
    if (asset.type == atOption && !asset.qty.isZero())
    {
        group.optionWithPosition = true;
    }
    std::string mapCurrency;
    TGroupMap& groups = groupMapFor(group.currCode, mapCurrency);

    // Looks under the bare key part, not the marked key of the shared group. With key part "ABC"
    // this finds a group stored as "ABC", while marginal assets share "!ABC!".
    const auto plain = groups.find(group.keyPart);
    const bool plainHasOptions = plain != groups.end() && plain->second.hasOptions;
    // These flags are copied now because the group may be moved from below. If the target group
    // already exists, the passed one is dropped, and the copies are the only way its flags get
    // there.
    const bool separate = group.separateAssets;
    const bool passedExcluded = group.excludedRisk;
    const bool passedWithPosition = group.optionWithPosition;
    const std::string groupKey = asset.isMarginal ? "!" + group.keyPart + "!" : key;
    auto target = FindOrInsert(groups, groupKey, std::move(group));

    // Gives an asset a group under its own key, or reuses the one already there. The asset stops
    // being marginal, which must happen before it is stored. The group goes into the map chosen by
    // the passed group's currency but is built with the asset's own currency code, so the two can
    // differ.
    auto ownGroup = [&](const std::string& assetKey, TAsset& a)
    {
        TAssetGroup single(assetKey, a.GetCurrCode(), a.discounts);
        single.nettingType = defaultNettingType;
        single.hasOptions = a.type == atOption;
        a.isMarginal = false;
        return FindOrInsert(groups, assetKey, std::move(single));
    };
    // Assets flagged as part of an option set stay in the shared group even when the others are
    // separated.
    if (asset.isMarginal && !asset.optionSetFlag && (plainHasOptions || separate))
    {
        target = ownGroup(key, asset);
    }
    TAsset& filed = target->second.AddAsset(key, asset);

    if (filed.type == atOption)
    {
        withOptions = true;
        // An option without position or locks does not by itself turn an existing group into an
        // options group; the caller can force it with optionsFlag.
        if (!filed.qty.isZero() || !filed.lockedBuyQty.isZero() || !filed.lockedSellQty.isZero() || optionsFlag)
        {
            target->second.hasOptions = true;
        }
        target->second.excludedRisk = target->second.excludedRisk || passedExcluded;
        target->second.optionWithPosition = target->second.optionWithPosition || passedWithPosition;
    }
    // Once an option of an option set is in the group, members without that flag must leave it for
    // groups of their own. The option just filed carries the flag, so the loop skips it and the
    // reference to it stays good for the index update below.
    if (filed.type == atOption && filed.optionSetFlag)
    {
        TAssetMap& members = target->second.GetAssetsEx();
        for (auto it = members.begin(); it != members.end();)
        {
            if (it->second.optionSetFlag)
            {
                ++it;
                continue;
            }
            const std::string memberKey = it->first;
            // Works on a copy, because ownGroup changes the asset and the original has to stay in
            // place until the index check has compared its address.
            TAsset moved = it->second;
            auto single = ownGroup(memberKey, moved);
            if (single == target)
            {
                // The group is filed under this asset's own key already.
                ++it;
                continue;
            }
            TAsset& placed = single->second.AddAsset(memberKey, moved);
            const auto entry = assetIndex.find(memberKey);
            // Several assets can share a key while the index holds one entry for it. The entry is
            // redirected only if it points at this very element; otherwise it belongs to another
            // asset and stays.
            if (entry != assetIndex.end() && entry->second.asset == &it->second)
            {
                entry->second.asset = &placed;
                entry->second.group = single;
                entry->second.mapCurrency = mapCurrency;
            }
            it = members.erase(it);
        }
    }

    // Without overwriteIndex the first asset filed under a key keeps the entry. A later one is
    // still stored in its group, but lookups by key do not reach it.
    const auto entry = assetIndex.find(key);
    if (entry == assetIndex.end())
    {
        assetIndex.insert(key, TAssetListElem(&filed, target, mapCurrency));
    }
    else if (overwriteIndex)
    {
        entry->second = TAssetListElem(&filed, target, mapCurrency);
    }

    // A short position, other than in futures or options, whose discounts lack the bS sign makes
    // the whole portfolio critical when the signs are taken from discount settings. Later calls do
    // not reset the status.
    if (filed.qty.isLTZero() && filed.type != atFutures && filed.type != atOption &&
        storage.IsUseMarginalSignsFromDiscSettings() && !filed.discounts.bS)
    {
        criticalStatus = true;
    }
}

// The operation lists hold iterators into the group maps. This has to run before the group is
// erased, since comparing an invalid iterator afterwards is undefined.
void TPortfolio::forgetGroup(TGroupMap::iterator group)
{
    baseOpGroups.remove(group);
    for (auto& [currency, list] : currOpGroups)
    {
        list.remove(group);
    }
}

// Removes the asset the index knows under the key; an unknown key changes nothing. If the group is
// filed under that same key, the whole group goes, with everything in it.
void TPortfolio::RemoveAsset(const std::string& key)
{
    const auto entry = assetIndex.find(key);
    if (entry == assetIndex.end())
    {
        return;
    }
    // Copied, because erasing the entry on the next line would destroy what a reference points to.
    const TAssetListElem elem = entry->second;
    assetIndex.erase(entry);
    TGroupMap* groups = findGroupMap(elem.mapCurrency);
    if (groups == nullptr)
    {
        return;
    }
    if (elem.group->first == key)
    {
        // Other index entries can point into this group (several assets of
        // one key); they go with it rather than dangle.
        for (auto it = assetIndex.begin(); it != assetIndex.end();)
        {
            it = it->second.group == elem.group ? assetIndex.erase(it) : std::next(it);
        }
        forgetGroup(elem.group);
        groups->erase(elem.group);
        return;
    }
    // A shared group keeps its other assets; this one no longer counts.
    TAssetMap& members = elem.group->second.GetAssetsEx();
    for (auto it = members.begin(); it != members.end(); ++it)
    {
        // Matched by address, since several members can have the same key and only the indexed one
        // is meant.
        if (&it->second == elem.asset)
        {
            members.erase(it);
            break;
        }
    }
}

// Null for an unknown key. The pointer leads to the stored asset itself and must not be kept
// across RemoveAsset, ClearInnerStorages or an AddAsset that moves the asset to another group.
TAsset* TPortfolio::GetAssetPointer(const std::string& key)
{
    const auto it = assetIndex.find(key);
    return it == assetIndex.end() ? nullptr : it->second.asset;
}

const TAsset* TPortfolio::GetAssetPointer(const std::string& key) const
{
    const auto it = assetIndex.find(key);
    return it == assetIndex.end() ? nullptr : it->second.asset;
}

TAssetGroupPlace TPortfolio::GetAssetGroupIterator(const std::string& key)
{
    TAssetGroupPlace place;
    const auto it = assetIndex.find(key);
    if (it == assetIndex.end())
    {
        return place;
    }
    // 1 stands for the base currency's map and 2 for another currency's; FormOperationGroup takes
    // 0 as not found.
    place.where = it->second.mapCurrency == baseCurrCode ? 1 : 2;
    place.currency = it->second.group->second.currCode;
    place.group = it->second.group;
    return place;
}

// Returns copies, base currency groups first. Assets with equal keys all appear, including those
// the index does not point to.
std::list<std::pair<std::string, TAsset>> TPortfolio::GetAllAssets() const
{
    std::list<std::pair<std::string, TAsset>> all;
    auto addGroups = [&all](const TGroupMap& groups)
    {
        for (const auto& [groupKey, group] : groups)
        {
            for (const auto& [key, asset] : group.GetAssets())
            {
                all.emplace_back(key, asset);
            }
        }
    };
    addGroups(baseGroups);
    for (const auto& [currency, groups] : currGroups)
    {
        addGroups(groups);
    }
    return all;
}

// Grouped by the currency of the map, not of the asset. Within a currency the first asset of a key
// wins, as emplace ignores later ones. The base currency has an entry even when it holds no
// assets.
std::unordered_map<std::string, std::unordered_map<std::string, TAsset>> TPortfolio::GetAllCurrAssets() const
{
    std::unordered_map<std::string, std::unordered_map<std::string, TAsset>> all;
    auto addGroups = [&all](const std::string& currency, const TGroupMap& groups)
    {
        auto& assets = all[currency];
        for (const auto& [groupKey, group] : groups)
        {
            for (const auto& [key, asset] : group.GetAssets())
            {
                assets.emplace(key, asset);
            }
        }
    };
    addGroups(baseCurrCode, baseGroups);
    for (const auto& [currency, groups] : currGroups)
    {
        addGroups(currency, groups);
    }
    return all;
}

// Joins the keys with commas, as in "A,B". It walks the index, so an asset without an entry of its
// own is not considered.
std::string TPortfolio::GetCriticalNMAssets() const
{
    std::string keys;
    for (const auto& [key, elem] : assetIndex)
    {
        if (elem.asset->negativeFlag)
        {
            keys += (keys.empty() ? "" : ",") + key;
        }
    }
    return keys;
}

// The result tells whether an answer is stored for the account; the answer itself goes to
// applicable, which is left unchanged on a miss.
bool TPortfolio::IsTrdAccApplicable(const std::string& account, bool& applicable) const
{
    const auto it = trdAccApplicable.find(account);
    if (it == trdAccApplicable.end())
    {
        return false;
    }
    applicable = it->second;
    return true;
}

void TPortfolio::SetTrdAccApplicable(const std::string& account, bool applicable)
{
    trdAccApplicable[account] = applicable;
}

// The operation lists and the index refer into the group maps, so they have to be emptied together
// with them. Settings, operation keys and flags such as withOptions are kept.
void TPortfolio::ClearInnerStorages()
{
    baseOpGroups.clear();
    currOpGroups.clear();
    baseGroups.clear();
    currGroups.clear();
    trdAccApplicable.clear();
    assetIndex.clear();
    additionalAssets.clear();
}

// The copy waits outside the groups and the index, so it has no effect on them until
// ApplyAddBoards. Repeated keys are all kept.
void TPortfolio::AddAdditionalAsset(const std::string& key, const TAsset& asset, const std::string& currency,
                                    const TDiscountsEx& discounts)
{
    TAsset copy = asset;
    copy.SetCurrCode(&storage, currency);
    copy.discounts = discounts;
    additionalAssets.emplace_back(key, std::move(copy));
}

bool TPortfolio::IsOperationGroupAsset(const std::string& key) const
{
    // An operation slot can hold an empty string, which an empty key would otherwise match.
    return !key.empty() && (key == opKeys[0] || key == opKeys[1] || key == opKeys[2]);
}

// Rebuilds the operation lists from the assets' groups. The fourth key is optional when empty; the
// third is looked up only if it differs from the first two, and must then exist. On false, groups
// found before the failing key remain in the lists and the stored keys are still the previous
// ones.
bool TPortfolio::FormOperationGroup(const std::string& mainKey, const std::string& secondKey,
                                    const std::string& thirdKey, const std::string& fourthKey)
{
    ClearOperationGroup();
    auto fill = [this](const std::string& key)
    {
        const TAssetGroupPlace place = GetAssetGroupIterator(key);
        if (place.where == 0)
        {
            return false;
        }
        // Two assets of one group make it one operation group, not two: an
        // operation-only margin must not count the group twice.
        auto& list = place.where == 1 ? baseOpGroups : currOpGroups[assetIndex.find(key)->second.mapCurrency];
        if (std::find(list.begin(), list.end(), *place.group) == list.end())
        {
            list.push_back(*place.group);
        }
        (*place.group)->second.opGroupMember = true;
        return true;
    };
    if (!fill(mainKey) || !fill(secondKey))
    {
        return false;
    }
    if (!fourthKey.empty() && !fill(fourthKey))
    {
        return false;
    }
    if (thirdKey != mainKey && thirdKey != secondKey && !fill(thirdKey))
    {
        return false;
    }
    SetOperationAssets(mainKey, secondKey, thirdKey, fourthKey);
    return true;
}

void TPortfolio::SetOperationAssets(const std::string& mainKey, const std::string& secondKey,
                                    const std::string& thirdKey, const std::string& fourthKey)
{
    opKeys[0] = mainKey;
    opKeys[1] = secondKey;
    opKeys[2] = thirdKey;
    opKeys[3] = fourthKey;
}

void TPortfolio::ClearOperationGroup()
{
    baseOpGroups.clear();
    currOpGroups.clear();
}

// Sets flip flags on the two assets and on the portfolio, and never clears them. Types ordered
// after atDepo are ignored.
void TPortfolio::CheckTransactionFlipsPosition(char side, const MDepoCount& qty, double price, TAsset* asset,
                                               TAsset* money) const
{
    if (asset == nullptr || money == nullptr || asset->type > atDepo)
    {
        return;
    }
    double amount = qty.asDouble() * price;
    if (!MIsZero(money->price))
    {
        // Converts the deal to units of the money asset: 10 at 900 is 9000, and with a money price
        // of 90 the amount is 100. A zero price leaves it unconverted.
        amount /= money->price;
    }
    const bool reversed = storage.IsEnableDiscountPerevorot();
    if (reversed)
    {
        // Signed value of the position, negative for a short. It is compared with the locked
        // values, not with this deal's quantity: -10 at 100 with lot size 1 gives -1000, so a
        // locked buy value of 1000 is enough to flip the short.
        const double v = asset->qty.asDouble() * asset->price * asset->lotSize;
        if (side == 'B' && asset->qty.isLTZero() && MIsGE(asset->lockedBuyVal, std::fabs(v)))
        {
            asset->shortFlipped = true;
            if (!IsSecMarginForMDPlusClient(storage, asset->discounts))
            {
                nonMargFlip = true;
            }
        }
        if (side == 'S' && asset->qty.isGTZero() && MIsLE(v, asset->lockedSellVal))
        {
            asset->longFlipped = true;
        }
    }
    // A sale paid into a negative balance of a non-margin currency. Without the setting, the debt
    // must be at least the amount: with an amount of 100, a debt of 100 is flagged and one of 50
    // is not. With it, any such debt is.
    if (side == 'S' && money->qty.isLTZero() && !IsSecMarginForMDPlusClient(storage, money->discounts) &&
        (MIsGE(std::fabs(money->qty.asDouble()), amount) || reversed))
    {
        nonMargFlip = true;
        money->shortFlipped = true;
    }
}

// Sums a total over the entries of tags 3 and 4, then spreads it over those of tag 6 in list order
// until it is used up. The sum needs its own pass because the tags can come in any order. The tag
// 3 and 4 entries stay unchanged, so a second call would spread the same total again.
void TPortfolio::CorrectAddBoardAssets()
{
    MDepoCount total;
    for (const auto& [key, asset] : additionalAssets)
    {
        if (asset.tagType == 3)
        {
            total += asset.lockedDebitQty - asset.qty;
        }
        else if (asset.tagType == 4)
        {
            total -= asset.qty.Negative();
        }
    }
    for (auto& [key, asset] : additionalAssets)
    {
        if (total.isZero())
        {
            break;
        }
        if (asset.tagType != 6)
        {
            continue;
        }
        // Taking Negative() and Positive() as the parts below and above zero: a total of 100 and a
        // quantity of -30 give c = 100 - 70 = 30, so the quantity rises to 0 and 70 remains. A
        // total of 20 gives c = 20, leaving -10 and nothing to spread.
        MDepoCount c = total - (total + asset.qty.Negative()).Positive();
        if (c.isLTZero() && asset.qty > c)
        {
            c = asset.qty.Negative();
        }
        asset.qty += c;
        total -= c;
    }
}

void TPortfolio::ApplyAddBoards(std::set<int32_t>& tagTypes, std::set<int32_t>& trdAccTypes)
{
    ApplyAddBoardsToPortfolio(tagTypes, trdAccTypes, false);
}

void TPortfolio::RevertAddBoards(std::set<int32_t>& tagTypes, std::set<int32_t>& trdAccTypes)
{
    ApplyAddBoardsToPortfolio(tagTypes, trdAccTypes, true);
}

// The sets come in as the types requested and go out as the types applied. A revert looks up the
// operation keys, the main asset's discounts and the second asset's price anew, so these must be
// as they were at the time of applying.
void TPortfolio::ApplyAddBoardsToPortfolio(std::set<int32_t>& tagTypes, std::set<int32_t>& trdAccTypes, bool revert)
{
    if (additionalAssets.empty())
    {
        tagTypes.clear();
        trdAccTypes.clear();
        return;
    }
    const TAsset* main = GetAssetPointer(opKeys[0]);
    // Tag 6 counts only when the main asset of the operation is present and is not a margin
    // security.
    const bool tag6Rule =
        tagTypes.count(6) != 0 && main != nullptr && !IsSecMarginForMDPlusClient(storage, main->discounts);
    // Collected apart from the requested sets, which the loop still reads for every remaining
    // entry.
    std::set<int32_t> appliedTags;
    std::set<int32_t> appliedAccounts;
    for (const auto& [key, additional] : additionalAssets)
    {
        if (tagTypes.count(additional.tagType) != 0 || trdAccTypes.count(additional.trdAccType) != 0)
        {
            ApplyAddBoard(GetAssetPointer(key), &additional, tag6Rule, revert, key, appliedTags, appliedAccounts);
        }
    }
    tagTypes = std::move(appliedTags);
    trdAccTypes = std::move(appliedAccounts);
}

// Adds one additional asset to its counterpart, or takes it off when reverting. Money is handled
// by tag type, depo positions by account type. Entries without a counterpart of the same type are
// skipped and not reported as applied.
void TPortfolio::ApplyAddBoard(TAsset* asset, const TAsset* additional, bool tag6Rule, bool revert, const std::string&,
                               std::set<int32_t>& appliedTags, std::set<int32_t>& appliedAccounts)
{
    if (asset == nullptr || additional == nullptr || asset->type != additional->type)
    {
        return;
    }
    // Every change below is multiplied by this sign, so applying and reverting share the same
    // formulas.
    const MDepoCount s = revert ? -1.0 : 1.0;
    if (asset->type == atMoney)
    {
        switch (additional->tagType)
        {
        case 3:
            asset->qty += s * additional->qty;
            asset->lockedDebitQty += s * additional->lockedDebitQty;
            appliedTags.insert(3);
            break;
        case 4:
            asset->lockedDebitQty -= s * additional->qty.Negative();
            appliedTags.insert(4);
            break;
        case 5:
            asset->excludedQty -= s * additional->qty.Negative();
            appliedTags.insert(5);
            break;
        case 6:
            if (tag6Rule)
            {
                asset->lockedDebitQty -= s * additional->qty2.Negative();
                appliedTags.insert(6);
            }
            break;
        case 7:
            // Unlike the other tags, this changes the operation's second asset, not the one found
            // by key. The shortfall is converted by the price ratio: prices of 90 and 1 turn 10
            // units into 900. A zero second price means a ratio of 1, and without a second asset
            // the tag is not reported.
            if (TAsset* second = GetSecondAssetPointer())
            {
                const double ratio = MIsZero(second->price) ? 1 : additional->price / second->price;
                second->lockedDebitQty -= s * (additional->qty - additional->lockedDebitQty).Negative() * ratio;
                appliedTags.insert(7);
            }
            break;
        default:
            break;
        }
        return;
    }
    if (asset->type == atDepo && additional->trdAccType == 5)
    {
        // Only the Negative() part is carried over, yet the account type is reported as applied
        // even if that part is zero.
        asset->qty += s * additional->qty.Negative();
        appliedAccounts.insert(5);
    }
}
} // namespace MDPLUS
} // namespace DL
