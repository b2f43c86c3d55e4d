/*
 * Finds the settings model's items by code through hash buckets. KeyText gives an item's key, from
 * which both its hash and its equality follow, so a lookup needs just a text. An item is filed
 * under the key it has when added, so every rename here takes the item out, changes the code and
 * adds it again. The sorted indexes also choose the place in the flat list by binary search or by
 * sorting after an addition, while exact lookups go through the buckets.
 */
#include "model/Indexes.h"

#include <algorithm>
#include <charconv>
#include <type_traits>

#include "model/DealerEditorTypes.h"
#include "text/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel
{

std::uint32_t TCodeIndex::Hash(const TObject* itemOrKey) const
{
    return KeyHash(KeyText(itemOrKey));
}

bool TCodeIndex::Equals(const TObject* item, const TObject* key) const
{
    return KeyText(item) == KeyText(key);
}

std::uint32_t TCodeIndex::KeyHash(const AnsiString& text)
{
    // The bucket, StringHashIndex of the text, is this modulo the count.
    return StringHash32(text);
}

// The hash must be KeyHash of this very text. With another hash the wrong bucket is searched, and
// FindOrAddKey would add a second item for a key that is already there.
TObject* TCodeIndex::FindKeyIn(std::uint32_t hash, const AnsiString& text) const
{
    return FindInBucket(hash, [&](const TObject* item) { return HasKey(item, text); });
}

// Codes that differ only after the twelfth character become one key: ABCDEFGHIJKLMN and
// ABCDEFGHIJKLXY both give ABCDEFGHIJKL. Shorter codes come back unchanged.
AnsiString EntryCode(const AnsiString& code)
{
    return code.substr(0, 12);
}

// The general code is compared as a run of '!', which sorts before digits and letters. By its own
// bytes "<GENERAL>" would land behind "123", since '1' is lower than '<'.
int CompareEntryCodes(const AnsiString& a, const AnsiString& b)
{
    // Sorting 300,000 entries compares millions of times: no copies.
    // The length decides most comparisons with "<GENERAL>" before a byte is
    // read.
    static const AnsiString kGeneralFirst("!!!!!!!!!!!!");
    static constexpr std::string_view kGeneral("<GENERAL>");
    const auto sortable = [](const AnsiString& code) -> const AnsiString&
    { return std::string_view(code) == kGeneral ? kGeneralFirst : code; };
    return CompareStr(sortable(a), sortable(b));
}

// ------------------------------------------- clients and commission scales

namespace
{

// Returns a reference to the code field, so Rename can assign through it. The type test is needed
// because TDEClient spells the field with a capital letter and the branch not taken would not
// compile.
template <class Record>
auto& CodeOf(Record& record)
{
    if constexpr (std::is_same_v<std::remove_const_t<Record>, TDEClient>)
        return record.Code;
    else
        return record.code;
}

std::string_view TextOf(const AnsiString& code)
{
    return code;
}

template <class Code>
std::string_view TextOf(const Code& code)
{
    return code.view();
}

} // namespace

template <class T>
AnsiString TRecordCodeIndex<T>::KeyText(const TObject* item) const
{
    return AnsiString(TextOf(CodeOf(*static_cast<const T*>(item))));
}

template <class T>
bool TRecordCodeIndex<T>::HasKey(const TObject* item, std::string_view text) const
{
    return TextOf(CodeOf(*static_cast<const T*>(item))) == text;
}

template <class T>
T* TRecordCodeIndex<T>::FindByCode(const AnsiString& code) const
{
    return static_cast<T*>(FindKey(EntryCode(code)));
}

template <class T>
void TRecordCodeIndex<T>::Rename(const AnsiString& oldCode, const AnsiString& newCode)
{
    T* record = FindByCode(oldCode);
    if (!record)
    {
        return;
    }
    // Remove must come before the new code is set, because the key text decides the bucket. The
    // record itself survives Remove, and the same pointer is added again.
    Remove(record);
    CodeOf(*record) = newCode;
    Add(record);
}

// The template bodies are in this source, so a further record type needs an instantiation here and
// an extern line in the header.
template class TRecordCodeIndex<TDEClient>;
template class TRecordCodeIndex<TClientCommissionScale>;
template class TRecordCodeIndex<TDEClientCompositeItem>;
template class TRecordCodeIndex<TCodeRowsEntry>;

void TFastDEClientComisScale::AddSorted(TClientCommissionScale* scale)
{
    const AnsiString code = scale->code.str();
    int low = 0;
    int high = GetCount();
    // Finds the first entry that sorts after the code; the list must already be in order. For C in
    // A, C, C, E: middle 2 is C, so low is 3; middle 3 is E, so high is 3, and the new C goes
    // behind both others.
    while (low < high)
    {
        const int middle = low + (high - low) / 2;
        const TObject* at = GetItem(middle);
        if (at && CompareEntryCodes(KeyText(at), code) > 0)
        {
            high = middle;
        }
        else
        {
            low = middle + 1;
        }
    }
    AddAt(low, scale);
}

// ------------------------------------------------------------- composite

TDEClientCompositeItem* TFastDEClientComposite::FindOrAdd(const AnsiString& code)
{
    // Cut before the lookup, so that the text searched for equals the code the new item will
    // carry, as FindOrAddKey requires.
    const AnsiString key = EntryCode(code);
    return static_cast<TDEClientCompositeItem*>(FindOrAddKey(key, [&] { return new TDEClientCompositeItem(key); }));
}

TDEClientCompositeItem* TFastDEClientComposite::FindOrAdd(const AnsiString& code, std::uint32_t hash)
{
    return static_cast<TDEClientCompositeItem*>(
        FindOrAddKey(code, hash, [&] { return new TDEClientCompositeItem(code); }));
}

// ---------------------------------------------------------- code and rows

TCodeRowsEntry::~TCodeRowsEntry()
{
    ClearRows();
}

void TCodeRowsEntry::ClearRows()
{
    // The list holds bare pointers, so the rows are deleted here before it is emptied. They must
    // have been stored as TObject pointers, the type they are cast back to.
    for (int i = 0; i < rows.Count(); ++i)
    {
        delete static_cast<TObject*>(rows.Items(i));
    }
    rows.Clear();
}

TCodeRowsEntry* TCodeRowsIndex::FindOrAdd(const AnsiString& code)
{
    if (TCodeRowsEntry* entry = FindByCode(code))
    {
        return entry;
    }
    auto* entry = new TCodeRowsEntry(code);
    Add(entry);
    Sort(
        [](const TObject* a, const TObject* b)
        {
            return CompareEntryCodes(static_cast<const TCodeRowsEntry*>(a)->code,
                                     static_cast<const TCodeRowsEntry*>(b)->code);
        });
    return entry;
}

void TCodeRowsIndex::Rename(const AnsiString& oldCode, const AnsiString& newCode)
{
    TCodeRowsEntry* entry = FindByCode(oldCode);
    if (!entry)
    {
        return;
    }
    Remove(entry);
    // The new code is cut like the texts FindByCode looks for; an uncut longer one could never be
    // found again.
    entry->code = EntryCode(newCode);
    Add(entry);
}

void TCodeRowsIndex::Delete(const AnsiString& code)
{
    TCodeRowsEntry* entry = FindByCode(code);
    if (!entry)
    {
        return;
    }
    // Taken out of the index while its code can still be read, and freed afterwards; the
    // destructor then deletes its rows.
    Remove(entry);
    FreeItem(entry);
}

// ------------------------------------------------------------ limit kinds

AnsiString TFastDEClientMarginLimitKind::KeyText(const TObject* item) const
{
    const auto* entry = static_cast<const TMarginLimitKindEntry*>(item);
    return entry->code + "|" + IntToStr(entry->ownerKind);
}

bool TFastDEClientMarginLimitKind::HasKey(const TObject* item, std::string_view text) const
{
    // Compared in place: a lookup meets every entry of its bucket.
    const auto* entry = static_cast<const TMarginLimitKindEntry*>(item);
    const std::string_view code = entry->code;
    // The size test comes first, so that the character after the code exists. Code AB does not
    // match "ABC|1": the text starts with AB, but C stands where the bar should be.
    if (text.size() <= code.size() || !text.starts_with(code) || text[code.size()] != '|')
    {
        return false;
    }
    char digits[4];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, unsigned{entry->ownerKind});
    return error == std::errc() && text.substr(code.size() + 1) == std::string_view(digits, end);
}

TMarginLimitKindEntry* TFastDEClientMarginLimitKind::Find(const AnsiString& code, std::uint8_t ownerKind) const
{
    // The code is cut before the owner kind is joined on; cutting the joined text would lose the
    // kind of a long code.
    return static_cast<TMarginLimitKindEntry*>(FindKey(EntryCode(code) + "|" + IntToStr(ownerKind)));
}

TMarginLimitKindEntry* TFastDEClientMarginLimitKind::FindOrAdd(const AnsiString& code, std::uint8_t ownerKind)
{
    if (TMarginLimitKindEntry* entry = Find(code, ownerKind))
    {
        return entry;
    }
    auto* entry = new TMarginLimitKindEntry(code, ownerKind);
    Add(entry);
    return entry;
}

void TFastDEClientMarginLimitKind::Rename(const AnsiString& oldCode, std::uint8_t ownerKind, const AnsiString& newCode)
{
    TMarginLimitKindEntry* entry = Find(oldCode, ownerKind);
    if (!entry)
    {
        return;
    }
    Remove(entry);
    entry->code = EntryCode(newCode);
    Add(entry);
}

// ---------------------------------------------- derivatives client codes

TRTSClientCode::TRTSClientCode(const AnsiString& code, const AnsiString& value)
    : code(code), value(value), upperCode(AnsiUpperCase(code)), upperValue(AnsiUpperCase(value))
{
}

AnsiString TFastDEClientFutTrdAcc::KeyText(const TObject* item) const
{
    return static_cast<const TRTSClientCode*>(item)->code;
}

TRTSClientCode* TFastDEClientFutTrdAcc::FindByCode(const AnsiString& code) const
{
    const TRTSClientCode key(code, "");
    return static_cast<TRTSClientCode*>(Find(&key));
}

// Gives the first position whose code does not sort before the given one, or the count when all
// do. In A, B, B, D the code B gives 1 and C gives 3, so the caller must still compare the code
// found there.
int TFastDEClientFutTrdAcc::IndexOf(const AnsiString& code) const
{
    int low = 0;
    int high = GetCount() - 1;
    while (low <= high)
    {
        const int middle = low + (high - low) / 2;
        const auto* at = static_cast<const TRTSClientCode*>(GetItem(middle));
        if (AnsiCompareStr(at->code, code) < 0)
        {
            low = middle + 1;
        }
        else
        {
            high = middle - 1;
        }
    }
    return low;
}

void TFastDEClientFutTrdAcc::AddSorted(TRTSClientCode* record)
{
    AddAt(IndexOf(record->code), record);
}

bool TFastDEClientFutTrdAcc::IsDuplicated(const AnsiString& code) const
{
    const TRTSClientCode key(code, "");
    const TBucket bucket = Bucket(&key);
    // Equal codes have equal hashes, so one bucket holds them all. It may hold other codes too,
    // hence the exact comparison.
    return std::count_if(bucket.begin(), bucket.end(),
                         [&](const TObject* item)
                         { return static_cast<const TRTSClientCode*>(item)->code == code; }) > 1;
}

AnsiString TFastDEClientFutTrdAcc::FirstDuplicate() const
{
    // Repeats can only meet within a bucket, so buckets are not compared with each other. The
    // result is the first in bucket order, not in list order.
    for (std::uint32_t b = 0; b < BucketCount(); ++b)
    {
        const TBucket bucket = BucketByIndex(b);
        if (bucket.size() < 2)
        {
            continue;
        }
        TStringList seen;
        seen.SetCaseSensitive(true);
        seen.SetSorted(true);
        for (const TObject* item : bucket)
        {
            const AnsiString& code = static_cast<const TRTSClientCode*>(item)->code;
            int index = 0;
            // The second comparison accepts only an exact repeat, whatever order Find compares by.
            if (seen.Find(code, index) && seen.Strings(index) == code)
            {
                return code;
            }
            seen.Add(code);
        }
    }
    return {};
}

// ------------------------------------------------------------ bare codes

AnsiString TClientCodeList::KeyText(const TObject* item) const
{
    return static_cast<const THashString*>(item)->Text();
}

bool TClientCodeList::Contains(const AnsiString& text) const
{
    const THashString key(EntryCode(text));
    return Find(&key) != nullptr;
}

// Adds without looking for the code, so a caller that wants to notice repeats asks Contains first.
void TClientCodeList::AddCode(const AnsiString& text)
{
    Add(new THashString(EntryCode(text)));
}

} // namespace scrivel
