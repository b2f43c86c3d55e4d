// The client core's XML documents (reports' data and the settings the
// plug-ins keep in the ROOT / GROUP / FIELD layout), loaded from a file or
// from a text: a document that does not load answers 0 and leaves the
// record walk with nothing; one that loads is walked group by group and
// field by field without a crash, whatever names and values it holds. The
// first byte picks the file or the text.
#include "velcore/xml/Xml.h"

#include "ClientFuzz.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
void Walk(CXml& xml)
{
    if (!xml.GetRootNode("ROOT"))
        return;
    MSXML2::IXMLDOMNodeListPtr groups = xml.GetRootList("ROOT");
    const long count = groups ? groups->Getlength() : 0;
    for (long i = 0; i < count && i < 64; ++i)
    {
        MSXML2::IXMLDOMNodePtr group = groups->Getitem(i);
        if (!group)
            continue;
        MSXML2::IXMLDOMNodePtr name = group->selectSingleNode("GROUP_NAME");
        const std::string groupName = name ? static_cast<const char*>(name->Gettext()) : "";
        (void)xml.GetGroup(groupName.c_str());
        MSXML2::IXMLDOMNodeListPtr fields = group->GetchildNodes();
        const long fieldCount = fields ? fields->Getlength() : 0;
        for (long f = 0; f < fieldCount && f < 64; ++f)
        {
            MSXML2::IXMLDOMNodePtr field = fields->Getitem(f);
            MSXML2::IXMLDOMNodePtr fieldName = field ? field->selectSingleNode("FIELD_NAME") : nullptr;
            const std::string text = fieldName ? static_cast<const char*>(fieldName->Gettext()) : "";
            MSXML2::IXMLDOMNodePtr found = FindChildXmlField(group, text.c_str());
            (void)GetXmlFieldValue(&xml, found ? found : field);
            (void)GetAttribute(field, "NAME");
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool boxes = (clientfuzz::AnswerEveryBox(), true);
    (void)boxes;
    if (size < 1)
        return 0;
    CXml xml;
    int loaded = 0;
    if (data[0] % 2 == 0)
    {
        const std::string path = clientfuzz::WriteFile("data.xml", data + 1, size - 1);
        const std::string before = clientfuzz::ReadFile(path);
        loaded = xml.Load(path.c_str());
        clientfuzz::Require(clientfuzz::ReadFile(path) == before, "the document file changed by loading it");
    }
    else
    {
        const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        loaded = xml.LoadXML(text.c_str());
    }
    if (loaded == 1)
        Walk(xml);
    clientfuzz::TakeBoxes();
    return 0;
}
