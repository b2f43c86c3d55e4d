// The table window's saved state: the archive bytes field by field, the
// catalog's layout around them, restoring them, the version-100 form,
// empty parts, and damaged archives that apply nothing.
#include "WndTableTestSupport.h"

#include <cstdint>

using namespace table_test;

namespace
{

// Little-endian bytes written out by hand.
struct Bytes
{
    std::vector<BYTE> data;
    Bytes& U32(std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<BYTE>(value >> (8 * i)));
        return *this;
    }
    Bytes& U8(BYTE value)
    {
        data.push_back(value);
        return *this;
    }
    Bytes& Text(const std::string& text)
    {
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    // A value condition's text in the list's 256-byte buffer.
    Bytes& Value(const std::string& text)
    {
        U32(256);
        Text(text);
        data.insert(data.end(), 256 - text.size(), 0);
        return *this;
    }
};

std::vector<BYTE> Stored(CWndTable& table)
{
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        table.GetTableData(archive);
        archive.Close();
    }
    std::vector<BYTE> bytes(static_cast<std::size_t>(file.GetLength()));
    file.Seek(0, CFile::begin);
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

bool Restored(CWndTable& table, std::vector<BYTE> bytes, unsigned version)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive archive(&file, CArchive::load);
    return table.Restore(archive, version);
}

// One value condition per call.
void AddFilter(HWND list, int type, int field, bool enabled, bool useOr,
               const std::vector<std::pair<int, std::string>>& conditions)
{
    const int existing = ListGetFiltersEx2(list, 0, nullptr);
    std::vector<HLISTFILTER> filters(static_cast<std::size_t>(existing) + 1);
    ListGetFiltersEx2(list, existing, filters.data());
    HLISTFILTER filter = CreateFilter(type);
    SetFilterField(filter, field);
    SetFilterEnabled(filter, enabled);
    FilterUseOrLogic(filter, useOr);
    std::vector<HLISTCONDITION> made;
    for (const auto& [compare, value] : conditions)
        made.push_back(CreateCondition(ROWVANE_CONDITION_VALUE, compare, value.c_str(), -1));
    FilterSetConditions(filter, made.data(), static_cast<int>(made.size()));
    for (HLISTCONDITION c : made)
        FreeCondition(c);
    filters.back() = filter;
    ASSERT_TRUE(ListSetFiltersEx2(list, static_cast<int>(filters.size()), filters.data()));
    for (HLISTFILTER f : filters)
        FreeFilter(f);
}

// What the list holds, read back through its getters, as one text.
std::string ListState(HWND list)
{
    std::string out;
    const int filterCount = ListGetFiltersEx2(list, 0, nullptr);
    std::vector<HLISTFILTER> filters(static_cast<std::size_t>(filterCount));
    ListGetFiltersEx2(list, filterCount, filters.data());
    auto condition = [](HLISTCONDITION c)
    {
        char value[300] = {};
        GetConditionValue(c, value, sizeof(value));
        return "{" + std::to_string(GetConditionType(c)) + "," + std::to_string(GetConditionCompare(c)) + "," + value +
               "," + std::to_string(GetConditionSource(c)) + "}";
    };
    for (HLISTFILTER f : filters)
    {
        out += "filter " + std::to_string(GetFilterType(f)) + " " + std::to_string(GetFilterField(f)) + " " +
               std::to_string(IsFilterEnabled(f)) + " " + std::to_string(IsFilterUseOrLogic(f));
        const int n = FilterGetConditions(f, 0, nullptr);
        std::vector<HLISTCONDITION> cs(static_cast<std::size_t>(n));
        FilterGetConditions(f, n, cs.data());
        for (HLISTCONDITION c : cs)
        {
            out += condition(c);
            FreeCondition(c);
        }
        out += "\n";
        FreeFilter(f);
    }
    const int formatCount = ListGetFormattingEx2(list, 0, nullptr);
    std::vector<HLISTFORMATTING> entries(static_cast<std::size_t>(formatCount));
    ListGetFormattingEx2(list, formatCount, entries.data());
    for (HLISTFORMATTING e : entries)
    {
        out += "formatting " + std::to_string(GetFormattingType(e)) + " " + std::to_string(GetFormattingField(e)) +
               " " + std::to_string(IsFormattingEnabled(e));
        const int n = FormattingGetConditions(e, 0, nullptr, nullptr);
        std::vector<HLISTCONDITION> cs(static_cast<std::size_t>(n));
        std::vector<HLISTFORMATSETTINGS> ss(static_cast<std::size_t>(n));
        FormattingGetConditions(e, n, cs.data(), ss.data());
        for (int i = 0; i < n; ++i)
        {
            LOGFONTA font{};
            const BOOL hasFont = GetFormattingFont(ss[static_cast<std::size_t>(i)], &font);
            out += condition(cs[static_cast<std::size_t>(i)]) + "[" +
                   std::to_string(GetFormattingBackColor(ss[static_cast<std::size_t>(i)])) + "," +
                   std::to_string(GetFormattingForeColor(ss[static_cast<std::size_t>(i)])) + "," +
                   std::to_string(GetFormattingSelBackColor(ss[static_cast<std::size_t>(i)])) + "," +
                   std::to_string(GetFormattingSelForeColor(ss[static_cast<std::size_t>(i)])) + "," +
                   (hasFont ? std::string(font.lfFaceName) + "/" + std::to_string(font.lfHeight) + "/" +
                                  std::to_string(font.lfWeight) + "/" + std::to_string(font.lfItalic)
                            : std::string("nofont")) +
                   "," + std::to_string(IsFormattingAppliedToRow(ss[static_cast<std::size_t>(i)])) + "]";
            FreeCondition(cs[static_cast<std::size_t>(i)]);
            FreeFormatSettings(ss[static_cast<std::size_t>(i)]);
        }
        out += "\n";
        FreeFormatting(e);
    }
    const int sortCount = ListGetSortFields(list, 0, nullptr);
    std::vector<SORTFIELD> fields(static_cast<std::size_t>(sortCount));
    ListGetSortFields(list, sortCount, fields.data());
    for (const SORTFIELD& f : fields)
        out += "sort " + std::to_string(f.column) + " " + std::to_string(f.direction) + "\n";
    return out;
}

void AddFormatting(HWND list)
{
    HLISTFORMATTING entry = CreateFormatting(ROWVANE_VALUES_AS_TEXT);
    SetFormattingField(entry, 0);
    SetFormattingEnabled(entry, TRUE);
    HLISTCONDITION conditions[2] = {CreateCondition(ROWVANE_CONDITION_VALUE, ROWVANE_CMP_BEGINSWITH, "x", -1),
                                    CreateCondition(ROWVANE_CONDITION_COLUMN_NUMBER, ROWVANE_CMP_LESS, nullptr, 1)};
    HLISTFORMATSETTINGS settings[2] = {CreateFormatSettings(nullptr), CreateFormatSettings(nullptr)};
    SetFormattingBackColor(settings[0], RGB(1, 2, 3));
    SetFormattingForeColor(settings[0], RGB(4, 5, 6));
    SetFormattingSelBackColor(settings[0], RGB(7, 8, 9));
    SetFormattingSelForeColor(settings[0], RGB(10, 11, 12));
    LOGFONTA font{};
    font.lfHeight = -13;
    font.lfWeight = 700;
    font.lfItalic = 1;
    std::strcpy(font.lfFaceName, "MS Sans Serif");
    SetFormattingFont(settings[0], &font);
    FormattingApplyToRow(settings[1], TRUE);
    ASSERT_TRUE(FormattingSetConditions(entry, conditions, settings, 2));
    ASSERT_TRUE(ListSetFormattingEx2(list, 1, &entry));
    for (int i = 0; i < 2; ++i)
    {
        FreeCondition(conditions[i]);
        FreeFormatSettings(settings[i]);
    }
    FreeFormatting(entry);
}

class TableStateTest : public TableFixture
{
protected:
    // One filter with one value condition, one sort field.
    void OneFilterOneSortField()
    {
        AddFilter(List(), ROWVANE_VALUES_AS_TEXT, 1, true, false, {{ROWVANE_CMP_CONTAINS, "AB"}});
        const SORTFIELD field{1, ROWVANE_SORT_DESCENDING};
        ASSERT_TRUE(ListSetSortFields(List(), 1, &field));
    }

    static Bytes OneFilterOneSortFieldBytes()
    {
        Bytes b;
        b.U32(1);                                                             // filters
        b.U32(ROWVANE_VALUES_AS_TEXT).U32(1).U32(1).U32(0);                   // type, field, enabled, or
        b.U32(1);                                                             // conditions
        b.U32(ROWVANE_CONDITION_VALUE).U32(ROWVANE_CMP_CONTAINS).Value("AB"); // the condition
        b.U32(0);                                                             // formatting
        b.U32(1).U32(1).U32(ROWVANE_SORT_DESCENDING);                         // sort fields
        return b;
    }
};

TEST_F(TableStateTest, BytesFollowTheLayoutFieldByField)
{
    OneFilterOneSortField();
    EXPECT_EQ(OneFilterOneSortFieldBytes().data, Stored(*Table()));
}

TEST_F(TableStateTest, FormattingBytesCarryConditionThenSettings)
{
    AddFormatting(List());
    Bytes b;
    b.U32(0).U32(1);
    b.U32(ROWVANE_VALUES_AS_TEXT).U32(0).U32(1).U32(2);
    b.U32(ROWVANE_CONDITION_VALUE).U32(ROWVANE_CMP_BEGINSWITH).Value("x");
    b.U32(RGB(1, 2, 3)).U32(RGB(4, 5, 6)).U32(RGB(7, 8, 9)).U32(RGB(10, 11, 12));
    b.U32(static_cast<std::uint32_t>(-13)).U32(0).U32(0).U32(0).U32(700);
    b.U8(1).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0);
    b.U32(13).Text("MS Sans Serif").U8(0);
    b.U32(ROWVANE_CONDITION_COLUMN_NUMBER).U32(ROWVANE_CMP_LESS).U32(1);
    b.U32(ROWVANE_COLOR_NONE).U32(ROWVANE_COLOR_NONE).U32(ROWVANE_COLOR_NONE).U32(ROWVANE_COLOR_NONE);
    for (int i = 0; i < 5; ++i)
        b.U32(0);
    for (int i = 0; i < 8; ++i)
        b.U8(0);
    b.U32(0).U8(1);
    b.U32(0);
    EXPECT_EQ(b.data, Stored(*Table()));
}

TEST_F(TableStateTest, RestoringTheBytesGivesTheSameState)
{
    OneFilterOneSortField();
    AddFilter(List(), ROWVANE_VALUES_BY_COLUMN, 0, false, true,
              {{ROWVANE_CMP_EQUAL, "a"}, {ROWVANE_CMP_NOTEQUAL, std::string(255, 'z')}});
    AddFormatting(List());
    const std::string before = ListState(List());
    ASSERT_NE(std::string::npos, before.find("formatting"));
    const std::vector<BYTE> bytes = Stored(*Table());

    MakeTable(second);
    ASSERT_NE(nullptr, second.table);
    EXPECT_TRUE(Restored(*second.table, bytes, TABLE_STATE_VERSION));
    EXPECT_EQ(before, ListState(second.table->GetListWnd()));
    EXPECT_EQ(bytes, Stored(*second.table));
}

TEST_F(TableStateTest, TheCatalogLayoutWrapsTheStateAndReopensWithIt)
{
    // A catalog over the test columns, shown in the test host.
    struct LayoutCatalog : CCatalog
    {
        LayoutCatalog() : CCatalog(nullptr, nullptr) {}
        IRequestInfo* GetCatalogReqInfo() override { return nullptr; }
        bool OnGetTableReply(const IRequestInfo*, CAlert&, int) override { return true; }
        bool IsCatalogType(int) override { return false; }
        void UpdateDlgEditData(int) override {}
        void OnModifyReply(const IRequestInfo*) override {}
        void SendAlert(const void*) override {}
        int GetColumnParams(_COLUMN_PARAM** columns) override
        {
            *columns = table;
            return 3;
        }
        void OnRowAdd() override {}
        void OnRowEdit(bool) override {}
        int CompareRows(long, long, int, _SORTFIELD*) override { return 0; }
        bool Filter(const char*, INT_PTR) override { return true; }
        double GetCellData(const void*, int, char*, unsigned) override { return 0; }
        std::string GetCatalogTitle() override { return "News agencies"; }
        HWND List() const { return m_wndTable != nullptr ? m_wndTable->GetListWnd() : nullptr; }
        CWndTable* Table() const { return m_wndTable; }
        _COLUMN_PARAM table[3] = {{0, 0, 30, LDT_INT32}, {1, 0, 80, LDT_TEXT3}, {2, 0, 60, LDT_INT64_A}};
    };
    _SHOW_CATALOG_PARAMS params;
    params.parent = host;
    params.title = "News";
    params.filtering = true;
    params.formatting = true;

    LayoutCatalog first;
    ASSERT_TRUE(first.ShowWndCatalog(&params, nullptr));
    AddFilter(first.List(), ROWVANE_VALUES_AS_TEXT, 1, true, false, {{ROWVANE_CMP_CONTAINS, "AB"}});
    const SORTFIELD field{1, ROWVANE_SORT_DESCENDING};
    ASSERT_TRUE(ListSetSortFields(first.List(), 1, &field));
    const std::string before = ListState(first.List());

    void* data = nullptr;
    int size = 0;
    ASSERT_GT(first.GetCatalogData(&data, &size), 0);
    std::vector<BYTE> bytes(static_cast<BYTE*>(data), static_cast<BYTE*>(data) + size);
    std::free(data);
    Bytes expected;
    expected.U32(101).U32(4).Text("News");
    const std::vector<BYTE> state = OneFilterOneSortFieldBytes().data;
    expected.data.insert(expected.data.end(), state.begin(), state.end());
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ((std::vector<BYTE>{0x65, 0, 0, 0}), std::vector<BYTE>(bytes.begin(), bytes.begin() + 4));
    EXPECT_EQ(expected.data, bytes);

    // Reopening as the plug-in base does: version, title, then the window.
    LayoutCatalog again;
    {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive archive(&file, CArchive::load);
        UINT version = 0;
        UINT length = 0;
        archive >> version >> length;
        std::string title(length, '\0');
        archive.Read(title.data(), length);
        again.SetVersion(version);
        params.title = title;
        ASSERT_TRUE(again.ShowWndCatalog(&params, &archive));
    }
    EXPECT_EQ(before, ListState(again.List()));

    for (LayoutCatalog* catalog : {&first, &again})
        if (catalog->Table() != nullptr)
            DestroyWindow(catalog->Table()->GetHwnd());
}

TEST_F(TableStateTest, VersionHundredHasTwoUntypedConditionsPerFilter)
{
    Bytes b;
    b.U32(1);
    b.U32(ROWVANE_VALUES_AS_TEXT).U32(0).U32(1).U32(1);
    b.U32(ROWVANE_CMP_BEGINSWITH).Value("a");
    b.U32(ROWVANE_CMP_ENDSWITH).Value("z");
    b.U32(0).U32(0);
    EXPECT_TRUE(Restored(*Table(), b.data, TABLE_STATE_VERSION_100));
    EXPECT_EQ("filter 1 0 1 1{0,9,a,-1}{0,10,z,-1}\n", ListState(List()));
}

TEST_F(TableStateTest, ThreeZeroCountsClearTheList)
{
    OneFilterOneSortField();
    AddFormatting(List());
    ASSERT_FALSE(ListState(List()).empty());
    EXPECT_TRUE(Restored(*Table(), Bytes().U32(0).U32(0).U32(0).data, TABLE_STATE_VERSION));
    EXPECT_EQ("", ListState(List()));
}

// A damaged state applies nothing: the list keeps what it had.
TEST_F(TableStateTest, DamagedArchivesApplyNothing)
{
    Bytes tooLongValue;
    tooLongValue.U32(1).U32(1).U32(0).U32(1).U32(0).U32(1).U32(0).U32(ROWVANE_CMP_EQUAL).U32(300);
    tooLongValue.data.insert(tooLongValue.data.end(), 300, 'a');
    tooLongValue.U32(0).U32(0);

    Bytes tooLongFace;
    tooLongFace.U32(0).U32(1).U32(1).U32(0).U32(1).U32(1);
    tooLongFace.U32(0).U32(ROWVANE_CMP_EQUAL).Value("a");
    tooLongFace.U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    for (int i = 0; i < 8; ++i)
        tooLongFace.U8(0);
    tooLongFace.U32(40).Text(std::string(40, 'F')).U8(0);
    tooLongFace.U32(0);

    Bytes unknownCondition;
    unknownCondition.U32(1).U32(1).U32(0).U32(1).U32(0).U32(1).U32(5).U32(1).U32(0).U32(0).U32(0);

    std::vector<BYTE> cut = OneFilterOneSortFieldBytes().data;
    cut.resize(cut.size() - 6);

    struct Case
    {
        const char* name;
        std::vector<BYTE> bytes;
    };
    const Case cases[] = {
        {"value length 300", tooLongValue.data},
        {"face name of 40", tooLongFace.data},
        {"unknown condition type", unknownCondition.data},
        {"short archive", cut},
        {"empty archive", {}},
    };
    const SORTFIELD field{0, ROWVANE_SORT_ASCENDING};
    ASSERT_TRUE(ListSetSortFields(List(), 1, &field));
    const std::string before = ListState(List());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Restored(*Table(), c.bytes, TABLE_STATE_VERSION));
        EXPECT_EQ(before, ListState(List()));
    }
}

TEST_F(TableStateTest, ArchivesOfTheWrongDirectionAreLeftAlone)
{
    OneFilterOneSortField();
    CMemFile file;
    {
        std::vector<BYTE> bytes = OneFilterOneSortFieldBytes().data;
        CMemFile source(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive loading(&source, CArchive::load);
        Table()->GetTableData(loading); // writes nothing into a loading archive
        CArchive storing(&file, CArchive::store);
        EXPECT_FALSE(Table()->Restore(storing, TABLE_STATE_VERSION));
        storing.Close();
    }
    EXPECT_EQ(0u, file.GetLength());
}

} // namespace
