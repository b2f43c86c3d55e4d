// The object root, the pointer list and the string lists.
#include "vcl/Classes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "Internal.h"

namespace vcl
{

using internal::Message;
using internal::Msg;

// Holds pointers and strings in lists, with range checks that raise list errors. TStrings builds
// its text and comma forms, name=value lines and file access on a few virtual calls such as Get,
// Insert, Delete and Clear, so a descendant mainly supplies the storage. TStringList does so with
// items it allocates and frees itself, and can keep them in order; its search relies on that
// order, so placing text by index is refused while it is sorted. Bulk loads run between
// BeginUpdate and EndUpdate, which nest. Assign at the root just raises an error, the fallback for
// a source that a descendant can't take.
void TPersistent::Assign(const TPersistent&)
{
    throw EConvertError(internal::MessageText(Msg::CannotAssign));
}

// ----------------------------------------------------------------- TList

void TList::Check(int index) const
{
    if (index < 0 || index >= Count())
    {
        throw EListError(Message(Msg::ListIndexError, index));
    }
}

// Growing fills the new slots with null; shrinking drops entries from the end without freeing what
// they point to.
void TList::SetCount(int count)
{
    if (count < 0)
    {
        throw EListError(Message(Msg::ListIndexError, count));
    }
    items_.resize(static_cast<std::size_t>(count), nullptr);
}

void TList::SetCapacity(int capacity)
{
    if (capacity < Count())
    {
        throw EListError(Message(Msg::ListIndexError, capacity));
    }
    items_.reserve(static_cast<std::size_t>(capacity));
}

void* TList::Items(int index) const
{
    Check(index);
    return items_[static_cast<std::size_t>(index)];
}

void TList::SetItems(int index, void* item)
{
    Check(index);
    items_[static_cast<std::size_t>(index)] = item;
}

void* TList::First() const
{
    return Items(0);
}

void* TList::Last() const
{
    return Items(Count() - 1);
}

int TList::Add(void* item)
{
    items_.push_back(item);
    return Count() - 1;
}

void TList::Insert(int index, void* item)
{
    if (index < 0 || index > Count())
    {
        throw EListError(Message(Msg::ListIndexError, index));
    }
    items_.insert(items_.begin() + index, item);
}

void TList::Delete(int index)
{
    Check(index);
    items_.erase(items_.begin() + index);
}

// Drops just the first entry equal to item; later duplicates stay. The result is the index it had,
// or -1.
int TList::Remove(void* item)
{
    const int index = IndexOf(item);
    if (index >= 0)
    {
        Delete(index);
    }
    return index;
}

void* TList::Extract(void* item)
{
    return Remove(item) >= 0 ? item : nullptr;
}

int TList::IndexOf(void* item) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
    {
        if (items_[i] == item)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TList::Exchange(int index1, int index2)
{
    Check(index1);
    Check(index2);
    std::swap(items_[static_cast<std::size_t>(index1)], items_[static_cast<std::size_t>(index2)]);
}

// The target is the item's index in the finished list. Move(0, 2) on A, B, C, D first leaves B, C,
// D and then inserts at 2, giving B, C, A, D.
void TList::Move(int from, int to)
{
    if (from == to)
    {
        return;
    }
    Check(from);
    Check(to);
    void* item = items_[static_cast<std::size_t>(from)];
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, item);
}

void TList::Clear()
{
    items_.clear();
}

void TList::Pack()
{
    std::erase(items_, nullptr);
}

void TList::Sort(TListSortCompare compare)
{
    if (!compare)
    {
        return;
    }
    // The callback answers with a sign, while the sort asks whether a goes before b; entries that
    // compare equal keep their order.
    internal::StableSort(items_, [compare](void* a, void* b) { return compare(a, b) < 0; });
}

// --------------------------------------------------------------- TStrings

namespace
{

// BeginUpdate now and EndUpdate when the scope ends, however it ends.
class UpdateScope
{
public:
    explicit UpdateScope(TStrings& strings) : strings_(strings) { strings_.BeginUpdate(); }
    ~UpdateScope() { strings_.EndUpdate(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    TStrings& strings_;
};

} // namespace

int TStrings::Add(const AnsiString& text)
{
    const int index = Count();
    Insert(index, text);
    return index;
}

int TStrings::AddObject(const AnsiString& text, TObject* object)
{
    const int index = Add(text);
    PutItemObject(index, object);
    return index;
}

void TStrings::InsertObject(int index, const AnsiString& text, TObject* object)
{
    Insert(index, text);
    PutItemObject(index, object);
}

void TStrings::Put(int index, const AnsiString& text)
{
    TObject* object = GetItemObject(index);
    Delete(index);
    InsertObject(index, text, object);
}

TObject* TStrings::GetItemObject(int) const
{
    return nullptr;
}

void TStrings::PutItemObject(int, TObject*)
{
}

void TStrings::AddStrings(const TStrings& strings)
{
    UpdateScope update(*this);
    // The count is taken once, so a list added to itself doubles and stops: A, B becomes A, B, A,
    // B.
    const int count = strings.Count();
    for (int i = 0; i < count; ++i)
    {
        AddObject(strings.Strings(i), strings.Objects(i));
    }
}

void TStrings::Assign(const TPersistent& source)
{
    const auto* strings = dynamic_cast<const TStrings*>(&source);
    if (!strings)
    {
        TPersistent::Assign(source);
        return;
    }
    // Clearing first would empty the source too when a list is assigned to itself.
    if (strings == this)
    {
        return;
    }
    UpdateScope update(*this);
    Clear();
    AddStrings(*strings);
}

void TStrings::Exchange(int index1, int index2)
{
    // Both entries are read before either is written. Put keeps the object already at the index,
    // so each object is set separately after it.
    const AnsiString text1 = Strings(index1);
    TObject* object1 = Objects(index1);
    const AnsiString text2 = Strings(index2);
    TObject* object2 = Objects(index2);
    Put(index1, text2);
    PutItemObject(index1, object2);
    Put(index2, text1);
    PutItemObject(index2, object1);
}

void TStrings::Move(int from, int to)
{
    if (from == to)
    {
        return;
    }
    const AnsiString text = Strings(from);
    TObject* object = Objects(from);
    // Checked before Delete, so that a bad target can't cost the list its entry.
    if (to < 0 || to >= Count())
    {
        throw EListError(Message(Msg::ListIndexError, to));
    }
    Delete(from);
    InsertObject(to, text, object);
}

int TStrings::IndexOf(const AnsiString& text) const
{
    const int count = Count();
    for (int i = 0; i < count; ++i)
    {
        if (CompareStrings(Get(i), text) == 0)
        {
            return i;
        }
    }
    return -1;
}

int TStrings::IndexOfObject(TObject* object) const
{
    const int count = Count();
    for (int i = 0; i < count; ++i)
    {
        if (GetItemObject(i) == object)
        {
            return i;
        }
    }
    return -1;
}

bool TStrings::Equals(const TStrings& other) const
{
    const int count = Count();
    if (count != other.Count())
    {
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        if (Get(i) != other.Get(i))
        {
            return false;
        }
    }
    return true;
}

AnsiString TStrings::Names(int index) const
{
    const AnsiString line = Get(index);
    // The first '=' divides the line: A=1=2 has the name A and the value 1=2. A line without one
    // has neither, and both come back empty.
    const std::size_t at = line.find('=');
    return at == AnsiString::npos ? AnsiString() : line.substr(0, at);
}

AnsiString TStrings::ValueFromIndex(int index) const
{
    const AnsiString line = Get(index);
    const std::size_t at = line.find('=');
    return at == AnsiString::npos ? AnsiString() : line.substr(at + 1);
}

int TStrings::IndexOfName(const AnsiString& name) const
{
    const int count = Count();
    for (int i = 0; i < count; ++i)
    {
        const AnsiString line = Get(i);
        const std::size_t at = line.find('=');
        if (at != AnsiString::npos && CompareStrings(line.substr(0, at), name) == 0)
        {
            return i;
        }
    }
    return -1;
}

AnsiString TStrings::Values(const AnsiString& name) const
{
    const int index = IndexOfName(name);
    return index < 0 ? AnsiString() : ValueFromIndex(index);
}

// An empty value removes the line instead of storing a bare name. Of several lines with the same
// name, only the first is changed or removed.
void TStrings::SetValues(const AnsiString& name, const AnsiString& value)
{
    const int index = IndexOfName(name);
    if (value.empty())
    {
        if (index >= 0)
        {
            Delete(index);
        }
        return;
    }
    if (index >= 0)
    {
        Put(index, name + "=" + value);
    }
    else
    {
        Add(name + "=" + value);
    }
}

// Each line gets a break, the last one too: a and b give a, CR LF, b, CR LF. An empty list gives
// an empty text.
AnsiString TStrings::GetTextStr() const
{
    AnsiString text;
    const int count = Count();
    for (int i = 0; i < count; ++i)
    {
        text += Get(i);
        text += "\r\n";
    }
    return text;
}

// Accepts CR LF, a lone CR and a lone LF alike. A break at the very end adds no empty line, so
// what GetTextStr writes doesn't grow by a line when read back.
void TStrings::SetTextStr(const AnsiString& text)
{
    UpdateScope update(*this);
    Clear();
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        {
            ++end;
        }
        Add(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r')
        {
            ++end;
        }
        if (end < text.size() && text[end] == '\n')
        {
            ++end;
        }
        start = end;
    }
}

namespace
{

bool NeedsQuotes(const AnsiString& item)
{
    if (item.empty())
    {
        return true;
    }
    for (const char c : item)
    {
        // Without the cast, bytes above 127 would be negative where char is signed, and each such
        // letter would force quotes.
        if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"')
        {
            return true;
        }
    }
    return false;
}

} // namespace

// Writes a form that SetCommaText reads back. The items a, b c and d"e become a,"b c","d""e" and
// an empty item becomes a pair of quotes.
AnsiString TStrings::CommaText() const
{
    AnsiString text;
    const int count = Count();
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            text += ',';
        }
        const AnsiString item = Get(i);
        if (!NeedsQuotes(item))
        {
            text += item;
            continue;
        }
        text += '"';
        for (const char c : item)
        {
            if (c == '"')
            {
                text += '"';
            }
            text += c;
        }
        text += '"';
    }
    return text;
}

// Blanks divide items as well as commas do, unless quoted: a "b,c" ,d gives a, then b,c, then d,
// while a,,b has an empty item in the middle.
void TStrings::SetCommaText(const AnsiString& text)
{
    UpdateScope update(*this);
    Clear();
    std::size_t at = 0;
    const auto separator = [&text](std::size_t i)
    { return static_cast<unsigned char>(text[i]) <= ' ' || text[i] == ','; };
    while (at < text.size() && static_cast<unsigned char>(text[at]) <= ' ')
    {
        ++at;
    }
    while (at < text.size())
    {
        AnsiString item;
        if (text[at] == '"')
        {
            ++at;
            while (at < text.size())
            {
                if (text[at] == '"')
                {
                    // A doubled quote inside quotes stands for one quote; a single one ends the
                    // item. If the closing quote is missing, the item runs to the end of the text.
                    if (at + 1 < text.size() && text[at + 1] == '"')
                    {
                        item += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                item += text[at++];
            }
        }
        else
        {
            while (at < text.size() && !separator(at))
            {
                item += text[at++];
            }
        }
        Add(item);
        while (at < text.size() && static_cast<unsigned char>(text[at]) <= ' ')
        {
            ++at;
        }
        if (at < text.size() && text[at] == ',')
        {
            ++at;
            // A comma at the very end stands before one more, empty item.
            if (at == text.size())
            {
                Add(AnsiString());
            }
            while (at < text.size() && static_cast<unsigned char>(text[at]) <= ' ')
            {
                ++at;
            }
        }
    }
}

namespace
{

// The window model takes "\" and "/" alike in paths; so do the files here.
AnsiString NativePath(const AnsiString& path)
{
    AnsiString native(path);
    for (char& c : native)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    return native;
}

} // namespace

void TStrings::LoadFromFile(const AnsiString& fileName)
{
    // Binary mode hands the bytes over as they are, leaving line breaks to SetTextStr. The list is
    // touched only after the reading, so a file that can't be opened leaves it unchanged.
    std::ifstream in(NativePath(fileName), std::ios::binary);
    if (!in)
    {
        throw EFOpenError(Message(Msg::FileOpenError, fileName, std::strerror(errno)));
    }
    const AnsiString bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        throw EFOpenError(Message(Msg::FileOpenError, fileName, std::strerror(errno)));
    }
    SetTextStr(bytes);
}

void TStrings::SaveToFile(const AnsiString& fileName) const
{
    const AnsiString bytes = GetTextStr();
    // The new content goes to a file beside the target, which then takes its
    // name: a failure at any point leaves the old file as it was.
    const AnsiString target = NativePath(fileName);
    // mkstemp replaces the X's in place, so temporary names the real file afterwards. It lies in
    // the target's directory because rename can't cross file systems.
    AnsiString temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
    {
        throw EFCreateError(Message(Msg::FileCreateError, fileName, std::strerror(errno)));
    }
    // The file keeps the permissions it had; a new one is readable by all.
    struct stat existing = {};
    ::fchmod(fd, ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644);
    std::size_t written = 0;
    int error = 0;
    while (written < bytes.size())
    {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
        // cut short by a signal is simply repeated.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            error = errno;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (!error && ::fsync(fd) != 0)
    {
        error = errno;
    }
    if (::close(fd) != 0 && !error)
    {
        error = errno;
    }
    if (!error && std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        error = errno;
    }
    if (error)
    {
        ::unlink(temporary.c_str());
        // Uses the saved error, since unlink may have changed errno.
        throw EFCreateError(Message(Msg::FileCreateError, fileName, std::strerror(error)));
    }
}

// Only the outermost pair reaches SetUpdateState, with true on entry and false on leaving, so bulk
// calls can nest.
void TStrings::BeginUpdate()
{
    if (updateCount_++ == 0)
    {
        SetUpdateState(true);
    }
}

void TStrings::EndUpdate()
{
    if (updateCount_ > 0 && --updateCount_ == 0)
    {
        SetUpdateState(false);
    }
}

void TStrings::SetUpdateState(bool)
{
}

int TStrings::CompareStrings(const AnsiString& a, const AnsiString& b) const
{
    return AnsiCompareText(a, b);
}

// --------------------------------------------------------- TStringList

void TStringList::Check(int index) const
{
    if (index < 0 || index >= Count())
    {
        throw EStringListError(Message(Msg::ListIndexError, index));
    }
}

// Guards the calls that would put text at a place of the caller's choosing and break the order
// Find depends on.
void TStringList::RefuseWhenSorted() const
{
    if (sorted_)
    {
        throw EStringListError(internal::MessageText(Msg::SortedListError));
    }
}

int TStringList::Add(const AnsiString& text)
{
    return AddObject(text, nullptr);
}

int TStringList::AddObject(const AnsiString& text, TObject* object)
{
    int index = Count();
    // Find sets index to the insertion place even when nothing matches. An unsorted list skips it,
    // appends and doesn't look at Duplicates.
    if (sorted_ && Find(text, index))
    {
        switch (Duplicates())
        {
        case dupIgnore:
            return index;
        case dupError:
            throw EStringListError(Message(Msg::DuplicateString, text));
        case dupAccept:
            break;
        }
    }
    InsertItem(index, text, object);
    return index;
}

void TStringList::Insert(int index, const AnsiString& text)
{
    RefuseWhenSorted();
    if (index < 0 || index > Count())
    {
        throw EStringListError(Message(Msg::ListIndexError, index));
    }
    InsertItem(index, text, nullptr);
}

// Frees the items but not the objects they refer to, which this list never deletes.
TStringList::~TStringList()
{
    Clear();
}

void TStringList::InsertItem(int index, const AnsiString& text, TObject* object)
{
    auto item = std::make_unique<Item>(Item{text, object});
    if (!items_)
    {
        items_ = std::make_unique<std::vector<Item*>>();
    }
    items_->insert(items_->begin() + index, item.get());
    // Given up only after the vector holds the pointer: if insert throws, the unique_ptr still
    // frees the item.
    item.release();
}

void TStringList::Move(int from, int to)
{
    // Has to come before the base's Move, which deletes first: a refusal from Insert would arrive
    // with the entry already gone.
    RefuseWhenSorted();
    TStrings::Move(from, to);
}

void TStringList::Delete(int index)
{
    Check(index);
    delete (*items_)[static_cast<std::size_t>(index)];
    items_->erase(items_->begin() + index);
}

void TStringList::Clear()
{
    if (!items_)
    {
        return;
    }
    for (Item* item : *items_)
    {
        delete item;
    }
    items_.reset();
}

void TStringList::Exchange(int index1, int index2)
{
    RefuseWhenSorted();
    Check(index1);
    Check(index2);
    std::swap((*items_)[static_cast<std::size_t>(index1)], (*items_)[static_cast<std::size_t>(index2)]);
}

int TStringList::IndexOf(const AnsiString& text) const
{
    if (!sorted_)
    {
        return TStrings::IndexOf(text);
    }
    int index = 0;
    return Find(text, index) ? index : -1;
}

// Binary search that leaves index at a match, or where the text belongs if there is none. With b
// sought in a, b, b, c under dupAccept, the match at 1 sets high to 0, a then moves low to 1, and
// index is 1, the first b.
bool TStringList::Find(const AnsiString& text, int& index) const
{
    bool found = false;
    int low = 0;
    int high = Count() - 1;
    while (low <= high)
    {
        const int middle = low + (high - low) / 2;
        const int order = CompareStrings(At(middle).text, text);
        if (order < 0)
        {
            low = middle + 1;
        }
        else
        {
            high = middle - 1;
            if (order == 0)
            {
                found = true;
                // Where duplicates are not kept, one match is enough: low = middle puts low above
                // high and ends the loop at once.
                if (duplicates_ != dupAccept)
                {
                    low = middle;
                }
            }
        }
    }
    index = low;
    return found;
}

void TStringList::Sort()
{
    if (!items_)
    {
        return;
    }
    internal::StableSort(*items_,
                         [this](const Item* a, const Item* b) { return CompareStrings(a->text, b->text) < 0; });
}

void TStringList::CustomSort(TStringListSortCompare compare)
{
    if (!compare || Count() < 2)
    {
        return;
    }
    // The callback gets indexes into the list, so the list must stay still while an index table is
    // sorted instead. C, A, B sorted by letter gives the table 1, 2, 0, and the items are then
    // picked in that order.
    std::vector<int> order(items_->size());
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        order[i] = static_cast<int>(i);
    }
    internal::StableSort(order, [this, compare](int a, int b) { return compare(this, a, b) < 0; });
    std::vector<Item*> sorted;
    sorted.reserve(items_->size());
    for (const int i : order)
    {
        sorted.push_back((*items_)[static_cast<std::size_t>(i)]);
    }
    *items_ = std::move(sorted);
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted && !sorted_)
    {
        Sort();
    }
    sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == caseSensitive_)
    {
        return;
    }
    // The flag changes first because Sort compares by it. A sorted list must be reordered, or Find
    // would search by a rule the items don't follow.
    caseSensitive_ = caseSensitive;
    if (sorted_)
    {
        Sort();
    }
}

AnsiString TStringList::Get(int index) const
{
    Check(index);
    return At(index).text;
}

void TStringList::Put(int index, const AnsiString& text)
{
    RefuseWhenSorted();
    Check(index);
    At(index).text = text;
}

TObject* TStringList::GetItemObject(int index) const
{
    Check(index);
    return At(index).object;
}

// Allowed in a sorted list too, as objects play no part in the order.
void TStringList::PutItemObject(int index, TObject* object)
{
    Check(index);
    At(index).object = object;
}

// Find, Sort, IndexOf and the name lookup compare through this, so the case setting reaches each
// of them.
int TStringList::CompareStrings(const AnsiString& a, const AnsiString& b) const
{
    return caseSensitive_ ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

} // namespace vcl
