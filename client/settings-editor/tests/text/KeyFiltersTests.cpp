/*
 * Checks the filters that decide, key by key, what may be typed into the editor's fields. Each
 * filter takes the typed character, often with the field's text, caret and selection, and returns
 * the character to use, the same or another one, or 0 to drop it. A table of cases wraps calls of
 * different shapes into functions of one character, so a single loop can run them. Two more tests
 * check that the characters of the file's grammar are refused and that the item under the caret is
 * cut out of a list correctly.
 */
#include <functional>

#include "ScrivelFixture.h"
#include "text/TextUtils.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class KeyFiltersTest : public EditorTest
{
protected:
    // The base set-up runs first, so the separator set here is the one that the tests see.
    void SetUp() override
    {
        EditorTest::SetUp();
        // The editor sets the full stop as the decimal separator at start.
        TFormatSettings settings = FormatSettings();
        // The settings are changed in a copy and handed back whole, so the other formats stay as
        // they were. Without the full stop the rows that turn ',' into '.' would depend on the
        // machine's regional settings.
        settings.DecimalSeparator = '.';
        SetFormatSettings(settings);
    }
};

// One row of the table: a key, the filter with its other arguments already bound, and the
// character that has to come out.
struct FilterCase
{
    const char* name;
    // The lambdas capture nothing and hold the text, caret and bounds as literals, so no row
    // depends on another.
    std::function<char(char)> filter;
    char key;
    // 0 means that the key is dropped. A value other than the key means that it is replaced, as
    // ',' by '.' or 'q' by 'Q'.
    char expected;
};

// The control characters come through the same filters as the letters: 8 is Backspace, and the
// rows with 22 send what Ctrl+V sends.
constexpr char kBackspace = 8;
// A byte of code page 1251, cast because 0xF2 doesn't fit a signed char. The limit kind filter has
// to turn it into the Latin T.
const char kCyrillicTe = static_cast<char>(0xF2);  // т
// The client code filter lets this one through unchanged, so Cyrillic letters are allowed there.
const char kCyrillicZhe = static_cast<char>(0xC6); // Ж

// The filters for numbers judge the text as it would be after the key. With bounds 1 to 100, '0'
// into "10" gives 100 and passes, '1' gives 101 and is dropped, and '0' into an empty field gives
// 0, below the lower bound. With two decimals allowed, '3' at the end of "1.25" would be a third
// one; at caret 1 it makes 13.25, and over the selected 5 it makes 1.23, so both of these pass.
TEST_F(KeyFiltersTest, EachFilterOnItsKeys)
{
    // The filters for lists look only at the item under the caret. In "1.25,3" the caret at 6 is
    // in the second item, so '4' makes 34 and passes; in "3,1.25" the same caret is behind two
    // decimals and '4' is dropped. Currency codes work alike: at 12 the caret is still in the full
    // first code, at 15 it is behind "US", where 'd' makes USD.
    const std::vector<FilterCase> cases = {
        {"float ',' after a separator", [](char k) { return FilterFloatKey(k, "1.5"); }, ',', 0},
        {"float ',' becomes the separator", [](char k) { return FilterFloatKey(k, "15"); }, ',', '.'},
        {"float letter", [](char k) { return FilterFloatKey(k, "15"); }, 'a', 0},
        {"check float is float", [](char k) { return CheckFloatKey(k, "1"); }, '.', '.'},
        {"integer 0 into 10 is 100", [](char k) { return FilterIntegerKey(k, "10", 1, 100); }, '0', '0'},
        {"integer 1 into 10 is 101", [](char k) { return FilterIntegerKey(k, "10", 1, 100); }, '1', 0},
        {"integer 0 into empty is 0", [](char k) { return FilterIntegerKey(k, "", 1, 100); }, '0', 0},
        {"integer Backspace", [](char k) { return FilterIntegerKey(k, "10", 1, 100); }, kBackspace, kBackspace},
        {"integer without bounds", [](char k) { return FilterIntegerKey(k, "999", kNoBound, kNoBound); }, '9', '9'},
        {"number after two decimals", [](char k) { return FilterNumberKey(k, "1.25", 4, 0, 2, false, false); }, '3', 0},
        {"number before the separator", [](char k) { return FilterNumberKey(k, "1.25", 1, 0, 2, false, false); }, '3',
         '3'},
        {"number over a selection", [](char k) { return FilterNumberKey(k, "1.25", 3, 1, 2, false, false); }, '3', '3'},
        {"number minus when allowed", [](char k) { return FilterNumberKey(k, "1", 0, 0, 2, true, false); }, '-', '-'},
        {"number minus refused", [](char k) { return FilterNumberKey(k, "1", 0, 0, 2, false, false); }, '-', 0},
        {"number list '.' after '.'", [](char k) { return FilterNumberKey(k, "1.", 2, 0, 2, false, true); }, '.', 0},
        {"number list ',' at start", [](char k) { return FilterNumberKey(k, "1", 0, 0, 2, false, true); }, ',', 0},
        {"number list ','", [](char k) { return FilterNumberKey(k, "1", 1, 0, 2, false, true); }, ',', ','},
        {"edit number: the item at the caret decides",
         [](char k) { return FilterEditNumberKey(k, "1.25,3", 6, 0, 2, true, false); }, '4', '4'},
        {"edit number: a full item refuses",
         [](char k) { return FilterEditNumberKey(k, "3,1.25", 6, 0, 2, true, false); }, '4', 0},
        {"limit kind Cyrillic te", [](char k) { return FilterLimitKindKey(k); }, kCyrillicTe, 'T'},
        {"limit kind full stop", [](char k) { return FilterLimitKindKey(k); }, '.', ','},
        {"limit kind blank", [](char k) { return FilterLimitKindKey(k); }, ' ', ' '},
        {"limit kind letter", [](char k) { return FilterLimitKindKey(k); }, 'x', 0},
        {"max length 4 at 4", [](char k) { return FilterMaxLength4Key(k, "ABCD"); }, kBackspace, 0},
        {"max length 4 at 3", [](char k) { return FilterMaxLength4Key(k, "ABC"); }, 'x', 'x'},
        {"integer minus at 0", [](char k) { return FilterIntegerKeyMinus(k, 0, true); }, '-', '-'},
        {"integer minus later", [](char k) { return FilterIntegerKeyMinus(k, 1, true); }, '-', 0},
        {"integer no minus", [](char k) { return FilterIntegerKeyNoMinus(k, 0, false); }, '-', 0},
        {"integer paste", [](char k) { return FilterIntegerKeyNoMinus(k, 0, false); }, 22, 22},
        {"grid float separator", [](char k) { return FilterFloatKeyGrid(k, "2"); }, ',', '.'},
        {"grid float minus", [](char k) { return FilterFloatKeyGrid(k, "2"); }, '-', 0},
        {"signed float minus", [](char k) { return FilterSignedFloatKey(k, "2"); }, '-', '-'},
        {"client code blank", [](char k) { return FilterClientCodeKey(k, ';'); }, ' ', 0},
        {"client code delimiter", [](char k) { return FilterClientCodeKey(k, '/'); }, '/', 0},
        {"client code Cyrillic", [](char k) { return FilterClientCodeKey(k, ';'); }, kCyrillicZhe, kCyrillicZhe},
        {"client code '='", [](char k) { return FilterClientCodeKey(k, '/'); }, '=', 0},
        {"client code '['", [](char k) { return FilterClientCodeKey(k, '/'); }, '[', 0},
        {"client code ','", [](char k) { return FilterClientCodeKey(k, '/'); }, ',', 0},
        {"client code ';'", [](char k) { return FilterClientCodeKey(k, '/'); }, ';', 0},
        {"client code tab", [](char k) { return FilterClientCodeKey(k, '/'); }, '\t', 0},
        {"identifier underscore", [](char k) { return FilterIdentifierKey(k); }, '_', '_'},
        {"identifier minus", [](char k) { return FilterIdentifierKey(k); }, '-', 0},
        {"trading account plus", [](char k) { return FilterTrdAccKey(k); }, '+', '+'},
        {"trading account paste", [](char k) { return FilterTrdAccKey(k); }, 22, 0},
        {"upper code lower letter", [](char k) { return FilterUpperCodeKey(k, true); }, 'q', 'Q'},
        {"upper code kept lower", [](char k) { return FilterUpperCodeKey(k, false); }, 'q', 'q'},
        {"code list full stop", [](char k) { return FilterCodeListKey(k, true); }, '.', ','},
        {"code list angle", [](char k) { return FilterCodeListKey(k, true); }, '<', '<'},
        {"code list ';'", [](char k) { return FilterCodeListKey(k, true); }, ';', 0},
        {"instrument comma refused", [](char k) { return FilterInstrumentKey(k, true, true, false); }, ',', 0},
        {"instrument slash", [](char k) { return FilterInstrumentKey(k, true, true, false); }, '/', '/'},
        {"instrument blank", [](char k) { return FilterInstrumentKey(k, false, true, true); }, ' ', ' '},
        {"instrument blank refused", [](char k) { return FilterInstrumentKey(k, false, true, false); }, ' ', 0},
        {"code 12 digit", [](char k) { return FilterCode12Key(k, "AB"); }, '1', 0},
        {"code 12 lower", [](char k) { return FilterCode12Key(k, "AB"); }, 'c', 'C'},
        {"code 12 full", [](char k) { return FilterCode12Key(k, "ABCDEFGHIJKL"); }, 'M', 0},
        {"code 12 full Backspace", [](char k) { return FilterCode12Key(k, "ABCDEFGHIJKL"); }, kBackspace, kBackspace},
        {"currency list full stop", [](char k) { return FilterCurrencyListKey(k, "USD", 3, 0, false); }, '.', ','},
        {"currency single full stop", [](char k) { return FilterCurrencyListKey(k, "USD", 3, 0, true); }, '.', 0},
        {"currency item full", [](char k) { return FilterCurrencyListKey(k, "ABCDEFGHIJKL,US", 12, 0, false); }, 'x',
         0},
        {"currency next item", [](char k) { return FilterCurrencyListKey(k, "ABCDEFGHIJKL,US", 15, 0, false); }, 'd',
         'D'},
        {"currency single over a selection",
         [](char k) { return FilterCurrencyListKey(k, "ABCDEFGHIJKL", 0, 1, true); }, 'z', 'Z'},
        // "<ALL>" is a code of the replaceable currencies, and nothing else
        // with its angles.
        {"currency all begun", [](char k) { return FilterCurrencyListKey(k, "USD,", 4, 0, false); }, '<', '<'},
        {"currency angle inside a code", [](char k) { return FilterCurrencyListKey(k, "US", 2, 0, true); }, '<', 0},
        {"currency all's letter", [](char k) { return FilterCurrencyListKey(k, "<AL", 3, 0, true); }, 'l', 'L'},
        {"currency all's end", [](char k) { return FilterCurrencyListKey(k, "EUR,<ALL", 8, 0, false); }, '>', '>'},
        {"currency other letter after an angle", [](char k) { return FilterCurrencyListKey(k, "<A", 2, 0, true); },
         'x', 0},
        {"currency nothing after all", [](char k) { return FilterCurrencyListKey(k, "<ALL>", 5, 0, true); }, 'A', 0},
        {"currency end without all", [](char k) { return FilterCurrencyListKey(k, "USD", 3, 0, true); }, '>', 0},
        {"alphanumeric underscore", [](char k) { return FilterAlphaNumKey(k); }, '_', 0},
        {"alphanumeric letter", [](char k) { return FilterAlphaNumKey(k); }, 'b', 'b'},
        {"time colon", [](char k) { return FilterTimeKey(k); }, ':', ':'},
        {"time full stop", [](char k) { return FilterTimeKey(k); }, '.', 0},
    };
    for (const FilterCase& c : cases)
    {
        // The cast through unsigned char makes a failure print a number from 0 to 255. A bare char
        // would print 0 as an unreadable character and the Cyrillic bytes as negative or broken
        // ones.
        EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(c.filter(c.key))),
                  static_cast<int>(static_cast<unsigned char>(c.expected)))
            << c.name;
    }
}

TEST_F(KeyFiltersTest, NoFilterOutsideTheCodeListsLetsTheFilesGrammarCharactersThrough)
{
    // The client code filter is given '/' as its delimiter on purpose: with ';' the refusal of ';'
    // could come from the delimiter rule alone. The switches of the instrument filter show the
    // same idea, as its last two are both on.
    const std::vector<std::function<char(char)>> filters = {
        [](char k) { return FilterIdentifierKey(k); },      [](char k) { return FilterTrdAccKey(k); },
        [](char k) { return FilterUpperCodeKey(k, true); }, [](char k) { return FilterCode12Key(k, ""); },
        [](char k) { return FilterAlphaNumKey(k); },        [](char k) { return FilterTimeKey(k); },
        [](char k) { return FilterClientCodeKey(k, '/'); }, [](char k) { return FilterLimitKindKey(k); },
        [](char k) { return FilterCodeListKey(k, true); },  [](char k) { return FilterInstrumentKey(k, false, 1, 1); },
    };
    for (std::size_t i = 0; i < filters.size(); ++i)
    {
        // Each of these has a meaning in the settings file, as the brackets around a section name
        // do, so one typed into a value could be read as structure.
        for (const char c : {';', '=', '[', ']'})
        {
            // The filters have no names here, so the message gives the index in the list above,
            // counted from 0.
            EXPECT_EQ(filters[i](c), 0) << i << " " << c;
        }
    }
}

TEST_F(KeyFiltersTest, CutItemAtCaret)
{
    AnsiString item;
    // Starts at -1, which is no position in an item, so a call that leaves it unwritten is
    // noticed.
    int caret = -1;
    // The second item begins at 4, behind the comma at 3. The caret at 5 therefore stands between
    // its two digits and becomes 1 within the item.
    CutItemAtCaret("1.5,22,3", 5, 0, item, caret);
    EXPECT_EQ(item, "22");
    EXPECT_EQ(caret, 1);
    // At the very start there is no comma to the left, so the first item runs from 0 and the caret
    // stays 0.
    CutItemAtCaret("1.5,22,3", 0, 0, item, caret);
    EXPECT_EQ(item, "1.5");
    EXPECT_EQ(caret, 0);
}

} // namespace
} // namespace scrivel::testing
