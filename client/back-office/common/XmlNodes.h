// Reading the server's XML answers node by node: elements, their names,
// attributes and child texts. A missing attribute or child reads as empty
// (or 0), never as an error, as the answers leave out what is not set.
#pragma once

#include "windows.h"

#include <msxml6.h>

#include <cstdlib>
#include <string>
#include <strings.h>

namespace korrin::xml
{
using Node = MSXML2::IXMLDOMNodePtr;

inline bool IsElement(const Node& node)
{
    return node != nullptr && node->GetnodeType() == MSXML2::NODE_ELEMENT;
}

inline std::string NameOf(const Node& node)
{
    return static_cast<const char*>(node->GetnodeName());
}

// An element of that name in any letter case.
inline bool NamedAs(const Node& node, const char* name)
{
    return IsElement(node) && strcasecmp(NameOf(node).c_str(), name) == 0;
}

inline std::string Attribute(const Node& node, const char* name)
{
    MSXML2::IXMLDOMElementPtr element = node;
    if (element == nullptr)
        return {};
    const _variant_t value = element->getAttribute(name);
    if (value.vt != VT_BSTR)
        return {};
    return static_cast<const char*>(_bstr_t(value));
}

inline int IntAttribute(const Node& node, const char* name)
{
    return std::atoi(Attribute(node, name).c_str());
}

// The first element child of that name (compared as written, or without
// regard to case), null without one.
inline Node FirstChild(const Node& parent, const char* name, bool anyCase = false)
{
    for (Node child = parent->GetfirstChild(); child != nullptr; child = child->GetnextSibling())
        if (anyCase ? NamedAs(child, name) : IsElement(child) && NameOf(child) == name)
            return child;
    return nullptr;
}

inline std::string ChildText(const Node& parent, const char* name)
{
    Node child = FirstChild(parent, name);
    return child != nullptr ? std::string(static_cast<const char*>(child->Gettext())) : std::string();
}
} // namespace korrin::xml
