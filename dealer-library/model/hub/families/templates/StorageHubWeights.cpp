// Security weights of the global settings ("SecurityWeight"), margin
// templates and client margin sections: whole weights, the coefficients,
// position restrictions or repo variance of one security and their lists,
// the listings, and the removers.
//
// Weights are read from the section text at every request, so a read
// always answers what the text holds; an edit of a template's or client's
// weights has its margin settings read again.
#include "StorageHub.h"

#include "CodeLists.h"
#include "HubRowHelpers.h"
#include "StringUtils.h"
#include "TIniSettingCacheMargin.h"
#include "Tolerance.h"

#include <algorithm>
#include <cstring>

namespace DL
{
namespace
{
// The longest security, template or client code the checks below accept. GetSecurityWeight also
// uses it as the limit when it copies a key into a record's secCode.
constexpr std::size_t kCodeLength = 12;
// Ends the key of a weight in a client's or template's section and tells it from the other
// settings there. The global section stores the bare security code as its key.
const char kCoef[] = "_COEF";
// sizeof counts the closing zero as well, so one is taken off: 5 characters.
constexpr std::size_t kCoefLength = sizeof kCoef - 1;

// The size is compared first, since a shorter key would wrap the start position round and make
// compare throw. "ABC_COEF" is 8 long, so the comparison starts at 3 and matches. The match is
// case-sensitive, and the bare suffix counts as a weight key too.
bool IsCoefKey(const std::string& key)
{
    return key.size() >= kCoefLength && key.compare(key.size() - kCoefLength, kCoefLength, kCoef) == 0;
}

// The five fields of a stored weight: spaces dropped, empty fields 0;
// false for another number of fields.
bool ReadWeight(const std::string& value, double (&fields)[5])
{
    std::string text;
    for (const char c : value)
        if (c != ' ')
            text += c;
    const std::vector<std::string> items = GetAllSubStrings(text);
    // The fields are written only past this point, so a caller must not read them after a false.
    // For instance "0.5, 1.5,,3,0" gives 0.5, 1.5, 0, 3, 0: an empty field and a stored 0 can't be
    // told apart in the result, which is why SetInstrumentFields looks at the text once more.
    if (items.size() != 5)
        return false;
    for (std::size_t i = 0; i < 5; ++i)
        fields[i] = items[i].empty() ? 0 : TIniParser::ReadDouble(items[i]);
    return true;
}

// Tells whether a code can be written into ini text as a key and read back whole. A space passes,
// and so does an empty text, so the callers test for emptiness themselves.
bool IsCodeText(const char* code)
{
    for (const char* c = code; *c != '\0'; ++c)
    {
        // Where char is signed, a byte above 0x7f would be negative and fall under the 0x20 test;
        // the cast lets codes with national letters through.
        const auto byte = static_cast<unsigned char>(*c);
        // Control characters would break the line, and the listed signs have a meaning of their
        // own in ini text or in comma-separated lists.
        if (byte < 0x20 || byte == 0x7f || *c == ';' || *c == '[' || *c == ']' || *c == '=' || *c == ',')
            return false;
    }
    return true;
}

// Hands a block the hub made for its own use back to the registry.
template <class T>
void HandBack(TMemory& memory, T* block)
{
    // FreeMemory takes the address of a void pointer, which a T** doesn't convert to, hence the
    // local copy. The caller's own pointer keeps its old value, so a caller that goes on using it
    // has to clear it, as GetWeightListing does.
    void* held = block;
    if (held != nullptr)
        memory.FreeMemory(&held);
}
} // namespace

// The range of a whole weight: long coefficient from 0 to 1, short coefficient 1 or more, the
// other three not negative. So 0.8, 1.2, 0, 0, 0 passes, while a long coefficient of 1.5 or a
// short one of 0.9 is refused. The setters of single fields check with TWeightFields instead.
bool TStorageHub::IsSecurityWeightIncorrect(const MDL_SecWithWeightAndRestrictions& weight)
{
    return MIsLTZero(weight.longCoeff) || MIsGT(weight.longCoeff, 1) || MIsLT(weight.shortCoeff, 1) ||
           MIsLTZero(weight.longRestriction) || MIsLTZero(weight.shortRestriction) ||
           MIsLTZero(weight.maxVariancePerscent);
}

// "ABC" stays "ABC" in the global scope and becomes "ABC_COEF" in the other two. GetSecurityWeight
// cuts the suffix off again, so both have to change together.
std::string TStorageHub::WeightKey(const std::string& security, int scope)
{
    return scope == 0 ? security : security + kCoef;
}

// Finds the section that holds a scope's weights and is the one place where a missing one is
// decided on: ewsMissing answers with the scope's own code, ewsRefuse with MDL_NOT_FOUND, and
// ewsCreate makes the section. The section argument may be used only after MDL_OK.
int32_t TStorageHub::WeightSection(const char* code, int limitKind, int scope, EWeightSection missing,
                                   TIniParser::TSectionIt& section)
{
    // The global scope keeps this name and never looks at code or limitKind, so its callers may
    // pass a null code.
    std::string name = TIniParser::GetIniSectCode(iscSecurityWeight);
    if (scope != 0)
    {
        if (IsNullOrEmpty(code) || limitKind < 0)
            return MDL_INVALID_ARGUMENT;
        if (std::strlen(code) > kCodeLength)
            return scope == 2 ? MDL_TEMPLATE_CODE_TOO_LONG : MDL_CLIENT_CODE_TOO_LONG;
        const int32_t absent = scope == 2 ? MDL_TEMPLATE_MISSING : MDL_CLIENT_SECTION_MISSING;
        std::string main;
        if (scope == 2)
            TIniParser::GetMarginTemplateSectionCode(&main, code, 0);
        else
            TIniParser::GetMarginClientSettingsSectionCode(&main, code, 0);
        // A section of a limit kind above 0 counts only beside the main section of kind 0. This
        // holds for ewsCreate too: kind 2 of a client without a main section is refused, while
        // kind 0 may be made.
        if (limitKind > 0 && !m_parser->IsSectionExist(main))
            return absent;
        if (scope == 2)
            TIniParser::GetMarginTemplateSectionCode(&name, code, static_cast<unsigned long>(limitKind));
        else
            TIniParser::GetMarginClientSettingsSectionCode(&name, code, static_cast<unsigned long>(limitKind));
        // Only ewsMissing ends here; the other two choices go on to the lookup below, where one
        // refuses and the other creates.
        if (!m_parser->IsSectionExist(name) && missing == ewsMissing)
            return absent;
    }
    section = m_parser->FindIniSection(name);
    if (m_parser->IsSectionExist(section))
        return MDL_OK;
    if (missing == ewsRefuse)
        return MDL_NOT_FOUND;
    if (missing == ewsMissing)
        return MDL_NOT_FOUND;
    // A new section changes the set of sections, which takes the whole refresh; an edit inside an
    // existing section does without it. The callers go on writing through this iterator after the
    // refresh.
    section = m_parser->FindOrCreateIniSection(name);
    TemplatesEdited();
    // The client's margin section made here is read as the client's own.
    if (scope == 1)
        m_clientMarginCache->AddClient(code);
    return MDL_OK;
}

// Brings the settings derived from the weights in line with the section text. It reads that text
// again, so it has to run after the edit is complete. For a client or template only the settings
// of that code are parsed anew; the global scope reaches further, as below.
void TStorageHub::WeightsEdited(const char* code, int scope)
{
    SectionIndexesEdited();
    if (scope != 0)
    {
        // The flag tells the cache whether the code names a template or a client.
        m_clientMarginCache->ReparseSettings(code, scope == 2);
        return;
    }
    // The global body, read once when the library is built, takes the
    // coefficients the section now holds, and the records that fall back on
    // it are read again.
    TClientMarginRestrictionsBody* global = GlobalBaseBody();
    if (global == nullptr)
        return;
    // Emptied first, because the loop below only adds what the section holds now; a security just
    // removed would otherwise keep its old coefficient.
    global->m_securityCoefs.clear();
    // After the section itself was removed the pointer is null, and the body is left without
    // coefficients.
    if (const TSection* section = m_parser->SectionOf(TIniParser::GetIniSectCode(iscSecurityWeight)))
        for (const auto& [key, value] : *section)
            TCacheOfClientMarginRestrictions::ParceSecurityCoeffsForSection(value, key, *global);
    // Comes last, since the records fall back on the body and have to find it filled.
    MarginRecordsEdited();
}

// ---- Reading ----

int32_t TStorageHub::GetSecurityWeight(TIniParser::TSectionIt section, int scope,
                                       MDL_Array<MDL_SecWithWeightAndRestrictions>** out)
{
    // Gathered in a vector first, as the number of readable weights is known only after the whole
    // section has been read, and the list is made for an exact count.
    std::vector<MDL_SecWithWeightAndRestrictions> found;
    for (const auto& [key, value] : section->second)
    {
        // A client's or template's section holds other settings beside the weights, so keys
        // without the suffix are passed over. In the global section every key is taken as a
        // security.
        if (scope != 0 && !IsCoefKey(key))
            continue;
        double fields[5];
        // A value without exactly five fields is left out silently; the rest of the section is
        // still listed.
        if (!ReadWeight(value, fields))
            continue;
        // "ABC_COEF" has 8 characters and gives its first 3, "ABC".
        const std::string security = scope == 0 ? key : key.substr(0, key.size() - kCoefLength);
        MDL_SecWithWeightAndRestrictions weight{};
        // A key may be longer than a code, as nothing limits what the text holds, so the copy
        // stops at 12 characters. The record starts zeroed, which leaves zeros behind a shorter
        // code.
        std::memcpy(weight.secCode, security.data(), std::min(security.size(), kCodeLength));
        weight.longCoeff = fields[0];
        weight.shortCoeff = fields[1];
        weight.longRestriction = fields[2];
        weight.shortRestriction = fields[3];
        weight.maxVariancePerscent = fields[4];
        found.push_back(weight);
    }
    // Made even when nothing was found: the caller then gets an empty list together with
    // MDL_NOT_FOUND and has to give that list back as well.
    MDL_Array<MDL_SecWithWeightAndRestrictions>* list =
        m_memory.ConstructSecsWithWeightAndRestrictionsList(found.size());
    std::copy(found.begin(), found.end(), list->items);
    *out = list;
    return found.empty() ? MDL_NOT_FOUND : MDL_OK;
}

// The whole weights of a scope (0 global, 1 client, 2 template): a null out
// is refused before the section is looked up, missing the global section
// refused and a client's or template's answered as missing.
#define HUB_WEIGHT_GETTER(target, scope, Params, Args, missing)                                                        \
    int32_t TStorageHub::GetSecurityWeightFrom##target(Params MDL_Array<MDL_SecWithWeightAndRestrictions>** out)       \
    {                                                                                                                  \
        if (out == nullptr)                                                                                            \
            return MDL_INVALID_ARGUMENT;                                                                               \
        TIniParser::TSectionIt section;                                                                                \
        if (const int32_t found = WeightSection(Args, scope, missing, section); found != MDL_OK)                       \
            return found;                                                                                              \
        return GetSecurityWeight(section, scope, out);                                                                 \
    }
// The global calls take and pass no code and kind.
#define HUB_WEIGHT_GLOBAL_PARAMS
// Stands for two arguments, code and limit kind. It can travel through the macros as a single
// parameter because it's expanded only after the macro's own arguments have been split at the
// commas.
#define HUB_WEIGHT_GLOBAL_ARGS nullptr, 0
// The closing comma belongs here: the out parameter follows directly, and the global variant,
// being empty, must leave no comma behind.
#define HUB_WEIGHT_CODE_PARAMS const char *code, int limitKind,
#define HUB_WEIGHT_CODE_ARGS code, limitKind
// The number has to match the target, as it picks the section name, the key form and the error
// codes. For the global getter MDL_NOT_FOUND has two forms: without a section *out is untouched,
// while a section without readable weights leaves an empty list in *out.
HUB_WEIGHT_GETTER(Global, 0, HUB_WEIGHT_GLOBAL_PARAMS, HUB_WEIGHT_GLOBAL_ARGS, ewsRefuse)
HUB_WEIGHT_GETTER(MarginTemplate, 2, HUB_WEIGHT_CODE_PARAMS, HUB_WEIGHT_CODE_ARGS, ewsMissing)
HUB_WEIGHT_GETTER(ClientSettings, 1, HUB_WEIGHT_CODE_PARAMS, HUB_WEIGHT_CODE_ARGS, ewsMissing)
#undef HUB_WEIGHT_GETTER

namespace
{
// One of the two being non-zero is enough. A field left empty in the text was read as 0 and so
// counts as no restriction.
bool HasRestriction(const MDL_SecWithWeightAndRestrictions& weight)
{
    return !MIsEqual(weight.longRestriction, 0) || !MIsEqual(weight.shortRestriction, 0);
}

// Copies the values alone; FilterWeights has already put the security code into the record.
void FillRestriction(const MDL_SecWithWeightAndRestrictions& weight, MDL_SecWithRestrictions& record)
{
    record.longRestriction = weight.longRestriction;
    record.shortRestriction = weight.shortRestriction;
}

// An empty variance was read as 0, so a weight without one drops out of the repo discount listing.
bool HasVariance(const MDL_SecWithWeightAndRestrictions& weight)
{
    return !MIsEqual(weight.maxVariancePerscent, 0);
}

void FillVariance(const MDL_SecWithWeightAndRestrictions& weight, MDL_SecWithVariance& record)
{
    record.maxVariancePerscent = weight.maxVariancePerscent;
}
} // namespace

// ---- Listings of a template's or client's weights ----

int32_t TStorageHub::GetWeightListing(const char* code, int limitKind, int scope, bool emptyNamePasses,
                                      MDL_Array<MDL_SecWithWeightAndRestrictions>** weights)
{
    // An empty code is let through only for the listings that ask for it. It needs the separate
    // path below because WeightSection refuses empty codes for clients and templates.
    if (code == nullptr || limitKind < 0 || (*code == '\0' && !emptyNamePasses))
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    if (*code == '\0')
    {
        // No section is named for an empty code but by the text itself.
        section = m_parser->FindIniSection(DiscountSectionName(code, limitKind, scope));
        if (!m_parser->IsSectionExist(section))
            return scope == 2 ? MDL_TEMPLATE_MISSING : MDL_CLIENT_SECTION_MISSING;
    }
    else if (const int32_t found = WeightSection(code, limitKind, scope, ewsMissing, section); found != MDL_OK)
        return found;
    // GetSecurityWeight hands out a list even when it finds nothing. This method tidies that up,
    // so its callers get either MDL_OK with a list they must give back, or a refusal with nothing
    // to free.
    const int32_t read = GetSecurityWeight(section, scope, weights);
    if (read != MDL_OK)
    {
        // The working copy of a section without weights is the listing's
        // own: it goes back before the listing refuses.
        HandBack(m_memory, *weights);
        *weights = nullptr;
    }
    return read;
}

// Copies the weights that keep accepts into a new list of another record type. The function
// arguments decide which list is built, which weights pass and which values are taken, so one body
// serves both the restrictions and the variance.
template <class Record>
int32_t TStorageHub::FilterWeights(const MDL_Array<MDL_SecWithWeightAndRestrictions>& weights,
                                   MDL_Array<Record>* (TMemory::*construct)(uint64_t),
                                   bool (*keep)(const MDL_SecWithWeightAndRestrictions&),
                                   void (*fill)(const MDL_SecWithWeightAndRestrictions&, Record&),
                                   MDL_Array<Record>** out)
{
    // Sized for the case that every weight passes, which spares a first pass for counting.
    MDL_Array<Record>* list = (m_memory.*construct)(weights.count);
    uint64_t kept = 0;
    for (uint64_t i = 0; i < weights.count; ++i)
    {
        const MDL_SecWithWeightAndRestrictions& weight = weights.items[i];
        if (!keep(weight))
            continue;
        Record& target = list->items[kept++];
        // Reads as many bytes as the target's field has, so the code field of the weight must be
        // at least as wide as that of each record type used here.
        std::memcpy(target.secCode, weight.secCode, sizeof target.secCode);
        fill(weight, target);
    }
    // Brings the count down to what was filled: with 5 weights of which 2 pass, the list reports 2
    // and the other places stay unused.
    list->count = kept;
    if (kept == 0)
    {
        // A refused listing hands out nothing.
        HandBack(m_memory, list);
        return MDL_NOT_FOUND;
    }
    *out = list;
    return MDL_OK;
}

// Reads the weights of a scope into a working list, lets make build the caller's list from it and
// frees the working list again. What make builds must not point into the weights, since they're
// gone when the caller sees the result.
template <class Record, class Make>
int32_t TStorageHub::ListWeights(const char* code, int limitKind, int scope, bool emptyNamePasses,
                                 MDL_Array<Record>** out, Make make)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // Starts as null because the global getter can refuse before it sets the pointer, and HandBack
    // passes over a null.
    MDL_Array<MDL_SecWithWeightAndRestrictions>* weights = nullptr;
    if (scope == 0)
    {
        if (const int32_t found = GetSecurityWeightFromGlobal(&weights); found != MDL_OK)
        {
            // The global getter may answer MDL_NOT_FOUND and still have made an empty list, so
            // it's given back on refusal too. GetWeightListing does this itself, hence the plain
            // return in the other branch.
            HandBack(m_memory, weights);
            return found;
        }
    }
    else if (const int32_t found = GetWeightListing(code, limitKind, scope, emptyNamePasses, &weights); found != MDL_OK)
        return found;
    // The answer is kept aside so that the working list is freed whether make succeeded or
    // refused.
    const int32_t made = make(weights);
    HandBack(m_memory, weights);
    return made;
}

// A listing of the weights that hold one kind of restriction, each given
// by fill into a list of construct.
#define HUB_WEIGHT_FILTERED(Listing, target, scope, Kind, Record, construct, holds, fill)                              \
    int32_t TStorageHub::GetInstrumentListWith##Listing##From##target##SecurityWeight(                                 \
        HUB_WEIGHT_##Kind##_PARAMS MDL_Array<Record>** out)                                                            \
    {                                                                                                                  \
        return ListWeights(HUB_WEIGHT_##Kind##_ARGS, scope, true, out,                                                 \
                           [&](MDL_Array<MDL_SecWithWeightAndRestrictions>* weights)                                   \
                           { return FilterWeights<Record>(*weights, &TMemory::construct, holds, fill, out); });        \
    }
// The three listings of a scope's weights (0 global, 1 client, 2 template):
// the coefficients of every weight, the position restrictions and the repo
// discount restrictions of the weights that hold one (an empty code passing
// on to the section lookup for these two).
#define HUB_WEIGHT_LISTINGS(target, scope, Kind)                                                                       \
    int32_t TStorageHub::GetInstrumentListWithCoefficientsFrom##target##SecurityWeight(                                \
        HUB_WEIGHT_##Kind##_PARAMS MDL_Array<MDL_SecWithCoeffs>** out)                                                 \
    {                                                                                                                  \
        return ListWeights(                                                                                            \
            HUB_WEIGHT_##Kind##_ARGS, scope, false, out,                                                               \
            [&](MDL_Array<MDL_SecWithWeightAndRestrictions>* weights)                                                  \
            { return GetInstrumentListWithCoefficientsFromInstrumentListWithWeightAndRestrictions(weights, out); });   \
    }                                                                                                                  \
    HUB_WEIGHT_FILTERED(PositionRestriction, target, scope, Kind, MDL_SecWithRestrictions,                             \
                        ConstructSecsWithRestrictionsList, HasRestriction, FillRestriction)                            \
    HUB_WEIGHT_FILTERED(RepoDiscountRestriction, target, scope, Kind, MDL_SecWithVariance,                             \
                        ConstructSecsWithVarianceList, HasVariance, FillVariance)
// Each use defines three methods. GLOBAL or CODE is pasted into the names of the parameter and
// argument macros, so a global listing takes the out pointer alone. Those macros end right below;
// a further listing has to stand before that.
HUB_WEIGHT_LISTINGS(Global, 0, GLOBAL)
HUB_WEIGHT_LISTINGS(MarginTemplate, 2, CODE)
HUB_WEIGHT_LISTINGS(ClientSettings, 1, CODE)
#undef HUB_WEIGHT_CODE_ARGS
#undef HUB_WEIGHT_CODE_PARAMS
#undef HUB_WEIGHT_GLOBAL_ARGS
#undef HUB_WEIGHT_GLOBAL_PARAMS
#undef HUB_WEIGHT_LISTINGS
#undef HUB_WEIGHT_FILTERED

// ---- Whole weights ----

int32_t TStorageHub::SetSecurityWeight(const char* code, int limitKind, int scope,
                                       const MDL_Array<MDL_SecWithWeightAndRestrictions>* weights)
{
    // A count of 0 is a valid request that removes all weights of the scope, and items may then be
    // null. SetInstrumentFieldList, by contrast, refuses an empty list.
    if (weights == nullptr || (weights->count != 0 && weights->items == nullptr) || (scope != 0 && limitKind < 0))
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    if (scope != 0)
    {
        // A client's or template's section has to exist already; unlike the setters of single
        // fields, this call doesn't make one. As the lookup comes before the item checks, a
        // missing section is reported ahead of a bad item.
        if (const int32_t found = WeightSection(code, limitKind, scope, ewsRefuse, section); found != MDL_OK)
            return found;
    }
    // Every item is checked before anything changes.
    for (uint64_t i = 0; i < weights->count; ++i)
    {
        const MDL_SecWithWeightAndRestrictions& weight = weights->items[i];
        // The code may fill its field to the last byte without a closing zero, so its length is
        // bounded by the size of the field.
        const std::string security(weight.secCode, strnlen(weight.secCode, sizeof weight.secCode));
        if (security.size() > kCodeLength)
            return MDL_SECURITY_CODE_TOO_LONG;
        if (security.empty() || !IsCodeText(security.c_str()) || IsSecurityWeightIncorrect(weight))
            return MDL_INVALID_ARGUMENT;
    }
    if (scope == 0)
    {
        // The global section holds weights alone, so it's dropped whole and made anew.
        m_parser->RemoveIniSection(TIniParser::GetIniSectCode(iscSecurityWeight));
        section = m_parser->FindOrCreateIniSection(TIniParser::GetIniSectCode(iscSecurityWeight));
    }
    else
    {
        // The other settings of the client or template share this section and have to survive, so
        // only the weight keys go.
        erase_if(section->second, [](const auto& entry) { return IsCoefKey(entry.first); });
    }
    for (uint64_t i = 0; i < weights->count; ++i)
    {
        const MDL_SecWithWeightAndRestrictions& weight = weights->items[i];
        const std::string security(weight.secCode, strnlen(weight.secCode, sizeof weight.secCode));
        SetIniParam(*m_parser, section, WeightKey(security, scope), weight);
    }
    // An empty list leaves no empty global section behind, and later reads answer that it's
    // missing. The iterator is dead after this. A client's or template's section stays even
    // without weights.
    if (scope == 0 && section->second.empty())
        m_parser->RemoveIniSection(section);
    // The global section was removed and perhaps made again, which takes the whole refresh.
    // WeightsEdited then takes the coefficients from the finished text.
    TemplatesEdited();
    WeightsEdited(code, scope);
    return MDL_OK;
}

int32_t TStorageHub::SetSecurityWeightToGlobal(const MDL_Array<MDL_SecWithWeightAndRestrictions>* weights)
{
    // The null code and kind 0 are placeholders that the global scope doesn't read.
    return SetSecurityWeight(nullptr, 0, 0, weights);
}

int32_t TStorageHub::SetSecurityWeightToMarginTemplate(const char* name, int limitKind,
                                                       const MDL_Array<MDL_SecWithWeightAndRestrictions>* weights)
{
    return SetSecurityWeight(name, limitKind, 2, weights);
}

int32_t TStorageHub::SetSecurityWeightToClientSettings(const char* client, int limitKind,
                                                       const MDL_Array<MDL_SecWithWeightAndRestrictions>* weights)
{
    return SetSecurityWeight(client, limitKind, 1, weights);
}

// ---- Fields of one security, and field lists ----

namespace
{
// The fields of a weight, in the order of the stored value.
constexpr double MDL_SecWithWeightAndRestrictions::*kWeightFields[5] = {
    &MDL_SecWithWeightAndRestrictions::longCoeff, &MDL_SecWithWeightAndRestrictions::shortCoeff,
    &MDL_SecWithWeightAndRestrictions::longRestriction, &MDL_SecWithWeightAndRestrictions::shortRestriction,
    &MDL_SecWithWeightAndRestrictions::maxVariancePerscent};

// What one field record sets: the weight fields from first on, the range
// it is held to, and what a field list answers for an item it refuses (0:
// the item's own code).
template <class Record>
struct TWeightFields;
template <>
struct TWeightFields<MDL_SecWithCoeffs>
{
    // Together with the two entries of fields this covers places 0 and 1 of the stored value. The
    // entries must follow the order of kWeightFields, as SetInstrumentFields pairs them by
    // position.
    static constexpr std::size_t first = 0;
    static constexpr double MDL_SecWithCoeffs::*fields[] = {&MDL_SecWithCoeffs::longCoeff,
                                                            &MDL_SecWithCoeffs::shortCoeff};
    static bool InRange(const MDL_SecWithCoeffs& record)
    {
        // The same bounds that IsSecurityWeightIncorrect puts on the two coefficients.
        return !MIsLTZero(record.longCoeff) && !MIsGT(record.longCoeff, 1) && !MIsLT(record.shortCoeff, 1);
    }
    // MDL_OK isn't an answer here but a mark: a list of coefficients reports the refused item's
    // own code.
    static constexpr int32_t listRefusal = MDL_OK;
};
template <>
struct TWeightFields<MDL_SecWithRestrictions>
{
    // Places 2 and 3 of the stored value.
    static constexpr std::size_t first = 2;
    static constexpr double MDL_SecWithRestrictions::*fields[] = {&MDL_SecWithRestrictions::longRestriction,
                                                                  &MDL_SecWithRestrictions::shortRestriction};
    // No bounds are put on restrictions set this way, so negative values pass as well.
    static bool InRange(const MDL_SecWithRestrictions&) { return true; }
    // Hides the cause in a list: a security code that is too long gives MDL_SECURITY_CODE_TOO_LONG
    // from the single setter but MDL_NOT_FOUND from the list.
    static constexpr int32_t listRefusal = MDL_NOT_FOUND;
};
template <>
struct TWeightFields<MDL_SecWithVariance>
{
    // The last place of the stored value, with a single field.
    static constexpr std::size_t first = 4;
    static constexpr double MDL_SecWithVariance::*fields[] = {&MDL_SecWithVariance::maxVariancePerscent};
    static bool InRange(const MDL_SecWithVariance&) { return true; }
    static constexpr int32_t listRefusal = MDL_NOT_FOUND;
};

// Tells whether a place of the stored value belongs to the record: for MDL_SecWithRestrictions,
// with first 2 and two fields, places 2 and 3 do and 0, 1 and 4 don't.
template <class Record>
bool SetsField(std::size_t index)
{
    return index >= TWeightFields<Record>::first &&
           index < TWeightFields<Record>::first + std::size(TWeightFields<Record>::fields);
}

// The checks of a record's security and range: 0, 3 or 13.
template <class Record>
int32_t CheckFieldRecord(const Record& record)
{
    const std::string security(record.secCode, strnlen(record.secCode, sizeof record.secCode));
    // Length is tested first, so a long code that also holds a forbidden character is reported as
    // too long.
    if (security.size() > kCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    if (security.empty() || !IsCodeText(security.c_str()) || !TWeightFields<Record>::InRange(record))
        return MDL_INVALID_ARGUMENT;
    return MDL_OK;
}

// The checks of a template's or client's code handed in: 0, 3, 10 or 21.
int32_t CheckOwnerCode(const char* code, int scope)
{
    // Leaves before code is looked at, since the global callers pass null.
    if (scope == 0)
        return MDL_OK;
    if (IsNullOrEmpty(code))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(code) > kCodeLength)
        return scope == 2 ? MDL_TEMPLATE_CODE_TOO_LONG : MDL_CLIENT_CODE_TOO_LONG;
    return MDL_OK;
}
} // namespace

// Changes some fields of one security's weight and keeps the rest. The record type decides through
// TWeightFields which places are written; the others come from the stored weight, or from the
// starting values when there's none.
template <class Record>
int32_t TStorageHub::SetInstrumentFields(const char* code, int limitKind, int scope, const Record* record)
{
    if (record == nullptr || (scope != 0 && limitKind < 0))
        return MDL_INVALID_ARGUMENT;
    if (const int32_t checked = CheckOwnerCode(code, scope); checked != MDL_OK)
        return checked;
    if (const int32_t checked = CheckFieldRecord(*record); checked != MDL_OK)
        return checked;
    const std::string security(record->secCode, strnlen(record->secCode, sizeof record->secCode));
    MDL_SecWithWeightAndRestrictions weight{};
    std::memcpy(weight.secCode, security.data(), security.size());
    // Starting values for a security without a stored weight: coefficients of 1, and -1 for a
    // restriction or variance that is empty. Setting the coefficients 0.5 and 1.5 on a new
    // security thus gives 0.5, 1.5, -1, -1, -1.
    weight.longCoeff = weight.shortCoeff = 1;
    weight.longRestriction = weight.shortRestriction = weight.maxVariancePerscent = -1;
    for (std::size_t i = 0; i < std::size(TWeightFields<Record>::fields); ++i)
        weight.*kWeightFields[TWeightFields<Record>::first + i] = record->*TWeightFields<Record>::fields[i];
    // The fields this setter does not set come from a stored weight; a
    // missing section is made (only a stored value can refuse the edit,
    // and a new section holds none).
    TIniParser::TSectionIt section;
    if (const int32_t found = WeightSection(code, limitKind, scope, ewsCreate, section); found != MDL_OK)
        return found;
    if (const DL::TIniFound stored = TIniParser::FindParam(&section->second, WeightKey(security, scope)))
    {
        double fields[5];
        // A stored value without five fields can't be merged, so the edit is refused and the text
        // stays as it was.
        if (!ReadWeight(*stored, fields))
            return MDL_INVALID_ARGUMENT;
        // A restriction or variance the text leaves empty stays empty.
        const std::vector<std::string> items = BoardListToVector(stored->c_str(), ',', false);
        for (std::size_t i = 0; i < 5; ++i)
        {
            if (SetsField<Record>(i))
                continue;
            // ReadWeight turns an empty field into 0, so the text decides here. With
            // "0.5,1.5,,3,0" stored and new coefficients 0.6 and 1.4, place 2 is empty and becomes
            // -1, giving 0.6, 1.4, -1, 3, 0. An empty coefficient, at place 0 or 1, stays the 0
            // that was read.
            const bool empty = i >= 2 && i < items.size() && Trim(items[i]).empty();
            weight.*kWeightFields[i] = empty ? -1.0 : fields[i];
        }
    }
    SetIniParam(*m_parser, section, WeightKey(security, scope), weight);
    // No whole refresh is needed here: if the section had to be made, WeightSection has already
    // run it.
    WeightsEdited(code, scope);
    return MDL_OK;
}

// Replaces all weights of a scope with the securities of the list, rather than merging into what
// is stored.
template <class Record>
int32_t TStorageHub::SetInstrumentFieldList(const char* code, int limitKind, int scope, const MDL_Array<Record>* list)
{
    if (list == nullptr || list->count == 0 || list->items == nullptr || (scope != 0 && limitKind < 0))
        return MDL_INVALID_ARGUMENT;
    if (const int32_t checked = CheckOwnerCode(code, scope); checked != MDL_OK)
        return checked;
    // Every item is checked before the weights go, so a refusal keeps them.
    for (uint64_t i = 0; i < list->count; ++i)
    {
        // The first bad item ends the call, with its own code or the one fixed for the record
        // type.
        if (const int32_t checked = CheckFieldRecord(list->items[i]); checked != MDL_OK)
            return TWeightFields<Record>::listRefusal == MDL_OK ? checked : TWeightFields<Record>::listRefusal;
    }
    TIniParser::TSectionIt section;
    // Runs before the old weights are removed, so a refusal over the section leaves them alone
    // too.
    if (const int32_t found = WeightSection(code, limitKind, scope, ewsCreate, section); found != MDL_OK)
        return found;
    // With the old weights gone, fields the record lacks fall back to the starting values:
    // restrictions of 10 and 20 give 1, 1, 10, 20, -1, whatever coefficients were stored before.
    // The removed global section is made again by the first SetInstrumentFields below; the
    // iterator held here must not be used after this.
    if (scope == 0)
        m_parser->RemoveIniSection(section);
    else
        erase_if(section->second, [](const auto& entry) { return IsCoefKey(entry.first); });
    // Every listed security gets the given fields and the others' values
    // for fields not set; none can be refused now.
    for (uint64_t i = 0; i < list->count; ++i)
        SetInstrumentFields(code, limitKind, scope, &list->items[i]);
    TemplatesEdited();
    return MDL_OK;
}

int32_t TStorageHub::SetInstrumentCoefficients(const char* code, int limitKind, int scope,
                                               const MDL_SecWithCoeffs* coeffs)
{
    // The pointer's type selects the record, so this call writes places 0 and 1 and keeps the
    // others.
    return SetInstrumentFields(code, limitKind, scope, coeffs);
}

// Defines five methods for a record type: the single setters for the global and client scopes and
// the list setters for all three. The single setters for margin templates are written out below,
// because one of them treats the limit kind differently.
#define HUB_WEIGHT_FIELD_SETTERS(field, Record, list)                                                                  \
    int32_t TStorageHub::SetInstrument##field##ToGlobalSecurityWeight(const Record* record)                            \
    {                                                                                                                  \
        return SetInstrumentFields(nullptr, 0, 0, record);                                                             \
    }                                                                                                                  \
    int32_t TStorageHub::SetInstrument##field##ToClientSettingsSecurityWeight(const char* client, int limitKind,       \
                                                                              const Record* record)                    \
    {                                                                                                                  \
        return SetInstrumentFields(client, limitKind, 1, record);                                                      \
    }                                                                                                                  \
    int32_t TStorageHub::SetInstrumentListWith##list##ToGlobalSecurityWeight(const MDL_Array<Record>* items)           \
    {                                                                                                                  \
        return SetInstrumentFieldList(nullptr, 0, 0, items);                                                           \
    }                                                                                                                  \
    int32_t TStorageHub::SetInstrumentListWith##list##ToMarginTemplateSecurityWeight(const char* name, int limitKind,  \
                                                                                     const MDL_Array<Record>* items)   \
    {                                                                                                                  \
        return SetInstrumentFieldList(name, limitKind, 2, items);                                                      \
    }                                                                                                                  \
    int32_t TStorageHub::SetInstrumentListWith##list##ToClientSettingsSecurityWeight(                                  \
        const char* client, int limitKind, const MDL_Array<Record>* items)                                             \
    {                                                                                                                  \
        return SetInstrumentFieldList(client, limitKind, 1, items);                                                    \
    }
HUB_WEIGHT_FIELD_SETTERS(Coefficients, MDL_SecWithCoeffs, Coefficients)
HUB_WEIGHT_FIELD_SETTERS(PositionRestriction, MDL_SecWithRestrictions, PositionRestriction)
HUB_WEIGHT_FIELD_SETTERS(RepoDiscountRestriction, MDL_SecWithVariance, RepoDiscountRestriction)
#undef HUB_WEIGHT_FIELD_SETTERS

int32_t TStorageHub::SetInstrumentCoefficientsToMarginTemplateSecurityWeight(const char* name, int limitKind,
                                                                             const MDL_SecWithCoeffs* coeffs)
{
    return SetInstrumentFields(name, limitKind, 2, coeffs);
}

int32_t TStorageHub::SetInstrumentPositionRestrictionToMarginTemplateSecurityWeight(
    const char* name, int limitKind, const MDL_SecWithRestrictions* restrictions)
{
    return SetInstrumentFields(name, limitKind, 2, restrictions);
}

// This one call takes a limit kind below 0 for the template's main section.
int32_t TStorageHub::SetInstrumentRepoDiscountRestrictionToMarginTemplateSecurityWeight(
    const char* name, int limitKind, const MDL_SecWithVariance* variance)
{
    // Without the max, SetInstrumentFields would refuse a negative kind for a template; here -1
    // becomes 0 and a kind of 2 stays 2.
    return SetInstrumentFields(name, std::max(limitKind, 0), 2, variance);
}

// ---- Removers ----

int32_t TStorageHub::RemoveSecurityWeightForInstrument(const char* code, int limitKind, int scope, const char* security)
{
    // The security is only tested for being empty. A code that is too long or malformed simply
    // matches no key and is answered as not found.
    if (IsNullOrEmpty(security) || (scope != 0 && limitKind < 0))
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    if (const int32_t found = WeightSection(code, limitKind, scope, scope == 0 ? ewsRefuse : ewsMissing, section);
        found != MDL_OK)
        return found;
    const auto key = section->second.find(WeightKey(security, scope));
    if (key == section->second.end())
        return MDL_NOT_FOUND;
    // The section stays even when its last weight goes, in the global scope as well. As no section
    // is added or removed, WeightsEdited alone is enough.
    section->second.erase(key);
    WeightsEdited(code, scope);
    return MDL_OK;
}

int32_t TStorageHub::RemoveSecurityWeightForInstrumentFromGlobal(const char* security)
{
    return RemoveSecurityWeightForInstrument(nullptr, 0, 0, security);
}

int32_t TStorageHub::RemoveSecurityWeightForInstrumentFromMarginTemplate(const char* name, int limitKind,
                                                                         const char* security)
{
    return RemoveSecurityWeightForInstrument(name, limitKind, 2, security);
}

int32_t TStorageHub::RemoveSecurityWeightForInstrumentFromClientSettings(const char* client, int limitKind,
                                                                         const char* security)
{
    return RemoveSecurityWeightForInstrument(client, limitKind, 1, security);
}

// Removes the weights of a scope but keeps a client's or template's section. Repeating it for a
// client or template gives MDL_OK again, while a second global call finds no section and answers
// MDL_NOT_FOUND.
int32_t TStorageHub::RemoveAllSecurityWeight(const char* code, int limitKind, int scope)
{
    if (scope != 0 && limitKind < 0)
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    if (const int32_t found = WeightSection(code, limitKind, scope, scope == 0 ? ewsRefuse : ewsMissing, section);
        found != MDL_OK)
        return found;
    if (scope == 0)
    {
        // The iterator is dead from here on; the calls below look the section up by name.
        m_parser->RemoveIniSection(section);
        TemplatesEdited();
        // The global body's weights, and the records that fall back on
        // them, go with the section.
        WeightsEdited(code, scope);
        return MDL_OK;
    }
    // Only keys with the suffix go, since the section's other margin settings have to stay.
    erase_if(section->second, [](const auto& entry) { return IsCoefKey(entry.first); });
    WeightsEdited(code, scope);
    return MDL_OK;
}

int32_t TStorageHub::RemoveAllSecurityWeightFromGlobal()
{
    return RemoveAllSecurityWeight(nullptr, 0, 0);
}

int32_t TStorageHub::RemoveAllSecurityWeightFromMarginTemplate(const char* name, int limitKind)
{
    return RemoveAllSecurityWeight(name, limitKind, 2);
}

int32_t TStorageHub::RemoveAllSecurityWeightFromClientSettings(const char* client, int limitKind)
{
    return RemoveAllSecurityWeight(client, limitKind, 1);
}
} // namespace DL
