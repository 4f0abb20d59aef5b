// Turns short font keys into fonts, and keeps them. A key is a face letter, style letters and a size in
// points, in any order: "V9" is Verdana 9, "HB10.5" is Arial bold.
//
//     C Courier New   H Arial   N Arial Narrow   V Verdana   S MS Sans Serif   R Times New Roman
//     O OCR A         M MICR    T, G, D, L, Z the Roboto family
//     B bold          I italic  U underlined     g the cache's default character width
//
// A face that is not installed is replaced by a free one of the same shape.
#pragma once

#include <QFont>
#include <string_view>
#include <vector>

namespace korvan {

class UtilityLibrary;
struct KernelGlobals;

class CTaxFont {
public:
    static constexpr std::size_t kCapacity = 200;

    // Both outlive the cache.
    CTaxFont(UtilityLibrary& utility, const KernelGlobals& globals) : utility_(utility), globals_(globals) {}

    // Sizes are scaled as if a page were `pageHeight` device units high.
    void Init(int defaultWidth, int pageHeight);
    void InitForScreen() { Init(16, 992); }
    void Clear() {
        entries_.clear();
        oldest_ = 0;
    }
    std::size_t size() const { return entries_.size(); }

    // Before Init it logs the mistake and gives the font in the cache's first place, or the application's
    // font while the cache is empty. A full cache puts a new font in the place of the one made first.
    QFont SetFont(std::string_view key, double sizeFactor = 1);

private:
    struct Style {
        char face = 'C';
        int height = 0;
        int width = 0;  // of an average character; 0 for the face's own
        bool bold = false;
        bool italic = false;
        bool underline = false;

        bool operator==(const Style&) const = default;
    };
    struct Entry {
        Style style;
        QFont font;
    };

    Style Parse(std::string_view key, double sizeFactor) const;
    double Rounded(double points) const;
    static QFont Create(const Style& style);

    UtilityLibrary& utility_;
    const KernelGlobals& globals_;
    std::vector<Entry> entries_;
    std::size_t oldest_ = 0;  // of a full cache
    double scale_ = 0;        // device units a point
    int defaultWidth_ = 10;
};

}  // namespace korvan
