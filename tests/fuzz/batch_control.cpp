// A batch control file from the host, read as the jobs read it: the header, the option records (also
// into a buffer too small for them) and the client list. The reader works on a descriptor, so the bytes
// are handed over in a file that lives only in memory.
#include <sys/mman.h>
#include <unistd.h>

#include <array>

#include "editor/batch/anonymised_export.h"
#include "editor/batch/batch_control.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    const int fd = memfd_create("batch-control", MFD_CLOEXEC);
    fuzz::Require(fd >= 0, "no file in memory");
    fuzz::Require(write(fd, data, size) == static_cast<ssize_t>(size) && lseek(fd, 0, SEEK_SET) == 0,
                  "the file in memory could not be written");
    {
        CBatchCtrlRdr reader;
        if (reader.Init(fd)) {
            std::array<std::uint8_t, 2000> record{};
            std::array<std::uint8_t, 8> small{};
            for (unsigned n = 1; n <= 4; ++n) {
                if (reader.ReadOption(record, n))
                    static_cast<void>(AnonExportOptions::Unpack(record));
                static_cast<void>(reader.ReadOption(small, n));
            }
            static_cast<void>(reader.ReadOption({}, CBatchCtrlRdr::kWholeChain));
            int clients = 0;
            for (auto client = reader.GetFirstClient(); client && clients < 100000;
                 client = reader.GetNextClient())
                ++clients;
        }
    }
    close(fd);
    return 0;
}
