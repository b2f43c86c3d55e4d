// The XML document model: building and querying trees, and the layout the
// saver writes, in memory and into real files.
#include "AuditTestFiles.h"

#include "Xml.h"
#include "XmlFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace Library::Xml;
using audittest::ReadFile;
using audittest::TempFolder;
using audittest::WriteFile;

namespace
{

// Collects what a saver writes; refuses the write numbered failAt (1-based)
// and counts the writes tried after a refusal.
class MemorySaver : public Saver
{
public:
    // failAt 0 refuses nothing, as the count is already 1 when it is first compared.
    explicit MemorySaver(bool selfClosing = true, bool utf8Declaration = true, int failAt = 0)
        : Saver(selfClosing, utf8Declaration), m_failAt(failAt)
    {
    }

    bool Write(const std::string& text) override
    {
        ++m_writes;
        // Looked at before m_refused is set, so the refused write is not counted itself, only
        // those tried after it.
        if (m_refused)
            ++m_writesAfterRefusal;
        if (m_writes == m_failAt)
        {
            m_refused = true;
            return false;
        }
        // Reached by later writes too: a refusal covers one write, and what a caller goes on to
        // write is still taken and counted.
        m_text += text;
        return true;
    }

    std::string m_text;
    int m_failAt;
    int m_writes = 0;
    bool m_refused = false;
    int m_writesAfterRefusal = 0;
};

// The line end is part of what the saver writes, with its carriage return, so the memory and file
// tests expect the same bytes.
const std::string DECLARATION = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

} // namespace

TEST(XmlModel, ElementHoldingTextElementSavesToFileExactly)
{
    TempFolder folder;
    DocumentNode document;
    document.AddChildElement("A")->AddTextElement("B", "x");
    const std::string path = folder / "out.xml";
    {
        XmlWindowsFileSaver saver(path);
        ASSERT_TRUE(document.Accept(saver));
        // Commit puts the text at path, so it has to follow a save that succeeded; reading the
        // file before it would find nothing.
        ASSERT_TRUE(saver.Commit());
    }
    EXPECT_EQ(ReadFile(path), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<A>\r\n\t<B>x</B>\r\n</A>\r\n");
}

struct LayoutCase
{
    const char* name;
    std::function<void(DocumentNode&)> build;
    bool selfClosing;
    bool utf8Declaration;
    // What Accept has to return. When false, expected holds the part written before the save
    // stopped.
    bool saved;
    std::string expected;
};

TEST(XmlModel, SaverLayout)
{
    // Static: unoptimised, this compiler leaves the texts of an automatic
    // array of these rows undestroyed, which the leak checker reports.
    static const LayoutCase cases[] = {
        {"empty element self-closes at its depth",
         [](DocumentNode& d) { d.AddChildElement("A")->AddChildElement("B")->AddChildElement("C"); }, true, true, true,
         DECLARATION + "<A>\r\n\t<B>\r\n\t\t<C/>\r\n\t</B>\r\n</A>\r\n"},
        {"without the self-closing flag an empty element has two tags", [](DocumentNode& d) { d.AddChildElement("A"); },
         false, true, true, DECLARATION + "<A>\r\n</A>\r\n"},
        {"declaration without the UTF-8 flag", [](DocumentNode& d) { d.AddChildElement("A"); }, true, false, true,
         "<?xml version=\"1.0\"?>\r\n<A/>\r\n"},
        {"text escapes &, < and >", [](DocumentNode& d) { d.AddTextElement("A", "a<b&c>d'\"e"); }, true, true, true,
         DECLARATION + "<A>a&lt;b&amp;c&gt;d'\"e</A>\r\n"},
        {"attributes in order, value escapes & and <",
         [](DocumentNode& d)
         {
             ElementNode* a = d.AddChildElement("A");
             a->AddAttribute("v", "a&b<c>");
             a->AddAttribute("n", -5);
         },
         true, true, true, DECLARATION + "<A v=\"a&amp;b&lt;c>\" n=\"-5\"/>\r\n"},
        {"a value with a double quote goes in apostrophes",
         [](DocumentNode& d) { d.AddChildElement("A")->AddAttribute("v", "say \"hi\""); }, true, true, true,
         DECLARATION + "<A v='say \"hi\"'/>\r\n"},
        {"a value with an apostrophe stays in double quotes",
         [](DocumentNode& d) { d.AddChildElement("A")->AddAttribute("v", "it's"); }, true, true, true,
         DECLARATION + "<A v=\"it's\"/>\r\n"},
        {"a value with both quotes cannot be written",
         [](DocumentNode& d) { d.AddChildElement("A")->AddAttribute("v", "'\""); }, true, true, false,
         DECLARATION + "<A"},
        {"attributes and one text child stay on one line",
         [](DocumentNode& d) { d.AddTextElement("A", "t")->AddAttribute("k", 1); }, true, true, true,
         DECLARATION + "<A k=\"1\">t</A>\r\n"},
        {"a comment child has no indentation and no line break",
         [](DocumentNode& d) { d.AddChildElement("A")->AppendChild(std::make_unique<CommentNode>("c")); }, true, true,
         true, DECLARATION + "<A>\r\n<!--c--></A>\r\n"},
        {"CDATA writes nothing",
         [](DocumentNode& d) { d.AddChildElement("A")->AppendChild(std::make_unique<CdataNode>("c")); }, true, true,
         true, DECLARATION + "<A>\r\n</A>\r\n"},
        {"mixed children: text then element",
         [](DocumentNode& d)
         {
             // Indentation comes with the element, not with the text: t starts right after the
             // line break, and the tab for B follows it on the same line.
             ElementNode* a = d.AddChildElement("A");
             a->AppendChild(std::make_unique<TextNode>("t"));
             a->AddChildElement("B");
         },
         true, true, true, DECLARATION + "<A>\r\nt\t<B/>\r\n</A>\r\n"},
        {"two top-level elements",
         [](DocumentNode& d)
         {
             d.AddChildElement("A");
             d.AddChildElement("B");
         },
         true, true, true, DECLARATION + "<A/>\r\n<B/>\r\n"},
    };
    for (const LayoutCase& c : cases)
    {
        DocumentNode document;
        c.build(document);
        MemorySaver saver(c.selfClosing, c.utf8Declaration);
        // For the value with both kinds of quotes the save stops after the element name, as
        // neither quote mark can enclose it. The saver keeps what came before, so the text is
        // compared in that case too.
        EXPECT_EQ(document.Accept(saver), c.saved) << c.name;
        EXPECT_EQ(saver.m_text, c.expected) << c.name;
    }
}

TEST(XmlModel, SaveStopsAtTheFirstFailedWrite)
{
    DocumentNode document;
    ElementNode* a = document.AddChildElement("A");
    for (int i = 0; i < 5; ++i)
        a->AddTextElement("B", std::to_string(i));
    // Count the writes of a whole save, then fail each one in turn.
    MemorySaver whole;
    // Uses the default flags, which the savers below repeat, so the count fits them; other flags
    // could change the number of writes.
    ASSERT_TRUE(document.Accept(whole));
    for (int failAt = 1; failAt <= whole.m_writes; ++failAt)
    {
        MemorySaver saver(true, true, failAt);
        EXPECT_FALSE(document.Accept(saver)) << failAt;
        // A false result alone would not show that the save stopped at once; this does.
        EXPECT_EQ(saver.m_writesAfterRefusal, 0) << failAt;
    }
}

TEST(XmlModel, BuildingAndQuerying)
{
    DocumentNode document;
    // The returned pointers are plain; the document owns the nodes through the tree, so they hold
    // while it lives.
    ElementNode* root = document.AddChildElement("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetParent(), &document);

    // AppendChild answers only elements as elements.
    EXPECT_EQ(root->AppendChild(std::make_unique<TextNode>("t")), nullptr);
    EXPECT_EQ(root->GetChildren().size(), 1u);
    EXPECT_EQ(root->GetChildren().front()->GetParent(), root);
    EXPECT_EQ(root->AppendChild(nullptr), nullptr);
    EXPECT_EQ(root->GetChildren().size(), 1u);
    EXPECT_EQ(root->GetText(), "t");

    ElementNode* first = root->AddTextElement("Item", "one");
    root->AddTextElement("Item", "two");
    // An empty text creates no text node, so Empty is an element without children.
    ElementNode* empty = root->AddTextElement("Empty", "");
    EXPECT_TRUE(empty->GetChildren().empty());
    // Of two children with the same name the first is found; names are compared with case.
    EXPECT_EQ(root->FindChild("Item"), first);
    EXPECT_EQ(root->FindChild("item"), nullptr);
    EXPECT_EQ(document.FindChild("Root"), root);
    EXPECT_EQ(root->GetChildText("Item"), "one");
    EXPECT_EQ(root->GetChildText("Missing"), "");
    // Several children, or a single child that is no text, give no text.
    EXPECT_EQ(root->GetText(), "");
    ElementNode* cdata = root->AddChildElement("C");
    cdata->AppendChild(std::make_unique<CdataNode>("data"));
    EXPECT_EQ(cdata->GetText(), "");

    first->AddAttribute("k", "a");
    // A repeated name does not replace the value: GetAttribute gives the first one, a.
    first->AddAttribute("k", "b");
    first->AddAttribute("n", -12);
    EXPECT_EQ(first->GetAttribute("k"), "a");
    // A name that differs in case is not found, and a missing attribute reads as an empty text,
    // not as an error.
    EXPECT_EQ(first->GetAttribute("K"), "");
    EXPECT_EQ(first->GetAttribute("n"), "-12");
    // Attributes are not children.
    EXPECT_EQ(first->GetChildren().size(), 1u);
}

TEST(XmlModel, VisitorStopsAtTheFirstFalse)
{
    // Counts elements and refuses the one named "Stop".
    struct Counter : XmlVisitor
    {
        bool VisitElement(ElementNode& node) override
        {
            names += node.GetName();
            // The name test comes first, so for Stop the base method, which goes on to the
            // children, is not called and Inner is not visited. The false then passes up through A
            // and the document, which leaves out After and Z.
            return node.GetName() != "Stop" && XmlVisitor::VisitElement(node);
        }
        std::string names;
    };
    DocumentNode document;
    ElementNode* a = document.AddChildElement("A");
    a->AddChildElement("B");
    a->AddChildElement("Stop")->AddChildElement("Inner");
    a->AddChildElement("After");
    document.AddChildElement("Z");
    Counter counter;
    EXPECT_FALSE(document.Accept(counter));
    EXPECT_EQ(counter.names, "ABStop");
}

TEST(XmlModelFile, SaverCreatesMissingFoldersPrivately)
{
    TempFolder folder;
    const std::string path = folder / "one/two/out.xml";
    DocumentNode document;
    document.AddChildElement("A");
    XmlWindowsFileSaver saver(path);
    ASSERT_TRUE(saver.IsGood());
    ASSERT_TRUE(document.Accept(saver));
    ASSERT_TRUE(saver.Commit());
    EXPECT_EQ(ReadFile(path), DECLARATION + "<A/>\r\n");
    for (const char* level : {"one", "one/two"})
    {
        struct stat st = {};
        ASSERT_EQ(::stat((folder / level).c_str(), &st), 0) << level;
        // 07777 keeps the permission bits with setuid, setgid and sticky and drops the file type;
        // 0700 leaves the folders to their owner alone.
        EXPECT_EQ(st.st_mode & 07777, 0700u) << level;
    }
    // Just the target is left, so a file the saver may use on the way must be gone after Commit.
    EXPECT_EQ(audittest::FolderEntries(folder / "one/two"), std::vector<std::string>{"out.xml"});
}

TEST(XmlModelFile, NothingReachesTheFileWithoutCommit)
{
    TempFolder folder;
    const std::string path = folder / "out.xml";
    WriteFile(path, "old");
    DocumentNode document;
    // A value with both kinds of quotes cannot be written, which makes Accept fail without any
    // trouble on the disk.
    document.AddChildElement("A")->AddAttribute("v", "'\"");
    {
        XmlWindowsFileSaver saver(path);
        EXPECT_FALSE(document.Accept(saver));
        // The owner gives up after the failed save: the old file stays.
    }
    EXPECT_EQ(ReadFile(path), "old");
    {
        XmlWindowsFileSaver saver(path);
        EXPECT_FALSE(document.Accept(saver));
        // A commit after a failed write is refused as well.
        EXPECT_FALSE(saver.Commit());
    }
    EXPECT_EQ(ReadFile(path), "old");
    // Checked after both savers are gone: neither leaves another file beside the target.
    EXPECT_EQ(audittest::FolderEntries(folder.Path()), std::vector<std::string>{"out.xml"});
}

TEST(XmlModelFile, SaverOnAPathItCannotUseFailsEveryWrite)
{
    TempFolder folder;
    WriteFile(folder / "plain", "x");
    // The folder of the path is a file, the path names a folder, or nothing.
    for (const std::string& path : {folder / "plain/out.xml", folder.Path() + "/", std::string()})
    {
        XmlWindowsFileSaver saver(path);
        // The constructor does not throw on a bad path; it leaves the saver in a failed state, and
        // a caller learns of it from IsGood or from the false of Write and Commit.
        EXPECT_FALSE(saver.IsGood()) << path;
        EXPECT_FALSE(saver.Write("x")) << path;
        EXPECT_FALSE(saver.Commit()) << path;
    }
    EXPECT_EQ(ReadFile(folder / "plain"), "x");
    EXPECT_EQ(audittest::FolderEntries(folder.Path()), std::vector<std::string>{"plain"});
}

TEST(XmlModelFile, CreateFolderPath)
{
    TempFolder folder;
    // Doubled and trailing slashes count as one: this makes a, a/b and a/b/c.
    EXPECT_TRUE(CreateFolderPath(folder / "a//b/c/"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a/b/c"));
    // Existing folders keep their mode.
    ::chmod((folder / "a").c_str(), 0755);
    // The folder a exists already and now has 0755, which differs from the 0700 that the saver's
    // new folders get, so a changed mode would show.
    EXPECT_TRUE(CreateFolderPath(folder / "a/b/d"));
    struct stat st = {};
    ASSERT_EQ(::stat((folder / "a").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    WriteFile(folder / "f", "x");
    // A plain file at the end of the path fails, in contrast to a folder that is already there;
    // the next line has the file in the middle.
    EXPECT_FALSE(CreateFolderPath(folder / "f"));
    EXPECT_FALSE(CreateFolderPath(folder / "f/g"));
    EXPECT_FALSE(CreateFolderPath(""));
}
