// The field checks of the edit dialogs, as a person meets them (the box, the
// focus, the exception), and the typing filter of numbers.
#include "velcore/dialogs/Validator.h"
#include "WindowTestSupport.h"
#include "velcore/dialogs/Dlg.h"

#include "win32ui/Input.h"
#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace
{

using win32ui::testing::ExpectMessageBox;
using win32ui::testing::PumpMessages;

int gModule;
// The address of gModule only has to be non-null and unique in the process. The host class, the
// host window and its children are all made under this one handle.
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(&gModule);
constexpr int kFieldId = 101;
constexpr int kLabelId = 102;
constexpr int kOtherId = 103;

// A dialog object over a window the test made, so that the checks read the
// test's controls.
class HostedDlg : public CDlg
{
public:
    // No dialog is created here. Setting m_hWnd to the host window is what lets the checks find
    // controls by id and gives the message boxes their owner.
    explicit HostedDlg(HWND window) : CDlg(0, nullptr) { m_hWnd = window; }
    // This body runs before the CDlg destructor, so the base finds no window to act on. The
    // fixture owns the host window and destroys it itself.
    ~HostedDlg() override { m_hWnd = nullptr; }
};

// Gives each test a fresh visible host window with the checked edit, a label and a second edit,
// plus a HostedDlg bound to that window. The second edit exists to hold the focus, so a test can
// tell whether a check moved it.
class Validator : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The expected texts in these tests are English, so the thread locale is fixed before any
        // check runs. The Russian test overrides it with 1049.
        SetThreadLocale(1033);
        // The typing tests rely on this window procedure: it passes the edit's notifications on to
        // testwindows::onControlNotify, where they hook EN_CHANGE.
        testwindows::RegisterTestClass("ValidatorHost", testwindows::NotifyingHostProc, kInstance);
        host_ = CreateWindowExA(0, "ValidatorHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                nullptr, kInstance, nullptr);
        field_ = Child("EDIT", kFieldId, 10);
        label_ = Child("STATIC", kLabelId, 40);
        other_ = Child("EDIT", kOtherId, 70);
        // CheckUint64List is given the label's id instead of a name, so this text is what appears
        // as the field name "IDs" in its message.
        SetWindowTextA(label_, "IDs");
        // The focus starts away from field_, otherwise the tests could not see a check moving it
        // there.
        SetFocus(other_);
        dialog_ = std::make_unique<HostedDlg>(host_);
    }
    void TearDown() override
    {
        // The typing tests leave their hook installed. It is cleared before the windows go, so it
        // cannot run during teardown or in the next test.
        testwindows::onControlNotify = nullptr;
        dialog_.reset();
        DestroyWindow(host_);
        ModelTest::TearDown();
    }
    HWND Child(const char* className, int id, int y)
    {
        // ES_AUTOHSCROLL lets an edit take text wider than its 200 pixels. For a child window the
        // menu argument carries the control id, which is how the checks look the control up.
        return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 10, y, 200, 20,
                               host_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), kInstance, nullptr);
    }
    std::string Text(HWND window) const
    {
        char buffer[256] = {};
        GetWindowTextA(window, buffer, sizeof(buffer));
        return buffer;
    }
    // Returns the end of the selection. With nothing selected, start and end are equal and this is
    // the caret position.
    int Caret() const
    {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageA(field_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return static_cast<int>(end);
    }

    HWND host_ = nullptr;
    HWND field_ = nullptr;
    HWND label_ = nullptr;
    HWND other_ = nullptr;
    std::unique_ptr<HostedDlg> dialog_;
};

using Check = std::function<bool(CDlgValidator&)>;

// One row of the table: the text put in the field, the check to run and the outcome. The message
// alone decides the expected result, the box and where the focus ends up.
struct CheckCase
{
    const char* name;
    Check check;
    const char* text;
    const char* message; // null: the check passes
};

TEST_F(Validator, ChecksPassOrTellThePersonWhatIsWrongAndFocusTheField)
{
    // The last argument says whether an empty field is refused. With a minimum of 1 the text "-5"
    // fails as a format error, while signedCount, whose minimum is -10, accepts it.
    const Check count = [](CDlgValidator& v) { return v.CheckIntMinMax(kFieldId, "Count", 1, 10, false); };
    const Check countRequired = [](CDlgValidator& v) { return v.CheckIntMinMax(kFieldId, "Count", 1, 10, true); };
    const Check signedCount = [](CDlgValidator& v) { return v.CheckIntMinMax(kFieldId, "Count", -10, 10, false); };
    // The final false does not let an empty text pass here as it does for the integer check: the
    // table expects the "real number" message for it.
    const Check price = [](CDlgValidator& v) { return v.CheckDoubleMinMax(kFieldId, "Price", 0, 100, 2, false); };
    // These bounds show how limits are printed: 0.5 appears as "0.5", without padding to the two
    // decimals, and price's 100 appears as "100".
    const Check narrow = [](CDlgValidator& v) { return v.CheckDoubleMinMax(kFieldId, "Price", 0.5, 99.25, 2, true); };
    const Check list = [](CDlgValidator& v) { return v.CheckUint64List(kFieldId, kLabelId, ",;"); };
    const Check empty = [](CDlgValidator& v) { return v.CheckEmpty(kFieldId, "Name"); };
    const Check real = [](CDlgValidator& v) { return v.CheckDouble(kFieldId, "Rate"); };
    const Check integer = [](CDlgValidator& v) { return v.CheckInt(kFieldId, false, "Lot"); };

    // The table keeps c_str() pointers into these three strings, so they must outlive it and stay
    // unmodified.
    const std::string intRange = "The value in the field \"Count\" must be in the range from 1 to 10.";
    const std::string notReal = "Invalid format of value in field \"Price\". Expected a real number.";
    const std::string badList =
        "Invalid format of value in field \"IDs\". Expected non-negative integers, separated by characters \",;\".";
    const CheckCase cases[] = {
        {"empty optional int", count, "", nullptr},
        {"in range", count, "10", nullptr},
        {"below range", count, "0", intRange.c_str()},
        {"negative unsigned", count, "-5",
         "Invalid format of value in field \"Count\". Expected non-negative integers."},
        // An unsigned entry above the signed range counts as below min.
        {"beyond 31 bits", count, "4294967295", intRange.c_str()},
        {"required and empty", countRequired, "  ",
         "Value of field \"Count\" is not defined or equal space symbol(s)."},
        {"signed in range", signedCount, "-5", nullptr},
        {"signed not a number", signedCount, "3x", "Invalid format of value in field \"Count\". Expected  integers."},
        {"real above max", price, "100.5", "The value in the field \"Price\" must be in the range from 0 to 100."},
        {"real at max", price, "100", nullptr},
        {"real with comma", price, "99,5", nullptr},
        {"empty optional real", price, "", notReal.c_str()},
        {"not a real", price, "1.2.3", notReal.c_str()},
        {"bounds with decimals", narrow, "0.25",
         "The value in the field \"Price\" must be in the range from 0.5 to 99.25."},
        {"list", list, "1,2;3", nullptr},
        {"empty list", list, "", nullptr},
        {"negative in list", list, "1,-2", badList.c_str()},
        {"hex in list", list, "0x", badList.c_str()},
        {"blank", empty, " \t ", "Value of field \"Name\" is not defined or equal space symbol(s)."},
        {"not blank", empty, " a ", nullptr},
        {"real", real, "x", "Invalid format of value in field \"Rate\". Expected a real number."},
        {"unsigned", integer, "7", nullptr},
    };
    for (const CheckCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetWindowTextA(field_, c.text);
        // A failing case leaves the focus in field_, so it is put back before each case.
        SetFocus(other_);
        // Without clearing, boxes of earlier cases would break the check for exactly one entry
        // below.
        win32ui::ClearMessageBoxLog();
        // The box is modal and runs inside the check, so its answer has to be arranged before the
        // check is called.
        if (c.message != nullptr)
            ExpectMessageBox(IDOK);
        // The second argument turns the message box on, the third the exception. With the
        // exception off, a failure comes back as false.
        CDlgValidator validator(dialog_.get(), true, false);
        EXPECT_EQ(c.check(validator), c.message == nullptr);
        const auto log = win32ui::MessageBoxLog();
        if (c.message == nullptr)
        {
            EXPECT_TRUE(log.empty());
            EXPECT_EQ(GetFocus(), other_);
            continue;
        }
        // A fatal assertion, because log[0] below would be out of range on an empty log. It ends
        // the whole test, not just this case.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].text, c.message);
        EXPECT_EQ(log[0].caption, "Please note");
        EXPECT_EQ(log[0].owner, host_);
        // The type also carries the button flags, so the mask leaves only the icon to compare.
        EXPECT_EQ(log[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
        EXPECT_EQ(GetFocus(), field_);
    }
}

TEST_F(Validator, WithBothFlagsOffAFailingCheckShowsNothingAndKeepsTheFocus)
{
    SetWindowTextA(field_, "0");
    CDlgValidator validator(dialog_.get(), false, false);
    EXPECT_FALSE(validator.CheckIntMinMax(kFieldId, "Count", 1, 10, false));
    EXPECT_FALSE(validator.CheckExpression(false, "Broken", kFieldId));
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    // The focus move belongs to showing the failure: it stays put even though both calls name
    // field_.
    EXPECT_EQ(GetFocus(), other_);
}

TEST_F(Validator, TheExceptionCarriesTheMessageAfterTheBoxAndEscapesRuntimeErrorHandlers)
{
    // Checked at compile time: a handler for std::exception or anything derived from it cannot
    // swallow a failed check.
    static_assert(!std::is_base_of_v<std::exception, CDlgValidator::ValidationException>);
    SetWindowTextA(field_, "0");
    ExpectMessageBox(IDOK, "Please note", "range from 1 to 10");
    CDlgValidator validator(dialog_.get(), true, true);
    bool caught = false;
    // Two nested handlers show the same at run time. If the inner one took the exception, or none
    // were thrown, caught would stay false and the test would fail.
    try
    {
        try
        {
            validator.CheckIntMinMax(kFieldId, "Count", 1, 10, false);
        }
        catch (const std::runtime_error&)
        {
            ADD_FAILURE() << "taken for a runtime error";
        }
    }
    catch (const CDlgValidator::ValidationException& error)
    {
        caught = true;
        EXPECT_EQ(error.GetMessage(), "The value in the field \"Count\" must be in the range from 1 to 10.");
    }
    EXPECT_TRUE(caught);
    // The focus had already moved when the exception left the check, so a caller that catches it
    // need not set it.
    EXPECT_EQ(GetFocus(), field_);

    // Throwing alone shows nothing.
    CDlgValidator quiet(dialog_.get(), false, true);
    // The id -1 means that no control is named.
    EXPECT_THROW(quiet.CheckExpression(false, "Dates overlap", -1), CDlgValidator::ValidationException);
    // The single entry is the box of the first validator. The log was not cleared, so a box from
    // quiet would make it two.
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
}

TEST_F(Validator, AnExpressionFocusesTheNamedControlOnlyWhenOneIsNamed)
{
    CDlgValidator validator(dialog_.get(), true, false);
    // A true expression passes without a box, so no answer is arranged for it.
    EXPECT_TRUE(validator.CheckExpression(true, "never", kFieldId));
    ExpectMessageBox(IDOK, "Please note", "Dates overlap");
    EXPECT_FALSE(validator.CheckExpression(false, "Dates overlap", -1));
    EXPECT_NE(GetFocus(), field_);
    // Each box needs its own expectation; the earlier one was used up by the call without a
    // control.
    ExpectMessageBox(IDOK, "Please note", "Dates overlap");
    EXPECT_FALSE(validator.CheckExpression(false, "Dates overlap", kFieldId));
    EXPECT_EQ(GetFocus(), field_);
}

TEST_F(Validator, RussianMessagesComeFromTheRussianTable)
{
    SetThreadLocale(1049);
    SetWindowTextA(field_, "");
    ExpectMessageBox(IDOK);
    CDlgValidator validator(dialog_.get(), true, false);
    EXPECT_FALSE(validator.CheckEmpty(kFieldId, "N"));
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    // The expected literals go through IconvConvert so that they are compared in the same encoding
    // as the text of the box.
    EXPECT_EQ(log[0].caption, IconvConvert("Обратите внимание", false));
    EXPECT_EQ(log[0].text, IconvConvert("Значение поля \"N\" не задано или состоит из пробелов.", false));
}

// ---------------------------------------------------------------- typing

TEST(Validation, TheCleanedCopyKeepsWhatAWellFormedNumberAllows)
{
    // The decimals are taken out of the digits budget: with 5 and 2, three places remain for the
    // integer part, so "123" is good and "1234" is bad. In "1.2.3" the second point is dropped and
    // the 3 becomes the second decimal, giving "1.23".
    struct Case
    {
        const char* text;
        int digits;
        int decimals;
        bool minus;
        bool good;
        const char* cleaned;
    } cases[] = {
        {"12,345", 5, 2, false, false, "12,34"},
        {"1.2.3", 10, 2, false, false, "1.23"},
        {"-1.5", 5, 2, true, true, "-1.5"},
        {"-1.5", 5, 2, false, false, "1.5"},
        {"1-2-", 5, 2, true, false, "1-2"},
        {"123", 5, 2, false, true, "123"},
        // The integer part past its budget stays in the copy, the verdict is bad.
        {"1234", 5, 2, false, false, "1234"},
        {"12a3", 10, 2, false, false, "123"},
        {"", 5, 2, false, true, ""},
        {nullptr, 5, 2, false, true, ""},
    };
    for (const Case& c : cases)
    {
        // The starting value proves that the output is always written: the empty and the null text
        // must both replace it with an empty string.
        std::string cleaned = "untouched";
        EXPECT_EQ(Validation::GetValidDoubleStr(c.text, c.digits, c.decimals, c.minus, &cleaned), c.good)
            << (c.text ? c.text : "null");
        EXPECT_EQ(cleaned, c.cleaned) << (c.text ? c.text : "null");
    }
    // The output pointer is optional; a null one still yields the verdict.
    EXPECT_FALSE(Validation::GetValidDoubleStr("1x", 5, 2, false, nullptr));
}

TEST(Validation, CharacterClassesOfTheKeyFilters)
{
    using Test = bool (*)(char);
    const auto lowerRu = &Validation::ValidateRusianCharLowerCase;
    const auto upperRu = &Validation::ValidateRusianCharUpperCase;
    const struct
    {
        Test test;
        // Held as unsigned because codes such as 0xA8 do not fit a signed char and would be a
        // narrowing error in the braces. The cast to char happens at the call.
        unsigned char c;
        bool accepted;
    } cases[] = {
        {upperRu, 0xA8, true},
        {upperRu, 0xB8, false},
        {upperRu, 0xC0, true},
        {upperRu, 0xDF, true},
        {upperRu, 0xE0, false},
        {lowerRu, 0xB8, true},
        {lowerRu, 0xA8, false},
        {lowerRu, 0xE0, true},
        {lowerRu, 0xFF, true},
        {lowerRu, 0xDF, false},
        {&Validation::ValidateRomanCharLowerCase, 'z', true},
        {&Validation::ValidateRomanCharLowerCase, 'Z', false},
        {&Validation::ValidateRomanCharUpperCase, 'A', true},
        {&Validation::ValidateRomanCharUpperCase, '@', false},
        {&Validation::ValidateNumbersChar, '9', true},
        {&Validation::ValidateNumbersChar, '.', false},
        {&Validation::ValidateDashUnderscoreChar, '_', true},
        {&Validation::ValidateDashUnderscoreChar, '-', true},
        {&Validation::ValidateDashUnderscoreChar, '+', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.test(static_cast<char>(c.c)), c.accepted) << static_cast<int>(c.c);
    // The flag decides about the minus only; the comma is accepted even when it is false.
    EXPECT_TRUE(Validation::ValidateCharForDoubleInput('-', true));
    EXPECT_FALSE(Validation::ValidateCharForDoubleInput('-', false));
    EXPECT_TRUE(Validation::ValidateCharForDoubleInput(',', false));
}

TEST_F(Validator, ARefusedKeystrokeLeavesTextCaretAndAnEmptyUndoBuffer)
{
    // EN_CHANGE comes after the edit has already taken the character, so the filter has to undo a
    // change rather than block it. That is why text, caret and undo state all need checking.
    testwindows::onControlNotify = [](HWND edit, WORD notify)
    {
        if (notify == EN_CHANGE)
            Validation::CheckForValidDoubleStrCtrl(edit, 10, 2, true);
    };
    // In "12" with the caret at 1, a refused x must leave the caret at 1 instead of sending it to
    // the end. Typing "7a.2" shows that the keys after a refused one still go in, giving "7.2".
    struct Case
    {
        const char* before;
        int caret;
        const char* typed;
        const char* after;
        int caretAfter;
    } cases[] = {
        {"12", 2, "a", "12", 2},    {"12", 1, "x", "12", 1}, {"1.23", 4, "4", "1.23", 4}, {"1.5", 1, ".", "1.5", 1},
        {"", 0, "-1.5", "-1.5", 4}, {"-1", 2, "-", "-1", 2}, {"", 0, "7a.2", "7.2", 3},
    };
    for (const Case& c : cases)
    {
        auto watch = testwindows::onControlNotify;
        // SetWindowTextA raises EN_CHANGE too. The hook is set aside so that the filter sees only
        // typed keys, and put back before the typing starts.
        testwindows::onControlNotify = nullptr;
        SetWindowTextA(field_, c.before);
        // Equal start and end place the caret without selecting text, so the first key inserts
        // rather than replaces.
        SendMessageA(field_, EM_SETSEL, static_cast<WPARAM>(c.caret), c.caret);
        SendMessageA(field_, EM_EMPTYUNDOBUFFER, 0, 0);
        testwindows::onControlNotify = watch;
        SetFocus(field_);
        win32ui::input::Type(field_, c.typed);
        PumpMessages();
        EXPECT_EQ(Text(field_), c.after) << c.before << " + " << c.typed;
        EXPECT_EQ(Caret(), c.caretAfter) << c.before << " + " << c.typed;
        // Holds for accepted keys as well as refused ones: an undo entry left behind could bring a
        // refused character back.
        EXPECT_EQ(SendMessageA(field_, EM_CANUNDO, 0, 0), 0) << c.before << " + " << c.typed;
    }
}

TEST_F(Validator, TheDigitsBudgetHoldsTheIntegerPartAtItsLength)
{
    testwindows::onControlNotify = [](HWND edit, WORD notify)
    {
        if (notify == EN_CHANGE)
            Validation::CheckForValidDoubleStr(edit, 5u);
    };
    SetFocus(field_);
    // The text that stays has five digits, two before the point and three after it; the 6 would be
    // the sixth and is dropped.
    win32ui::input::Type(field_, "12.3456");
    PumpMessages();
    EXPECT_EQ(Text(field_), "12.345");
    // No minus at all.
    SetWindowTextA(field_, "");
    win32ui::input::Type(field_, "-3");
    PumpMessages();
    EXPECT_EQ(Text(field_), "3");
}

} // namespace
