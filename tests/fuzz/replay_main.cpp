// Feeds stored inputs to a fuzz target, one at a time, without libFuzzer: the normal build replays the
// regression inputs of tests/fuzz/<target>/ this way, under the sanitizers when they are on.
//
//     fuzz_gifi_file tests/fuzz/gifi_file [more files or folders]
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<std::filesystem::path> InputsIn(const std::filesystem::path& place) {
    std::vector<std::filesystem::path> inputs;
    if (!std::filesystem::is_directory(place))
        return {place};
    for (const auto& entry : std::filesystem::directory_iterator(place))
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    std::size_t replayed = 0;
    for (int argument = 1; argument < argc; ++argument) {
        for (const std::filesystem::path& input : InputsIn(argv[argument])) {
            std::ifstream file(input, std::ios::binary);
            if (!file) {
                std::cerr << input.string() << ": cannot be read\n";
                return 1;
            }
            // In a buffer of its own size, as under libFuzzer, so that a read past its end is caught.
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    std::cout << replayed << " inputs replayed\n";
    // A folder that lost its inputs would otherwise pass unnoticed.
    return replayed > 0 ? 0 : 1;
}
