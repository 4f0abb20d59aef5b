/*
 * Turns one row of the editor into the texts, widths and flags that the view and the printer draw.
 * DescribeRow handles topic headers apart and gives every other row a RowDescriber of its own.
 * That takes the row's texts from the entry line while it is being edited and from the store
 * otherwise, then lays the comparison over them. Its steps share value_, second_ and data_, so
 * their order matters: widths come before the test for an open field, the row's own texts before
 * the comparison, and the column swap near the end.
 */
#include "editor/document/row_description.h"

#include "checks/required_level.h"
#include "editor/document/row_table.h"
#include "editor/document/row_texts.h"
#include "editor/entry/entry_line.h"
#include "editor/navigation/field_navigation.h"
#include "kernel/applicability/applicability.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/applicability/value_checks.h"
#include "kernel/catalogue/topic_table.h"
#include "kernel/store/linked_rows.h"
#include "kernel/store/positions.h"
#include "kernel/store/value_queries.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "records/client/client_hooks.h"

namespace korvan {
namespace {

constexpr std::size_t kLongestName = 18;
constexpr std::size_t kLongestTopicName = 99;
constexpr int kJurisdictionList = 1;
constexpr int kTrustJurisdictionList = 26;

constexpr std::pair<std::string_view, RowDisplay> kFileTypes[] = {
    {"DOC", RowDisplay::DocFile},
    {"PDF", RowDisplay::PdfFile},
    {"TXT", RowDisplay::TxtFile},
    {"XLS", RowDisplay::XlsFile},
};

// Only a dot after the last separator starts an extension: "a.b.pdf" gives "pdf", while
// "v1.2/notes" gives nothing.
std::string_view ExtensionOf(std::string_view path) {
    const std::size_t last = path.find_last_of("./\\");
    return last != std::string_view::npos && path[last] == '.' ? path.substr(last + 1) : std::string_view{};
}

// A code from an open enumeration is reported as Special. This affects only type1 and type2: the
// describer's own valueType_ and secondType_ stay Code, so widths and formatting still treat it as
// one.
DataType ShownType(const TaxReturn& taxReturn, int kwIndex, DataType type) {
    const bool open = type == DataType::Code &&
                      taxReturn.enumerations().IsOpenEnum(taxReturn.dictionary()[kwIndex].enumeration);
    return open ? DataType::Special : type;
}

// Leaves kwIndex at 0, which marks the row as a topic header.
_KwRowData_t DescribeTopic(const TopicTable& topics, int position) {
    _KwRowData_t data{.name = std::string(Substring(topics.GetTopicName(position), 0, kLongestTopicName)),
                      .rowKind = RowKind::TopicHeader};
    data.stateFlags.Add(RowState::TopicHeader);
    data.markFlags.Add(RowMark::TopicHeader);
    data.markFlags.Add(RowMark::Expanded, topics.IsMarked(position));
    return data;
}

// Describes the row with its value in column 1, and swaps the columns at the end where the keyword asks.
class RowDescriber {
public:
    RowDescriber(const RowSources& sources, int row);
    _KwRowData_t Describe();

private:
    void TakeWidthsAndTexts();
    int CodeWidth(int otherwise) const;
    void FlagValue(const KwDataItem& item);
    bool IsOpenForEntry() const;
    void FlagPlace();
    void FlagType();
    void FlagRequired();
    void SetName();
    void ShowValue();
    void ShowSecondText(std::string_view text, bool typed, int yearOffset);
    void ShowRole();
    void ShowComparison(const KwDataItem& comparison);
    void SetBoxReference();
    void SwapColumns();

    const RowSources& sources_;
    const int row_;
    // The members from here on are initialised in the order of their declaration, and later ones
    // read earlier ones: dictionary_ needs return_, and keyword_ needs dictionary_ and at_. Keep
    // that order when adding or moving one.
    const tagKwDataIdx_s at_;
    const TaxReturn& return_;
    const KeywordDictionary& dictionary_;
    const KeywordDefinition& keyword_;
    const RowTexts texts_;
    const DataType valueType_;
    const DataType secondType_;
    const KwDataItem* const item_;
    const bool editing_;

    std::string value_;
    std::string second_;
    bool valueIsAmount_ = false;
    bool secondIsAmount_ = false;
    // Set when column 2 was filled from the comparison rather than from this year's value.
    bool secondOffered_ = false;
    _KwRowData_t data_;
};

// The row must exist and must not be a topic, since its position is used unchecked to look up a
// keyword. A sub-value row gets no second type, and so shows no second text.
RowDescriber::RowDescriber(const RowSources& sources, int row)
    : sources_(sources),
      row_(row),
      at_(*sources.rows.at(row)),
      return_(sources.navigation.taxReturn()),
      dictionary_(return_.dictionary()),
      keyword_(dictionary_[at_.kwIndex]),
      texts_(return_, at_.kwIndex),
      valueType_(dictionary_.GetKeywordDataType(at_.kwIndex)),
      secondType_(at_.part == 0 ? dictionary_.GetKeywordSubType(at_.kwIndex) : DataType::None),
      item_(return_.store.FindKwDataItem(at_)),
      editing_(sources.entry != nullptr) {}

_KwRowData_t RowDescriber::Describe() {
    data_.kwIndex = at_.kwIndex;
    data_.line = at_.line;
    data_.stateFlags.Add(RowState::NoEntry, !IsRequiredKeyword(return_, at_.kwIndex));
    TakeWidthsAndTexts();
    // IsOpenForEntry reads the widths, so they have to be in place by now.
    data_.stateFlags.Add(RowState::HasValue, item_ || IsOpenForEntry());
    if (item_)
        FlagValue(*item_);
    FlagPlace();
    FlagType();
    FlagRequired();
    SetName();

    if (keyword_.number == kw::Role) {
        ShowRole();
    } else {
        ShowValue();
        ShowSecondText(second_, editing_, 0);
    }
    // Comes after the row's own texts, because it compares with them and may fill a second column
    // that they left empty.
    if (const KwDataItem* comparison = return_.store.FindKwDataItem(at_, Side::Comparison))
        ShowComparison(*comparison);
    if (keyword_.inGroup())
        SetBoxReference();

    // All steps so far wrote the value to column 1. Only now may the columns trade places.
    const bool swapped = AreColumnsSwapped(return_, at_);
    if (swapped)
        SwapColumns();
    // SwapColumns does not carry these flags along, so they are set for the final places: a
    // swapped keyword whose value is an amount gets AmountInColumn2.
    data_.stateFlags.Add(RowState::AmountInColumn1, swapped ? secondIsAmount_ : valueIsAmount_);
    data_.stateFlags.Add(RowState::AmountInColumn2, swapped ? valueIsAmount_ : secondIsAmount_);
    if (secondOffered_)
        data_.offeredColumn = swapped ? 1 : 2;
    // data_ is moved out, so a RowDescriber can describe its row only once.
    return std::move(data_);
}

// A row being edited takes texts and widths from the entry line, so what is typed shows before it
// is stored. An empty stored row leaves both texts empty but still gets its widths.
void RowDescriber::TakeWidthsAndTexts() {
    if (editing_) {
        value_ = sources_.entry->GetEntryValueText();
        second_ = sources_.entry->GetEntryThirdText();
        data_.width1 = sources_.entry->GetEntryValueWidth();
        data_.width2 = sources_.entry->GetEntryThirdWidth();
        return;
    }
    if (item_) {
        value_ = item_->value;
        second_ = item_->secondText;
    }
    data_.width1 = dictionary_.GetKeywordFieldWidth(at_.kwIndex);
    data_.width2 = dictionary_.GetKeywordSubFieldWidth(at_.kwIndex).value_or(SubFieldWidth{}).width;
    // A code takes the room that the entry line gives it, in either column, so that the row keeps its
    // shape when it becomes the one being edited.
    if (valueType_ == DataType::Code)
        data_.width1 = CodeWidth(data_.width1);
    if (secondType_ == DataType::Code)
        data_.width2 = CodeWidth(data_.width2);
}

// A keyword may set the width through its own limits; otherwise its enumeration does, and
// `otherwise` serves when the enumeration has none.
int RowDescriber::CodeWidth(int otherwise) const {
    return keyword_.kind == KeywordKind::CodeWidthFromLimits
               ? keyword_.limits.width
               : return_.enumerations().GetEnumFieldWidth(keyword_.enumeration).value_or(otherwise);
}

void RowDescriber::FlagValue(const KwDataItem& item) {
    data_.markFlags.Add(RowMark::Entered, item.origin == Origin::Entered);
    data_.markFlags.Add(RowMark::Marked, item.marked);
    data_.displayFlags.Add(RowDisplay::EqualsMark, item.origin == Origin::Accepted);
    data_.displayFlags.Add(RowDisplay::QuestionMark, item.queryMark);
    data_.displayFlags.Add(RowDisplay::ExclamationMark, item.exclamationMark);
    data_.displayFlags.Add(RowDisplay::HasNote, item.noteNumber != 0);
    // A keyword of type Note holds the note's number as its value. HasNote above follows only a
    // note attached to the item.
    data_.noteNumber = valueType_ == DataType::Note ? item.integer() : item.noteNumber;
}

// Decides whether an empty row still counts as having a value. Sub-values do, and so does the row
// being edited if either column has a width. Beyond these it takes a row of the open group
// instance that applies to this return.
bool RowDescriber::IsOpenForEntry() const {
    if (at_.part != 0 || (editing_ && (data_.width1 != 0 || data_.width2 != 0)))
        return true;
    return keyword_.inGroup() && sources_.navigation.IsInOpenGroupInstance(at_) &&
           IsKwInJurisdiction(return_, at_.kwIndex) && IsKwRowApplicable(return_, at_);
}

void RowDescriber::FlagPlace() {
    const int openLink = sources_.navigation.openGroup().linkId;
    // An owner counts as closed unless the open link is its own. With link 7 open, an owner with
    // link 7 goes unmarked and one with link 5 is marked; with no link open, all owners are.
    data_.markFlags.Add(RowMark::LinkEnds,
                        keyword_.ownsLinkedRows && (openLink == 0 || openLink != at_.linkId));
    data_.markFlags.Add(RowMark::Linked, keyword_.isLinked());
    data_.markFlags.Add(GroupSymbols(sources_, row_));
    if (at_.part == 0 && (!keyword_.inGroup() || dictionary_.IsRepeatingGroupStart(at_.kwIndex)))
        data_.rowKind = RowKind::Leading;
}

// The types told to the view come from the Shown functions, while the flags follow the keyword's
// real type.
void RowDescriber::FlagType() {
    data_.type1 = ShownValueType(return_, at_.kwIndex);
    data_.type2 = at_.part == 0 ? ShownSecondType(return_, at_.kwIndex) : DataType::None;
    valueIsAmount_ = valueType_ == DataType::Amount;
    data_.displayFlags.Add(RowDisplay::Amount, valueIsAmount_);
    data_.displayFlags.Add(RowDisplay::Percent, valueType_ == DataType::Percent);
    data_.displayFlags.Add(RowDisplay::Number, IsOneOf(valueType_, DataType::Integer, DataType::Digits));

    if (IsOneOf(keyword_.kind, KeywordKind::Attachment, KeywordKind::OtherAttachment)) {
        data_.displayFlags.Add(RowDisplay::Attachment);
        // The extension need only begin with the listed letters, so "report.docx" is flagged as
        // DocFile.
        for (const auto& [extension, flag] : kFileTypes)
            data_.displayFlags.Add(flag,
                                   item_ && StartsWithIgnoringCase(ExtensionOf(item_->value), extension));
    }
    if (keyword_.number == kw::GifiItem && IsBusiness(return_.returnType()) && item_ && sources_.statements)
        data_.gifiTotal = sources_.statements->IsGifiTotalCode(TextToInt(item_->secondText), 0);
}

void RowDescriber::FlagRequired() {
    const bool isFirst = dictionary_.IsRepeatingGroupStart(at_.kwIndex) ? at_.occurrence == 1 : at_.line == 1;
    // "0" and "00" mean that no code is chosen; "05" starts with a zero too but reads as 5, so it
    // counts as filled.
    const bool isCodeZero = valueType_ == DataType::Code && value_.starts_with('0') && TextToInt(value_) == 0;
    // A dependant's place in the family names the member it depends on even before its code is chosen: the
    // code is what the row lacks.
    const bool onlyCodeCounts = keyword_.number == kw::Role;
    // A value that starts with a space is also taken as missing.
    const bool isEmpty =
        (value_.empty() || value_.starts_with(' ') || isCodeZero) && (second_.empty() || onlyCodeCounts);
    if (!isFirst || !isEmpty)
        return;
    const int level = GetKwRequiredLevel(return_, at_);
    data_.markFlags.Add(RowMark::RequiredLevel1, level == 1);
    data_.markFlags.Add(RowMark::RequiredLevel2, level == 2);
}

void RowDescriber::SetName() {
    if (at_.part == 0) {
        data_.name = Substring(dictionary_.GetKeywordName(at_.kwIndex), 0, kLongestName);
        data_.stateFlags.Add(RowState::HasSecondColumn, secondType_ != DataType::None);
        return;
    }
    const ReturnType type = return_.returnType();
    const int list =
        type == ReturnType::T3 && return_.taxYear() >= 2005 ? kTrustJurisdictionList : kJurisdictionList;
    // The list counts from the part itself in a T1 return and from one further on in the others:
    // part 3 is entry 3 in T1 and entry 4 in T2.
    data_.name = return_.enumerations().GetEnumValueText(list, at_.part + (type == ReturnType::T1 ? 0 : 1));
    data_.markFlags.Add(RowMark::SubValueLabel);
}

// The caret mark is the number's last character. It is cut off before formatting and told by a
// flag instead; value_ keeps it for the comparison.
void RowDescriber::ShowValue() {
    std::string_view text = value_;
    if (dictionary_.IsNumericKeyword(at_.kwIndex) && IsCaretMarkedNumber(text)) {
        text.remove_suffix(1);
        data_.displayFlags.Add(RowDisplay::CaretMark);
    }
    data_.column1 = texts_.Value(valueType_, text, editing_);
}

// Also serves for the text offered from the comparison. An empty text changes nothing, so
// secondIsAmount_ stays false for an empty column even where the keyword's second type is an
// amount.
void RowDescriber::ShowSecondText(std::string_view text, bool typed, int yearOffset) {
    if (secondType_ == DataType::None || text.empty())
        return;
    data_.column2 = texts_.SecondText(secondType_, text, typed, yearOffset);
    secondIsAmount_ = secondType_ == DataType::Amount;
    data_.displayFlags.Add(RowDisplay::Amount, secondIsAmount_);
    data_.displayFlags.Add(RowDisplay::Percent, secondType_ == DataType::Percent);
}

// The role names the partner beside it. Only while a dependant's role is being entered does the second
// column hold something of its own: the number of the member on whom it depends.
void RowDescriber::ShowRole() {
    const std::string& partner = return_.client.partnerName;
    data_.column1 = texts_.Value(valueType_, value_, editing_);
    // While the row is edited value_ holds typed text, which has to become a code before the role
    // can be judged.
    if (editing_ && !IsHeadOrSpouseCode(return_.enumerations().EnumTextToCode(value_, at_.kwIndex))) {
        ShowSecondText(second_, true, 0);
    } else if (!value_.starts_with(' ')) {
        // The partner shares the first column here, joined to the role, so the second column is
        // given up.
        data_.stateFlags.Remove(RowState::HasSecondColumn);
        // Beside a missing code the name would read as the member's place.
        if (!editing_ && !partner.empty() && !value_.empty())
            data_.column1 = Substring(data_.column1 + "  " + partner, 0, 80);
    } else if (!editing_) {
        // The value starts with a space, so the role is blank. The partner stands alone in column
        // 2, and fixed widths replace the keyword's own.
        data_.width1 = 30;
        data_.width2 = 40;
        data_.column2 = Substring(partner, 0, 30);
    }
}

// Places the comparison according to the keyword's shape. With two columns the first part goes to
// compare1, and the second to compare2 or into the row as an offer. A single amount always goes to
// compare1; other single values are shown only where they differ.
void RowDescriber::ShowComparison(const KwDataItem& comparison) {
    data_.stateFlags.Add(RowState::HasComparison);
    data_.markFlags.Add(RowMark::Marked, comparison.marked);
    const int yearOffset = ComparisonYearOffset(return_.globals().rhsMode);
    const bool isAmount = valueType_ == DataType::Amount;
    // An amount whose last character is not a digit carries a mark: "1250" sets no flag.
    data_.displayFlags.Add(RowDisplay::ComparisonCaretMark,
                           isAmount && !comparison.value.empty() && !IsDigit(comparison.value.back()));
    const std::string shown = texts_.Comparison(valueType_, comparison.value, yearOffset);

    if (secondType_ != DataType::None) {
        data_.compare1 = shown;
        // Beside a value of this year's, a second part that differs is shown too: the first part alone
        // would read as if the two agreed. They are compared as shown, since the row being edited holds a
        // code's name where the store holds the code.
        if (!value_.empty()) {
            if (!comparison.secondText.empty() &&
                texts_.SecondText(secondType_, comparison.secondText, false, 0) !=
                    texts_.SecondText(secondType_, second_, editing_, 0))
                data_.compare2 = texts_.SecondText(secondType_, comparison.secondText, false, yearOffset);
            return;
        }
        // A second text that could be carried over is proposed in the row's own column, but drawn as the
        // comparison's; paper has no proposals, and shows it as what it is, beside the comparison's value.
        // A second text of the row's own, stored or typed over the proposal, stays, and the comparison's
        // stands beside it where the two differ.
        const bool ownSecond = item_ && !item_->secondText.empty();
        // In a group, an occurrence without data of its own gets no offer.
        const bool inUse =
            !keyword_.inGroup() || GroupOccurrenceHasData(return_.store, at_.kwIndex, at_.occurrence);
        const bool agrees = texts_.SecondText(secondType_, second_, editing_, 0) ==
                            texts_.SecondText(secondType_, comparison.secondText, false, 0);
        // An offer also has to pass CheckKwDataItem for this row. While editing, it stays only as
        // long as the second field is empty or still agrees with it.
        if (!sources_.printing && !ownSecond && (!editing_ || second_.empty() || agrees) && inUse &&
            CheckKwDataItem(return_, at_, comparison, true)) {
            // The year offset is 0 because the text is offered for this year; compare2 is given
            // the comparison's offset.
            ShowSecondText(comparison.secondText, false, 0);
            secondOffered_ = !data_.column2.empty();
        } else if (second_.empty() || !agrees) {
            data_.compare2 = texts_.SecondText(secondType_, comparison.secondText, false, yearOffset);
        }
    } else if (isAmount) {
        data_.compare1 = shown;
    } else if (value_ != comparison.value) {
        if (IsOneOf(valueType_, DataType::Note, DataType::DayMonth, DataType::MonthYear)) {
            data_.compare1 = shown;
        } else {
            // With a single column, layout tells the view that compare2 holds the comparison. It
            // stays empty when the stored values differ but read the same.
            data_.layout = true;
            data_.compare2 = shown == value_ ? "" : shown;
        }
    }
}

// The box can depend on the row's code: a linked row uses its owner's, any other the key of its
// own group. Sub-values ask for the second choice of box.
void RowDescriber::SetBoxReference() {
    data_.code =
        keyword_.isLinked() ? GetLinkOwnerCode(return_.store, at_) : GetRowKeyCode(return_.store, at_);
    const BoxChoice choice = at_.part == 0 ? BoxChoice::First : BoxChoice::Second;
    const std::optional<BoxReference> box =
        dictionary_.GetKeywordBoxReference(at_.kwIndex, data_.code, choice);
    if (box && !box->text.empty()) {
        data_.boxRef = box->text;
        data_.displayFlags.Add(box->provincial ? RowDisplay::ProvincialBox : RowDisplay::FederalBox);
    }
}

// Exchanges texts, widths and types only. The amount flags and offeredColumn are set by Describe
// after this, and the comparison texts stay where they are.
void RowDescriber::SwapColumns() {
    data_.layout = true;
    std::swap(data_.column1, data_.column2);
    std::swap(data_.width1, data_.width2);
    std::swap(data_.type1, data_.type2);
}

}  // namespace

// The row must exist. Topics are sorted out first because the describer needs a keyword.
_KwRowData_t DescribeRow(const RowSources& sources, int row) {
    const tagKwDataIdx_s at = *sources.rows.at(row);
    if (at.isTopic())
        return DescribeTopic(sources.navigation.taxReturn().topics(), at.topicPos);
    return RowDescriber(sources, row).Describe();
}

// Works out the group marks from the rows just above and below. A missing neighbour, at either end
// of the table, counts as one outside the group.
RowFlags<RowMark> GroupSymbols(const RowSources& sources, int row) {
    const FieldNavigation& navigation = sources.navigation;
    const KWT& store = navigation.taxReturn().store;
    const tagKwDataIdx_s at = *sources.rows.at(row);
    const std::optional<tagKwDataIdx_s> previous = sources.rows.at(row - 1);
    const std::optional<tagKwDataIdx_s> next = sources.rows.at(row + 1);

    RowFlags<RowMark> symbols;
    // Being under the cursor goes before the place in the list; otherwise the sub-value is the
    // last one unless another follows.
    if (at.part != 0)
        symbols.Add(navigation.IsUnderSubFieldCursor(at) ? RowMark::SubValueUnderCursor
                    : next && next->part != 0            ? RowMark::SubValueMiddle
                                                         : RowMark::SubValueLast);
    // A row that belongs to no group keeps at most its sub-value mark.
    if (GetOwnerGroupId(store, at) == 0)
        return symbols;

    const KeywordDefinition& keyword = store.dictionary()[at.kwIndex];
    // A group with one row is both first and last, and never middle. Three rows get first, middle
    // and last in turn.
    const bool first =
        at.line == 1 && at.part == 0 && !(previous && navigation.IsSameGroupOccurrence(*previous, at));
    const bool last = !(next && navigation.IsSameGroupOccurrence(*next, at));
    const bool middle = !first && !last;
    symbols.Add(RowMark::InGroup);
    symbols.Add(RowMark::GroupFirst, first);
    symbols.Add(RowMark::GroupLast, last);
    symbols.Add(RowMark::OwnsLinkedRows, keyword.ownsLinkedRows);
    symbols.Add(RowMark::Expanded, navigation.IsInOpenGroupInstance(at));
    if (keyword.isLinked()) {
        symbols.Add(RowMark::LinkedGroupLast, last);
        // `middle` rules out `last`, so `next` is sure to hold a row when it is read. The mark
        // falls on the row after which the same occurrence goes on with a keyword of another
        // group.
        symbols.Add(RowMark::LinkEnds,
                    middle && store.dictionary()[next->kwIndex].groupId != keyword.groupId);
    } else {
        // Linked rows do not get GroupMiddle; the two marks above stand in for it.
        symbols.Add(RowMark::GroupMiddle, middle);
    }
    return symbols;
}

// Sub-value rows keep their order even where the keyword swaps.
bool AreColumnsSwapped(const TaxReturn& taxReturn, const tagKwDataIdx_s& at) {
    return at.part == 0 && taxReturn.dictionary().IsSecondColumnEditable(at.kwIndex);
}

DataType ShownValueType(const TaxReturn& taxReturn, int kwIndex) {
    return ShownType(taxReturn, kwIndex, taxReturn.dictionary().GetKeywordDataType(kwIndex));
}

DataType ShownSecondType(const TaxReturn& taxReturn, int kwIndex) {
    return ShownType(taxReturn, kwIndex, taxReturn.dictionary().GetKeywordSubType(kwIndex));
}

}  // namespace korvan
