// orvandel-itemgen OUT           writes the item and thumbnail assets of itens/ into OUT
// orvandel-itemgen --check DIR   checks a folder of replacement files against the asset contract
#include "generate.hpp"
#include "replacements.hpp"

#include <cstdio>
#include <exception>
#include <string>

// Exit status 0 means success or requested help, 1 means contract faults, nothing to check or an
// exception, and 2 means arguments that match no form. Faults and errors go to stderr, so stdout
// carries just results and help.
int main(int argc, char** argv)
{
    std::string usage = "usage: orvandel-itemgen OUTPUT_DIR | orvandel-itemgen --check DIR\n"
                        "  OUTPUT_DIR    writes every asset of the app's art there\n"
                        "  --check DIR   checks the replacement files that DIR holds (laid out as the art's\n"
                        "                itens/ folder; the files it lacks are the built-in ones) against\n"
                        "                the contract of ASSETS.md, as `orvandel --art DIR` would draw them\n";
    try {
        // A lone `--check` has argc 2, misses this branch and, because of its dash, the generating
        // one too, so it ends at the usage text with status 2.
        if (argc == 3 && std::string(argv[1]) == "--check") {
            itemgen::ReplacementReport report = itemgen::checkReplacements(argv[2]);
            for (const std::string& line : report.checked)
                std::printf("checked %s\n", line.c_str());
            for (const std::string& f : report.faults)
                std::fprintf(stderr, "orvandel-itemgen: %s\n", f.c_str());
            // Ready-made tail for all three summaries: empty at zero, ", 3 other file(s) left
            // alone (not .svg)" at three.
            std::string skipped = report.skipped ? ", " + std::to_string(report.skipped) + " other file(s) left alone (not .svg)" : "";
            // Tested before the empty case, so faults are reported even if no file was listed as
            // checked.
            if (!report.faults.empty()) {
                std::fprintf(stderr, "orvandel-itemgen: %s: %zu contract fault(s) among %d .svg file(s)%s\n", argv[2], report.faults.size(),
                    report.files, skipped.c_str());
                return 1;
            }
            // Finding nothing to check counts as failure, so a mistyped folder cannot pass.
            if (report.checked.empty()) {
                std::fprintf(stderr, "orvandel-itemgen: %s holds no .svg file to check%s\n", argv[2], skipped.c_str());
                return 1;
            }
            std::printf("%s: %zu replacement file(s) hold the contract%s\n", argv[2], report.checked.size(), skipped.c_str());
            return 0;
        }
        // The dash test keeps a mistyped option from becoming an output folder; a folder named
        // -art has to be given as ./-art.
        if (argc == 2 && argv[1][0] != '-') {
            std::vector<std::string> faults = itemgen::generate(argv[1]);
            for (const std::string& f : faults)
                std::fprintf(stderr, "orvandel-itemgen: %s\n", f.c_str());
            if (!faults.empty()) {
                std::fprintf(stderr, "orvandel-itemgen: generated assets in %s: %zu contract fault(s)\n", argv[1], faults.size());
                return 1;
            }
            return 0;
        }
        if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
            std::fputs(usage.c_str(), stdout);
            return 0;
        }
        std::fputs(usage.c_str(), stderr);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvandel-itemgen: %s\n", e.what());
        return 1;
    }
}
