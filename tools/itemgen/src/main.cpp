// orvandel-itemgen OUT      writes the item and thumbnail assets of itens/ into OUT
// orvandel-itemgen --check DIR   checks an existing folder against the asset contract
#include "check.hpp"
#include "generate.hpp"

#include <cstdio>
#include <exception>
#include <string>

// Turns the outcome into the exit status: 0 when no fault was found, 1 when faults were listed or
// an exception arrived, 2 when the arguments fit neither form.
int main(int argc, char** argv)
{
    std::string usage = "usage: orvandel-itemgen OUTPUT_DIR | orvandel-itemgen --check DIR\n";
    try {
        std::vector<std::string> faults;
        std::string what;
        // Both forms need an exact argument count. "--check" without a folder fails this test and,
        // because it starts with a dash, the next one too, so it ends at the usage text instead of
        // naming an output folder.
        if (argc == 3 && std::string(argv[1]) == "--check") {
            faults = itemgen::checkFolder(argv[2]);
            what = argv[2];
        } else if (argc == 2 && argv[1][0] != '-') {
            faults = itemgen::generate(argv[1]);
            what = "generated assets in " + std::string(argv[1]);
        } else {
            std::fputs(usage.c_str(), stderr);
            return 2;
        }
        for (const std::string& f : faults)
            std::fprintf(stderr, "orvandel-itemgen: %s\n", f.c_str());
        if (!faults.empty()) {
            std::fprintf(stderr, "orvandel-itemgen: %s: %zu contract fault(s)\n", what.c_str(), faults.size());
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvandel-itemgen: %s\n", e.what());
        return 1;
    }
}
