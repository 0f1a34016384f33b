/*
 * Stands in for the clock windows and their owner, so that code working through StoredClock and
 * ClockSetOwner can be tested without real windows. FakeOwner and the FakeClocks it makes append
 * to one log, which lets a test check the order of calls across all of them. RefusingBackend wraps
 * a real backend and makes chosen key creations fail. The rest gives a test its own folder,
 * whole-file reads and writes, and the text of a thrown exception.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/clock_settings.h"
#include "engine/dst.h"
#include "engine/zone_list.h"
#include "store/registry_backend.h"
#include "store/stored_clock_set.h"

namespace velmora::store::testing {

// A clock window that records what the loader and saver do with it.
class FakeClock : public StoredClock {
public:
    // The log is kept by reference and must outlive the clock. The id prefixes each entry: clock 0
    // moved to 5 logs "clock0.SetLeft 5".
    FakeClock(std::vector<std::string>& log, int id) : Log(log), Name("clock" + std::to_string(id)) {}

    std::int32_t Left() const override { return LeftEdge; }
    std::int32_t Top() const override { return TopEdge; }
    void SetLeft(std::int32_t left) override {
        LeftEdge = left;
        Record("SetLeft " + std::to_string(left));
    }
    void SetTop(std::int32_t top) override {
        TopEdge = top;
        Record("SetTop " + std::to_string(top));
    }
    // Hands out the live settings, so changes made through this reference leave no log entry,
    // unlike those made through the setters.
    engine::ClockSettings& Settings() override { return Values; }
    void SetTimeColor(engine::TColor color) override {
        Values.TimeColor = color;
        Record("SetTimeColor " + Hex(color));
    }
    void SetTimeFontColor(engine::TColor color) override {
        Values.TimeFontColor = color;
        Record("SetTimeFontColor " + Hex(color));
    }
    void ApplySettings() override {
        Record("ApplySettings");
        // The hook runs after the entry is logged, so anything it logs follows "ApplySettings". An
        // empty std::function would throw when called, hence the test.
        if (OnApply) {
            OnApply(*this);
        }
    }
    void StartClock() override {
        Started = true;
        Record("StartClock");
    }
    void ShowClock() override {
        Shown = true;
        Record("ShowClock");
    }
    // Sets only the zone and the caption; the other settings keep the values they had.
    void InitNewClock() override {
        Values.TimeZone = engine::FirstClockZone;
        Values.CaptionString = std::string(engine::DefaultCaptionTemplate);
        Record("InitNewClock");
    }
    void CentreOnScreen() override { Record("CentreOnScreen"); }

    std::int32_t LeftEdge = 0;
    std::int32_t TopEdge = 0;
    engine::ClockSettings Values;
    bool Started = false;
    bool Shown = false;
    std::function<void(FakeClock&)> OnApply;

private:
    static std::string Hex(engine::TColor c) {
        char text[16];
        // Eight hex digits padded with zeros, so that log entries compare as plain text: 255 gives
        // "000000ff".
        std::snprintf(text, sizeof text, "%08x", c);
        return text;
    }
    void Record(const std::string& what) { Log.push_back(Name + "." + what); }

    std::vector<std::string>& Log;
    std::string Name;
};

// The tray owner form: the clock list, the hidden state and the dialog's rule page.
class FakeOwner : public ClockSetOwner {
public:
    std::int32_t ClockCount() const override { return static_cast<std::int32_t>(Clocks.size()); }
    // A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it as
    // for an index past the end.
    StoredClock& ClockAt(std::int32_t index) override { return *Clocks.at(static_cast<std::size_t>(index)); }
    bool ClocksHidden() const override { return Hidden; }
    void SetClocksHidden(bool hidden) override {
        Hidden = hidden;
        Log.push_back(std::string("SetClocksHidden ") + (hidden ? "true" : "false"));
    }
    StoredClock& CreateClock() override {
        Log.push_back("CreateClock");
        Clocks.push_back(std::make_unique<FakeClock>(Log, NextId++));
        // The hook is copied when the clock is created, so a test must set the owner's OnApply
        // before the load; clocks already made do not see a later change.
        if (OnApply) {
            Clocks.back()->OnApply = OnApply;
        }
        return *Clocks.back();
    }
    void LoadZoneRule(std::int32_t timeZone) override {
        // Logged before the range check, so a refused zone still shows in the log, while PageRule
        // keeps its former value.
        Log.push_back("LoadZoneRule " + std::to_string(timeZone));
        // As the dialog's list does: a zone outside it leaves nothing selected to load from.
        if (timeZone < 0 || timeZone >= engine::ZoneCount) {
            throw std::out_of_range("List index out of bounds (-1)");
        }
        // PageRule thus holds a value only while the last load that succeeded was LoadStoredRule.
        PageRule.reset();
    }
    void LoadStoredRule(std::int32_t timeZone, const engine::DstInfo& rule) override {
        Log.push_back("LoadStoredRule " + std::to_string(timeZone));
        PageRule = rule;
    }
    void ReportProblem(const std::string& message) override {
        Log.push_back("ReportProblem");
        Problems.push_back(message);
    }

    FakeClock& Clock(std::size_t i) { return *Clocks.at(i); }
    // A clock added as the New command would: settings given, not through the loader.
    FakeClock& AddClock(std::int32_t left, std::int32_t top, std::int32_t timeZone) {
        // Writes no log entry and does not pass on the owner's OnApply, but takes its id from the
        // same counter as CreateClock.
        Clocks.push_back(std::make_unique<FakeClock>(Log, NextId++));
        FakeClock& c = *Clocks.back();
        c.LeftEdge = left;
        c.TopEdge = top;
        c.Values.TimeZone = timeZone;
        return c;
    }
    // Later clocks move down one index but keep their names: closing index 0 of clock0 and clock1
    // leaves clock1 at index 0. The index must be below the number of clocks.
    void CloseClock(std::size_t i) { Clocks.erase(Clocks.begin() + static_cast<std::ptrdiff_t>(i)); }

    // Held by pointer, so that a reference to a clock stays valid when the vector grows; it ends
    // when that clock is closed.
    std::vector<std::unique_ptr<FakeClock>> Clocks;
    bool Hidden = false;
    std::optional<engine::DstInfo> PageRule; // set by LoadStoredRule
    // Each clock holds a reference to this list, so the owner must stay in place while its clocks
    // are in use.
    std::vector<std::string> Log;
    std::vector<std::string> Problems; // messages of ReportProblem
    std::function<void(FakeClock&)> OnApply;

private:
    int NextId = 0;
};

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
