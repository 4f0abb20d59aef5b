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

    std::optional<Delivery> delivery = Read(buffer, doc_.GetCurrentFileId(), doc_.kernel().globals().taxYear);
    if (!delivery)
        return UpdateDelivery::Failed;
    const std::optional<UpdatePackage>& first = delivery->first;

    UpdateDelivery outcome = UpdateDelivery::Failed;
    if (const std::unique_ptr<CClientLockMgr> lock = host_.flat->NewLockMgr(); lock->Lock(delivery->familyId))
        outcome = Deliver(*delivery);
    else if (buffer.empty() || Park(delivery->familyId, delivery->taxYear, buffer))
        outcome = UpdateDelivery::Delivered;
    if (outcome != UpdateDelivery::Failed && first && first->wantsSaveEvent())
        doc_.kernel().plugIn().SdkSaveEvent(delivery->familyId, first->clientId);
    return outcome;
}

void KeywordUpdates::ApplyParked(int familyId) {
    std::ignore = ApplyWaiting(familyId, doc_.kernel().globals().taxYear, {});
}

std::optional<KeywordUpdates::Delivery> KeywordUpdates::Read(ByteSpan buffer, int ownFamilyId,
                                                             int ownTaxYear) const {
    std::optional<std::vector<UpdatePackage>> packages = host_.update->ReadUpdateBuffer(buffer);
    if (!packages)
        return std::nullopt;
    const auto orElse = [](int named, int fallback) { return named != 0 ? named : fallback; };
    const UpdatePackage first = packages->empty() ? UpdatePackage{} : packages->front();
    Delivery delivery{orElse(first.familyId, ownFamilyId), orElse(first.taxYear, ownTaxYear)};
    if (delivery.familyId <= 0 || delivery.taxYear <= 0)
        return std::nullopt;
    if (!packages->empty())
        delivery.first = first;

    for (UpdatePackage& package : *packages) {
        package.familyId = orElse(package.familyId, delivery.familyId);
        package.taxYear = orElse(package.taxYear, ownTaxYear);
        const bool inYear = first.taxYear == 0 || package.taxYear == delivery.taxYear;
        if (inYear && package.familyId == delivery.familyId && package.clientId != 0)
            delivery.packages.push_back(std::move(package));
    }
    return delivery;
}

bool KeywordUpdates::Park(int familyId, int taxYear, ByteSpan buffer) const {
    const std::unique_ptr<CFamFile> family = host_.flat->NewFamFile();
    return family->LoadWithCreate(familyId, taxYear) == FlatError::None &&
           family->AppendToSection(kPendingUpdatesSection, buffer) == FlatError::None;
}

// The family is locked. A package that the filed-return guard refused waits for the return to be open
// to changes again, and holds back those behind it, the delivery's own among them.
UpdateDelivery KeywordUpdates::Deliver(Delivery& delivery) {
    switch (ApplyWaiting(delivery.familyId, delivery.taxYear, delivery.packages)) {
    case Outcome::Applied: break;
    case Outcome::Refused: return UpdateDelivery::Refused;
    case Outcome::Failed: return UpdateDelivery::Failed;
    }
    if (delivery.packages.empty()) {
        const std::unique_ptr<CFamFile> family = host_.flat->OpenFamFile(delivery.familyId, delivery.taxYear);
        return family && !family->ReadSection(kPendingUpdatesSection).bytes.empty()
                   ? UpdateDelivery::Failed
                   : UpdateDelivery::Delivered;
    }

    switch (ApplyPackages(delivery.packages)) {
    case Outcome::Applied: return UpdateDelivery::Delivered;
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
    std::optional<Delivery> waiting = Read(parked.bytes, familyId, taxYear);
    if (!waiting) {
        host_.utility->LogError(fmt::format("The parked updates of family {} are damaged", familyId));
        return Outcome::Applied;  // nothing that can be read waits before the others
    }
    std::vector<UpdatePackage>& left = waiting->packages;
    if (left.empty()) {
        family.ReplaceReadOnCommit(kPendingUpdatesSection, {});
        return family.Commit() == FlatError::None ? Outcome::Applied : Outcome::Failed;
    }

    const bool anyYear = waiting->first && waiting->first->taxYear == 0;
    const Outcome outcome = ApplyParkedPackages(left, familyId, taxYear, anyYear, parked.bytes);
    if (outcome != Outcome::Refused)
        return outcome;
    // The refused package and those after it are parked as they were; those behind join them after.
    if (!behind.empty() && !Park(familyId, taxYear, host_.update->WriteUpdateBuffer(behind)))
        return Outcome::Failed;
    TellRefused(left.front(), left.size() + behind.size() > 1);
    return outcome;
}

// Takes the packages that were applied out of the list; the outcome is that of the first one that was not.
KeywordUpdates::Outcome KeywordUpdates::ApplyPackages(std::vector<UpdatePackage>& packages) {
    while (!packages.empty()) {
        if (const Outcome outcome = UpdateKeywordsWithChangesFromOneUpdatePackage(packages.front(), {});
            outcome != Outcome::Applied)
            return outcome;
        packages.erase(packages.begin());
    }
    return Outcome::Applied;
}

// As ApplyPackages, for the packages read from the section of the family's file of `taxYear`, which held
// `held`. A package of that year leaves the section in the commit that saves it. A buffer whose first
// package names no year may hold packages of other years: each is saved in its own year's file, and
// leaves this one in the commit that follows, since no commit spans two files.
KeywordUpdates::Outcome KeywordUpdates::ApplyParkedPackages(std::vector<UpdatePackage>& packages,
                                                            int familyId, int taxYear, bool anyYear,
                                                            Bytes held) {
    CFamFile& family = doc_.records().family();
    Bytes since;  // parked behind them meanwhile
    // What stays is written anew and read again as one buffer, whose first package decides which years
    // its packages may change. When the buffer's first named no year and those that stay are of several
    // years, the first to stay would pass over the others' years, so a package for nobody and no year
    // leads them.
    const auto restAfterFirst = [&] {
        const std::span<const UpdatePackage> after = std::span(packages).subspan(1);
        std::vector<UpdatePackage> staying;
        if (anyYear && std::ranges::any_of(after, [&](const UpdatePackage& package) {
                return package.taxYear != after.front().taxYear;
            }))
            staying.push_back({.familyId = familyId});
        staying.insert(staying.end(), after.begin(), after.end());
        Bytes rest = host_.update->WriteUpdateBuffer(staying);
        rest.insert(rest.end(), since.begin(), since.end());
        return rest;
    };
    while (!packages.empty()) {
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
    return Outcome::Applied;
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

void KeywordUpdates::TellRefused(const UpdatePackage& package, bool othersWait) const {
    const Language language = doc_.kernel().globals().language;
    std::string text = fmt::format(fmt::runtime(kRefusedPackage.in(language)),
                                   NamedInMessages(doc_.records(), package.clientId));
    if (othersWait)
        text += " " + kHeldBehind.in(language);
    doc_.kernel().messenger().ShowMessageText(text);
}

}  // namespace korvan
