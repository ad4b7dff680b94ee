// Readers of the INI configuration: the file read whole by the launcher itself, in the encoding its
// bytes tell (UTF-16, UTF-8, or the system's legacy ANSI code page).
#pragma once
#include <string>
#include <vector>

#include "config/ini_text.h"

// Where the value of a key came from.
enum class ValueOrigin { Missing, Section, PlusSection, PerUserCopy };

// What the start steps read settings through. Readers live where they are made and are never
// deleted through this interface.
class SettingsSource {
public:
    virtual std::string getValue(const wchar_t* section, const wchar_t* key) = 0;
    virtual void setValue(const wchar_t* section, const wchar_t* key, const std::string& value) = 0;
    // A key holding one value (a class name, a path): what the file says, nothing added.
    virtual std::string getScalar(const wchar_t* section, const wchar_t* key) { return getValue(section, key); }
    // The section's own value, never one supplied by another section.
    virtual std::string getOwnValue(const wchar_t* section, const wchar_t* key) { return getValue(section, key); }
    // Words for the command-line word rule ("Cmd", "Virtual Machine Parameters"): the value as
    // written, quotes included, so that they group words; the others lose one pair of quotes that
    // encloses the whole value, as the profile functions read it.
    virtual std::string getWords(const wchar_t* section, const wchar_t* key) { return getValue(section, key); }

    // What the messages and the diagnostic report tell of a value: where it came from, the file
    // read, its sections and the keys of a section (as written).
    virtual ValueOrigin getOrigin(const wchar_t* section, const wchar_t* key) {
        return getOwnValue(section, key).empty() ? ValueOrigin::Missing : ValueOrigin::Section;
    }
    virtual std::string filePath() const { return std::string(); }
    virtual std::vector<std::string> getSectionNames() { return {}; }
    virtual std::vector<std::string> getKeyNames(const std::string& section) { return {}; }

protected:
    ~SettingsSource() = default;
};

// Reads the file once, on its first use (a start makes one reader: the file is read once per
// start). Sections and keys are matched without regard to case, the first section of a name and
// the first line of a key count.
class ConfigFile : public SettingsSource {
public:
    explicit ConfigFile(std::string path) : path_(std::move(path)) {}
    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;
    std::string getValue(const wchar_t* section, const wchar_t* key) override { return readValue(section, key, false); }
    std::string getOwnValue(const wchar_t* section, const wchar_t* key) override {
        return readValue(section, key, false);
    }
    std::string getWords(const wchar_t* section, const wchar_t* key) override { return readValue(section, key, true); }
    // The names of the file's sections, in file order, and of a section's keys.
    std::vector<std::string> getSectionNames() override;
    std::vector<std::string> getKeyNames(const std::string& section) override;
    std::string filePath() const override { return path_; }
    // Sets the key in the file, which keeps the rest of its text and its encoding (a legacy file
    // that cannot hold the value becomes UTF-8); the file is made when missing.
    void setValue(const wchar_t* section, const wchar_t* key, const std::string& value) override;

protected:
    // The value in the section named section followed by suffix, one pair of enclosing quotes off
    // unless keepQuotes; false when the key is missing.
    bool findValue(const wchar_t* section, const wchar_t* key, bool keepQuotes, const wchar_t* suffix,
                   TextSpan& value);
    // The value as text; one the process's code page cannot represent is reported (message 242) and
    // read as empty.
    std::string readValue(const wchar_t* section, const wchar_t* key, bool keepQuotes,
                          const wchar_t* suffix = nullptr);

private:
    void load();

    std::string path_;
    bool loaded_ = false;
    IniEncoding encoding_ = IniEncoding::Utf8;
    WideText text_;
    std::vector<IniLine> lines_;
};

// Supplies a key missing from a section from the section named with a trailing "+". A list value
// taken from there is preceded by one space (it is appended to the list it extends); a scalar is not.
class LayeredConfigFile : public ConfigFile {
public:
    explicit LayeredConfigFile(std::string path) : ConfigFile(std::move(path)) {}
    std::string getValue(const wchar_t* section, const wchar_t* key) override {
        return layeredValue(section, key, false, true);
    }
    std::string getScalar(const wchar_t* section, const wchar_t* key) override {
        return layeredValue(section, key, false, false);
    }
    std::string getWords(const wchar_t* section, const wchar_t* key) override {
        return layeredValue(section, key, true, true);
    }
    ValueOrigin getOrigin(const wchar_t* section, const wchar_t* key) override;

private:
    std::string layeredValue(const wchar_t* section, const wchar_t* key, bool keepQuotes, bool list);
};

// A setting's name (ASCII) as a narrow text.
std::string narrowName(const wchar_t* name);

// The configuration file of a program: its path up to the last '.', followed by "ini"; false when
// the path holds no '.'.
bool configPathFor(const std::string& programPath, std::string& path);
