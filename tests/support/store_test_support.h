#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/registry_backend.h"
#include "store/stored_clock_set.h"

namespace velmora::store::testing {

// Adds a clock to a set as the windows would hand it to the saver: place and zone given.
inline StoredClock& AddClock(StoredClockSet& set, std::int32_t left, std::int32_t top, std::int32_t timeZone) {
    StoredClock& clock = set.Clocks.emplace_back();
    clock.Left = left;
    clock.Top = top;
    clock.Settings.TimeZone = timeZone;
    return clock;
}

// The message of the failure that a loaded set comes back with, or "" when it has none.
inline std::string FailureMessage(const StoredClockSet& set) {
    if (!set.Failure) {
        return {};
    }
    try {
        std::rethrow_exception(set.Failure);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// A fresh folder for one test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-store-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's, so pattern must be writable and holds
        // the real path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        Root = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // A test may have taken away rights on the folder; without them remove_all could not empty
        // it. The error_code overloads keep file system errors from being thrown out of the
        // destructor.
        std::filesystem::permissions(Root, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(Root, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return Root; }

private:
    std::filesystem::path Root;
};

// A file that cannot be opened gives "", the same as an empty one.
inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Runs f and returns the message it throws, or "" when it throws nothing.
template <class F> std::string ThrownMessage(F&& f) {
    // Only exceptions derived from std::exception are caught; others pass through to the caller.
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// A backend that passes everything to another one but refuses to create the keys a test names.
class RefusingBackend : public RegistryBackend {
public:
    RefusingBackend(RegistryBackend& inner, std::function<bool(std::string_view path)> refuseCreate)
        : Inner(inner), RefuseCreate(std::move(refuseCreate)) {}

    std::unique_ptr<RegistrySession> OpenSession() override {
        return std::make_unique<Session>(Inner.OpenSession(), RefuseCreate);
    }

private:
    class Session : public RegistrySession {
    public:
        Session(std::unique_ptr<RegistrySession> inner, std::function<bool(std::string_view)> refuse)
            : Inner(std::move(inner)), Refuse(std::move(refuse)) {}
        bool KeyExists(std::string_view p) override { return Inner->KeyExists(p); }
        // The predicate is asked first, so a refused key never reaches the inner session and the
        // caller just gets false. The other operations are forwarded even for a refused path.
        bool CreateKey(std::string_view p) override { return !Refuse(p) && Inner->CreateKey(p); }
        bool DeleteKey(std::string_view p) override { return Inner->DeleteKey(p); }
        std::vector<std::string> SubKeyNames(std::string_view p) override { return Inner->SubKeyNames(p); }
        std::vector<std::string> ValueNames(std::string_view p) override { return Inner->ValueNames(p); }
        const RegValue* QueryValue(std::string_view p, std::string_view n) override { return Inner->QueryValue(p, n); }
        bool SetValue(std::string_view p, std::string_view n, const RegValue& v) override {
            return Inner->SetValue(p, n, v);
        }
        void Commit() override { Inner->Commit(); }

    private:
        std::unique_ptr<RegistrySession> Inner;
        std::function<bool(std::string_view)> Refuse;
    };

    // Borrowed: the wrapped backend must outlive this one.
    RegistryBackend& Inner;
    std::function<bool(std::string_view)> RefuseCreate;
};

// Goes by the length of the view, so zero bytes inside it are kept and no terminator is added:
// "ab" gives {97, 98}.
inline std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

} // namespace velmora::store::testing
