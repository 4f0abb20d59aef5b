// Business numbers, Quebec identification and enterprise numbers, and trust accounts. A number that is
// typed without its account is completed with the keyword's own program and the reference 0001.
#include "editor/rules/ruling.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/masks.h"
#include "kernel/text/strings.h"

namespace korvan::entry_rules {
namespace {

constexpr int kInvalidNumber = 99;
constexpr int kBadCheckDigit = 474;
constexpr int kBadQuebecCheckDigit = 1120;
constexpr int kExpectedForm = 473;
constexpr const char* kFirstReference = "0001";
// Passes the check digit test itself: doubling every second digit gives 1 + 4 + 3 + 8 + 5 + 3 + 7
// + 7 + 2 = 40, a multiple of ten.
constexpr const char* kNineDigits = "123456782";
constexpr const char* kTenDigits = "1234567890";
constexpr const char* kTrustSample = "T11-1111-11";

// Where the two letters of the program stand.
constexpr std::size_t kFederalProgram = 9;
// The two positions differ by the blank that follows the ten digits: 1234567890IC0001 against
// 1234567890 IC 0001.
constexpr std::size_t kCompactProgram = 10;
constexpr std::size_t kSpacedProgram = 11;

bool HasNoDigitsAt(std::string_view text, std::size_t at) {
    // The length is tested first, so that both positions exist. Anything but a digit counts here,
    // not just letters.
    return text.size() >= at + 2 && !IsDigit(text[at]) && !IsDigit(text[at + 1]);
}

// A mask takes any letter for a letter, so this is all that enforces the program.
std::string WithProgram(std::string text, std::size_t at, std::string_view program) {
    // A text that is too short, or has a digit in either place, comes back unchanged. An empty
    // program would delete the two characters, which is why ProgramAccount and SpacedQuebecNumber
    // deal with an empty one before they get here.
    return HasNoDigitsAt(text, at) ? text.replace(at, 2, program) : text;
}

// For a program that follows the digits directly. Whatever letters were typed give way to it.
std::string Completed(std::string text, std::size_t at, const std::string& program) {
    // With RC at position 9, "123456782" and "123456782XX" both become "123456782RC0001". Any
    // other length is returned as typed and left to the mask.
    if (text.size() == at)
        return text + program + kFirstReference;
    if (text.size() == at + 2 && HasNoDigitsAt(text, at))
        return WithProgram(text, at, program) + kFirstReference;
    return text;
}

// Business numbers.

bool IsBusinessNumber(std::string_view text) {
    // Looks at the first nine characters only, so the program and reference behind them have to be
    // judged by the caller.
    return CheckSin(Substring(text, 0, 9)) && !text.starts_with('0');
}

bool IsNotRegisteredOrPending(std::string_view text) {
    return EqualsIgnoringCase(text, "NR") || EqualsIgnoringCase(text, "PE");
}

std::string AccountSample(const std::string& program) {
    return kNineDigits + program + kFirstReference;
}

std::string CompletedAccount(const std::string& text, const std::string& program) {
    // Completes bare digits, or digits followed by the keyword's own program in either case. Under
    // RP, "123456782rp" becomes "123456782RP0001", while "123456782RT" stays short.
    const bool endsEarly = text.size() == kFederalProgram || EqualsIgnoringCase(Substring(text, 9), program);
    return endsEarly ? Completed(text, kFederalProgram, program) : text;
}

std::string InOwnProgram(const std::string& text, const std::string& program) {
    const std::string account = CompletedAccount(text, program);
    // Goes further than CompletedAccount: once something follows the two letters, they are
    // overwritten. Under RP, "123456782RT0001" becomes "123456782RP0001". A text of just eleven
    // characters with other letters is still left alone, and so does not fit the sample.
    return account.size() > kFederalProgram + 2 ? WithProgram(account, kFederalProgram, program) : account;
}

// The program that a keyword's accounts belong to. An empty one means that the number is the nine
// digits alone.
struct KeywordProgram {
    Numbers keywords;
    When when;
    const char* program;
};

const KeywordProgram kPrograms[] = {
    {{28449, 22800, 28956}, {}, "RZ"},
    {{21109, 27417, 27023, 29001, 29013}, {kT2}, "RZ"},
    {{29440, 12478, kw::BusinessNumber, 27303, 31165, 29353, 29001, 31354, 29422, 29013}, {kT5013}, "RZ"},
    {{27023}, {kT5013, 2022}, "RZ"},
    {{31165, 31354}, {kT3}, "RZ"},
    {{28772}, {kT2}, "RC"},
    {{30959}, {kT3}, "RT"},
    {{31103}, {kT3, 2019}, "TQ"},
    {{31068, 31072}, {kT3, 2019}, ""},
};

std::string KeywordsProgram(const TypedEntry& e) {
    // A row with an empty program is still a row. Only a keyword without any row gets the default,
    // which is RR for a T2 return with a value in ShortFormFiler, where the year fits, and RC
    // otherwise.
    if (const KeywordProgram* row = e.rowOf(kPrograms))
        return row->program;
    return e.meets({kT2, 2009}) && e.values(kw::ShortFormFiler).hasValue() ? "RR" : "RC";
}

// Under some owners an account may belong to any program.
std::string TypedProgram(const TypedEntry& e, std::string program) {
    // The typed letters count only for these three keywords, under one of these four owners, from
    // 2014 on. None of the three has a row in kPrograms, so the program passed in is RC or RR and
    // has a last letter to replace.
    if (e.before(2014) || !e.is(28070, 28545, 29003) ||
        !IsOneOf(e.ownerKeyword(), 28544, 28082, 29001, 28069))
        return program;
    if (EqualsIgnoringCase(Substring(e.text, kFederalProgram, 2), "SL"))
        return "SL";
    const char second = ToUpper(CharAt(e.text, kFederalProgram + 1));
    // Only the second letter is taken over, and the first remains that of the usual program: with
    // RC, both "RP" and "XP" give RP. A letter outside the list leaves the usual program in force.
    if (std::string_view("TADEGMNPRZ").find(second) != std::string_view::npos)
        program.back() = second;
    return program;
}

Ruling ProgramAccount(const TypedEntry& e) {
    const bool anyProgram = e.is(30042, 31388, 31394, 31397, 31408, 31457);
    const bool mustBeRegistered = anyProgram || e.is(25717, 28999, 29001, 29011, 29013, 29353, 29420, 29422,
                                                     31068, 31072, 31161, 31165, 31352, 31354);
    // Has to come before the number test, which NR and PE would fail. For the keywords that must
    // be registered they are treated as a number and fail there.
    if (!mustBeRegistered && IsNotRegisteredOrPending(e.text))
        return Write(ToUpper(e.text));

    // Both are kept, because the message further down goes by the usual program, even where the
    // typed letters have changed the one that is enforced.
    const std::string usual = KeywordsProgram(e);
    const std::string program = TypedProgram(e, usual);
    const std::string sample = program.empty() ? kNineDigits : AccountSample(program);
    // A bad number is refused from 2002 on. For earlier years it may be kept, and the sample is
    // offered only for 2000 and 2001.
    if (!IsBusinessNumber(e.text)) {
        if (e.from(2002))
            return Refuse(kBadCheckDigit);
        return RefuseIf(!e.Keeps(kBadCheckDigit, e.from(2000) ? sample : ""), 1109);
    }
    // Before 2000 a valid number is enough, and its program is not looked at.
    if (e.before(2000))
        return Accept();

    const int message = usual == "RZ" ? 1002 : anyProgram ? 115 : 1108;
    // From 2021 the keywords open to any program keep the letters that were typed. With RC as the
    // usual program, "123456782RT0001" under 30042 stays as it is for 2021 but becomes
    // "123456782RC0001" for 2020.
    const std::string account = program.empty()              ? e.text
                                : anyProgram && e.from(2021) ? CompletedAccount(e.text, program)
                                                             : InOwnProgram(e.text, program);
    // The form is demanded from 2002 on and merely expected for 2000 and 2001.
    return e.from(2002) ? Demand(message, sample, account) : Expect(message, sample, account);
}

Ruling PartnersAccount(const TypedEntry& e, int message, const std::string& program) {
    // A bad number only draws a warning here, unlike in the other accounts of this group.
    if (!IsBusinessNumber(e.text))
        return e.Warn(kBadCheckDigit, AccountSample(program));
    return Expect(message, AccountSample(program), InOwnProgram(e.text, program));
}

Ruling CharityAccount(const TypedEntry& e) {
    if (IsNotRegisteredOrPending(e.text))
        return Write(ToUpper(e.text));
    // The number is tested before handing over, so the milder warning of PartnersAccount is never
    // reached from here.
    return IsBusinessNumber(e.text) ? PartnersAccount(e, 1000, "RR") : Refuse(kBadCheckDigit);
}

Ruling PayrollAccount(const TypedEntry& e) {
    if (!IsBusinessNumber(e.text))
        return Refuse(kBadCheckDigit);
    // Stricter than InOwnProgram: any two letters after the nine digits give way, even at the end
    // of the text. "123456782XX" becomes "123456782RP0001".
    return Demand(267, AccountSample("RP"),
                  WithProgram(Completed(e.text, kFederalProgram, "RP"), kFederalProgram, "RP"));
}

Ruling AccountOfAnyProgram(const TypedEntry& e) {
    // The AA stands for any two letters, so the program is left open and only the form of the
    // account is expected.
    return IsBusinessNumber(e.text) ? Expect(AccountSample("AA")) : Refuse(kBadCheckDigit);
}

Ruling BusinessNumberAsTyped(const TypedEntry& e) {
    // A tenth digit would make this a number of another kind, so it is refused. What else follows
    // the nine digits is not examined, only put in capitals.
    const bool valid = IsBusinessNumber(e.text) && !IsDigit(CharAt(e.text, kFederalProgram));
    return valid ? Write(ToUpper(e.text)) : Refuse(kBadCheckDigit);
}

// Quebec identification numbers.

struct QuebecFile {
    // The two letters of the file, or empty where the number stands alone. The message belongs to
    // the code and travels with it.
    std::string code;
    int message;

    // The parentheses matter: they build a std::string first. Without them, kTenDigits + ' ' would
    // add a character to a pointer.
    std::string spacedSample() const { return kTenDigits + (' ' + code + ' ') + kFirstReference; }
};

bool IsQuebecNumber(std::string_view text) {
    // Ten zeros are turned away by name, whatever their check digit says.
    return TenDigitCheckDigitOk(Substring(text, 0, 10)) && !text.starts_with("0000000000");
}

std::string CompletedFile(const std::string& text, const std::string& code) {
    // "1234567890" becomes "1234567890 IC 0001", and "1234567890 IC" only receives the reference.
    // The code is compared by case, so callers pass the text in capitals.
    if (text.size() == 10)
        return text + ' ' + code + ' ' + kFirstReference;
    return Substring(text, kSpacedProgram) == code ? text + ' ' + kFirstReference : text;
}

QuebecFile FileOfKeyword(const TypedEntry& e) {
    // Only 23030 on a T2 return takes its file from the owner. The owner 28408 has to be asked
    // first, since its number carries no file at all and the later cases would give it one.
    const bool byOwner = e.isT2() && e.is(23030) && e.hasOwner();
    if (byOwner && e.ownerKeyword() == 28408)
        return {"", 1172};
    if ((byOwner && e.atOwner(28181)) || e.is(23114, 27211, 27341, 27772, 28594) ||
        (e.isT5013() && e.is(27444)))
        return {"SP", 1121};
    return e.is(28310) ? QuebecFile{"RS", 1163} : QuebecFile{"IC", 1119};
}

Ruling SpacedQuebecNumber(const TypedEntry& e) {
    const QuebecFile file = FileOfKeyword(e);
    const std::string sample = file.code.empty() ? kTenDigits : file.spacedSample();
    // In the strict cases the user is not given the choice to keep a number with a bad check
    // digit.
    const bool strict = e.is(27339) && (e.meets({kT2, 2016}) || e.meets({kT5013, 2017}));
    if (!IsQuebecNumber(e.text) && (strict || !e.Keeps(kBadQuebecCheckDigit, sample)))
        return Refuse(kBadQuebecCheckDigit);
    if (file.code.empty())
        return Expect(file.message, sample);

    const std::string number = CompletedFile(ToUpper(e.text), file.code);
    // The letters are replaced only when neither of them belongs to a known code. For an IC
    // keyword, "1234567890 XX 0001" is turned into IC, while "1234567890 SP 0001" keeps its SP.
    // The length ensures that both positions can be read.
    const bool unknownCode = number.size() >= 15 && !IsOneOf(number[kSpacedProgram], 'I', 'S') &&
                             !IsOneOf(number[kSpacedProgram + 1], 'C', 'P', 'R', 'S');
    return Expect(file.message, sample,
                  unknownCode ? WithProgram(number, kSpacedProgram, file.code) : number);
}

Ruling InOwnFile(const TypedEntry& e, const QuebecFile& file) {
    // Only a bad check digit is refused at this point. Any other finding is left to the comparison
    // with the sample.
    if (ValidateTenDigitNumber(e.text, file.code) == NumberCheck::BadCheckDigit)
        return Refuse(kBadQuebecCheckDigit);
    const std::string number = CompletedFile(ToUpper(e.text), file.code);
    // More than thirteen characters means that something follows the two letters, and then they
    // are overwritten: under IC, "1234567890 SP 0001" becomes "1234567890 IC 0001". "1234567890
    // SP" is left as it is and does not fit the sample.
    return Expect(file.message, file.spacedSample(),
                  number.size() > 13 ? WithProgram(number, kSpacedProgram, file.code) : number);
}

Ruling OldQuebecNumber(const TypedEntry& e) {
    // The sample follows the number of letters typed. In "1-ABC-1234-5" the first seven characters
    // hold three, which gives 9-XXX-9999-9. Seven characters are just enough for a digit, a hyphen
    // and five letters. With no letters, or more than five, the sample shows five.
    const auto letters = static_cast<std::size_t>(std::ranges::count_if(Substring(e.text, 0, 7), IsLetter));
    return Expect("9-" + std::string(letters == 0 || letters > 5 ? 5 : letters, 'X') + "-9999-9");
}

Ruling BusinessQuebecNumber(const TypedEntry& e) {
    if (e.before(2003))
        return OldQuebecNumber(e);
    if (!e.is(kw::ProvincialNumber)) {
        Ruling ruling = InOwnFile(e, {"IC", 1119});
        // Outside T2, and except for 27671, only the sample is handed on. The completed number and
        // its message are dropped, so the typed text itself is measured. A refusal passes through
        // untouched.
        const bool takenAsTyped = ruling.kind == Ruling::Kind::Expect && !e.isT2() && !e.is(27671);
        return takenAsTyped ? Expect(ruling.sample) : ruling;
    }
    const std::string_view prefix = Substring(e.text, 0, 2);
    // These beginnings are refused before the check digit is looked at.
    if (e.meets({kT2, 2017}) && IsOneOf(prefix, "11", "22", "33", "88"))
        return Refuse(997);
    Ruling ruling = InOwnFile(e, e.isT5013() ? QuebecFile{"SP", 1121} : QuebecFile{"IC", 1119});
    // Turns the expectation into a demand but keeps its message, sample and completed number. A
    // refusal stays what it is.
    if (ruling.kind == Ruling::Kind::Expect && (e.isT2() || e.from(2017)))
        ruling.kind = Ruling::Kind::Demand;
    return ruling;
}

Ruling CompactQuebecNumber(const TypedEntry& e, const QuebecFile& file) {
    if (!IsQuebecNumber(e.text))
        return Refuse(kBadQuebecCheckDigit);
    const std::string number = Completed(ToUpper(e.text), kCompactProgram, file.code);
    // Here one matching letter is enough to leave both alone: with RS, "1234567890RX0001" stays,
    // and "1234567890AB0001" becomes "1234567890RS0001". Letters at the very end have already been
    // replaced by Completed. Two characters of the code are read, so it must not be empty.
    const bool unlikeCode = CharAt(number, kCompactProgram) != file.code[0] &&
                            CharAt(number, kCompactProgram + 1) != file.code[1];
    return Expect(file.message, kTenDigits + file.code + kFirstReference,
                  unlikeCode ? WithProgram(number, kCompactProgram, file.code) : number);
}

Ruling CompactCorporationNumber(const TypedEntry& e) {
    const std::string sample = "1234567892IC0001";
    if (!IsQuebecNumber(e.text) && !e.Keeps(kBadQuebecCheckDigit, sample))
        return Refuse(kBadQuebecCheckDigit);
    // Written without blanks, unlike the numbers of message 1119.
    return Expect(kExpectedForm, sample,
                  WithProgram(Completed(e.text, kCompactProgram, "IC"), kCompactProgram, "IC"));
}

Ruling DemandQuebecNumber(const TypedEntry& e) {
    // Judges the first ten characters only. What follows them is accepted without a look.
    // ExpectQuebecNumber makes the same test but only warns.
    return RefuseIf(!IsQuebecNumber(e.text), kBadQuebecCheckDigit);
}

Ruling ExpectQuebecNumber(const TypedEntry& e) {
    return IsQuebecNumber(e.text) ? Accept() : e.Warn(kBadQuebecCheckDigit, kTenDigits);
}

Ruling EnterpriseNumber(const TypedEntry& e) {
    constexpr int kInvalid = 486;
    switch (CheckQuebecEnterpriseNumber(e.text, e.keyword, e.returnType(), e.taxYear())) {
    case EnterpriseNumberCheck::Valid: break;
    case EnterpriseNumberCheck::BadCheckDigit: return Refuse(1144);
    case EnterpriseNumberCheck::BadForm:
        // The message for a bad form depends on the return, and for T5013 on the keyword too:
        // 20031 has its own.
        return Refuse(e.isT1() ? kInvalid : e.isT5013() && e.is(20031) ? 1165 : 1143);
    case EnterpriseNumberCheck::BadPrefix: return Refuse(1145);
    // The one finding that a T2 return answers with a warning. Other returns refuse it.
    case EnterpriseNumberCheck::BadThirdDigit: return e.isT2() ? e.Warn(996, "114111111") : Refuse(kInvalid);
    }
    return Accept();
}

// Other provinces, and trusts.

Ruling NumberWithCheckDigit(const TypedEntry& e) {
    // The sample in the warning has ten digits when ten characters were typed, and nine otherwise.
    return CheckNumberCheckDigit(e.text)
               ? Accept()
               : e.Warn(kBadCheckDigit, e.text.size() == 10 ? kTenDigits : "123456789");
}

Ruling ProvincialNumber(const TypedEntry& e) {
    // The jurisdiction entered alongside the number selects the rule. One that is not listed, or a
    // year before its rule begins, lets any text pass.
    switch (e.here(kw::Jurisdiction).integer()) {
    case 2: return BusinessQuebecNumber(e);
    // From 2003 on, at most nine characters, all digits. Anything else only warns.
    case 9: return e.before(2003) || (IsAllDigits(e.text) && e.text.size() <= 9) ? Accept() : e.Warn(78);
    case 12: return e.from(2001) ? NumberWithCheckDigit(e) : Accept();
    default: return Accept();
    }
}

// The check digit is that of a social insurance number, with a 3 for the T.
Ruling TrustAccount(const TypedEntry& e) {
    const MaskMatch match = MatchMask(e.text, kTrustSample);
    // T12-3456-71 is checked as 312345671, whose sum is 3 + 2 + 2 + 6 + 4 + 1 + 6 + 5 + 1 = 30,
    // and so it passes. The T is tested apart because the mask takes any letter. Before 2021, or
    // when the text does not fit the mask, only the form is judged.
    if (e.before(2021) || !match || (match.text.starts_with('T') && CheckSin('3' + DigitsOf(match.text))))
        return Expect(kTrustSample);
    // A T with a bad check digit and a wrong first letter have separate messages. Both only warn
    // for two keywords on a T3 return and are refused elsewhere.
    const int message = match.text.starts_with('T') ? kInvalidNumber : 494;
    return e.isT3() && e.is(kw::TrustAccount, 31497) ? e.Warn(message, kTrustSample) : Refuse(message);
}

// Standing in an early row, it ends the search: 27417 on a T2 return is accepted up to 2021 and
// does not get as far as ProgramAccount further down.
Ruling NoRule(const TypedEntry&) {
    return Accept();
}

using E = const TypedEntry&;

// The first row that matches holds.
const FormatRule kRules[] = {
    {{27417, 27423}, {.types = kT2, .until = 2021}, NoRule},
    {{29440}, {.types = kT5013, .until = 2021}, NoRule},
    {{12478, 20030, 20400, 20600, 20705, 21109, 21700, 22146, 22201, 22800, 23116, 25717, 26195,
      26293, 26593, 26598, 27023, 27049, 27303, 27321, 27417, 27423, 27846, 28070, 28449, 28545,
      28749, 28772, 28954, 28956, 28999, 29001, 29003, 29011, 29013, 29125, 29198, 29201, 29224,
      29353, 29420, 29422, 29440, 29527, 29619, 30042, 30912, 30958, 30959, 31068, 31072, 31103,
      31161, 31165, 31352, 31354, 31388, 31394, 31397, 31408, 31457},
     {},
     ProgramAccount},
    {{15342}, {kT5013}, [](E e) { return PartnersAccount(e, 115, "RC"); }},
    {{29286}, {kT5013}, [](E e) { return PartnersAccount(e, 1003, "RZ"); }},
    {{27334}, {kT5013}, CharityAccount},
    {{31139}, {}, PayrollAccount},
    {{30143}, {.from = 2015}, AccountOfAnyProgram},
    {{27803}, {.from = 2015}, BusinessNumberAsTyped},

    {{27074}, {.until = 2010}, NoRule},
    {{23030}, {.types = kT2, .until = 2015}, NoRule},
    {{20601, 21701, 22860, 23030, 23114, 23115, 27074, 27145, 27211, 27339, 27341,
      27342, 27444, 27522, 27772, 28310, 28421, 28424, 28594, 29267, 29272, 29281},
     {},
     SpacedQuebecNumber},
    {{22874, 27671}, {}, BusinessQuebecNumber},
    {{30903},
     {},
     [](E e) {
         return InOwnFile(e, {"IC", 1119});
     }},
    {{30881, 30904},
     {},
     [](E e) {
         // The numbers without blanks share one function. The code and message given here are all
         // that sets these rows apart.
         return CompactQuebecNumber(e, {"RS", 1170});
     }},
    {{30905},
     {},
     [](E e) {
         return CompactQuebecNumber(e, {"TQ", 668});
     }},
    {{31438},
     {},
     [](E e) {
         return CompactQuebecNumber(e, {"RT", 649});
     }},
    {{30998}, {}, CompactCorporationNumber},
    {{31435}, {}, DemandQuebecNumber},
    {{14555, 15250}, {kT1, 2018}, DemandQuebecNumber},
    {{30703}, {kT3, 2015}, DemandQuebecNumber},
    {{30012, 30399}, {.from = 2017}, DemandQuebecNumber},
    {{30476}, {.types = kT3, .until = 2013}, NoRule},
    {{30012, 30219, 30399, 30476, 30545, 30703, 30774, 31381}, {.from = 2012}, ExpectQuebecNumber},
    {{14554, 14734, 20031, 20602, 21903, 22555, 26521, 27073, 27144, 27338,
      27570, 27670, 27771, 28433, 28493, 28592, 28593, 29208, 29266, 29280,
      30398, 30456, 30471, 30784, 30882, 30997, 31099, 31437, 31458, 31551},
     {},
     EnterpriseNumber},

    {{kw::ProvincialNumber}, {}, ProvincialNumber},
    {{21703, 23093, 26914}, {}, NumberWithCheckDigit},
    {{29000, 29012, 29352, 29421, 30011, 30887, 30911, 30917, 30931, 31164, 31353, 31382, 31389, 31399, 31409,
      31463, 31497},
     {},
     TrustAccount},
};

}  // namespace

// No value means that no row applies, which JudgeKeywordFormat turns into acceptance. The order of
// the rows carries meaning: 30012 from 2017 on meets DemandQuebecNumber first, and only the years
// from 2012 to 2016 get to the milder ExpectQuebecNumber.
std::optional<Ruling> JudgeIdentificationNumber(const TypedEntry& entry) {
    const FormatRule* rule = entry.rowOf(kRules);
    return rule ? std::optional(rule->judge(entry)) : std::nullopt;
}

}  // namespace korvan::entry_rules
