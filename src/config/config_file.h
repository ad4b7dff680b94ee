// Readers of the INI configuration through the Windows profile functions.
#pragma once
#include <string>
#include <vector>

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

// One "key=value" line of a section, as the profile functions give it: both sides trimmed, a value
// in matching quotes without them.
struct ConfigEntry {
    std::string key;
    std::string value;
};

// The entries of a section from the list GetPrivateProfileSectionA fills (NUL-separated lines);
// comment lines are left out.
std::vector<ConfigEntry> parseSection(const char* lines, size_t length);

// A section as a reader read it; file is cleared once the reader wrote to it.
struct ConfigSection {
    std::string file;
    std::string name;
    std::vector<ConfigEntry> entries;
};

// Reads each section once, on its first use (a start makes one reader: the file is read once per
// start). A section that the file's list of sections lacks is not asked for.
class ConfigFile : public SettingsSource {
public:
    explicit ConfigFile(std::string path) : path_(std::move(path)) {}
    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;
    std::string getValue(const wchar_t* section, const wchar_t* key) override;
    std::string getOwnValue(const wchar_t* section, const wchar_t* key) override {
        return ConfigFile::getValue(section, key);
    }
    // The names of the file's sections, as this reader read them.
    std::vector<std::string> getSectionNames() override;
    std::vector<std::string> getKeyNames(const std::string& section) override;
    std::string filePath() const override { return path_; }
    void setValue(const wchar_t* section, const wchar_t* key, const std::string& value) override;
    const std::string& path() const { return path_; }

protected:
    std::string readValue(const std::string& section, const std::string& key);

private:
    const ConfigSection& section(const std::string& name);
    const ConfigSection& sectionNames();
    bool holds(const ConfigSection& section, const char* name) const;

    std::string path_;
    std::vector<ConfigSection> sections_;
};

// Supplies a key missing from a section from the section named with a trailing "+". A list value
// taken from there is preceded by one space (it is appended to the list it extends); a scalar is not.
class LayeredConfigFile : public ConfigFile {
public:
    explicit LayeredConfigFile(std::string path) : ConfigFile(std::move(path)) {}
    std::string getValue(const wchar_t* section, const wchar_t* key) override;
    std::string getScalar(const wchar_t* section, const wchar_t* key) override;
    ValueOrigin getOrigin(const wchar_t* section, const wchar_t* key) override;

private:
    std::string layeredValue(const wchar_t* section, const wchar_t* key, bool& fromPlusSection);
};

// Wide setting names to the thread's ANSI code page.
std::string narrowName(const wchar_t* name);

// The configuration file of a program: its path up to the last '.', followed by "ini"; false when
// the path holds no '.'.
bool configPathFor(const std::string& programPath, std::string& path);
