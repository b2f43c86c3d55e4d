#include "DomainObject.h"

std::string DomainVisitorWrapper::TableName() const
{
    return "NOT IMPLEMENTED";
}

int DomainVisitorWrapper::GetUniqueKey() const
{
    return -1;
}

void DomainVisitorWrapper::SetUniqueKey(const int&)
{
}

bool DomainVisitorWrapper::IsEqual(const IDomain*) const
{
    return false;
}

bool DomainVisitorWrapper::IsPermanent() const
{
    return GetUniqueKey() != -1;
}

void DomainVisitorWrapper::Accept(IDomainConstVisitor* visitor) const
{
    if (visitor)
        visitor->Visit(*this);
}

void DomainVisitorWrapper::Accept(IDomainVisitor* visitor)
{
    if (visitor)
        visitor->Visit(*this);
}

std::string DomainVisitorWrapper::DisplayName() const
{
    return TableName();
}

void DomainVisitorWrapper::FromAlert(void*)
{
}

void DomainVisitorWrapper::ToAlert(void*) const
{
}
