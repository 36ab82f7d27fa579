#include "Driver.h"

#include "render/Backend.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#ifndef ORVANDEL_ASSETS_DIR
#define ORVANDEL_ASSETS_DIR "itens"
#endif

namespace {

std::string freshFolder(const char* prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        return std::filesystem::temp_directory_path().string();
    return pattern;
}

int usage()
{
    std::cerr << "usage: orvandel-driver [--lang CODE] [--data DIR] [--docs DIR] [--assets DIR]\n"
                 "Reads one command per line on stdin and answers one JSON object per line.\n";
    return 2;
}

}

int main(int argc, char** argv)
{
    orv::driver::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--lang" && (v = value()))
            options.language = v;
        else if (arg == "--data" && (v = value()))
            options.dataFolder = v;
        else if (arg == "--docs" && (v = value()))
            options.documentsFolder = v;
        else if (arg == "--assets" && (v = value()))
            options.assetsFolder = v;
        else
            return usage();
    }
    if (options.dataFolder.empty())
        options.dataFolder = freshFolder("orvandel-data-");
    if (options.documentsFolder.empty())
        options.documentsFolder = freshFolder("orvandel-docs-");
    if (options.assetsFolder.empty())
        options.assetsFolder = ORVANDEL_ASSETS_DIR;

    orv::render::installDefaultBackend();
    orv::driver::Driver driver(options);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty())
            continue;
        std::cout << driver.execute(line) << std::endl;
    }
    return 0;
}
