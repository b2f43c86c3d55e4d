// Files read as a load reads them and written back: the model each read
// gives, canonically dumped, and the writer's text of a model.
#pragma once

#include <memory>
#include <string>

#include "ModelDump.h"
#include "WrittenFile.h"
#include "reader/ReaderFixture.h"

namespace scrivel::testing
{

class RoundTripTest : public ReaderTest
{
protected:
    struct TReadBack
    {
        std::unique_ptr<TOptDealer> dealer;
        std::string dump;
    };

    // The text as a settings file, read as a load reads it.
    static TReadBack ReadText(const std::string& text)
    {
        TMemIniFileEx file("");
        vcl::TStringList lines;
        lines.SetText(text);
        file.ParseLines(lines);
        TReadBack back{std::make_unique<TOptDealer>(), {}};
        AnsiString limitKinds;
        // The fixtures' faults are the reader's tests' business.
        static_cast<void>(ReadOptDealer(file, *back.dealer, limitKinds));
        back.dump = DumpModel(*back.dealer, limitKinds);
        return back;
    }

    static std::string WrittenText(const TOptDealer& dealer)
    {
        vcl::TStringList classes;
        for (const char* code : {"TQBR", "TQTF", "SPBFUT"})
        {
            classes.Add(code);
        }
        return WrittenFile(dealer, &classes);
    }
};

} // namespace scrivel::testing
