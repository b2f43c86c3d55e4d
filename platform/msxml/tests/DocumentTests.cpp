// Documents: creation, loading and its failures, saving and its failures,
// the text code page, and the lifetime of nodes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Helpers.h"

using namespace MSXML2;
using msxml_test::Cp;
using msxml_test::Narrow;
using msxml_test::NewDocument;
using msxml_test::ScratchFolder;

namespace
{

// The text has no declaration, no blanks between elements and an empty VALUE in its short form,
// just as the library writes it. That lets the tests compare output with it byte for byte, adding
// a declaration or final newline where one is expected.
const char* kRecords = "<ROOT><GROUP><GROUP_NAME>A</GROUP_NAME>"
                       "<FIELD n=\"1\"><FIELD_NAME>x</FIELD_NAME><VALUE>1</VALUE></FIELD>"
                       "<FIELD n=\"2\"><FIELD_NAME>y</FIELD_NAME><VALUE/></FIELD></GROUP></ROOT>";

// The text of the error a call raised, as the client composes it.
std::string Describe(const _com_error& e)
{
    return std::string(e.ErrorMessage()) + " / " + Narrow(e.Description()) + " / " + Narrow(e.Source());
}

} // namespace

TEST(Creation, OnlyTheDocumentClassIsKnown)
{
    // The pointer starts out non-null so that the null check after the first call shows the failed
    // call itself cleared it.
    void* object = reinterpret_cast<void*>(1);
    const CLSID other = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(CoCreateInstance(other, nullptr, CLSCTX_ALL, IID_IXMLDOMDocument2, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    // Here the class is known but the requested interface is not one the document offers, so the
    // error differs from that for an unknown class.
    EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_ALL, IID_IXMLDOMNodeList, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);

    IXMLDOMDocument2Ptr doc;
    EXPECT_EQ(doc.CreateInstance(CLSID_DOMDocument60), S_OK);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetnodeType(), NODE_DOCUMENT);
    EXPECT_EQ(Narrow(doc->GetnodeName()), "#document");
    EXPECT_EQ(doc->Getasync(), VARIANT_TRUE);
    EXPECT_EQ(doc->GetpreserveWhiteSpace(), VARIANT_FALSE);
    EXPECT_EQ(doc->setProperty("SelectionLanguage", "XPath"), S_OK);
    EXPECT_EQ(Narrow(static_cast<_bstr_t>(doc->getProperty("SelectionLanguage"))), "XPath");
    // Both a refused value for a known property and an unknown property name raise.
    EXPECT_THROW(doc->setProperty("SelectionLanguage", "XSLPattern"), _com_error);
    EXPECT_THROW(doc->setProperty("NoSuchProperty", 1L), _com_error);

    try
    {
        // A constructor has no result to return, so this form raises the failure that
        // CreateInstance would give back as an HRESULT.
        IXMLDOMDocument2Ptr unknown(other);
        ADD_FAILURE() << "an unknown class was made";
    }
    catch (const _com_error& e)
    {
        EXPECT_EQ(e.Error(), REGDB_E_CLASSNOTREG);
        EXPECT_STREQ(e.ErrorMessage(), "Class not registered");
    }
}

TEST(Loading, SaveThenReloadGivesTheSameDocument)
{
    ScratchFolder folder;
    const std::string path = (folder / "records.xml").string();
    IXMLDOMDocument2Ptr doc = NewDocument();
    ASSERT_EQ(doc->loadXML(kRecords), VARIANT_TRUE);
    doc->save(path.c_str());

    const std::string file = msxml_test::ReadFile(path);
    // The source text declared no encoding, so the file gets a UTF-8 declaration. The content
    // follows unchanged, with one newline at the end.
    EXPECT_EQ(file, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + kRecords + "\n");
    // The listing also shows that saving leaves no helper file beside the target.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"records.xml"});

    IXMLDOMDocument2Ptr again = NewDocument();
    ASSERT_EQ(again->load(path.c_str()), VARIANT_TRUE);
    EXPECT_EQ(again->GetparseError()->GeterrorCode(), 0);
    // The reloaded document has a declaration because the file had one, and its xml text shows the
    // version without the encoding. The first document was loaded without a declaration and shows
    // none. The root element's own xml has neither declaration nor final newline.
    EXPECT_EQ(Narrow(again->Getxml()), "<?xml version=\"1.0\"?>\n" + Narrow(doc->Getxml()));
    EXPECT_EQ(Narrow(again->GetdocumentElement()->Getxml()), kRecords);
}

TEST(Loading, MalformedTextFailsWithTheReasonAndEmptiesTheDocument)
{
    const struct
    {
        const char* what;
        std::string text;
        long line;
    } cases[] = {
        {"mismatched end tag", "<ROOT>\n<GROUP></ROOT>", 2},
        {"unclosed root", "<ROOT><GROUP/>", 1},
        {"two roots", "<A/><B/>", 1},
        {"no element", "just text", 1},
        {"empty text", "", 0},
        {"bad attribute", "<A b=1/>", 1},
        {"undeclared prefix", "<p:A/>", 1},
        {"character XML cannot carry", "<A>\x01</A>", 1},
        {"document type", "<!DOCTYPE A [<!ENTITY e \"boom\">]><A>&e;</A>", 1},
        {"undefined entity", "<A>&e;</A>", 1},
    };
    for (const auto& c : cases)
    {
        IXMLDOMDocument2Ptr doc = NewDocument();
        // A good load comes first, so the checks below show that the failed load threw the old
        // tree away.
        ASSERT_EQ(doc->loadXML(kRecords), VARIANT_TRUE);
        VARIANT_BOOL loaded = VARIANT_TRUE;
        // The raw form returns the HRESULT instead of raising. S_FALSE is a success code, so the
        // failure has to be read from it or from the flag, which starts as true to show that the
        // call writes it.
        EXPECT_EQ(doc->raw_loadXML(_bstr_t(c.text.c_str()), &loaded), S_FALSE) << c.what;
        EXPECT_EQ(loaded, VARIANT_FALSE) << c.what;
        EXPECT_FALSE(doc->GetdocumentElement()) << c.what;
        EXPECT_EQ(Narrow(doc->Getxml()), "") << c.what;

        IXMLDOMParseErrorPtr error = doc->GetparseError();
        EXPECT_NE(error->GeterrorCode(), 0) << c.what;
        EXPECT_NE(Narrow(error->Getreason()), "") << c.what;
        EXPECT_EQ(error->Getline(), c.line) << c.what;

        // The parse error raised as a _com_error carries the reason.
        IErrorInfoPtr info = error;
        ASSERT_TRUE(info) << c.what;
        // Detach hands the reference to the _com_error, which releases it when destroyed. Passing
        // the pointer without detaching would release the same reference twice.
        const _com_error raised(E_FAIL, info.Detach());
        EXPECT_EQ(Narrow(raised.Description()), Narrow(error->Getreason())) << c.what;
        EXPECT_EQ(Narrow(raised.Source()), "msxml6.dll");

        // Using the empty document through the smart pointers raises, and
        // nothing crashes.
        try
        {
            // GetdocumentElement gives a null smart pointer here, and its arrow operator raises
            // E_POINTER before selectNodes is reached.
            doc->GetdocumentElement()->selectNodes("//FIELD");
            ADD_FAILURE() << c.what;
        }
        catch (const _com_error& e)
        {
            EXPECT_EQ(e.Error(), E_POINTER);
            EXPECT_STREQ(e.ErrorMessage(), "Invalid pointer");
        }
    }
}

TEST(Loading, ParseErrorSaysWhereTheErrorIs)
{
    IXMLDOMDocument2Ptr doc = NewDocument();
    // The wrong end tag sits on the second line, after two blanks. The source text below is that
    // whole line with its indent and without its newline.
    EXPECT_EQ(doc->loadXML("<ROOT>\n  <A>x</B>\n</ROOT>"), VARIANT_FALSE);
    IXMLDOMParseErrorPtr error = doc->GetparseError();
    EXPECT_EQ(error->Getline(), 2);
    EXPECT_GT(error->Getlinepos(), 0);
    EXPECT_EQ(Narrow(error->GetsrcText()), "  <A>x</B>");
    EXPECT_NE(Narrow(error->Getreason()).find("mismatch"), std::string::npos) << Narrow(error->Getreason());
    // The mask drops the low twelve bits, so any code from 0xC00CE000 to 0xC00CEFFF passes and the
    // test does not depend on the exact parser error.
    EXPECT_EQ(static_cast<unsigned>(error->GeterrorCode()) & 0xFFFFF000u, 0xC00CE000u);

    // A good load afterwards clears it.
    EXPECT_EQ(doc->loadXML("<A/>"), VARIANT_TRUE);
    EXPECT_EQ(doc->GetparseError()->GeterrorCode(), 0);
    EXPECT_EQ(Narrow(doc->GetparseError()->Getreason()), "");
}

TEST(Loading, MissingFileFailsWithoutRaising)
{
    ScratchFolder folder;
    const std::string path = (folder / "absent.xml").string();
    IXMLDOMDocument2Ptr doc = NewDocument();
    EXPECT_EQ(doc->load(path.c_str()), VARIANT_FALSE);
    IXMLDOMParseErrorPtr error = doc->GetparseError();
    // A file that cannot be opened is reported through the parse error, as malformed text is, but
    // with the system's error code. The url keeps the path that was asked for.
    EXPECT_EQ(error->GeterrorCode(), static_cast<long>(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)));
    EXPECT_EQ(Narrow(error->Geturl()), path);
    // A folder given as the source fails quietly like a missing file, while a number is not a
    // source at all and raises.
    EXPECT_EQ(doc->load(folder.path().c_str()), VARIANT_FALSE);
    EXPECT_THROW(doc->load(_variant_t(5L)), _com_error);
}

TEST(Loading, FilesAreReadInTheirDeclaredEncodingAndSavedInIt)
{
    ScratchFolder folder;
    const std::string path = (folder / "cp.xml").string();
    // The file is written as raw code page 1251 bytes, so reading it correctly depends on
    // honouring the declaration.
    const std::string bytes =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + Cp("<ROOT name=\"Отчёт\">Сумма</ROOT>") + "\n";
    msxml_test::WriteFile(path, bytes);

    IXMLDOMDocument2Ptr doc = NewDocument();
    ASSERT_EQ(doc->load(path.c_str()), VARIANT_TRUE);
    IXMLDOMElementPtr root = doc->GetdocumentElement();
    EXPECT_EQ(Narrow(static_cast<_bstr_t>(root->getAttribute("name"))), Cp("Отчёт"));
    EXPECT_EQ(Narrow(root->Gettext()), Cp("Сумма"));
    EXPECT_EQ(Narrow(doc->Getxml()), "<?xml version=\"1.0\"?>\n" + Cp("<ROOT name=\"Отчёт\">Сумма</ROOT>") + "\n");

    root->setAttribute("extra", Cp("ещё").c_str());
    doc->save(path.c_str());
    // Saving keeps the declared encoding, and the new attribute is written in it too, after the
    // existing one. The xml text above leaves the encoding out because it is already decoded.
    EXPECT_EQ(msxml_test::ReadFile(path), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" +
                                              Cp("<ROOT name=\"Отчёт\" extra=\"ещё\">Сумма</ROOT>") + "\n");
}

TEST(Loading, TextIsTakenAsItStandsWhateverItsDeclarationSays)
{
    IXMLDOMDocument2Ptr doc = NewDocument();
    const std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + Cp("<A>Да</A>");
    // The text is converted from code page 1251 to UTF-16 on its way into the call, so the
    // declared encoding no longer describes what the parser gets. Decoding by it again would
    // garble the Cyrillic.
    ASSERT_EQ(doc->loadXML(text.c_str()), VARIANT_TRUE);
    EXPECT_EQ(Narrow(doc->GetdocumentElement()->Gettext()), Cp("Да"));
}

TEST(Loading, BlankTextIsDroppedUnlessAskedToKeepIt)
{
    // The blanks around x belong to text that is not blank and stay in both loads. Those inside C
    // are blank but protected by xml:space, so just the line breaks and indents between elements
    // differ.
    const char* text = "<A>\n  <B> x </B>\n  <C xml:space=\"preserve\">  </C>\n</A>";
    IXMLDOMDocument2Ptr doc = NewDocument();
    ASSERT_EQ(doc->loadXML(text), VARIANT_TRUE);
    EXPECT_EQ(Narrow(doc->GetdocumentElement()->Getxml()), "<A><B> x </B><C xml:space=\"preserve\">  </C></A>");

    doc->PutpreserveWhiteSpace(VARIANT_TRUE);
    // Blank text dropped by the first load is gone from the tree, so the same text is loaded again
    // under the new setting.
    ASSERT_EQ(doc->loadXML(text), VARIANT_TRUE);
    EXPECT_EQ(Narrow(doc->GetdocumentElement()->Getxml()), text);
}

TEST(Text, CyrillicTextAndAttributesRoundTripThroughAFile)
{
    ScratchFolder folder;
    // The file name is in code page 1251 as well. ReadFile opens it later by the same bytes, so
    // the library must pass the name to the file system unchanged.
    const std::string path = (folder / Cp("данные.xml").c_str()).string();
    const std::string value = Cp("Ёлка «ёж» №5 — ЪЫЬ");
    {
        // The inner block releases this document before the file is loaded, so the second half can
        // draw on nothing but the file.
        IXMLDOMDocument2Ptr doc = NewDocument();
        IXMLDOMElementPtr root = doc->createElement(Cp("Корень").c_str());
        doc->appendChild(root);
        root->setAttribute(Cp("имя").c_str(), value.c_str());
        root->Puttext(value.c_str());
        EXPECT_EQ(Narrow(doc->Getxml()), Cp("<Корень имя=\"") + value + "\">" + value + Cp("</Корень>") + "\n");
        doc->save(path.c_str());
    }
    // Inside the file the text is UTF-8.
    EXPECT_NE(msxml_test::ReadFile(path).find("\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0"), std::string::npos);

    IXMLDOMDocument2Ptr doc = NewDocument();
    ASSERT_EQ(doc->load(path.c_str()), VARIANT_TRUE);
    IXMLDOMElementPtr root = doc->GetdocumentElement();
    EXPECT_EQ(Narrow(root->GettagName()), Cp("Корень"));
    EXPECT_EQ(Narrow(static_cast<_bstr_t>(root->getAttribute(Cp("имя").c_str()))), value);
    EXPECT_EQ(Narrow(root->Gettext()), value);
}

TEST(Text, CharactersXmlCannotCarryAreRefused)
{
    IXMLDOMDocument2Ptr doc = NewDocument();
    IXMLDOMElementPtr root = doc->createElement("A");
    // Bad characters are refused when they are set, not later at saving, so the tree cannot take
    // in text that would make an unreadable file.
    EXPECT_THROW(root->Puttext("a\x01"), _com_error);
    EXPECT_THROW(root->setAttribute("b", "\x02"), _com_error);
    // A name may not start with a digit or be empty.
    EXPECT_THROW(doc->createElement("1bad"), _com_error);
    EXPECT_THROW(doc->createElement(""), _com_error);
    try
    {
        root->setAttribute("has space", "v");
        ADD_FAILURE();
    }
    catch (const _com_error& e)
    {
        EXPECT_EQ(e.Error(), E_FAIL);
        // The description quotes the offending name, which lets the caller see which one was
        // refused.
        EXPECT_EQ(Narrow(e.Description()), "'has space' is not a valid XML name.") << Describe(e);
    }
}

TEST(Saving, AFailedSaveLeavesNoFileAndRaises)
{
    ScratchFolder folder;
    IXMLDOMDocument2Ptr doc = NewDocument();
    ASSERT_EQ(doc->loadXML(kRecords), VARIANT_TRUE);
    // "plain" is a file that one case uses as if it were a folder, and "taken" is a folder that
    // another uses as the target file. Both must survive the failures.
    msxml_test::WriteFile(folder / "plain", "not a folder");
    std::filesystem::create_directory(folder / "taken");
    msxml_test::WriteFile(folder / "taken" / "inside", "x");

    // A missing parent and a parent that is a file both count as a path not found. An existing
    // folder at the target is instead reported as access denied.
    const struct
    {
        const char* what;
        std::string path;
        HRESULT error;
    } cases[] = {
        {"missing folder", (folder / "nowhere" / "out.xml").string(), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
        {"a file in place of the folder", (folder / "plain" / "out.xml").string(),
         HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
        {"a folder in place of the file", (folder / "taken").string(), E_ACCESSDENIED},
    };
    for (const auto& c : cases)
    {
        try
        {
            doc->save(c.path.c_str());
            ADD_FAILURE() << c.what << ": saved";
        }
        catch (const _com_error& e)
        {
            EXPECT_EQ(e.Error(), c.error) << c.what << ": " << Describe(e);
            // The description contains the full path, so the message shows which save failed.
            EXPECT_NE(Narrow(e.Description()).find(c.path), std::string::npos) << Describe(e);
        }
        // The listing is checked after each case, so a partly written or temporary file left by
        // one failure would show at once.
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"plain", "taken"})) << c.what;
        EXPECT_EQ(msxml_test::ReadFile(folder / "plain"), "not a folder");
    }

    // Where the process may not write: the kernel's /sys refuses new files
    // even to the superuser; a read-only folder refuses them to anyone else.
    if (std::filesystem::is_directory("/sys"))
    {
        try
        {
            doc->save("/sys/msxml-test-out.xml");
            ADD_FAILURE() << "saved into /sys";
        }
        catch (const _com_error& e)
        {
            EXPECT_EQ(e.Error(), E_ACCESSDENIED) << Describe(e);
        }
        EXPECT_FALSE(std::filesystem::exists("/sys/msxml-test-out.xml"));
    }
    // The superuser is not held back by mode bits, so this part runs for other users. Mode 0500
    // forbids new files but still allows listing, which the is_empty check needs.
    if (::geteuid() != 0)
    {
        std::filesystem::create_directory(folder / "locked");
        ::chmod((folder / "locked").c_str(), 0500);
        EXPECT_THROW(doc->save((folder / "locked" / "out.xml").c_str()), _com_error);
        EXPECT_TRUE(std::filesystem::is_empty(folder / "locked"));
        ::chmod((folder / "locked").c_str(), 0700);
        std::filesystem::remove(folder / "locked");
    }

    // A number is no destination, an empty path names no file, and a document without a root
    // element has nothing valid to write. All three raise, and the last must not create its file.
    EXPECT_THROW(doc->save(_variant_t(1L)), _com_error);
    EXPECT_THROW(doc->save(""), _com_error);
    IXMLDOMDocument2Ptr empty = NewDocument();
    EXPECT_THROW(empty->save((folder / "empty.xml").c_str()), _com_error);
    EXPECT_FALSE(std::filesystem::exists(folder / "empty.xml"));
}

TEST(Saving, ReplacesAnOldFileWholeAndKeepsItsMode)
{
    ScratchFolder folder;
    const std::string path = (folder / "out.xml").string();
    // The old file gets mode 0640 before the save. Under the common umask of 022 a newly created
    // file would have 0644, so finding 0640 afterwards shows that the mode was carried over.
    msxml_test::WriteFile(path, "old");
    ::chmod(path.c_str(), 0640);
    IXMLDOMDocument2Ptr doc = NewDocument();
    ASSERT_EQ(doc->loadXML("<A/>"), VARIANT_TRUE);
    doc->save(path.c_str());
    EXPECT_EQ(msxml_test::ReadFile(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<A/>\n");
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // One name in the folder means that the replacement left no second file behind.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.xml"});
}
