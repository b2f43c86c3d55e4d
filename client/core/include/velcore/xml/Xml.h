// The XML documents the plug-ins read and build: CXml holds one DOM document
// and knows the simple record layout the reports and settings use (a ROOT
// element holding GROUP elements named by GROUP_NAME, and FIELD elements
// with FIELD_NAME and VALUE). Errors of the document component never leave
// as exceptions: CXml shows a box and answers 0 or an empty reference, the
// free functions answer an empty value silently.
//
// Narrow texts are code page 1251 and cross to the component as UTF-16.
#pragma once

#include "velcore/records/RecordShape.h"

#include "msxml6.h"

class VELCORE_API CXml
{
public:
    // Creates the document; a failure shows a box and leaves it empty.
    CXml();
    // Copies share the document.
    CXml(const CXml& other);
    CXml& operator=(const CXml& other);
    virtual ~CXml();

    // Appends a new element as the document element; 1 when appended.
    int CreateDoc(const char* name);
    // A new element, not yet placed.
    MSXML2::IXMLDOMNodePtr CreateNode(const char* name);
    // A new element under the document's ROOT.
    MSXML2::IXMLDOMNodePtr AppendChild(const char* name);
    // A new element with the text under parent.
    MSXML2::IXMLDOMNodePtr AppendChild(MSXML2::IXMLDOMNodePtr parent, const char* name, const char* text);
    // FIELD with FIELD_NAME name and VALUE value under parent; the FIELD.
    MSXML2::IXMLDOMNodePtr AppendField(MSXML2::IXMLDOMNodePtr parent, const char* name, const char* value);
    MSXML2::IXMLDOMNodePtr GetRootNode(const char* path);
    // The children of the node the path finds.
    MSXML2::IXMLDOMNodeListPtr GetRootList(const char* path);
    // The GROUP under ROOT whose GROUP_NAME is name in any letter case.
    MSXML2::IXMLDOMNodePtr GetGroup(const char* name);
    int Load(const char* path);
    int LoadXML(const char* text);
    int Save(const char* path);
    // Kept for the plug-ins that call it: answers 1 and touches nothing.
    int GetElementsByTagName(MSXML2::IXMLDOMNodeListPtr* list, char* name);

    // 1 when the document was created.
    int m_ready;
    MSXML2::IXMLDOMDocument2Ptr m_document;
};

// The FIELD under parent whose FIELD_NAME is name in any letter case.
VELCORE_API MSXML2::IXMLDOMNodePtr FindChildXmlField(MSXML2::IXMLDOMNodePtr parent, const char* name);
// The text of the field's VALUE; empty when it has none. xml is not read.
VELCORE_API _bstr_t GetXmlFieldValue(CXml* xml, MSXML2::IXMLDOMNodePtr field);
// Sets the field's VALUE, adding it through xml when missing; 0 on a
// component error.
VELCORE_API int SetXmlFieldValue(CXml* xml, MSXML2::IXMLDOMNodePtr field, const char* value);
// The attribute's value as text; empty when absent or node is no element.
VELCORE_API _bstr_t GetAttribute(MSXML2::IXMLDOMNodePtr node, _bstr_t name);

// One node, held for plug-ins built against it; its operations do nothing
// and answer fixed results.
class CXmlList;
class VELCORE_API CXmlNode
{
public:
    CXmlNode();
    CXmlNode(const CXmlNode& other);
    CXmlNode& operator=(const CXmlNode& other);
    ~CXmlNode();

    // A new reference to the held node.
    MSXML2::IXMLDOMNodePtr GetPointer();
    int GetName(char* buffer, int size);
    int GetText(char* buffer, int size);
    int GetAttribute(char* name, char* buffer, int size);
    int SetText(const char* text);
    int GetChildByTagName(char* name, MSXML2::IXMLDOMNodePtr node);
    int GetChildsByTagName(char* name, MSXML2::IXMLDOMNodeListPtr list);
    int GetChilds(CXmlList* list);
    int GetSibling(CXmlNode* node);

    MSXML2::IXMLDOMNodePtr m_node;
};

// One node list, likewise.
class VELCORE_API CXmlList
{
public:
    CXmlList();
    CXmlList(const CXmlList& other);
    CXmlList& operator=(const CXmlList& other);
    ~CXmlList();

    // Releases the held list and answers its emptied slot, for a callee
    // that fills it.
    operator MSXML2::IXMLDOMNodeList**();
    int GetItem(int index, MSXML2::IXMLDOMNodePtr* node);
    int GetFirstItem(MSXML2::IXMLDOMNodePtr* node);
    int GetNextItem(MSXML2::IXMLDOMNodePtr* node);
    int Length();

    MSXML2::IXMLDOMNodeListPtr m_list;
};
