#include <gtest/gtest.h>

#include <algorithm>

#include "app/launcher.h"
#include "runtime/jvm_library.h"
#include "runtime/runtime_resolution.h"
#include "runtime/selection_policy.h"
#include "runtime_fixtures.h"
#include "uia.h"

namespace {

JavaVersion parsed(const char* text) {
    JavaVersion v;
    parseJavaVersion(text, 0, v);
    return v;
}

JreCandidate candidate(const char* version, bool serverVm, bool favored, const char* home = "") {
    JreCandidate c;
    c.version = parsed(version);
    c.home = home;
    c.serverVm = serverVm;
    c.favored = favored;
    return c;
}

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
    Launcher launcher;
    launcher.favorMode = c.favorMode;
    launcher.jvmType = c.type;
    std::vector<JreCandidate> list = c.list;
    rankCandidates(launcher, list);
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
    Launcher launcher;
    launcher.preferredVersions = c.preferred;
    std::vector<JreCandidate> list;
    for (const char* version : c.versions) list.push_back(candidate(version, false, true, version));
    JreCandidate chosen;
    ASSERT_TRUE(chooseCandidate(launcher, list, chosen));
    EXPECT_EQ(chosen.home, c.chosen);
    EXPECT_EQ(chosen.version, parsed(c.chosen));
}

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
    Launcher launcher;
    std::vector<JreCandidate> list;
    JreCandidate chosen;
    EXPECT_FALSE(chooseCandidate(launcher, list, chosen));
}

// ---- The real registry of the Wine prefix, both views.

const char kJdk[] = "Software\\JavaSoft\\Java Development Kit\\";
const char kJre[] = "Software\\JavaSoft\\Java Runtime Environment\\";
const char kJrockitJre[] = "Software\\JRockit\\Java Runtime Environment\\";
const char kJrockitJdk[] = "Software\\JRockit\\Java Development Kit\\";
const char kIbmJre[] = "Software\\IBM\\Java2 Runtime Environment\\";

// What the last step of the resolution would ask the user: here, cancelled.
int askedUser = 0;
bool cancelDialog(Launcher&) {
    ++askedUser;
    return false;
}

std::string privateProgramFolder;
bool findPrivateInFixture(std::string& home) {
    return !privateProgramFolder.empty() && findPrivateRuntimeIn(privateProgramFolder, home);
}

bool resolve(Launcher& launcher) { return resolveRuntimeWith(launcher, {findPrivateInFixture, cancelDialog}); }

void applyPolicy(Launcher& launcher, const char* source, const char* provider, const char* type = "") {
    SelectionPolicyTexts texts;
    texts.minimumVersion = "any";
    texts.maximumVersion = "any";
    texts.jvmSource = source;
    texts.vmProvider = provider;
    texts.jvmType = type;
    applySelectionPolicy(launcher, texts);
}

void applyBounds(Launcher& launcher, const char* minimum, const char* maximum) {
    SelectionPolicyTexts texts;
    texts.minimumVersion = minimum;
    texts.maximumVersion = maximum;
    applySelectionPolicy(launcher, texts);
}

// Owns the registry for one test (ctest runs the suites named for the registry one at a time):
// the runtime keys of every view are cleared before and after.
class JavaRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        clearRegistry();
        askedUser = 0;
        privateProgramFolder.clear();
    }

    void TearDown() override {
        clearRegistry();
        privateProgramFolder.clear();
    }

    static void clearRegistry() {
        for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
            UniqueKey software;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_ALL_ACCESS | view, software.put()) !=
                ERROR_SUCCESS)
                continue;
            for (const char* vendor : {"JavaSoft", "JRockit", "IBM"}) RegDeleteTreeA(software.get(), vendor);
        }
    }

    // A subkey of family naming a runtime; javaHome null leaves the value out.
    void add(const char* family, const char* name, const char* javaHome, bool view64 = false) {
        UniqueKey key;
        std::string path = std::string(family) + name;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                                  KEY_WRITE | (view64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY), nullptr, key.put(),
                                  nullptr),
                  ERROR_SUCCESS)
            << path;
        if (!javaHome) return;
        // An empty text is stored with size 0.
        DWORD size = DWORD(strlen(javaHome) + (*javaHome ? 1 : 0));
        ASSERT_EQ(RegSetValueExA(key.get(), "JavaHome", 0, REG_SZ, reinterpret_cast<const BYTE*>(javaHome), size),
                  ERROR_SUCCESS);
    }
    void add(const char* family, const char* name, const std::string& javaHome, bool view64 = false) {
        add(family, name, javaHome.c_str(), view64);
    }

    // A runtime folder and its registry entry; a JDK's VMs go under its "jre\" folder.
    std::string addRuntime(const char* family, const char* name, const char* folder,
                           const std::vector<const char*>& vms, bool view64 = false) {
        bool jdk = std::string(family).find("Development Kit") != std::string::npos;
        std::string home = makeRuntime(files_, std::string(folder) + (jdk ? "\\jre" : ""), vms);
        add(family, name, files_.path(folder), view64);
        return home;
    }

    uia::Fixture files_;
};

TEST_F(JavaRegistry, DefaultsPreferTheNewestAndTheJdkAtEqualVersion) {
    std::string jdk = addRuntime(kJdk, "1.6.0_20", "jdk16", {"client"});
    addRuntime(kJre, "1.6.0_20", "jre16", {"client"});
    addRuntime(kJre, "1.5.0_22", "jre15", {"client"});
    {
        Launcher launcher;
        applyPolicy(launcher, "", "");
        ASSERT_TRUE(resolve(launcher));
        EXPECT_EQ(launcher.jvmLibraryPath, jdk + "bin\\client\\jvm.dll");
        EXPECT_EQ(launcher.selectedJavaVersion, parsed("1.6.0_20"));
        EXPECT_FALSE(launcher.runPairProduct);
    }
    std::string newest = addRuntime(kJre, "1.7.0", "jre17", {"client"});
    Launcher launcher;
    applyPolicy(launcher, "", "");
    ASSERT_TRUE(resolve(launcher));
    EXPECT_EQ(launcher.jvmLibraryPath, newest + "bin\\client\\jvm.dll");
    EXPECT_EQ(askedUser, 0);
}

TEST_F(JavaRegistry, SearchesTheFamiliesInOrderAndFavoursByProvider) {
    std::vector<std::string> homes = {
        addRuntime(kJdk, "1.6", "javasoftJdk", {"client"}), addRuntime(kJre, "1.6", "javasoftJre", {"client"}),
        addRuntime(kJrockitJre, "1.6", "jrockitJre", {"jrockit"}),
        addRuntime(kJrockitJdk, "1.6", "jrockitJdk", {"jrockit"}), addRuntime(kIbmJre, "1.6", "ibmJre", {"classic"})};
    {
        Launcher launcher;
        applyPolicy(launcher, "", "any");
        std::vector<JreCandidate> list = searchRegistry(launcher, false);
        EXPECT_EQ(homesOf(list), homes);
        for (const JreCandidate& entry : list) EXPECT_FALSE(entry.favored) << entry.home;
        JreCandidate chosen;
        ASSERT_TRUE(chooseCandidate(launcher, list, chosen));
        EXPECT_EQ(chosen.home, homes[0]);
    }
    Launcher launcher;
    applyPolicy(launcher, "", "favor_ibm");
    ASSERT_TRUE(resolve(launcher));
    EXPECT_EQ(launcher.jvmLibraryPath, homes[4] + "bin\\classic\\jvm.dll");
}

struct SourceCase {
    const char* source;
    const char* provider;
    std::vector<const char*> folders;  // of the candidates found, in order
};

class JvmSourceRegistrySearch : public JavaRegistry, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(JvmSourceRegistrySearch, SearchesOnlyTheWantedKindsAndVendors) {
    addRuntime(kJdk, "1.6", "jdk", {"client"});
    addRuntime(kJre, "1.6", "jre", {"client"});
    addRuntime(kIbmJre, "1.6", "ibm", {"client"});
    Launcher launcher;
    applyPolicy(launcher, GetParam().source, GetParam().provider);
    std::vector<std::string> expected;
    for (const char* folder : GetParam().folders) {
        std::string relative = folder;
        expected.push_back(files_.path(relative == "jdk" ? "jdk\\jre\\" : relative + "\\"));
    }
    EXPECT_EQ(homesOf(searchRegistry(launcher, false)), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, JvmSourceRegistrySearch,
                         ::testing::Values(SourceCase{"", "", {"jdk", "jre"}},
                                           SourceCase{"only_JDK", "", {"jdk"}},
                                           SourceCase{"only_JRE", "any", {"jre", "ibm"}},
                                           SourceCase{"favor_JDK", "ibm", {"ibm"}},
                                           SourceCase{"only_jre", "any", {}}, SourceCase{"bogus", "", {}}));

TEST_F(JavaRegistry, FavorJreRanksEveryJdkAfterEveryJre) {
    addRuntime(kJdk, "1.8", "jdk18", {"client"});
    std::string jre = addRuntime(kJre, "1.5", "jre15", {"client"});
    {
        Launcher launcher;
        applyPolicy(launcher, "favor_JRE", "");
        ASSERT_TRUE(resolve(launcher));
        EXPECT_EQ(launcher.jvmLibraryPath, jre + "bin\\client\\jvm.dll");
    }
    // With no vendor favoured nothing is favoured; the JDK families are merely searched.
    Launcher launcher;
    applyPolicy(launcher, "favor_JRE", "any");
    ASSERT_TRUE(resolve(launcher));
    EXPECT_EQ(launcher.jvmLibraryPath, files_.path("jdk18\\jre\\bin\\client\\jvm.dll"));
}

TEST_F(JavaRegistry, FavorServerRanksASeparateJreAsClientButLoadsItsServerVm) {
    std::string jre = addRuntime(kJre, "1.7", "jre17", {"client", "server"});
    {
        Launcher launcher;
        applyPolicy(launcher, "", "", "favor_server");
        std::vector<JreCandidate> list = searchRegistry(launcher, false);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_FALSE(list[0].serverVm);
        ASSERT_TRUE(resolve(launcher));
        EXPECT_EQ(launcher.jvmLibraryPath, jre + "bin\\server\\jvm.dll");
    }
    std::string jdk = addRuntime(kJdk, "1.6", "jdk16", {"client", "server"});
    Launcher launcher;
    applyPolicy(launcher, "", "", "favor_server");
    ASSERT_TRUE(resolve(launcher));
    EXPECT_EQ(launcher.jvmLibraryPath, jdk + "bin\\server\\jvm.dll");
}

TEST_F(JavaRegistry, ServerTypeSkipsRuntimesWithoutAServerVm) {
    addRuntime(kJre, "1.8", "client18", {"client"});
    std::string server = addRuntime(kJre, "1.6", "server16", {"server"});
    Launcher launcher;
    applyPolicy(launcher, "", "", "server");
    EXPECT_EQ(homesOf(searchRegistry(launcher, false)), std::vector<std::string>{server});
    ASSERT_TRUE(resolve(launcher));
    EXPECT_EQ(launcher.jvmLibraryPath, server + "bin\\server\\jvm.dll");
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
    Launcher launcher;
    applyBounds(launcher, GetParam().minimum, GetParam().maximum);
    std::vector<std::string> expected;
    for (const char* folder : GetParam().folders) expected.push_back(files_.path(std::string(folder) + "\\"));
    EXPECT_EQ(homesOf(searchRegistry(launcher, false)), expected);
}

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
    Launcher launcher;
    applyPolicy(launcher, "", "");
    std::vector<JreCandidate> list = searchRegistry(launcher, false);
    ASSERT_EQ(homesOf(list), std::vector<std::string>{home});
    EXPECT_EQ(list[0].version, parsed("1.5"));
    EXPECT_TRUE(list[0].favored);
}

TEST_F(JavaRegistry, The64BitViewIsSearchedOnlyForAPairProduct) {
    std::string home = addRuntime(kJre, "1.8", "jre64", {"server"}, true);
    {
        Launcher launcher;
        applyPolicy(launcher, "", "");
        EXPECT_FALSE(resolve(launcher));
        EXPECT_EQ(askedUser, 1);
        EXPECT_FALSE(launcher.runPairProduct);
    }
    Launcher launcher;
    applyPolicy(launcher, "", "");
    launcher.pairProduct = files_.path("App64.exe");
    ASSERT_TRUE(resolve(launcher));
    EXPECT_EQ(askedUser, 1);
    EXPECT_TRUE(launcher.runPairProduct);
    EXPECT_EQ(launcher.jvmLibraryPath, home + "bin\\server\\jvm.dll");
    EXPECT_EQ(launcher.selectedJavaVersion, parsed("1.8"));
}

TEST_F(JavaRegistry, TheDefaultViewComesBeforeThe64BitView) {
    addRuntime(kJre, "1.8", "jre64", {"client"}, true);
    std::string home = addRuntime(kJre, "1.6", "jre32", {"client"});
    Launcher launcher;
    applyPolicy(launcher, "", "");
    launcher.pairProduct = files_.path("App64.exe");
    ASSERT_TRUE(resolve(launcher));
    EXPECT_FALSE(launcher.runPairProduct);
    EXPECT_EQ(launcher.jvmLibraryPath, home + "bin\\client\\jvm.dll");
}

TEST_F(JavaRegistry, SavedFolderBeatsANewerRegisteredRuntime) {
    std::string registered = addRuntime(kJre, "1.8", "jre18", {"client"});
    std::string saved = makeRuntime(files_, "saved", {"server"});
    {
        Launcher launcher;
        applyPolicy(launcher, "", "");
        launcher.jrePath = saved.substr(0, saved.size() - 1);
        launcher.runPairProduct = true;  // decided afresh for the saved folder
        ASSERT_TRUE(resolve(launcher));
        EXPECT_EQ(launcher.jvmLibraryPath, saved + "bin\\server\\jvm.dll");
        EXPECT_FALSE(launcher.runPairProduct);
    }
    Launcher launcher;
    applyPolicy(launcher, "", "");
    launcher.jrePath = files_.path("empty\\");
    ASSERT_TRUE(resolve(launcher));
    EXPECT_EQ(launcher.jvmLibraryPath, registered + "bin\\client\\jvm.dll");
}

TEST_F(JavaRegistry, PrivateRuntimeWinsEvenOutsideTheBounds) {
    addRuntime(kJre, "1.8", "jre18", {"client"});
    files_.write("app\\jre\\bin\\java.dll", "x");
    std::string home = makeRuntime(files_, "app\\jre", {"hotspot"});
    privateProgramFolder = files_.path("app\\");
    {
        Launcher launcher;
        applyBounds(launcher, "1.8", "1.8");
        ASSERT_TRUE(resolve(launcher));
        EXPECT_EQ(launcher.jvmLibraryPath, home + "bin\\hotspot\\jvm.dll");
    }
    // A private runtime without a JVM library of the wanted type falls through to the registry.
    Launcher launcher;
    applyPolicy(launcher, "", "", "server");
    std::string server = addRuntime(kJre, "1.7", "jre17", {"server"});
    ASSERT_TRUE(resolve(launcher));
    EXPECT_EQ(launcher.jvmLibraryPath, server + "bin\\server\\jvm.dll");
}

TEST_F(JavaRegistry, NothingFoundLeavesTheChoiceToTheUser) {
    Launcher launcher;
    applyPolicy(launcher, "", "");
    launcher.jrePath = files_.path("nothing");
    EXPECT_FALSE(resolve(launcher));
    EXPECT_EQ(askedUser, 1);
    EXPECT_EQ(launcher.jvmLibraryPath, "");
}

}  // namespace
