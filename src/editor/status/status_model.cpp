/*
 * Holds the state of the status dialog between reading a return's records and writing them back.
 * The records are read first, then the progress keywords or an open return fill in steps, and last
 * the fixed fields add ticks and the choices still missing; that order matters because earlier
 * values win. The dialog edits the model through setters that recheck what is enabled or offered.
 * Saving first gathers everything in a PendingWrite, and Stage then writes the records and the
 * locks. The year word, summary word, nibbles and keyword stream are shared by all these steps.
 */
#include "editor/status/status_model.h"

#include <fmt/format.h>

#include <map>

#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/values.h"
#include "kernel/text/dates.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/flat.h"
#include "platform/utility.h"
#include "records/stream/keyword_writer.h"

namespace korvan {
namespace {

constexpr int kProgressKeyword = 12502;
constexpr int kProgressNote = 12346;
constexpr int kFederalEfileKeyword = 12594;
constexpr int kQuebecEfileKeyword = 12947;
constexpr int kDeleteTagsAccess = 1024;
constexpr std::size_t kLongestProgressText = 29;

// The steps that a progress keyword may name.
constexpr int kProgressSteps[] = {1,  2,  3,  4,  5,  8,  9,  10, 11, 12, 13, 15, 16, 18,
                                  19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 36, 37};

// A step without a word, such as 25, has no status bit; its tick can come only from a keyword and
// goes back only into one.
struct ItemSpec {
    int number;
    StatusWordOf word = StatusWordOf::None;
    int bit = 0;
    bool hasNote = false;
};

using enum StatusWordOf;

// The steps that have a line in the dialog.
constexpr ItemSpec kShownItems[] = {
    {1, Year, 2, true},
    {2, Year, 7, true},
    {3, Year, 14},
    {4, Year, 17},
    {5, Year, 18},
    {9, Year, 19},
    {10, Year, 20},
    {11, Year, 21},
    {12, Year, 22},
    {13, Year, 23, true},
    {18, Year, 12, true},
    {19, Year, 15},
    {25},
    {27},
    {29},
    {31, Year, 16},
    {36, Summary, 8},
    {37, Summary, 9},
    {100},
    {101},
};

// Items 2 and 18 have their own rules; these take a destination with them.
constexpr int kApprovalItem = 2;
constexpr int kReviewedItem = 18;
// Ticking the item in Tick also moves the destination to Printed, where the list offers that.
constexpr std::pair<int, int> kPrintedItems[] = {{3, 0}, {19, 1}};  // item, destination
// Only set by the keyword, or with a date or note, do these go back into it.
constexpr int kItemsKeptByBits[] = {1, 2, 3, 19, 36, 37};

constexpr int kFederalDestination = 0;
constexpr int kQuebecDestination = 1;
constexpr int kLetterDestination = 9;

// Offsets of the three records.
constexpr std::size_t kSummaryWordAt = 112;
constexpr std::size_t kPermMemberStampAt = 76;
constexpr std::size_t kPermWriterVersionAt = 80;
constexpr std::size_t kPermSaveCountAt = 120;
constexpr std::size_t kNameAt = 8;
constexpr std::size_t kNamePart = 30;
constexpr std::size_t kYearWordAt = 14;
// The keyword stream of the year record starts right after these 20 bytes.
constexpr std::size_t kYearHeaderSize = 20;
constexpr std::size_t kDestinationWordAt = 66;
constexpr std::size_t kEfileStatesAt = 74;
constexpr std::size_t kCalcHeaderSize = 150;
// The limit covers everything that Stage changes, the destination word at 66 to 69 and the states
// at 74 and 75. It is lower than what reading asks for before it takes destinations as present.
constexpr std::size_t kShortestCalcRecordWritten = 100;

// Reads what the record holds of the field; bytes past its end read as 0.
template <std::integral T>
T LoadPaddedAt(ByteSpan bytes, std::size_t offset) {
    // The lowest byte comes first: the bytes 34 12 read as 0x1234.
    std::uint64_t value = 0;
    const ByteSpan field = Slice(bytes, offset, sizeof(T));
    for (std::size_t i = 0; i < field.size(); ++i)
        value |= std::uint64_t{field[i]} << (8 * i);
    return static_cast<T>(value);
}

std::uint8_t LowNibble(std::uint8_t byte) {
    return byte & 0x0F;
}
std::uint8_t HighNibble(std::uint8_t byte) {
    return byte >> 4;
}

// E0 to E3 from bytes 74 and 75.
std::array<std::uint8_t, kEfileRows> ReadNibbles(ReturnType type, std::uint8_t at74, std::uint8_t at75) {
    // A T1 gives a whole byte to each of its two rows, a T2 packs four rows into the two bytes,
    // and the other types use one half of each byte.
    switch (type) {
    case ReturnType::T1: return {at75, at74, 0, 0};
    case ReturnType::T2: return {HighNibble(at75), LowNibble(at74), LowNibble(at75), HighNibble(at74)};
    default: return {HighNibble(at75), LowNibble(at74), 0, 0};
    }
}

// Must mirror ReadNibbles. For a T2, the rows {6, 2, 0, 4} give 0x42 in byte 74 and 0x60 in byte
// 75.
void WriteNibbles(ReturnType type, const std::array<std::uint8_t, kEfileRows>& e, std::uint8_t& at74,
                  std::uint8_t& at75) {
    const auto low = [](std::uint8_t n) { return static_cast<std::uint8_t>(n & 0x0F); };
    switch (type) {
    case ReturnType::T1:
        at74 = e[1];
        at75 = e[0];
        break;
    case ReturnType::T2:
        at74 = static_cast<std::uint8_t>(low(e[1]) | low(e[3]) << 4);
        at75 = static_cast<std::uint8_t>(low(e[2]) | low(e[0]) << 4);
        break;
    default:
        // The other half of each byte belongs to no row of these types, so it is kept as stored.
        at74 = static_cast<std::uint8_t>((at74 & 0xF0) | low(e[1]));
        at75 = static_cast<std::uint8_t>((at75 & 0x0F) | low(e[0]) << 4);
        break;
    }
}

// For a T1 the text is two fields of 30 characters, which are trimmed apart and joined with a
// comma; a blank second field adds no comma. Other types take the 60 characters as one name. The
// result is cut to 59 and trimmed again, since the cut may leave a blank at the end.
std::string BuildStatusClientName(ByteSpan permanent, ReturnType type) {
    constexpr std::size_t kLongestName = 59;
    const std::string_view name = LoadTextAt(permanent, kNameAt, 2 * kNamePart);
    std::string built;
    if (type == ReturnType::T1) {
        built = TrimBlanks(Substring(name, 0, kNamePart));
        const std::string_view first = TrimBlanks(Substring(name, kNamePart, kNamePart));
        if (!first.empty())
            built.append(", ").append(first);
    } else {
        built = name;
    }
    return std::string(TrimBlanks(Substring(built, 0, kLongestName)));
}

// "dd-mm-yyyy 3": the step's number ends the text, and its date comes before.
std::optional<std::pair<std::string, int>> ParseProgressText(std::string_view text) {
    // "05-03-2021 13" gives the date "05-03-2021" and step 13, and "25" gives an empty date and
    // step 25. Text that does not end in a digit names no step. A bare "05-03-2021" parses as step
    // 2021, which the caller's list of known steps then turns away.
    text = TrimTrailingBlanks(Substring(SkipOriginMark(text), 0, kLongestProgressText));
    std::size_t digits = text.size();
    while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9')
        --digits;
    if (digits == text.size())
        return std::nullopt;
    return std::pair{std::string(TrimTrailingBlanks(text.substr(0, digits))), TextToInt(text.substr(digits))};
}

bool Offers(const OfferedChoices& offered, int choice) {
    return std::ranges::find(offered.choices, choice) != offered.choices.end();
}

// Expects a real bit position; the -1 of the e-file table is not handled here.
void PutBit(StatusWord& word, int bit, bool on) {
    on ? SetStatusBit(word, bit) : ClearStatusBit(word, bit);
}

}  // namespace

// No type lists row 2, so its choice is worked out on reading but never offered or written back. A
// destination that is left out here keeps its stored bits on saving.
StatusLayout StatusLayoutFor(ReturnType type) {
    const std::vector<int> common = {0, 1, 5, 6, 7, 9, 10, 11};
    switch (type) {
    case ReturnType::T2: return {2020, {true, true, false, true}, {0, 1, 5, 6, 7, 9, 10, 11, 14, 15}};
    case ReturnType::T3: return {2023, {true, true, false, false}, {0, 1, 4, 5, 6, 7, 9, 10, 11}};
    case ReturnType::T5013: return {2037, {true, true, false, false}, common};
    default: return {2022, {true, true, false, false}, common};
    }
}

// Members are initialised in the order of their declaration, so type_ has to be declared before
// layout_, which is built from it.
StatusModel::StatusModel(const Context& context, Presenter present)
    : kernel_(context.kernel),
      family_(context.family),
      member_(context.member),
      present_(std::move(present)),
      type_(context.kernel.globals().returnType),
      taxYear_(context.kernel.globals().taxYear),
      clientId_(context.member.clientId()),
      familyId_(context.family.familyId()),
      layout_(StatusLayoutFor(type_)),
      editable_(context.editable),
      verificationApplies_(context.verificationApplies) {
    // Every slot gets its number, but only the steps in kShownItems become visible. A number in
    // that table must be below kItems, because it is used as an index.
    for (int number = 0; number < kItems; ++number)
        items_[static_cast<std::size_t>(number)].number = number;
    for (const ItemSpec& spec : kShownItems) {
        ProgressItem& item = items_[static_cast<std::size_t>(spec.number)];
        item.word = spec.word;
        item.bit = spec.bit;
        item.hasNote = spec.hasNote;
        item.shown = true;
    }
    for (int row = 0; row < kEfileRows; ++row)
        efile_[static_cast<std::size_t>(row)] = {.item = kEfileRowItems[row],
                                                 .listed = layout_.efileLists[static_cast<std::size_t>(row)]};
    for (int index = 0; index < kDestinations; ++index)
        destinations_[static_cast<std::size_t>(index)] = {
            .index = index,
            .listed = std::ranges::find(layout_.destinations, index) != layout_.destinations.end()};
}

// Closes the exchange that DoModal opened with code 0, but only when tags were deleted and the
// dialog was accepted, since DoModal resets the flag otherwise.
StatusModel::~StatusModel() {
    if (tagsDeleted_ && kernel_.host().application)
        kernel_.host().application->Send({.id = WM_KWED_STATUSDIALOG, .code = 1, .value = clientId_});
}

Language StatusModel::language() const {
    return kernel_.globals().language;
}

// --- Reading

bool StatusModel::ReadStatusFromDataBases(bool withYearRecord) {
    // The permanent record is the only one that reading cannot do without; failing here leaves the
    // model untouched.
    const RecordData permanent = member_.ReadRec(rec::Permanent);
    if (!permanent.present())
        return false;
    summary_ = LoadPaddedAt<std::uint32_t>(permanent.bytes, kSummaryWordAt);
    name_ = BuildStatusClientName(permanent.bytes, type_);

    const RecordData calc = member_.ReadRec(rec::CalcResults);
    // The e-file states need only a calculation record, while the destinations need one with
    // content past its header. The two flags can therefore differ, and the lists treat them apart.
    destinationsPresent_ = calc.present() && calc.bytes.size() > kCalcHeaderSize;
    efileStatesPresent_ = calc.present();
    if (calc.present()) {
        destinationWord_ = LoadPaddedAt<std::uint32_t>(calc.bytes, kDestinationWordAt);
        nibbles_ = ReadNibbles(type_, LoadPaddedAt<std::uint8_t>(calc.bytes, kEfileStatesAt),
                               LoadPaddedAt<std::uint8_t>(calc.bytes, kEfileStatesAt + 1));
    }

    if (withYearRecord) {
        const RecordData year = member_.ReadRec(rec::Year);
        // An unreadable record is kept apart from a short or empty one, which reads as zeros and
        // may be written anew.
        yearRecordRead_ = !year.unreadable();
        if (!yearRecordRead_) {
            // Saving would replace contents that could not be read, so the whole model becomes
            // read-only.
            editable_ = false;
        } else {
            year_ = LoadPaddedAt<std::uint32_t>(year.bytes, kYearWordAt);
            // With fewer than 20 bytes yearHeader_ stays empty; the keywords are then skipped and
            // Stage builds a new header if it has something to write.
            if (year.bytes.size() >= kYearHeaderSize) {
                const ByteSpan stored = year.bytes;
                yearHeader_ = Bytes(stored.begin(), stored.begin() + kYearHeaderSize);
                stream_ = KeywordStream(stored.subspan(kYearHeaderSize));
            }
        }
    }
    return true;
}

ProgressItem* StatusModel::FindItem(int number) {
    // Returns null outside the table, so numbers from stored text or from the dialog can be passed
    // in unchecked.
    return number >= 0 && number < kItems ? &items_[static_cast<std::size_t>(number)] : nullptr;
}

bool StatusModel::Set1Progress(int number, std::string_view date, std::string_view note, int occurrence,
                               bool readOnly) {
    // Steps 8, 20, 22 and 23 are the e-file rows and live in efile_ instead of items_. Their
    // position in the table is the row.
    const auto* row = std::ranges::find(kEfileRowItems, number);
    if (row != std::end(kEfileRowItems)) {
        EfileRow& efile = efile_[static_cast<std::size_t>(row - std::begin(kEfileRowItems))];
        // The first value wins. The false result also tells TakeProgressGroups to leave the group
        // in the stream.
        if (efile.isSet)
            return false;
        // A progress keyword for an e-file row means that it was accepted.
        // SetStatusInfoFromFixedFields fills only rows whose choice is still 0, so this outranks
        // the stored nibble.
        efile.choice = choice::EfileAccepted;
        efile.date = Substring(date, 0, kLongestDate);
        efile.note = Substring(note, 0, kLongestNote);
        efile.isSet = true;
        efile.occurrence = occurrence;
        efile.readOnly = readOnly;
        return true;
    }
    ProgressItem* item = FindItem(number);
    if (!item || item->isSet)
        return false;
    item->ticked = true;
    item->date = Substring(date, 0, kLongestDate);
    item->note = Substring(note, 0, kLongestNote);
    item->occurrence = occurrence;
    item->readOnly = readOnly;
    item->isSet = true;
    return true;
}

// Only a step that the dialog shows, and only the first of its number, leaves the stream; it is written
// anew on OK. The groups that stay are written back as they are.
void StatusModel::SetStatusInfoFromProgressKws() {
    if (!yearHeader_)
        return;
    TakeProgressGroups(stream_);
}

// A step's groups are read in two passes: the first finds the last group of each step, which is the one
// that the dialog takes, since it appends what it writes.
void StatusModel::TakeProgressGroups(KeywordStream& stream) {
    // Collected up front so that a record's neighbours can be reached by index. The stream must
    // not change until the last loop, because the positions kept here refer to it.
    std::vector<KeywordStream::Entry> records;
    for (const KeywordStream::Entry record : stream)
        records.push_back(record);
    // Later records overwrite earlier ones: if step 13 stands at indexes 4 and 9, the map ends
    // with 9.
    std::map<int, std::size_t> lastOfStep;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].keyword == kProgressKeyword)
            if (const auto parsed = ParseProgressText(records[i].text))
                lastOfStep[parsed->second] = i;

    std::vector<std::pair<std::size_t, std::size_t>> taken;  // byte ranges, in order
    std::optional<std::size_t> groupStart;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const KeywordStream::Entry& record = records[i];
        // Remembers the latest start. An end clears it, so a progress record outside a group is
        // never taken for a whole one.
        if (record.keyword == kGroupStart) {
            groupStart = i;
            continue;
        }
        if (record.keyword == kGroupEnd) {
            groupStart.reset();
            continue;
        }
        if (record.keyword == kFederalEfileKeyword || record.keyword == kQuebecEfileKeyword) {
            const int row = record.keyword == kFederalEfileKeyword ? 0 : 1;
            // The e-file keyword codes are only read; their records stay in the stream and are
            // written back with it.
            efile_[static_cast<std::size_t>(row)].keywordCode = TextToInt(SkipOriginMark(record.text));
            continue;
        }
        if (record.keyword != kProgressKeyword)
            continue;
        const auto parsed = ParseProgressText(record.text);
        // Steps that the table does not know remain in the stream and survive a save unchanged.
        if (!parsed || parsed->second >= kItems || !IsInIntList(parsed->second, kProgressSteps))
            continue;
        const auto& [date, number] = *parsed;
        // Earlier values of the same step are not shown and stay in the stream.
        if (lastOfStep[number] != i)
            continue;

        // The note is optional and counts only when it follows directly. After this, next points
        // to the record where the group should end.
        std::size_t next = i + 1;
        std::string note;
        if (next < records.size() && records[next].keyword == kProgressNote)
            note = records[next++].text;
        // Whole means start, progress, an optional note and end, with nothing else between them.
        // Any other shape cannot be cut out without losing something, so the step is shown
        // read-only and its records stay.
        const bool whole =
            groupStart && *groupStart + 1 == i && next < records.size() && records[next].keyword == kGroupEnd;

        const auto* row = std::ranges::find(kEfileRowItems, number);
        const bool shown = row != std::end(kEfileRowItems)
                               ? efile_[static_cast<std::size_t>(row - std::begin(kEfileRowItems))].listed
                               : items_[static_cast<std::size_t>(number)].shown;
        // The order of the two tests matters: a step that is not shown must not be set, or it
        // would leave the stream without a line in the dialog.
        if (!shown || !Set1Progress(number, date, note, 0, !whole))
            continue;
        if (whole) {
            // The range runs up to the record after the group end, or to the end of the stream
            // when the group is last.
            const std::size_t end = next + 1 < records.size() ? records[next + 1].position : stream.size();
            taken.emplace_back(records[*groupStart].position, end);
        }
    }
    // Removing from back to front keeps the earlier positions valid: with ranges 10 to 30 and 50
    // to 80, cutting the second first leaves the first where it was.
    for (auto range = taken.rbegin(); range != taken.rend(); ++range)
        stream.Replace(range->first, range->second, {});
}

void StatusModel::SetStatusInfoFromOpenReturn(const OpenReturnStatus& status) {
    // The open return supplies the year word, the name and the keyword codes that otherwise come
    // from the records. A missing code becomes 0, the same as a record without the keyword.
    year_ = status.yearStatus;
    name_ = status.name;
    efile_[0].keywordCode = status.federalEfileCode.value_or(0);
    efile_[1].keywordCode = status.quebecEfileCode.value_or(0);
    // As in the year record, the last value of a step is the one shown.
    for (auto entry = status.progress.rbegin(); entry != status.progress.rend(); ++entry)
        Set1Progress(entry->code, entry->date, entry->note, entry->occurrence, entry->readOnly);
}

// Turns "2021-04-30", with or without more text after it, into "30-04-2021". The caller makes sure
// that there are at least 10 characters.
std::string StatusModel::FormatDateForLock(std::string_view value) const {
    return fmt::format("{:.2}-{:.2}-{:.4}", Substring(value, 8, 2), Substring(value, 5, 2),
                       Substring(value, 0, 4));
}

// Has to run after the progress steps were taken in. It only adds ticks and only fills choices
// that are still 0, so what the keywords said stays.
void StatusModel::SetStatusInfoFromFixedFields() {
    for (ProgressItem& item : items_)
        if (item.word != StatusWordOf::None &&
            GetStatusBit(item.word == StatusWordOf::Summary ? summary_ : year_, item.bit))
            item.ticked = true;

    constexpr std::size_t kShortestLock = 10;
    for (int jurisdiction = 1; jurisdiction <= 2; ++jurisdiction) {
        const std::string lock =
            family_.GetVarValue(clientId_, fmt::format("LOCK{}", jurisdiction)).value_or("");
        // A missing variable reads as empty text and, like any text too short for a full date,
        // means no lock.
        if (lock.size() < kShortestLock)
            continue;
        ProgressItem& item = items_[static_cast<std::size_t>(kFirstLock + jurisdiction - 1)];
        item.ticked = true;
        item.date = FormatDateForLock(lock);
    }

    // Bit 7 is the bit of the approval step, item 2. Here the stored word counts; later,
    // EfileChoices goes by the tick in the dialog.
    const bool awaitsApproval = verificationApplies_ && !GetStatusBit(year_, 7);
    const ClientStates states = StatusFromBits(summary_, year_);
    const int first = static_cast<int>(states.first);
    const int second = static_cast<int>(states.second);
    // These two rows have no client state of their own, so their accepted bit is turned into
    // status code 17, which stands for EfileAccepted. From 2010 on bit 10 has another meaning,
    // hence the year test.
    const int ontario = taxYear_ < 2010 && GetStatusBit(year_, 10) ? 17 : 0;
    const int alberta = GetStatusBit(year_, 30) ? 17 : 0;
    // Passing false for useNibble makes the row look as if no states were stored, and the status
    // code decides alone. Row 1 needs that when the client has no Quebec state.
    const auto set = [&](int row, int statusCode, bool useNibble) {
        EfileRow& efile = efile_[static_cast<std::size_t>(row)];
        if (efile.choice != 0)
            return;
        efile.choice = EfileChoiceFromState({.type = type_,
                                             .statesPresent = efileStatesPresent_ && useNibble,
                                             .nibble = nibbles_[static_cast<std::size_t>(row)],
                                             .statusCode = statusCode,
                                             .keywordCode = efile.keywordCode,
                                             .awaitsApproval = awaitsApproval});
    };
    set(0, first, true);
    set(1, second, states.second != ClientState::NoQuebecState);
    set(2, ontario, true);
    set(3, alberta, true);

    // Each destination takes two bits, so index 5 is read from bits 10 and 11. Unlisted ones are
    // skipped here and on writing.
    for (DestinationStatus& destination : destinations_)
        if (destination.listed)
            destination.choice = destinationsPresent_
                                     ? DestinationChoiceOf(destinationWord_ >> (2 * destination.index))
                                     : choice::Undetermined;
}

// --- Showing

bool StatusModel::tagsSupported() const {
    // Tags start with tax year 2011 and need a saved client and a review service. The other tag
    // methods test this before they use the service pointer.
    return taxYear_ > 2010 && clientId_ > 0 && kernel_.host().review;
}

ReviewTagInfo StatusModel::tagInfo() const {
    return {.clientId = clientId_,
            .familyId = familyId_,
            .taxYear = taxYear_,
            .type = type_,
            .officeCode = std::string(TrimBlanks(member_.identity().officeCode))};
}

void StatusModel::CountTags() {
    // Unsupported tags count as zero, which also makes MayDeleteTags answer false.
    tagCounts_ =
        tagsSupported() ? kernel_.host().review->ReviewTags_CountForInfo(tagInfo()) : ReviewTagCounts{};
}

bool StatusModel::MayDeleteTags() const {
    // Goes by the last count, so CountTags must have run; DoModal does that before the dialog
    // opens.
    const UtilityLibrary* utility = kernel_.host().utility;
    return tagsSupported() && editable_ && utility && utility->HasSecurityAccess(kDeleteTagsAccess) &&
           tagCounts_.any();
}

std::vector<ReviewTag> StatusModel::ListTags() const {
    return tagsSupported() ? kernel_.host().review->ReviewTags_ListForInfo(tagInfo())
                           : std::vector<ReviewTag>{};
}

bool StatusModel::DeleteTags() {
    const UtilityLibrary* utility = kernel_.host().utility;
    // Repeats the rights check but not the count, because the number of tags may have changed
    // since it was taken.
    if (!tagsSupported() || !editable_ || !utility || !utility->HasSecurityAccess(kDeleteTagsAccess))
        return false;
    const bool deleted = kernel_.host().review->ReviewTags_DeleteForInfo(tagInfo());
    // Counts again even after a failed deletion, so the dialog shows what is really left.
    CountTags();
    // Keeps the mark of an earlier success when a later deletion fails.
    tagsDeleted_ |= deleted;
    return deleted;
}

// An empty presenter counts as a dialog that was not accepted. The counts must be ready before the
// presenter runs, since it shows them.
bool StatusModel::DoModal() {
    if (tagsSupported()) {
        if (kernel_.host().application)
            kernel_.host().application->Send({.id = WM_KWED_STATUSDIALOG, .code = 0, .value = clientId_});
        CountTags();
    }
    const bool accepted = present_ && present_(*this);
    if (!accepted)
        tagsDeleted_ = false;
    return accepted;
}

std::vector<const ProgressItem*> StatusModel::shownItems() const {
    std::vector<const ProgressItem*> shown;
    for (const ProgressItem& item : items_)
        if (item.shown)
            shown.push_back(&item);
    return shown;
}

bool StatusModel::IsCheckEnabled(int number) const {
    const ProgressItem& step = item(number);
    if (!editable_ || !step.shown || step.readOnly)
        return false;
    // The approval depends on the user's right to verify, not on the general edit right alone.
    if (number == kApprovalItem)
        return kernel_.settings().grants(UserRight::Verify);
    // A lock can be taken off without calculation results but not put on; Tick holds the second
    // half of this rule. Without a policy object nothing is barred.
    if (number >= kFirstLock) {
        const cKorvanPolicy* policy = kernel_.host().policy;
        const bool barred = policy && policy->GetFeatureBit(cKorvanPolicy::kFeatureStatusDialog);
        return (destinationsPresent_ || step.ticked) && !barred;
    }
    return true;
}

bool StatusModel::IsDateEnabled(int number) const {
    // Leaves out editable_, which SetDate tests itself. Lock dates come from the family's
    // variables and cannot be edited.
    const ProgressItem& step = item(number);
    return step.shown && number < kFirstLock && step.ticked && !step.readOnly &&
           (number != kApprovalItem || kernel_.settings().grants(UserRight::Verify));
}

bool StatusModel::IsNoteEnabled(int number) const {
    const ProgressItem& step = item(number);
    return step.hasNote && step.ticked && !step.readOnly &&
           (number != kApprovalItem || kernel_.settings().grants(UserRight::Verify));
}

OfferedChoices StatusModel::EfileChoices(int row) const {
    // Uses the tick as it stands in the dialog, so approving the return changes the e-file lists
    // at once, before anything is saved.
    const bool approvalPending = verificationApplies_ && !items_[kApprovalItem].ticked;
    return OfferedEfileChoices({.current = efileRow(row).choice,
                                .statesPresent = efileStatesPresent_,
                                .awaitsApproval = approvalPending,
                                .editable = editable_});
}

OfferedChoices StatusModel::DestinationChoices(int index) const {
    return OfferedDestinationChoices(destination(index).choice, destinationsPresent_, editable_);
}

std::string StatusModel::TodayText() const {
    // The clock belongs to the utility library; without it the date stays empty, and callers must
    // accept that.
    const UtilityLibrary* utility = kernel_.host().utility;
    if (!utility)
        return {};
    return FormatDate(DateOf(utility->clock().localNow()));
}

std::optional<std::string> StatusModel::FindString(int id) const {
    return kernel_.messenger().FindString(id);
}

void StatusModel::Beep() const {
    if (kernel_.host().application)
        kernel_.host().application->Beep();
}

// --- Editing

bool StatusModel::Tick(int number, bool ticked) {
    ProgressItem* item = FindItem(number);
    // FindItem comes before IsCheckEnabled, which looks the item up by number and expects a valid
    // one.
    if (!editable_ || !item || !IsCheckEnabled(number))
        return false;
    // No change counts as success and leaves the changed flag alone, so a lock is not requested
    // again for nothing.
    if (ticked == item->ticked)
        return true;
    if (number >= kFirstLock && ticked && !destinationsPresent_)
        return false;

    if (ticked) {
        // A date that is already there is kept; only an empty one becomes today's.
        if (item->date.empty())
            item->date = TodayText();
        item->ticked = true;
        item->changed = true;
        // Ticking item 3 sets destination 0 to Printed and item 19 does the same for destination
        // 1. Where Printed is not offered, as without destinations, the destination stays.
        // Unticking does not take it back.
        for (const auto& [printed, destination] : kPrintedItems)
            if (number == printed && destinations_[destination].listed &&
                Offers(DestinationChoices(destination), choice::Printed))
                destinations_[destination].choice = choice::Printed;
    } else {
        item->date.clear();
        item->note.clear();
        item->changed |= item->ticked;
        item->ticked = false;
    }
    return true;
}

bool StatusModel::SetDate(int number, std::string_view date) {
    ProgressItem* item = FindItem(number);
    if (!editable_ || !item || !IsDateEnabled(number))
        return false;
    // The text is only cut to length here. GetProgressInfo brings it into the usual form, or
    // replaces it, when saving.
    item->date = Substring(date, 0, kLongestDate);
    return true;
}

bool StatusModel::SetNote(int number, std::string_view note) {
    ProgressItem* item = FindItem(number);
    if (!editable_ || !item || !IsNoteEnabled(number))
        return false;
    item->note = Substring(note, 0, kLongestNote);
    return true;
}

bool StatusModel::SelectEfile(int row, int choice) {
    // A row outside the table throws here, unlike an item number, which makes the item setters
    // return false.
    EfileRow& efile = efile_.at(static_cast<std::size_t>(row));
    if (!editable_ || !efile.listed || efile.readOnly || !Offers(EfileChoices(row), choice))
        return false;
    // Only a real change to EfileAccepted fills in today's date; choosing it again, or having a
    // date already, leaves the date alone.
    if (choice == choice::EfileAccepted && efile.choice != choice && efile.date.empty())
        efile.date = TodayText();
    efile.choice = choice;
    return true;
}

bool StatusModel::SetEfileDate(int row, std::string_view date) {
    EfileRow& efile = efile_.at(static_cast<std::size_t>(row));
    if (!editable_ || !efile.listed || efile.readOnly)
        return false;
    efile.date = Substring(date, 0, kLongestDate);
    return true;
}

bool StatusModel::SetEfileNote(int row, std::string_view note) {
    EfileRow& efile = efile_.at(static_cast<std::size_t>(row));
    if (!editable_ || !efile.listed || efile.readOnly)
        return false;
    efile.note = Substring(note, 0, kLongestNote);
    return true;
}

bool StatusModel::SelectPrtDest(int index, int choice) {
    DestinationStatus& destination = destinations_.at(static_cast<std::size_t>(index));
    // Offers tests the choice against the same list that the dialog shows, so absent destinations
    // allow nothing but Undetermined.
    if (!editable_ || !destination.listed || !Offers(DestinationChoices(index), choice))
        return false;
    destination.choice = choice;
    return true;
}

bool StatusModel::MayRemoveEfileResults() const {
    if (!efileStatesPresent_)
        return false;
    // A T3 qualifies from 2015 and a T5013 from 2014; the other types qualify in any year once a
    // calculation record exists.
    switch (type_) {
    case ReturnType::T3: return taxYear_ >= 2015;
    case ReturnType::T5013: return taxYear_ >= 2014;
    default: return true;
    }
}

void StatusModel::ApplyReset(const StatusResetChoice& reset) {
    if (!editable_)
        return;
    // Bit 0 of the year word outlives every reset. From 0x85, NotStarted leaves 3: the kept bit
    // and bit 1.
    constexpr StatusWord kKept = 1;
    bool changed = true;
    switch (reset.kind) {
    // The cases change only the words in memory; they reach the records with the next save. The
    // two removals further down act on the member at once.
    case StatusResetChoice::NotStarted:
        year_ = (year_ & kKept) | StatusWord{1} << 1;
        ClearStatusBit(summary_, 0);
        break;
    case StatusResetChoice::CarriedForward:
        year_ = (year_ & kKept) | StatusWord{1} << 28;
        ClearStatusBit(summary_, 0);
        break;
    case StatusResetChoice::Inactive:
        year_ &= kKept;
        SetStatusBit(summary_, 0);
        break;
    case StatusResetChoice::Reopened:
        ClearStatusBit(summary_, 0);
        ClearStatusBit(summary_, 7);
        year_ &= kKept;
        break;
    default: changed = false; break;
    }
    if (reset.removePrintResults && MayRemovePrintResults()) {
        member_.RemoveCalcPrint(0);
        changed = true;
    }
    if (reset.removeEfileResults && MayRemoveEfileResults()) {
        member_.RemoveCalcEfile(0);
        // From here on the nibbles in memory are out of date. GetStatusInfoForFixedFields and
        // Stage both test this flag before they write them.
        efileResultsRemoved_ = true;
    }
    if (changed && kernel_.host().application)
        kernel_.host().application->Post({.id = WM_KWED_STATUSCHANGED});
}

// --- Writing

std::vector<ProgressInfo> StatusModel::GetProgressInfo() const {
    // A note without a date gets today's date, and so does a date that cannot be understood. With
    // neither date nor note the date stays empty.
    const auto dated = [this](std::string_view date, bool hasNote) {
        if (date.empty())
            return hasNote ? TodayText() : std::string();
        const DateInput normalised = NormaliseDateInput(date, taxYear_);
        return normalised ? normalised.text : TodayText();
    };

    std::vector<ProgressInfo> infos;
    for (const EfileRow& row : efile_) {
        ProgressInfo info{.item = row.item, .occurrence = row.occurrence, .readOnly = row.readOnly};
        // A row that the dialog does not list cannot have changed, and stays as it is stored.
        if (!row.listed)
            continue;
        info.hasInfo = row.choice == choice::EfileAccepted || !row.date.empty();
        if (info.hasInfo) {
            // An accepted row without a date gets today's, even when it has no note.
            info.date = row.date.empty() ? TodayText() : dated(row.date, !row.note.empty());
            info.note = row.note;
        }
        infos.push_back(std::move(info));
    }
    for (const ProgressItem& item : items_) {
        // Locks have no progress keyword; they are passed on through pending.locks.
        if (!item.shown || item.number >= kFirstLock)
            continue;
        ProgressInfo info{.item = item.number, .occurrence = item.occurrence, .readOnly = item.readOnly};
        // Item 3 ticked only by its bit gives no keyword, since the bit is enough. With a date, a
        // note or an earlier keyword it does. Item 25 has no bit and gives one whenever it is
        // ticked.
        info.hasInfo = item.ticked && (!IsInIntList(item.number, kItemsKeptByBits) || item.isSet ||
                                       !item.date.empty() || !item.note.empty());
        if (info.hasInfo) {
            info.date = dated(item.date, !item.note.empty());
            info.note = item.note;
        }
        infos.push_back(std::move(info));
    }
    return infos;
}

std::vector<ProgressEntry> StatusModel::progress() const {
    std::vector<ProgressEntry> entries;
    for (const ProgressInfo& info : GetProgressInfo()) {
        // A step that is no longer set still goes out when it has an occurrence, with isSet false,
        // so that the receiver learns of the change. One that had no occurrence has nothing to
        // take back.
        if (info.readOnly || (!info.hasInfo && info.occurrence == 0))
            continue;
        entries.push_back({.code = info.item,
                           .isSet = info.hasInfo,
                           .date = info.date,
                           .note = info.note,
                           .occurrence = info.occurrence});
    }
    return entries;
}

StatusModel::PendingWrite StatusModel::GetStatusInfoForFixedFields() const {
    // Works on copies. The model's own words change only when Stage has succeeded, so a failed
    // save can be tried again from the same state.
    PendingWrite pending{.summary = summary_,
                         .year = year_,
                         .destinationWord = destinationWord_,
                         .nibbles = nibbles_,
                         .writeCalcRecord = destinationsPresent_};
    if (destinationsPresent_) {
        for (const DestinationStatus& destination : destinations_) {
            if (!destination.listed)
                continue;
            // Index 5 gives a shift of 10: bits 10 and 11 are cleared and the code is put there,
            // leaving the other destinations alone.
            const unsigned shift = 2U * static_cast<unsigned>(destination.index);
            pending.destinationWord =
                (pending.destinationWord & ~(3U << shift)) | DestinationCodeOf(destination.choice) << shift;
        }
        const auto printed = [this](int index) { return destinations_[index].choice == choice::Printed; };
        PutBit(pending.year, 14, printed(kFederalDestination));
        PutBit(pending.year, 15, printed(kQuebecDestination));
        // Bit 24 is only ever cleared here, never set.
        if (!printed(kLetterDestination))
            ClearStatusBit(pending.year, 24);
    }

    for (const ProgressItem& item : items_)
        if (item.shown && item.word != StatusWordOf::None)
            PutBit(item.word == StatusWordOf::Summary ? pending.summary : pending.year, item.bit,
                   item.ticked);
    // Needs a fresh tick: saving a return that was already reviewed leaves bit 1 as it is. This is
    // the bit that the NotStarted reset sets.
    if (items_[kReviewedItem].ticked && items_[kReviewedItem].changed)
        ClearStatusBit(pending.year, 1);

    for (int jurisdiction = 1; jurisdiction <= 2; ++jurisdiction) {
        const ProgressItem& lock = items_[static_cast<std::size_t>(kFirstLock + jurisdiction - 1)];
        // Only locks touched in the dialog are passed on, so an unchanged one costs no request.
        if (!lock.changed)
            continue;
        pending.locks.emplace_back(jurisdiction, lock.ticked);
        if (!lock.ticked) {
            // Taking a lock off holds back the calculation record for this save, and with it the
            // destination and e-file changes kept there. The year word is still written, without
            // bit 3.
            pending.writeCalcRecord = false;
            ClearStatusBit(pending.year, 3);
        }
    }

    for (int row = 0; row < kEfileRows; ++row) {
        const EfileRow& efile = efile_[static_cast<std::size_t>(row)];
        // Writing the rows back would undo a removal of the e-file results.
        if (!efile.listed || efileResultsRemoved_)
            continue;
        ApplyEfileChoiceBits(row, pending.year, efile.choice, taxYear_);
        // A choice that has no nibble of its own, such as Undetermined, passes the stored one
        // through.
        pending.nibbles[static_cast<std::size_t>(row)] =
            EfileChoiceToState(efile.choice, pending.nibbles[static_cast<std::size_t>(row)]);
    }
    return pending;
}

bool StatusModel::GetStatusInfoToProgressKws(KeywordStream& stream) const {
    for (const ProgressInfo& info : GetProgressInfo()) {
        // Read-only steps are skipped because their records never left the stream; writing them
        // again would double them.
        if (!info.hasInfo || info.readOnly)
            continue;
        // Writes the form that ParseProgressText reads, such as "05-03-2021 13". Failure stops the
        // save before any record is written.
        if (!AppendKeywordRecords(stream, kLongestStream, kernel_.dictionary(),
                                  {kProgressKeyword, fmt::format("{} {}", info.date, info.item)},
                                  {kProgressNote, info.note}))
            return false;
    }
    return true;
}

bool StatusModel::WriteStatusToDataBases(bool withYearRecord) {
    if (!editable_)
        return false;
    PendingWrite pending = GetStatusInfoForFixedFields();
    if (withYearRecord) {
        // A year record that was not read, or could not be, must not be replaced.
        if (!yearRecordRead_)
            return false;
        // Appends to a copy. stream_ stays without the steps that were taken out, so a second save
        // does not add them twice.
        KeywordStream stream = stream_;
        if (stream.size() > kLongestStream || !GetStatusInfoToProgressKws(stream))
            return false;
        pending.stream = std::move(stream);
    }
    return Stage(pending);
}

bool StatusModel::Stage(const PendingWrite& pending) {
    // Reads the record again, so only the summary word changes in otherwise current bytes.
    const RecordData permanent = member_.ReadRec(rec::Permanent);
    if (!permanent.present())
        return false;

    // A client without a year record gets one only when there are keywords or status bits to
    // store. Once a header was read, the record is always written, so that cleared bits are stored
    // too.
    if (pending.stream && (yearHeader_ || !pending.stream->empty() || pending.year != 0)) {
        // The new header adds up to 4 + 2 + 4 + 4 + 4 + 2 = 20 bytes. The zero u32 lands at offset
        // 14, where the year word is stored next, so the order and widths must stay.
        Bytes header =
            yearHeader_.value_or(ByteWriter()
                                     .i32(clientId_)
                                     .u16(LoadPaddedAt<std::uint16_t>(permanent.bytes, kPermWriterVersionAt))
                                     .i32(LoadPaddedAt<std::uint32_t>(permanent.bytes, kPermMemberStampAt))
                                     .i32(LoadPaddedAt<std::uint32_t>(permanent.bytes, kPermSaveCountAt))
                                     .u32(0)
                                     .u16(0)
                                     .take());
        StoreAt<std::uint32_t>(header, kYearWordAt, pending.year);
        member_.WriteRec(rec::Year, 0, ByteWriter().bytes(header).bytes(pending.stream->bytes()).take());
    }

    Bytes summary = permanent.bytes;
    if (StoreAt<std::uint32_t>(summary, kSummaryWordAt, pending.summary))
        member_.WriteRec(rec::Permanent, 0, summary);

    if (pending.writeCalcRecord) {
        RecordData calc = member_.ReadRec(rec::CalcResults);
        // A shorter record is left alone, which keeps the fixed offsets below inside its bytes.
        if (calc.present() && calc.bytes.size() >= kShortestCalcRecordWritten) {
            StoreAt<std::uint32_t>(calc.bytes, kDestinationWordAt, pending.destinationWord);
            if (!efileResultsRemoved_)
                WriteNibbles(type_, pending.nibbles, calc.bytes[kEfileStatesAt],
                             calc.bytes[kEfileStatesAt + 1]);
            member_.WriteRec(rec::CalcResults, 0, calc.bytes);
        }
    }

    // The locks come after the records. If one is refused, the records above have already been
    // handed to member_, while summary_ and year_ keep their old values and the caller gets false.
    for (const auto& [jurisdiction, locked] : pending.locks)
        if (!family_.LockPrintQForJur(clientId_, locked, jurisdiction))
            return false;
    summary_ = pending.summary;
    year_ = pending.year;
    return true;
}

}  // namespace korvan
