/*
 * Writes the values that triggers derive from an entry just stored. The setters work out a place
 * and end in the first Set, which replaces or inserts; Add goes to the store directly. SetInLink
 * may also give the link its row, which later calls for that link then share.
 */
#include "editor/rules/stored_entry.h"

#include "kernel/store/positions.h"

namespace korvan::entry_rules {

StoredEntry::StoredEntry(const EntryContext& context, ClientRecords& records, EntryDocument& document)
    : Entry(context),
      records(records),
      document(document),
      changed(kernel.taxReturn()),
      code(onThisLine(keyword).ofPart(at.part).code()) {}

void StoredEntry::Set(int number, tagKwDataIdx_s place, std::string_view text,
                      std::string_view secondText) const {
    KWT& store = changed.store;
    place.kwIndex = changed.address(number).kwIndex;
    const NewValue value{text, secondText};
    // The store's result is dropped on purpose: a value it cannot take is skipped.
    std::ignore = store.FindKwDataItem(place) ? store.ReplaceKwDataItem(place, value)
                                              : store.InsertKwDataItem(place, value);
}

void StoredEntry::Set(int number, int occurrence, std::string_view text) const {
    Set(number, changed.address(number, occurrence), text);
}

void StoredEntry::SetInLink(int number, std::string_view text, std::string_view secondText, int line) const {
    KwLinkTable& links = changed.store.links();
    const KwLinkEntry* link = links.GetKwLink(at.linkId);
    if (!link || !changed.address(number).isKeyword())
        return;
    // A link at occurrence 0 has no row yet and takes the one after this keyword's highest. This
    // must come before Set, which reads the occurrence through the same pointer.
    if (link->rowOccurrence == 0)
        links.SetKwLinkOccurrence(at.linkId, nextOccurrence(number));
    Set(number, InitKwDataIdx(0, link->rowOccurrence, line, 0, at.linkId), text, secondText);
}

void StoredEntry::Add(int number, std::string_view text) const {
    changed.store.AddKeywordValueIfAbsent(number, {text});
}

int StoredEntry::nextOccurrence(int number) const {
    return GetMaxGroupOccurrence(changed.store, changed.address(number).kwIndex) + 1;
}

}  // namespace korvan::entry_rules
