// The frame instances of the main window as a table (Instances.def): the
// main window places its frames from it, the tests make each once.
#pragma once

#include <vector>

#include "frames/GridFrame.h"

namespace scrivel
{

struct TFrameInstance
{
    const char* name;
    const char* className;
    // UTF-8 in the table; Caption and RadioTexts give them in the build's
    // language, code page 1251.
    const char* captionRu;
    const char* captionEn;
    const char* radioRu;
    const char* radioEn;
    int tag;
    bool classKeys;
    bool allAllowed;
    bool groupsAllowed;

    AnsiString Caption() const;
    AnsiString RadioTexts() const;
};

const std::vector<TFrameInstance>& FrameInstances();
// The row of the instance, null for a name the table does not hold.
const TFrameInstance* FindFrameInstance(const AnsiString& name);

// Gives a frame made of the row's class what the row says: its name, Tag,
// caption, radio texts and variant flags.
void ApplyFrameInstance(TGridFrame& frame, const TFrameInstance& instance);
// A fresh frame of the row's class, owned by owner, with the row applied;
// null when the class is not registered.
TGridFrame* CreateFrameInstance(const TFrameInstance& instance, vcl::TComponent* owner);

// A UTF-8 text of an instance table in the build's code page (1251).
AnsiString InstanceText(const char* utf8);

} // namespace scrivel
