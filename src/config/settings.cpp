#include "config/settings.h"

#include "app/util/paths.h"
#include "app/util/text.h"
#include "config/user_config.h"
#include "messages/diagnostic_report.h"
#include "messages/error_reporter.h"
#include "runtime/pair_launcher.h"

namespace {
const wchar_t kProductSection[] = L"Product Information";
const wchar_t kJreSection[] = L"Java Runtime Environment";
const wchar_t kApplicationSection[] = L"Application";
const wchar_t kClassPathSection[] = L"Class Path";
const wchar_t kDisplaySection[] = L"Display";

// Every key the launcher reads, by section: a key of the file that is none of them is reported.
struct KnownSection {
    const wchar_t* name;
    bool plusSection;  // its keys may also come from "<name>+"
    const wchar_t* const* keys;
};
const wchar_t* const kProductKeys[] = {L"Product Code", L"Product Name", nullptr};
const wchar_t* const kJreKeys[] = {L"Minimum Version", L"Maximum Version", L"Preferred versions", L"JRE Path",
                                   L"JVM Type", L"JVM Source", L"VM Provider", L"Modern Runtimes", L"Main Class",
                                   L"Main Jar", L"Main Module",
                                   L"System Path", L"Library Path", L"Virtual Machine Parameters",
                                   L"Download Page", L"Download Text", nullptr};
const wchar_t* const kApplicationKeys[] = {L"Application Type", L"Failure Check", L"Override WorkingDir",
                                           L"Pair Product", L"Pair Return Code", L"Single Instance",
                                           L"Embedded Jar", L"Output File", L"Error File", L"Cmd", nullptr};
const wchar_t* const kClassPathKeys[] = {L"Class Path", L"Module Path", nullptr};
const wchar_t* const kDisplayKeys[] = {L"Splash Screen", L"Splash Screen Shadow", L"Preffer Native Splash Screen",
                                       nullptr};
const KnownSection kKnownSections[] = {
    {kProductSection, false, kProductKeys},         {kJreSection, true, kJreKeys},
    {kApplicationSection, true, kApplicationKeys}, {kClassPathSection, true, kClassPathKeys},
    {kDisplaySection, false, kDisplayKeys},
};

// How a key is read: a list (a "+" section's value gets a leading space), words for the command
// line's word rule (a list whose quotes group words), a single value, or a section's own value only.
enum class Read { List, Words, Scalar, Own };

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

// The report's line for a key: its value, where it came from and what is in force; words names
// what it accepts when the value is none of them.
void noteSetting(SettingsSource& config, const wchar_t* section, const wchar_t* key, const std::string& value,
                 std::string_view inForce, std::string_view words = {}, ValueOrigin origin = ValueOrigin::Missing) {
    if (!reportEnabled()) return;
    std::string sectionName = narrowName(section);
    if (origin == ValueOrigin::Missing) origin = config.getOrigin(section, key);
    bool inSection = origin == ValueOrigin::Section || origin == ValueOrigin::PlusSection;
    bool set = origin != ValueOrigin::Missing;
    reportLine(joinText({words.empty() ? "setting [" : "unknown value: [", sectionName, "] ", narrowName(key),
                         set ? " = \"" : ": not set", set ? std::string_view(value) : "", set ? "\" from " : "",
                         inSection ? "[" : "", inSection ? std::string_view(sectionName) : "",
                         origin == ValueOrigin::PlusSection ? "+]" : inSection ? "]" : "",
                         origin == ValueOrigin::PerUserCopy ? "the per-user copy" : "",
                         words.empty() ? "" : " (it takes ", words, words.empty() ? "" : ")", "; in force: ", inForce}));
}

std::string readText(SettingsSource& config, const wchar_t* section, const wchar_t* key, Read how = Read::Scalar) {
    std::string value = read(config, section, key, how);
    if (reportEnabled())
        noteSetting(config, section, key, value, value.empty() ? std::string("empty (default)") : joinText({"\"", value, "\""}));
    return value;
}

// A key that takes a word for on and one for off, in any letter case; anything else is off and
// reported.
bool readSwitch(SettingsSource& config, const wchar_t* section, const wchar_t* key, const char* on = "Yes",
                const char* off = "No", Read how = Read::Scalar) {
    std::string value = read(config, section, key, how);
    bool isOn = equalsAnyCase(value, on);
    bool known = value.empty() || isOn || equalsAnyCase(value, off);
    if (reportEnabled()) noteSetting(config, section, key, value, isOn ? "on" : "off", known ? "" : joinText({on, ", ", off}));
    return isOn;
}

bool sameName(const std::string& a, const wchar_t* b) { return equalsAnyCase(a, narrowName(b).c_str()); }

// The keys of a section the launcher does not read, as the file writes them.
std::vector<std::string> unknownKeys(SettingsSource& config, const KnownSection& known, const std::string& section) {
    std::vector<std::string> unknown;
    for (const std::string& key : config.getKeyNames(section)) {
        bool found = false;
        for (const wchar_t* const* name = known.keys; *name && !found; ++name) found = sameName(key, *name);
        if (!found) unknown.push_back(key);
    }
    return unknown;
}

// Sections and keys of the file that the launcher does not read.
void reportUnknownEntries(SettingsSource& config) {
    for (const std::string& section : config.getSectionNames()) {
        const KnownSection* known = nullptr;
        for (const KnownSection& candidate : kKnownSections) {
            std::string name = narrowName(candidate.name);
            if (equalsAnyCase(section, name.c_str()) || (candidate.plusSection && equalsAnyCase(section, joinText({name, "+"}).c_str())))
                known = &candidate;
        }
        if (!known) {
            reportLine(joinText({"unknown section: [", section, "]"}));
            continue;
        }
        for (const std::string& key : unknownKeys(config, *known, section))
            reportLine(joinText({"unknown key: [", section, "] ", key}));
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
    showError(withExplanation(text, explanation).c_str());
    return false;
}

std::string boundText(const JavaVersion& bound, const char* none) {
    return isUnboundedVersion(bound) ? std::string(none) : formatJavaVersion(bound);
}

// The six keys of the runtime choice; false (its message shown) when one of them holds a value
// that is none of its words.
bool readPolicy(SettingsSource& config, SelectionPolicyTexts& texts, JvmSelectionPolicy& policy) {
    PolicyRejects rejects;
    policy = parseSelectionPolicy(texts, &rejects);
    static const char* const kTypes[] = {"client VM first", "server VM only", "server VM first"};
    struct Key {
        const wchar_t* name;
        const std::string& value;
        bool rejected;
        std::string (*words)();  // null for a version bound
        std::string inForce;
    };
    const Key keys[] = {
        {L"Minimum Version", texts.minimumVersion, rejects.minimumVersion, nullptr,
         reportEnabled() ? boundText(policy.minJavaVersion, "no minimum") : std::string()},
        {L"Maximum Version", texts.maximumVersion, rejects.maximumVersion, nullptr,
         reportEnabled() ? boundText(policy.maxJavaVersion, "no maximum") : std::string()},
        {L"JVM Type", texts.jvmType, rejects.jvmType, jvmTypeWords, kTypes[static_cast<int>(policy.jvmType)]},
        {L"JVM Source", texts.jvmSource, rejects.jvmSource, jvmSourceWords,
         texts.jvmSource.empty() ? "JDKs and JREs alike" : texts.jvmSource},
        {L"VM Provider", texts.vmProvider, rejects.vmProvider, vmProviderWords,
         texts.vmProvider.empty() ? "Sun/Oracle runtimes only" : texts.vmProvider},
        {L"Modern Runtimes", texts.modernRuntimes, rejects.modernRuntimes, modernRuntimesWords,
         policy.modernRuntimes ? "today's installers, JAVA_HOME and the Path searched too" : "not searched"},
    };
    for (const Key& key : keys) {
        if (!key.rejected) {
            noteSetting(config, kJreSection, key.name, key.value, key.inForce);
            continue;
        }
        std::string words = key.words ? key.words() : std::string();
        noteSetting(config, kJreSection, key.name, key.value, "none: the start stops",
                    words.empty() ? std::string_view("\"any\" or a version") : std::string_view(words));
        return rejectPolicyValue(config, key.name, key.value, words);
    }
    noteSetting(config, kJreSection, L"Preferred versions", texts.preferredVersions, "as written");
    for (const std::string& entry : rejects.preferredVersions)
        reportLazily([&] {
            return joinText({"unknown value: [Java Runtime Environment] Preferred versions entry \"", entry,
                             "\" is no version; it matches any runtime"});
        });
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
    for (const KnownSection& known : kKnownSections) {
        if (!sameName(sectionName, known.name)) continue;
        std::string unknown;
        for (const std::string& name : unknownKeys(config, known, sectionName))
            unknown += (unknown.empty() ? "" : ", ") + name;
        if (!unknown.empty()) addLine(explanation, formatResourceString(IDS_UNKNOWN_KEYS, unknown.c_str()));
    }
    return explanation;
}

bool readSettings(SettingsSource& config, const std::string& modulePath, Settings& settings) {
    settings = Settings();
    settings.configPath = config.filePath();
    if (reportEnabled()) {
        reportLine(joinText({"settings file: ", settings.configPath,
                             entryExists(settings.configPath) ? "" : " (it does not exist: every key is empty)"}));
        reportUnknownEntries(config);
    }
    settings.productCode = readText(config, kProductSection, L"Product Code", Read::Own);
    settings.productName = readText(config, kProductSection, L"Product Name", Read::Own);

    SelectionPolicyTexts policy;
    policy.minimumVersion = config.getScalar(kJreSection, L"Minimum Version");
    policy.maximumVersion = config.getScalar(kJreSection, L"Maximum Version");
    settings.isService = readSwitch(config, kApplicationSection, L"Application Type", "service", "application");
    policy.preferredVersions = config.getValue(kJreSection, L"Preferred versions");
    ValueOrigin jrePathOrigin = ValueOrigin::Missing;
    settings.jrePath = readJrePath(config, modulePath, settings, &jrePathOrigin);
    noteSetting(config, kJreSection, L"JRE Path", settings.jrePath,
                settings.jrePath.empty() ? std::string("no saved runtime folder") : joinText({"\"", settings.jrePath, "\""}),
                std::string(), jrePathOrigin);
    policy.jvmType = config.getScalar(kJreSection, L"JVM Type");
    policy.jvmSource = config.getScalar(kJreSection, L"JVM Source");
    policy.vmProvider = config.getScalar(kJreSection, L"VM Provider");
    policy.modernRuntimes = config.getScalar(kJreSection, L"Modern Runtimes");
    if (!readPolicy(config, policy, settings.policy)) return false;

    settings.mainClass = readText(config, kJreSection, L"Main Class");
    settings.mainJar = readText(config, kJreSection, L"Main Jar");
    settings.mainModule = readText(config, kJreSection, L"Main Module");
    if (settings.mainClass.empty() && settings.mainJar.empty() && settings.mainModule.empty()) {
        showError(withExplanation(loadString(IDS_NO_MAIN_CLASS), explainMissingSetting(config, kJreSection, L"Main Class"))
                      .c_str());
        return false;
    }
    for (char& c : settings.mainClass)
        if (c == '.') c = '/';

    settings.showExceptionDialog = readSwitch(config, kApplicationSection, L"Failure Check");
    settings.overrideWorkingDir = readSwitch(config, kApplicationSection, L"Override WorkingDir");
    settings.systemPath = readText(config, kJreSection, L"System Path");
    settings.libraryPath = readText(config, kJreSection, L"Library Path");
    settings.pairProduct =
        resolvePairProduct(readText(config, kApplicationSection, L"Pair Product"), folderOf(modulePath));
    settings.pairReturnCode = readSwitch(config, kApplicationSection, L"Pair Return Code");
    settings.singleInstance = readSwitch(config, kApplicationSection, L"Single Instance") && !settings.isService;

    settings.classPath = readText(config, kClassPathSection, L"Class Path", Read::List);
    settings.modulePath = readText(config, kClassPathSection, L"Module Path", Read::List);
    settings.embeddedJar = readSwitch(config, kApplicationSection, L"Embedded Jar");
    settings.vmParameters = readText(config, kJreSection, L"Virtual Machine Parameters", Read::Words);
    settings.outputFile = readText(config, kApplicationSection, L"Output File");
    settings.errorFile = readText(config, kApplicationSection, L"Error File");
    settings.commandArguments = readText(config, kApplicationSection, L"Cmd", Read::Words);
    settings.downloadLink.address = readText(config, kJreSection, L"Download Page");
    settings.downloadLink.text = readText(config, kJreSection, L"Download Text");

    settings.splash.image = readText(config, kDisplaySection, L"Splash Screen", Read::Own);
    settings.splash.shadow = readSwitch(config, kDisplaySection, L"Splash Screen Shadow", "true", "false", Read::Own);
    settings.splash.preferNative = readSwitch(config, kDisplaySection, L"Preffer Native Splash Screen", "Yes", "No",
                                              Read::Own);
    return true;
}
