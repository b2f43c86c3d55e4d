// The writer's cases: a model at its defaults, changed by the case, written
// into an empty settings file; the text compared under the comma and the
// point as the user's decimal separator.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ScrivelFixture.h"
#include "WrittenFile.h"
#include "model/ClientIndex.h"
#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"
#include "win32ui/SystemSettings.h"
#include "writer/WriteOptDealer.h"

namespace scrivel::testing
{

using TModelSetup = std::function<void(TOptDealer&)>;

class WriterTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        model_ = std::make_unique<TOptDealer>();
        model_->SetDefaults();
    }

    TOptDealer& Model() { return *model_; }

    // A model at its defaults with the case's changes.
    static std::unique_ptr<TOptDealer> NewModel(const TModelSetup& setup)
    {
        auto model = std::make_unique<TOptDealer>();
        model->SetDefaults();
        if (setup)
        {
            setup(*model);
        }
        return model;
    }

    // The written file as its CR LF text.
    static std::string Written(const TOptDealer& model, const vcl::TStrings* classes = nullptr)
    {
        return WrittenFile(model, classes);
    }

    // One section's lines joined by "|", empty when it is not written.
    static std::string SectionOf(const TOptDealer& model, const std::string& section)
    {
        return WrittenSection(model, section);
    }

    static void UseSeparator(const char* separator) { win32ui::SetRegionalSetting("sDecimal", separator); }

    static TDEClient& AddClient(std::unique_ptr<TFastDEClientGeneral>& index, const std::string& code,
                                bool useCommissionScale = false)
    {
        if (!index)
        {
            index = std::make_unique<TFastDEClientGeneral>(64);
        }
        TDEClient* client = NewGeneralClient(code, useCommissionScale);
        index->Add(client);
        return *client;
    }

private:
    std::unique_ptr<TOptDealer> model_;
};

} // namespace scrivel::testing
