// game-logicmap: packs a logic-map source (JSON) into the file the client reads, and dumps a
// file back into its source form.
//   game-logicmap pack data/maps/Map_101_Logic.json data/maps/Map_101_Logic.bytes
//   game-logicmap dump data/maps/Map_101_Logic.bytes [out.json]
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "tools/logicmap/LogicMapSource.h"

namespace {

// Binary mode keeps the bytes unchanged on platforms that translate line endings. An empty file is
// a success with an empty vector, so rejecting it is left to the parsing step.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Replaces any existing file. A failed open needs no check of its own: the insertion then does
// nothing and the stream still converts to false at the return.
bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

int Pack(const std::string& sourcePath, const std::string& outPath) {
    std::vector<uint8_t> text;
    if (!ReadFile(sourcePath, text)) {
        std::cerr << "game-logicmap: cannot read " << sourcePath << "\n";
        return 1;
    }
    // The false argument turns off exceptions, so malformed JSON comes back as a discarded value
    // and is tested below.
    nlohmann::json source = nlohmann::json::parse(text, nullptr, false);
    if (source.is_discarded()) {
        std::cerr << "game-logicmap: " << sourcePath << " is not JSON\n";
        return 1;
    }
    std::string error;
    auto writer = logicmap::ParseSource(source, error);
    if (!writer) {
        std::cerr << "game-logicmap: " << sourcePath << ": " << error << "\n";
        return 1;
    }
    // The output is opened only after the source has parsed and been serialised, so a rejected
    // source leaves an earlier output file untouched.
    const std::vector<uint8_t> bytes = writer->Write();
    // The string is only a byte container here; building it from the iterator range keeps zero
    // bytes that a C string would cut at.
    if (!WriteFile(outPath, std::string(bytes.begin(), bytes.end()))) {
        std::cerr << "game-logicmap: cannot write " << outPath << "\n";
        return 1;
    }
    std::cout << outPath << ": " << bytes.size() << " bytes\n";
    return 0;
}

int Dump(const std::string& inPath, const std::string& outPath) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(inPath, bytes)) {
        std::cerr << "game-logicmap: cannot read " << inPath << "\n";
        return 1;
    }
    std::string error;
    auto source = logicmap::DumpSource(bytes, error);
    if (!source) {
        std::cerr << "game-logicmap: " << inPath << ": " << error << "\n";
        return 1;
    }
    const std::string text = source->dump(2) + "\n";
    // No output path means standard output. Errors go to standard error, so redirected output
    // holds only the JSON.
    if (outPath.empty()) {
        std::cout << text;
        return 0;
    }
    if (!WriteFile(outPath, text)) {
        std::cerr << "game-logicmap: cannot write " << outPath << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Packs and dumps the logic-map files of the battle scenes."};
    // Exactly one subcommand must be given, which is why anything other than pack can fall through
    // to Dump at the end.
    app.require_subcommand(1);
    std::string packSource;
    std::string packOut;
    auto* pack = app.add_subcommand("pack", "JSON source to logic-map file");
    pack->add_option("source", packSource, "the JSON source")->required();
    pack->add_option("out", packOut, "the logic-map file to write")->required();
    std::string dumpIn;
    std::string dumpOut;
    auto* dump = app.add_subcommand("dump", "logic-map file to JSON source");
    dump->add_option("file", dumpIn, "the logic-map file")->required();
    dump->add_option("out", dumpOut, "where to write the source (standard output without)");
    // Fills the bound strings, or returns from main with CLI11's exit code on help or bad
    // arguments.
    CLI11_PARSE(app, argc, argv);
    if (*pack) {
        return Pack(packSource, packOut);
    }
    return Dump(dumpIn, dumpOut);
}
