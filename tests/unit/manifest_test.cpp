// The manifest's main section: 72-byte lines and their continuations, the three line breaks, names
// in any case, the lines that make a manifest damaged, and what starting the jar takes from it.
#include <gtest/gtest.h>

#include "jar/manifest.h"

namespace {

std::vector<ManifestHeader> parsed(const std::string& text) {
    std::vector<ManifestHeader> headers;
    size_t badLine = 0;
    EXPECT_TRUE(parseManifest(text, headers, badLine)) << "line " << badLine;
    return headers;
}

std::string value(const std::string& text, const char* name) {
    std::vector<ManifestHeader> headers = parsed(text);
    const std::string* found = manifestValue(headers, name);
    return found ? *found : "<none>";
}

// As the jar tool writes it: 72 bytes a line, continued by a space.
const char kWrapped[] =
    "Manifest-Version: 1.0\r\n"
    "Add-Opens: java.base/java.lang java.base/java.util java.desktop/java.awt\r\n"
    "  java.desktop/javax.swing.text\r\n"
    "Main-Class: org.example.app.MainApplicationWithAVeryLongNameThatWrapsAr\r\n"
    " oundTheEdge\r\n"
    "\r\n"
    "Name: org/example/app/\r\n"
    "Main-Class: not.the.main.Section\r\n"
    "\r\n";

TEST(Manifest, ContinuationLinesJoinTheirHeader) {
    EXPECT_EQ(value(kWrapped, "Main-Class"), "org.example.app.MainApplicationWithAVeryLongNameThatWrapsAroundTheEdge");
    EXPECT_EQ(value(kWrapped, "Add-Opens"),
              "java.base/java.lang java.base/java.util java.desktop/java.awt java.desktop/javax.swing.text");
    // The per-entry sections after the first empty line are not the main section.
    EXPECT_EQ(parsed(kWrapped).size(), 3u);
}

struct Breaks {
    const char* name;
    const char* text;
};

class ManifestLineBreaks : public ::testing::TestWithParam<Breaks> {};

TEST_P(ManifestLineBreaks, EndLinesAlike) {
    std::vector<ManifestHeader> headers = parsed(GetParam().text);
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0].name, "Manifest-Version");
    EXPECT_EQ(headers[1].value, "a.Bc");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ManifestLineBreaks,
                         ::testing::Values(Breaks{"CrLf", "Manifest-Version: 1.0\r\nMain-Class: a.B\r\n c\r\n\r\nX: y\r\n"},
                                           Breaks{"Lf", "Manifest-Version: 1.0\nMain-Class: a.B\n c\n\nX: y\n"},
                                           Breaks{"Cr", "Manifest-Version: 1.0\rMain-Class: a.B\r c\r\rX: y\r"},
                                           Breaks{"Mixed", "Manifest-Version: 1.0\nMain-Class: a.B\r\n c\r\n"}),
                         [](const ::testing::TestParamInfo<Breaks>& info) { return std::string(info.param.name); });

TEST(Manifest, NamesMatchInAnyCaseAndTheLastOneCounts) {
    const char text[] = "main-class: first.One\nMAIN-CLASS: second.One\nClass-Path: \n";
    EXPECT_EQ(value(text, "Main-Class"), "second.One");
    EXPECT_EQ(value(text, "class-path"), "");
    EXPECT_EQ(value(text, "Add-Opens"), "<none>");
}

TEST(Manifest, ALastLineWithoutItsLineBreakIsNotRead) {
    EXPECT_EQ(value("Manifest-Version: 1.0\nMain-Class: app.Main", "Main-Class"), "<none>");
    EXPECT_EQ(value("", "Main-Class"), "<none>");
}

struct BadLine {
    const char* name;
    const char* text;
    size_t line;
};

class DamagedManifest : public ::testing::TestWithParam<BadLine> {};

TEST_P(DamagedManifest, NamesTheLine) {
    std::vector<ManifestHeader> headers;
    size_t badLine = 0;
    EXPECT_FALSE(parseManifest(GetParam().text, headers, badLine));
    EXPECT_EQ(badLine, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedManifest,
    ::testing::Values(BadLine{"ContinuationFirst", " Main-Class: a.B\n", 1},
                      BadLine{"NoSpaceAfterColon", "Manifest-Version: 1.0\nMain-Class:a.B\n", 2},
                      BadLine{"NoColon", "Manifest-Version: 1.0\r\nMain-Class a.B\r\n", 2},
                      BadLine{"NameWithASpace", "Main Class: a.B\n", 1},
                      BadLine{"EmptyName", ": a.B\n", 1},
                      BadLine{"NameTooLong", "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN: x\n", 1}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

TEST(Manifest, MainSectionEndsAtTheFirstEmptyLineWhereverTheReadStopped) {
    EXPECT_FALSE(holdsMainSection("A: b\r\nC: d\r\n"));
    EXPECT_TRUE(holdsMainSection("A: b\r\n\r\n"));
    EXPECT_TRUE(holdsMainSection("A: b\n\n"));
    EXPECT_TRUE(holdsMainSection("A: b\r\r"));
    EXPECT_TRUE(holdsMainSection("\r\nA: b\r\n"));  // an empty main section
    // Looking only at what came after `from`, a break split across two reads still counts.
    std::string text = "A: b\r\n";
    EXPECT_FALSE(holdsMainSection(text, 0));
    text += "\r\n";
    EXPECT_TRUE(holdsMainSection(text, 6));
}

TEST(Manifest, LaunchAttributesAreWhatStartingTheJarTakes) {
    std::vector<ManifestHeader> headers = parsed(
        "Manifest-Version: 1.0\n"
        "Main-Class:  org.example.Main \n"
        "Add-Exports: java.base/sun.nio.ch  java.desktop/sun.awt\n"
        "Add-Opens: java.base/java.lang bogus /java.util java.base/ java.base/a/b java.base/x=y java.base/p,q\n"
        " \tjava.desktop/java.awt\n"
        "Enable-Native-Access: ALL-UNNAMED\n"
        "SplashScreen-Image: images/splash.gif\n");
    JarLaunchAttributes attributes = launchAttributes(headers);
    EXPECT_EQ(attributes.mainClass, "org.example.Main");
    EXPECT_EQ(attributes.addExports, (std::vector<std::string>{"java.base/sun.nio.ch", "java.desktop/sun.awt"}));
    // Entries that are no module/package pair would change the VM option they become: left out.
    EXPECT_EQ(attributes.addOpens, (std::vector<std::string>{"java.base/java.lang", "java.desktop/java.awt"}));
    EXPECT_TRUE(attributes.enableNativeAccess);
    EXPECT_EQ(attributes.splashImage, "images/splash.gif");

    EXPECT_FALSE(launchAttributes(parsed("Enable-Native-Access: app.module\n")).enableNativeAccess);
    EXPECT_EQ(launchAttributes(parsed("Manifest-Version: 1.0\n")).mainClass, "");
}

}  // namespace
