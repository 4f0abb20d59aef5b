// An office whose system files are compiled from a few lines of the test's own:
//
//     SmallCatalogue small({.keywords = "topic 1 t1 | Test | Essai\n 10 | amount"});
//     EXPECT_EQ(small.dictionary().size(), 2);
#pragma once

#include <functional>

#include "compiler/compiler.h"
#include "kernel/catalogue/enumeration_table.h"
#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/setup/editor_kernel.h"
#include "support/kernel/scripted_prompts.h"
#include "support/platform/test_office.h"

namespace korvan::test {

// In the format of data/README.md.
struct CatalogueSources {
    std::string keywords;
    std::string lists;
    std::string messages;
    std::string strings;
    std::string index;

    compiler::Compilation Compile() const;
};

class SmallCatalogue {
    TemporaryFolder systemFolder_;
    compiler::Compilation compiled_;

public:
    // Throws when the sources have a mistake.
    explicit SmallCatalogue(const CatalogueSources& sources, OfficeOptions options = {});

    // Changes the English T1 keyword file, or another, before the kernel starts.
    void Alter(const std::function<void(SystemFileContent&)>& change,
               const std::string& fileName = "ZQ1W1_26.ZQE");
    std::filesystem::path file(const std::string& name) const { return systemFolder_.path() / name; }

    // Started at its first use, so that a test can prepare the office first.
    EditorKernel& kernel();
    void ShutDown() { kernel_.reset(); }

    const KeywordDictionary& dictionary() { return kernel().dictionary(); }
    const EnumerationTable& enumerations() { return kernel().enumerations(); }
    int index(int number) { return dictionary().FindKeywordIndex(number).value(); }

    TestOffice office;
    ScriptedPrompts prompts;

private:
    std::unique_ptr<EditorKernel> kernel_;
};

}  // namespace korvan::test
