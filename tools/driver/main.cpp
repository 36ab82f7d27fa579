#include "Driver.h"

#include "platform/desktop/MallocPolicy.h"
#include "render/Backend.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#ifndef ORVANDEL_ASSETS_DIR
#define ORVANDEL_ASSETS_DIR "itens"
#endif

namespace {

// A folder of the driver's own under the system's temporary folder, removed with all it
// holds when the driver ends, so that runs leave nothing behind.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const char* prefix)
    {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / (std::string(prefix) + "XXXXXX")).string();
        if (!error && mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Empty when no folder could be made.
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

int usage()
{
    std::cerr << "usage: orvandel-driver [--lang CODE] [--data DIR] [--docs DIR] [--assets DIR]\n"
                 "Reads one command per line on stdin and answers one JSON object per line.\n";
    return 2;
}

// A folder given on the command line must be there already: a mistyped path would
// otherwise send saves or exports somewhere nobody looks.
bool isFolder(const std::string& path, const char* option)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return true;
    std::cerr << "orvandel-driver: " << option << " " << path << ": " << (std::filesystem::exists(path, error) ? "not a folder" : "no such folder")
              << "\n";
    return false;
}

}

int main(int argc, char** argv)
{
    // The heap as the window keeps it, so memory measured here is the app's.
    orv::platform::fixMallocThresholds();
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
    if (!options.dataFolder.empty() && !isFolder(options.dataFolder, "--data"))
        return 2;
    if (!options.documentsFolder.empty() && !isFolder(options.documentsFolder, "--docs"))
        return 2;

    std::optional<TemporaryFolder> data, documents;
    if (options.dataFolder.empty()) {
        data.emplace("orvandel-data-");
        options.dataFolder = data->path();
    }
    if (options.documentsFolder.empty()) {
        documents.emplace("orvandel-docs-");
        options.documentsFolder = documents->path();
    }
    if (options.dataFolder.empty() || options.documentsFolder.empty()) {
        std::cerr << "orvandel-driver: cannot make a temporary folder\n";
        return 1;
    }
    if (options.assetsFolder.empty())
        options.assetsFolder = ORVANDEL_ASSETS_DIR;

    orv::render::installDefaultBackend();
    // Ended before the folders go: it holds the database open in one of them.
    {
        orv::driver::Driver driver(options);
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line.empty())
                continue;
            std::cout << driver.execute(line) << std::endl;
        }
    }
    return 0;
}
