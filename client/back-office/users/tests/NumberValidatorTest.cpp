// The numeric edit validator on real edit controls of the window model:
// typing goes through the queue as a person's keys do, the edit's change
// notices reach the validator through its parent as the card forwards them.
#include "users/NumberEditValidator.h"

#include "tests/KorrinTestSupport.h"

#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korrin;
using win32ui::testing::PumpMessages;

namespace
{
// A window procedure cannot reach the fixture, so the validator under test is handed over through
// this pointer. Null means that no test is using it, and change notices then go to default
// processing.
NumberEditValidator* g_validator = nullptr;
// The code of each forwarded change notice, in the order the calls return. It outlives a single
// test, so SetUp empties it.
std::vector<int> g_answers;

LRESULT CALLBACK ForwardingParent(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    // An edit reports a change as WM_COMMAND with EN_CHANGE in the high word of wparam and its own
    // handle in lparam.
    if (message == WM_COMMAND && HIWORD(wparam) == EN_CHANGE && g_validator != nullptr)
    {
        g_answers.push_back(g_validator->OnChange(reinterpret_cast<HWND>(lparam)));
        return 0;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

class NumberValidator : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = ForwardingParent;
        wc.lpszClassName = "ValidatorParent";
        RegisterClassA(&wc);
        m_parent = CreateWindowExA(0, "ValidatorParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                   nullptr, nullptr, nullptr);
        m_edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 100, 20, m_parent,
                                 reinterpret_cast<HMENU>(100), nullptr, nullptr);
        // The edit itself takes up to ten typed characters, so in the three-digit tests it is the
        // validator that refuses a digit, not the control.
        SendMessageA(m_edit, EM_LIMITTEXT, 10, 0);
        g_answers.clear();
        // The validator is reachable from here on but not attached; each test attaches it with the
        // settings it needs.
        g_validator = &m_validator;
    }
    void TearDown() override
    {
        // The pointer is cleared before the window goes, so a notice sent during destruction
        // cannot reach the validator.
        g_validator = nullptr;
        DestroyWindow(m_parent);
        KorrinModelTest::TearDown();
    }
    void Type(const std::string& text)
    {
        win32ui::input::Type(m_edit, text);
        // The keys wait in the queue; without pumping, the checks that follow would read the text
        // from before the typing.
        PumpMessages();
    }
    std::string Text() const
    {
        char buffer[64] = {};
        GetWindowTextA(m_edit, buffer, sizeof buffer);
        return buffer;
    }
    DWORD Caret() const
    {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageA(m_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // With nothing selected the start and end are equal, and the end is the caret position.
        return end;
    }

    HWND m_parent = nullptr;
    HWND m_edit = nullptr;
    NumberEditValidator m_validator;
};

TEST_F(NumberValidator, DaysEditClampsToTheMaximum)
{
    ASSERT_EQ(AttachDaysValidator(m_validator, m_edit), VALIDATE_DONE);
    EXPECT_EQ(m_validator.Maximum().text, "365");
    // "4" and "40" stay below 365 and are kept; the last zero makes 400, which is replaced by the
    // maximum, not reverted to "40".
    Type("400");
    EXPECT_EQ(Text(), "365");
    ASSERT_FALSE(g_answers.empty());
    EXPECT_NE(std::find(g_answers.begin(), g_answers.end(), VALIDATE_ABOVE_MAXIMUM), g_answers.end());
    std::int64_t value = 0;
    EXPECT_EQ(m_validator.GetInteger(value), VALIDATE_DONE);
    EXPECT_EQ(value, 365);
}

TEST_F(NumberValidator, FourthDigitIsRevertedWithTheCaretOneLeft)
{
    ASSERT_EQ(AttachDaysValidator(m_validator, m_edit), VALIDATE_DONE);
    Type("12");
    // The caret between "1" and "2": the new digit lands there.
    SendMessageA(m_edit, EM_SETSEL, 1, 1);
    Type("3");
    EXPECT_EQ(Text(), "132");
    // The 9 would make "1392". That is above 365 as well, so getting "132" back shows that the
    // digit count is settled before the maximum: clamping would have left "365".
    Type("9");
    EXPECT_EQ(Text(), "132");
    // Typed after "13" the caret stood at 3; it goes back to 2.
    EXPECT_EQ(Caret(), 2u);
}

TEST_F(NumberValidator, RefusedCharactersAreReverted)
{
    struct Case
    {
        const char* typed;
        const char* left;
    } cases[] = {{"-", ""}, {"5-", "5"}, {"a", ""}, {"1x", "1"}, {"2 ", "2"}, {"7.", "7"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        SetWindowTextA(m_edit, "");
        // Each case needs a fresh validator, because a second Attach on one that already has a
        // window is refused.
        NumberEditValidator validator;
        g_validator = &validator;
        ASSERT_EQ(AttachDaysValidator(validator, m_edit), VALIDATE_DONE);
        Type(c.typed);
        EXPECT_EQ(Text(), c.left);
        // The local validator ends with this pass, and the next pass changes the text before it
        // sets its own, so the pointer must not stay on it.
        g_validator = &m_validator;
    }
}

TEST_F(NumberValidator, ClearingIsAcceptedAndReadsAsNoNumber)
{
    ASSERT_EQ(AttachDaysValidator(m_validator, m_edit), VALIDATE_DONE);
    Type("30");
    SetWindowTextA(m_edit, "");
    PumpMessages();
    EXPECT_EQ(Text(), "");
    std::int64_t value = 99;
    // The card keeps -1 for the empty field.
    EXPECT_EQ(m_validator.GetInteger(value), VALIDATE_EMPTY);
    const std::int64_t days = m_validator.GetInteger(value) == VALIDATE_DONE ? value : -1;
    EXPECT_EQ(days, -1);
    // After clearing, a new number is checked as before.
    Type("500");
    EXPECT_EQ(Text(), "365");
}

TEST_F(NumberValidator, PlusSignReadsAsTwoDigits)
{
    ASSERT_EQ(AttachDaysValidator(m_validator, m_edit), VALIDATE_DONE);
    // Pasted whole: a lone "+" typed first is no number and goes back.
    SetWindowTextA(m_edit, "+5");
    PumpMessages();
    EXPECT_EQ(Text(), "+5");
    EXPECT_EQ(m_validator.LastGood().value, 5);
    // The plus sign takes a digit's place, so "+5" already fills two of the three allowed.
    EXPECT_EQ(m_validator.LastGood().digits, 2);
    std::int64_t value = 0;
    EXPECT_EQ(m_validator.GetInteger(value), VALIDATE_DONE);
    EXPECT_EQ(value, 5);
}

TEST_F(NumberValidator, AttachAnswers)
{
    EXPECT_EQ(m_validator.Attach(ValidateInteger(nullptr, 3, false)), VALIDATE_NO_WINDOW);
    HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 40, 100, 80, m_parent, nullptr,
                                 nullptr, nullptr);
    EXPECT_EQ(m_validator.Attach(ValidateInteger(combo, 3, false)), VALIDATE_NOT_EDIT);
    EXPECT_EQ(m_validator.Attach(ValidateFloat(m_edit, 3, false)), VALIDATE_NOT_ALLOWED);
    // None of the three refused attempts left a window behind, so the same validator can still be
    // attached below.
    EXPECT_EQ(m_validator.Window(), nullptr);
    EXPECT_EQ(m_validator.OnChange(m_edit), VALIDATE_NOT_ATTACHED);
    EXPECT_EQ(m_validator.Attach(ValidateInteger(m_edit, 3, false)), VALIDATE_DONE);
    EXPECT_EQ(m_validator.Attach(ValidateInteger(m_edit, 3, false)), VALIDATE_ALREADY_ATTACHED);
    // The class name compares without regard to case.
    HWND lower = CreateWindowExA(0, "edit", "", WS_CHILD, 0, 70, 100, 20, m_parent, nullptr, nullptr, nullptr);
    NumberEditValidator other;
    EXPECT_EQ(other.Attach(ValidateInteger(lower, 3, false)), VALIDATE_DONE);
}

TEST_F(NumberValidator, OperationsByKind)
{
    NumberEditValidator unattached;
    std::int64_t value = 0;
    EXPECT_EQ(unattached.GetInteger(value), VALIDATE_NOT_ATTACHED);
    EXPECT_EQ(unattached.SetInteger(1), VALIDATE_NOT_ATTACHED);
    EXPECT_EQ(unattached.Clear(), VALIDATE_NOT_ATTACHED);
    // Unlike the calls above, SetMaximum without an attached edit answers that it is not allowed,
    // not that nothing is attached.
    EXPECT_EQ(unattached.SetMaximum(5), VALIDATE_NOT_ALLOWED);

    ValidateScalable settings(m_edit, 10, true);
    settings.scale = 2;
    ASSERT_EQ(m_validator.Attach(settings), VALIDATE_DONE);
    // An attached scalable validator refuses the integer calls, while SetText and Clear work for
    // it.
    EXPECT_EQ(m_validator.GetInteger(value), VALIDATE_NOT_ALLOWED);
    EXPECT_EQ(m_validator.SetInteger(4), VALIDATE_NOT_ALLOWED);
    EXPECT_EQ(m_validator.SetText("1.5"), VALIDATE_DONE);
    EXPECT_EQ(Text(), "1.5");
    EXPECT_EQ(m_validator.Clear(), VALIDATE_DONE);
    EXPECT_EQ(Text(), "");
}

TEST_F(NumberValidator, ScalableKeepsItsFractionDigits)
{
    ValidateScalable settings(m_edit, 6, true);
    settings.scale = 2;
    ASSERT_EQ(m_validator.Attach(settings), VALIDATE_DONE);
    // The maximum is given in units of the last fraction digit: with a scale of 2, 100000 stands
    // for 1000.00.
    ASSERT_EQ(m_validator.SetMaximum(100000), VALIDATE_DONE); // 1000.00
    EXPECT_EQ(m_validator.Maximum().text.substr(0, 4), "1000");
    Type("12.345");
    // The third fraction digit is one more than the scale allows.
    EXPECT_EQ(Text(), "12.34");
    Type("");
    SetWindowTextA(m_edit, "");
    PumpMessages();
    // The keys arrive one at a time, so the lone "-" and the unfinished "-3," must survive on the
    // way. A comma separates the fraction as a point does.
    Type("-3,5");
    EXPECT_EQ(Text(), "-3,5");
    EXPECT_EQ(m_validator.LastGood().value, -35);
    // The scale is that of the typed text, not the 2 of the settings: -35 with one fraction digit
    // is -3.5.
    EXPECT_EQ(m_validator.LastGood().scale, 1);
}

// The value holds the digits without their separator. Outer zeros are dropped, so "012.3400" gives
// 1234 with scale 2, but a zero before the fraction counts even when it is not typed: ".5" has two
// digits. Twenty nines do not fit in 64 bits and are not converted.
TEST(ValidatedNumberParse, Table)
{
    struct Case
    {
        const char* text;
        int code;
        std::int64_t value;
        int digits;
        int scale;
    } cases[] = {
        {"  012.3400 ", VALIDATE_DONE, 1234, 4, 2},
        {".5", VALIDATE_DONE, 5, 2, 1},
        {"-0,25", VALIDATE_DONE, -25, 3, 2},
        {"", VALIDATE_EMPTY, 0, 0, 0},
        {" \t", VALIDATE_EMPTY, 0, 0, 0},
        {"1 2", VALIDATE_LEFT_OVER, 0, 0, 0},
        {"1.2.3", VALIDATE_LEFT_OVER, 0, 0, 0},
        {"5-", VALIDATE_LEFT_OVER, 0, 0, 0},
        {"99999999999999999999", VALIDATE_NOT_CONVERTED, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ValidatedNumber number;
        EXPECT_EQ(ParseValidatedNumber(c.text, number), c.code);
        // For the other codes the table's numbers are only fillers, so they are not compared.
        if (c.code == VALIDATE_DONE)
        {
            EXPECT_EQ(number.value, c.value);
            EXPECT_EQ(number.digits, c.digits);
            EXPECT_EQ(number.scale, c.scale);
        }
    }
}
} // namespace
