#include "editor/updates/keyword_updates.h"

#include <fmt/format.h>

#include "editor/document/ckw_doc.h"
#include "editor/updates/package_changes.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/store/para_access.h"
#include "kernel/store/tax_return.h"
#include "platform/flat.h"
#include "platform/utility.h"
#include "records/client/family_queries.h"
#include "records/client/new_clients.h"

namespace korvan {
namespace {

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

bool KeywordUpdates::UpdateKeywordsWithChangesFromOneUpdateBuffer(ByteSpan buffer) {
    if (doc_.isLoaded())
        return doc_.OnKeywordImportAndUpdate(buffer);  // comes back here with the client closed

    std::optional<Delivery> delivery = Read(buffer, doc_.GetCurrentFileId(), doc_.kernel().globals().taxYear);
    if (!delivery)
        return false;
    const std::optional<UpdatePackage>& first = delivery->first;

    bool done = false;
    if (const std::unique_ptr<CClientLockMgr> lock = host_.flat->NewLockMgr();
        lock->Lock(delivery->familyId)) {
        const bool waitingDone = ApplyWaitingSection(*delivery);
        done = buffer.empty() ? waitingDone : ApplyPackages(*delivery) || ParkRefused(*delivery);
    } else {
        done = buffer.empty() || Park(*delivery, buffer);
    }
    if (done && first && first->wantsSaveEvent())
        doc_.kernel().plugIn().SdkSaveEvent(delivery->familyId, first->clientId);
    return done;
}

bool KeywordUpdates::Apply(ByteSpan parked) {
    // The client whose update was just refused is opened again at once; the preparer has answered.
    if (std::exchange(refusedFamily_, 0) == doc_.GetFamGrp().familyId())
        return false;
    return ApplyParked(parked, doc_.GetFamGrp().familyId(), doc_.kernel().globals().taxYear);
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

bool KeywordUpdates::Park(const Delivery& delivery, ByteSpan buffer) const {
    const std::unique_ptr<CFamFile> family = host_.flat->NewFamFile();
    return family->LoadWithCreate(delivery.familyId, delivery.taxYear) == FlatError::None &&
           family->AppendToSection(kPendingUpdatesSection, buffer) == FlatError::None;
}

// True when nothing that was waiting waits any more.
bool KeywordUpdates::ApplyWaitingSection(const Delivery& delivery) {
    const std::unique_ptr<CFamFile> family = host_.flat->OpenFamFile(delivery.familyId, delivery.taxYear);
    const RecordData parked = family ? family->ReadSection(kPendingUpdatesSection) : RecordData{};
    if (parked.bytes.empty())
        return !parked.unreadable();
    return ApplyParked(parked.bytes, delivery.familyId, delivery.taxYear) &&
           family->RemoveSections(kPendingUpdatesSection) == FlatError::None &&
           family->ReadSection(kPendingUpdatesSection).bytes.empty();
}

// What is left after a failure is parked anew, because a package applied twice would add its values twice.
bool KeywordUpdates::ApplyParked(ByteSpan parked, int familyId, int taxYear) {
    std::optional<Delivery> delivery = Read(parked, familyId, taxYear);
    if (!delivery) {
        host_.utility->LogError(fmt::format("The parked updates of family {} are damaged", familyId));
        return false;
    }
    const std::size_t count = delivery->packages.size();
    if (ApplyPackages(*delivery))
        return true;
    return delivery->packages.size() < count &&
           Park(*delivery, host_.update->WriteUpdateBuffer(delivery->packages));
}

// Takes the packages that were applied out of the delivery.
bool KeywordUpdates::ApplyPackages(Delivery& delivery) {
    std::vector<UpdatePackage>& packages = delivery.packages;
    const auto failed = std::ranges::find_if_not(packages, [&](const UpdatePackage& package) {
        return UpdateKeywordsWithChangesFromOneUpdatePackage(package);
    });
    packages.erase(packages.begin(), failed);
    return packages.empty();
}

// A package that the filed-return guard refused waits for the return to be open to changes again, and
// holds back those behind it.
bool KeywordUpdates::ParkRefused(const Delivery& delivery) {
    if (!std::exchange(refused_, false) ||
        !Park(delivery, host_.update->WriteUpdateBuffer(delivery.packages)))
        return false;
    refusedFamily_ = delivery.familyId;
    return true;
}

bool KeywordUpdates::UpdateKeywordsWithChangesFromOneUpdatePackage(const UpdatePackage& package) {
    const BorrowedRecords borrowed(doc_.records());
    refused_ = false;
    if (ChangeMember(package) && doc_.SaveLoadedMember(true))
        return true;
    if (refused_) {
        const std::string name = GetClientDisplayName(doc_.records(), package.clientId);
        doc_.kernel().messenger().ShowMessageText(
            fmt::format(fmt::runtime(kRefusedPackage.in(doc_.kernel().globals().language)),
                        name.empty() ? fmt::format("{}", package.clientId) : name));
    }
    host_.utility->LogError(fmt::format("An update package for {} could not be applied", package.taxYear),
                            package.clientId);
    return false;
}

bool KeywordUpdates::ChangeMember(const UpdatePackage& package) {
    ClientRecords& records = doc_.records();
    CFamFile& family = records.family();
    if (family.LoadWithCreate(package.familyId, package.taxYear) != FlatError::None || family.isFlagged() ||
        !FindOrRestoreMember(records, package.familyId, package.clientId) ||
        !records.LoadClientKeywordData(family, package.clientId, 0))
        return false;
    if (!ApplyPackageChanges(doc_.taxReturn(), package)) {
        refused_ = true;
        return false;
    }
    BuildJurisdictionMask(doc_.taxReturn());
    return true;
}

}  // namespace korvan
