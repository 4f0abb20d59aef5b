/*
 * Fills an open return in memory with invented keyword values, either up to a size in bytes or by
 * a fixed number of pieces. Pieces chooses the individual or the corporate generator by return
 * type and hands it one seeded Numbers, so that a run can be repeated. Pieces come as text that
 * FillStore puts into the store, except a corporation's statement items, which BusinessPieces
 * stores itself. FillReturn alternates adding with measuring by YearStreamSize, and saving is left
 * to the caller.
 */
#include "bench/full_return.h"

#include <fmt/format.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/store/linked_rows.h"
#include "kernel/store/positions.h"
#include "records/client/permanent_header.h"
#include "records/stream/keyword_writer.h"
#include "support/folders.h"
#include "support/kernel/values_text.h"

namespace korvan::bench {
namespace {

// Firm joins one of the 15 places with one of the 15 trades, which gives 225 names. Firm and Pick
// wrap their texts in single quotes, and no text in these tables contains one.
constexpr std::array kPlaces = {"Limestone", "Frontenac", "Cataraqui", "Harbour",    "Lakeshore",
                                "Rideau",    "Quinte",    "Sydenham",  "Portsmouth", "Amherst",
                                "Napanee",   "Gananoque", "Bath",      "Odessa",     "Verona"};
constexpr std::array kTrades = {"Marine Works", "Dental Clinic", "Savings",  "Logistics",  "Bakery",
                                "Hardware",     "Printing",      "Foods",    "Consulting", "Transit",
                                "Credit Union", "Pharmacy",      "Builders", "Outfitters", "Dairy"};
constexpr std::array kCauses = {"Food Bank",      "Literacy Council", "Trail Fund",      "Hospice",
                                "Animal Shelter", "Youth Choir",      "Library Friends", "Rowing Club"};
constexpr std::array kRemarks = {"Slip received by mail; amounts agree with the summary of the employer.",
                                 "Client to bring the receipt for the second payment.",
                                 "Amended slip replaces the original issued in February.",
                                 "Confirmed by telephone with the payroll office of the payer.",
                                 "Carry the unused amount to next year.",
                                 "Spouse claims the remaining expenses."};

// The same numbers on every run, and no two values alike.
class Numbers {
public:
    // The multiplier puts neighbouring seeds far apart: with a 32-bit unsigned, seed 1 starts at
    // 2654435762 and seed 2 at 1013904227.
    explicit Numbers(unsigned seed) : state_(seed * 2654435761U + 1) {}

    // Gives 0 to below - 1, so below must not be 0. Overflow of the unsigned state wraps and is
    // part of the generator.
    unsigned Next(unsigned below) {
        state_ = state_ * 1103515245U + 12345U;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped.
        return (state_ >> 8) % below;
    }
    // The low bound is included and the high one is not: Amount(100, 900) runs from 100.00 to
    // 899.99. The bounds must differ, or Next would divide by zero.
    std::string Amount(unsigned low, unsigned high) {
        return fmt::format("{}.{:02}", low + Next(high - low), Next(100));
    }
    std::string Firm() {
        return fmt::format("'{} {}'", kPlaces[Next(kPlaces.size())], kTrades[Next(kTrades.size())]);
    }
    // The day stops at 28 so that it exists in every month.
    std::string Date(int year) { return fmt::format("{:02}-{:02}-{}", 1 + Next(28), 1 + Next(12), year); }
    template <typename Texts>
    std::string Pick(const Texts& texts) {
        return fmt::format("'{}'", texts[Next(texts.size())]);
    }

private:
    unsigned state_;
};

// One slip, receipt or note of an individual, in the notation of values_text.h.
std::string IndividualPiece(int piece, Numbers& n) {
    switch (piece % 6) {
    case 0:  // T4: employment income with its deductions
        return fmt::format(
            "15079={}:{} 12469=6 13908={} 13099={} 13134={} 13097={} 13909={} 13884={} 17321={}",
            n.Amount(18000, 90000), n.Firm(), n.Amount(900, 3800), n.Amount(300, 1050), n.Amount(2000, 20000),
            n.Amount(18000, 63000), n.Amount(18000, 68000), n.Amount(100, 900), n.Amount(0, 9000));
    case 1:  // T5: investment income
        return fmt::format("12461=2 12458={} 13361=6 17322={} 14903={} 14904={} 14905={}", n.Firm(),
                           n.Amount(5, 2500), n.Amount(10, 4000), n.Amount(14, 5500), n.Amount(2, 800));
    case 2:  // T4A: other income, with a box of other information
        return fmt::format("12461=7 12458={} 13183={} 12432={}:{}", n.Firm(), n.Amount(50, 3000),
                           n.Amount(100, 12000), 20 + n.Next(40));
    case 3: return fmt::format("17325={}:{}", n.Amount(20, 1500), n.Pick(kCauses));
    case 4:
        return fmt::format("17327={} 17328='{} {}' 17329={}", 1 + n.Next(3), n.Date(2025),
                           kTrades[n.Next(kTrades.size())], n.Amount(15, 2400));
    default: return fmt::format("14400={}", n.Pick(kRemarks));
    }
}

// The codes of the GIFI list that are not headings, from the catalogue's source.
std::vector<int> GifiCodes(int low, int high) {
    std::ifstream list(test::SourceFolder() / "data" / "lists" / "business" / "gifi.txt");
    std::vector<int> codes;
    bool inT2 = false;
    for (std::string line; std::getline(list, line);) {
        // Every header sets the flag anew, so the header of the next list ends the T2 list.
        if (line.starts_with("list "))
            inT2 = line.starts_with("list gifi 236 t2");
        int code = 0;
        if (inT2 && line.find("heading") == std::string::npos &&
            std::sscanf(line.c_str(), " %d |", &code) == 1 && code >= low && code <= high)
            codes.push_back(code);
    }
    return codes;
}

// One statement item, capital cost class, related party or investment of a corporation.
class BusinessPieces {
public:
    explicit BusinessPieces(KWT& store, Side side)
        : store_(store), side_(side), balance_(GifiCodes(1000, 3999)), income_(GifiCodes(8000, 9999)) {}

    // Empty when the piece went straight into the store.
    std::string Piece(int piece, Numbers& n) {
        // Of eight pieces in a row, three come back as text and five are statement items:
        // remainders 4 and 6 are of kind 1, and 3, 5 and 7 of kind 3.
        switch (piece % 8) {
        case 0:
            return fmt::format("21050={} 21080={} 21110={} 21130={}", 1 + n.Next(50), n.Amount(1000, 90000),
                               n.Amount(500, 40000), n.Date(2025));
        case 1:
            return fmt::format("25100={} 22880={} 21700={}", 1 + n.Next(3), n.Firm(),
                               100000000 + n.Next(899999999));
        case 2:
            return fmt::format("20890={} 22145={} 22140={}:{} 22160={}", 1 + n.Next(5), n.Firm(),
                               n.Amount(100, 9000), 1 + n.Next(5), n.Amount(1000, 50000));
        default: AddStatementItem(piece % 2 == 0 ? 1 : 3, n); return {};
        }
    }

private:
    // Under the first statement of that kind, with a code it does not have yet.
    void AddStatementItem(int kind, Numbers& n) {
        std::vector<int>& codes = kind == 1 ? balance_ : income_;
        std::size_t& next = kind == 1 ? nextBalance_ : nextIncome_;
        // When the codes run out, Pieces still counts the piece, and the return keeps growing
        // through the three kinds of text.
        if (next >= codes.size())
            return;
        const int code = codes[next++];
        const KeywordDictionary& dictionary = store_.dictionary();
        const int statement = *dictionary.FindKeywordIndex(26903);
        const int item = *dictionary.FindKeywordIndex(26904);
        int link = 0;
        for (const KwDataItem& value : store_.list(statement, side_))
            if (value.value == std::to_string(kind) && value.linkId != 0) {
                link = value.linkId;
                break;
            }
        if (link == 0) {
            // The doubled braces are literal ones to fmt: kind 1, amount 250.40 and code 1001 give
            // 26903=1{26904=250.40:1001}.
            test::FillStore(store_, fmt::format("26903={}{{26904={}:{}}}", kind, n.Amount(100, 90000), code),
                            side_);
            return;
        }
        // The position of the link's first row supplies the occurrence; the keyword and the line
        // are then replaced by those of the new item.
        tagKwDataIdx_s at = *GetKwLinkFirstRow(store_, link);
        at.kwIndex = item;
        at.line = GetMaxSubIndex(store_, item, at.occurrence, Only(side_)) + 1;
        const std::string amount = n.Amount(100, 90000);
        const std::string codeText = std::to_string(code);
        if (!store_.InsertKwDataItem(at, {.value = amount, .secondText = codeText}, side_))
            throw std::runtime_error("the store refused a statement item");
    }

    KWT& store_;
    Side side_;
    std::vector<int> balance_;
    std::vector<int> income_;
    std::size_t nextBalance_ = 0;
    std::size_t nextIncome_ = 0;
};

class Pieces {
public:
    Pieces(TaxReturn& taxReturn, Side side, unsigned seed)
        : store_(taxReturn.store),
          side_(side),
          business_(taxReturn.returnType() == ReturnType::T2),
          numbers_(seed),
          businessPieces_(store_, side) {}

    void Add(int count) {
        // The member count_ runs on between calls. FillReturn ends by adding single pieces, and a
        // count that began at 0 each time would make them all the same kind.
        for (int i = 0; i < count; ++i, ++count_) {
            const std::string text =
                business_ ? businessPieces_.Piece(count_, numbers_) : IndividualPiece(count_, numbers_);
            if (!text.empty())
                test::FillStore(store_, text, side_);
        }
    }
    int count() const { return count_; }

private:
    KWT& store_;
    Side side_;
    bool business_;
    Numbers numbers_;
    BusinessPieces businessPieces_;
    int count_ = 0;
};

}  // namespace

std::size_t YearStreamSize(TaxReturn& taxReturn) {
    KeywordStream stream;
    KeywordWriter writer(taxReturn, stream);
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    // Steps from group to group: after a range that ends at 123 the next index is 124, so no group
    // is written twice. Groups stored outside the year stream are left out of the size.
    for (int index = dictionary.firstOwnIndex(); index < dictionary.size();
         index = dictionary.GetKeywordGroupRange(index).last + 1)
        if (WhereStored(taxReturn, index) == StoredIn::YearStream)
            writer.WriteKeywordRecords(index);
    return stream.size();
}

int FillReturn(TaxReturn& taxReturn, std::size_t bytes) {
    Pieces pieces(taxReturn, Side::Current, 1);
    // Measuring costs as much as writing the record, so it is done after every few pieces until the end
    // nears.
    for (std::size_t size = YearStreamSize(taxReturn); size < bytes; size = YearStreamSize(taxReturn)) {
        // With a target of 30,000, sizes up to 26,999 get eight pieces at a time and larger ones
        // get one, which keeps the overshoot small. A target of 3,000 is filled singly from the
        // start. Adding 3,000 to the size, instead of taking it from the target, avoids unsigned
        // wraparound for small targets.
        pieces.Add(size + 3000 < bytes ? 8 : 1);
        // Ends the loop when pieces no longer add to the year stream, as the size would then never
        // reach the target.
        if (pieces.count() > 20'000)
            throw std::runtime_error("the return does not grow");
    }
    return pieces.count();
}

// Seed 2 gives other values than the seed 1 of FillReturn, while the kinds come in the same order
// because the count starts at 0 again.
void FillComparison(TaxReturn& taxReturn, int count) {
    Pieces(taxReturn, Side::Comparison, 2).Add(count);
}

}  // namespace korvan::bench
