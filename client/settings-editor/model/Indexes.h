// The hash indexes of the settings model, keyed by client or template code.
// Each hashes a key text with StringHashIndex and compares key texts byte
// for byte; codes are cut to 12 characters before they are stored or looked
// up. The flat list keeps insertion order unless a class says otherwise;
// the bucket array is made on the first Add.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/RecordLife.h"
#include "text/MivoListUtils.h"
#include "vcl/Classes.h"

namespace scrivel
{

class TDEClient;
class TClientCommissionScale;
class TDEClientMargin;
class TDEClientRestriction;
class TDEClientCompositeItem;
class TCodeRowsEntry;

// The shape every index shares: an item's key text decides its hash (the
// whole 32 bits; the base takes the bucket from it) and its equality. A
// lookup by code hashes the code's text and compares it with the key texts
// of its bucket's items, no record made for it; a lookup that misses and
// adds files the new item under the hash it took.
class TCodeIndex : public THashOpenList
{
public:
    using THashOpenList::THashOpenList;
    std::uint32_t Hash(const TObject* itemOrKey) const override;
    bool Equals(const TObject* item, const TObject* key) const override;
    virtual AnsiString KeyText(const TObject* item) const = 0;
    // Whether the item's key text is the text; the classes whose key is a
    // field of the item compare it in place.
    virtual bool HasKey(const TObject* item, std::string_view text) const { return KeyText(item) == text; }

    // The item whose key text is the text, else the one make() returns
    // (its key text must be the text), added.
    template <typename Make>
    TObject* FindOrAddKey(const AnsiString& text, Make make)
    {
        return FindOrAddKey(text, KeyHash(text), make);
    }
    // The same with the text's hash at hand: HashAt of an item of an index
    // whose key text for it is the text.
    template <typename Make>
    TObject* FindOrAddKey(const AnsiString& text, std::uint32_t hash, Make make)
    {
        if (TObject* item = FindKeyIn(hash, text))
        {
            return item;
        }
        TObject* item = make();
        AddHashed(hash, item);
        return item;
    }
    static std::uint32_t KeyHash(const AnsiString& text);

protected:
    TObject* FindKey(const AnsiString& text) const { return FindKeyIn(KeyHash(text), text); }

private:
    TObject* FindKeyIn(std::uint32_t hash, const AnsiString& text) const;
};

// A code cut to the 12 characters of the model's codes.
AnsiString EntryCode(const AnsiString& code);
// "<GENERAL>" before every other code, the rest by byte order.
int CompareEntryCodes(const AnsiString& a, const AnsiString& b);

// An index of the model's records or entries of type T (TDEClient,
// TClientCommissionScale, TDEClientCompositeItem or TCodeRowsEntry),
// owned, keyed by the record's code.
template <class T>
class TRecordCodeIndex : public TCodeIndex
{
public:
    using TCodeIndex::TCodeIndex;
    AnsiString KeyText(const TObject* item) const override;
    bool HasKey(const TObject* item, std::string_view text) const override;
    T* FindByCode(const AnsiString& code) const;
    // The entry leaves its bucket, takes the new code and comes back at the
    // end of the flat list; nothing happens for an unknown code.
    void Rename(const AnsiString& oldCode, const AnsiString& newCode);
};
extern template class TRecordCodeIndex<TDEClient>;
extern template class TRecordCodeIndex<TClientCommissionScale>;
extern template class TRecordCodeIndex<TDEClientCompositeItem>;
extern template class TRecordCodeIndex<TCodeRowsEntry>;

// Clients or templates.
class TFastDEClientGeneral : public TRecordCodeIndex<TDEClient>
{
public:
    using TRecordCodeIndex::TRecordCodeIndex;
};

// Commission scales of clients or templates.
class TFastDEClientComisScale : public TRecordCodeIndex<TClientCommissionScale>
{
public:
    using TRecordCodeIndex::TRecordCodeIndex;
    // Adds the entry behind every entry whose code sorts before or with it
    // (CompareEntryCodes): the flat list stays in code order as a sort
    // after each addition would leave it.
    void AddSorted(TClientCommissionScale* scale);
};

// One row of the client or template grid: the code and what it takes its
// settings from. A link kind is 0 none, 1 own, 2 from a template (the
// general kind governs the general settings and the commission scale; a
// restriction is 0 or 2). The entry refers to objects of the model's indexes
// and lists, it does not own them.
class TDEClientCompositeItem : public TObject
{
public:
    explicit TDEClientCompositeItem(const AnsiString& code) : code(EntryCode(code)) {}
    AnsiString code;
    TDEClient* general = nullptr;
    TClientCommissionScale* commissionScale = nullptr;
    TDEClientMargin* margin = nullptr;
    TDEClientRestriction* restriction = nullptr;
    std::uint8_t generalLink = 0;
    std::uint8_t marginLink = 0;
    std::uint8_t restrictionLink = 0;
};

// The grid rows by code; the index owns its entries, not what they link.
class TFastDEClientComposite : public TRecordCodeIndex<TDEClientCompositeItem>
{
public:
    using TRecordCodeIndex::TRecordCodeIndex;
    // The entry of the code, made with no links when missing.
    TDEClientCompositeItem* FindOrAdd(const AnsiString& code);
    // The same for a code of at most 12 characters whose hash is at hand.
    TDEClientCompositeItem* FindOrAdd(const AnsiString& code, std::uint32_t hash);
    TDEClientCompositeItem* Items(int index) const { return static_cast<TDEClientCompositeItem*>(GetItem(index)); }
};

// An entry of a code with its rows (owned objects of the section's kind).
class TCodeRowsEntry : public TObject
{
public:
    explicit TCodeRowsEntry(const AnsiString& code) : code(EntryCode(code)) {}
    ~TCodeRowsEntry() override;
    TCodeRowsEntry(const TCodeRowsEntry&) = delete;
    TCodeRowsEntry& operator=(const TCodeRowsEntry&) = delete;
    void ClearRows();

    AnsiString code;
    vcl::TList rows;
    // What a frame kept of the code's rows goes with the entry.
    TRecordLife Life;
};

class TCodeRowsIndex : public TRecordCodeIndex<TCodeRowsEntry>
{
public:
    using TRecordCodeIndex::TRecordCodeIndex;
    // The entry of the code, made with no rows when missing; the flat list
    // is then sorted by CompareEntryCodes (equal codes in insertion order).
    TCodeRowsEntry* FindOrAdd(const AnsiString& code);
    void Rename(const AnsiString& oldCode, const AnsiString& newCode);
    // Frees the entry with its rows.
    void Delete(const AnsiString& code);
};

class TFastDEClientVolumeBasedComm : public TCodeRowsIndex
{
public:
    using TCodeRowsIndex::TCodeRowsIndex;
};

class TFastDEClientSetsOfInstruments : public TCodeRowsIndex
{
public:
    using TCodeRowsIndex::TCodeRowsIndex;
};

// The limit-kind margins of a code and owner (1 a client, 2 a template):
// its rows are the margin records of the limit kinds above 0.
class TMarginLimitKindEntry : public TCodeRowsEntry
{
public:
    TMarginLimitKindEntry(const AnsiString& code, std::uint8_t ownerKind) : TCodeRowsEntry(code), ownerKind(ownerKind)
    {
    }
    std::uint8_t ownerKind;
};

class TFastDEClientMarginLimitKind : public TCodeIndex
{
public:
    using TCodeIndex::TCodeIndex;
    // The code, "|" and the owner kind.
    AnsiString KeyText(const TObject* item) const override;
    bool HasKey(const TObject* item, std::string_view text) const override;
    using THashOpenList::Find;
    TMarginLimitKindEntry* Find(const AnsiString& code, std::uint8_t ownerKind) const;
    TMarginLimitKindEntry* FindOrAdd(const AnsiString& code, std::uint8_t ownerKind);
    void Rename(const AnsiString& oldCode, std::uint8_t ownerKind, const AnsiString& newCode);
};

// A derivatives client code: the code, its value and both upper-cased.
class TRTSClientCode : public TObject
{
public:
    TRTSClientCode(const AnsiString& code, const AnsiString& value);
    AnsiString code;
    AnsiString value;
    AnsiString upperCode;
    AnsiString upperValue;
};

// Derivatives client codes; the flat list stays sorted by code.
class TFastDEClientFutTrdAcc : public TCodeIndex
{
public:
    using TCodeIndex::TCodeIndex;
    AnsiString KeyText(const TObject* item) const override;
    TRTSClientCode* FindByCode(const AnsiString& code) const;
    // Where the code is or would be inserted in the sorted flat list.
    int IndexOf(const AnsiString& code) const;
    void AddSorted(TRTSClientCode* record);
    // More than one record carries exactly the code.
    bool IsDuplicated(const AnsiString& code) const;
    // The first code found twice within a bucket, empty when none.
    AnsiString FirstDuplicate() const;
};

// Bare client codes, for finding repeats.
class TClientCodeList : public TCodeIndex
{
public:
    using TCodeIndex::TCodeIndex;
    AnsiString KeyText(const TObject* item) const override;
    bool Contains(const AnsiString& text) const;
    void AddCode(const AnsiString& text);
};

} // namespace scrivel
