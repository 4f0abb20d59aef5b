/*
 * Brings the editor's kernel up in the constructor and down in the destructor. Startup reads the
 * setup, finds and opens the keyword file, loads the messages, and builds the dictionary,
 * enumerations, topics and tax return, each step using what the earlier ones produced. The first
 * failure ends it and is kept in failure_ and shown to the user. The setup can be read again
 * later, which applies its values to the objects already built.
 */
#include "kernel/setup/editor_kernel.h"

#include <algorithm>
#include <new>

#include "kernel/catalogue/enumeration_table.h"
#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/catalogue/topic_table.h"
#include "kernel/setup/setup_reading.h"
#include "kernel/store/para_access.h"
#include "kernel/store/tax_return.h"
#include "platform/utility.h"

namespace korvan {
namespace {

// The message file may be what is missing, so these texts are built in.
constexpr Phrase kCannotStart{"The keyword editor cannot start (error %d).\n",
                              "L'éditeur de mots-clés ne peut pas démarrer (erreur %d).\n"};
constexpr Phrase kBadFile{"The system file %s is missing or damaged.",
                          "Le fichier système %s est introuvable ou endommagé."};
constexpr Phrase kBadSetup{"The setup cannot be read.", "La configuration est illisible."};
constexpr Phrase kNoMemory{"There is not enough memory.", "La mémoire est insuffisante."};

// Errors other than these two concern a file, whose name fills the placeholder of kBadFile. The
// other two texts have no placeholder.
Phrase ReasonOf(StartupError error) {
    if (error == StartupError::Setup)
        return kBadSetup;
    return error == StartupError::OutOfMemory ? kNoMemory : kBadFile;
}

}  // namespace

// The messenger only binds references here, so it can be built before the setup and the message
// texts are read.
EditorKernel::EditorKernel(EditorHostContext_t& host, Prompts& prompts)
    : host_(host),
      messenger_(prompts, host, globals_, settings_, messageTexts_),
      plugIn_(host, globals_, messenger_) {
    // Running out of memory becomes an ordinary failure, so construction completes and the
    // destructor still runs EditorShutdown. Other exceptions pass through.
    try {
        failure_ = EditorStartup();
    } catch (const std::bad_alloc&) {
        failure_ = {StartupError::OutOfMemory};
    }
    if (failure_)
        ReportFailure(*failure_);
}

EditorKernel::~EditorKernel() {
    EditorShutdown();
}

// The feature bit forbids double entry, hence the negation. Without a policy it is not allowed
// either.
bool EditorKernel::allowsDoubleEntry() const {
    return host_.policy != nullptr && !host_.policy->GetFeatureBit(cKorvanPolicy::kFeatureNoDoubleEntry);
}

std::optional<StartupFailure> EditorKernel::EditorStartup() {
    globals_.systemFolder = host_.systemFolder;
    // Must come first: the return type, tax year and language choose the files below. The result
    // is kept because EditorShutdown writes the setup only after a successful reading.
    setupRead_ = ReadSetup(host_, SetupReading::First, globals_, settings_);
    if (!setupRead_)
        return StartupFailure{StartupError::Setup};

    const std::string fileName = FindKeywordFile();
    systemFile_ = host_.keyword->Open(fileName);
    if (!systemFile_)
        return StartupFailure{StartupError::KeywordFile, fileName};
    // Loaded before the dictionary and the enumerations, whose loaders are given the messenger.
    if (std::optional<StartupFailure> failure = LoadMessages())
        return failure;

    dictionary_ =
        KeywordDictionary::LoadKeywordDictionary(*host_.keyword, *systemFile_, globals_, messenger_);
    if (!dictionary_)
        return StartupFailure{StartupError::Catalogue, fileName};
    enumerations_ = EnumerationTable::LoadEnumerations(*systemFile_, *dictionary_, globals_, messenger_);
    if (!enumerations_)
        return StartupFailure{StartupError::Enumerations, fileName};
    topics_ = std::make_unique<TopicTable>(host_, globals_.returnType);
    topics_->LoadFromSystemFile(*systemFile_);

    // ApplySetup fills the blocked list of the tax return, so the tax return must exist first.
    CreateTaxReturn();
    ApplySetup();
    // The host borrows these pointers from the kernel. They are set only once everything is
    // loaded, and EditorShutdown clears them before the members are destroyed.
    if (host_.publish > 0) {
        host_.sysFileReader = systemFile_.get();
        host_.keywordList = &dictionary_->keywordList();
    }
    return std::nullopt;
}

void EditorKernel::EditorShutdown() {
    // After a failed reading the values are only defaults, which must not replace the user's.
    if (setupRead_)
        WriteSetupOnClose(host_, globals_, settings_);
    if (host_.publish > 0) {
        host_.sysFileReader = nullptr;
        host_.keywordList = nullptr;
    }
}

// The file of the tax year's own program, else the first one from the tax year on.
std::string EditorKernel::FindKeywordFile() const {
    const ReturnType type = globals_.returnType;
    const int programYear = host_.utility->GetProgramYear(globals_.taxYear, type);
    std::string name = KeywordFileName(type, programYear, globals_.language);
    // A program year of 0 means that there is none, so the name built from it is not tried.
    if (programYear != 0 && host_.keyword->Exists(name))
        return name;
    // Starting at the smaller year makes the loop run at least once. With a last program year of
    // 2008, tax year 2006 tries 2006, 2007 and 2008, and tax year 2010 tries only 2008.
    for (int year = std::min(globals_.taxYear, globals_.lastProgramYear); year <= globals_.lastProgramYear;
         ++year) {
        name = KeywordFileName(type, year, globals_.language);
        if (host_.keyword->Exists(name))
            return name;
    }
    // Corporations and partnerships once had one file for all years.
    const std::string undated =
        FillText("ZQ%dW1.ZQ%c", {static_cast<int>(type), static_cast<char>(globals_.language)});
    // When no file exists this returns the last name tried, which gives the failure report a file
    // to name.
    return IsBusiness(type) && host_.keyword->Exists(undated) ? undated : name;
}

std::optional<StartupFailure> EditorKernel::LoadMessages() {
    const std::string name = MessageFileName(globals_.language);
    // The file can close on return, since the table keeps its own copies of the texts.
    const std::unique_ptr<SysFileIn> file = host_.keyword->Open(name);
    if (!file)
        return StartupFailure{StartupError::MessageFile, name};
    if (!messageTexts_.LoadMessageTexts(*file))
        return StartupFailure{StartupError::MessageTexts, name};
    return std::nullopt;
}

// The tax return needs the enumerations to be built, and they need the tax return, so Bind closes
// the circle afterwards. The store gets a plain pointer to the notes, which notes_ continues to
// own.
void EditorKernel::CreateTaxReturn() {
    notes_ = std::make_unique<CParaAccess>();
    taxReturn_ = std::make_unique<TaxReturn>(globals_, settings_, *dictionary_, *enumerations_, *topics_);
    taxReturn_->store.SetNoteAccess(notes_.get());
    enumerations_->Bind(taxReturn_.get());
}

void EditorKernel::ApplySetup() {
    dictionary_->SetNamesInCapitals(globals_.keywordsUpper);
    // Emptied first, so that a keyword that is no longer blocked in the setup is released when the
    // setup is read again.
    taxReturn_->blocked.ClearSetupList();
    for (const int keyword : globals_.blockedKeywords)
        taxReturn_->blocked.AddForSetup(keyword);
}

bool EditorKernel::RereadSetup() {
    if (!started())
        return false;
    const bool read = ReadSetup(host_, SetupReading::Again, globals_, settings_);
    // The report appears only in the diagnostic modes; callers learn of the failure from the
    // result. The values in globals_ are applied in either case.
    if (!read)
        messenger_.ReportError(885, ErrorObject::Setup, 0, "Reading open setup");
    ApplySetup();
    return read;
}

void EditorKernel::ReportFailure(const StartupFailure& failure) const {
    const Language language = globals_.language;
    messenger_.ShowMessageText(FillText(kCannotStart.in(language), {static_cast<int>(failure.error)}) +
                               FillText(ReasonOf(failure.error).in(language), {failure.fileName}));
}

}  // namespace korvan
