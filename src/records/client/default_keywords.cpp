/*
 * Adds to a loaded return the keywords it lacks, by a routine for each return type. For a new
 * client the office's defaults go in first, and the blank rows follow. The order matters, because
 * a keyword that is already present is passed over: whichever call comes first decides the value.
 * Province codes are checked against the keyword's own list before they are used.
 */
#include "records/client/default_keywords.h"

#include <tuple>

#include "kernel/applicability/applicability.h"
#include "kernel/applicability/derived_keywords.h"
#include "kernel/catalogue/enumeration_table.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/numbers.h"
#include "platform/utility.h"

namespace korvan {
namespace {

void Default(TaxReturn& taxReturn, int keyword, std::string_view value) {
    taxReturn.store.AddKeywordValueIfAbsent(keyword, {value});
}

// Must follow any Default for the same keyword, since the blank row would otherwise take the place
// of the default.
void Show(TaxReturn& taxReturn, std::initializer_list<int> keywords) {
    for (const int keyword : keywords)
        Default(taxReturn, keyword, "");
}

bool Applies(const TaxReturn& taxReturn, int keyword) {
    return IsKwApplicable(taxReturn, taxReturn.address(keyword, 0), ShortForm::Lenient);
}

// The office's province for a new client. An office that has chosen none holds "01", a code that some lists
// lack and others read as another place: a code that is not the keyword's own is left for the preparer.
bool IsCodeOfList(const TaxReturn& taxReturn, int keyword, std::string_view code) {
    const EnumerationTable& lists = taxReturn.enumerations();
    const int index = taxReturn.address(keyword, 0).kwIndex;
    // A keyword without a positive index has no list to search, and so no code is accepted for it.
    // The code is compared as a number, which makes "05" and "5" the same.
    const EnumEntry* entry = index > 0 ? lists.FindEnumEntryOfKw(index, TextToInt(code)) : nullptr;
    return entry && lists.IsEnumEntryForYear(*entry);
}

// A code that fails the test still leaves the keyword in the return, but blank.
void DefaultProvince(TaxReturn& taxReturn, int keyword, std::string_view code) {
    Default(taxReturn, keyword, IsCodeOfList(taxReturn, keyword, code) ? code : "");
}

// The first jurisdiction of a business is the federal one, which must not appear twice.
void AddHomeProvince(TaxReturn& taxReturn) {
    const std::string& code = taxReturn.globals().defaultProvinceCode;
    const Values jurisdictions = taxReturn.values(kw::Jurisdiction);
    // Expects the caller to have put in the federal "1" first. An office code of "01" then reads
    // as 1, is found among the jurisdictions and adds nothing; another code of the list becomes
    // the second one, unless a second is there already.
    if (!jurisdictions.in(2) && !jurisdictions.holds(TextToInt(code)) &&
        IsCodeOfList(taxReturn, kw::Jurisdiction, code))
        std::ignore = taxReturn.store.InsertKwDataItem(taxReturn.address(kw::Jurisdiction, 2),
                                                       {.value = code, .origin = Origin::Loaded});
}

}  // namespace

void CreateDefaultKeywordsT1(TaxReturn& taxReturn) {
    const KernelGlobals& globals = taxReturn.globals();
    if (taxReturn.client.isNew) {
        Default(taxReturn, 1017, globals.defaultText1017);
        // The way through a number drops leading zeros: "05" is stored as "5". The other return
        // types pass the code on as it stands.
        DefaultProvince(taxReturn, 7001, std::to_string(TextToInt(globals.defaultProvinceCode)));
        Show(taxReturn, {kw::PostalCode});
    }
    // For a new client 1017 and 7001 are already there; the repetition serves the clients that
    // were saved without them.
    Show(taxReturn, {1016, 1017, 7001, kw::Telephone});
}

// The identifier is made only when 12833 has no value, so a client that has one keeps it from load
// to load.
void FinishClientLoadT1(TaxReturn& taxReturn, UtilityLibrary& utility) {
    UpdateKeyword13413(taxReturn);
    const KernelGlobals& globals = taxReturn.globals();
    if ((globals.customEdition2 || globals.customEdition6) && !taxReturn.values(12833))
        Default(taxReturn, 12833, utility.NewGuid());
}

void CreateDefaultKeywordsT2(TaxReturn& taxReturn, bool shortForm) {
    const KernelGlobals& globals = taxReturn.globals();
    // Given to saved clients too, and ahead of the block below because AddHomeProvince builds on
    // it.
    Default(taxReturn, kw::Jurisdiction, "1");
    if (taxReturn.client.isNew) {
        if (shortForm) {
            Show(taxReturn, {27640});
            Default(taxReturn, 27424, "2");
        } else {
            Default(taxReturn, 20080, globals.defaultCode804);
            Show(taxReturn, {21805});
        }
        Default(taxReturn, 20170, "1");
        DefaultProvince(taxReturn, 20200, globals.defaultProvinceCode);
        AddHomeProvince(taxReturn);
    }
    Show(taxReturn, {kw::YearEnd, kw::BusinessNumber, 20290, 20530, 20500});
    for (const int keyword : {22050, 23312})
        if (Applies(taxReturn, keyword))
            Show(taxReturn, {keyword});
    // Comes last, so that the derived keywords are worked out with the defaults in place.
    UpdateT2DerivedKeywords(taxReturn);
}

void CreateDefaultKeywordsT3(TaxReturn& taxReturn) {
    constexpr int kQuebec = 2;
    constexpr int kFederal = 1;  // a jurisdiction, but no place where a trust resides
    const KernelGlobals& globals = taxReturn.globals();
    if (taxReturn.client.isNew) {
        Default(taxReturn, 30039, globals.defaultCode804);
        // The office code "01" reads as 1 and is passed over, and the province stays blank for the
        // preparer.
        if (TextToInt(globals.defaultProvinceCode) != kFederal)
            DefaultProvince(taxReturn, kw::TrustProvince, globals.defaultProvinceCode);
        // The setting is a single character without a terminator, hence the explicit length of 1.
        Default(taxReturn, kw::ClientLanguage, {&globals.defaultCode844, 1});
    }
    Show(taxReturn,
         {kw::LastName, kw::TrustYearEnd, kw::ClientLanguage, 30045, kw::TrustProvince, 30039, 30011});

    const bool required = taxReturn.dictionary()[taxReturn.address(30012).kwIndex].requiredLevel != 0;
    // An office code of 2 shows the row even where the keyword is not required or does not apply.
    if ((required && Applies(taxReturn, 30012)) || TextToInt(globals.defaultProvinceCode) == kQuebec)
        Show(taxReturn, {30012});
}

void CreateDefaultKeywordsT5013(TaxReturn& taxReturn) {
    const KernelGlobals& globals = taxReturn.globals();
    if (taxReturn.client.isNew) {
        Show(taxReturn, {kw::LastName});
        Default(taxReturn, kw::ClientLanguage, {&globals.defaultCode844, 1});
        Default(taxReturn, 27304, globals.defaultCode804);
        // Only a new client gets the federal jurisdiction here, and it must precede
        // AddHomeProvince.
        Default(taxReturn, kw::Jurisdiction, "1");
        AddHomeProvince(taxReturn);
    }
    Show(taxReturn, {kw::YearEnd, 20500, 20170, 27311, 25100, 22050, 23312, 20890, 21805});
}

}  // namespace korvan
