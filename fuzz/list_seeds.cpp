// Prints the seed files of one target, one path a line, for scripts/fuzz to hand to libFuzzer.
#include <iostream>

#include "fuzz/seed_corpus.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_list_seeds TARGET\n";
        return 2;
    }
    for (const auto& file : wh::fuzz::seedFiles(WORDHOLD_SOURCE_DIR, argv[1])) std::cout << file.string() << '\n';
    return 0;
}
