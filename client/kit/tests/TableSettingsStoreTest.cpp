// A list's filters, formatting and sort fields kept in the per-user
// settings store: the exact blob and key, a round trip through the store,
// and blobs that must apply nothing.
#include "kit/TableSettingsStore.h"
#include "kit/tests/SettingsStoreSupport.h"

#include "win32ui/testing/TestKit.h"

#include <afxsettingsstore.h>
#include <rowvane.h>

#include <cstring>
#include <optional>

namespace
{
using win32ui::testing::ModelTest;

// Checks how a list's filters, formatting entries and sort fields are written to a per-user
// settings key and put back on a list. The fixture gives every test a fresh store and a bare
// four-column list; Decorate puts one known set on it, Strip takes it off, and ExpectDecorated and
// ExpectBare tell the two states apart. The round-trip tests save in one state, switch to the
// other and then load, so the final state must come from the blob. The key carries the kind (9)
// and the dialog name, while the name "Users" is stored inside the blob.
constexpr const char* kUsersKey =
    "Software\\Hestor Test\\Tarvel\\Workspace\\MIVO\\TableSettings\\TableSettingsData_9_CDlgSelUsers";

class TableSettingsStoreTest : public ModelTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first and the settings store is built on top of it; TearDown undoes
        // them in the opposite order.
        ModelTest::SetUp();
        settingsStore.emplace("table-settings");

        top = CreateWindowExA(0, WC_STATICA, "top", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        list = CreateListClientEx(nullptr, top, 2);
        ASSERT_NE(nullptr, list);
        const ROWVANE_COLUMNTYPE text{ROWVANE_TYPE_TEXT, 0, 0};
        // Four columns, so that the fields used below (1, 2 and 3) all name existing columns.
        for (int i = 0; i < 4; ++i)
            ASSERT_GT(AddColumn(list, 60, &text), 0);
    }
    void TearDown() override
    {
        // Destroying the parent destroys the child list with it, so the list needs no call of its
        // own.
        DestroyWindow(top);
        settingsStore.reset();
        ModelTest::TearDown();
    }

    static ROWVANE_FILTER Filter()
    {
        // Zero-initialised, so a member not set here compares as 0. The two texts and the two
        // compare codes differ from each other, so a reader that swapped the first condition with
        // the second would be noticed.
        ROWVANE_FILTER filter{};
        filter.field = 2;
        filter.type = ROWVANE_VALUES_AS_TEXT;
        filter.enabled = 1;
        filter.useOrLogic = 1;
        std::strcpy(filter.value1, "IVA");
        filter.compare1 = 1;
        std::strcpy(filter.value2, "PET");
        filter.compare2 = 2;
        return filter;
    }
    static ROWVANE_FORMATTING Formatting()
    {
        ROWVANE_FORMATTING entry{};
        entry.field = 3;
        entry.type = ROWVANE_VALUES_AS_NUMBER;
        entry.enabled = 1;
        // The three conditions differ in text, compare code, colours and font height: i = 0 gives
        // "10", 1 and -11, while i = 2 gives "30", 3 and -13. Conditions written in the wrong
        // order, or one written three times, therefore fail the comparison.
        for (int i = 0; i < 3; ++i)
        {
            ROWVANE_FORMATCONDITION& group = entry.conditions[i];
            std::snprintf(group.value, sizeof group.value, "%d", 10 * (i + 1));
            group.compare = i + 1;
            group.settings.foreColor = RGB(10 + i, 20, 30);
            group.settings.backColor = RGB(200, 100 + i, 50);
            group.settings.selForeColor = RGB(1, 2, 3 + i);
            group.settings.selBackColor = RGB(4 + i, 5, 6);
            group.settings.font.lfHeight = -11 - i;
            group.settings.font.lfWeight = 700;
            group.settings.font.lfItalic = 1;
            group.settings.font.lfCharSet = 204;
            std::strcpy(group.settings.font.lfFaceName, "Tahoma");
            // Only the middle condition sets this flag, so it can't pass by being the same for all
            // three.
            group.settings.applyToRow = i == 1 ? 1 : 0;
        }
        return entry;
    }
    // Puts one filter, one formatting entry and two sort fields on the list.
    void Decorate()
    {
        const ROWVANE_FILTER filter = Filter();
        ASSERT_TRUE(ListSetFilters(list, 1, &filter));
        const ROWVANE_FORMATTING entry = Formatting();
        ASSERT_TRUE(ListSetFormatting(list, 1, &entry));
        // The order counts as well as the contents: column 2 is the first sort key and column 1
        // the second, and ExpectDecorated checks them in that order.
        const SORTFIELD fields[] = {{2, ROWVANE_SORT_DESCENDING}, {1, ROWVANE_SORT_ASCENDING}};
        ASSERT_TRUE(ListSetSortFields(list, 2, fields));
    }
    void ExpectDecorated()
    {
        // With a size of 0 and no buffer the call only returns the count. The ASSERT stops the
        // helper here if the count is wrong, so an unfilled record is not compared member by
        // member.
        ASSERT_EQ(1, ListGetFilters(list, 0, nullptr));
        ROWVANE_FILTER filter{};
        ListGetFilters(list, 1, &filter);
        const ROWVANE_FILTER want = Filter();
        EXPECT_EQ(want.field, filter.field);
        EXPECT_EQ(want.type, filter.type);
        EXPECT_EQ(want.enabled, filter.enabled);
        EXPECT_EQ(want.useOrLogic, filter.useOrLogic);
        // The texts are compared as C strings, so whatever lies in the buffer behind the
        // terminator doesn't matter; comparing whole records with memcmp would count those bytes
        // too.
        EXPECT_STREQ(want.value1, filter.value1);
        EXPECT_EQ(want.compare1, filter.compare1);
        EXPECT_STREQ(want.value2, filter.value2);
        EXPECT_EQ(want.compare2, filter.compare2);

        ASSERT_EQ(1, ListGetFormatting(list, 0, nullptr));
        ROWVANE_FORMATTING entry{};
        ListGetFormatting(list, 1, &entry);
        const ROWVANE_FORMATTING wanted = Formatting();
        EXPECT_EQ(wanted.field, entry.field);
        EXPECT_EQ(wanted.type, entry.type);
        EXPECT_EQ(wanted.enabled, entry.enabled);
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            const ROWVANE_FORMATCONDITION& got = entry.conditions[i];
            const ROWVANE_FORMATCONDITION& exp = wanted.conditions[i];
            EXPECT_STREQ(exp.value, got.value);
            EXPECT_EQ(exp.compare, got.compare);
            EXPECT_EQ(exp.settings.foreColor, got.settings.foreColor);
            EXPECT_EQ(exp.settings.backColor, got.settings.backColor);
            EXPECT_EQ(exp.settings.selForeColor, got.settings.selForeColor);
            EXPECT_EQ(exp.settings.selBackColor, got.settings.selBackColor);
            EXPECT_EQ(exp.settings.font.lfHeight, got.settings.font.lfHeight);
            EXPECT_EQ(exp.settings.font.lfWeight, got.settings.font.lfWeight);
            EXPECT_EQ(exp.settings.font.lfItalic, got.settings.font.lfItalic);
            EXPECT_EQ(exp.settings.font.lfCharSet, got.settings.font.lfCharSet);
            EXPECT_STREQ(exp.settings.font.lfFaceName, got.settings.font.lfFaceName);
            EXPECT_EQ(exp.settings.applyToRow, got.settings.applyToRow);
        }

        ASSERT_EQ(2, ListGetSortFields(list, 0, nullptr));
        SORTFIELD fields[2] = {};
        ListGetSortFields(list, 2, fields);
        EXPECT_EQ(2, fields[0].column);
        EXPECT_EQ(ROWVANE_SORT_DESCENDING, fields[0].direction);
        EXPECT_EQ(1, fields[1].column);
        EXPECT_EQ(ROWVANE_SORT_ASCENDING, fields[1].direction);
    }
    void ExpectBare()
    {
        EXPECT_EQ(0, ListGetFilters(list, 0, nullptr));
        EXPECT_EQ(0, ListGetFormatting(list, 0, nullptr));
        EXPECT_EQ(0, ListGetSortFields(list, 0, nullptr));
    }
    void Strip()
    {
        // A count of zero replaces the present set with an empty one. The setters replace and
        // don't append, which is why Decorate may run repeatedly and the list still holds exactly
        // one filter.
        ListSetFilters(list, 0, nullptr);
        ListSetFormatting(list, 0, nullptr);
        ListSetSortFields(list, 0, nullptr);
    }

    // Optional, so that the store can be created after the base set-up and destroyed before the
    // base tear-down, not with the fixture object itself.
    std::optional<korrin_test::TestSettingsStore> settingsStore;
    HWND top = nullptr;
    HWND list = nullptr;
};

TEST_F(TableSettingsStoreTest, BareListIsTheMarkerTheNameAndThreeZeroCounts)
{
    // Integers are four bytes, low byte first: the marker 0x65, the name's length 5, the five
    // letters without a terminator, then the counts of filters, formatting entries and sort
    // fields.
    const std::vector<uint8_t> expected = {0x65, 0, 0, 0, 0x05, 0, 0, 0, 'U', 's', 'e', 'r', 's',
                                           0,    0, 0, 0, 0,    0, 0, 0, 0,   0,   0,   0};
    EXPECT_EQ(expected, TableSettingsStore::Serialize("Users", list));
    EXPECT_EQ(kUsersKey, TableSettingsStore::KeyPath(9, "CDlgSelUsers"));

    TableSettingsStore::Save(9, "Users", "CDlgSelUsers", list);
    CSettingsStoreSP holder;
    // The arguments ask for the current user's settings, opened for reading only. The holder owns
    // the store, so the reference is good only while the holder lives.
    CSettingsStore& store = holder.Create(FALSE, TRUE);
    ASSERT_TRUE(store.Open(kUsersKey));
    int kind = 0;
    int size = 0;
    EXPECT_TRUE(store.Read("PluginType", kind));
    EXPECT_TRUE(store.Read("szData", size));
    EXPECT_EQ(9, kind);
    // The value szData holds the blob's length as a number: 4 + 4 + 5 + 3 * 4 = 25.
    EXPECT_EQ(25, size);
    BYTE* data = nullptr;
    UINT length = 0;
    ASSERT_TRUE(store.Read("Data", &data, &length));
    EXPECT_EQ(expected, std::vector<uint8_t>(data, data + length));
    // This overload of Read allocates the buffer with new[] and leaves it to the caller, so it is
    // freed here once the bytes have been compared.
    delete[] data;
}

TEST_F(TableSettingsStoreTest, FiltersFormattingAndSortFieldsComeBackThroughTheStore)
{
    Decorate();
    TableSettingsStore::Save(9, "", "CDlgSelUsers", list);
    // Without this step a Load that did nothing would still find the decorations in place and
    // pass.
    Strip();
    ExpectBare();
    EXPECT_TRUE(TableSettingsStore::Load(9, "", "CDlgSelUsers", list));
    ExpectDecorated();
}

TEST_F(TableSettingsStoreTest, EmptySavedListsClearWhatTheListHas)
{
    // The list is still bare here, so the saved counts are all zero. Load must treat them as a
    // state to apply, not as nothing to do: the decorations added afterwards have to go.
    TableSettingsStore::Save(9, "Users", "CDlgSelUsers", list);
    Decorate();
    EXPECT_TRUE(TableSettingsStore::Load(9, "Users", "CDlgSelUsers", list));
    ExpectBare();
}

TEST_F(TableSettingsStoreTest, TheKindIsPartOfTheKeyAndAMissingKeyChangesNothing)
{
    Decorate();
    // Two kinds are saved under the same dialog name, 3 with decorations and 9 without. Loading 9
    // and then 3 at the end shows that the second save didn't overwrite the first.
    TableSettingsStore::Save(3, "News", "CDlgNewsAgencies", list);
    Strip();
    TableSettingsStore::Save(9, "News", "CDlgNewsAgencies", list);
    Decorate();
    // Nothing was saved for kind 4, so Load reports false and the list keeps what it has.
    EXPECT_FALSE(TableSettingsStore::Load(4, "News", "CDlgNewsAgencies", list));
    ExpectDecorated();
    EXPECT_TRUE(TableSettingsStore::Load(9, "News", "CDlgNewsAgencies", list));
    ExpectBare();
    EXPECT_TRUE(TableSettingsStore::Load(3, "News", "CDlgNewsAgencies", list));
    ExpectDecorated();
}

// A damaged blob is refused before anything reaches the list.
TEST_F(TableSettingsStoreTest, DamagedBlobsApplyNothing)
{
    Decorate();
    const std::vector<uint8_t> good = TableSettingsStore::Serialize("Users", list);
    Strip();
    // Each call patches a copy, so one case can't spoil the next. memcpy is used because an offset
    // may be unaligned: the filters' count sits at byte 13.
    auto withInt = [&](std::size_t at, int32_t value)
    {
        std::vector<uint8_t> blob = good;
        std::memcpy(blob.data() + at, &value, 4);
        return blob;
    };
    // The filters' count follows the marker and the name.
    const std::size_t filterCount = 4 + 4 + 5;
    // The first filter's first text length follows its five integers.
    const std::size_t firstText = filterCount + 4 + 5 * 4;
    std::vector<uint8_t> longText = withInt(firstText, 256);
    // firstText is 13 + 4 + 20 = 37 and the text starts at 41. Adding 253 letters before "IVA"
    // makes the text really 256 bytes long, so the blob agrees with itself and only the size of
    // the field is left to refuse it.
    longText.insert(longText.begin() + static_cast<std::ptrdiff_t>(firstText + 4), 256 - 3, 'X');

    struct Case
    {
        const char* what;
        std::vector<uint8_t> blob;
    };
    const Case cases[] = {
        {"cut by one byte", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"one byte left over",
         [&]
         {
             auto b = good;
             b.push_back(0);
             return b;
         }()},
        {"a count past the end", withInt(filterCount, 0x7FFFFFFF)},
        {"a negative count", withInt(filterCount, -1)},
        {"a name running past the end", withInt(4, 1000)},
        {"a text longer than its field", longText},
        {"only the marker", std::vector<uint8_t>(good.begin(), good.begin() + 4)},
        {"nothing", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Puts the full set back before each case, so a refusal that had cleared the list would
        // show.
        Decorate();
        EXPECT_FALSE(TableSettingsStore::Deserialize(c.blob.data(), c.blob.size(), list));
        ExpectDecorated();
    }
    // The marker is taken as it comes.
    std::vector<uint8_t> otherMarker = withInt(0, 7);
    EXPECT_TRUE(TableSettingsStore::Deserialize(otherMarker.data(), otherMarker.size(), list));
    ExpectDecorated();
}

TEST_F(TableSettingsStoreTest, AStoredBlobCutShortIsNotApplied)
{
    Decorate();
    const std::vector<uint8_t> good = TableSettingsStore::Serialize("Users", list);
    CSettingsStoreSP holder;
    CSettingsStore& store = holder.Create(FALSE, FALSE);
    ASSERT_TRUE(store.CreateKey(kUsersKey));
    store.Write("PluginType", 9);
    // The cast picks the int overload of Write, the type in which the first test reads the length
    // back.
    store.Write("szData", static_cast<int>(good.size()));
    // One byte fewer than szData announces, so the stored length and the stored data disagree.
    store.Write("Data", good.data(), static_cast<UINT>(good.size() - 1));
    Strip();
    EXPECT_FALSE(TableSettingsStore::Load(9, "Users", "CDlgSelUsers", list));
    ExpectBare();
}
} // namespace
