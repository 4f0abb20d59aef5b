// The office's policy: made by the host, read by the editor.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace korvan {

class cKorvanPolicy {
public:
    // Masks of the first feature word.
    static constexpr std::uint32_t kFeatureStatusDialog = 64;
    static constexpr std::uint32_t kFeatureNoDoubleEntry = 128;
    // Mask of the first preference word: every preference switch of the editor reads as on.
    static constexpr std::uint32_t kPreferenceAllOn = 8192;

    bool GetFeatureBit(std::uint32_t mask) const { return (features_[0] & mask) != 0; }
    bool GetPreferenceBit(std::uint32_t mask) const { return (preferences_[0] & mask) != 0; }

    // There are two words of each kind, 0 and 1.
    std::uint32_t RetrieveFeatureBits(std::size_t word) const { return features_.at(word); }
    std::uint32_t RetrievePreferenceBits(std::size_t word) const { return preferences_.at(word); }
    void ReplaceFeatureBits(std::size_t word, std::uint32_t bits) { features_.at(word) = bits; }
    void ReplacePreferenceBits(std::size_t word, std::uint32_t bits) { preferences_.at(word) = bits; }

    bool encryptsComp() const { return encryptComp_; }
    bool encryptsWork() const { return encryptWork_; }
    bool encryptsGbl() const { return encryptGbl_; }
    void SetEncryptZQ_COMP(bool on) { encryptComp_ = on; }
    void SetEncryptZQ_WORK(bool on) { encryptWork_ = on; }
    void SetEncryptZQ_GBL(bool on) { encryptGbl_ = on; }

    const std::string& GetDBLocation() const { return dbLocation_; }
    const std::string& GetDomain() const { return domain_; }
    const std::string& GetSDKPwd() const { return sdkPassword_; }
    void SetDBLocation(std::string location) { dbLocation_ = std::move(location); }
    void SetDomain(std::string domain) { domain_ = std::move(domain); }
    // Given by the host at run time and never stored.
    void SetSDKPwd(std::string password) { sdkPassword_ = std::move(password); }

    bool isRestricted() const { return restricted_; }
    void SetUserPermission(bool permitted) { restricted_ = !permitted; }

private:
    bool encryptComp_ = false;
    bool encryptWork_ = false;
    bool encryptGbl_ = false;
    std::array<std::uint32_t, 2> features_{};
    std::array<std::uint32_t, 2> preferences_{};
    std::string dbLocation_;
    std::string domain_;
    std::string sdkPassword_;
    bool restricted_ = true;
};

}  // namespace korvan
