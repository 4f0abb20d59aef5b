// The offices that the benchmarks work in, each made once per run and kept in a folder that the run names:
// a copy of the sample office in which the first client's return is full and the second one's a tenth as
// full, with commits that wait for the disk.
//
//     BenchDesk desk(OfficeWith(ReturnType::T1), ReturnType::T1, BenchDesk::Window::Shown);
//     desk.Open(kFullClient);
#pragma once

#include <filesystem>
#include <memory>

#include "support/editor/preparer.h"
#include "support/views/keyboard_desk.h"

namespace korvan::bench {

inline constexpr int kFullClient = 1;
inline constexpr int kTenthClient = 2;
inline constexpr int kTaxYear = 2025;

// Where the offices are made. Set once, before the first is asked for.
void SetOfficeRoot(const std::filesystem::path& root);

// The office of that return type, with as many clients in its client list; 0 keeps the sample's few.
std::filesystem::path OfficeWith(ReturnType type, int clients = 0);

// An editor over an office, with the view in a window of its own or without any.
class BenchDesk {
public:
    enum class Window { None, Shown };

    BenchDesk(const std::filesystem::path& office, ReturnType type, Window window);
    ~BenchDesk();

    // Throws unless the client is then loaded.
    void Open(int clientId);
    void Close() { pat.doc.Standby(false); }
    // As after an edit that the store took.
    void MarkModified();
    // Delivers what is posted and paints what is due.
    void Settle();

    test::Preparer pat;
    CCkwDoc& doc = pat.doc;
    test::ScriptedViewDialogs dialogs;
    std::unique_ptr<CCkwView> view;  // null without a window
};

}  // namespace korvan::bench
