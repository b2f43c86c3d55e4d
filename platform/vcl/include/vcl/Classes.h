// The non-visual classes of the VCL surface: the object root, the pointer
// list with its stable sort, and the string lists.
//
// Properties are member functions: a property P reads as P() and, where it
// can be written, writes as SetP(value). Indexes count from 0, as in the
// lists of the class library. A list does not own the objects it carries
// with its strings or the pointers it holds; their owner frees them.
//
// Objects of these classes belong to one thread at a time; nothing locks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vcl/SysUtils.h"

namespace vcl
{

// A list index outside the list.
VCL_DECLARE_EXCEPTION(EListError, Exception)
// A string list refusing an operation: an index outside it, a repeated
// string under dupError, a change of place in a sorted list.
VCL_DECLARE_EXCEPTION(EStringListError, EListError)
// File errors of LoadFromFile and SaveToFile.
VCL_DECLARE_EXCEPTION(EStreamError, Exception)
VCL_DECLARE_EXCEPTION(EFOpenError, EStreamError)
VCL_DECLARE_EXCEPTION(EFCreateError, EStreamError)

// The root of the class library: a virtual destructor, so that an object
// deleted through its root is destroyed whole.
class TObject
{
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;
};

// An object whose content can be taken from another of its kind.
class TPersistent : public TObject
{
public:
    // Takes the content of source; the base refuses with EConvertError
    // (naming neither class: the surface has no run-time class names).
    virtual void Assign(const TPersistent& source);
};

// ----------------------------------------------------------------- TList

// The order of two items: below 0, 0 or above 0 as a sorts before, with or
// after b.
using TListSortCompare = int (*)(void* a, void* b);

// A list of untyped pointers (null ones included). An index outside the
// list raises EListError.
class TList : public TObject
{
public:
    TList() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    // Grows with null entries or cuts the list.
    void SetCount(int count);
    int Capacity() const { return static_cast<int>(items_.capacity()); }
    void SetCapacity(int capacity);

    void* Items(int index) const;
    void SetItems(int index, void* item);
    void* First() const;
    void* Last() const;

    // Appends and answers the new index.
    int Add(void* item);
    void Insert(int index, void* item);
    void Delete(int index);
    // Removes the first occurrence; answers its index, or -1.
    int Remove(void* item);
    // Removes the first occurrence and answers the item, or null.
    void* Extract(void* item);
    int IndexOf(void* item) const;
    void Exchange(int index1, int index2);
    void Move(int from, int to);
    void Clear();
    // Removes the null entries.
    void Pack();
    // Sorts by compare; equal items keep their order. The comparison is
    // called on the items only, whatever it answers.
    void Sort(TListSortCompare compare);

private:
    void Check(int index) const;

    std::vector<void*> items_;
};

// --------------------------------------------------------------- TStrings

// Strings with an object each: the primitives (Get, Put, GetItemObject,
// PutItemObject, GetCount, Insert, Delete, Clear) are the subclass's; the
// rest is built on them here. Text and files use CR LF between lines.
class TStrings : public TPersistent
{
public:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    int Count() const { return GetCount(); }
    AnsiString Strings(int index) const { return Get(index); }
    void SetStrings(int index, const AnsiString& text) { Put(index, text); }
    TObject* Objects(int index) const { return GetItemObject(index); }
    void SetObjects(int index, TObject* object) { PutItemObject(index, object); }

    virtual int Add(const AnsiString& text);
    virtual int AddObject(const AnsiString& text, TObject* object);
    virtual void Insert(int index, const AnsiString& text) = 0;
    void InsertObject(int index, const AnsiString& text, TObject* object);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    void AddStrings(const TStrings& strings);
    // The other list's strings and objects in place of these.
    void Assign(const TPersistent& source) override;
    virtual void Exchange(int index1, int index2);
    virtual void Move(int from, int to);

    // The first string equal to text by CompareStrings, or -1.
    virtual int IndexOf(const AnsiString& text) const;
    int IndexOfObject(TObject* object) const;
    // The same strings in the same order.
    bool Equals(const TStrings& other) const;

    // Name=value lines: the name is what stands before the first "=" (the
    // empty text for a line without one), compared by CompareStrings.
    AnsiString Names(int index) const;
    AnsiString ValueFromIndex(int index) const;
    AnsiString Values(const AnsiString& name) const;
    // Replaces the value of the first line of that name, adds the line when
    // there is none, or deletes it for an empty value.
    void SetValues(const AnsiString& name, const AnsiString& value);
    int IndexOfName(const AnsiString& name) const;

    // Every line followed by CR LF.
    AnsiString Text() const { return GetTextStr(); }
    // Lines end at CR LF, LF or CR; a break at the end adds no empty line.
    void SetText(const AnsiString& text) { SetTextStr(text); }
    // The lines separated by ",", a line holding a blank, a comma, a quote or
    // a control byte in double quotes (a quote in it doubled).
    AnsiString CommaText() const;
    // The other way round: blanks and commas separate unquoted items.
    void SetCommaText(const AnsiString& text);

    // Reads the file's bytes as Text (EFOpenError naming the file when it
    // cannot be read).
    virtual void LoadFromFile(const AnsiString& fileName);
    // Writes Text to a new file that then takes the name's place, so a
    // failed write (EFCreateError naming the file) leaves the old file.
    virtual void SaveToFile(const AnsiString& fileName) const;

    // Nested; the subclass hears the first BeginUpdate and the last EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

protected:
    virtual AnsiString Get(int index) const = 0;
    virtual void Put(int index, const AnsiString& text);
    virtual TObject* GetItemObject(int index) const;
    virtual void PutItemObject(int index, TObject* object);
    virtual int GetCount() const = 0;
    virtual AnsiString GetTextStr() const;
    virtual void SetTextStr(const AnsiString& text);
    virtual void SetUpdateState(bool updating);
    // The comparison of IndexOf and the names: the system's collation
    // without case.
    virtual int CompareStrings(const AnsiString& a, const AnsiString& b) const;

private:
    int updateCount_ = 0;
};

// --------------------------------------------------------- TStringList

enum TDuplicates
{
    // A string equal to one of a sorted list is not added (Add answers that
    // one's index).
    dupIgnore,
    // Added before the first equal one.
    dupAccept,
    // Refused with EStringListError.
    dupError,
};

class TStringList;
// The order of the strings at two indexes of the list.
using TStringListSortCompare = int (*)(TStringList* list, int index1, int index2);

// Strings with an object each, in memory. A sorted list keeps its order by
// CompareStrings (the system's collation: AnsiCompareStr with the case flag,
// AnsiCompareText without it, the flag off at creation); Insert, Put, Move
// and Exchange refuse on it. The duplicates rule applies to adding to a
// sorted list.
class TStringList : public TStrings
{
public:
    TStringList() = default;
    ~TStringList() override;

    int Add(const AnsiString& text) override;
    int AddObject(const AnsiString& text, TObject* object) override;
    void Insert(int index, const AnsiString& text) override;
    void Delete(int index) override;
    void Clear() override;
    void Exchange(int index1, int index2) override;
    void Move(int from, int to) override;
    int IndexOf(const AnsiString& text) const override;

    // Halving search of a sorted list: true when an equal string is there.
    // index is that string's place (the first equal one under dupAccept), or
    // where the text would be inserted.
    virtual bool Find(const AnsiString& text, int& index) const;
    // Sorts by CompareStrings; equal strings keep their order.
    virtual void Sort();
    // Sorts by compare, which reads the list by index while it sorts (the
    // strings stay in place until the end); equal strings keep their order.
    virtual void CustomSort(TStringListSortCompare compare);

    bool Sorted() const { return sorted_; }
    // Turning it on sorts the list.
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return static_cast<TDuplicates>(duplicates_); }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = static_cast<std::uint8_t>(duplicates); }
    bool CaseSensitive() const { return caseSensitive_; }
    // A sorted list is sorted again by the new comparison.
    void SetCaseSensitive(bool caseSensitive);

protected:
    AnsiString Get(int index) const override;
    void Put(int index, const AnsiString& text) override;
    TObject* GetItemObject(int index) const override;
    void PutItemObject(int index, TObject* object) override;
    int GetCount() const override { return items_ ? static_cast<int>(items_->size()) : 0; }
    int CompareStrings(const AnsiString& a, const AnsiString& b) const override;
    // Inserts at index with no check of order or duplicates.
    void InsertItem(int index, const AnsiString& text, TObject* object);

private:
    struct Item
    {
        AnsiString text;
        TObject* object = nullptr;
    };

    void Check(int index) const;
    void RefuseWhenSorted() const;
    Item& At(int index) const { return *(*items_)[static_cast<std::size_t>(index)]; }

    // The flags sit in the room the base leaves after its count, and the
    // vector is made with the first string: an empty list, as most lists of
    // a settings record stay, is three words and no heap block.
    bool sorted_ = false;
    bool caseSensitive_ = false;
    std::uint8_t duplicates_ = dupIgnore;
    // Pointers, so that inserting into a long sorted list moves words, not
    // strings.
    std::unique_ptr<std::vector<Item*>> items_;
};

} // namespace vcl
