/*
 * Builds a starting office through the editor's own document: the firm's setup, then clients and
 * sheets from one text per return type, then review tags and service answers. Each text is read
 * once per sample year, and a line marked for another year counts as blank. A heading line stores
 * what came before it and opens a client or a sheet; the value lines after it go into the store of
 * the one open document. A step that fails throws OfficeError and ends the work.
 */
#include "host/sample_office.h"

#include <fmt/format.h>

#include "host/office.h"
#include "host/office_setup.h"
#include "host/sample_sheets.h"
#include "host/unattended_editor.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/store/linked_rows.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/files.h"
#include "platform/local/local_platform.h"
#include "platform/review.h"
#include "records/client/new_clients.h"

namespace korvan {
namespace {

constexpr std::pair<std::string_view, NewClientKind> kClientKinds[] = {
    {"head", NewClientKind::Head},
    {"spouse", NewClientKind::Spouse},
    {"dependant", NewClientKind::HeadsDependant},
};

// The text before the first separator and after it, without their blanks.
std::pair<std::string_view, std::string_view> Halves(std::string_view text, char separator) {
    // A text without the separator is wholly the first half. `at` is then the text's size, so
    // Substring is asked for a start one past the end, where substr would throw.
    const std::size_t at = std::min(text.find(separator), text.size());
    return {TrimBlanks(text.substr(0, at)), TrimBlanks(Substring(text, at + 1))};
}

// Makes the clients of one return type and year from the lines of their text.
class SampleWriter {
public:
    // The platform must already be set to the return type and year wanted, because the year is
    // read once, here.
    SampleWriter(LocalPlatform& platform, SampleSheets& sheets)
        : sheets_(sheets), editor_(platform), doc_(editor_.document()), year_(platform.setup.taxYear()) {
        Require(doc_.started(), "the editor did not start");
    }

    void Take(std::string_view line) {
        // Only a prefix of exactly four digits is a year, so a colon elsewhere leaves the line
        // whole. With year_ 2024, "2024: client 3 head" goes on as "client 3 head", and "2025:
        // client 3 head" becomes empty and is passed over.
        if (const auto [year, rest] = Halves(line, ':'); year.size() == 4 && IsAllDigits(year))
            line = TextToInt(year) == year_ ? rest : "";
        if (line.starts_with("client "))
            StartClient(Halves(line, ' ').second);
        else if (line.starts_with("sheet "))
            StartSheet(Halves(line, ' ').second);
        else if (!line.empty() && !line.starts_with('#'))
            PutValue(SubstituteYear(line, year_));
    }

    // Stores the client or the sheet that the latest values belong to.
    void Finish() {
        // Each heading calls Finish before it opens anything, so what waits here is a client or a
        // sheet, not both. A sheet's values lie in the same store that the next client or sheet
        // will use, so they are freed once the sheet is taken. The counters restart with it, and
        // the next rows are numbered from 1 again.
        SaveClient();
        if (!sheet_.empty()) {
            Require(sheets_.Add(sheet_, doc_.taxReturn()), fmt::format("'{}' is no kind of sheet", sheet_));
            doc_.taxReturn().store.FreeKwData(Sides::Both);
        }
        sheet_.clear();
        occurrences_.clear();
        lines_.clear();
    }

private:
    // Does nothing when no client is loaded, as at a text's first heading or after a sheet.
    void SaveClient() {
        if (!doc_.isLoaded())
            return;
        CurrentClient_t& client = doc_.client();
        // PutValue writes straight into the store, so the marks of a change are set by hand before
        // the save.
        client.modified = client.recheckNeeded = true;
        client.changeBits.yearData = client.changeBits.permanentData = true;
        BuildJurisdictionMask(doc_.taxReturn());
        // Copied out while the client is still loaded, since `client` refers into the document and
        // the numbers are needed to open it again after the standby.
        const ClientFileID_t id{client.familyId, client.clientId};
        Require(doc_.FileSave({.force = true}), "a client could not be saved");
        doc_.Standby(false);

        // The checks rely on what a load derives, so only a second save gives the true status.
        Require(doc_.SetCurrentClient(id) && doc_.isLoaded(), "a client did not open again");
        doc_.Update(true, true);  // so that the client opens with its topics expanded
        Require(doc_.FileSave({.force = true}), "a client could not be saved");
        doc_.Standby(false);
    }

    void StartSheet(std::string_view heading) {
        Finish();
        sheet_ = heading;
    }

    // The failure text is an argument, so callers build it even when the condition holds: it must
    // be possible to format in the good case too.
    void Require(bool condition, std::string_view failure) const {
        if (!condition)
            throw OfficeError(
                fmt::format("cannot make the sample office: {} {}", failure, editor_.lastMessage()));
    }

    // The heading "12 spouse" gives the number 12 and the kind Spouse. The kind has to match a
    // name in kClientKinds exactly, so a heading with a number alone is refused.
    void StartClient(std::string_view heading) {
        Finish();
        const auto [numberText, kindName] = Halves(heading, ' ');
        const auto* kind = std::ranges::find(kClientKinds, kindName, [](auto& row) { return row.first; });
        Require(kind != std::end(kClientKinds), fmt::format("'{}' is no kind of client", kindName));
        const int number = TextToInt(numberText);

        // In a later year the number is taken, and opening the client brings it into that year.
        if (kind->second != NewClientKind::Head)
            Require(doc_.GetFamGrp().LoadWithCreate(family_, year_) == FlatError::None, "no family to join");
        // The family is kept for the clients that follow. A spouse or dependant joins the family
        // of the client before it, so a head has to stand ahead of its family in the text.
        family_ = AddNewClient(doc_.records(), {.number = number, .kind = kind->second}).familyId;
        Require(doc_.SetCurrentClient({family_, number}) && doc_.isLoaded(), "a client did not open");
    }

    // Takes "name=value|second"; a line without the bar has an empty second column.
    void PutValue(std::string_view line) {
        const auto [name, columns] = Halves(line, '=');
        const auto [value, second] = Halves(columns, '|');
        const std::optional<int> index = doc_.kernel().dictionary().FindKeywordByName(name);
        // A value needs an owner, so one that comes before any heading is refused just as an
        // unknown keyword is.
        Require(index && (doc_.isLoaded() || !sheet_.empty()),
                fmt::format("'{}' is no keyword of a client", AnsiToUtf8(name)));

        KWT& store = doc_.taxReturn().store;
        const tagKwDataIdx_s at = NextAddress(*index);
        store.DeleteKwDataItem(at);
        const KwDataItem* item = store.InsertKwDataItem(at, {value, second});
        Require(item != nullptr, fmt::format("'{}' was refused", AnsiToUtf8(line)));
        // Later keywords can then be placed in the rows that this item owns, until another owner
        // takes its place.
        if (doc_.kernel().dictionary()[*index].ownsLinkedRows)
            link_ = item->linkId;
    }

    // Counted from 1 whatever the store holds, so that the text replaces a new client's default values.
    tagKwDataIdx_s NextAddress(int index) {
        // A keyword in the group of the latest owner's rows takes the address of the first such
        // row. Otherwise a group's first keyword opens a new occurrence and the others join the
        // current one: if A leads a group that holds B, the lines A, B, A, B get occurrences 1, 1,
        // 2, 2.
        const int group = doc_.kernel().dictionary().GetKeywordGroupStart(index);
        std::optional<tagKwDataIdx_s> at = GetKwLinkFirstRow(doc_.taxReturn().store, link_);
        if (at && at->kwIndex == group)
            at->kwIndex = index;
        else
            at = InitKwDataIdx(index, index == group ? ++occurrences_[group] : occurrences_[group]);
        at->line = ++lines_[{index, at->occurrence}];
        return *at;
    }

    SampleSheets& sheets_;
    std::string sheet_;  // the heading of the one being read
    // Must stay declared before doc_, which is bound to this editor's document during
    // construction.
    UnattendedEditor editor_;
    CCkwDoc& doc_;
    int year_;
    int family_ = 0;
    int link_ = 0;                              // of the latest keyword that owns rows
    std::map<int, int> occurrences_;            // by a group's first keyword
    std::map<std::pair<int, int>, int> lines_;  // by keyword and occurrence
};

void MakeClients(LocalPlatform& platform, ReturnType type) {
    const std::filesystem::path file =
        platform.context.systemFolder / "sample" / fmt::format("t{}.txt", FormNumber(type));
    const std::optional<Bytes> bytes = ReadWholeFile(file);
    if (!bytes)
        throw OfficeError(fmt::format("cannot read {}", file.string()));
    // The lines handed out below are views into this text, so it has to outlive every pass. It is
    // converted once, as a whole, which is why the messages turn names back into UTF-8.
    const std::string text = Utf8ToAnsi(std::string(bytes->begin(), bytes->end()));

    // Shared by the passes over all years and written after the last, when the clients that its
    // records belong to are stored.
    SampleSheets sheets(platform);
    // The years go upwards, so a client made in the first pass is there to be brought forward in
    // the second, and the setup is left at the later year.
    for (const int year : kSampleYears) {
        if (!platform.SetReturnType(type) || !platform.SetTaxYear(year))
            throw OfficeError("cannot write the sample office's setup");
        SampleWriter writer(platform, sheets);
        for (const std::string_view line : Split(text, '\n'))
            writer.Take(TrimBlanks(line));
        // No heading follows the last client or sheet, so it is stored here.
        writer.Finish();
    }
    if (!sheets.Write())
        throw OfficeError("cannot write the sample office's templates and web data");
}

// What the simulated government services answer for the sample clients. They hold access codes and
// returns, so they are the office's alone, as its other files are, whatever the install's permissions.
void CopyServiceAnswers(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    // Having no answers to copy is no failure, and the office is then made without them.
    if (!std::filesystem::is_directory(from, error))
        return;
    const auto fail = [](const std::filesystem::path& path) {
        throw OfficeError(fmt::format("cannot copy the sample's service answer {}", path.string()));
    };
    if (!CreateFolders(to))
        fail(to);
    // An error of the walk itself ends the loop and is reported after it, while a folder or file
    // that cannot be made throws at once. The walk gives a folder before its contents, so
    // "a/b.xml" finds "a" already made under `to`.
    for (auto entry = std::filesystem::recursive_directory_iterator(from, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        const std::filesystem::path target = to / std::filesystem::relative(entry->path(), from);
        if (entry->is_directory(error)) {
            if (!CreateFolders(target))
                fail(target);
        } else if (entry->is_regular_file(error)) {
            // Read and written anew, because std::filesystem::copy_file can carry the source's
            // permissions over to the copy.
            const std::optional<Bytes> bytes = ReadWholeFile(entry->path());
            if (!bytes || !WriteWholeFile(target, *bytes))
                fail(entry->path());
        }
    }
    if (error)
        throw OfficeError(fmt::format("cannot copy the sample's service answers: {}", error.message()));
}

bool DescribeFirm(LocalPlatform& platform) {
    const UnattendedApplication application(platform);
    const OfficeSetup before = ReadOfficeSetup(platform);
    // Starts from the setup as read, so that only the firm differs between the two.
    OfficeSetup described = before;
    described.firm = {"Lakeview Tax Services", "12 Main Street", "Ottawa", "K1A 0B1", "(613) 555-0100"};
    return StoreSetupChange(platform, before, described, OnConflict::KeepMine).saved;
}

// A reviewer has been through the return of the first individual.
bool PinReviewTags(LocalPlatform& platform) {
    constexpr int kClient = 1;
    // Relies on the T1 text having made client 1; without that client no tag is pinned and the
    // whole making fails.
    const std::optional<CZqDbRec> client = platform.flat.database().GetZqDbRec(kClient);
    if (!client)
        return false;
    const ReviewTagInfo info{.clientId = kClient,
                             .familyId = client->familyId,
                             .taxYear = kSampleYears[1],
                             .type = ReturnType::T1,
                             .officeCode = std::string(TrimBlanks(client->officeCode))};
    const ReviewTag tags[] = {
        {ReviewTagKind::ToDo, "Ask for the receipt of the second donation.", "Reviewer"},
        {ReviewTagKind::ToDo, "Check the RRSP limit against the notice of assessment.", "Reviewer"},
        {ReviewTagKind::Answered, "Union dues confirmed with the employer.", "Reviewer"},
        {ReviewTagKind::DocumentRequest, "T5 slip from Cataraqui Savings.", "Reviewer"},
    };
    return std::ranges::all_of(
        tags, [&](const ReviewTag& tag) { return platform.review.ReviewTags_Add(info, tag); });
}

}  // namespace

void MakeSampleOffice(const std::filesystem::path& dataFolder, const std::filesystem::path& systemFolder) {
    LocalPlatform platform({.dataFolder = dataFolder, .systemFolder = systemFolder, .durable = false});
    if (!DescribeFirm(platform))
        throw OfficeError("cannot write the sample office's setup");
    // T1 comes last because each pass leaves its own type in the setup, and the office is to open
    // on T1.
    for (const ReturnType type : {ReturnType::T5013, ReturnType::T3, ReturnType::T2, ReturnType::T1})
        MakeClients(platform, type);
    if (!PinReviewTags(platform))
        throw OfficeError("cannot pin the sample office's review tags");
    CopyServiceAnswers(systemFolder / "sample" / "services", dataFolder / "services");
}

}  // namespace korvan
