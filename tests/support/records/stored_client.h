// Clients stored in a test office from a short text (see kernel/values_text.h):
//
//     const int head = StoreClient(office, "102=Tremblay 103=Marie 13150=120.00");
//     StoreClient(office, "103=Luc", {.kind = NewClientKind::Spouse, .familyId = head});
#pragma once

#include <string_view>

#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "records/client/client_records.h"
#include "records/client/new_clients.h"
#include "support/kernel/scripted_prompts.h"
#include "support/platform/test_office.h"

namespace korvan::test {

struct ClientOptions {
    int number = 0;  // 0 takes the next free one
    NewClientKind kind = NewClientKind::Head;
    int familyId = 0;  // of anyone but a head
};

// A kernel and its client records, without a document. Its steps throw when they fail.
class RecordsDesk {
public:
    explicit RecordsDesk(TestOffice& office) : kernel(office.context, prompts) {}

    // Adds the client and opens it; returns its number.
    int Add(const ClientOptions& options = {});
    void Open(int clientId, int plan = 0);
    // The values take the place of whatever their keywords held.
    void Set(std::string_view values);
    // As after a check that found no errors.
    void Save();

    TaxReturn& taxReturn() const { return kernel.taxReturn(); }
    KWT& store() const { return taxReturn().store; }
    CurrentClient_t& client() const { return taxReturn().client; }

    ScriptedPrompts prompts;
    EditorKernel kernel;
    ClientRecords records{kernel};
};

// Adds, fills, saves and closes a client; returns its number.
int StoreClient(TestOffice& office, std::string_view values, const ClientOptions& options = {});

}  // namespace korvan::test
