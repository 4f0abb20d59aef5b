/*
 * Compiles a test's own sources, writes the system files to a temporary folder and opens an office
 * on it. The kernel is started later, by the first call that needs it, which leaves time for Alter
 * to rewrite a file.
 */
#include "support/kernel/small_catalogue.h"

#include <stdexcept>

namespace korvan::test {
namespace {

OfficeOptions WithSystemFolder(OfficeOptions options, const std::filesystem::path& folder) {
    options.systemFolder = folder;
    return options;
}

// Passes the compilation through, so the constructor can store it and have the files on disk
// before the next member, the office, is built.
compiler::Compilation Written(compiler::Compilation compiled, const std::filesystem::path& folder) {
    if (!compiled.errors.empty())
        throw std::invalid_argument(compiled.errors.front());
    if (!compiled.WriteTo(folder))
        throw std::runtime_error("cannot write the system files");
    return compiled;
}

}  // namespace

compiler::Compilation CatalogueSources::Compile() const {
    return compiler::Compile({{"keywords/k", keywords},
                              {"lists/l", lists},
                              {"messages/m", messages},
                              {"strings/s", strings},
                              {"index/i", index}});
}

SmallCatalogue::SmallCatalogue(const CatalogueSources& sources, OfficeOptions options)
    : compiled_(Written(sources.Compile(), systemFolder_.path())),
      office(WithSystemFolder(std::move(options), systemFolder_.path())) {}

void SmallCatalogue::Alter(const std::function<void(SystemFileContent&)>& change,
                           const std::string& fileName) {
    // Starts from the content as first compiled, so a second Alter of the same file drops the
    // first change. A name that was not compiled throws from at().
    compiler::Compilation altered{.files = {{fileName, compiled_.files.at(fileName)}}};
    change(altered.files.at(fileName));
    Written(std::move(altered), systemFolder_.path());
}

EditorKernel& SmallCatalogue::kernel() {
    // After ShutDown the pointer is empty again, so the next call starts a new kernel on the same
    // office.
    if (!kernel_)
        kernel_ = std::make_unique<EditorKernel>(office.context, prompts);
    return *kernel_;
}

}  // namespace korvan::test
