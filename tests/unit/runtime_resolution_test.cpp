#include <gtest/gtest.h>

#include <algorithm>

#include "app/util/owned_resource.h"
#include "runtime/jvm_library.h"
#include "runtime/runtime_resolution.h"
#include "runtime/selection_policy.h"
#include "runtime_fixtures.h"
#include "uia.h"

namespace {

// What a start brings to the resolution, and what the resolution chose.
struct Start {
    JvmSelectionPolicy policy;
    std::string jrePath;
    std::string pairProduct;
    RuntimeChoice choice;
};

// The result of the parse is not checked, so a text without a version, such as the empty one that
// unversioned passes on, is no failure here.
JavaVersion parsed(const char* text) {
    JavaVersion v;
    parseJavaVersion(text, 0, v);
    return v;
}

// Leaves versioned at its default; unversioned builds on this function and then clears that flag.
JreCandidate candidate(const char* version, bool serverVm, bool favored, const char* home = "") {
    JreCandidate c;
    c.version = parsed(version);
    c.home = home;
    c.serverVm = serverVm;
    c.favored = favored;
    return c;
}

JreCandidate unversioned(bool favored, const char* home) {
    JreCandidate c = candidate("", false, favored, home);
    c.versioned = false;
    return c;
}

// Expected lists name candidates by their homes, so one comparison covers which runtimes were
// found and in which order.
std::vector<std::string> homesOf(const std::vector<JreCandidate>& list) {
    std::vector<std::string> homes;
    for (const JreCandidate& entry : list) homes.push_back(entry.home);
    return homes;
}

// ---- Ranking and choice: plain lists, no registry.

struct RankCase {
    const char* name;
    bool favorMode;
    JvmType type;
    std::vector<JreCandidate> list;
    std::vector<const char*> order;  // homes, best first
};

class RankCandidates : public ::testing::TestWithParam<RankCase> {};

TEST_P(RankCandidates, OrdersByFavourServerAndVersionKeepingCollectionOrder) {
    const RankCase& c = GetParam();
    Start start;
    start.policy.favorMode = c.favorMode;
    start.policy.jvmType = c.type;
    std::vector<JreCandidate> list = c.list;
    rankCandidates(start.policy, list);
    EXPECT_EQ(homesOf(list), std::vector<std::string>(c.order.begin(), c.order.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RankCandidates,
    ::testing::Values(
        RankCase{"favouredBeforeNewer",
                 true,
                 JvmType::Default,
                 {candidate("1.5", false, true, "a"), candidate("1.7", false, false, "b"),
                  candidate("1.6", false, true, "c")},
                 {"c", "a", "b"}},
        RankCase{"favourIgnoredWithoutFavorMode",
                 false,
                 JvmType::Default,
                 {candidate("1.5", false, true, "a"), candidate("1.7", false, false, "b"),
                  candidate("1.6", false, true, "c")},
                 {"b", "c", "a"}},
        RankCase{"serverBeforeNewerWithFavorServer",
                 true,
                 JvmType::FavorServer,
                 {candidate("1.7", false, true, "a"), candidate("1.5", true, true, "b"),
                  candidate("1.6", true, true, "c")},
                 {"c", "b", "a"}},
        RankCase{"serverIgnoredOtherwise",
                 true,
                 JvmType::Server,
                 {candidate("1.7", false, true, "a"), candidate("1.5", true, true, "b"),
                  candidate("1.6", true, true, "c")},
                 {"a", "c", "b"}},
        RankCase{"favourOutranksServer",
                 true,
                 JvmType::FavorServer,
                 {candidate("1.7", true, false, "a"), candidate("1.5", false, true, "b")},
                 {"b", "a"}},
        RankCase{"unversionedAfterEveryVersioned",
                 true,
                 JvmType::FavorServer,
                 {unversioned(true, "a"), candidate("1.5", false, false, "b"), unversioned(false, "c"),
                  candidate("1.4", true, true, "d")},
                 {"d", "b", "a", "c"}},
        RankCase{"equalVersionsKeepTheirOrder",
                 true,
                 JvmType::Default,
                 {candidate("1.6", false, true, "a"), candidate("1.6.0.0", false, true, "b"),
                  candidate("1.7", false, true, "c"), candidate("1.6", false, true, "d")},
                 {"c", "a", "b", "d"}}),
    [](const ::testing::TestParamInfo<RankCase>& info) { return std::string(info.param.name); });

struct ChooseCase {
    const char* name;
    std::vector<std::string> preferred;
    std::vector<const char*> versions;
    const char* chosen;
};

class ChooseCandidate : public ::testing::TestWithParam<ChooseCase> {};

TEST_P(ChooseCandidate, TakesTheFirstPreferredMatchOfTheRankedList) {
    const ChooseCase& c = GetParam();
    Start start;
    start.policy.preferredVersions = c.preferred;
    std::vector<JreCandidate> list;
    for (const char* version : c.versions) list.push_back(candidate(version, false, true, version));
    JreCandidate chosen;
    ASSERT_TRUE(chooseCandidate(start.policy, list, chosen));
    EXPECT_EQ(chosen.home, c.chosen);
    EXPECT_EQ(chosen.version, parsed(c.chosen));
}

// Preferred entries are tried in turn, and the first with a match decides, even against a newer
// runtime: 1.5 takes 1.5.0_22 although 1.6.0_20 is there. Among several matches the best ranked
// wins, so 1.6 takes 1.6.0_20 and not 1.6.0_10. The lists are not sorted beforehand, so
// chooseCandidate has to rank them itself: 11.0.2 is found between 1.5 and 1.8. An empty entry
// matches any version and so ends the trying.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseCandidate,
    ::testing::Values(ChooseCase{"firstEntryWins", {"1.5", "1.6"}, {"1.6.0_20", "1.5.0_22"}, "1.5.0_22"},
                      ChooseCase{"bestRankedOfTheMatchingEntry",
                                 {"1.5", "1.6"},
                                 {"1.6.0_10", "1.7", "1.6.0_20"},
                                 "1.6.0_20"},
                      ChooseCase{"noMatchTakesTheBest", {"1.5", "1.6"}, {"1.7", "1.8"}, "1.8"},
                      ChooseCase{"emptyEntryMatchesEverything", {"1.6", "", "1.5"}, {"1.5", "1.7"}, "1.7"},
                      ChooseCase{"exactUpdate", {"1.6.0_20"}, {"1.6.0_30", "1.6.0_20"}, "1.6.0_20"},
                      ChooseCase{"noPreferences", {}, {"1.5", "11.0.2", "1.8"}, "11.0.2"}),
    [](const ::testing::TestParamInfo<ChooseCase>& info) { return std::string(info.param.name); });

TEST(ChooseCandidate, HasNoneForAnEmptyList) {
    Start start;
    std::vector<JreCandidate> list;
    JreCandidate chosen;
    EXPECT_FALSE(chooseCandidate(start.policy, list, chosen));
}

// ---- The real registry of the Wine prefix, both views.

const char kJdk[] = "Software\\JavaSoft\\Java Development Kit\\";
// The family paths end in a backslash because add appends the name of a subkey directly to them.
const char kJre[] = "Software\\JavaSoft\\Java Runtime Environment\\";
const char kJrockitJre[] = "Software\\JRockit\\Java Runtime Environment\\";
const char kJrockitJdk[] = "Software\\JRockit\\Java Development Kit\\";
const char kIbmJre[] = "Software\\IBM\\Java2 Runtime Environment\\";
const char kLoopKey[] = "SOFTWARE\\Eclipse Foundation\\loop";

// What the last step of the resolution would ask the user: here, cancelled.
int askedUser = 0;
bool cancelDialog(const RuntimeSearch&, std::string&, std::string&) {
    ++askedUser;
    return false;
}

// The launcher's folder of a test: with a private runtime only where a test puts one.
std::string privateProgramFolder;
bool findPrivateInFixture(const std::string& launcherFolder, std::string& home) {
    return !launcherFolder.empty() && findPrivateRuntime(launcherFolder, home);
}

bool resolve(Start& start) {
    RuntimeSearch search{start.policy, start.jrePath, privateProgramFolder, start.pairProduct};
    return resolveRuntime(search, {findPrivateInFixture, cancelDialog}, start.choice);
}

void applyPolicy(Start& start, const char* source, const char* provider, const char* type = "") {
    SelectionPolicyTexts texts;
    texts.minimumVersion = "any";
    texts.maximumVersion = "any";
    texts.jvmSource = source;
    texts.vmProvider = provider;
    texts.jvmType = type;
    start.policy = parseSelectionPolicy(texts);
}

void applyBounds(Start& start, const char* minimum, const char* maximum) {
    SelectionPolicyTexts texts;
    texts.minimumVersion = minimum;
    texts.maximumVersion = maximum;
    start.policy = parseSelectionPolicy(texts);
}

// Owns the registry for one test (ctest runs the suites named for the registry one at a time):
// the runtime keys of every view are cleared before and after.
class JavaRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        clearRegistry();
        askedUser = 0;
        privateProgramFolder.clear();
        // Saved because several tests replace the Path, which the search reads; TearDown puts it
        // back. JAVA_HOME is searched too and is removed, so a runtime installed on the test
        // machine cannot turn up through it.
        savedPath_ = environment("Path");
        SetEnvironmentVariableA("JAVA_HOME", nullptr);
    }

    void TearDown() override {
        clearRegistry();
        privateProgramFolder.clear();
        SetEnvironmentVariableA("JAVA_HOME", nullptr);
        SetEnvironmentVariableA("Path", savedPath_.c_str());
    }

    static std::string environment(const char* name) {
        char value[32767];
        DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
        // For a buffer that is too small the call returns the size it needs, which is not below
        // the buffer's size, so such a value is given as empty. An unset variable has length 0 and
        // comes out empty too.
        return length < sizeof value ? std::string(value, length) : std::string();
    }

    // Every vendor key that a search reads, machine-wide in both views and per user.
    static void clearRegistry() {
        deleteLoop();
        const char* vendors[] = {"JavaSoft", "JRockit", "IBM", "Eclipse Adoptium", "Eclipse Foundation",
                                 "AdoptOpenJDK", "Microsoft\\JDK", "Azul Systems", "BellSoft", "Amazon Corretto",
                                 "Semeru", "SapMachine", "GraalVM"};
        for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
            // Both views are named explicitly, so the clearing does not depend on whether the test
            // program is a 32-bit or a 64-bit one.
            for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
                UniqueKey software;
                if (RegOpenKeyExA(hive, "Software", 0, KEY_ALL_ACCESS | view, software.put()) != ERROR_SUCCESS)
                    continue;
                // The result is ignored: for a vendor without a key the call fails, and that is
                // already the state wanted.
                for (const char* vendor : vendors) RegDeleteTreeA(software.get(), vendor);
            }
        }
    }

    // The linked key of the loop test goes first: deleting a tree would follow the link.
    static void deleteLoop() {
        // NtDeleteKey deletes the key behind an open handle, whereas deleting by name would
        // resolve the link. It is looked up in ntdll.dll at run time, and nothing happens if it is
        // not found.
        typedef LONG(WINAPI * DeleteKey)(HANDLE);
        DeleteKey deleteKey = reinterpret_cast<DeleteKey>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtDeleteKey")));
        UniqueKey link;
        // REG_OPTION_OPEN_LINK opens the link itself. Without it the handle would stand for the
        // link's target, the vendor key above it.
        if (deleteKey && RegOpenKeyExA(HKEY_LOCAL_MACHINE, kLoopKey, REG_OPTION_OPEN_LINK,
                                       KEY_ALL_ACCESS | KEY_WOW64_32KEY, link.put()) == ERROR_SUCCESS)
            deleteKey(link.get());
    }

    // A subkey of family naming a runtime; javaHome null leaves the value out.
    void add(const char* family, const char* name, const char* javaHome, bool view64 = false) {
        UniqueKey key;
        std::string path = std::string(family) + name;
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and then fails at its own checks.
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                                  KEY_WRITE | (view64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY), nullptr, key.put(),
                                  nullptr),
                  ERROR_SUCCESS)
            << path;
        if (!javaHome) return;
        // An empty text is stored with size 0.
        DWORD size = DWORD(strlen(javaHome) + (*javaHome ? 1 : 0));
        // For a text that is not empty the size includes the closing zero, as REG_SZ asks: a path
        // of 10 characters is stored with 11 bytes.
        ASSERT_EQ(RegSetValueExA(key.get(), "JavaHome", 0, REG_SZ, reinterpret_cast<const BYTE*>(javaHome), size),
                  ERROR_SUCCESS);
    }
    void add(const char* family, const char* name, const std::string& javaHome, bool view64 = false) {
        add(family, name, javaHome.c_str(), view64);
    }

    // A runtime folder and its registry entry; a JDK's VMs go under its "jre\" folder.
    std::string addRuntime(const char* family, const char* name, const char* folder,
                           const std::vector<const char*>& vms, bool view64 = false) {
        // Decided by the key's name alone, so both the JavaSoft and the JRockit JDK family get the
        // jre folder.
        bool jdk = std::string(family).find("Development Kit") != std::string::npos;
        std::string home = makeRuntime(files_, std::string(folder) + (jdk ? "\\jre" : ""), vms);
        // For a JDK the registry names the outer folder while the function returns the jre folder
        // inside it. Tests compare with the returned one, because that is the home a search has to
        // report.
        add(family, name, files_.path(folder), view64);
        return home;
    }

    // A string value under hive\path, created in the default view or the other architecture's.
    void addValue(HKEY hive, const std::string& path, const char* name, const std::string& text,
                  bool otherView = false) {
        UniqueKey key;
        // The default is the 32-bit view. Creating a key that exists already just opens it, so a
        // test can put two values under one key by calling this twice.
        ASSERT_EQ(RegCreateKeyExA(hive, path.c_str(), 0, nullptr, 0,
                                  KEY_WRITE | (otherView ? KEY_WOW64_64KEY : KEY_WOW64_32KEY), nullptr, key.put(),
                                  nullptr),
                  ERROR_SUCCESS)
            << path;
        ASSERT_EQ(RegSetValueExA(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 DWORD(text.size() + 1)),
                  ERROR_SUCCESS);
    }

    // One folder tree for each test; the homes that the registry entries name lie below it.
    uia::Fixture files_;
    std::string savedPath_;
};

TEST_F(JavaRegistry, DefaultsPreferTheNewestAndTheJdkAtEqualVersion) {
    std::string jdk = addRuntime(kJdk, "1.6.0_20", "jdk16", {"client"});
    addRuntime(kJre, "1.6.0_20", "jre16", {"client"});
    addRuntime(kJre, "1.5.0_22", "jre15", {"client"});
    {
        Start start;
        applyPolicy(start, "", "");
        ASSERT_TRUE(resolve(start));
        EXPECT_EQ(start.choice.jvmLibraryPath, jdk + "bin\\client\\jvm.dll");
        EXPECT_EQ(start.choice.selectedJavaVersion, parsed("1.6.0_20"));
        EXPECT_FALSE(start.choice.runPairProduct);
    }
    std::string newest = addRuntime(kJre, "1.7.0", "jre17", {"client"});
    Start start;
    applyPolicy(start, "", "");
    ASSERT_TRUE(resolve(start));
    EXPECT_EQ(start.choice.jvmLibraryPath, newest + "bin\\client\\jvm.dll");
    EXPECT_EQ(askedUser, 0);
}

TEST_F(JavaRegistry, SearchesTheFamiliesInOrderAndFavoursByProvider) {
    std::vector<std::string> homes = {
        addRuntime(kJdk, "1.6", "javasoftJdk", {"client"}), addRuntime(kJre, "1.6", "javasoftJre", {"client"}),
        addRuntime(kJrockitJre, "1.6", "jrockitJre", {"jrockit"}),
        addRuntime(kJrockitJdk, "1.6", "jrockitJdk", {"jrockit"}), addRuntime(kIbmJre, "1.6", "ibmJre", {"classic"})};
    {
        Start start;
        applyPolicy(start, "", "any");
        std::vector<JreCandidate> list = searchRegistry(start.policy, false);
        EXPECT_EQ(homesOf(list), homes);
        for (const JreCandidate& entry : list) EXPECT_FALSE(entry.favored) << entry.home;
        JreCandidate chosen;
        ASSERT_TRUE(chooseCandidate(start.policy, list, chosen));
        EXPECT_EQ(chosen.home, homes[0]);
    }
    Start start;
    applyPolicy(start, "", "favor_ibm");
    ASSERT_TRUE(resolve(start));
    EXPECT_EQ(start.choice.jvmLibraryPath, homes[4] + "bin\\classic\\jvm.dll");
}

struct SourceCase {
    const char* source;
    const char* provider;
    std::vector<const char*> folders;  // of the candidates found, in order
};

// JavaRegistry brings the registry set-up and WithParamInterface just the parameter; TestWithParam
// would bring in a second ::testing::Test base.
class JvmSourceRegistrySearch : public JavaRegistry, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(JvmSourceRegistrySearch, SearchesOnlyTheWantedKindsAndVendors) {
    addRuntime(kJdk, "1.6", "jdk", {"client"});
    addRuntime(kJre, "1.6", "jre", {"client"});
    addRuntime(kIbmJre, "1.6", "ibm", {"client"});
    Start start;
    applyPolicy(start, GetParam().source, GetParam().provider);
    std::vector<std::string> expected;
    for (const char* folder : GetParam().folders) {
        std::string relative = folder;
        expected.push_back(files_.path(relative == "jdk" ? "jdk\\jre\\" : relative + "\\"));
    }
    EXPECT_EQ(homesOf(searchRegistry(start.policy, false)), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, JvmSourceRegistrySearch,
                         ::testing::Values(SourceCase{"", "", {"jdk", "jre"}},
                                           SourceCase{"only_JDK", "", {"jdk"}},
                                           SourceCase{"only_JRE", "any", {"jre", "ibm"}},
                                           SourceCase{"favor_JDK", "ibm", {"ibm"}},
                                           SourceCase{"only_jre", "any", {"jre", "ibm"}}, SourceCase{"bogus", "", {}}));

TEST_F(JavaRegistry, FavorJreRanksEveryJdkAfterEveryJre) {
    addRuntime(kJdk, "1.8", "jdk18", {"client"});
    std::string jre = addRuntime(kJre, "1.5", "jre15", {"client"});
    {
        Start start;
        applyPolicy(start, "favor_JRE", "");
        ASSERT_TRUE(resolve(start));
        EXPECT_EQ(start.choice.jvmLibraryPath, jre + "bin\\client\\jvm.dll");
    }
    // With no vendor favoured nothing is favoured; the JDK families are merely searched.
    Start start;
    applyPolicy(start, "favor_JRE", "any");
    ASSERT_TRUE(resolve(start));
    EXPECT_EQ(start.choice.jvmLibraryPath, files_.path("jdk18\\jre\\bin\\client\\jvm.dll"));
}

TEST_F(JavaRegistry, FavorServerRanksASeparateJreAsClientButLoadsItsServerVm) {
    std::string jre = addRuntime(kJre, "1.7", "jre17", {"client", "server"});
    {
        Start start;
        applyPolicy(start, "", "", "favor_server");
        std::vector<JreCandidate> list = searchRegistry(start.policy, false);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_FALSE(list[0].serverVm);
        ASSERT_TRUE(resolve(start));
        EXPECT_EQ(start.choice.jvmLibraryPath, jre + "bin\\server\\jvm.dll");
    }
    std::string jdk = addRuntime(kJdk, "1.6", "jdk16", {"client", "server"});
    Start start;
    applyPolicy(start, "", "", "favor_server");
    ASSERT_TRUE(resolve(start));
    EXPECT_EQ(start.choice.jvmLibraryPath, jdk + "bin\\server\\jvm.dll");
}

TEST_F(JavaRegistry, ServerTypeSkipsRuntimesWithoutAServerVm) {
    addRuntime(kJre, "1.8", "client18", {"client"});
    std::string server = addRuntime(kJre, "1.6", "server16", {"server"});
    Start start;
    applyPolicy(start, "", "", "server");
    EXPECT_EQ(homesOf(searchRegistry(start.policy, false)), std::vector<std::string>{server});
    ASSERT_TRUE(resolve(start));
    EXPECT_EQ(start.choice.jvmLibraryPath, server + "bin\\server\\jvm.dll");
}

struct BoundsCase {
    const char* minimum;
    const char* maximum;
    std::vector<const char*> folders;
};

class RegistryBounds : public JavaRegistry, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(RegistryBounds, AdmitOnlySubkeysWithinMinimumAndMaximum) {
    addRuntime(kJre, "1.5.0_22", "v15", {"client"});
    addRuntime(kJre, "1.6.0_45", "v16", {"client"});
    addRuntime(kJre, "1.7.0", "v17", {"client"});
    Start start;
    applyBounds(start, GetParam().minimum, GetParam().maximum);
    std::vector<std::string> expected;
    for (const char* folder : GetParam().folders) expected.push_back(files_.path(std::string(folder) + "\\"));
    EXPECT_EQ(homesOf(searchRegistry(start.policy, false)), expected);
}

// A bound is compared only to the depth it is written in: the maximum 1.6 still admits 1.6.0_45,
// while the minimum 1.6.0_46 shuts it out. An empty minimum sets no lower limit, so v15 is found
// in that case.
INSTANTIATE_TEST_SUITE_P(Cases, RegistryBounds,
                         ::testing::Values(BoundsCase{"1.6", "1.6", {"v16"}},
                                           BoundsCase{"any", "any", {"v15", "v16", "v17"}},
                                           BoundsCase{"1.6.0_45", "1.6.0_45", {"v16"}},
                                           BoundsCase{"1.6.0_46", "any", {"v17"}},
                                           BoundsCase{"", "1.6", {"v15", "v16"}},
                                           // No maximum given means none, not 0.0.0.0.
                                           BoundsCase{"1.6", "", {"v16", "v17"}},
                                           BoundsCase{"1.6", "none", {"v16", "v17"}}));

TEST_F(JavaRegistry, SkipsEntriesWithoutAUsableJavaHome) {
    makeRuntime(files_, "nohome", {"client"});
    add(kJre, "1.9", nullptr);
    add(kJre, "1.8", "");
    add(kJre, "1.7", files_.path("novm"));
    add(kJre, "1.6", files_.path("missing\\folder"));
    std::string home = makeRuntime(files_, "good", {"client"});
    add(kJre, "1.5", home.substr(0, home.size() - 1));  // stored without the backslash
    Start start;
    applyPolicy(start, "", "");
    std::vector<JreCandidate> list = searchRegistry(start.policy, false);
    ASSERT_EQ(homesOf(list), std::vector<std::string>{home});
    EXPECT_EQ(list[0].version, parsed("1.5"));
    EXPECT_TRUE(list[0].favored);
}

TEST_F(JavaRegistry, The64BitViewIsSearchedOnlyForAPairProduct) {
    std::string home = addRuntime(kJre, "1.8", "jre64", {"server"}, true);
    {
        Start start;
        applyPolicy(start, "", "");
        EXPECT_FALSE(resolve(start));
        EXPECT_EQ(askedUser, 1);
        EXPECT_FALSE(start.choice.runPairProduct);
    }
    Start start;
    applyPolicy(start, "", "");
    start.pairProduct = files_.path("App64.exe");
    ASSERT_TRUE(resolve(start));
    EXPECT_EQ(askedUser, 1);
    EXPECT_TRUE(start.choice.runPairProduct);
    EXPECT_EQ(start.choice.jvmLibraryPath, home + "bin\\server\\jvm.dll");
    EXPECT_EQ(start.choice.selectedJavaVersion, parsed("1.8"));
}

TEST_F(JavaRegistry, TheDefaultViewComesBeforeThe64BitView) {
    addRuntime(kJre, "1.8", "jre64", {"client"}, true);
    std::string home = addRuntime(kJre, "1.6", "jre32", {"client"});
    Start start;
    applyPolicy(start, "", "");
    start.pairProduct = files_.path("App64.exe");
    ASSERT_TRUE(resolve(start));
    EXPECT_FALSE(start.choice.runPairProduct);
    EXPECT_EQ(start.choice.jvmLibraryPath, home + "bin\\client\\jvm.dll");
}

TEST_F(JavaRegistry, SavedFolderBeatsANewerRegisteredRuntime) {
    std::string registered = addRuntime(kJre, "1.8", "jre18", {"client"});
    std::string saved = makeRuntime(files_, "saved", {"server"});
    {
        Start start;
        applyPolicy(start, "", "");
        start.jrePath = saved.substr(0, saved.size() - 1);
        start.choice.runPairProduct = true;  // decided afresh for the saved folder
        ASSERT_TRUE(resolve(start));
        EXPECT_EQ(start.choice.jvmLibraryPath, saved + "bin\\server\\jvm.dll");
        EXPECT_FALSE(start.choice.runPairProduct);
    }
    Start start;
    applyPolicy(start, "", "");
    start.jrePath = files_.path("empty\\");
    ASSERT_TRUE(resolve(start));
    EXPECT_EQ(start.choice.jvmLibraryPath, registered + "bin\\client\\jvm.dll");
}

TEST_F(JavaRegistry, PrivateRuntimeWinsEvenOutsideTheBounds) {
    addRuntime(kJre, "1.8", "jre18", {"client"});
    files_.write("app\\jre\\bin\\java.dll", "x");
    std::string home = makeRuntime(files_, "app\\jre", {"hotspot"});
    privateProgramFolder = files_.path("app\\");
    {
        Start start;
        applyBounds(start, "1.8", "1.8");
        ASSERT_TRUE(resolve(start));
        EXPECT_EQ(start.choice.jvmLibraryPath, home + "bin\\hotspot\\jvm.dll");
    }
    // A private runtime without a JVM library of the wanted type falls through to the registry.
    Start start;
    applyPolicy(start, "", "", "server");
    std::string server = addRuntime(kJre, "1.7", "jre17", {"server"});
    ASSERT_TRUE(resolve(start));
    EXPECT_EQ(start.choice.jvmLibraryPath, server + "bin\\server\\jvm.dll");
}

TEST_F(JavaRegistry, NothingFoundLeavesTheChoiceToTheUser) {
    Start start;
    applyPolicy(start, "", "");
    start.jrePath = files_.path("nothing");
    EXPECT_FALSE(resolve(start));
    EXPECT_EQ(askedUser, 1);
    EXPECT_EQ(start.choice.jvmLibraryPath, "");
}

// ---- Today's runtimes: the installers' own registry roots, JAVA_HOME and the Path.

const HKEY kMachine = HKEY_LOCAL_MACHINE;
const HKEY kUser = HKEY_CURRENT_USER;

std::string javaVersion(const char* version) { return std::string("JAVA_VERSION=\"") + version + "\"\n"; }

// A JDK 9 or later home: its VMs in its own bin folder, a release file (none when empty) and, for a
// JDK, bin\javac.exe. Returns the home with a backslash.
std::string makeModernHome(const uia::Fixture& fixture, const std::string& relative, const std::string& release,
                           bool jdk = true) {
    std::string home = makeRuntime(fixture, relative, {"server"});
    if (!release.empty()) fixture.write(relative + "\\release", release);
    if (jdk) fixture.write(relative + "\\bin\\javac.exe", "javac");
    return home;
}

// The same with a server library whose PE header names the x64 machine.
std::string makeX64Home(const uia::Fixture& fixture, const std::string& relative, const std::string& release) {
    // Builds the smallest header that tells the machine: MZ at 0, at 0x3C the offset 0x40 of the
    // PE header, the PE signature at 0x40, and at 0x44 the machine 0x8664 with its low byte first.
    std::string image(0x100, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    image[0x3C] = 0x40;
    // The length 4 is given because the signature ends in two zero bytes, which a plain C string
    // would lose.
    image.replace(0x40, 4, std::string("PE\0\0", 4));
    image[0x44] = 0x64;
    image[0x45] = static_cast<char>(0x86);
    fixture.write(relative + "\\bin\\server\\jvm.dll", image);
    fixture.write(relative + "\\release", release);
    return fixture.path(relative + "\\");
}

// Takes off the last character without a look at it, so the argument must end in a backslash, as
// the homes made here do.
std::string withoutBackslash(const std::string& home) { return home.substr(0, home.size() - 1); }

struct RootEntry {
    HKEY hive;
    const char* key;
    const char* value;
    const char* version;  // in the home's release file
};

// One entry a root, the layouts and value names their installers write, at depths 1 to 5.
const RootEntry kRootEntries[] = {
    {kMachine, "SOFTWARE\\JavaSoft\\JDK\\17.0.2", "JavaHome", "17.0.2"},
    {kMachine, "SOFTWARE\\JavaSoft\\JRE\\21", "JavaHome", "21.0.1"},
    {kMachine, "SOFTWARE\\Eclipse Adoptium\\JDK\\17.0.14.7\\hotspot\\MSI", "Path", "17.0.14"},
    {kMachine, "SOFTWARE\\Eclipse Foundation\\JDK\\11.0.22.7\\hotspot\\MSI", "Path", "11.0.22"},
    {kMachine, "SOFTWARE\\AdoptOpenJDK\\JRE\\8.0.412.8\\openj9\\MSI", "Path", "1.8.0_412"},
    {kMachine, "SOFTWARE\\Microsoft\\JDK\\21.0.6.7\\hotspot\\MSI", "Path", "21.0.6"},
    {kMachine, "SOFTWARE\\Azul Systems\\Zulu\\zulu-17", "InstallationPath", "17.0.13"},
    {kMachine, "SOFTWARE\\BellSoft\\Liberica\\JDK 17", "InstallationPath", "17.0.12"},
    {kMachine, "SOFTWARE\\Amazon Corretto\\JDK\\17.0.14.7.1", "JavaHome", "17.0.14"},
    {kMachine, "SOFTWARE\\Semeru\\JDK\\17.0.14+7\\openj9\\MSI", "Path", "17.0.14"},
    {kMachine, "SOFTWARE\\IBM\\Semeru\\JRE\\11", "InstallationPath", "11.0.26"},
    {kMachine, "SOFTWARE\\SapMachine\\JDK\\21", "JavaHome", "21.0.6"},
    {kMachine, "SOFTWARE\\GraalVM\\a\\b\\c\\d\\e", "JavaHome", "23.0.2"},
    {kUser, "SOFTWARE\\Eclipse Adoptium\\JRE\\21.0.6.7\\hotspot\\MSI", "Path", "21.0.6"},
    {kUser, "SOFTWARE\\Azul Systems\\Zulu\\zulu-11", "InstallationPath", "11.0.26"},
};

TEST_F(JavaRegistry, ModernRootsAreWalkedMachineWideThenPerUser) {
    std::vector<std::string> homes;
    int index = 0;
    for (const RootEntry& entry : kRootEntries) {
        std::string home = makeModernHome(files_, "r" + std::to_string(index), javaVersion(entry.version));
        // Stored with and without the closing backslash by turns.
        addValue(entry.hive, entry.key, entry.value, index++ % 2 ? home : withoutBackslash(home));
        homes.push_back(home);
    }
    Start start;
    applyPolicy(start, "", "any");
    std::vector<JreCandidate> list = searchRegistry(start.policy, false);
    ASSERT_EQ(homesOf(list), homes);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].version, parsed(kRootEntries[i].version)) << kRootEntries[i].key;
        EXPECT_TRUE(list[i].serverVm);
    }
    start.policy.modernRuntimes = false;
    EXPECT_TRUE(searchRegistry(start.policy, false).empty());
}

// Under code page 932 a JAVA_HOME and a Path entry named in Japanese arrive whole.
TEST_F(JavaRegistry, DoubleByteJavaHomeAndPathAreFound) {
    LX_REQUIRE_DOUBLE_BYTE_CODE_PAGE();
    std::string fromHome = makeModernHome(files_, uia::ansi(u8"表示ソフト"), javaVersion("17.0.14"));
    std::string fromPath = makeModernHome(files_, uia::ansi(u8"日本語ソ"), javaVersion("21.0.6"));
    files_.write(uia::ansi(u8"日本語ソ\\bin\\java.exe"), "java");
    SetEnvironmentVariableA("JAVA_HOME", fromHome.c_str());
    SetEnvironmentVariableA("Path", (fromPath + "bin").c_str());
    Start start;
    applyPolicy(start, "", "any");
    EXPECT_EQ(homesOf(searchRegistry(start.policy, false)), (std::vector<std::string>{fromHome, fromPath}));
}

TEST_F(JavaRegistry, ModernRuntimesOfTheOtherArchitectureAreOnlyForThePairedProgram) {
    // Machine-wide in the other view; per user and in JAVA_HOME told apart by the library's machine.
    std::string machine = makeModernHome(files_, "hklm64", javaVersion("21.0.6"));
    addValue(kMachine, "SOFTWARE\\Microsoft\\JDK\\21.0.6.7\\hotspot\\MSI", "Path", machine, true);
    std::string perUser = makeX64Home(files_, "hkcu64", javaVersion("17.0.14"));
    addValue(kUser, "SOFTWARE\\Eclipse Adoptium\\JDK\\17.0.14.7\\hotspot\\MSI", "Path", perUser, true);
    std::string fromEnvironment = makeX64Home(files_, "env64", javaVersion("11.0.26"));
    SetEnvironmentVariableA("JAVA_HOME", fromEnvironment.c_str());
    {
        Start start;
        applyPolicy(start, "", "");
        EXPECT_TRUE(searchRegistry(start.policy, false).empty());
        EXPECT_EQ(homesOf(searchRegistry(start.policy, true)),
                  (std::vector<std::string>{machine, perUser, fromEnvironment}));
        EXPECT_FALSE(resolve(start));
        EXPECT_EQ(askedUser, 1);
    }
    Start start;
    applyPolicy(start, "", "");
    start.pairProduct = files_.path("App64.exe");
    ASSERT_TRUE(resolve(start));
    EXPECT_TRUE(start.choice.runPairProduct);
    EXPECT_EQ(start.choice.jvmLibraryPath, machine + "bin\\server\\jvm.dll");
}

TEST_F(JavaRegistry, ModernVersionsComeFromTheReleaseFileElseFromTheKeyName) {
    std::string fromRelease = makeModernHome(files_, "release", javaVersion("17.0.14"));
    addValue(kMachine, "SOFTWARE\\JavaSoft\\JDK\\17.0.2", "JavaHome", fromRelease);
    std::string fromKey = makeModernHome(files_, "key", "");
    addValue(kMachine, "SOFTWARE\\Eclipse Adoptium\\JDK\\11.0.22.7\\hotspot\\MSI", "Path", fromKey);
    std::string malformed = makeModernHome(files_, "malformed", "JAVA_VERSION=\"twenty-one\"\n");
    addValue(kMachine, "SOFTWARE\\Azul Systems\\Zulu\\zulu-21", "InstallationPath", malformed);
    std::string unknown = makeModernHome(files_, "unknown", "");
    addValue(kMachine, "SOFTWARE\\SapMachine\\JDK\\current", "JavaHome", unknown);
    {
        Start start;
        applyPolicy(start, "", "");
        std::vector<JreCandidate> list = searchRegistry(start.policy, false);
        ASSERT_EQ(homesOf(list), (std::vector<std::string>{fromRelease, fromKey, malformed, unknown}));
        EXPECT_EQ(list[0].version, parsed("17.0.14"));
        EXPECT_EQ(list[1].version, parsed("11.0.22.7"));
        EXPECT_EQ(list[2].version, parsed("21"));
        EXPECT_FALSE(list[3].versioned);
        rankCandidates(start.policy, list);
        EXPECT_EQ(homesOf(list), (std::vector<std::string>{malformed, fromRelease, fromKey, unknown}));
    }
    // A runtime of unknown version is offered only while neither bound is given.
    for (const char* bounds : {"min", "max"}) {
        Start start;
        applyBounds(start, bounds == std::string("min") ? "1.6" : "", bounds == std::string("max") ? "99" : "");
        EXPECT_EQ(homesOf(searchRegistry(start.policy, false)),
                  (std::vector<std::string>{fromRelease, fromKey, malformed}))
            << bounds;
    }
}

TEST_F(JavaRegistry, JavaHomeAndThePathComeAfterTheRegistryInTheirOrder) {
    std::string registered = makeModernHome(files_, "registered", javaVersion("11.0.26"));
    addValue(kMachine, "SOFTWARE\\Microsoft\\JDK\\11.0.26.4\\hotspot\\MSI", "Path", registered);
    std::string javaHome = makeModernHome(files_, "javahome", javaVersion("17.0.14"), false);
    SetEnvironmentVariableA("JAVA_HOME", ("\"" + javaHome + "\"").c_str());
    std::string onPath = makeModernHome(files_, "onpath", javaVersion("21.0.6"));
    files_.write("onpath\\bin\\java.exe", "java");
    files_.write("novm\\bin\\java.exe", "java");  // a java.exe whose home holds no VM
    makeModernHome(files_, "wrapper", javaVersion("23"));
    files_.write("wrapper\\javapath\\java.exe", "java");  // not in a bin folder: a wrapper, not a home's
    std::string path = files_.path("novm\\bin") + ";;" + files_.path("missing") + ";" + files_.path("wrapper\\javapath") +
                       ";\"" + files_.path("onpath\\BIN\\") + "\";" + savedPath_;
    SetEnvironmentVariableA("Path", path.c_str());
    {
        Start start;
        applyPolicy(start, "", "");
        EXPECT_EQ(homesOf(searchRegistry(start.policy, false)), (std::vector<std::string>{registered, javaHome, onPath}));
    }
    {
        Start start;
        applyPolicy(start, "", "");
        ASSERT_TRUE(resolve(start));
        EXPECT_EQ(start.choice.jvmLibraryPath, onPath + "bin\\server\\jvm.dll");
        EXPECT_EQ(start.choice.selectedJavaVersion, parsed("21.0.6"));
    }
    // Relative folders would name runtimes of whatever the current directory is: none is taken.
    char current[MAX_PATH];
    DWORD length = GetCurrentDirectoryA(MAX_PATH, current);
    ASSERT_TRUE(length > 0 && length < MAX_PATH);
    ASSERT_TRUE(SetCurrentDirectoryA(files_.dir().c_str()));
    SetEnvironmentVariableA("JAVA_HOME", "onpath");
    SetEnvironmentVariableA("Path", ("onpath\\bin;.\\onpath\\bin;" + savedPath_).c_str());
    Start start;
    applyPolicy(start, "", "");
    std::vector<JreCandidate> list = searchRegistry(start.policy, false);
    SetCurrentDirectoryA(current);
    EXPECT_EQ(homesOf(list), std::vector<std::string>{registered});
}

TEST_F(JavaRegistry, AHomeFoundTwiceCountsOnce) {
    std::string home = makeModernHome(files_, "Jdk17", javaVersion("17.0.14"));
    std::string shouted = withoutBackslash(home);
    CharUpperA(&shouted[0]);
    add(kJdk, "17.0.14", withoutBackslash(home));  // a JDK 9 or later in the old family: no jre\ folder
    addValue(kMachine, "SOFTWARE\\JavaSoft\\JDK\\17.0.14", "JavaHome", shouted);
    addValue(kUser, "SOFTWARE\\Eclipse Adoptium\\JDK\\17.0.14.7\\hotspot\\MSI", "Path", home);
    addValue(kUser, "SOFTWARE\\Eclipse Adoptium\\JDK\\17.0.14.7\\hotspot\\MSI", "InstallationPath", home);
    SetEnvironmentVariableA("JAVA_HOME", (home + ".\\bin\\..").c_str());
    files_.write("Jdk17\\bin\\java.exe", "java");
    SetEnvironmentVariableA("Path", (home + "bin;" + savedPath_).c_str());
    Start start;
    applyPolicy(start, "", "");
    std::vector<JreCandidate> list = searchRegistry(start.policy, false);
    ASSERT_EQ(homesOf(list), std::vector<std::string>{home});
    EXPECT_EQ(list[0].version, parsed("17.0.14"));
    EXPECT_TRUE(list[0].favored);
}

struct ModernPolicyCase {
    const char* name;
    const char* source;
    const char* provider;
    const char* minimum;
    const char* maximum;
    std::vector<const char*> found;  // folders, in collection order
    const char* chosen;
};

class ModernRegistryPolicy : public JavaRegistry, public ::testing::WithParamInterface<ModernPolicyCase> {};

TEST_P(ModernRegistryPolicy, AppliesBoundsJvmSourceAndVmProvider) {
    const ModernPolicyCase& c = GetParam();
    addValue(kMachine, "SOFTWARE\\Eclipse Adoptium\\JDK\\17.0.14.7\\hotspot\\MSI", "Path",
             makeModernHome(files_, "jdk17", javaVersion("17.0.14")));
    addValue(kMachine, "SOFTWARE\\Eclipse Adoptium\\JRE\\21.0.6.7\\hotspot\\MSI", "Path",
             makeModernHome(files_, "jre21", javaVersion("21.0.6"), false));
    // OpenJ9 told by the release file, and by the key alone.
    addValue(kMachine, "SOFTWARE\\BellSoft\\JDK\\17", "JavaHome",
             makeModernHome(files_, "j9", "IMPLEMENTOR=\"Eclipse OpenJ9\"\n" + javaVersion("17.0.10")));
    addValue(kMachine, "SOFTWARE\\Semeru\\JRE\\11.0.26.4\\openj9\\MSI", "Path",
             makeModernHome(files_, "ibm11", javaVersion("11.0.26"), false));
    SelectionPolicyTexts texts;
    texts.minimumVersion = c.minimum;
    texts.maximumVersion = c.maximum;
    texts.jvmSource = c.source;
    texts.vmProvider = c.provider;
    Start start;
    start.policy = parseSelectionPolicy(texts);
    std::vector<std::string> expected;
    for (const char* folder : c.found) expected.push_back(files_.path(std::string(folder) + "\\"));
    EXPECT_EQ(homesOf(searchRegistry(start.policy, false)), expected);
    ASSERT_TRUE(resolve(start));
    EXPECT_EQ(start.choice.jvmLibraryPath, files_.path(std::string(c.chosen) + "\\bin\\server\\jvm.dll"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModernRegistryPolicy,
    ::testing::Values(ModernPolicyCase{"defaults", "", "", "", "", {"jdk17", "jre21"}, "jre21"},
                      ModernPolicyCase{"favorJdk", "favor_JDK", "", "", "", {"jdk17", "jre21"}, "jdk17"},
                      ModernPolicyCase{"onlyJre", "only_JRE", "any", "", "", {"jre21", "ibm11"}, "jre21"},
                      ModernPolicyCase{"onlyJdk", "only_JDK", "any", "", "", {"jdk17", "j9"}, "jdk17"},
                      ModernPolicyCase{"ibm", "", "ibm", "", "", {"j9", "ibm11"}, "j9"},
                      ModernPolicyCase{"favorIbm", "", "favor_ibm", "", "", {"jdk17", "jre21", "j9", "ibm11"}, "j9"},
                      ModernPolicyCase{"bounds", "", "any", "17", "17", {"jdk17", "j9"}, "jdk17"}),
    [](const ::testing::TestParamInfo<ModernPolicyCase>& info) { return std::string(info.param.name); });

TEST_F(JavaRegistry, WithoutModernRuntimesOnlyTheFamiliesAreSearched) {
    std::string family = addRuntime(kJdk, "1.8.0_412", "jdk8", {"client"});
    std::string jdk17 = makeModernHome(files_, "jdk17", javaVersion("17.0.14"));
    add(kJdk, "17.0.14", withoutBackslash(jdk17));
    std::string modern = makeModernHome(files_, "adoptium", javaVersion("21.0.6"));
    addValue(kMachine, "SOFTWARE\\Eclipse Adoptium\\JDK\\21.0.6.7\\hotspot\\MSI", "Path", modern);
    std::string javaHome = makeModernHome(files_, "javahome", javaVersion("23"));
    SetEnvironmentVariableA("JAVA_HOME", javaHome.c_str());
    Start start;
    applyPolicy(start, "", "");
    EXPECT_EQ(homesOf(searchRegistry(start.policy, false)), (std::vector<std::string>{family, jdk17, modern, javaHome}));
    start.policy.modernRuntimes = false;
    EXPECT_EQ(homesOf(searchRegistry(start.policy, false)), std::vector<std::string>{family});
    ASSERT_TRUE(resolve(start));
    EXPECT_EQ(start.choice.jvmLibraryPath, family + "bin\\client\\jvm.dll");
}

TEST_F(JavaRegistry, AtEqualRankTheOldFamiliesComeFirst) {
    std::string modern = makeModernHome(files_, "adoptium", javaVersion("17.0.14"));
    addValue(kMachine, "SOFTWARE\\Eclipse Adoptium\\JRE\\17.0.14.7\\hotspot\\MSI", "Path", modern);
    std::string family = addRuntime(kJre, "17.0.14", "oracle", {"server"});
    Start start;
    applyPolicy(start, "", "");
    ASSERT_TRUE(resolve(start));
    EXPECT_EQ(start.choice.jvmLibraryPath, family + "bin\\server\\jvm.dll");
}

// A key of the 32-bit view linked to its own parent, so that every level below it is the same key.
void makeLoop() {
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    // A registry link names its target by the system's own path, to which no redirection applies.
    // A 32-bit process on 64-bit Windows must therefore write Wow6432Node itself to stay within
    // the 32-bit view.
    std::wstring target = std::wstring(L"\\Registry\\Machine\\Software\\") + (wow64 ? L"Wow6432Node\\" : L"") +
                          L"Eclipse Foundation";
    UniqueKey link;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kLoopKey, 0, nullptr, REG_OPTION_CREATE_LINK,
                              KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, link.put(), nullptr),
              ERROR_SUCCESS);
    // The target of a link is stored without a closing zero, so the size is the number of
    // characters times sizeof(wchar_t) and no more.
    ASSERT_EQ(RegSetValueExW(link.get(), L"SymbolicLinkValue", 0, REG_LINK,
                             reinterpret_cast<const BYTE*>(target.c_str()), DWORD(target.size() * sizeof(wchar_t))),
              ERROR_SUCCESS);
    UniqueKey looped;
    // Opening three levels below the link proves that the loop works; otherwise the test could
    // pass without one.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kLoopKey) + "\\loop\\loop\\loop").c_str(), 0,
                            KEY_READ | KEY_WOW64_32KEY, looped.put()),
              ERROR_SUCCESS);
}

TEST_F(JavaRegistry, BrokenModernSourcesGiveNoCandidateAndTheWalkEnds) {
    // A release file that tells no version, under key names that tell none either.
    std::string garbled = makeModernHome(files_, "garbled", std::string("\xff\xfe\0JAVA_VERSION=\"17", 19));
    addValue(kMachine, "SOFTWARE\\SapMachine\\JDK\\latest", "JavaHome", garbled);
    addValue(kMachine, "SOFTWARE\\Eclipse Adoptium\\JDK\\17.0.14.7\\hotspot\\MSI", "Path", files_.path("missing"));
    addValue(kMachine, "SOFTWARE\\Microsoft\\JDK\\17.0.14.7\\hotspot\\MSI", "Path", "");
    // Below the deepest level walked.
    addValue(kMachine, "SOFTWARE\\GraalVM\\a\\b\\c\\d\\e\\f", "JavaHome",
             makeModernHome(files_, "deep", javaVersion("17.0.14")));
    makeLoop();
    {
        Start start;
        applyBounds(start, "1.6", "");
        EXPECT_TRUE(searchRegistry(start.policy, false).empty());
    }
    Start start;
    applyPolicy(start, "", "");
    std::vector<JreCandidate> list = searchRegistry(start.policy, false);
    ASSERT_EQ(homesOf(list), std::vector<std::string>{garbled});
    EXPECT_FALSE(list[0].versioned);
}

// A JDK 9 or later home, bin\java.dll and bin\server\jvm.dll only, from each place that takes a home.
class RegistryJdk9Home : public JavaRegistry, public ::testing::WithParamInterface<const char*> {};

TEST_P(RegistryJdk9Home, IsAcceptedForEveryJvmType) {
    std::string place = GetParam();
    std::string home = makeModernHome(files_, "app\\jre", javaVersion("17.0.14"));
    files_.write("app\\jre\\bin\\java.dll", "java");
    if (place == "privateJre") privateProgramFolder = files_.path("app\\");
    if (place == "jdkFamily") add(kJdk, "17.0.14", withoutBackslash(home));
    if (place == "modernRoot")
        addValue(kMachine, "SOFTWARE\\Eclipse Adoptium\\JDK\\17.0.14.7\\hotspot\\MSI", "Path", home);
    for (const char* type : {"", "favor_server", "server"}) {
        Start start;
        applyPolicy(start, "", "", type);
        if (place == "savedFolder") start.jrePath = withoutBackslash(home);
        ASSERT_TRUE(resolve(start)) << type;
        EXPECT_EQ(start.choice.jvmLibraryPath, home + "bin\\server\\jvm.dll") << type;
    }
    EXPECT_EQ(askedUser, 0);
}

INSTANTIATE_TEST_SUITE_P(Places, RegistryJdk9Home,
                         ::testing::Values("savedFolder", "privateJre", "jdkFamily", "modernRoot"));

}  // namespace
