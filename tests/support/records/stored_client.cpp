/*
 * Takes clients through the real record code, from adding and opening to filling and saving, so
 * that tests start from data stored as the program stores it. StoreClient runs the whole path on a
 * desk of its own; a test that needs the open client keeps a RecordsDesk instead. Each step that
 * can fail passes through Require, which throws with the last prompt shown.
 */
#include "support/records/stored_client.h"

#include <stdexcept>

#include "kernel/applicability/jurisdictions.h"
#include "platform/flat.h"
#include "support/kernel/values_text.h"

namespace korvan::test {
namespace {

void Require(bool done, const std::string& step, const ScriptedPrompts& prompts) {
    if (!done)
        throw std::runtime_error("could not " + step +
                                 (prompts.shown.empty() ? "" : ": " + prompts.shown.back()));
}

}  // namespace

int RecordsDesk::Add(const ClientOptions& options) {
    records.CloseCurrentClient();
    // A head starts a family; anyone else joins one, which has to be loaded before the client is
    // added.
    if (options.kind != NewClientKind::Head)
        Require(records.family().Load(options.familyId, kernel.globals().taxYear) == FlatError::None,
                "load the family", prompts);
    const int number = options.number != 0 ? options.number : GetNewClientNumberInRange(kernel).value_or(0);
    Require(AddNewClient(records, {number, options.kind}).outcome == NewClientResult::Outcome::Added,
            "add the client", prompts);
    Open(number);
    return number;
}

void RecordsDesk::Open(int clientId, int plan) {
    // A client without a known family is opened with family 0, and Require reports the outcome.
    const int familyId = kernel.host().flat->database().GetFileId(clientId).value_or(0);
    Require(records.OpenClientForEditing(familyId, clientId, plan) == KWED_LOADED, "open the client",
            prompts);
}

void RecordsDesk::Set(std::string_view values) {
    // A scratch store, filled only to learn which keywords the text names. Those are emptied in
    // the real store before it is filled, so new values replace old ones instead of joining them.
    // Keywords that the text does not name keep their values.
    KWT given(kernel.dictionary());
    FillStore(given, values);
    for (int index = 1; index < given.keywordCount(); ++index)
        if (!given.list(index).empty())
            while (!store().list(index).empty())
                store().DeleteKwDataLine(store().list(index).back().address(), {.guarded = false});
    FillStore(store(), values);
    // The mask is built from the return, so it has to follow the new values.
    BuildJurisdictionMask(taxReturn());
}

void RecordsDesk::Save() {
    client().checkClean = true;
    Require(records.SaveClientKeywordData() == SaveResult::Saved, "save the client", prompts);
    // Reached only after a successful save, as Require throws otherwise.
    client().changeBits = {};
}

int StoreClient(TestOffice& office, std::string_view values, const ClientOptions& options) {
    RecordsDesk desk(office);
    const int number = desk.Add(options);
    desk.Set(values);
    desk.Save();
    return number;
}

}  // namespace korvan::test
