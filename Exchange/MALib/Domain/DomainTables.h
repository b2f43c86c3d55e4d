// The table names of DomainTables.def as constants; each domain class sets
// its TABLE_NAME from here, so the class and the factory never differ.
#pragma once

namespace DomainTables
{
#define DOMAIN_TABLE(ns, cls, name) inline constexpr const char ns##_##cls[] = name;
#include "DomainTables.def"
#undef DOMAIN_TABLE
} // namespace DomainTables
