#pragma once

#include <string>

namespace orv::platform {

class AdClient;
class AssetLoader;
class Documents;
class FileDrops;
class Pictures;
class StoreProvider;
class WorkingFile;

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Plain text; empty when the clipboard holds no text.
    virtual std::string text() = 0;
    virtual bool setText(const std::string& text) = 0;
};

class Locale {
public:
    virtual ~Locale() = default;
    // The system language as a lower-case ISO 639-1 code ("pt" for any Portuguese).
    virtual std::string languageCode() = 0;
};

class Browser {
public:
    virtual ~Browser() = default;
    // Opens a web address in the system browser; never waits. Only http and https
    // addresses are opened. Returns whether the request was handed on.
    virtual bool open(const std::string& url) = 0;
};

class Log {
public:
    virtual ~Log() = default;
    // One line of the development log.
    virtual void line(const std::string& text) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds.
    virtual double now() = 0;
};

// Everything the app asks of its platform, lent to it for its whole life.
struct Services {
    AssetLoader& assets;
    StoreProvider& stores;
    Documents& documents;
    Pictures& pictures;
    Clipboard& clipboard;
    Locale& locale;
    Browser& browser;
    AdClient& ads;
    Log& log;
    Clock& clock;
    FileDrops& drops;
    WorkingFile& working;
};

}
