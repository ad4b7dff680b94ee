#include "config/settings.h"

#include <cstddef>
#include <span>

#include "app/util/paths.h"
#include "app/util/text.h"
#include "config/user_config.h"
#include "messages/diagnostic_report.h"
#include "messages/error_reporter.h"
#include "runtime/pair_launcher.h"

namespace {

// The sections the launcher reads, in the order of their names below.
enum class Section : unsigned char { Product, Jre, Application, ClassPath, Display };
struct SectionName {
    const wchar_t* name;
    bool plusSection;  // its keys may also come from "<name>+"
};
const SectionName kSections[] = {
    {L"Product Information", false}, {kJreSection, true}, {L"Application", true},
    {L"Class Path", true},           {L"Display", false},
};
const wchar_t* nameOf(Section section) { return kSections[static_cast<int>(section)].name; }

// How a key is read: a list (a "+" section's value gets a leading space), words for the command
// line's word rule (a list whose quotes group words), a single value, or a section's own value only.
enum class Read : unsigned char { List, Words, Scalar, Own };

std::string read(SettingsSource& config, const wchar_t* section, const wchar_t* key, Read how) {
    switch (how) {
    case Read::List:
        return config.getValue(section, key);
    case Read::Words:
        return config.getWords(section, key);
    case Read::Scalar:
        return config.getScalar(section, key);
    case Read::Own:
        break;
    }
    return config.getOwnValue(section, key);
}

// Where the pass puts what it reads: the settings, and the texts of the runtime choice until they
// are checked.
struct Values {
    Settings& settings;
    SelectionPolicyTexts& choice;
    const std::string& modulePath;
};

// A switch's words for on and for off, matched in any letter case; any other value is off, and
// reported.
struct SwitchWords {
    const char* on;
    const char* off;
    const char* both;  // for the report
};
enum class Switch : unsigned char { YesNo, TrueFalse, ServiceApplication };
const SwitchWords kSwitchWords[] = {
    {"Yes", "No", "Yes, No"}, {"true", "false", "true, false"}, {"service", "application", "service, application"}};

// A text, noted in the report as it is read; a switch; a key of the runtime choice, noted once the
// choice is checked; or "JRE Path", which the per-user copy may hold.
enum class Kind : unsigned char { Text, Switch, Choice, JrePath };

// A key of the file and where its value goes: the offset of its field in Settings (a std::string,
// or a bool for a switch), or for a key of the runtime choice that of its text in
// SelectionPolicyTexts.
struct Key {
    Section section;
    Read how;
    Kind kind;
    Switch words;  // Switch
    unsigned short field;
    const wchar_t* name;
};
#define LX_SETTING(member) static_cast<unsigned short>(offsetof(Settings, member))
#define LX_CHOICE(member) static_cast<unsigned short>(offsetof(SelectionPolicyTexts, member))
constexpr Key textKey(Section section, const wchar_t* name, unsigned short field, Read how = Read::Scalar) {
    return {section, how, Kind::Text, Switch::YesNo, field, name};
}
constexpr Key switchKey(Section section, const wchar_t* name, unsigned short field, Switch words = Switch::YesNo,
                        Read how = Read::Scalar) {
    return {section, how, Kind::Switch, words, field, name};
}
constexpr Key choiceKey(const wchar_t* name, unsigned short field, Kind kind = Kind::Choice, Read how = Read::Scalar) {
    return {Section::Jre, how, kind, Switch::YesNo, field, name};
}

// Every key the launcher reads, in the order it reads them; a key of the file that is none of them
// is reported. The pass stops after the keys of the runtime choice when one of them holds a word it
// does not take (the product and the application type name the per-user copy that may hold
// "JRE Path"), and after the main class's keys when none names what to run.
constexpr Key kChoiceKeys[] = {
    textKey(Section::Product, L"Product Code", LX_SETTING(productCode), Read::Own),
    textKey(Section::Product, L"Product Name", LX_SETTING(productName), Read::Own),
    choiceKey(L"Minimum Version", LX_CHOICE(minimumVersion)),
    choiceKey(L"Maximum Version", LX_CHOICE(maximumVersion)),
    switchKey(Section::Application, L"Application Type", LX_SETTING(isService), Switch::ServiceApplication),
    choiceKey(L"Preferred versions", LX_CHOICE(preferredVersions), Kind::Choice, Read::List),
    choiceKey(kJrePathKey, LX_SETTING(jrePath), Kind::JrePath),
    choiceKey(L"JVM Type", LX_CHOICE(jvmType)),
    choiceKey(L"JVM Source", LX_CHOICE(jvmSource)),
    choiceKey(L"VM Provider", LX_CHOICE(vmProvider)),
    choiceKey(L"Modern Runtimes", LX_CHOICE(modernRuntimes)),
};
constexpr Key kMainKeys[] = {
    textKey(Section::Jre, L"Main Class", LX_SETTING(mainClass)),
    textKey(Section::Jre, L"Main Jar", LX_SETTING(mainJar)),
    textKey(Section::Jre, L"Main Module", LX_SETTING(mainModule)),
};
constexpr Key kStartKeys[] = {
    switchKey(Section::Application, L"Failure Check", LX_SETTING(showExceptionDialog)),
    switchKey(Section::Application, L"Override WorkingDir", LX_SETTING(overrideWorkingDir)),
    textKey(Section::Jre, L"System Path", LX_SETTING(systemPath)),
    textKey(Section::Jre, L"Library Path", LX_SETTING(libraryPath)),
    textKey(Section::Application, L"Pair Product", LX_SETTING(pairProduct)),
    switchKey(Section::Application, L"Pair Return Code", LX_SETTING(pairReturnCode)),
    switchKey(Section::Application, L"Single Instance", LX_SETTING(singleInstance)),
    textKey(Section::ClassPath, L"Class Path", LX_SETTING(classPath), Read::List),
    textKey(Section::ClassPath, L"Module Path", LX_SETTING(modulePath), Read::List),
    switchKey(Section::Application, L"Embedded Jar", LX_SETTING(embeddedJar)),
    textKey(Section::Jre, L"Virtual Machine Parameters", LX_SETTING(vmParameters), Read::Words),
    textKey(Section::Application, L"Output File", LX_SETTING(outputFile)),
    textKey(Section::Application, L"Error File", LX_SETTING(errorFile)),
    textKey(Section::Application, L"Cmd", LX_SETTING(commandArguments), Read::Words),
    textKey(Section::Jre, L"Download Page", LX_SETTING(downloadLink.address)),
    textKey(Section::Jre, L"Download Text", LX_SETTING(downloadLink.text)),
    textKey(Section::Display, L"Splash Screen", LX_SETTING(splash.image), Read::Own),
    switchKey(Section::Display, L"Splash Screen Shadow", LX_SETTING(splash.shadow), Switch::TrueFalse,
              Read::Own),
    switchKey(Section::Display, L"Preffer Native Splash Screen", LX_SETTING(splash.preferNative),
              Switch::YesNo, Read::Own),
};
const std::span<const Key> kKeyTables[] = {kChoiceKeys, kMainKeys, kStartKeys};
#undef LX_SETTING
#undef LX_CHOICE

// The field at offset in object.
template <typename T, typename Struct>
T& fieldAt(Struct& object, size_t offset) {
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(&object) + offset);
}

// The field a key names.
template <typename T>
T& field(Values& values, const Key& key) {
    return key.kind == Kind::Choice ? fieldAt<T>(values.choice, key.field) : fieldAt<T>(values.settings, key.field);
}

// The report's line for a key: its value, where it came from and what is in force (the value
// quoted when quoted and it is not empty, else inForce); words names what it accepts when the value
// is none of them.
void noteSetting(SettingsSource& config, const wchar_t* section, const wchar_t* key, const std::string& value,
                 const char* inForce, bool quoted, const char* words = "", ValueOrigin origin = ValueOrigin::Missing) {
    // Where the value came from, by ValueOrigin: the words before and after the section it names.
    static const char* const kFrom[] = {": not set", "\" from [", "\" from [", "\" from the per-user copy"};
    static const char* const kFromEnd[] = {"", "]", "+]", ""};
    if (!reportEnabled()) return;
    if (origin == ValueOrigin::Missing) origin = config.getOrigin(section, key);
    int from = static_cast<int>(origin);
    bool set = origin != ValueOrigin::Missing;
    bool inSection = origin == ValueOrigin::Section || origin == ValueOrigin::PlusSection;
    bool known = *words == '\0';
    quoted = quoted && !value.empty();
    reportLine("%s[%S] %S%s%s%s%S%s%s%s%s; in force: %s%s%s", known ? "setting " : "unknown value: ", section, key,
               set ? " = \"" : "", set ? value.c_str() : "", kFrom[from], inSection ? section : L"", kFromEnd[from],
               known ? "" : " (it takes ", words, known ? "" : ")", quoted ? "\"" : "", quoted ? value.c_str() : inForce,
               quoted ? "\"" : "");
}

// Reads the keys into values, in order.
void readKeys(SettingsSource& config, std::span<const Key> keys, Values& values) {
    for (const Key& key : keys) {
        const wchar_t* section = nameOf(key.section);
        if (key.kind == Kind::JrePath) {
            ValueOrigin origin = ValueOrigin::Missing;
            std::string& path = field<std::string>(values, key);
            path = readJrePath(config, values.modulePath, values.settings, &origin);
            noteSetting(config, section, key.name, path, "no saved runtime folder", true, "", origin);
            continue;
        }
        std::string value = read(config, section, key.name, key.how);
        if (key.kind == Kind::Switch) {
            const SwitchWords& words = kSwitchWords[static_cast<int>(key.words)];
            bool isOn = equalsAnyCase(value, words.on);
            bool known = value.empty() || isOn || equalsAnyCase(value, words.off);
            noteSetting(config, section, key.name, value, isOn ? "on" : "off", false, known ? "" : words.both);
            field<bool>(values, key) = isOn;
            continue;
        }
        if (key.kind == Kind::Text) noteSetting(config, section, key.name, value, "empty (default)", true);
        field<std::string>(values, key) = std::move(value);
    }
}

bool sameName(const std::string& a, const wchar_t* b) { return equalsAnyCase(a, narrowName(b).c_str()); }

// The section the launcher reads by the file's name for it (or by its "+" name when plusToo);
// false for none.
bool knownSection(const std::string& name, bool plusToo, Section& found) {
    for (size_t i = 0; i < std::size(kSections); ++i) {
        const SectionName& known = kSections[i];
        if (sameName(name, known.name) ||
            (plusToo && known.plusSection && equalsAnyCase(name, joinText({narrowName(known.name), "+"}).c_str()))) {
            found = static_cast<Section>(i);
            return true;
        }
    }
    return false;
}

bool isKnownKey(Section section, const std::string& name) {
    for (std::span<const Key> table : kKeyTables)
        for (const Key& key : table)
            if (key.section == section && sameName(name, key.name)) return true;
    return false;
}

// The keys of a section the launcher does not read, as the file writes them.
std::vector<std::string> unknownKeys(SettingsSource& config, Section known, const std::string& section) {
    std::vector<std::string> unknown;
    for (const std::string& name : config.getKeyNames(section))
        if (!isKnownKey(known, name)) unknown.push_back(name);
    return unknown;
}

// Sections and keys of the file that the launcher does not read.
void reportUnknownEntries(SettingsSource& config) {
    for (const std::string& section : config.getSectionNames()) {
        Section known;
        if (!knownSection(section, true, known)) {
            reportLine("unknown section: [%s]", section.c_str());
            continue;
        }
        for (const std::string& key : unknownKeys(config, known, section))
            reportLine("unknown key: [%s] %s", section.c_str(), key.c_str());
    }
}

// What the start stops with when a policy key holds a word the launcher does not know.
bool rejectPolicyValue(SettingsSource& config, const wchar_t* key, const std::string& value,
                       const std::string& words) {
    std::string explanation = words.empty() ? loadString(IDS_SETTING_VERSION)
                                            : formatResourceString(IDS_SETTING_WORDS, words.c_str());
    addLine(explanation, formatResourceString(IDS_SETTING_STOPS_SEARCH, narrowName(kJreSection).c_str(),
                                              config.filePath().c_str()));
    std::string text = formatResourceString(IDS_BAD_SETTING, value.c_str(), narrowName(key).c_str());
    showExplainedError(text, explanation);
    return false;
}

// The six keys of the runtime choice; false (its message shown) when one of them holds a value
// that is none of its words.
bool readPolicy(SettingsSource& config, SelectionPolicyTexts& texts, JvmSelectionPolicy& policy) {
    PolicyRejects rejects;
    policy = parseSelectionPolicy(texts, &rejects);
    static const char* const kTypes[] = {"client VM first", "server VM only", "server VM first"};
    // The keys by the offsets of their text and of their reject; the version bounds first, without words.
    struct Key {
        const wchar_t* name;
        unsigned char text;
        unsigned char rejected;
        std::string (*words)();
    };
    static const Key kKeys[] = {
        {L"Minimum Version", offsetof(SelectionPolicyTexts, minimumVersion), offsetof(PolicyRejects, minimumVersion),
         nullptr},
        {L"Maximum Version", offsetof(SelectionPolicyTexts, maximumVersion), offsetof(PolicyRejects, maximumVersion),
         nullptr},
        {L"JVM Type", offsetof(SelectionPolicyTexts, jvmType), offsetof(PolicyRejects, jvmType), jvmTypeWords},
        {L"JVM Source", offsetof(SelectionPolicyTexts, jvmSource), offsetof(PolicyRejects, jvmSource), jvmSourceWords},
        {L"VM Provider", offsetof(SelectionPolicyTexts, vmProvider), offsetof(PolicyRejects, vmProvider),
         vmProviderWords},
        {L"Modern Runtimes", offsetof(SelectionPolicyTexts, modernRuntimes), offsetof(PolicyRejects, modernRuntimes),
         modernRuntimesWords},
    };
    // What is in force, by key; for a bound: when there is none.
    const char* const inForce[] = {
        "no minimum",
        "no maximum",
        kTypes[static_cast<int>(policy.jvmType)],
        texts.jvmSource.empty() ? "JDKs and JREs alike" : texts.jvmSource.c_str(),
        texts.vmProvider.empty() ? "Sun/Oracle runtimes only" : texts.vmProvider.c_str(),
        policy.modernRuntimes ? "today's installers, JAVA_HOME and the Path searched too" : "not searched",
    };
    const JavaVersion* const bounds[] = {&policy.minJavaVersion, &policy.maxJavaVersion};
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        const Key& key = kKeys[i];
        const std::string& value = fieldAt<std::string>(texts, key.text);
        if (!fieldAt<bool>(rejects, key.rejected)) {
            const JavaVersion* bound = i < std::size(bounds) ? bounds[i] : nullptr;
            bool bounded = bound && reportEnabled() && !isUnboundedVersion(*bound);
            noteSetting(config, kJreSection, key.name, value, bounded ? formatJavaVersion(*bound).c_str() : inForce[i],
                        false);
            continue;
        }
        std::string words = key.words ? key.words() : std::string();
        noteSetting(config, kJreSection, key.name, value, "none: the start stops", false,
                    words.empty() ? "\"any\" or a version" : words.c_str());
        return rejectPolicyValue(config, key.name, value, words);
    }
    noteSetting(config, kJreSection, L"Preferred versions", texts.preferredVersions, "as written", false);
    for (const std::string& entry : rejects.preferredVersions)
        reportLine("unknown value: [Java Runtime Environment] Preferred versions entry \"%s\" is no version; it "
                   "matches any runtime", entry.c_str());
    return true;
}

}  // namespace

std::string explainMissingSetting(SettingsSource& config, const wchar_t* section, const wchar_t* key) {
    std::string path = config.filePath();
    std::string explanation = formatResourceString(IDS_SETTINGS_READ_FROM, path.c_str());
    std::string sectionName = narrowName(section);
    if (!entryExists(path)) {
        addLine(explanation, loadString(IDS_FILE_MISSING));
        return explanation;
    }
    bool listed = false;
    for (const std::string& name : config.getSectionNames()) listed = listed || equalsAnyCase(name, sectionName.c_str());
    if (!listed) {
        addLine(explanation, formatResourceString(IDS_SECTION_MISSING, sectionName.c_str()));
        return explanation;
    }
    addLine(explanation, formatResourceString(IDS_KEY_MISSING, sectionName.c_str(), narrowName(key).c_str()));
    Section known;
    if (!knownSection(sectionName, false, known)) return explanation;
    std::string unknown;
    for (const std::string& name : unknownKeys(config, known, sectionName)) {
        if (!unknown.empty()) unknown += ", ";
        unknown += name;
    }
    if (!unknown.empty()) addLine(explanation, formatResourceString(IDS_UNKNOWN_KEYS, unknown.c_str()));
    return explanation;
}

bool readSettings(SettingsSource& config, const std::string& modulePath, Settings& settings) {
    settings.configPath = config.filePath();
    if (reportEnabled()) {
        reportLine("settings file: %s%s", settings.configPath.c_str(),
                   entryExists(settings.configPath) ? "" : " (it does not exist: every key is empty)");
        reportUnknownEntries(config);
    }
    SelectionPolicyTexts choice;
    Values values{settings, choice, modulePath};
    readKeys(config, kChoiceKeys, values);
    if (!readPolicy(config, choice, settings.policy)) return false;

    readKeys(config, kMainKeys, values);
    if (settings.mainClass.empty() && settings.mainJar.empty() && settings.mainModule.empty()) {
        showExplainedError(loadString(IDS_NO_MAIN_CLASS), explainMissingSetting(config, kJreSection, L"Main Class"));
        return false;
    }
    for (char& c : settings.mainClass)
        if (c == '.') c = '/';

    readKeys(config, kStartKeys, values);
    settings.pairProduct = resolvePairProduct(settings.pairProduct, folderOf(modulePath));
    settings.singleInstance = settings.singleInstance && !settings.isService;
    return true;
}
