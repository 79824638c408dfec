// Writes one shortcut-key table file: write_shortkeys <table file name> <output path>. The table
// is a text matrix of five rows (category, function, modifier mask, key code, description) with
// one column per entry, saved with the array-file writer the programs read it back with.
#include <cstdio>
#include <memory>
#include <string>

#include "audio/ArrayFile.h"
#include "matrix/scalar/clsString.h"
#include "tools/shortkeys/ShortKeyTables.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_shortkeys <table file name> <output path>\n");
        return 2;
    }
    const auto entries = shortkeys::Table(argv[1]);
    if (entries.empty()) {
        std::fprintf(stderr, "write_shortkeys: no table is named %s\n", argv[1]);
        return 2;
    }
    auto table = std::make_shared<clsString>();
    table->Initial_matrix(5, static_cast<int32_t>(entries.size()));
    int32_t column = 1;
    for (const shortkeys::Entry& e : entries) {
        table->Real(1, column, std::string(e.Category));
        table->Real(2, column, std::string(e.Function));
        table->Real(3, column, std::to_string(e.Mask));
        table->Real(4, column, std::to_string(e.Key));
        table->Real(5, column, std::string(e.Description));
        ++column;
    }
    std::string path = argv[2];
    if (audio::SaveArr(path, Variant(table)) == 0) {
        std::fprintf(stderr, "write_shortkeys: %s cannot be written\n", path.c_str());
        return 1;
    }
    return 0;
}
