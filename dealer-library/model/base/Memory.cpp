/*
 * Allocates the records, lists and texts of the function layer and frees them again by the kind
 * they were registered under. A Construct method builds its blocks under Owned guards, gives typed
 * elements their start values, enters the outer address in m_memory and only then hands the guards
 * over. FreeMemory goes the other way: it finds the entry, removes it and lets release pick the
 * routine that matches the layout. Lists filled inside another record have entries of their own,
 * so the owner's release sends them back through FreeMemory. Construction and release therefore
 * have to agree on each kind's layout.
 */
#include "Memory.h"

#include <dlfcn.h>
#include <malloc.h>

#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "StringUtils.h"

namespace
{
// Blocks from here must go back through deallocate; the 13-byte buffers of newCodeBuffer come from
// new[] and need delete[] instead. A request for 0 bytes still yields a non-null address.
void* allocate(uint64_t bytes)
{
    return ::operator new(bytes);
}

void deallocate(void* address)
{
    ::operator delete(address);
}

// count * size, or the standard array-length failure when it overflows.
uint64_t checkedBytes(uint64_t count, uint64_t size)
{
    // Dividing first avoids the overflow being tested for: with size 8 the limit is 2^61 - 1, so a
    // count of 2^61 throws instead of wrapping to 0 bytes.
    if (size != 0 && count > std::numeric_limits<uint64_t>::max() / size)
    {
        throw std::bad_array_new_length();
    }
    return count * size;
}

// An allocation that is freed again unless it is handed over.
class Owned
{
public:
    explicit Owned(uint64_t bytes) : m_address(allocate(bytes)) {}
    ~Owned()
    {
        if (m_address != nullptr)
        {
            deallocate(m_address);
        }
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    template <class T>
    T* as() const
    {
        return static_cast<T*>(m_address);
    }
    // To be called only after add has succeeded: add can throw while the map grows, and until then
    // the guard is what frees the block.
    void handOver() { m_address = nullptr; }

private:
    void* m_address;
};

// Elements of plain number lists start at 0.
void MdlInit(double& value)
{
    value = 0;
}

void MdlInit(int& value)
{
    value = 0;
}

void MdlInit(char*& text)
{
    text = nullptr;
}

// Gives the first count elements of a block their start values; the block stays with its guard.
// The MdlInit overloads for double, int and char* must be declared above this template, because
// argument-dependent lookup finds nothing for such types; those for records and lists are found
// through the global namespace.
template <class R>
R* newElements(Owned& block, uint64_t count)
{
    R* items = block.as<R>();
    for (uint64_t i = 0; i < count; ++i)
    {
        MdlInit(items[i]);
    }
    return items;
}

// Count and items of any list record, read without assuming its element
// type (several kinds share one release and differ in the element).
MDL_Array<char> readHeader(const void* address)
{
    MDL_Array<char> header;
    // Copying the bytes avoids reading the record through an unrelated type; it relies on count
    // and items lying at the same place whatever the element type.
    std::memcpy(&header, address, sizeof header);
    return header;
}

char* newCodeBuffer()
{
    // The parentheses zero the buffer, so a fresh code reads as an empty text.
    return new char[13]();
}
} // namespace

TMemory::~TMemory()
{
    // Begins anew at begin() each round, since releasing one entry can remove others and would
    // invalidate a running iterator. An inner list may go before its owner; the owner's release
    // then gets MDL_NOT_FOUND for it and ignores that.
    while (!m_memory.empty())
    {
        void* address = m_memory.begin()->first;
        if (FreeMemory(address) != MDL_OK)
        {
            // A kind marked UNUSED is refused and stays in the map, so without this erase the loop
            // would never end.
            m_memory.erase(address);
        }
    }
}

// The count matters only for the element-block and by-reference shapes, whose address alone
// doesn't tell how many elements or strings there are. Whole lists carry their own count, and
// their entry holds 0.
void TMemory::add(void* address, EMEM_TYPE kind, EShape shape, uint64_t count)
{
    if (address != nullptr)
    {
        m_memory.emplace(address, TEntry{kind, shape, count});
    }
}

void TMemory::AddMemory(void* address, EMEM_TYPE kind)
{
    add(address, kind, shapeWhole, 0);
}

int32_t TMemory::FreeMemory(void** addressHolder)
{
    if (addressHolder == nullptr)
    {
        return MDL_INVALID_ARGUMENT;
    }
    if (*addressHolder == nullptr)
    {
        return MDL_NOT_FOUND;
    }
    const int32_t result = FreeMemory(*addressHolder);
    // The holder is cleared only on success, so a second call with the same holder meets null and
    // answers MDL_NOT_FOUND.
    if (result == MDL_OK)
    {
        *addressHolder = nullptr;
    }
    return result;
}

// Checks first and changes the map only once the release is certain to run. A null address is
// never registered, so it ends as MDL_NOT_FOUND like any unknown one.
int32_t TMemory::FreeMemory(void* address)
{
    const auto it = m_memory.find(address);
    if (it == m_memory.end())
    {
        return MDL_NOT_FOUND;
    }
    switch (it->second.kind)
    {
// Compares the text of the kind's release column, so a kind marked UNUSED is turned away here with
// its entry left in place.
#define MEMORY_KIND(number, name, release)                                                                             \
    case name:                                                                                                         \
        if (#release == std::string_view("UNUSED"))                                                                    \
        {                                                                                                              \
            return MDL_NOT_FOUND;                                                                                      \
        }                                                                                                              \
        break;
#include "MemoryKinds.def"
#undef MEMORY_KIND
    }
    // A copy, because erasing the entry invalidates the iterator and the release still needs the
    // kind, shape and count.
    const TEntry entry = it->second;
    // The entry goes first: nested lists handed back during the release
    // change the map.
    m_memory.erase(it);
    release(address, entry);
    return MDL_OK;
}

// Frees a block of R elements together with the separately registered allocations that the given
// member pointers lead to. It serves both a list record with its items and a bare element block.
template <class R, class... Fields>
void TMemory::releaseNested(void* address, const TEntry& entry, Fields... fields)
{
    R* items = nullptr;
    uint64_t count = 0;
    // In this shape the address is the first element itself and the list record lies in a caller's
    // structure, so the count has to come from the entry.
    if (entry.shape == shapeElementBlock)
    {
        items = static_cast<R*>(address);
        count = entry.count;
    }
    else
    {
        const auto* list = static_cast<MDL_Array<R>*>(address);
        items = list->items;
        count = list->count;
    }
    // Chooses by the field's type how to find the registered address: the term pointer of a side,
    // the text pointer itself, or the items of a list. Results are ignored, because an inner
    // allocation may already have been handed back.
    const auto handBack = [this](auto& nested)
    {
        using Nested = std::remove_cvref_t<decltype(nested)>;
        if constexpr (std::is_same_v<Nested, MDL_REPOBySideToTerm>)
        {
            // The side's term list is a registered list of its own.
            if (nested.maxTerm != nullptr)
            {
                FreeMemory(static_cast<void*>(nested.maxTerm));
            }
            nested.maxTerm = nullptr;
        }
        else if constexpr (std::is_same_v<Nested, char*>)
        {
            // A text field is a registered buffer of its own.
            if (nested != nullptr)
            {
                FreeMemory(static_cast<void*>(nested));
            }
            nested = nullptr;
        }
        else
        {
            if (nested.items != nullptr)
            {
                FreeMemory(static_cast<void*>(nested.items));
            }
            nested.count = 0;
            nested.items = nullptr;
        }
    };
    if (items != nullptr)
    {
        // For each element the fold hands back all the listed fields in order; this must happen
        // before the block that holds their pointers is freed.
        for (uint64_t i = 0; i < count; ++i)
        {
            (handBack(items[i].*fields), ...);
        }
        // For an element block items equals address, which is freed below; freeing it here as well
        // would release it twice.
        if (entry.shape != shapeElementBlock)
        {
            deallocate(items);
        }
    }
    deallocate(address);
}

// Frees the memory behind an entry that FreeMemory has already taken out of the map. Each lambda
// undoes one layout, and the switch at the end runs the one named in the kind's row.
void TMemory::release(void* address, const TEntry& entry)
{
    // For lists whose elements own nothing: two blocks, the items and the list record.
    const auto releasePlain = [address]()
    {
        const MDL_Array<char> header = readHeader(address);
        if (header.items != nullptr)
        {
            deallocate(header.items);
        }
        deallocate(address);
    };
    // All strings of a list share one block that begins at the first string, so freeing
    // pointers[0] frees them all. The first pointer must therefore still hold the address it was
    // given at construction.
    const auto releaseStringList = [address]()
    {
        const MDL_Array<char> header = readHeader(address);
        char** pointers = reinterpret_cast<char**>(header.items);
        if (pointers != nullptr)
        {
            if (header.count != 0 && pointers[0] != nullptr)
            {
                deallocate(pointers[0]);
            }
            deallocate(pointers);
        }
        deallocate(address);
    };
    const auto releaseStringLists = [this, address]()
    {
        // Each element is a string list filled in place: its strings go
        // back first.
        auto* list = static_cast<MDL_Array<MDL_Array<char*>>*>(address);
        for (uint64_t i = 0; list->items != nullptr && i < list->count; ++i)
        {
            if (list->items[i].items != nullptr)
            {
                FreeMemory(static_cast<void*>(list->items[i].items));
            }
        }
        // The items may be null for an empty list; operator delete ignores null, so no test is
        // needed.
        deallocate(list->items);
        deallocate(address);
    };
    // The codes lie in one block that starts at the first element's base_asset; the other elements
    // point into it and must not be freed one by one.
    const auto releaseSharedCodes = [address]()
    {
        auto* list = static_cast<MDL_Array<MDL_RestrictOptionOrders>*>(address);
        if (list->items != nullptr)
        {
            if (list->count != 0 && list->items[0].base_asset != nullptr)
            {
                deallocate(list->items[0].base_asset);
            }
            deallocate(list->items);
        }
        deallocate(address);
    };
    // A plain text is a single block. A by-reference string list also has a text block behind
    // pointers[0], unless its entry has count 0, which marks strings of width 0.
    const auto releaseBuffer = [address, &entry]()
    {
        if (entry.shape == shapeByRefStrings)
        {
            char** pointers = static_cast<char**>(address);
            if (entry.count != 0 && pointers[0] != nullptr)
            {
                deallocate(pointers[0]);
            }
        }
        deallocate(address);
    };
    const auto releaseChar2d = [address]()
    {
        char** rows = static_cast<char**>(address);
        // There is always a first row, because ConstructArrayChar2d refuses a zero count or width.
        deallocate(rows[0]);
        deallocate(rows);
    };
    const auto releaseTemplateNames = [address]()
    {
        auto* list = static_cast<MDL_Array<MDL_PortfolioRiskConfigTemplateIdentifier>*>(address);
        for (uint64_t i = 0; list->items != nullptr && i < list->count; ++i)
        {
            // Array delete, so each templateCode has to come from new[] or be null.
            delete[] list->items[i].templateCode;
        }
        deallocate(list->items);
        deallocate(address);
    };
    const auto releaseDerivativeCodes = [address]()
    {
        auto* list = static_cast<MDL_Array<MDL_DerivativesBaseAsset>*>(address);
        for (uint64_t i = 0; list->items != nullptr && i < list->count; ++i)
        {
            delete[] list->items[i].code;
            delete[] list->items[i].mappedCode;
        }
        deallocate(list->items);
        deallocate(address);
    };
    // The three lists are not registered separately, so they are freed directly; an empty one has
    // null items, which operator delete accepts.
    const auto releasePortfolioRisk = [address]()
    {
        auto* record = static_cast<MDL_PortfolioRiskConfigSettings*>(address);
        deallocate(record->interSpread.items);
        deallocate(record->intraSpread.items);
        deallocate(record->volatilitySlope.items);
        deallocate(address);
    };

// These names are the release column of MemoryKinds.def. They are defined only around the switch,
// so that each kind's row expands into the call that frees its layout.
#define STRING_LIST releaseStringList()
#define PLAIN releasePlain()
#define STRING_LISTS releaseStringLists()
#define SHARED_CODES releaseSharedCodes()
#define NESTED1(R, f) releaseNested<R>(address, entry, &R::f)
#define NESTED2(R, f1, f2) releaseNested<R>(address, entry, &R::f1, &R::f2)
#define NESTED3(R, f1, f2, f3) releaseNested<R>(address, entry, &R::f1, &R::f2, &R::f3)
#define NESTED4(R, f1, f2, f3, f4) releaseNested<R>(address, entry, &R::f1, &R::f2, &R::f3, &R::f4)
#define SINGLE deallocate(address)
#define BUFFER releaseBuffer()
#define CHAR2D releaseChar2d()
#define TEMPLATE_NAMES releaseTemplateNames()
#define ELEMENT_BLOCK deallocate(address)
#define DERIVATIVE_CODES releaseDerivativeCodes()
// FreeMemory rejects these kinds before calling release, so this only has to compile.
#define UNUSED (void)0
#define PORTFOLIO_RISK releasePortfolioRisk()
    switch (entry.kind)
    {
#define MEMORY_KIND(number, name, releaseShape)                                                                        \
    case name:                                                                                                         \
        releaseShape;                                                                                                  \
        return;
#include "MemoryKinds.def"
#undef MEMORY_KIND
    }
#undef STRING_LIST
#undef PLAIN
#undef STRING_LISTS
#undef SHARED_CODES
#undef NESTED1
#undef NESTED2
#undef NESTED3
#undef NESTED4
#undef SINGLE
#undef BUFFER
#undef CHAR2D
#undef TEMPLATE_NAMES
#undef ELEMENT_BLOCK
#undef DERIVATIVE_CODES
#undef UNUSED
#undef PORTFOLIO_RISK
}

// Builds a list record and its element block, and registers the record alone, since its release
// reaches the items through it. A count of 0 gives a registered record with null items.
template <class List, class R>
List* TMemory::constructList(uint64_t count, EMEM_TYPE kind)
{
    Owned record(sizeof(List));
    List* list = record.as<List>();
    list->count = count;
    list->items = nullptr;
    if (count == 0)
    {
        add(list, kind, shapeWhole, 0);
        record.handOver();
        return list;
    }
    Owned block(checkedBytes(count, sizeof(R)));
    list->items = newElements<R>(block, count);
    // Both guards still hold their blocks here, so if the registration throws, nothing leaks and
    // no entry is left behind.
    add(list, kind, shapeWhole, 0);
    block.handOver();
    record.handOver();
    return list;
}

// The header declares these members from the same rows of MemoryKinds.def, so one row supplies
// both the declaration and the definition.
#define MEMORY_LIST(member, record, kind)                                                                              \
    MDL_Array<record>* TMemory::member(uint64_t count)                                                                 \
    {                                                                                                                  \
        return constructList<MDL_Array<record>, record>(count, kind);                                                  \
    }
#include "MemoryKinds.def"
#undef MEMORY_LIST

// Adds one zeroed code block to the finished list. For 3 elements it takes 39 bytes, with the
// slots at offsets 0, 13 and 26.
MDL_Array<MDL_RestrictOptionOrders>* TMemory::ConstructArrayRestrictOptionOrders(uint64_t count)
{
    MDL_Array<MDL_RestrictOptionOrders>* list =
        constructList<MDL_Array<MDL_RestrictOptionOrders>, MDL_RestrictOptionOrders>(count, emtRestrictOptionOrders);
    if (count == 0)
    {
        return list;
    }
    try
    {
        Owned codes(checkedBytes(count, 13));
        char* slots = codes.as<char>();
        std::memset(slots, 0, count * 13);
        for (uint64_t i = 0; i < count; ++i)
        {
            list->items[i].base_asset = slots + i * 13;
        }
        codes.handOver();
    }
    catch (...)
    {
        // The list is already registered, so it is undone through FreeMemory rather than a guard.
        // No base_asset has been set at this point, and the release skips the null.
        FreeMemory(static_cast<void*>(list));
        throw;
    }
    return list;
}

MDL_Array<MDL_DerivativesBaseAsset>* TMemory::ConstructDerivativesBaseAssetsList(uint64_t count)
{
    MDL_Array<MDL_DerivativesBaseAsset>* list =
        constructList<MDL_Array<MDL_DerivativesBaseAsset>, MDL_DerivativesBaseAsset>(count, emtDerivativesBaseAssets);
    try
    {
        for (uint64_t i = 0; i < count; ++i)
        {
            list->items[i].code = newCodeBuffer();
            list->items[i].mappedCode = newCodeBuffer();
        }
    }
    catch (...)
    {
        // A failure may come midway: the elements reached so far own buffers and the rest hold
        // null, which delete[] accepts, so the ordinary release frees exactly what was made.
        FreeMemory(static_cast<void*>(list));
        throw;
    }
    return list;
}

MDL_ArrayOfScaleRates* TMemory::ConstructArrayOfScaleRates(uint64_t count)
{
    return constructList<MDL_ArrayOfScaleRates, MDL_ScaleRate>(count, emtArrayOfScaleRates);
}

// Treats the record as a block of one element, so it gets the same MdlInit start values as list
// elements do.
template <class R>
R* TMemory::constructSingle(EMEM_TYPE kind)
{
    Owned record(sizeof(R));
    R* single = newElements<R>(record, 1);
    add(single, kind, shapeWhole, 0);
    record.handOver();
    return single;
}

MDL_RestrictOptionOrdersBody* TMemory::ConstructRestrictOptionOrdersBody()
{
    return constructSingle<MDL_RestrictOptionOrdersBody>(emtRestrictOptionOrdersBody);
}

MDL_CommissionTypeAndRate* TMemory::ConstructCommissionTypeAndRate()
{
    return constructSingle<MDL_CommissionTypeAndRate>(emtCommissionTypeAndRate);
}

MDL_ScaleCommExParams* TMemory::ConstructScaleCommExParams()
{
    return constructSingle<MDL_ScaleCommExParams>(emtScaleCommExParams);
}

MDL_MainSettingsOfPortfolioRiskConfigGlobal* TMemory::ConstructMainSettingsOfPortfolioRiskConfigGlobal()
{
    return constructSingle<MDL_MainSettingsOfPortfolioRiskConfigGlobal>(emtMainSettingsOfPortfolioRiskConfigGlobal);
}

// Makes four allocations but one registration: the lists hang off the settings record and are
// released with it, so their items must not be handed to FreeMemory on their own.
MDL_PortfolioRiskConfigSettings* TMemory::ConstructPortfolioRiskConfigSettings(uint64_t interSpreads,
                                                                               uint64_t intraSpreads, uint64_t slopes)
{
    Owned record(sizeof(MDL_PortfolioRiskConfigSettings));
    auto* settings = newElements<MDL_PortfolioRiskConfigSettings>(record, 1);
    Owned inter(checkedBytes(interSpreads, sizeof(MDL_InterSpread)));
    Owned intra(checkedBytes(intraSpreads, sizeof(MDL_SpreadRatio)));
    Owned slope(checkedBytes(slopes, sizeof(MDL_VolatilitySlope)));
    const auto fill = [](auto& list, Owned& block, uint64_t count)
    {
        using R = std::remove_pointer_t<decltype(list.items)>;
        list.count = count;
        // An empty list gets null items although its guard holds a zero-byte allocation. With
        // lengths 2, 0 and 5, the first and third blocks are handed over and the second is freed
        // on return.
        list.items = count == 0 ? nullptr : newElements<R>(block, count);
    };
    fill(settings->interSpread, inter, interSpreads);
    fill(settings->intraSpread, intra, intraSpreads);
    fill(settings->volatilitySlope, slope, slopes);
    add(settings, emtPortfolioRiskConfigSettings, shapeWhole, 0);
    // Empty lists hold no block; their allocations go with the Owned.
    for (auto [block, count] : {std::pair{&inter, interSpreads}, {&intra, intraSpreads}, {&slope, slopes}})
    {
        if (count != 0)
        {
            block->handOver();
        }
    }
    record.handOver();
    return settings;
}

// Fills a list record that lives in the caller's structure. Earlier items are overwritten without
// being released, so the list should be empty on entry. If an allocation throws, the items stay
// null, and releaseNested tests for that before it hands a list back.
template <class List, class R>
void TMemory::constructBlockByRef(List& list, uint64_t count, EMEM_TYPE kind)
{
    list.count = count;
    list.items = nullptr;
    if (count == 0)
    {
        return;
    }
    Owned block(checkedBytes(count, sizeof(R)));
    R* items = newElements<R>(block, count);
    // Registers the elements rather than the list record, with their count, because releaseNested
    // sees only this address when the block comes back.
    add(items, kind, shapeElementBlock, count);
    block.handOver();
    list.items = items;
}

void TMemory::ConstructArrayOfScaleRates(MDL_ArrayOfScaleRates& list, uint64_t count)
{
    constructBlockByRef<MDL_ArrayOfScaleRates, MDL_ScaleRate>(list, count, emtScaleRatesBlock);
}

void TMemory::ConstructSettleCodeToSecListByRef(MDL_Array<MDL_SettleCodeToSecListElem>& list, uint64_t count)
{
    constructBlockByRef<MDL_Array<MDL_SettleCodeToSecListElem>, MDL_SettleCodeToSecListElem>(list, count,
                                                                                             emtSettleCodeToSecList);
}

int32_t TMemory::ConstructArrayStringsWithZeroElems(MDL_Array<char*>** out)
{
    if (out == nullptr)
    {
        return MDL_INVALID_ARGUMENT;
    }
    try
    {
        *out = constructList<MDL_Array<char*>, char*>(0, emtArrayStrings);
    }
    catch (const std::bad_alloc&)
    {
        *out = nullptr;
        return MDL_OUT_OF_MEMORY;
    }
    return MDL_OK;
}

int32_t TMemory::ConstructArrayStrings(MDL_Array<char*>** out, uint64_t count, uint64_t width)
{
    if (out == nullptr)
    {
        return MDL_INVALID_ARGUMENT;
    }
    // Tested before the width, so a count of 0 gives an empty list even when the width is 0 too.
    if (count == 0)
    {
        return ConstructArrayStringsWithZeroElems(out);
    }
    if (width == 0)
    {
        *out = nullptr;
        return MDL_INVALID_ARGUMENT;
    }
    // For count 3 and width 10 the sizes are 10, 10, 10: one 30-byte block with strings at offsets
    // 0, 10 and 20.
    return ConstructArrayStrings(out, std::vector<uint64_t>(count, width));
}

int32_t TMemory::ConstructArrayStrings(MDL_Array<char*>** out, const std::vector<uint64_t>& sizes)
{
    if (out == nullptr)
    {
        return MDL_INVALID_ARGUMENT;
    }
    uint64_t count = 0;
    uint64_t total = 0;
    // Zero sizes produce no string, so later strings move up: sizes 4, 0, 6 give two strings at
    // offsets 0 and 4 of a 10-byte block. A caller must not index the result by position in sizes.
    for (uint64_t size : sizes)
    {
        if (size != 0)
        {
            ++count;
            // Tested before adding, because a wrapped total would make the block smaller than the
            // slices cut from it.
            if (total > std::numeric_limits<uint64_t>::max() - size)
            {
                throw std::bad_array_new_length();
            }
            total += size;
        }
    }
    if (count == 0)
    {
        return ConstructArrayStringsWithZeroElems(out);
    }
    Owned record(sizeof(MDL_Array<char*>));
    Owned pointers(checkedBytes(count, sizeof(char*)));
    Owned block(total);
    char** items = pointers.as<char*>();
    char* next = block.as<char>();
    uint64_t i = 0;
    for (uint64_t size : sizes)
    {
        if (size != 0)
        {
            // The first string gets the block's own address, which the release relies on to free
            // all the text.
            items[i++] = next;
            next += size;
        }
    }
    MDL_Array<char*>* list = record.as<MDL_Array<char*>>();
    list->count = count;
    list->items = items;
    add(list, emtArrayStrings, shapeWhole, 0);
    block.handOver();
    pointers.handOver();
    record.handOver();
    *out = list;
    return MDL_OK;
}

int32_t TMemory::ConstructAndFillArrayStringsFromOneElem(MDL_Array<char*>** out, const char* text, uint64_t width)
{
    if (out == nullptr)
    {
        return MDL_INVALID_ARGUMENT;
    }
    if (text == nullptr)
    {
        *out = nullptr;
        return MDL_INVALID_ARGUMENT;
    }
    if (width == 0)
    {
        // The extra byte is for the terminator: a text of 3 characters gets a width of 4 and is
        // copied whole.
        width = std::strlen(text) + 1;
    }
    const int32_t result = ConstructArrayStrings(out, 1, width);
    if (result != MDL_OK)
    {
        return result;
    }
    DL::strncpy_0((*out)->items[0], text, width);
    return MDL_OK;
}

int32_t TMemory::ConstructAndFillArrayStringsFromOneElem(MDL_Array<char*>** out, const char* text)
{
    return ConstructAndFillArrayStringsFromOneElem(out, text, 0);
}

int32_t TMemory::ConstructArrayChar2d(char*** out, uint64_t count, uint64_t width)
{
    if (out == nullptr)
    {
        return MDL_INVALID_ARGUMENT;
    }
    // Unlike the string lists, there is no empty form here, because the release always reads the
    // first row pointer.
    if (count == 0 || width == 0)
    {
        *out = nullptr;
        return MDL_INVALID_ARGUMENT;
    }
    Owned rows(checkedBytes(count, sizeof(char*)));
    Owned block(checkedBytes(count, width));
    char** items = rows.as<char*>();
    for (uint64_t i = 0; i < count; ++i)
    {
        items[i] = block.as<char>() + i * width;
    }
    // The row pointer array is the address to hand back; the character block is reached through
    // its first row.
    add(items, emtChar2d, shapeWhole, 0);
    block.handOver();
    rows.handOver();
    *out = items;
    return MDL_OK;
}

char* TMemory::ConstructString(uint64_t size)
{
    if (size == 0)
    {
        return nullptr;
    }
    Owned buffer(size);
    char* text = buffer.as<char>();
    add(text, emtString, shapeWhole, 0);
    buffer.handOver();
    return text;
}

// Fills the caller's list and registers only its pointer array, which is the address to hand back.
// Earlier items are overwritten without being released.
void TMemory::ConstructArrayStringsByRef(MDL_Array<char*>& list, uint64_t count, uint64_t width)
{
    list.count = count;
    list.items = nullptr;
    if (count == 0)
    {
        return;
    }
    Owned pointers(checkedBytes(count, sizeof(char*)));
    char** items = pointers.as<char*>();
    if (width == 0)
    {
        // Strings of width 0 have no text block: the pointers are null while the list still
        // reports count, and the entry's 0 tells the release there is nothing more to free.
        std::memset(items, 0, count * sizeof(char*));
        add(items, emtString, shapeByRefStrings, 0);
        pointers.handOver();
        list.items = items;
        return;
    }
    // One block for all strings rather than one allocation each.
    Owned block(checkedBytes(count, width));
    for (uint64_t i = 0; i < count; ++i)
    {
        items[i] = block.as<char>() + i * width;
    }
    add(items, emtString, shapeByRefStrings, count);
    block.handOver();
    pointers.handOver();
    list.items = items;
}

void DL::GiveBackFreedMemory()
{
    using Mallctl = int (*)(const char*, void*, std::size_t*, void*, std::size_t);
    // Looked up once, on the first call; initialization of a local static is thread-safe. A null
    // result, or a purge that answers non-zero, leads to trimming the C library's heap instead.
    static const auto mallctl = reinterpret_cast<Mallctl>(::dlsym(RTLD_DEFAULT, "mallctl"));
    // "arena.<MALLCTL_ARENAS_ALL>.purge": every arena at once.
    if (mallctl == nullptr || mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0) != 0)
        ::malloc_trim(0);
}
