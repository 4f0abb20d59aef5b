// A control file of the system folder, which steers the imports from another client: read as the
// keyword exporter reads it, and each of its keyword specifiers turned into a keyword of the catalogue.
#include "fuzz_target.h"
#include "kernel/catalogue/keyword_dictionary.h"
#include "platform/files.h"
#include "platform/keyword_export.h"

namespace korvan {
namespace {

void Specifiers(const KeywordExportLibrary& exporter, const CKwList& keywords, const FM_XMLNode& node,
                int depth) {
    if (const std::optional<std::string_view> kw = node.attribute("KW"))
        static_cast<void>(exporter.ConvertExternalKeywordSpecifierStringToInternal(keywords, *kw));
    if (node.tag == "KW")
        static_cast<void>(exporter.ConvertExternalKeywordSpecifierStringToInternal(keywords, node.text));
    static_cast<void>(node.find({"CLIENTTEMPLATE", "TAXRETURN"}));
    if (depth < 64)
        for (const FM_XMLNode& child : node.children)
            Specifiers(exporter, keywords, child, depth + 1);
}

}  // namespace
}  // namespace korvan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    static const std::filesystem::path file = fuzz::ScratchFolder("control") / "ZQ1WRP25.XML";
    fuzz::Require(WriteWholeFile(file, fuzz::Input(data, size)), "the control file could not be written");
    test::TestReturn& editor = fuzz::Editor(ReturnType::T1);
    const KeywordExportLibrary& exporter = editor.office.platform.keywordExport;
    if (const std::optional<FM_XMLNode> control = exporter.LoadFromFile(file)) {
        Specifiers(exporter, editor.kernel.dictionary().keywordList(), *control, 0);
        static_cast<void>(exporter.Serialize(*control));
    }
    return 0;
}
