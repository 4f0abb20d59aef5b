/*
 * Makes a uniquely named folder under the system's temporary one, and removes it with the object.
 */
#include "support/platform/temporary_folder.h"

#include <cerrno>
#include <cstdlib>

namespace korvan::test {

TemporaryFolder::TemporaryFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "korvan-XXXXXX").string();
    // mkdtemp writes the final name over the X's in this buffer, so `path_` is set only
    // afterwards.
    if (!::mkdtemp(name.data()))
        throw std::system_error(errno, std::generic_category(), name);
    path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
    // With an error code remove_all reports failure without a filesystem_error, which must not
    // leave a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace korvan::test
