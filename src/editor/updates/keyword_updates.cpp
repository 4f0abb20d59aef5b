#include "editor/updates/keyword_updates.h"

#include <fmt/format.h>

#include "editor/document/ckw_doc.h"
#include "editor/updates/package_changes.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/store/para_access.h"
#include "kernel/store/tax_return.h"
#include "platform/flat.h"
#include "platform/utility.h"
#include "records/client/edit_guard.h"
#include "records/client/family_queries.h"
#include "records/client/new_clients.h"

namespace korvan {
namespace {

constexpr Phrase kHeldBehind{"The updates that came after it wait with it.",
                             "Les mises à jour reçues après elle attendent avec elle."};

// Lends the records to a member whom the editor does not show, and leaves them empty afterwards.
class BorrowedRecords {
public:
    explicit BorrowedRecords(ClientRecords& records)
        : records_(records),
          globals_(records.kernel().globals()),
          rhsMode_(std::exchange(globals_.rhsMode, RhsMode::None)),
          rhsPlan_(globals_.rhsPlan),
          plan_(std::exchange(globals_.currentPlan, 0)) {
        if (records_.hooks.rows)
            records_.hooks.rows->CloseOpenGroup();
    }
    ~BorrowedRecords() {
        records_.kernel().taxReturn().store.FreeKwData(Sides::Both);
        records_.kernel().notes().Unbind();
        records_.family().DropLocalData();
        records_.ResetCurrentClientState();
        globals_.rhsMode = rhsMode_;
        globals_.rhsPlan = rhsPlan_;
        globals_.currentPlan = plan_;
    }
    BorrowedRecords(const BorrowedRecords&) = delete;
    BorrowedRecords& operator=(const BorrowedRecords&) = delete;

private:
    ClientRecords& records_;
    KernelGlobals& globals_;
    RhsMode rhsMode_;
    int rhsPlan_;
    int plan_;
};

constexpr Phrase kRefusedPackage{
    "The keyword update for {} was not applied and waits in the family file. It is tried again each time "
    "the family is opened or closed.",
    "La mise à jour des mots-clés pour {} n'a pas été appliquée et attend dans le fichier de la famille. "
    "Elle sera réessayée à chaque ouverture ou fermeture de la famille."};

// The number that a package names no longer names the client it was made for.
constexpr Phrase kNotForItsClient{
    "The keyword update for client {}{} was not applied: {}.",
    "La mise à jour des mots-clés pour le client {}{} n'a pas été appliquée : {}."};
constexpr Phrase kRenumberedSince{
    "client {} was renumbered or deleted since this update was made",
    "le client {} a été renuméroté ou supprimé depuis que cette mise à jour a été "
    "faite"};
constexpr Phrase kMovedSince{"client {0} is no longer in family {1}",
                             "le client {0} ne fait plus partie de la famille {1}"};
constexpr Phrase kKeptParked{"It is kept in the family file.",
                             "Elle est conservée dans le fichier de la famille."};
constexpr Phrase kKeptInItsFile{"It was applied to no one, and stays in its file.",
                                "Elle n'a été appliquée à personne et reste dans son fichier."};

constexpr int OrElse(int named, int fallback) {
    return named != 0 ? named : fallback;
}

}  // namespace

KeywordUpdates::KeywordUpdates(CCkwDoc& doc) : doc_(doc), host_(doc.kernel().host()) {
    doc_.features.updates = this;
    doc_.records().hooks.updates = this;
}

KeywordUpdates::~KeywordUpdates() {
    doc_.features.updates = nullptr;
    doc_.records().hooks.updates = nullptr;
}

UpdateDelivery KeywordUpdates::UpdateKeywordsWithChangesFromOneUpdateBuffer(ByteSpan buffer) {
    if (doc_.isLoaded())
        return doc_.OnKeywordImportAndUpdate(buffer);  // comes back here with the client closed

    std::optional<Delivery> delivery = Read(buffer);
    if (!delivery)
        return UpdateDelivery::Damaged;
    if (delivery->familyId <= 0 || delivery->taxYear <= 0)
        return UpdateDelivery::Failed;
    const std::optional<UpdatePackage>& first = delivery->first;

    UpdateDelivery outcome = UpdateDelivery::Failed;
    if (const std::unique_ptr<CClientLockMgr> lock = host_.flat->NewLockMgr(); lock->Lock(delivery->familyId))
        outcome = Deliver(*delivery);
    else if (delivery->packages.empty() ||
             Park(delivery->familyId, delivery->taxYear, host_.update->WriteUpdateBuffer(delivery->packages)))
        outcome = UpdateDelivery::Delivered;
    if (outcome != UpdateDelivery::Failed && first && first->wantsSaveEvent())
        doc_.kernel().plugIn().SdkSaveEvent(delivery->familyId, first->clientId);
    return outcome;
}

void KeywordUpdates::ApplyParked(int familyId) {
    std::ignore = ApplyWaiting(familyId, doc_.kernel().globals().taxYear, {});
}

std::optional<KeywordUpdates::Delivery> KeywordUpdates::Read(ByteSpan buffer) const {
    std::optional<std::vector<UpdatePackage>> packages = host_.update->ReadUpdateBuffer(buffer);
    if (!packages)
        return std::nullopt;
    const int ownTaxYear = doc_.kernel().globals().taxYear;
    const UpdatePackage first = packages->empty() ? UpdatePackage{} : packages->front();
    Delivery delivery{OrElse(first.familyId, doc_.GetCurrentFileId()), OrElse(first.taxYear, ownTaxYear)};
    if (!packages->empty())
        delivery.first = first;

    for (UpdatePackage& package : *packages) {
        package.familyId = OrElse(package.familyId, delivery.familyId);
        package.taxYear = OrElse(package.taxYear, ownTaxYear);
        const bool inYear = first.taxYear == 0 || package.taxYear == delivery.taxYear;
        if (inYear && package.familyId == delivery.familyId && package.clientId != 0)
            delivery.packages.push_back(std::move(package));
    }
    return delivery;
}

std::optional<std::vector<UpdatePackage>> KeywordUpdates::ReadParked(ByteSpan bytes, int familyId,
                                                                     int taxYear) const {
    std::optional<std::vector<UpdatePackage>> packages = host_.update->ReadUpdateBuffer(bytes);
    if (!packages)
        return std::nullopt;
    std::vector<UpdatePackage> parked;
    for (UpdatePackage& package : *packages) {
        package.familyId = OrElse(package.familyId, familyId);
        package.taxYear = OrElse(package.taxYear, taxYear);
        if (package.familyId == familyId && package.clientId != 0)
            parked.push_back(std::move(package));
        else
            host_.utility->LogError(
                fmt::format("A parked update package for family {} and client {} was passed over",
                            package.familyId, package.clientId),
                familyId);
    }
    return parked;
}

bool KeywordUpdates::Park(int familyId, int taxYear, ByteSpan buffer) const {
    const std::unique_ptr<CFamFile> family = host_.flat->NewFamFile();
    return family->LoadWithCreate(familyId, taxYear) == FlatError::None &&
           family->AppendToSection(kPendingUpdatesSection, buffer) == FlatError::None;
}

// The family is locked. A package that the filed-return guard refused waits for the return to be open
// to changes again, and holds back those behind it, the delivery's own among them. One whose number has
// changed hands holds back nothing.
UpdateDelivery KeywordUpdates::Deliver(Delivery& delivery) {
    const Outcome waiting = ApplyWaiting(delivery.familyId, delivery.taxYear, delivery.packages);
    switch (waiting) {
    case Outcome::Applied:
    case Outcome::PassedOver: break;
    case Outcome::Refused: return UpdateDelivery::Refused;
    case Outcome::Failed: return UpdateDelivery::Failed;
    }
    if (delivery.packages.empty()) {
        if (waiting == Outcome::PassedOver)
            return UpdateDelivery::Refused;
        const std::unique_ptr<CFamFile> family = host_.flat->OpenFamFile(delivery.familyId, delivery.taxYear);
        return family && !family->ReadSection(kPendingUpdatesSection).bytes.empty()
                   ? UpdateDelivery::Failed
                   : UpdateDelivery::Delivered;
    }

    switch (ApplyPackages(delivery.packages)) {
    case Outcome::Applied:
        return waiting == Outcome::PassedOver ? UpdateDelivery::Refused : UpdateDelivery::Delivered;
    case Outcome::PassedOver: return UpdateDelivery::Refused;
    case Outcome::Failed: return UpdateDelivery::Failed;
    case Outcome::Refused: break;
    }
    if (!Park(delivery.familyId, delivery.taxYear, host_.update->WriteUpdateBuffer(delivery.packages)))
        return UpdateDelivery::Failed;
    TellRefused(delivery.packages.front(), delivery.packages.size() > 1);
    return UpdateDelivery::Refused;
}

// What waits in the family file is read and saved through the editor's own family file object, which
// keeps the place of what it read across the packages' loads and saves. After a refusal `behind` waits
// after what is still parked.
KeywordUpdates::Outcome KeywordUpdates::ApplyWaiting(int familyId, int taxYear,
                                                     const std::vector<UpdatePackage>& behind) {
    CFamFile& family = doc_.records().family();
    if (family.LoadWithCreate(familyId, taxYear) != FlatError::None)
        return Outcome::Failed;
    const RecordData parked = family.ReadSection(kPendingUpdatesSection);
    if (parked.unreadable())
        return Outcome::Failed;  // what waits there cannot be put first
    if (parked.bytes.empty())
        return Outcome::Applied;
    std::optional<std::vector<UpdatePackage>> waiting = ReadParked(parked.bytes, familyId, taxYear);
    if (!waiting) {
        host_.utility->LogError(fmt::format("The parked updates of family {} are damaged", familyId));
        return Outcome::Applied;  // nothing that can be read waits before the others
    }
    std::vector<UpdatePackage>& left = *waiting;
    if (left.empty()) {
        family.ReplaceReadOnCommit(kPendingUpdatesSection, {});
        return family.Commit() == FlatError::None ? Outcome::Applied : Outcome::Failed;
    }

    const Outcome outcome = ApplyParkedPackages(left, familyId, taxYear, parked.bytes);
    if (outcome != Outcome::Refused)
        return outcome;
    // The refused package and those after it are parked as they were; those behind join them after.
    if (!behind.empty() && !Park(familyId, taxYear, host_.update->WriteUpdateBuffer(behind)))
        return Outcome::Failed;
    TellRefused(left.front(), left.size() + behind.size() > 1);
    return outcome;
}

// Takes the packages that were applied, or passed over for want of their client, out of the list; the
// outcome is that of the first one that stopped the walk.
KeywordUpdates::Outcome KeywordUpdates::ApplyPackages(std::vector<UpdatePackage>& packages) {
    bool passedOver = false;
    while (!packages.empty()) {
        if (PassesOver(packages.front(), false))
            passedOver = true;
        else if (const Outcome outcome = UpdateKeywordsWithChangesFromOneUpdatePackage(packages.front(), {});
                 outcome != Outcome::Applied)
            return outcome;
        packages.erase(packages.begin());
    }
    return passedOver ? Outcome::PassedOver : Outcome::Applied;
}

// As ApplyPackages, for the packages read from the section of the family's file of `taxYear`, which held
// `held`. Each is for its own year: one of the file's year leaves the section in the commit that saves
// it; one of another year is saved in its own year's file, and leaves this one in the commit that
// follows, since no commit spans two files. A package whose number has changed hands stays parked where
// it was, ahead of the rest.
KeywordUpdates::Outcome KeywordUpdates::ApplyParkedPackages(std::vector<UpdatePackage>& packages,
                                                            int familyId, int taxYear, Bytes held) {
    CFamFile& family = doc_.records().family();
    std::vector<UpdatePackage> kept;
    Bytes since;  // parked behind them meanwhile
    const auto restAfterFirst = [&] {
        std::vector<UpdatePackage> staying = kept;
        staying.insert(staying.end(), packages.begin() + 1, packages.end());
        Bytes rest = host_.update->WriteUpdateBuffer(staying);
        rest.insert(rest.end(), since.begin(), since.end());
        return rest;
    };
    while (!packages.empty()) {
        if (PassesOver(packages.front(), true)) {
            kept.push_back(std::move(packages.front()));
            packages.erase(packages.begin());
            continue;
        }
        const bool ownYear = packages.front().taxYear == taxYear;
        std::optional<Bytes> rest;
        if (ownYear)
            rest = restAfterFirst();
        if (const Outcome outcome = UpdateKeywordsWithChangesFromOneUpdatePackage(packages.front(), rest);
            outcome != Outcome::Applied)
            return outcome;
        if (!ownYear) {
            // Loading the other year's file let go of what was read of this one's section.
            if (family.LoadWithCreate(familyId, taxYear) != FlatError::None)
                return Outcome::Failed;
            const RecordData now = family.ReadSection(kPendingUpdatesSection);
            if (now.unreadable() || now.bytes.size() < held.size() ||
                !std::equal(held.begin(), held.end(), now.bytes.begin()))
                return Outcome::Failed;
            since.insert(since.end(), now.bytes.begin() + static_cast<std::ptrdiff_t>(held.size()),
                         now.bytes.end());
            rest = restAfterFirst();
            family.ReplaceReadOnCommit(kPendingUpdatesSection, *rest);
            if (family.Commit() != FlatError::None)
                return Outcome::Failed;
        }
        held = std::move(*rest);
        packages.erase(packages.begin());
    }
    return kept.empty() ? Outcome::Applied : Outcome::PassedOver;
}

// A parked package is saved together with what stays parked after it.
KeywordUpdates::Outcome KeywordUpdates::UpdateKeywordsWithChangesFromOneUpdatePackage(
    const UpdatePackage& package, const std::optional<Bytes>& parkedAfter) {
    const BorrowedRecords borrowed(doc_.records());
    Outcome outcome = ChangeMember(package);
    if (outcome == Outcome::Applied) {
        if (parkedAfter)
            doc_.records().family().ReplaceReadOnCommit(kPendingUpdatesSection, *parkedAfter);
        if (!doc_.SaveLoadedMember(true))
            outcome = Outcome::Failed;
    }
    if (outcome != Outcome::Applied)
        host_.utility->LogError(fmt::format("An update package for {} could not be applied", package.taxYear),
                                package.clientId);
    return outcome;
}

KeywordUpdates::Outcome KeywordUpdates::ChangeMember(const UpdatePackage& package) {
    ClientRecords& records = doc_.records();
    CFamFile& family = records.family();
    if (family.LoadWithCreate(package.familyId, package.taxYear) != FlatError::None || family.isFlagged() ||
        !FindOrRestoreMember(records, package.familyId, package.clientId) ||
        !records.LoadClientKeywordData(family, package.clientId, 0))
        return Outcome::Failed;
    const EditGuard::PackageChanges fromPackage(records.guard());
    if (!ApplyPackageChanges(doc_.taxReturn(), package))
        return Outcome::Refused;
    BuildJurisdictionMask(doc_.taxReturn());
    return Outcome::Applied;
}

// The member stamp tells the client; the name tells apart clients made in the same second. A holder of
// the stamp under another name is the client renamed since, as by a package ahead of this one, unless
// the name the package gives is that of another client of the stamp.
KeywordUpdates::Holder KeywordUpdates::HolderOf(const UpdatePackage& package) const {
    const CZqDb& clients = host_.flat->database();
    const std::optional<CZqDbRec> holder = clients.GetZqDbRec(package.clientId);
    if (!holder)
        return Holder::Nobody;
    if (package.memberStamp != 0 && (holder->memberStamp != package.memberStamp ||
                                     (holder->name != package.name &&
                                      !clients.FindMemberStamp(package.memberStamp, package.name).empty())))
        return Holder::Another;
    return holder->familyId == package.familyId ? Holder::TheClient : Holder::Moved;
}

// Asked before the package's family file is loaded, which would make a year's file for the client who
// holds the number now, or for a family that has nobody.
bool KeywordUpdates::PassesOver(const UpdatePackage& package, bool parked) const {
    const Holder holder = HolderOf(package);
    if (holder == Holder::TheClient)
        return false;
    const Language language = doc_.kernel().globals().language;
    const Phrase& why = [&]() -> const Phrase& {
        switch (holder) {
        case Holder::Moved: return kMovedSince;
        default: return kRenumberedSince;
        }
    }();
    // The name of the client that the package was made for, where it says.
    const std::string madeFor =
        package.memberStamp != 0
            ? fmt::format(" ({})",
                          ShownClientName(package.name, doc_.kernel().globals().returnType, language))
            : std::string();
    std::string text =
        fmt::format(fmt::runtime(kNotForItsClient.in(language)), package.clientId, madeFor,
                    fmt::format(fmt::runtime(why.in(language)), package.clientId, package.familyId));
    text += " " + (parked ? kKeptParked : kKeptInItsFile).in(language);
    host_.utility->LogError(text, package.clientId);
    doc_.kernel().messenger().ShowMessageText(text);
    return true;
}

void KeywordUpdates::TellRefused(const UpdatePackage& package, bool othersWait) const {
    const Language language = doc_.kernel().globals().language;
    std::string text = fmt::format(fmt::runtime(kRefusedPackage.in(language)),
                                   NamedInMessages(doc_.records(), package.clientId));
    if (othersWait)
        text += " " + kHeldBehind.in(language);
    doc_.kernel().messenger().ShowMessageText(text);
}

}  // namespace korvan
