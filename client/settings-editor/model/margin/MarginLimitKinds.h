// The limit-kind records of clients and margin templates, kept in step with
// the library's set of limit kinds. A code's base record (limit kind 0) is
// in a base list; its records of the kinds above 0 are the rows of its
// entry in a TFastDEClientMarginLimitKind index (owner kind 1 clients, 2
// templates).
//
// The routines work on any margin record type that is a TObject with the
// fields Code, LimitKind, LimitKinds, IncludeClientsWithLeverage and
// HasIncludeClientsWithLeverage, its client list read through Clients() and
// written through MutableClients(); newRecord (code, kind, base or null)
// makes a record, a limit-kind record starting with the settings it shares
// with its base.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/Indexes.h"
#include "model/LimitKinds.h"
#include "text/MemIniFile.h"
#include "model/SectionIo.h"
#include "model/SectionRecords.h"
#include "text/DealerEditorUtils.h"
#include "text/ReadingThreads.h"

namespace scrivel
{

template <class TMargin>
using TNewMarginRecord = std::function<std::unique_ptr<TMargin>(const AnsiString& code, int kind, const TMargin* base)>;

template <class TMargin>
TMargin* FindMarginIn(const TOwnedList<TMargin>& list, const AnsiString& code, int kind)
{
    for (const auto& record : list)
    {
        if (AnsiString(record->Code) == code && record->LimitKind == kind)
        {
            return record.get();
        }
    }
    return nullptr;
}

template <class TMargin>
TMargin* FindOrAddMarginIn(TOwnedList<TMargin>& list, const AnsiString& code, int kind, const TMargin* base,
                           const TNewMarginRecord<TMargin>& newRecord)
{
    if (TMargin* found = FindMarginIn(list, code, kind))
    {
        return found;
    }
    list.push_back(newRecord(code, kind, kind ? base : nullptr));
    return list.back().get();
}

template <class TMargin>
TMargin* EntryRecord(const TCodeRowsEntry& entry, int index)
{
    return static_cast<TMargin*>(static_cast<vcl::TObject*>(entry.rows.Items(index)));
}

template <class TMargin>
TMargin* FindOrAddEntryRecord(TCodeRowsEntry& entry, int kind, const TMargin& base,
                              const TNewMarginRecord<TMargin>& newRecord)
{
    for (int i = 0; i < entry.rows.Count(); ++i)
    {
        if (EntryRecord<TMargin>(entry, i)->LimitKind == kind)
        {
            return EntryRecord<TMargin>(entry, i);
        }
    }
    TMargin* record = newRecord(entry.code, kind, &base).release();
    entry.rows.Add(static_cast<vcl::TObject*>(record));
    return record;
}

inline TMarginLimitKindEntry* FindOrAddMarginLimitKind(const AnsiString& code, std::uint8_t owner,
                                                       TFastDEClientMarginLimitKind& index)
{
    return index.FindOrAdd(code, owner);
}

namespace margin_kinds
{

// The kinds of a kind set that records exist for: whole numbers above 0.
// Items that are not whole numbers of 0 or more are passed over, so the
// other kinds keep their records.
inline std::vector<int> RecordKinds(const vcl::TStrings& items)
{
    std::vector<int> kinds;
    for (int i = 0; i < items.Count(); ++i)
    {
        int kind = 0;
        if (ReadNonNegativeInt(items.Strings(i), kind) && kind > 0)
        {
            kinds.push_back(kind);
        }
    }
    return kinds;
}

// The entry's records of kinds the set's items do not name go; one record
// is made for each of the kinds (RecordKinds of the items) it lacks, each
// with the base's clients.
template <class TMargin>
void FillEntry(TMarginLimitKindEntry& entry, const TMargin& base, const vcl::TStrings& items,
               const std::vector<int>& kinds, const TNewMarginRecord<TMargin>& newRecord)
{
    for (int i = entry.rows.Count() - 1; i >= 0; --i)
    {
        TMargin* record = EntryRecord<TMargin>(entry, i);
        if (items.IndexOf(vcl::IntToStr(record->LimitKind)) < 0)
        {
            entry.rows.Delete(i);
            delete record;
        }
    }
    for (const int kind : kinds)
    {
        TMargin* record = FindOrAddEntryRecord(entry, kind, base, newRecord);
        // Only templates have clients: a client's records keep an empty
        // list they never made.
        if (base.Clients().Count() != 0 || record->Clients().Count() != 0)
        {
            CopyStrings(record->MutableClients(), base.Clients());
        }
    }
}

// The place in a base list of the first base record (limit kind 0) of each
// code, found by the code: a library holds a great many. An open table of
// places by the code's hash; the hashes of a long list are taken on the
// threads, the places filed in the list's order, so the first base of a
// code is the one found.
class TBasePlaces
{
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    template <class TMargin>
    TBasePlaces(const TOwnedList<TMargin>& bases, int parts)
    {
        codes_.resize(bases.size());
        std::vector<std::uint32_t> hashes(bases.size());
        RunOnReadingThreads(parts,
                            [&](int t)
                            {
                                const auto part = static_cast<std::size_t>(parts);
                                const auto at = static_cast<std::size_t>(t);
                                for (std::size_t i = bases.size() * at / part; i < bases.size() * (at + 1) / part; ++i)
                                {
                                    codes_[i] = CodeView(bases[i]->Code);
                                    hashes[i] = bases[i]->LimitKind == 0 ? Hash(codes_[i]) : 0;
                                }
                            });
        slots_.assign(std::max<std::size_t>(64, std::bit_ceil(2 * bases.size() + 2)), TSlot{});
        for (std::size_t i = 0; i < bases.size(); ++i)
        {
            if (bases[i]->LimitKind == 0 && Find(codes_[i], hashes[i]) == npos)
            {
                File(hashes[i], i);
            }
        }
    }

    // The text of a record's code field, in the field itself.
    template <class TCode>
    static std::string_view CodeView(const TCode& code)
    {
        if constexpr (requires { code.view(); })
        {
            return code.view();
        }
        else
        {
            return static_cast<const AnsiString&>(code);
        }
    }
    static std::uint32_t Hash(std::string_view code)
    {
        return static_cast<std::uint32_t>(std::hash<std::string_view>{}(code));
    }
    std::size_t Find(std::string_view code, std::uint32_t hash) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask)
        {
            const TSlot entry = slots_[slot];
            if (entry.place == 0)
            {
                return npos;
            }
            if (entry.hash == hash && codes_[entry.place - 1] == code)
            {
                return entry.place - 1;
            }
        }
    }
    // A base record added at the end of the list, filed under the code with
    // its hash (the code, the caller's, outlives the table); no base of that
    // code is filed yet.
    void Add(const AnsiString& code, std::uint32_t hash, std::size_t place)
    {
        if (codes_.size() <= place)
        {
            codes_.resize(place + 1);
        }
        codes_[place] = code;
        if (2 * (filed_ + 1) + 2 > slots_.size())
        {
            std::vector<TSlot> old(2 * slots_.size(), TSlot{});
            old.swap(slots_);
            filed_ = 0;
            for (const TSlot& entry : old)
            {
                if (entry.place != 0)
                {
                    File(entry.hash, entry.place - 1);
                }
            }
        }
        File(hash, place);
    }

private:
    struct TSlot
    {
        std::uint32_t hash = 0;
        // The place + 1; 0 for none.
        std::uint32_t place = 0;
    };
    void File(std::uint32_t hash, std::size_t place)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hash & mask;
        while (slots_[slot].place != 0)
        {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = {hash, static_cast<std::uint32_t>(place + 1)};
        ++filed_;
    }

    // Each base's code, a view into the record (or, for a base added, the
    // caller's text).
    std::vector<std::string_view> codes_;
    std::vector<TSlot> slots_;
    std::size_t filed_ = 0;
};

} // namespace margin_kinds

// After it every code of the owner kind has one record per kind above 0 of
// the set, each with its base record's clients. The bases' codes are
// hashed, the entries' bases looked up and the entries filled on that many
// threads (each entry and the records it makes are its own; the bases and
// the kind set are only read), the entries and bases that are missing made
// first, in the order one thread makes them.
template <class TMargin>
void SyncMarginLimitKinds(TOwnedList<TMargin>& bases, TFastDEClientMarginLimitKind& index, const AnsiString& kindSet,
                          std::uint8_t owner, const TNewMarginRecord<TMargin>& newRecord, int threads = 1)
{
    vcl::TStringList items;
    CommaItems(kindSet, items);
    const std::vector<int> kinds = margin_kinds::RecordKinds(items);
    const auto partsFor = [threads](std::size_t count)
    {
        return static_cast<int>(std::clamp<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), 1,
                                                        std::max<std::size_t>(count, 1)));
    };
    // Each base is marked once its code has an entry, and is not looked up
    // in the index again.
    margin_kinds::TBasePlaces baseOf(bases, partsFor(bases.size()));
    std::vector<TMarginLimitKindEntry*> entries;
    for (int i = 0; i < index.GetCount(); ++i)
    {
        auto* entry = static_cast<TMarginLimitKindEntry*>(index.GetItem(i));
        if (entry && entry->ownerKind == owner)
        {
            entries.push_back(entry);
        }
    }
    // The entries' bases looked up on the threads; the bases missing are
    // then made in the entries' order.
    std::vector<std::pair<std::uint32_t, std::size_t>> found(entries.size());
    const int lookupParts = partsFor(entries.size());
    RunOnReadingThreads(lookupParts,
                        [&](int t)
                        {
                            const auto part = static_cast<std::size_t>(lookupParts);
                            const auto at = static_cast<std::size_t>(t);
                            for (std::size_t e = entries.size() * at / part; e < entries.size() * (at + 1) / part; ++e)
                            {
                                const std::uint32_t hash = margin_kinds::TBasePlaces::Hash(entries[e]->code);
                                found[e] = {hash, baseOf.Find(entries[e]->code, hash)};
                            }
                        });
    // Each entry to fill with the place of its base.
    std::vector<std::pair<TMarginLimitKindEntry*, std::size_t>> fills;
    fills.reserve(entries.size());
    std::vector<bool> hasEntry(bases.size(), false);
    for (std::size_t e = 0; e < entries.size(); ++e)
    {
        TMarginLimitKindEntry* entry = entries[e];
        auto [hash, place] = found[e];
        if (place == margin_kinds::TBasePlaces::npos)
        {
            // A base made for an earlier entry of the same code is its.
            place = baseOf.Find(entry->code, hash);
        }
        if (place == margin_kinds::TBasePlaces::npos)
        {
            bases.push_back(newRecord(entry->code, 0, nullptr));
            hasEntry.push_back(false);
            place = bases.size() - 1;
            baseOf.Add(entry->code, hash, place);
        }
        hasEntry[place] = true;
        fills.emplace_back(entry, place);
    }
    for (std::size_t i = 0; i < bases.size(); ++i)
    {
        const TMargin& base = *bases[i];
        if (base.LimitKind != 0 || hasEntry[i] || index.Find(AnsiString(base.Code), owner))
        {
            continue;
        }
        fills.emplace_back(index.FindOrAdd(AnsiString(base.Code), owner), i);
    }
    const auto fill = [&](std::size_t from, std::size_t to)
    {
        for (std::size_t i = from; i < to; ++i)
        {
            margin_kinds::FillEntry(*fills[i].first, *bases[fills[i].second], items, kinds, newRecord);
        }
    };
    const int parts = partsFor(fills.size());
    RunOnReadingThreads(parts, [&](int t)
                        {
                            const auto part = static_cast<std::size_t>(parts);
                            const auto at = static_cast<std::size_t>(t);
                            fill(fills.size() * at / part, fills.size() * (at + 1) / part);
                        });
}

// The code's entry and its records go, then its base record.
template <class TMargin>
void DeleteMarginLimitKinds(TOwnedList<TMargin>& bases, TFastDEClientMarginLimitKind& index, const AnsiString& code,
                            std::uint8_t owner)
{
    if (TMarginLimitKindEntry* entry = index.Find(code, owner))
    {
        for (int i = 0; i < entry->rows.Count(); ++i)
        {
            delete EntryRecord<TMargin>(*entry, i);
        }
        entry->rows.Clear();
        index.Remove(entry);
        delete entry;
    }
    for (auto at = bases.begin(); at != bases.end(); ++at)
    {
        if (AnsiString((*at)->Code) == code)
        {
            bases.erase(at);
            break;
        }
    }
}

// Every record of the template (base and limit kinds) gets a copy of the
// clients, or the leverage filter.
template <class TMargin, class Apply>
void ForEveryTemplateRecord(TOwnedList<TMargin>& bases, TFastDEClientMarginLimitKind& index, const AnsiString& code,
                            Apply apply)
{
    for (const auto& record : bases)
    {
        if (AnsiString(record->Code) == code)
        {
            apply(*record);
        }
    }
    if (TMarginLimitKindEntry* entry = index.Find(code, 2))
    {
        for (int i = 0; i < entry->rows.Count(); ++i)
        {
            apply(*EntryRecord<TMargin>(*entry, i));
        }
    }
}

template <class TMargin>
void SetTemplateClients(TOwnedList<TMargin>& bases, TFastDEClientMarginLimitKind& index, const AnsiString& code,
                        const vcl::TStrings& clients)
{
    ForEveryTemplateRecord(bases, index, code,
                           [&clients](TMargin& record) { CopyStrings(record.MutableClients(), clients); });
}

template <class TMargin>
void SetTemplateLeverageFilter(TOwnedList<TMargin>& bases, TFastDEClientMarginLimitKind& index, const AnsiString& code,
                               bool flag, const AnsiString& text)
{
    ForEveryTemplateRecord(bases, index, code,
                           [flag, &text](TMargin& record)
                           {
                               record.HasIncludeClientsWithLeverage = flag;
                               record.IncludeClientsWithLeverage = text;
                           });
}

// The kind set of the library: "0,1,2", the GENERAL "LimitKinds" and the
// "LimitKinds" of every base and limit-kind record of clients and templates.
// The set is sorted, so the records of a long library are looked at in
// slices on that many threads.
template <class TMargin>
AnsiString CollectLimitKinds(const AnsiString& general, const TOwnedList<TMargin>& clientBases,
                             const TOwnedList<TMargin>& templateBases, const TFastDEClientMarginLimitKind& clientIndex,
                             const TFastDEClientMarginLimitKind& templateIndex, int threads = 1)
{
    // The set is a union: a text the list holds already adds nothing, and
    // most records hold one of a few texts, mostly the one before.
    struct TTexts
    {
        std::vector<AnsiString> texts;
        std::unordered_set<std::string_view> held;
        const AnsiString* last = nullptr;
        void Take(const AnsiString& text)
        {
            if (last != nullptr && *last == text)
            {
                return;
            }
            last = &text;
            if (held.insert(text).second)
            {
                texts.push_back(text);
            }
        }
    };
    const std::size_t count = clientBases.size() + templateBases.size() +
                              static_cast<std::size_t>(clientIndex.GetCount() + templateIndex.GetCount());
    const int parts = static_cast<int>(
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), 1, std::max<std::size_t>(count, 1)));
    std::vector<TTexts> sliced(static_cast<std::size_t>(parts));
    RunOnReadingThreads(
        parts,
        [&](int t)
        {
            const auto part = static_cast<std::size_t>(parts);
            const auto at = static_cast<std::size_t>(t);
            const auto slice = [&](std::size_t size) { return std::pair(size * at / part, size * (at + 1) / part); };
            TTexts& own = sliced[at];
            for (const TOwnedList<TMargin>* bases : {&clientBases, &templateBases})
            {
                const auto [from, to] = slice(bases->size());
                for (std::size_t i = from; i < to; ++i)
                {
                    own.Take((*bases)[i]->LimitKinds);
                }
            }
            for (const TFastDEClientMarginLimitKind* index : {&clientIndex, &templateIndex})
            {
                const auto [from, to] = slice(static_cast<std::size_t>(index->GetCount()));
                for (std::size_t i = from; i < to; ++i)
                {
                    const auto* entry = static_cast<const TMarginLimitKindEntry*>(index->GetItem(static_cast<int>(i)));
                    for (int r = 0; entry && r < entry->rows.Count(); ++r)
                    {
                        own.Take(EntryRecord<TMargin>(*entry, r)->LimitKinds);
                    }
                }
            }
        });
    TTexts all;
    for (const TTexts& own : sliced)
    {
        for (const AnsiString& text : own.texts)
        {
            all.Take(text);
        }
    }
    return CollectLimitKindTexts(general, all.texts);
}

// A "_Margin_LimitKind_" + n section (n a whole number above 0; other
// sections are passed over): the record of kind n in the code's entry,
// made from its base record when new, read by readSection(record, ini,
// section).
template <class TMargin, class ReadSection>
void ReadMarginLimitKindSection(TOwnedList<TMargin>& bases, TFastDEClientMarginLimitKind& index, const AnsiString& code,
                                TMemIniFile& ini, std::uint8_t owner, const AnsiString& section,
                                const TNewMarginRecord<TMargin>& newRecord, ReadSection readSection)
{
    const int kind = LimitKindFromKey(section);
    if (kind <= 0)
    {
        return;
    }
    TMarginLimitKindEntry* entry = index.FindOrAdd(code, owner);
    const TMargin* base = FindOrAddMarginIn(bases, code, 0, static_cast<const TMargin*>(nullptr), newRecord);
    readSection(*FindOrAddEntryRecord(*entry, kind, *base, newRecord), ini, section);
}

// The margin lists and indexes of a library, as the links between clients
// and margin templates change them.
template <class TMargin>
struct TMarginModel
{
    TOwnedList<TMargin>& clientBases;
    TOwnedList<TMargin>& templateBases;
    TFastDEClientMarginLimitKind& clientIndex;
    TFastDEClientMarginLimitKind& templateIndex;
    AnsiString generalLimitKinds;
    TNewMarginRecord<TMargin> newRecord;
};

namespace margin_kinds
{

inline void RemoveItem(vcl::TStringList& list, const AnsiString& item)
{
    const int at = list.IndexOf(item);
    if (at >= 0)
    {
        list.Delete(at);
    }
}

} // namespace margin_kinds

// The client code leaves the client lists of every margin template: the
// base records and the limit-kind records.
template <class TMargin>
void RemoveClientFromMarginTemplates(TMarginModel<TMargin>& model, const AnsiString& clientCode)
{
    for (const auto& record : model.templateBases)
    {
        margin_kinds::RemoveItem(record->MutableClients(), clientCode);
    }
    for (int i = 0; i < model.templateIndex.GetCount(); ++i)
    {
        const auto* entry = static_cast<const TMarginLimitKindEntry*>(model.templateIndex.GetItem(i));
        for (int r = 0; entry && r < entry->rows.Count(); ++r)
        {
            margin_kinds::RemoveItem(EntryRecord<TMargin>(*entry, r)->MutableClients(), clientCode);
        }
    }
}

// Links a client to a margin template (or, with an empty template code, to
// a margin record of its own). The client's entry is any type with a
// margin link kind (0 none, 1 own, 2 a template's) and a margin record;
// linkKind and margin reach them. Answers the library's new kind set, with
// both indexes in step with it.
template <class TMargin, class TEntry, class LinkKind, class MarginOf>
AnsiString SetClientMarginTemplate(const AnsiString& clientCode, const AnsiString& templateCode, TEntry& entry,
                                   TMarginModel<TMargin>& model, LinkKind linkKind, MarginOf marginOf)
{
    RemoveClientFromMarginTemplates(model, clientCode);
    if (!templateCode.empty())
    {
        if (linkKind(entry) == 1)
        {
            DeleteMarginLimitKinds(model.clientBases, model.clientIndex, clientCode, 1);
        }
        TMargin* base = FindOrAddMarginIn(model.templateBases, templateCode, 0, static_cast<const TMargin*>(nullptr),
                                          model.newRecord);
        base->MutableClients().Add(clientCode);
        linkKind(entry) = 2;
        marginOf(entry) = base;
    }
    else
    {
        model.clientBases.push_back(model.newRecord(clientCode, 0, nullptr));
        linkKind(entry) = 1;
        marginOf(entry) = model.clientBases.back().get();
    }
    const AnsiString kindSet = CollectLimitKinds(model.generalLimitKinds, model.clientBases, model.templateBases,
                                                 model.clientIndex, model.templateIndex);
    SyncMarginLimitKinds(model.clientBases, model.clientIndex, kindSet, 1, model.newRecord);
    SyncMarginLimitKinds(model.templateBases, model.templateIndex, kindSet, 2, model.newRecord);
    return kindSet;
}

} // namespace scrivel
