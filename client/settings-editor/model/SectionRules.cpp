/*
 * Checks class lists against the class directory in two ways: a search that stops at the first
 * unknown class and leaves the text alone, and a split that rewrites the list to its known classes
 * and hands back the others. Both cut the text with the same helper, so they agree on what an item
 * is. The search accepts groups of instruments on request, the split does not.
 */
#include "model/SectionRules.h"

#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "model/ClassDirectory.h"
#include "text/MessageSink.h"

using namespace vcl;

namespace scrivel
{

AnsiString InvalidClassesMessage(const AnsiString& line, const AnsiString& invalidClasses)
{
    return Text(TextId::InvalidValue) + line + "\r" + Text(TextId::InvalidClass) + invalidClasses;
}

namespace
{

void ClassItems(const AnsiString& classList, TStringList& items)
{
    SplitToStringList(items, StringReplace(classList, " ", "", rfReplaceAll), ",\r\n", true);
}

bool KnownClass(const AnsiString& item, bool allowGroups)
{
    const TClassDirectory& directory = ClassDirectory();
    return directory.ClassExists(item) || (allowGroups && directory.GroupOfInstrumentsExists(item));
}

} // namespace

AnsiString FindUnknownClass(const AnsiString& classList, bool allowGroups)
{
    return FindUnknownClass(classList, allowGroups, THeldValues(), AnsiString());
}

AnsiString FindUnknownClass(const AnsiString& classList, bool allowGroups, const THeldValues& held,
                            const AnsiString& key)
{
    TStringList items;
    ClassItems(classList, items);
    for (int i = 0; i < items.Count(); ++i)
    {
        if (!KnownClass(items.Strings(i), allowGroups) && !held.HoldsItemOf(key, items.Strings(i)))
        {
            return items.Strings(i);
        }
    }
    // Empty text is the sign for "no unknown class", which AllClassesKnown tests for.
    return {};
}

bool AllClassesKnown(const AnsiString& classList, bool allowGroups)
{
    return FindUnknownClass(classList, allowGroups).empty();
}

bool SplitKnownClasses(AnsiString& classList, AnsiString& invalid)
{
    TStringList items;
    ClassItems(classList, items);
    AnsiString known;
    invalid.clear();
    for (int i = 0; i < items.Count(); ++i)
    {
        AppendCommaItem(KnownClass(items.Strings(i), false) ? known : invalid, items.Strings(i));
    }
    classList = known;
    return invalid.empty();
}

bool KeepKnownClasses(const AnsiString& line, AnsiString& classes)
{
    AnsiString invalid;
    if (!SplitKnownClasses(classes, invalid))
    {
        TellMessage(InvalidClassesMessage(line, invalid));
    }
    // The result tells whether anything is left, not whether all was known: with X unknown, "A,X"
    // shows the message, becomes "A" and gives true, while "X" alone gives false.
    return !classes.empty();
}

} // namespace scrivel
