// Forms filed beside the return, and attached files.
#include <sys/stat.h>

#include <fstream>

#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "kernel/store/value_queries.h"
#include "support/checks/findings.h"

namespace korvan::test {
namespace {

// With this setup character at '1', a return without a single value draws warning 229 in the Kw241
// cases; without this step the same empty return draws nothing.
void ExpectsAuthorization(TestReturn& subject) {
    subject.office.setup.WriteChar(5943, '1');
}

// The large files are sparse, so they take no room.
void AttachFiles(TestReturn& subject) {
    const std::filesystem::path folder = AttachmentFolder(*subject);
    // Creates the attachment folder along with the directory inside it, so it has to run first:
    // neither mkfifo nor ofstream makes missing parent folders.
    std::filesystem::create_directories(folder / "folder.pdf");
    // mkfifo fails on a path that already exists, so this step cannot run twice over the same
    // folder. A failed ASSERT returns from this function only, not from its caller.
    ASSERT_EQ(mkfifo((folder / "pipe.pdf").c_str(), 0600), 0);
    for (const char* name : {"notes.EXE", "notes.exe.pdf", "largest.pdf", "huge.pdf"})
        std::ofstream(folder / name) << "text";
    // Exactly 350 times 1024 times 1024 bytes, which is still accepted; the one byte more in
    // huge.pdf draws error 581.
    std::filesystem::resize_file(folder / "largest.pdf", 367'001'600);
    std::filesystem::resize_file(folder / "huge.pdf", 367'001'601);
}

// clang-format off
TEST(ChkT2, Kw26370RowsRemindsUntilFiled) {
    // The suffix in 28155[2] is the row, not a count of entries: 28155 is entered once, but after
    // the second 26370.
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw26370Rows, {
        {.year = 2016, .values = "26370=6", .findings = "warning 139 on 26370"},
        {.year = 2015, .values = "26370=6", .findings = ""},
        {.values = "26370=5 26965=1 28158=1 28522=4 28522=5{28994=1}",
         .findings = "named error 851 on 26966, named error 851 on 28521, named error 851 on 28995 ' or "
                     "K28994', warning 227 on 26370"},
        {.values = "26370=1 26370=8 28155=1 12502=01-01-2025:56", .findings = "warning 496 on 28155[2]"},
        {.values = "26370=3 28532=5 28533=6 28595= 28596=6", .findings = "warning 610 on 28533"},
    });
}

TEST(ChkT5013, Kw26370RowsAsksAboutAttachments) {
    ExpectFindings(ReturnType::T5013, &ChkT5013::CheckKw26370Rows, {
        {.values = "26370=2 28595=1 28596=2",
         .findings = "warning 318 on 26370, warning 139 on 26370, warning 611 on 28596"},
    });
}

TEST(ChkT2, Kw26570RowsBalancesToTheCent) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw26570Rows, {
        {.values = "26570=6 26568=A 12502=01-01-2025:55",
         .findings = "named error 851 on 26793, warning 228 on 26570, warning 495 on 28163"},
        {.values = "26570=1 25296=1100.10:7 25296=2200.20:11 25296=3300.30:8", .findings = ""},
        {.values = "26570=1 25296=1100.10:7 25296=2200.20:11 25296=3300.31:8",
         .findings = "error 644 on 25296"},
        {.values = "26570=1 25296=5:7 25283=5:15 25283=1:24 25283=5:16", .findings = "error 644 on 25283"},
    });
}

// Code 58 under 12502 silences warning 229 for an otherwise identical return.
TEST(ChkT2, Kw241RowsRemindsOfWhatIsUnsent) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw241Rows, {
        {.values = "241=1 27664=1{27804=1}", .findings = "warning 229 on 241"},
        {.values = "241=1 27664=1{27804=1} 12502=01-01-2025:58", .findings = ""},
        {.values = "241=2 246=1{27804=1} 241=3", .findings = ""},
        {.values = "241=2 246=1{27804=1} 27424=2", .findings = ""},
        {.values = "", .findings = ""},
        {.values = "", .findings = "warning 229 on 241", .given = ExpectsAuthorization},
        {.values = "241=1 27664=1{27804=2}", .findings = "", .given = ExpectsAuthorization},
    });
}

TEST(ChkT2, Kw27664AndKw246LinksNeedsAnIdentifier) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw27664AndKw246Links, {
        {.values = "27664=4{27804=1}", .findings = "named warning 783 on 27664, named warning 851 on 27265"},
        {.year = 2023, .values = "246=2{28311=1}", .findings = ""},
        {.year = 2024, .values = "246=2{28311=1}", .findings = "named warning 63000 on 246"},
        {.values = "27808='A BCD' 27664=4{27805=AB-1234}",
         .findings = "named error 784 on 27808, named error 785 on 27805"},
    });
}

// A form with no attachment row draws a warning (320, 318, 322); one whose attachment row has only
// 29501=3 draws the error numbered one lower (319, 317, 321).
TEST(ChkT2, AttachmentsFollowsTheForms) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckAttachments, {
        {.values = "26370=1 26370=2 26570=1",
         .findings = "warning 320 on 26370, warning 318 on 26370[2], warning 322 on 26570"},
        {.values = "26370=1 29509=1{29501=3} 26370=2 29500=1{29501=3} 26570=1 29508=1{29501=3}",
         .findings = "error 319 on 29501, error 317 on 29501[2], error 321 on 29508"},
        {.values = "26570=1 29508=1{29501=3 29501=1 29501=3}",
         .findings = "error 321 on 29508"},
        {.year = 2021, .values = "26370=1", .findings = ""},
    });
}

// The last extension decides, so notes.exe.pdf passes and notes.EXE draws error 582, though not
// under 29501=2. Only a regular file counts as present: a missing file, a directory and a pipe
// each draw warning 48. Opening the pipe to look could block, since nothing writes to it.
TEST(ChkT2, AttachmentsJudgesTheFiles) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckAttachments, {
        {.values = "29500=1{29501=1 29502=notes.exe.pdf}", .findings = "", .given = AttachFiles},
        {.values = "29500=1{29501=1 29502=notes.EXE}",
         .findings = "error 582 on 29502",
         .given = AttachFiles},
        {.values = "29500=1{29501=2 29502=notes.EXE}", .findings = "", .given = AttachFiles},
        {.values = "29500=1{29501=1 29502=largest.pdf}", .findings = "", .given = AttachFiles},
        {.values = "29500=1{29501=1 29502=huge.pdf}", .findings = "error 581 on 29502", .given = AttachFiles},
        {.values = "29500=1{29501=1 29502=missing.pdf}",
         .findings = "warning 48 on 29502",
         .given = AttachFiles},
        {.values = "29500=1{29501=1 29502=folder.pdf}",
         .findings = "warning 48 on 29502",
         .given = AttachFiles},
        {.values = "29500=1{29501=1 29502=pipe.pdf}",
         .findings = "warning 48 on 29502",
         .given = AttachFiles},
        {.values = "29500=1{29501=1 29502=largest.pdf 29503=AB} 12502=01-01-2025:61 29454=AB "
                   "12502=01-01-2025:63 29454=AB",
         .findings = "warning 598 on 29502",
         .given = AttachFiles},
        {.values = "29500=1{29501=1 29503=AB} 29500=1{29501=1 29503=AB}",
         .findings = "error 583 on 29503[2], error 583 on 29503"},
        {.values = "29500=1{29501=1 29503=AB} 29508=1{29501=1 29503=AB}", .findings = ""},
    });
}

// AB under both 29500 and 29508 counts as a repeat here, unlike in the T2 case above. Error 583
// lands on 29502 for the row that names a file and on 29503 for the row that does not.
TEST(ChkT5013, AttachmentsJudgesEveryFileOnce) {
    ExpectFindings(ReturnType::T5013, &ChkT5013::CheckAttachments, {
        {.values = "29500=1{29501=1 29502=notes.EXE 29503=AB} 29508=1{29501=3 29503=AB} 29454=AB",
         .findings = "error 582 on 29502, error 583 on 29503[2], error 583 on 29502, error 317 on "
                     "29501[2], warning 598 on 29502",
         .given = AttachFiles},
    });
}
// clang-format on

}  // namespace
}  // namespace korvan::test
