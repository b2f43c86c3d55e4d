// The report runtime: validation, binding by layout or schema, the viewer
// on the window model and the exports.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "commctrl.h"
#include "reportrt/ReportRuntime.h"
#include "win32ui/testing/TestKit.h"
#include "windows.h"

namespace
{

namespace fs = std::filesystem;
using namespace win32ui::testing;

// Built to reach each way of finding a type: the root and Params have inline types, Row names
// RowType. Params stands before Row, so reading the row fields has to step over it. RowType
// declares Text ahead of its attributes, which fixes the expected order as Text, Id, User.
constexpr const char* kSchema = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="ROOT_MESSAGES">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="Params" minOccurs="0">
          <xs:complexType><xs:attribute name="DayFrom" type="xs:string"/></xs:complexType>
        </xs:element>
        <xs:element name="Row" type="RowType" minOccurs="0" maxOccurs="unbounded"/>
      </xs:sequence>
    </xs:complexType>
  </xs:element>
  <xs:complexType name="RowType">
    <xs:sequence><xs:element name="Text" type="xs:string"/></xs:sequence>
    <xs:attribute name="Id" type="xs:int" use="required"/>
    <xs:attribute name="User" type="xs:string"/>
  </xs:complexType>
</xs:schema>
)";

// The second row has no User, which must give an empty cell. The Cyrillic text in the first needs
// a real conversion to 1251, while the rest is ASCII.
constexpr const char* kData = R"(<?xml version="1.0" encoding="UTF-8"?>
<ROOT_MESSAGES><Params DayFrom="2024-03-05"/>
<Row Id="1" User="ivanov"><Text>Привет</Text></Row>
<Row Id="2"><Text>second</Text></Row>
</ROOT_MESSAGES>
)";

// Binary mode keeps the bytes as written, which the checks of file signatures need. A file that
// does not open gives an empty string.
std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives each test a runtime and a folder holding a schema, matching data and a layout without
// columns. Tests add their own files through Write.
class ReportRuntimeTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        rt = ReportRuntimeOpen(reportrt::kInterfaceVersion);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null rt.
        ASSERT_NE(rt, nullptr);
        // Has to come before the first Write, which builds its paths from dir.
        dir = TestFolder();
        Write("s.xsd", kSchema);
        Write("d.xml", kData);
        // With no column line, the columns must come from the schema or the data.
        Write("plain.rpt", "HESTOR REPORT LAYOUT 1\nroot=ROOT_MESSAGES\ntitle=Сообщения\n");
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when its path is returned.
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
    // Only builds the path; the file need not exist, and the failure tests rely on that.
    std::string P(const std::string& name) const { return (dir / name).string(); }

    reportrt::IRuntime* rt = nullptr;
    fs::path dir;
};

TEST_F(ReportRuntimeTest, OpensOnlyForItsOwnInterfaceVersion)
{
    // A caller built against another interface version gets null, not an object it might misuse.
    EXPECT_EQ(ReportRuntimeOpen(reportrt::kInterfaceVersion + 1), nullptr);
    EXPECT_EQ(rt->Version(), reportrt::kInterfaceVersion);
}

TEST_F(ReportRuntimeTest, ValidationPassesGoodDataAndReportsEachBreak)
{
    std::vector<reportrt::ValidationEvent> events;
    std::string error;
    EXPECT_TRUE(rt->Validate(P("d.xml"), P("s.xsd"), events, error)) << error;
    EXPECT_TRUE(events.empty());

    // Holds two separate breaks: "x" is not an xs:int, and the second row lacks the required Id.
    // Hence exactly two events below. Params may be left out, so its absence adds none.
    Write("bad.xml", "<ROOT_MESSAGES><Row Id=\"x\"><Text>a</Text></Row><Row><Text>b</Text></Row></ROOT_MESSAGES>");
    EXPECT_FALSE(rt->Validate(P("bad.xml"), P("s.xsd"), events, error));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[0].warning);
    // The attribute's name must reach the message, or the user could not tell what to correct.
    EXPECT_NE(events[0].message.find("Id"), std::string::npos);
    // libxml2's closing newline must have been trimmed.
    EXPECT_NE(events[0].message.back(), '\n');
}

// Trouble with the files goes into error, and events stays for data that was actually checked
// against the schema.
TEST_F(ReportRuntimeTest, ValidationErrorsOfReadingAreNoEvents)
{
    struct Case
    {
        const char* xml;
        // The last case passes well-formed XML that is no schema, so it gets through reading and
        // fails when the schema is built. The others fail on a missing or cut-off file.
        const char* xsd;
    } cases[] = {{"missing.xml", "s.xsd"}, {"broken.xml", "s.xsd"}, {"d.xml", "missing.xsd"}, {"d.xml", "d.xml"}};
    Write("broken.xml", "<ROOT_MESSAGES><Row>");
    for (const Case& c : cases)
    {
        std::vector<reportrt::ValidationEvent> events;
        std::string error;
        EXPECT_FALSE(rt->Validate(P(c.xml), P(c.xsd), events, error)) << c.xml << " " << c.xsd;
        EXPECT_TRUE(events.empty()) << c.xml;
        EXPECT_FALSE(error.empty()) << c.xml << " " << c.xsd;
    }
}

TEST_F(ReportRuntimeTest, LayoutWithoutColumnsShowsTheSchemasFieldsInOrder)
{
    std::string error;
    auto doc = rt->Load(P("plain.rpt"), "ROOT_MESSAGES", P("d.xml"), P("s.xsd"), error);
    ASSERT_NE(doc, nullptr) << error;
    const reportrt::Table& t = doc->GetTable();
    ASSERT_EQ(t.columns.size(), 3u);
    EXPECT_EQ(t.columns[0].field, "Text");
    EXPECT_EQ(t.columns[1].field, "Id");
    EXPECT_EQ(t.columns[2].field, "User");
    ASSERT_EQ(t.rows.size(), 2u);
    // Six letters that take twelve bytes in UTF-8 become six bytes.
    EXPECT_EQ(t.rows[0][0], "\xCF\xF0\xE8\xE2\xE5\xF2"); // 1251
    EXPECT_EQ(t.rows[0][2], "ivanov");
    // Row 2 has no User, but its cell exists, so the index is valid.
    EXPECT_EQ(t.rows[1][2], "");
    // The title comes from the layout file and not from the XML, and it has to be converted as
    // well.
    EXPECT_EQ(doc->GetTitle(), "\xD1\xEE\xEE\xE1\xF9\xE5\xED\xE8\xFF");
}

TEST_F(ReportRuntimeTest, LayoutColumnsChooseAndCaption)
{
    // The part after the bar is the caption. The second column has none and takes its field name,
    // as the check on "Id" below shows.
    Write("cols.rpt", "HESTOR REPORT LAYOUT 1\nroot=ROOT_MESSAGES\ntitle=T\ncolumn=User|Пользователь\ncolumn=Id\n");
    std::string error;
    // The empty schema path shows that a layout with its own columns needs no schema.
    auto doc = rt->Load(P("cols.rpt"), "ROOT_MESSAGES", P("d.xml"), "", error);
    ASSERT_NE(doc, nullptr) << error;
    const reportrt::Table& t = doc->GetTable();
    ASSERT_EQ(t.columns.size(), 2u);
    EXPECT_EQ(t.columns[0].caption, "\xCF\xEE\xEB\xFC\xE7\xEE\xE2\xE0\xF2\xE5\xEB\xFC");
    EXPECT_EQ(t.columns[1].caption, "Id");
    // Second row, second column: the layout's order decides the position, not the order in the
    // data.
    EXPECT_EQ(t.rows[1][1], "2");
}

// Each case spoils one thing and leaves the other inputs usable, so the failure can be put down to
// that one.
TEST_F(ReportRuntimeTest, LoadFailuresSayWhy)
{
    Write("other.rpt", "HESTOR REPORT LAYOUT 1\nroot=ROOT_TRADES\n");
    Write("junk.rpt", "not a layout\n");
    Write("badkey.rpt", "HESTOR REPORT LAYOUT 1\nroot=ROOT_MESSAGES\ncolour=red\n");
    Write("wrongroot.xml", "<ROOT_TRADES/>");
    Write("empty.rpt", "");
    Write("nofield.rpt", "HESTOR REPORT LAYOUT 1\nroot=ROOT_MESSAGES\ncolumn=|Caption\n");
    // The data section is cut off inside a tag. Its case passes no data file, so the embedded text
    // is what gets read.
    Write("brokendata.rpt", "HESTOR REPORT LAYOUT 1\nroot=ROOT_MESSAGES\n[data]\n<ROOT_MESSAGES><Row");
    Write("broken.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element");
    struct Case
    {
        const char* layout;
        const char* xml;
        // The default lets the cases that need no schema leave the third value out.
        const char* xsd = "";
    } cases[] = {{"none.rpt", "d.xml"},
                 {"other.rpt", "d.xml"},
                 {"junk.rpt", "d.xml"},
                 {"badkey.rpt", "d.xml"},
                 {"plain.rpt", "wrongroot.xml"},
                 {"plain.rpt", "missing.xml"},
                 {"plain.rpt", ""},
                 {"empty.rpt", "d.xml"},
                 {"nofield.rpt", "d.xml"},
                 {"brokendata.rpt", ""},
                 {"plain.rpt", "d.xml", "broken.xsd"}};
    for (const Case& c : cases)
    {
        std::string error;
        // An empty name has to stay empty, meaning "not given". P("") would name the test folder
        // instead.
        EXPECT_EQ(rt->Load(P(c.layout), "ROOT_MESSAGES", *c.xml ? P(c.xml) : "", *c.xsd ? P(c.xsd) : "", error),
                  nullptr)
            << c.layout;
        EXPECT_FALSE(error.empty()) << c.layout << " " << c.xml;
    }
}

TEST_F(ReportRuntimeTest, DataCannotPullInOtherFiles)
{
    Write("secret.txt", "TOPSECRET");
    // Declares an entity that points at a local file and uses it in Text, the first column.
    Write("ent.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE ROOT_MESSAGES [<!ENTITY x SYSTEM \"file://" + P("secret.txt") +
                         "\">]>\n<ROOT_MESSAGES><Row Id=\"1\"><Text>&x;</Text></Row></ROOT_MESSAGES>");
    std::string error;
    auto doc = rt->Load(P("plain.rpt"), "ROOT_MESSAGES", P("ent.xml"), P("s.xsd"), error);
    // Refusing the document and loading it without the file's text are both accepted; what must
    // not happen is the text turning up in a cell.
    if (doc != nullptr)
    {
        ASSERT_EQ(doc->GetTable().rows.size(), 1u);
        EXPECT_EQ(doc->GetTable().rows[0][0].find("TOPSECRET"), std::string::npos);
    }
    std::vector<std::pair<std::string, std::string>> attrs;
    Write("ent2.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE R [<!ENTITY x SYSTEM \"file://" + P("secret.txt") +
                          "\">]>\n<R><Params A=\"&x;\"/></R>");
    // The same through an attribute value, where XML forbids references to external entities, so a
    // failed read is fine here too.
    if (rt->ReadElementAttributes(P("ent2.xml"), "Params", attrs, error))
    {
        for (const auto& a : attrs)
            EXPECT_EQ(a.second.find("TOPSECRET"), std::string::npos);
    }
}

TEST_F(ReportRuntimeTest, ElementAttributesOfTheFirstMatch)
{
    std::vector<std::pair<std::string, std::string>> attrs;
    std::string error;
    ASSERT_TRUE(rt->ReadElementAttributes(P("d.xml"), "Params", attrs, error)) << error;
    ASSERT_EQ(attrs.size(), 1u);
    EXPECT_EQ(attrs[0], std::make_pair(std::string("DayFrom"), std::string("2024-03-05")));
    // The name of an element that is absent must give false and a message, not an empty list with
    // success.
    EXPECT_FALSE(rt->ReadElementAttributes(P("d.xml"), "Nothing", attrs, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(ReportRuntimeTest, ExportsWriteTheirFormats)
{
    std::string error;
    auto doc = rt->Load(P("plain.rpt"), "ROOT_MESSAGES", P("d.xml"), P("s.xsd"), error);
    ASSERT_NE(doc, nullptr) << error;
    // An ASCII title can be searched for in the PDF bytes as it stands.
    doc->SetTitle("Report X");
    ASSERT_TRUE(doc->Export(reportrt::ExportFormat::Pdf, P("o.pdf"), error)) << error;
    // rfind with position 0 can match only at the very start, so this is a starts-with test; any
    // other outcome is npos.
    EXPECT_EQ(Slurp(dir / "o.pdf").rfind("%PDF", 0), 0u);
    EXPECT_NE(Slurp(dir / "o.pdf").find("(Report X)"), std::string::npos);
    ASSERT_TRUE(doc->Export(reportrt::ExportFormat::Word, P("o.rtf"), error)) << error;
    std::string rtf = Slurp(dir / "o.rtf");
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    // The first three letters of the Cyrillic cell as RTF hex escapes of their 1251 bytes, CF F0
    // E8.
    EXPECT_NE(rtf.find("\\'cf\\'f0\\'e8"), std::string::npos);
    ASSERT_TRUE(doc->Export(reportrt::ExportFormat::Excel, P("o.xlsx"), error)) << error;
    // An xlsx file is a ZIP archive, and those begin with "PK".
    EXPECT_EQ(Slurp(dir / "o.xlsx").rfind("PK", 0), 0u);

    // The saved report carries its data: it opens without the data file.
    ASSERT_TRUE(doc->Export(reportrt::ExportFormat::ReportFile, P("o.rpt"), error)) << error;
    // With the data file gone, the rows compared below can only have come from the saved report.
    fs::remove(dir / "d.xml");
    auto again = rt->Load(P("o.rpt"), "ROOT_MESSAGES", "", P("s.xsd"), error);
    ASSERT_NE(again, nullptr) << error;
    EXPECT_EQ(again->GetTable().rows, doc->GetTable().rows);
}

TEST_F(ReportRuntimeTest, PdfCellsOfANarrowColumnAreCutToALetter)
{
    std::string layout = "HESTOR REPORT LAYOUT 1\nroot=ROOT_MESSAGES\ntitle=Wide\n";
    // So many columns leave each one too little width for the word "Identifier".
    for (int i = 0; i < 200; ++i)
        layout += "column=Id|Identifier\n";
    Write("wide.rpt", layout);
    std::string error;
    auto doc = rt->Load(P("wide.rpt"), "ROOT_MESSAGES", P("d.xml"), "", error);
    ASSERT_NE(doc, nullptr) << error;
    ASSERT_TRUE(doc->Export(reportrt::ExportFormat::Pdf, P("wide.pdf"), error)) << error;
    const std::string pdf = Slurp(dir / "wide.pdf");
    EXPECT_EQ(pdf.find("(Identifier)"), std::string::npos);
    // The text is shortened, not dropped: one letter is still drawn, Tj being the PDF operator
    // that shows a string.
    EXPECT_NE(pdf.find("(I) Tj"), std::string::npos);
}

TEST_F(ReportRuntimeTest, FailedExportLeavesNothingAndKeepsAnOldFile)
{
    std::string error;
    auto doc = rt->Load(P("plain.rpt"), "ROOT_MESSAGES", P("d.xml"), "", error);
    ASSERT_NE(doc, nullptr) << error;
    for (auto f : {reportrt::ExportFormat::Pdf, reportrt::ExportFormat::Word, reportrt::ExportFormat::Excel,
                   reportrt::ExportFormat::ReportFile})
    {
        // The parent folders do not exist. The export must fail with a message and must not create
        // them, which the check after the loop confirms.
        EXPECT_FALSE(doc->Export(f, P("no/such/dir/o.x"), error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(doc->Export(f, "", error));
    }
    EXPECT_FALSE(fs::exists(dir / "no"));
    // A folder in the way: the rename fails and nothing is left beside it.
    fs::create_directory(dir / "taken.pdf");
    // The entry inside keeps the folder from being empty, so a plain remove could not clear it out
    // of the way either.
    fs::create_directory(dir / "taken.pdf" / "x");
    EXPECT_FALSE(doc->Export(reportrt::ExportFormat::Pdf, P("taken.pdf"), error));
    std::size_t files = 0;
    // Counts the entries of the test folder whose names start with "taken.pdf". The folder itself
    // makes 1; a leftover such as "taken.pdf.tmp" would make 2. The iterator does not descend, so
    // "x" is not counted.
    for (const auto& e : fs::directory_iterator(dir))
        files += e.path().filename().string().rfind("taken.pdf", 0) == 0 ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

TEST_F(ReportRuntimeTest, ViewerShowsTheTableUnderItsToolStrip)
{
    HWND top =
        CreateWindowExA(0, "Static", "host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    HWND viewer = rt->CreateViewer(top, RECT{0, 0, 700, 500}, 77);
    ASSERT_NE(viewer, nullptr);
    // GW_CHILD returns the child at the top of the Z order, so the strip has to hold that place in
    // the viewer.
    HWND strip = GetWindow(viewer, GW_CHILD);
    char cls[64] = "";
    GetClassNameA(strip, cls, sizeof cls);
    EXPECT_STREQ(cls, TOOLBARCLASSNAMEA);
    EXPECT_EQ(GetDlgCtrlID(strip), reportrt::kViewerToolStripId);
    EXPECT_EQ(SendMessageA(strip, TB_BUTTONCOUNT, 0, 0), 2);
    rt->ShowViewerButtons(viewer, false);
    // The button is hidden and not deleted, so the strip can still be asked about it by its
    // command.
    EXPECT_TRUE(SendMessageA(strip, TB_ISBUTTONHIDDEN, reportrt::kViewerCmdExport, 0));

    std::string error;
    auto doc = rt->Load(P("plain.rpt"), "ROOT_MESSAGES", P("d.xml"), P("s.xsd"), error);
    ASSERT_NE(doc, nullptr) << error;
    EXPECT_TRUE(rt->SetViewerDocument(viewer, doc));
    HWND list = GetDlgItem(viewer, reportrt::kViewerTableId);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 2);
    char text[64] = "";
    // Row 0, subitem 2 is User, the third of the schema's fields.
    ListView_GetItemText(list, 0, 2, text, sizeof text);
    EXPECT_STREQ(text, "ivanov");
    EXPECT_EQ(rt->GetViewerDocument(viewer), doc);
    // The host is a window but not a viewer, so the call must refuse it.
    EXPECT_FALSE(rt->SetViewerDocument(top, doc));
    // A null document is a valid request that empties the table.
    EXPECT_TRUE(rt->SetViewerDocument(viewer, nullptr));
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
    // Destroying the host takes its child windows with it, the viewer among them.
    DestroyWindow(top);
}

} // namespace
