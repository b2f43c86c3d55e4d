// The fixture of the main window's logic that runs without the window: a
// settings model as the reader leaves it for an empty file (its indexes
// made, every setting at its default), which each case then fills, and the
// message boxes answered with ExpectMessageBox.
#pragma once

#include <string>

#include "model/CommissionScales.h"
#include "model/DealerEditorTypes.h"
#include "reader/ReaderFixture.h"
#include "win32ui/testing/TestKit.h"

namespace scrivel::testing
{

using win32ui::testing::ExpectMessageBox;
using win32ui::testing::PendingMessageBoxAnswers;

class WindowLogicTest : public ReaderTest
{
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        Fresh();
    }
    void TearDown() override
    {
        EXPECT_EQ(PendingMessageBoxAnswers(), 0u) << "a question expected was not asked";
        ReaderTest::TearDown();
    }

public:
    TOptDealer& Model() { return *model_; }
    // A new empty model in place of the last one.
    TOptDealer& Fresh()
    {
        model_ = &Read({});
        return *model_;
    }

    static TDEClient& AddEntry(TFastDEClientGeneral& index, const std::string& code)
    {
        TDEClient* entry = NewGeneralClient();
        entry->Code = code;
        index.Add(entry);
        return *entry;
    }
    TDEClient& AddClient(const std::string& code) { return AddEntry(*model_->FastClientGeneral, code); }
    TDEClient& AddTemplate(const std::string& code) { return AddEntry(*model_->FastTemplateGeneral, code); }

    // A scale of a client or template with rows of (amount, commission).
    static TClientCommissionScale& AddScale(TFastDEClientComisScale& index, const std::string& code,
                                            std::initializer_list<double> amounts)
    {
        auto* scale = new TClientCommissionScale();
        scale->code = code;
        SetRows(scale->rows, amounts);
        index.AddSorted(scale);
        return *scale;
    }
    static void SetRows(TOwnedList<TCommissionScaleRow>& rows, std::initializer_list<double> amounts)
    {
        rows.clear();
        for (double amount : amounts)
        {
            auto row = std::make_unique<TCommissionScaleRow>();
            row->threshold = amount;
            row->rate = 0.1;
            rows.push_back(std::move(row));
        }
    }

    static std::unique_ptr<TClassCommissionRate> Rate(const std::string& classCode)
    {
        auto rate = std::make_unique<TClassCommissionRate>();
        rate->classCode = classCode;
        rate->type = "FIXED";
        rate->value = 1;
        return rate;
    }

private:
    TOptDealer* model_ = nullptr;
};

} // namespace scrivel::testing
