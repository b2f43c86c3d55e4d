// CObject's run-time class information.
#include "afx.h"

#include <new>

// Answers run-time type questions by walking from a class record to its base records, with
// CObject's record ending the chain.
CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

void CObject::Serialize(CArchive&)
{
}

// Null means the class has no creator function or memory ran out; other exceptions pass through.
CObject* CRuntimeClass::CreateObject()
{
    if (m_pfnCreateObject == nullptr)
    {
        return nullptr;
    }
    try
    {
        return m_pfnCreateObject();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    if (base == nullptr)
    {
        return FALSE;
    }
    // Records are compared by address, not by name, and a class counts as derived from itself.
    for (const CRuntimeClass* cls = this; cls != nullptr; cls = cls->m_pBaseClass)
    {
        if (cls == base)
        {
            return TRUE;
        }
    }
    return FALSE;
}

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* cls, CObject* object)
{
    return object != nullptr && object->IsKindOf(cls) ? object : nullptr;
}
