// The fixture of the whole-file reader's cases: a recording host that knows
// the classes TQBR, TQTF and SPBFUT and the users 5, 7 and 12, and files
// built from the lines of the case. The reader hands back its rows: no form
// is made but by the cases that look at the load-errors window.
#pragma once

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "ScrivelFixture.h"
#include "dialogs/DialogFixture.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorsOnLoading.h"
#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"
#include "reader/ReadOptDealer.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "text/MessageSink.h"

namespace scrivel::testing
{

// The file's lines (UTF-8 here, code page 1251 in the file), "[name]"
// lines starting sections.
inline std::unique_ptr<TMemIniFileEx> FileOf(const std::vector<std::string>& lines)
{
    auto ini = std::make_unique<TMemIniFileEx>("");
    vcl::TStringList text;
    for (const std::string& line : lines)
    {
        text.Add(Cp1251(line.c_str()));
    }
    ini->ParseLines(text);
    return ini;
}

// A number as the cases write it: up to ten significant digits, no
// trailing zeros.
inline std::string N(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

using Getter = std::function<std::string(const TOptDealer&)>;

// A file's lines, what the getter makes of the model read from them, and
// the load-error rows (" | " between them).
struct ValueCase
{
    std::vector<std::string> lines;
    Getter value;
    std::string expected;
    std::string rows;
};

class ReaderTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        UsePointSeparator();
        host_ = std::make_unique<RecordingHost>();
        host_->AddClasses({"TQBR", "TQTF", "SPBFUT"});
        for (const int user : {5, 7, 12})
        {
            host_->users.push_back(UserInfo(user, "First", "Middle", "User" + std::to_string(user)));
        }
        ASSERT_TRUE(host_->RegisterAndLoadClasses());
    }
    void TearDown() override
    {
        errors_.reset();
        host_.reset();
        DialogTest::TearDown();
    }

    // The load of the file; its rows are then read with Rows().
    TOptDealer& Read(const std::vector<std::string>& lines)
    {
        file_ = FileOf(lines);
        dealer_ = std::make_unique<TOptDealer>();
        rows_ = ReadOptDealer(*file_, *dealer_, limitKinds_);
        return *dealer_;
    }
    // The file's lines read into the model on that many threads: the rows
    // of the load.
    std::vector<std::string> RowsOfRead(const std::vector<std::string>& lines, int threads, TOptDealer& dealer,
                                        AnsiString& limitKinds)
    {
        auto file = FileOf(lines);
        std::vector<std::string> rows;
        for (const AnsiString& row : ReadOptDealer(*file, dealer, limitKinds, threads))
        {
            rows.emplace_back(row);
        }
        return rows;
    }
    // The same for a file on disk.
    TOptDealer& ReadFile(const std::string& path)
    {
        file_ = std::make_unique<TMemIniFileEx>(path);
        dealer_ = std::make_unique<TOptDealer>();
        rows_ = ReadOptDealer(*file_, *dealer_, limitKinds_);
        return *dealer_;
    }
    // The load of a file that gives no rows, handed to the load-errors
    // window as the main window hands it: no window may show.
    bool Load(const std::vector<std::string>& lines)
    {
        Errors();
        Read(lines);
        return AcceptLoadErrors("W1", rows_);
    }
    // The same with the window answered by close; inspect sees it first.
    bool LoadAnswering(const std::vector<std::string>& lines, win32ui::testing::Step close,
                       win32ui::testing::Step inspect)
    {
        Errors();
        Read(lines);
        bool result = false;
        RunModal([&] { return INT_PTR(result = AcceptLoadErrors("W1", rows_)); },
                 {std::move(inspect), std::move(close)});
        return result;
    }

    // Each case's file read, its value and rows as expected.
    void Check(const std::vector<ValueCase>& cases)
    {
        for (const ValueCase& c : cases)
        {
            std::string file;
            for (const std::string& line : c.lines)
            {
                file += line + "\\n";
            }
            const TOptDealer& dealer = Read(c.lines);
            EXPECT_EQ(c.value(dealer), c.expected) << file;
            EXPECT_EQ(Rows(), c.rows) << file;
        }
    }

    // The rows' messages as the window's rows hold them.
    std::vector<std::string> RowTexts() const
    {
        std::vector<std::string> texts;
        for (const AnsiString& row : rows_)
        {
            texts.push_back(LoadErrorRowText(row));
        }
        return texts;
    }
    // The rows' messages, the line feeds of a message taken out, joined by
    // " | ".
    std::string Rows() const
    {
        std::string joined;
        for (std::string text : RowTexts())
        {
            std::erase(text, '\n');
            joined += (joined.empty() ? "" : " | ") + text;
        }
        return joined;
    }
    // The report of a bad line, as a row shows it.
    static std::string LineRow(const std::string& section, const std::string& line)
    {
        return Cp1251("Ошибка при чтении секции ") + section + " " + Cp1251("в строке: ") + line;
    }

    // The load-errors window of an opened library, made when first asked.
    TformErrorsOnLoading& Errors()
    {
        if (errors_ == nullptr)
        {
            errors_ = std::make_unique<TformErrorsOnLoading>(vcl::Application);
        }
        return *errors_;
    }
    TOptDealer& Dealer() { return *dealer_; }
    const AnsiString& LimitKinds() const { return limitKinds_; }

private:
    std::unique_ptr<RecordingHost> host_;
    std::unique_ptr<TformErrorsOnLoading> errors_;
    std::unique_ptr<TMemIniFileEx> file_;
    std::unique_ptr<TOptDealer> dealer_;
    AnsiString limitKinds_;
    std::vector<AnsiString> rows_;
};

} // namespace scrivel::testing
