/*
 * Turns a table of frame descriptions into live frames. Instances.def is expanded once into rows,
 * a row is found by its name, and CreateFrameInstance makes the component from the row's class
 * name and applies the rest of the row. Creation by name works only for classes registered
 * beforehand, so RegisterFrameClasses has to run before it. A frame that already exists can be
 * given a row through ApplyFrameInstance alone.
 */
#include "frames/Instances.h"

#include <vector>

#include "frames/classes/ClassInstrumentFrames.h"
#include "frames/classes/ClassListFrames.h"
#include "frames/classes/ClassValueFrames.h"
#include "frames/commission/CommissionByClassFrames.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/FrameSetHelpers.h"
#include "frames/commission/CommissionCurrencyFrames.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/lists/KeyToListFrames.h"
#include "frames/lists/LimitKindFrames.h"
#include "frames/lists/PartnersAndSettleCodesFrame.h"
#include "frames/lists/SecurityDiscountsFrame.h"
#include "frames/lists/TableWith3Cols.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "frames/lists/TagFrames.h"
#include "frames/commission/VolumeBasedCommission.h"
#include "resources/RowTexts.h"
#include "resources/Texts.h"
#include "windows.h"

using namespace vcl;

namespace scrivel
{

AnsiString TFrameInstance::Caption() const
{
    // The row keeps both languages; the text is built anew on each call.
    return BuildLanguageText(captionRu, captionEn);
}

AnsiString TFrameInstance::RadioTexts() const
{
    return BuildLanguageText(radioRu, radioEn);
}

const std::vector<TFrameInstance>& FrameInstances()
{
    // Built on the first call and constant from then on, so pointers to its rows, such as those
    // from FindFrameInstance, stay valid. The initializer is positional: the order of values in
    // the macro must follow the order of the fields in TFrameInstance. The # operator makes
    // strings of the instance and class names, which is why Instances.def gives them without
    // quotes.
    static const std::vector<TFrameInstance> rows = {
#define FRAME_INSTANCE(name, cls, captionRu, captionEn, radioRu, radioEn, tag, classKeys, allAllowed, groupsAllowed) \
    {#name, #cls, captionRu, captionEn, radioRu, radioEn, tag, classKeys, allAllowed, groupsAllowed},
#include "frames/Instances.def"
    };
    return rows;
}

const TFrameInstance* FindFrameInstance(const AnsiString& name)
{
    // A linear search by exact name; if two rows shared a name, the first would be found. The loop
    // variable must stay a reference, since its address is what the caller gets.
    for (const TFrameInstance& row : FrameInstances())
        if (name == row.name)
            return &row;
    return nullptr;
}

void ApplyFrameInstance(TGridFrame& frame, const TFrameInstance& instance)
{
    // Copies everything in the row but className, so applying a second row to the same frame
    // replaces the name, tag, flags and texts of the first.
    frame.SetName(instance.name);
    frame.SetInstanceTag(instance.tag);
    frame.ClassKeys = instance.classKeys;
    frame.AllAllowed = instance.allAllowed;
    frame.GroupsAllowed = instance.groupsAllowed;
    frame.SetInstanceCaption(instance.Caption());
    frame.SetInstanceRadioTexts(instance.RadioTexts());
}

AnsiString InstanceText(const char* utf8)
{
    return Cp1251OfUtf8(utf8);
}

TGridFrame* CreateFrameInstance(const TFrameInstance& instance, TComponent* owner)
{
    TComponent* made = CreateComponentOfClass(instance.className, owner);
    // The cast gives null both for a null component and for one that is not a grid frame. The
    // second kind has already been made, so it is deleted before null is returned; deleting null
    // does nothing.
    auto* frame = dynamic_cast<TGridFrame*>(made);
    if (frame == nullptr)
    {
        delete made;
        return nullptr;
    }
    ApplyFrameInstance(*frame, instance);
    return frame;
}

void RegisterFrameClasses()
{
    // The string is the key by which CreateFrameInstance finds the class, so it must match the
    // class name in Instances.def letter for letter. A frame class used there needs an entry here
    // or in one of the helpers called below. The group picker's constructor runs this too, so the
    // function is called again each time a picker form is made.
    RegisterComponentClass<TfrmClassesWithAllSecurs>("TfrmClassesWithAllSecurs");
    RegisterComponentClass<TfrmClassesSideTermWithAllSecurs>("TfrmClassesSideTermWithAllSecurs");
    RegisterComponentClass<TfrmClassesWithSecurs>("TfrmClassesWithSecurs");
    RegisterComponentClass<TfrmTagWithMemo>("TfrmTagWithMemo");
    RegisterComponentClass<TfrmTagWithEdit>("TfrmTagWithEdit");
    RegisterComponentClass<TfrmUserBoardList>("TfrmUserBoardList");
    RegisterComponentClass<TfrmClientBWList>("TfrmClientBWList");
    RegisterComponentClass<TfrmClassesWithVarMarginCalc>("TfrmClassesWithVarMarginCalc");
    RegisterComponentClass<TfrmTableTwoClientCodes>("TfrmTableTwoClientCodes");
    RegisterComponentClass<TfrmTicketJoin>("TfrmTicketJoin");
    RegisterComponentClass<TfrmPartnersAndSettleCodes>("TfrmPartnersAndSettleCodes");
    RegisterComponentClass<TfrmLimitKindAndClasses>("TfrmLimitKindAndClasses");
    RegisterComponentClass<TfrmLimitKindAndClassesAndSettleCodes>("TfrmLimitKindAndClassesAndSettleCodes");
    RegisterComponentClass<TfrmCommissionCurrency>("TfrmCommissionCurrency");
    RegisterComponentClass<TfrmCommissionWriteOffCurrency>("TfrmCommissionWriteOffCurrency");
    RegisterComponentClass<TFrameClassesWithDifferentCurrencies>("TFrameClassesWithDifferentCurrencies");
    RegisterComponentClass<TFrameClassesTableWithAllRadioButton>("TFrameClassesTableWithAllRadioButton");
    RegisterComponentClass<TfrmMiddlePrice>("TfrmMiddlePrice");
    RegisterComponentClass<TfrmAddCorrelation>("TfrmAddCorrelation");
    RegisterComponentClass<TfrmFloodControlOnClients>("TfrmFloodControlOnClients");
    RegisterComponentClass<TfrmPreTrade>("TfrmPreTrade");
    RegisterComponentClass<TfrmFloodControlOrders>("TfrmFloodControlOrders");
    RegisterComponentClass<TfrmReferencePrice>("TfrmReferencePrice");
    RegisterComponentClass<TfrmMaxPositionLimit>("TfrmMaxPositionLimit");
    RegisterComponentClass<TfrmMarketToLimitOrderPricePercent>("TfrmMarketToLimitOrderPricePercent");
    RegisterComponentClass<TfrmTranoutTag>("TfrmTranoutTag");
    RegisterComponentClass<TfrmTableSecurityAndValue>("TfrmTableSecurityAndValue");
    RegisterComponentClass<TfrmTableWith3Cols>("TfrmTableWith3Cols");
    // This and the other Register calls without a template argument add whole families of frames,
    // declared in their own headers.
    RegisterFrameSetClasses();
    RegisterDiscountFrameClasses();
    RegisterKeyToListFrameClasses();
    RegisterComponentClass<TfrmTableClassesOneColumn>("TfrmTableClassesOneColumn");
    RegisterClassInstrumentFrameClasses();
    RegisterComponentClass<TfrmTableClassAndValue>("TfrmTableClassAndValue");
    RegisterComponentClass<TfrmTableClassValueAndCurr>("TfrmTableClassValueAndCurr");
    RegisterComponentClass<TFrameClassGroupSideValue>("TFrameClassGroupSideValue");
    RegisterComponentClass<TfrmComisTypeOnClass>("TfrmComisTypeOnClass");
    RegisterComponentClass<TfrmVolumeBasedCommission>("TfrmVolumeBasedCommission");
}

} // namespace scrivel
