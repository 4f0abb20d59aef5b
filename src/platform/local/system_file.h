// The container of the system files: a tag, a version and numbered sections under one checksum.
//
//     "KSYS"  tag[4]  u32 CRC-32 of all that follows  u16 version  u16 section count
//     for each section: u16 number, u32 length, its bytes
//
// A section of records holds each record after its u16 length.
#pragma once

#include <map>

#include "platform/keyword.h"

namespace korvan {

struct SystemFileContent {
    static constexpr int kCurrentVersion = 8;

    std::string tag{kSystemFileTag};
    int version = kCurrentVersion;
    std::map<SysSection, Bytes> sections;

    void AddRecord(SysSection section, ByteSpan record);
};

Bytes EncodeSystemFile(const SystemFileContent& content);
// Nothing when the bytes are cut short, garbled or no system file at all.
std::optional<SystemFileContent> DecodeSystemFile(ByteSpan bytes);

class LocalSysFile final : public SysFileIn {
public:
    LocalSysFile(std::string fileName, SystemFileContent content)
        : fileName_(std::move(fileName)), content_(std::move(content)) {}

    const std::string& fileName() const override { return fileName_; }
    int version() const override { return content_.version; }
    std::optional<ByteSpan> Section(SysSection section) const override;
    std::vector<ByteSpan> Records(SysSection section) const override;

private:
    std::string fileName_;
    SystemFileContent content_;
};

}  // namespace korvan
