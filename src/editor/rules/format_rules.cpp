// The forms and limits of single keywords, other than the numbers of identification_rules.cpp.
#include "editor/rules/ruling.h"
#include "kernel/text/dates.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/masks.h"
#include "kernel/text/numbers.h"
#include "kernel/text/pattern.h"
#include "kernel/text/strings.h"

namespace korvan::entry_rules {
namespace {

// These are the numbers of messages that the rules below pass on, apart from kLargestSixDigits,
// which is itself a limit.
constexpr int kAboveRange = 37;
constexpr int kTooManyDigits = 127;
constexpr int kEightOrNineCharacters = 1158;
constexpr int kLargestSixDigits = 999'999;
constexpr Phrase kSixDigitsAtMost{"maximum of 6 digits", "maximum de 6 chiffres"};

// Letters, digits and these others; true for an empty text.
bool IsAlphanumeric(std::string_view text, std::string_view others = {}) {
    return std::ranges::all_of(
        text, [&](char c) { return IsLetterOrDigit(c) || others.find(c) != std::string_view::npos; });
}

// Refuses the empty text by its length alone, since IsAlphanumeric lets it through. What fits is
// stored in capitals, so "ab12cd34" with lengths {8, 9} becomes "AB12CD34".
Ruling CapitalsOfLength(const TypedEntry& e, Numbers lengths, int refusal) {
    const bool fits = IsAlphanumeric(e.text) && IsAmong(static_cast<int>(e.text.size()), lengths);
    return fits ? Write(ToUpper(e.text)) : Refuse(refusal);
}

// A text that fits is left as it was typed.
Ruling ExpectUnchanged(const TypedEntry& e, const char* sample) {
    return FitsMask(e.text, sample) ? Accept() : Expect(sample);
}

Ruling SalesTaxAccount(const TypedEntry& e) {
    // RT is only the default program. When the tenth and eleventh characters are both letters,
    // they take its place in the sample: "123456789rp0001" is held against 123456789RP0001. Both
    // must be letters, so that exactly two characters replace two and the sample keeps its
    // fifteen.
    std::string sample = "123456789RT0001";
    if (IsLetter(CharAt(e.text, 9)) && IsLetter(CharAt(e.text, 10)))
        sample.replace(9, 2, ToUpper(Substring(e.text, 9, 2)));
    return Expect(sample);
}

Ruling TrustAccountIfAny(const TypedEntry& e) {
    return EqualsIgnoringCase(e.text, "NA") ? Write("NA") : Expect("T11-1111-11");
}

Ruling SinIfAny(const TypedEntry& e) {
    // NA has to be caught before the number test, which it could not pass. It is stored in
    // capitals however it was typed.
    if (EqualsIgnoringCase(e.text, "NA"))
        return Write("NA");
    return CheckSin(e.text) && !e.text.starts_with('0') ? Expect("111-111-111") : Refuse(172);
}

Ruling Kw28338(const TypedEntry& e) {
    const std::string text = ToUpper(e.text);
    // From 2013 a text of ten digits is settled here by its check digit, and a bad one only warns.
    // Texts of another form go on to the tests below, which depend on the return and the year.
    if (e.from(2013) && FitsMask(text, "1234567890"))
        return TenDigitCheckDigitOk(text) ? Accept() : e.Warn(1120, "1234567890");
    if (e.meets({kT5013, 2015}) || e.meets({kT2, 2016}))
        return Expect("1234567890");
    if (!RegexMatch(text, R"([A-Z]{1,5}\s?[\d]{7}$)"))
        return Expect("AAAAA 1234567|1234567890");
    // The sample borrows the letters that were typed, so their count is free: "abc1234567" gives
    // the sample "ABC 1234567", with the blank between letters and digits.
    return Expect(std::string(text.begin(), std::ranges::find_if_not(text, IsLetter)) + " 1234567");
}

Ruling Kw21463(const TypedEntry& e) {
    if (e.before(2016))
        return Expect("1234567AA");
    // 2016 is the year of transition, in which four and nine characters both pass. Any mix of
    // letters and digits will do, such as 1A2B, and it is accepted without a mask.
    const bool longFormToo = e.taxYear() == 2016;
    if (IsAlphanumeric(e.text) && (e.text.size() == 4 || (longFormToo && e.text.size() == 9)))
        return Accept();
    return Expect(longFormToo ? "AAAA|AAAAAAAAA" : "AAAA");
}

Ruling NonResidentAccount(const TypedEntry& e) {
    if (e.from(2024)) {
        // The mask takes any letter for a letter, so the separate test of the beginning is what
        // enforces NR. The third letter stays free.
        const bool fits = FitsMask(e.text, "NRA123456") && StartsWithIgnoringCase(e.text, "NR");
        return fits ? Accept() : Refuse(kExpectedForm, "NRA123456");
    }
    if (e.from(2020) && e.text.size() == 15 && IsAlphanumeric(e.text))
        return Demand(782, "123456789AA1234");
    // Nine characters pass in all years before 2024. The length 15 only matters before 2020,
    // because from 2020 on such a text has already been answered by the demand above.
    return CapitalsOfLength(e, {9, 15}, 782);
}

Ruling QuebecSalesTaxNumber(const TypedEntry& e) {
    std::string number = e.text;
    // Puts TQ over whatever two characters stand after the ten digits, provided neither is a digit
    // and something follows them: "1234567890ab1234" becomes "1234567890TQ1234". A plain ten-digit
    // number is passed on as it is.
    if (number.size() >= 13 && !IsDigit(number[10]) && !IsDigit(number[11]))
        number.replace(10, 2, "TQ");
    return Demand(kExpectedForm, "1234567890|1234567890TQ1234", number);
}

Ruling Kw29074(const TypedEntry& e) {
    const char* sample = "123456789RP1234";
    // Another program is refused outright instead of being corrected to RP. The P is tested at
    // every length, the R only in a full fifteen characters: "123456789RT1234" fails on the T,
    // "123456789AP1234" on the A.
    const bool otherProgram =
        ToUpper(CharAt(e.text, 10)) != 'P' || (e.text.size() == 15 && ToUpper(e.text[9]) != 'R');
    return otherProgram ? Refuse(kExpectedForm, sample) : Demand(kExpectedForm, sample);
}

Ruling ThreeGroupsOfFive(const TypedEntry& e) {
    // Reduces both accepted spellings to fifteen bare characters and then puts the hyphens back:
    // "abcde-12345-fghij" and "abcde12345fghij" both become "ABCDE-12345-FGHIJ". Erasing and
    // inserting work from the right, because a change at position 5 would shift the later
    // position.
    std::string key = ToUpper(e.text);
    if (key.size() == 17 && key[5] == '-' && key[11] == '-')
        key.erase(11, 1).erase(5, 1);
    if (key.size() == 15 && IsAlphanumeric(key))
        return Write(key.insert(10, 1, '-').insert(5, 1, '-'));
    return Demand(kExpectedForm, "AAAAA-AAAAA-AAAAA");
}

Ruling NumberOfChosenType(const TypedEntry& e) {
    // The type chosen in 27326 decides the form. The types with a rule of their own return first,
    // and the others take their mask from GetIdNumberMask.
    const int type = e.here(27326).code();
    if (type == 5 && e.before(2009))
        return CapitalsOfLength(e, {9}, 81);
    if (IsOneOf(type, 12, 13, 14))
        return CapitalsOfLength(e, {8, 9}, kEightOrNineCharacters);
    // The test for an empty text is needed, since IsAlphanumeric is true for one.
    if (type == 8 && e.from(2024))
        return !e.text.empty() && IsAlphanumeric(e.text) ? Accept() : e.Warn(599);

    // Where there is no mask for the type, an empty one is passed on.
    const std::string mask = GetIdNumberMask(type, e.text, e.keyword, e.taxYear()).value_or("");
    const char first = ToUpper(CharAt(e.text, 0));
    const bool mayBeginWithDigit = !e.is(26746) || e.before(2016);
    // Type 1 begins with A or B. A digit is also taken, except for 26746 from 2016 on. The sample
    // in the warning is the mask with its first character replaced by A.
    if (type == 1 && !IsOneOf(first, 'A', 'B') && !(mayBeginWithDigit && IsDigit(first)))
        return e.Warn(e.is(26746) ? 121 : 80, 'A' + std::string(Substring(mask, 1)));
    return Expect(mask);
}

Ruling Kw28518(const TypedEntry& e) {
    // Eight zeros fit the mask and are caught by the second test. Either failure only warns.
    const bool fits = FitsMask(e.text, "12345678") && !e.text.starts_with("00000000");
    return fits ? Accept() : e.Warn(1196, "12345678");
}

Ruling NumberByOwner(const TypedEntry& e, int owner) {
    const Values choice = e.onOwnersLine(owner);
    // The rule holds only when the entry belongs to this owner and a choice has been made on the
    // owner's line. In other places the number is accepted unseen.
    if (e.ownerKeyword() != owner || !choice.hasValue())
        return Accept();
    if (choice.integer() != 7)
        return ExpectUnchanged(e, "AA9999");
    const char* sample = e.from(2018) ? "9099999999" : "9009999999";
    if (!FitsMask(e.text, sample))
        return Expect(sample);
    // A digit in a mask stands for any digit, so the beginning is tested apart from the form.
    // 9012345678 passes from 2018, where 90 is enough, but draws a warning for 2017, where 900 is
    // wanted.
    return e.text.starts_with(e.from(2018) ? "90" : "900") ? Accept() : e.Warn(kExpectedForm, sample);
}

Ruling EightDigitsWithCheck(const TypedEntry& e) {
    // Leading zeros may be left out: "1230" becomes "00001230", whose Luhn sum is 0 + 6 + 2 + 2 =
    // 10 and therefore valid. Eight zeros are let through by name. The padded form is stored even
    // when a number is kept despite its check digit.
    const std::string number = RightJustify(e.text, 8, '0');
    const bool valid = number == "00000000" || (number.size() == 8 && CheckLuhnDigits(number));
    return valid || e.Keeps(99) ? Write(number) : Refuse(99);
}

Ruling LetterAndSixDigits(const TypedEntry& e) {
    // The sixth and seventh characters are the last two digits, and they may not both be zero:
    // A123400 is refused before its form is looked at.
    return Substring(e.text, 5, 2) == "00" ? Refuse(1171) : Expect("A123456");
}

Ruling GroupIdentifier(const TypedEntry& e) {
    const std::string text = ToUpper(e.text);
    // Six characters, the first a G, with underscores allowed among the rest: "g12_45" is stored
    // as "G12_45".
    return text.size() == 6 && text.starts_with('G') && IsAlphanumeric(text, "_") ? Write(text) : Refuse(76);
}

// A host name with a top-level domain of two to four letters, and then any path.
bool IsWebAddress(std::string_view text) {
    // Tries each dot as the one before the top-level domain. The search begins at position 1, so
    // at least one character stands before the dot. With a further dot in the host name, the
    // supposed domain contains that dot and is not all letters, so the loop moves on to the next.
    for (std::size_t dot = text.find('.', 1); dot != std::string_view::npos; dot = text.find('.', dot + 1)) {
        const std::string_view rest = text.substr(dot + 1);
        // Without a slash, find returns npos and the whole rest is the domain.
        const std::string_view domain = rest.substr(0, rest.find('/'));
        if (IsAlphanumeric(text.substr(0, dot), ":/.-") && domain.size() >= 2 && domain.size() <= 4 &&
            std::ranges::all_of(domain, IsLetter) && IsAlphanumeric(rest, "/.-_!#%~{}^=?\xAB\xBB"))
            return true;
    }
    return false;
}

Ruling WebAddress(const TypedEntry& e) {
    return IsWebAddress(e.text) ? Accept() : Refuse(1189, e.kernel.dictionary().GetKeywordName(e.at.kwIndex));
}

Ruling TimeOfDay(const TypedEntry& e, const char* sample, int refusal) {
    const MaskMatch time = MatchMask(e.text, sample);
    // Stores the text that came out of the mask match, not the one typed, and only after it has
    // also passed as a time.
    return time && CheckTimeText(time.text) ? Write(time.text) : Refuse(refusal);
}

Ruling AdultsBirthDate(const TypedEntry& e) {
    const bool mustBeAdult = e.atOwner(14367).holds(3) && e.inThisLink(15084).holds(2);
    // Whoever turns eighteen by the last day of the tax year passes. For 2020 the bound is 31
    // December 2002, so a birth on 1 January 2003 is refused.
    return RefuseIf(mustBeAdult && DateTextToDayNumber(e.text) > DateToDayNumber(31, 12, e.taxYear() - 18),
                    439);
}

// Tells whether an amount equal to the limit still passes.
enum class Limit { Included, Excluded };

Ruling LimitedBy(const TypedEntry& e, int keyword, Limit end, int refusal) {
    const Values limit = e.inThisLink(keyword).filled();
    const int order = CompareAmounts(TextToDouble(e.text), limit.amount());
    // Without an owner or a filled limit nothing is refused. Against a limit of 100, an entry of
    // 100 passes when the limit is Included and is refused when it is Excluded.
    return RefuseIf(e.hasOwner() && limit && (end == Limit::Included ? order > 0 : order >= 0), refusal);
}

Ruling UsuallyAtMost(const TypedEntry& e, double maximum) {
    const double amount = TextToDouble(e.text);
    // The cent on either side lets zero and the maximum themselves pass. With a maximum of 1000,
    // an entry of 1000.01 does not lie below 1000.01 and goes on to the warning.
    if (AmountExceeds(amount, -0.01) && AmountExceeds(maximum + 0.01, amount))
        return Accept();
    const int decimals = IsOneOf(e.typed.activeType, DataType::Amount, DataType::Decimal) ? 2 : 0;
    const Messenger& messenger = e.kernel.messenger();
    const std::string warning = DescribeRange(e.kernel, kAboveRange, 0, maximum, decimals);
    // The question is put only while messages are shown. When they are not, nobody can accept the
    // amount, and it is withdrawn.
    const bool kept =
        e.messages == Messages::Shown && messenger.ShowInputWarning(0, warning) == WarningAnswer::Accepted;
    return kept ? Accept() : Withdrawn(kAboveRange);
}

Ruling Kw29647(const TypedEntry& e) {
    return TextToInt(e.text) > kLargestSixDigits
               ? Refuse(kExpectedForm, kSixDigitsAtMost.in(e.taxReturn().language()))
               : Accept();
}

Ruling UnusedSequenceNumber(const TypedEntry& e) {
    const bool used = e.own().filled().any([&](const KwDataItem& item) {
        // The occurrence being edited is left out, or retyping its own number would count as a
        // duplicate. The comparison is between integers, not texts.
        return item.occurrence != e.opened.occurrence && item.integer() == TextToInt(e.text);
    });
    return RefuseIf(used, e.is(28798) ? 773 : 774);
}

// A row for keywords that need nothing beyond a sample to be held against.
struct SampleRule {
    Numbers keywords;
    When when;
    const char* sample;
};

const SampleRule kSamples[] = {
    {{13628}, {.from = 2010}, "123456789"},
    {{14580}, {kT3}, "1234567890AB1234"},
    {{27007}, {}, "1234567"},
    {{27305}, {kT5013, 2014}, "QAF-99-12345"},
    {{27365}, {}, "123456789"},
    {{30519, 31070}, {}, "T11-1111-11"},
    {{30670}, {}, "RP1111"},
};

using E = const TypedEntry&;

// The first row that matches holds.
const FormatRule kValueFieldRules[] = {
    {{13616, 13617, 14763, 16378}, {.from = 2010}, SalesTaxAccount},
    {{27310, 27661, 28159, 28635, 28706, 28709, 28750, 28955}, {}, TrustAccountIfAny},
    {{30493}, {}, [](E) { return Demand(kExpectedForm, "AAA123456"); }},
    {{27320}, {}, [](E e) { return ExpectUnchanged(e, "A999999"); }},
    {{23050}, {}, SinIfAny},
    {{28338}, {}, Kw28338},
    {{21463}, {}, Kw21463},
    {{26079}, {}, NonResidentAccount},
    {{26585}, {}, QuebecSalesTaxNumber},
    {{29074}, {.from = 2024}, Kw29074},
    {{27858, 27868, 27955},
     {},
     [](E e) {
         return CapitalsOfLength(e, {8, 9}, kEightOrNineCharacters);
     }},
    {{15966}, {}, ThreeGroupsOfFive},
    {{26745, 26746, 26747}, {}, NumberOfChosenType},
    {{28518}, {}, Kw28518},
    {{28559}, {kBusiness, 2016}, [](E e) { return NumberByOwner(e, 26925); }},
    {{30376}, {kT3, 2018}, [](E e) { return NumberByOwner(e, 30313); }},
    {{13701, 13740, 14963}, {.from = 2010}, EightDigitsWithCheck},
    {{14908}, {kT1, 2016}, LetterAndSixDigits},
    {{28562, 28558}, {kT2, 2016}, LetterAndSixDigits},
    {{30800}, {kT3, 2017}, LetterAndSixDigits},
    {{28562, 28558, 29290}, {kT5013, 2017}, LetterAndSixDigits},
    {{15247, 15248}, {}, GroupIdentifier},
    {{106}, {.edition = 8}, [](E e) { return RefuseIf(!ConsistsOf(e.text, kDigits), 126); }},
    {{106}, {}, [](E e) { return RefuseIf(!IsAlphanumeric(e.text, "_"), 125); }},
    {{15857, 28570, 28938}, {}, WebAddress},
    {{16779, 28962, 31349}, {}, [](E e) { return TimeOfDay(e, "11:11:11", 221); }},
    {{28161, 28162, 28795, 28835, 28840, 28846}, {}, [](E e) { return TimeOfDay(e, "11:11", 192); }},
    {{15338}, {}, AdultsBirthDate},
    {{15772}, {}, [](E e) { return LimitedBy(e, 16153, Limit::Included, 786); }},
    {{15773}, {}, [](E e) { return LimitedBy(e, 15772, Limit::Excluded, 787); }},
    {{16154}, {}, [](E e) { return LimitedBy(e, 16153, Limit::Excluded, 788); }},
    {{12123}, {.from = 2021, .edition = 6}, [](E e) { return UsuallyAtMost(e, 1000); }},
    {{kw::UnionDues}, {.from = 2021, .edition = 6}, [](E e) { return UsuallyAtMost(e, 2000); }},
    {{29647}, {.from = 2024}, Kw29647},
    {{28798, 28799}, {}, UnusedSequenceNumber},
};

// The form is only looked at when the condition holds. Otherwise the text is accepted as it
// stands.
Ruling ManitobaNumberIf(bool wanted) {
    return wanted ? Expect("1234567MB") : Accept();
}

const FormatRule kThirdFieldRules[] = {
    {{27107, 27108, 27121, 27122},
     {.from = 2014},
     [](E e) { return RefuseIf(TextToInt(e.text) > kLargestSixDigits, kTooManyDigits); }},
    {{27408}, {}, [](E e) { return ManitobaNumberIf(e.codeHereIs(21609, 3, 5)); }},
    {{28627},
     {},
     [](E e) { return ManitobaNumberIf(e.ownerKeyword() == 27778 && e.atOwner(21609).code() == 5); }},
};

}  // namespace

// The third field has its own table and never reaches the others. For the rest, samples come
// before functions, and the identification numbers are asked last. A row counts only if its
// condition is met too: 13616 for 2009 matches none and is accepted. Narrower rows stand first, as
// with 106, where edition 8 demands digits before the general row can admit letters.
Ruling JudgeKeywordFormat(const TypedEntry& entry) {
    if (entry.onThirdField()) {
        const FormatRule* rule = entry.rowOf(kThirdFieldRules);
        return rule ? rule->judge(entry) : Accept();
    }
    if (const SampleRule* rule = entry.rowOf(kSamples))
        return Expect(rule->sample);
    if (const FormatRule* rule = entry.rowOf(kValueFieldRules))
        return rule->judge(entry);
    return JudgeIdentificationNumber(entry).value_or(Accept());
}

}  // namespace korvan::entry_rules
