// The texts and styles of the editor's windows as a person meets them: the
// captions its creation sets, the sheets the frames sit on, the load-errors
// window's title bar and the search dialog above the other windows.
#include "EditorWindowFixture.h"
#include "dialogs/Searching.h"
#include "frames/classes/ClassListFrames.h"
#include "frames/lists/TagFrames.h"

namespace scrivel::testing
{
namespace
{

// Opens the main window over a small library, selects nodes of its tree by number and compares
// captions, parent sheets, grid cells and window styles with literal texts and bits. The language
// belongs to the process and not to a window, so a test picks it before the window is made, and
// TearDown puts it back for the next test. Controls are found by component name through CaptionOf
// or ComponentOf, so the tests hold the names of frames and sheets as well as their texts.
class WindowTexts : public WindowPagesTest
{
protected:
    // Runs after each test, one that left early on a failed ASSERT included, so an English test
    // can't hand its language to a later one that expects Russian texts.
    void TearDown() override
    {
        SetBuildLanguage(kRussian);
        vcl::SetTextLanguage(kRussian);
        WindowPagesTest::TearDown();
    }

    // Sets the build's language and the vcl one together; call it before Run, since the captions
    // are set as the window is created.
    static void UseLanguage(LANGID language)
    {
        SetBuildLanguage(language);
        vcl::SetTextLanguage(language);
    }

    // Gives "(none)" for a control that is missing or of another kind, so the test fails with a
    // readable mismatch and goes on. A dotted name, as "frame.button", reaches a control inside a
    // frame.
    static std::string CaptionOf(TformDealerEditor& w, const char* name)
    {
        auto* control = vcl::testing::ComponentOf<vcl::TControl>(w, name);
        return control != nullptr ? control->Caption() : std::string("(none)");
    }

    static constexpr char kLibrary[] = "[GENERAL]\r\nCheckUser=1\r\nCheckClient=1\r\n";
};

TEST_F(WindowTexts, TheMoexButtonNamesThePredefinedClassesOnTwoLines)
{
    // The "\r" in each caption is the break between the button's two lines and is part of the text
    // compared.
    const std::pair<LANGID, const char*> builds[] = {
        {kRussian, "Добавить предопределенные\rклассы MOEX"},
        {kEnglish, "Add predefined\rMOEX classes"},
    };
    for (const auto& [language, caption] : builds)
    {
        SCOPED_TRACE(caption);
        UseLanguage(language);
        Run(kLibrary,
            [&](TformDealerEditor& w)
            {
                w.SelectNode(3);
                // Both captions pass through Cp1251; the English one is plain ASCII, whose bytes
                // are the same in that code page.
                EXPECT_EQ(CaptionOf(w, "frmClassesWithDifferentCurrencies.bBtnAddMOEXClasses"), Cp1251(caption));
            });
        // The window has to go before the next turn of the loop, or the second language would meet
        // captions set under the first.
        DropWindow();
    }
}

TEST_F(WindowTexts, TheEnglishSheetsOfThePartnersAndMiddlePriceFrames)
{
    UseLanguage(kEnglish);
    // Sheets are looked up by component name, so two of them may share a caption, as "Common (by
    // secur.)" does here. The texts are compared letter for letter.
    const std::pair<const char*, const char*> sheets[] = {
        {"tabRPCByClass", "Operations of NDM, REPO by class"},
        {"tsClientProhibitedPartnersByClass", "Rest. NDM, REPO by classes"},
        {"tsClientAllowedPartnersByClass", "Allow. NDM, REPO by classes"},
        {"tsTemplateProhibitedPartnersByClass", "Rest. NDM, REPO by classes"},
        {"tsTemplateAllowedPartnersByClass", "Allow. NDM, REPO by classes"},
        {"tsTemplateAddProhibitedPartnersByClass", "A.R.: Rest. NDM, REPO by classes"},
        {"tsPriceLimit", "General"},
        {"tsCreditPriceLimit", "Using credit"},
        {"tsClientPriceLimit", "Common (by classes)"},
        {"tsClientCreditPriceLimit", "Using credit (by classses)"},
        {"tsClientSecPriceLimit", "Common (by securities)"},
        {"tsClientCreditSecPriceLimit", "Using credit (by securities)"},
        {"tsTemplatePriceLimit", "Common (by classes)"},
        {"tsTemplateAddPriceLimits", "A.R.: Restr. on order prices"},
        {"tsTemplateAddPriceLimit", "Common (by classes)"},
        {"tsTemplateCreditPriceLimit", "Using credit (by classes)"},
        {"tsTemplateSecPriceLimit", "Common (by secur.)"},
        {"tsTemplateAddSecPriceLimit", "Common (by secur.)"},
        {"tsTemplateCreditSecPriceLimit", "Using credit (by securities)"},
    };
    Run(kLibrary,
        [&](TformDealerEditor& w)
        {
            // All four pages are visited before the first caption is read, and one window serves
            // the whole table.
            for (const int node : {7, 12, 19, 29})
                w.SelectNode(node);
            for (const auto& [sheet, caption] : sheets)
                EXPECT_EQ(CaptionOf(w, sheet), caption) << sheet;
        });
}

TEST_F(WindowTexts, TheUsersPageGivesEachFloodControlItsSheetAndNamesAnEmptyBoardList)
{
    // No language is chosen here: the Russian texts below rely on the one TearDown restores.
    Run(kLibrary,
        [&](TformDealerEditor& w)
        {
            w.SelectNode(5);
            const struct
            {
                const char* frame;
                const char* sheet;
                const char* caption;
            } floods[] = {
                {"frmUserFloodControlOnClients", "tsUserFloodControlOnClients",
                 "Огр. на кол-во транз. пре-трейд контр."},
                {"frmUserFloodControlOrders", "tsUserFloodControlOrders", "Огр. на кол-во транз. пользов."},
            };
            for (const auto& flood : floods)
            {
                auto* frame = vcl::testing::ComponentOf<vcl::TControl>(w, flood.frame);
                // A failed ASSERT returns from this lambda only, which is enough to keep the lines
                // below from using a null frame.
                ASSERT_NE(frame, nullptr);
                ASSERT_NE(frame->Parent(), nullptr);
                EXPECT_EQ(frame->Parent()->Name(), flood.sheet);
                EXPECT_EQ(CaptionOf(w, flood.sheet), Cp1251(flood.caption));
            }
            for (const char* list : {"frmUBL", "frmUBLRest"})
            {
                auto* frame = vcl::testing::ComponentOf<TfrmUserBoardList>(w, list);
                ASSERT_NE(frame, nullptr);
                // Cells takes the column first, so these are the two columns of the top row: an
                // empty list shows a placeholder in each.
                EXPECT_EQ(frame->strGrdBoardList->Cells(0, 0), Cp1251("<нет классов>")) << list;
                EXPECT_EQ(frame->strGrdBoardList->Cells(1, 0), Cp1251("<нет кодов>")) << list;
            }
        });
}

TEST_F(WindowTexts, TheLoadErrorsWindowHasOnlyTheSystemMenuAndTheSearchStaysOnTop)
{
    MakeWindow();
    // The bits are read from the window's handle, so they are those Windows itself holds.
    const LONG errors = GetWindowLongA(ErrorsOnLoadingWindow()->Handle(), GWL_STYLE);
    EXPECT_TRUE(errors & WS_SYSMENU);
    EXPECT_FALSE(errors & WS_MINIMIZEBOX);
    EXPECT_FALSE(errors & WS_MAXIMIZEBOX);
    EXPECT_TRUE(errors & WS_THICKFRAME) << "the window stays resizable";

    TformSearching search(nullptr);
    // Topmost is an extended style, hence GWL_EXSTYLE here and GWL_STYLE above.
    EXPECT_TRUE(GetWindowLongA(search.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

} // namespace
} // namespace scrivel::testing
