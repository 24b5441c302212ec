// A main for a fuzz target without libFuzzer: it runs the target once per input, so the tests'
// build (any compiler, its sanitizers) keeps every target building and replays the checked-in
// corpora. Arguments are files or folders (a folder stands for the files in it, in name order).
// As under libFuzzer, the target's LLVMFuzzerInitialize runs first when it has one, each input
// is handed over in a heap block of exactly its size (so a read past the end is the sanitizer's
// to report), and an input that crashes ends the program there, after the "Running:" line that
// names it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);
// Weak: a target that needs no set-up leaves it out, and its address is then null.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

bool AddInputs(const fs::path& arg, std::vector<fs::path>& inputs) {
    std::error_code error;
    if (fs::is_regular_file(arg, error)) {
        inputs.push_back(arg);
        return true;
    }
    if (!fs::is_directory(arg, error)) {
        std::fprintf(stderr, "replay: %s is neither a file nor a folder\n", arg.c_str());
        return false;
    }
    std::vector<fs::path> files;
    for (fs::directory_iterator it(arg, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    if (error) {
        std::fprintf(stderr, "replay: cannot list %s: %s\n", arg.c_str(), error.message().c_str());
        return false;
    }
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
    return true;
}

bool ReadInput(const fs::path& path, std::vector<char>& bytes) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return in && in.gcount() == static_cast<std::streamsize>(bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!AddInputs(argv[i], inputs)) {
            return 1;
        }
    }
    // Nothing to run is a mistake of the caller (a wrong path, an emptied corpus), not a pass.
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER... (no inputs given)\n", argv[0]);
        return 2;
    }
    std::vector<char> bytes;
    for (const fs::path& path : inputs) {
        if (!ReadInput(path, bytes)) {
            std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
            return 1;
        }
        std::fprintf(stderr, "Running: %s\n", path.c_str());
        std::fflush(stderr);
        // A fresh block of exactly the input's size, never a null pointer (even when empty).
        std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), data.get());
        LLVMFuzzerTestOneInput(data.get(), bytes.size());
    }
    std::fprintf(stderr, "replay: ran %zu inputs\n", inputs.size());
    return 0;
}
