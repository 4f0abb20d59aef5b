// The setup store as a plain file of fixed size. A new one starts from values with which the editor
// can run; a write changes only its own bytes. One that was there but is shorter, emptied or cut by a
// fault, is left as it is: it is read as far as it goes and never written.
#pragma once

#include "platform/local/open_file.h"
#include "platform/local/workstation.h"

namespace korvan {

class LocalSetup final : public SetupRecord {
public:
    static constexpr int kProgramVersion = 4000;
    static constexpr int kLastProgramYear = 2026;

    LocalSetup(const std::filesystem::path& file, const Faults& faults);

    static constexpr std::size_t kSize = 16384;

    // The size of a file that was found shorter than a setup.
    std::optional<std::size_t> cutSize() const { return cutSize_; }

    std::optional<Bytes> Read(std::size_t offset, std::size_t length) const override;
    bool Write(std::size_t offset, ByteSpan bytes) override;

    // Keeps every other workstation's guarded change out until it ends, so that what is read and then
    // written under it lands on the setup as it stood, not on a copy that another workstation changed since.
    class Guard {
    public:
        explicit Guard(LocalSetup& setup) : file_(setup.file_), held_(file_.Lock(OpenFile::Wait::Yes)) {}
        ~Guard() {
            if (held_)
                file_.Unlock();
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

        bool held() const { return held_; }

    private:
        OpenFile& file_;
        bool held_;
    };

    // The items that the host itself decides.
    ReturnType returnType() const;
    int taxYear() const;
    Language language() const;
    int programVersion() const;
    int lastProgramYear() const;
    unsigned accessWord() const;  // no rights when it cannot be read
    std::vector<int> blockedKeywords() const;

    bool SetReturnType(ReturnType type);
    bool SetTaxYear(int year);
    bool SetLanguage(Language language);
    bool SetProgramVersion(int version);
    bool SetAccessWord(unsigned word);
    bool SetOfficeCode(std::string_view code);
    bool SetBlockedKeywords(std::span<const int> keywords);

private:
    OpenFile file_;
    const Faults& faults_;
    std::optional<std::size_t> cutSize_;
};

}  // namespace korvan
