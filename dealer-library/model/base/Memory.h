// The memory registry of one firm's settings hub: every list, record or
// text that the function layer hands out is allocated here and stays
// registered until its address comes back through FreeMemory (the caller's
// MDL_FreeMemory) or the registry ends. A caller hands back exactly the
// address it received; the registry knows how that allocation is laid out
// and releases all of it, nested lists included, exactly once.
//
// The registry takes no lock: one hub, and so one registry, is used by one
// thread at a time. Allocation failures propagate as std::bad_alloc, except
// in ConstructArrayStringsWithZeroElems, which answers 6.
//
// Results are MDLErrors codes: 0 success, 3 null argument or zero width,
// 4 not registered, 6 out of memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "MdlTypes.h"

class TMemory
{
public:
    enum EMEM_TYPE : int32_t
    {
#define MEMORY_KIND(number, name, release) name = number,
#include "MemoryKinds.def"
#undef MEMORY_KIND
    };

    TMemory() = default;
    // Releases everything still registered.
    ~TMemory();
    TMemory(const TMemory&) = delete;
    TMemory& operator=(const TMemory&) = delete;

    // Registers an allocation; a null address is ignored and an address
    // already registered keeps its first kind.
    void AddMemory(void* address, EMEM_TYPE kind);
    // Releases one registered allocation by its kind: 0, or 4 for an
    // address that is not the start of a registered allocation.
    int32_t FreeMemory(void* address);
    // 3 for a null holder, 4 for a null address; on 0 the holder is nulled.
    int32_t FreeMemory(void** addressHolder);

    // String lists; *out receives the new list (null on failure).
    int32_t ConstructArrayStringsWithZeroElems(MDL_Array<char*>** out);
    // count strings of width bytes in one uncleared block.
    int32_t ConstructArrayStrings(MDL_Array<char*>** out, uint64_t count, uint64_t width);
    // One string per non-zero size, as consecutive slices of one block.
    int32_t ConstructArrayStrings(MDL_Array<char*>** out, const std::vector<uint64_t>& sizes);
    // One string: text cut to width - 1 bytes and terminated; width 0 (or
    // the form without it) takes the text's length plus one.
    int32_t ConstructAndFillArrayStringsFromOneElem(MDL_Array<char*>** out, const char* text, uint64_t width);
    int32_t ConstructAndFillArrayStringsFromOneElem(MDL_Array<char*>** out, const char* text);
    // count rows of width bytes; the row pointers are what is registered.
    int32_t ConstructArrayChar2d(char*** out, uint64_t count, uint64_t width);
    // An uncleared buffer; null for size 0.
    char* ConstructString(uint64_t size);
    // Fills a list the caller holds with count strings of width bytes.
    void ConstructArrayStringsByRef(MDL_Array<char*>& list, uint64_t count, uint64_t width);

#define MEMORY_LIST(member, record, kind) MDL_Array<record>* member(uint64_t count);
#include "MemoryKinds.def"
#undef MEMORY_LIST
    // Each element's base_asset points at its own 13-byte slot of one block;
    // terms start at -1.
    MDL_Array<MDL_RestrictOptionOrders>* ConstructArrayRestrictOptionOrders(uint64_t count);
    // Each element's two code pointers point at 13-byte buffers of their own.
    MDL_Array<MDL_DerivativesBaseAsset>* ConstructDerivativesBaseAssetsList(uint64_t count);
    MDL_ArrayOfScaleRates* ConstructArrayOfScaleRates(uint64_t count);
    MDL_RestrictOptionOrdersBody* ConstructRestrictOptionOrdersBody();
    MDL_CommissionTypeAndRate* ConstructCommissionTypeAndRate();
    MDL_ScaleCommExParams* ConstructScaleCommExParams();
    MDL_MainSettingsOfPortfolioRiskConfigGlobal* ConstructMainSettingsOfPortfolioRiskConfigGlobal();
    // A portfolio-risk settings record (flags clear, values 0) with its three
    // lists of the given lengths; handing back the record releases them all.
    MDL_PortfolioRiskConfigSettings* ConstructPortfolioRiskConfigSettings(uint64_t interSpreads, uint64_t intraSpreads,
                                                                          uint64_t slopes);
    // Fill a list record the caller holds (inside another record); only the
    // element block is registered, and the owner's release hands it back.
    void ConstructArrayOfScaleRates(MDL_ArrayOfScaleRates& list, uint64_t count);
    void ConstructSettleCodeToSecListByRef(MDL_Array<MDL_SettleCodeToSecListElem>& list, uint64_t count);

    // Number of registered allocations (for diagnostics and tests).
    size_t Count() const
    {
        return m_memory.size();
    }

private:
    // How the registered address is laid out.
    enum EShape : uint8_t
    {
        shapeWhole,
        shapeElementBlock,
        shapeByRefStrings,
    };
    struct TEntry
    {
        EMEM_TYPE kind;
        EShape shape;
        uint64_t count;
    };

    void add(void* address, EMEM_TYPE kind, EShape shape, uint64_t count);
    void release(void* address, const TEntry& entry);
    template <class R, class... Fields>
    void releaseNested(void* address, const TEntry& entry, Fields... fields);
    template <class List, class R>
    List* constructList(uint64_t count, EMEM_TYPE kind);
    template <class R>
    R* constructSingle(EMEM_TYPE kind);
    template <class List, class R>
    void constructBlockByRef(List& list, uint64_t count, EMEM_TYPE kind);

    // Looked up by address only: a block is found, added and freed in
    // constant time, so handing out many small records stays linear.
    std::unordered_map<void*, TEntry> m_memory;
};

namespace DL
{
// A settings text at least this large is worth handing the memory its
// handling freed back to the system for.
constexpr std::size_t kLargeSettingsText = std::size_t{8} << 20;
// The allocator keeps what a large text's handling freed (its parsed form,
// the structures of a pass over it) for later requests: resident beside
// what the next step of the same handling takes, and, with no allocations
// to drive its own decay, held on by an idle server. The release server
// allocates through jemalloc: all its arenas are purged through mallctl,
// looked up at run time since other builds go without it; else the C
// library's heap is trimmed. Any thread may call it.
void GiveBackFreedMemory();
} // namespace DL
