// The openings that the commission calls of the storage hub share: a
// reader finds its section's lines, an editor its section, each answering
// its own code when the section is not there.
#pragma once

#include "../HubFamilyEdits.h"

// In a hub call reading a commission section: 3 for a null out, then
// missing when the section is not there; else keys is the section.
#define HUB_COMM_KEYS_OR_RETURN(out, sectionName, missing)                                                             \
    if (out == nullptr)                                                                                                \
    {                                                                                                                  \
        return MDL_INVALID_ARGUMENT;                                                                                   \
    }                                                                                                                  \
    const TSection* keys = CommSection(sectionName);                                                                   \
    if (keys == nullptr)                                                                                               \
    {                                                                                                                  \
        return missing;                                                                                                \
    }

// In a hub call editing a commission section: missing when the section is
// not there; else it is the section.
#define HUB_COMM_SECTION_OR_RETURN(sectionName, missing)                                                               \
    const auto it = m_parser->FindIniSection(sectionName);                                                             \
    if (!m_parser->IsSectionExist(it))                                                                                 \
    {                                                                                                                  \
        return missing;                                                                                                \
    }
