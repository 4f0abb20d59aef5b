// The rows that hang under an owner value, and keeping the link table true while owners move.
#pragma once

#include <optional>

#include "kernel/store/kwt.h"

namespace korvan {

// Where the link's rows start. A link without rows is offered the group's next free occurrence.
std::optional<tagKwDataIdx_s> GetKwLinkFirstRow(const KWT& store, int linkId);
// The last line that holds a value; nothing when the link has no rows.
std::optional<tagKwDataIdx_s> GetKwLinkLastRow(const KWT& store, int linkId);

// The occurrence and the group under which an address is shown: for a linked row, its owner's.
int GetOwnerOccurrence(const KWT& store, const tagKwDataIdx_s& at);
int GetOwnerGroupId(const KWT& store, const tagKwDataIdx_s& at);

// Deletes the link's rows of the open return, with their notes.
void DeleteLinkedRows(KWT& store, int linkId);

// Moves a comparison owner to another link and, unless the occurrence is 0, its rows with it.
void MoveRhsItemToLink(KWT& store, KwDataItem& rhsOwner, int newId, int occurrence);
// Gives a comparison owner a link of its own when it shares one with the open return.
void SeparateRhsLink(KWT& store, KwDataItem& rhsOwner);
// Records that owners now stand on this line. Two share one link; one alone stops sharing.
void SetLinkOwnerLine(KWT& store, KwDataItem* currentOwner, KwDataItem* rhsOwner, int line);

}  // namespace korvan
