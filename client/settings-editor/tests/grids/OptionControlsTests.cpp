#include <memory>

#include "../dialogs/DialogFixture.h"
#include "text/DealerEditorUtils.h"
#include "grids/OptionControls.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class OptionControlsTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        UsePointSeparator();
        form = std::make_unique<TForm>(nullptr);
        edit = Make<TEdit>();
        combo = Make<TComboBox>();
    }
    void TearDown() override
    {
        form.reset();
        DialogTest::TearDown();
    }
    template <class T>
    T* Make()
    {
        auto* control = new T(form.get());
        control->SetParent(form.get());
        return control;
    }
    void Items(TComboBox& box, int count)
    {
        box.Items().Clear();
        for (int i = 0; i < count; ++i)
            box.Items().Add("item" + std::to_string(i));
    }

    std::unique_ptr<TForm> form;
    TEdit* edit = nullptr;
    TComboBox* combo = nullptr;
};

TEST_F(OptionControlsTest, ARateIsRefusedOutsideZeroToOneAndAskedBelowAHalf)
{
    for (const LANGID language : {kRussian, kEnglish})
    {
        UseLanguage(language);
        double value = 0.7;
        edit->SetText("1.5");
        ExpectMessageBox(IDOK, "", language == kRussian ? Cp1251("Неверное значение: 1.5") : "Invalid value: 1.5");
        EXPECT_FALSE(CheckRateEdit(*edit, true, value));
        EXPECT_EQ(value, 0.7);
        edit->SetText("0.456");
        ExpectMessageBox(IDYES, "",
                         language == kRussian ? Cp1251("Установить значение меньше 0.5?")
                                              : "Are you sure you want to set the value less than 0.5?");
        EXPECT_TRUE(CheckRateEdit(*edit, true, value));
        EXPECT_DOUBLE_EQ(value, 0.45);
    }
    double value = 0.7;
    edit->SetText("0.5");
    EXPECT_TRUE(CheckRateEdit(*edit, true, value));
    EXPECT_DOUBLE_EQ(value, 0.5);
    // No puts the stored value back.
    edit->SetText("0.2");
    ExpectMessageBox(IDNO);
    EXPECT_FALSE(CheckRateEdit(*edit, true, value));
    EXPECT_EQ(edit->Text(), "0.5");
    EXPECT_DOUBLE_EQ(value, 0.5);
    // An empty edit is not set when no value is required, refused otherwise.
    edit->SetText(" ");
    EXPECT_TRUE(CheckRateEdit(*edit, false, value));
    EXPECT_EQ(value, -1);
    ExpectMessageBox(IDOK);
    EXPECT_FALSE(CheckRateEdit(*edit, true, value));
}

TEST_F(OptionControlsTest, ABoundedNumberNamesItsRangeAndWhetherItMayStayUnset)
{
    struct Case
    {
        const char* text;
        double fallback;
        double lower;
        double upper;
        const char* russian; // the message, or null when accepted
        const char* english;
        double value;
    };
    const Case cases[] = {
        {"", -1, 10, 100, nullptr, nullptr, -1},
        {"100", -1, 10, 100, nullptr, nullptr, 100},
        {"5", -1, 10, 100,
         "Недопустимое значение 5. Значение должно быть в диапазоне от 10 до 100 или может быть не задано",
         "Invalid value 5. Value must be in the range from 10 to 100 or not specified", 0},
        {"5", 0, 10, 100, "Недопустимое значение 5. Значение должно быть в диапазоне от 10 до 100",
         "Invalid value 5. Value must be in the range from 10 to 100", 0},
        {"x", 0, -1e30, 1e30, "Недопустимое значение x.", "Invalid value x.", 0},
    };
    for (const LANGID language : {kRussian, kEnglish})
    {
        UseLanguage(language);
        for (const Case& c : cases)
        {
            edit->SetText(c.text);
            double value = 12345;
            if (c.russian != nullptr)
                ExpectMessageBox(IDOK, "", Cp1251(language == kRussian ? c.russian : c.english));
            EXPECT_EQ(ReadRangedFloatEdit(*edit, value, -1, c.fallback, c.lower, c.upper), c.russian == nullptr)
                << c.text;
            EXPECT_EQ(value, c.russian == nullptr ? c.value : 12345) << c.text;
        }
    }
    edit->SetText("12.3456");
    double value = 0;
    EXPECT_TRUE(ReadRangedFloatEdit(*edit, value, 2, -1, 0, 100));
    EXPECT_DOUBLE_EQ(value, 12.34);
}

TEST_F(OptionControlsTest, ALeverageListIsSortedAndABadOrRepeatedValueIsSelected)
{
    TStringList taken;
    AnsiString text;
    edit->SetText("3, 1, 2");
    EXPECT_EQ(CheckLeverageList(*edit, taken, 0, -1, text), -1);
    EXPECT_EQ(text, "1, 2, 3");

    edit->SetText("2, 1.255");
    ExpectMessageBox(IDOK, "", Cp1251("Некорректное значение плеча: 1.255"));
    EXPECT_EQ(CheckLeverageList(*edit, taken, 0, -1, text), 2);
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(edit->SelText(), " 1.255");

    // A taken value outside the ignored range is a repeat; inside it is not.
    taken.Add("5");
    taken.Add("7");
    edit->SetText("7");
    EXPECT_EQ(CheckLeverageList(*edit, taken, 1, 1, text), -1);
    EXPECT_EQ(text, "5, 7");
    edit->SetText("1,5");
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: 5"));
    EXPECT_EQ(CheckLeverageList(*edit, taken, 1, 1, text), 2);
    taken.Add("x");
    EXPECT_EQ(CheckLeverageList(*edit, taken, 0, 0, text), 1);
}

TEST_F(OptionControlsTest, IsinPrefixesAreCheckedAndWrittenBackSortedOnce)
{
    auto* memo = Make<TMemo>();
    AnsiString text;
    memo->SetText("US1234567890, RU*\r\nru*, AB");
    EXPECT_TRUE(CheckIsinPrefixes(*memo, text));
    EXPECT_EQ(text, "AB, RU*, US1234567890");
    EXPECT_EQ(memo->Text(), text);
    memo->SetText("R*U, RU*, US12345678901");
    ExpectMessageBox(IDOK, "",
                     Cp1251("В настройке \"Разрешенные коды ISIN\" указаны недопустимые значения:\rR*U, "
                            "US12345678901\rДопустимые значения: префиксы ISIN-кода с символом \"*\" на конце и "
                            "полные ISIN-коды."));
    EXPECT_FALSE(CheckIsinPrefixes(*memo, text));
    EXPECT_EQ(text, "AB, RU*, US1234567890");
}

TEST_F(OptionControlsTest, ThreeWayCombosReadAndShowTheirValues)
{
    Items(*combo, 3);
    combo->SetItemIndex(2);
    TriStateToCombo(*combo, 5);
    EXPECT_EQ(combo->ItemIndex(), 2);
    TriStateToCombo(*combo, 1);
    EXPECT_EQ(ComboToTriState(*combo), 1);
    TriStateToCombo(*combo, 0);
    EXPECT_EQ(ComboToTriState(*combo), 0);
    TriStateToComboItem(*combo, 2);
    EXPECT_EQ(ComboItemToTriState(*combo), 2);
    EXPECT_EQ(ComboToTriState(*combo), -1);
    Items(*combo, 2);
    combo->SetItemIndex(1);
    TriStateToCombo(*combo, 5);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(IntToTriState(7), 2);

    NumberToComboEdit(12, *combo, *edit);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(ComboEditToNumber(*combo, *edit), 12);
    EnableEditByCombo(*combo, *edit);
    EXPECT_TRUE(edit->Enabled());
    NumberToComboEdit(-1, *combo, *edit);
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(ComboEditToNumber(*combo, *edit), -1);
    EnableEditByCombo(*combo, *edit);
    EXPECT_FALSE(edit->Enabled());

    Items(*combo, 3);
    combo->SetItemIndex(1);
    ApplyComboNumberEdit(*combo, *edit, 4);
    EXPECT_EQ(edit->Text(), "T4");
    EXPECT_TRUE(edit->Enabled());
    combo->SetItemIndex(0);
    ApplyComboNumberEdit(*combo, *edit, 4);
    EXPECT_EQ(edit->Text(), "");
    EXPECT_FALSE(edit->Enabled());
}

TEST_F(OptionControlsTest, PriceTypeCombosLackTheTheoreticalPriceForTag1)
{
    for (const LANGID language : {kRussian, kEnglish})
    {
        UseLanguage(language);
        combo->SetTag(0);
        FillPriceTypeCombo(*combo);
        ASSERT_EQ(combo->Items().Count(), 8);
        EXPECT_EQ(combo->Items().Strings(6), language == kRussian ? Cp1251("теор. цена") : "theor. price");
        combo->SetTag(1);
        FillPriceTypeCombo(*combo);
        ASSERT_EQ(combo->Items().Count(), 7);
        EXPECT_EQ(combo->Items().Strings(6), language == kRussian ? Cp1251("спрос/предл.") : "bid/offer");
    }
    SetPriceTypeComboIndex(*combo, 7);
    EXPECT_EQ(combo->ItemIndex(), 6);
    EXPECT_EQ(PriceTypeComboToValue(*combo), 7);
    combo->SetItemIndex(5);
    EXPECT_EQ(PriceTypeComboToValue(*combo), 5);
    EXPECT_EQ(ComboIndexToPriceType(4), 4);
    EXPECT_EQ(ComboIndexToPriceType(5), 6);
}

TEST_F(OptionControlsTest, AnOptionalClearingTime)
{
    auto* notSet = Make<TRadioButton>();
    auto* set = Make<TRadioButton>();
    EXPECT_DOUBLE_EQ(TruncToMinutes(EncodeTime(10, 15, 59, 0)), EncodeTime(10, 15, 0, 0));
    EXPECT_EQ(TruncToMinutes(-1), -1);
    EXPECT_DOUBLE_EQ(TruncToMinutes(45000.5), EncodeTime(12, 0, 0, 0));
    ShowOptionalTime(*notSet, *set, *edit, EncodeTime(9, 5, 0, 0));
    EXPECT_TRUE(set->Checked());
    EXPECT_EQ(edit->Text(), "09:05");
    EXPECT_TRUE(edit->Enabled());
    TDateTime time = 0;
    edit->SetText("18:45:30");
    EXPECT_TRUE(ReadOptionalTime(*notSet, *set, *edit, time));
    EXPECT_DOUBLE_EQ(time, EncodeTime(18, 45, 0, 0));
    edit->SetText("25:00");
    ExpectMessageBox(IDOK, "", Cp1251("Неверный формат времени клиринга!"));
    EXPECT_FALSE(ReadOptionalTime(*notSet, *set, *edit, time));
    EXPECT_DOUBLE_EQ(time, EncodeTime(18, 45, 0, 0));
    ShowOptionalTime(*notSet, *set, *edit, -1);
    EXPECT_TRUE(notSet->Checked());
    EXPECT_FALSE(edit->Enabled());
    EXPECT_TRUE(ReadOptionalTime(*notSet, *set, *edit, time));
    EXPECT_EQ(time, -1);
}

// A second message raised while the first is open is dropped.
HHOOK nestedHook = nullptr;
LRESULT CALLBACK RaiseNested(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && win32ui::IsMessageBoxWindow(reinterpret_cast<HWND>(wParam)))
        ShowMessageOnce("second");
    return CallNextHookEx(nestedHook, code, wParam, lParam);
}

TEST_F(OptionControlsTest, ShowMessageOnceOpensNoSecondMessageOfItsOwn)
{
    nestedHook = SetWindowsHookExA(WH_CBT, &RaiseNested, nullptr, GetCurrentThreadId());
    ExpectMessageBox(IDOK, "", "first");
    ShowMessageOnce("first");
    UnhookWindowsHookEx(nestedHook);
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u);
    // Once closed, the next one shows.
    ExpectMessageBox(IDOK, "", "third");
    ShowMessageOnce("third");
}

TEST_F(OptionControlsTest, FlushingTakesOnlyTheKeyboardOrTheMouseOffTheQueue)
{
    const HWND target = form->Handle();
    auto post = [target]
    {
        PostMessageA(target, WM_KEYDOWN, 'A', 0);
        PostMessageA(target, WM_CHAR, 'a', 0);
        PostMessageA(target, WM_SYSKEYUP, VK_MENU, 0);
        PostMessageA(target, WM_LBUTTONDOWN, 0, 0);
        PostMessageA(target, WM_MOUSEWHEEL, 0, 0);
        PostMessageA(target, WM_USER + 5, 0, 0);
    };
    // What the queue still holds of the posted messages.
    auto left = [target]
    {
        std::vector<UINT> messages;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.hwnd == target && msg.message != WM_PAINT)
                messages.push_back(msg.message);
        return messages;
    };
    post();
    FlushKeyboardMessages();
    EXPECT_EQ(left(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEWHEEL, WM_USER + 5}));
    post();
    FlushMouseMessages();
    EXPECT_EQ(left(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_SYSKEYUP, WM_USER + 5}));
}

struct MarginFlags
{
    int UseCorrelation = 0;
    int UseCommonTrdAcc = 0;
};

TEST_F(OptionControlsTest, OnlyAYesInTheOwnSettingsUsesCorrelationOrCommonAccounts)
{
    for (const int value : {0, 1, 2})
    {
        const MarginFlags margin{value, value};
        EXPECT_EQ(UsesCorrelation(&margin), value == 1);
        EXPECT_EQ(UsesCommonTrdAcc(&margin), value == 1);
    }
    EXPECT_FALSE(UsesCorrelation(static_cast<const MarginFlags*>(nullptr)));
}

} // namespace
} // namespace scrivel::testing
