// The runtime's XML side over libxml2: validation, the schema's row fields
// and the binding of data rows. Every read runs with network access off
// and without entity substitution or DTD loading, so a data file cannot
// pull in other files or addresses.
#include <cstring>
#include <memory>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include "Internal.h"
#include "Win32Linux.h"

namespace reportrt::detail
{
namespace
{

// XML_PARSE_NOENT and XML_PARSE_DTDLOAD must stay out of this set, since the first would replace
// entity references with their contents. The NOERROR and NOWARNING flags only mute printing;
// ReadDoc still takes the last error from the parser context.
constexpr int kReadOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Lets DocPtr own a whole tree. The xmlNode pointers handed around below are borrowed from that
// tree and die with its DocPtr.
struct DocFree
{
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// libxml2 ends its messages with a newline, which would show up in a list or a message box. "bad
// value.\r\n" becomes "bad value."; null becomes an empty string.
std::string Trimmed(const char* message)
{
    std::string m = message != nullptr ? message : "";
    // The empty test has to come first, because back() on an empty string is undefined.
    while (!m.empty() && (m.back() == '\n' || m.back() == '\r' || m.back() == ' '))
        m.pop_back();
    return m;
}

std::string ErrorText(const xmlError* e, const std::string& fallback)
{
    if (e == nullptr || e->message == nullptr)
        return fallback;
    std::string text = Trimmed(e->message);
    const std::string line = "line " + std::to_string(e->line);
    if (e->line > 0 && !text.ends_with(line))
        text += " (" + line + ")";
    return ToCp1251(text);
}

// The variadic signature is the one libxml2 demands of a generic error handler.
void Silent(void*, const char*, ...)
{
}

// libxml2 writes some failures (a file that does not open) to stderr
// besides returning them; the caller reports them, so they stay quiet.
struct QuietErrors
{
    // A null function selects libxml2's default handler again, so the silence lasts as long as the
    // object lives.
    QuietErrors() { xmlSetGenericErrorFunc(nullptr, Silent); }
    ~QuietErrors() { xmlSetGenericErrorFunc(nullptr, nullptr); }
};

// Reads a file (or the bytes when path is empty) with the safe options;
// null with error set.
DocPtr ReadDoc(const std::string& path, const std::string& bytes, std::string& error)
{
    QuietErrors quiet;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (ctxt == nullptr)
    {
        error = "out of memory";
        return nullptr;
    }
    // An empty path selects the bytes, so a caller with no file must pass the path empty, not a
    // made-up name. "data.xml" is only a label for the document in memory; no such file is opened.
    xmlDoc* doc = path.empty() ? xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), "data.xml",
                                                   nullptr, kReadOptions)
                               : xmlCtxtReadFile(ctxt, path.c_str(), nullptr, kReadOptions);
    // Which file it was matters: a report reads its data and its schema.
    if (doc == nullptr)
        error = path.empty() ? ErrorText(xmlCtxtGetLastError(ctxt), "Could not read the report data")
                             : path + ": " + ErrorText(xmlCtxtGetLastError(ctxt), "Could not read the file");
    // The error text lives inside the context, so it has to be copied out before this call. The
    // document does not belong to the context and survives it. A successful read leaves error
    // untouched.
    xmlFreeParserCtxt(ctxt);
    return DocPtr(doc);
}

// Compares the local name alone: libxml2 keeps the prefix out of n->name, so xs:element and
// xsd:element both match "element". Null is accepted and gives false.
bool IsXs(const xmlNode* n, const char* local)
{
    return n != nullptr && n->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(n->name), local) == 0;
}

// xmlGetProp returns an allocated copy, hence the xmlFree. A missing attribute and an empty one
// both come back as an empty string.
std::string Attr(const xmlNode* n, const char* name)
{
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    std::string out = v != nullptr ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return out;
}

// "xs:string" gives "string"; "RowType" has no colon and is returned whole.
std::string LocalName(const std::string& qname)
{
    auto colon = qname.find(':');
    return colon == std::string::npos ? qname : qname.substr(colon + 1);
}

// Walks depth first: a node, then its children, then its next sibling. The first match in document
// order wins at whatever depth it stands, so a nested declaration can be found before a later
// top-level one.
const xmlNode* FindByName(const xmlNode* n, const char* kind, const std::string& name)
{
    for (; n != nullptr; n = n->next)
    {
        if (IsXs(n, kind) && Attr(n, "name") == name)
            return n;
        if (const xmlNode* found = FindByName(n->children, kind, name))
            return found;
    }
    return nullptr;
}

// The complex type of an element declaration: inline or named by @type.
const xmlNode* TypeOf(const xmlNode* schemaRoot, const xmlNode* element)
{
    // An inline type is looked for first, and @type is read only when there is none.
    for (const xmlNode* c = element->children; c != nullptr; c = c->next)
        if (IsXs(c, "complexType"))
            return c;
    // Null tells the caller that the element has no fields of its own. With type="xs:string" the
    // search is for a complexType named "string", which a schema normally does not declare.
    std::string type = Attr(element, "type");
    if (type.empty())
        return nullptr;
    return FindByName(schemaRoot, "complexType", LocalName(type));
}

// Element and attribute declarations of a complex type in document order,
// without going into the types of the elements found.
void Members(const xmlNode* n, std::vector<const xmlNode*>& elements, std::vector<std::string>& fields)
{
    for (; n != nullptr; n = n->next)
    {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (IsXs(n, "element") || IsXs(n, "attribute"))
        {
            std::string name = Attr(n, "name");
            // A declaration made by reference carries @ref in place of @name, and its prefix is
            // dropped.
            if (name.empty())
                name = LocalName(Attr(n, "ref"));
            if (!name.empty())
            {
                // Attributes go into the field list only; elements go into both lists, since the
                // caller may want to look up their types.
                fields.push_back(name);
                if (IsXs(n, "element"))
                    elements.push_back(n);
            }
            // Stopping here keeps the fields of a nested element out of its parent's list.
            continue;
        }
        // Wrappers such as sequence or choice are passed through, so their declarations land in
        // the same flat list.
        Members(n->children, elements, fields);
    }
}

// Joins the text of the node and its descendants. It serves attribute nodes as well, which
// ReadElementAttributes depends on.
std::string NodeText(const xmlNode* n)
{
    xmlChar* v = xmlNodeGetContent(n);
    std::string out = v != nullptr ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return out;
}

// Searches data in the order FindByName uses for schemas, but by the element's own name.
const xmlNode* FirstNamed(const xmlNode* n, const std::string& name)
{
    for (; n != nullptr; n = n->next)
    {
        if (n->type == XML_ELEMENT_NODE && reinterpret_cast<const char*>(n->name) == name)
            return n;
        if (const xmlNode* found = FirstNamed(n->children, name))
            return found;
    }
    return nullptr;
}

// Owns the three libxml2 objects of one validation. They are filled in one after another, and the
// null checks let Validate return after any step. Release runs opposite to creation, because the
// validation context refers to the schema. The raw pointers make a copy free them twice, so keep
// it a local.
struct SchemaParser
{
    xmlSchemaParserCtxtPtr parser = nullptr;
    xmlSchemaPtr schema = nullptr;
    xmlSchemaValidCtxtPtr valid = nullptr;
    ~SchemaParser()
    {
        if (valid != nullptr)
            xmlSchemaFreeValidCtxt(valid);
        if (schema != nullptr)
            xmlSchemaFree(schema);
        if (parser != nullptr)
            xmlSchemaFreeParserCtxt(parser);
    }
};

void CollectSchemaError(void* ctx, xmlErrorPtr e)
{
    auto* text = static_cast<std::string*>(ctx);
    // Only the first error is kept; a schema often yields more that merely follow from it.
    if (text->empty() && e != nullptr)
        *text = ErrorText(e, "schema error");
}

// Appends one event per report from libxml2, with ctx being the caller's vector.
void CollectValidationEvent(void* ctx, xmlErrorPtr e)
{
    auto* events = static_cast<std::vector<ValidationEvent>*>(ctx);
    if (e == nullptr)
        return;
    ValidationEvent ev;
    ev.warning = e->level == XML_ERR_WARNING;
    ev.message = ErrorText(e, "validation error");
    events->push_back(std::move(ev));
}

} // namespace

// ASCII bytes are the same in UTF-8 and 1251, so plain text such as "Id" skips the conversion.
std::string ToCp1251(const std::string& utf8)
{
    bool ascii = true;
    // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative and
    // pass for ASCII.
    for (unsigned char c : utf8)
        ascii = ascii && c < 0x80;
    return ascii ? utf8 : IconvConvert(utf8, false);
}

// False has two forms. A file that cannot be read or a schema that cannot be used sets error and
// adds no events; data that breaks the schema adds events and leaves error alone.
bool Validate(const std::string& xmlPath, const std::string& xsdPath, std::vector<ValidationEvent>& events,
              std::string& error)
{
    std::string schemaError;
    // Declared ahead of SchemaParser so that it is destroyed after it: the schema parser works on
    // this tree without owning it.
    DocPtr schemaDoc = ReadDoc(xsdPath, {}, schemaError);
    if (!schemaDoc)
    {
        error = schemaError;
        return false;
    }
    SchemaParser s;
    s.parser = xmlSchemaNewDocParserCtxt(schemaDoc.get());
    if (s.parser == nullptr)
    {
        error = "out of memory";
        return false;
    }
    // Has to precede xmlSchemaParse, which reports through this collector while it runs.
    xmlSchemaSetParserStructuredErrors(s.parser, CollectSchemaError, &schemaError);
    s.schema = xmlSchemaParse(s.parser);
    if (s.schema == nullptr)
    {
        error = schemaError.empty() ? "The schema " + xsdPath + " cannot be used" : schemaError;
        return false;
    }
    DocPtr doc = ReadDoc(xmlPath, {}, error);
    if (!doc)
        return false;
    s.valid = xmlSchemaNewValidCtxt(s.schema);
    if (s.valid == nullptr)
    {
        error = "out of memory";
        return false;
    }
    // The caller's vector is not cleared, so only growth counts: three events before and three
    // after is a pass.
    std::size_t before = events.size();
    xmlSchemaSetValidStructuredErrors(s.valid, CollectValidationEvent, &events);
    int rc = xmlSchemaValidateDoc(s.valid, doc.get());
    // xmlSchemaValidateDoc returns 0 for valid data, a positive code for invalid data and a
    // negative one for an internal failure.
    if (rc != 0 && events.size() == before)
    {
        // A failure libxml2 did not describe still fails the check.
        ValidationEvent ev;
        ev.message = rc < 0 ? "internal validation error" : "the data does not satisfy the schema";
        events.push_back(ev);
    }
    // Warnings count here too, as they are added to the same vector.
    return events.size() == before;
}

bool ReadElementAttributes(const std::string& xmlPath, const std::string& element,
                           std::vector<std::pair<std::string, std::string>>& attributes, std::string& error)
{
    DocPtr doc = ReadDoc(xmlPath, {}, error);
    if (!doc)
        return false;
    const xmlNode* n = FirstNamed(xmlDocGetRootElement(doc.get()), element);
    if (n == nullptr)
    {
        error = "The data has no element " + element;
        return false;
    }
    // Cleared only once the element is found, so a failed call leaves the caller's list as it was.
    attributes.clear();
    // The cast works because xmlAttr and xmlNode begin with the same fields.
    for (const xmlAttr* a = n->properties; a != nullptr; a = a->next)
        attributes.emplace_back(ToCp1251(reinterpret_cast<const char*>(a->name)),
                                ToCp1251(NodeText(reinterpret_cast<const xmlNode*>(a))));
    return true;
}

// False means the schema file could not be read. A schema that does not describe the rows gives
// true with no fields, and BindData, given that empty list, can turn to the data itself.
bool SchemaFields(const std::string& xsdPath, const std::string& root, std::vector<std::string>& fields,
                  std::string& error)
{
    fields.clear();
    DocPtr doc = ReadDoc(xsdPath, {}, error);
    if (!doc)
        return false;
    const xmlNode* schemaRoot = xmlDocGetRootElement(doc.get());
    const xmlNode* rootDecl = FindByName(schemaRoot, "element", root);
    if (rootDecl == nullptr)
        return true;
    const xmlNode* rootType = TypeOf(schemaRoot, rootDecl);
    if (rootType == nullptr)
        return true;
    // The root's own fields are of no use here; only its child elements can describe a row.
    std::vector<const xmlNode*> rowCandidates;
    std::vector<std::string> ignored;
    Members(rootType->children, rowCandidates, ignored);
    for (const xmlNode* row : rowCandidates)
    {
        std::string name = Attr(row, "name");
        // BindData skips the same element when it gathers rows, so the two must agree on the name.
        if (name == "Params")
            continue;
        const xmlNode* rowType = TypeOf(schemaRoot, row);
        // A child of simple type has no fields, so the next candidate is tried.
        if (rowType == nullptr)
            continue;
        std::vector<const xmlNode*> nested;
        Members(rowType->children, nested, fields);
        // The first child with a complex type settles the fields, and later ones are not merged
        // in.
        return true;
    }
    return true;
}

bool BindData(const std::string& xmlPath, const std::string& xmlBytes, const std::string& rootTag,
              const std::vector<std::string>& schemaFields, const Layout& layout, Table& table, std::string& error)
{
    DocPtr doc = ReadDoc(xmlPath, xmlBytes, error);
    if (!doc)
        return false;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (root == nullptr || reinterpret_cast<const char*>(root->name) != rootTag)
    {
        error = "The data's root element is not " + rootTag;
        return false;
    }
    std::vector<const xmlNode*> rows;
    // Any other child element of the root is a row, whatever its name.
    for (const xmlNode* c = root->children; c != nullptr; c = c->next)
        if (c->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(c->name), "Params") != 0)
            rows.push_back(c);

    // Columns come from the layout, else from the schema, else from the first row.
    table.columns = layout.columns;
    if (table.columns.empty())
    {
        std::vector<std::string> names = schemaFields;
        if (names.empty() && !rows.empty())
        {
            // No schema to go by: the fields of the first row as they stand.
            for (const xmlAttr* a = rows[0]->properties; a != nullptr; a = a->next)
                names.emplace_back(reinterpret_cast<const char*>(a->name));
            for (const xmlNode* f = rows[0]->children; f != nullptr; f = f->next)
                if (f->type == XML_ELEMENT_NODE)
                    names.emplace_back(reinterpret_cast<const char*>(f->name));
        }
        // The field keeps its UTF-8 name, which the lookups below compare with the XML; only the
        // caption is converted for display.
        for (const std::string& n : names)
            table.columns.push_back(Column{n, ToCp1251(n)});
    }
    table.rows.clear();
    for (const xmlNode* row : rows)
    {
        std::vector<std::string> cells;
        for (const Column& col : table.columns)
        {
            std::string value;
            // An attribute wins over a child element of the same name, even when its value is
            // empty.
            xmlChar* a = xmlGetProp(row, reinterpret_cast<const xmlChar*>(col.field.c_str()));
            if (a != nullptr)
            {
                value = reinterpret_cast<const char*>(a);
                xmlFree(a);
            }
            else
            {
                for (const xmlNode* f = row->children; f != nullptr; f = f->next)
                    if (f->type == XML_ELEMENT_NODE && col.field == reinterpret_cast<const char*>(f->name))
                    {
                        value = NodeText(f);
                        // Where a child element repeats, the first one supplies the value.
                        break;
                    }
            }
            // A field found in neither place adds an empty cell, so each row has as many cells as
            // there are columns.
            cells.push_back(ToCp1251(value));
        }
        table.rows.push_back(std::move(cells));
    }
    return true;
}

} // namespace reportrt::detail
