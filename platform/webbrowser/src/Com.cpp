// Variant arrays of one dimension, as documents are written with them.
#include <cstdlib>
#include <new>

#include "webbrowser/ComShapes.h"

// Answers null for an element type other than VT_VARIANT and when an allocation fails. A count of
// 0 still gives a valid array, whose pvData stays null because calloc zeroed the header.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lbound, ULONG count)
{
    if (vt != VT_VARIANT)
        return nullptr;
    auto* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
    if (array == nullptr)
        return nullptr;
    array->cDims = 1;
    array->cbElements = sizeof(VARIANT);
    array->rgsabound[0].cElements = count;
    array->rgsabound[0].lLbound = lbound;
    if (count > 0)
    {
        auto* data = static_cast<VARIANT*>(std::calloc(count, sizeof(VARIANT)));
        if (data == nullptr)
        {
            std::free(array);
            return nullptr;
        }
        for (ULONG i = 0; i < count; ++i)
            VariantInit(&data[i]);
        array->pvData = data;
    }
    return array;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data)
{
    if (array == nullptr || data == nullptr)
        return E_INVALIDARG;
    // Each successful call here needs one SafeArrayUnaccessData, since SafeArrayDestroy refuses
    // while the count is above 0. For an array of no elements the caller gets S_OK with a null
    // pointer.
    ++array->cLocks;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array)
{
    if (array == nullptr)
        return E_INVALIDARG;
    if (array->cLocks == 0)
        return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array)
{
    if (array == nullptr)
        return S_OK;
    // A locked array is still being read by someone.
    if (array->cLocks != 0)
        return ((HRESULT)0x8002000DL); // DISP_E_ARRAYISLOCKED
    auto* data = static_cast<VARIANT*>(array->pvData);
    // VariantClear releases what the elements own, such as a BSTR, so whoever stored a string here
    // must not free it as well. An empty array has no data block, hence the null test.
    for (ULONG i = 0; data != nullptr && i < array->rgsabound[0].cElements; ++i)
        VariantClear(&data[i]);
    std::free(data);
    std::free(array);
    return S_OK;
}
