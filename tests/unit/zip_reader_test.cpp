// The ZIP reader on archives built in memory: end records (zip64 too), the directory, local headers
// and entry data, and every kind of damage it must report rather than read past.
#include <gtest/gtest.h>

#include <cstring>

#include "jar/manifest.h"
#include "jar/zip_directory.h"
#include "jar/zip_entry.h"
#include "zip_builder.h"

namespace {

const char kManifest[] = "META-INF/MANIFEST.MF";

bool readMemory(void* context, uint64_t offset, void* buffer, size_t count) {
    const std::string& bytes = *static_cast<const std::string*>(context);
    if (offset > bytes.size() || bytes.size() - offset < count) return false;
    memcpy(buffer, bytes.data() + offset, count);
    return true;
}

struct Read {
    ZipStatus status;
    std::string data;
};

// The whole road of the launcher: end records, entry, local header, data.
Read readNamed(const std::string& zip, const std::string& name, bool ignoreCase = false, size_t limit = 1 << 20,
               bool (*enough)(const std::string&, size_t) = nullptr) {
    ZipSource source;
    source.size = zip.size();
    source.readAt = readMemory;
    source.context = const_cast<std::string*>(&zip);
    Read read{ZipStatus::Ok, {}};
    ZipDirectory directory;
    read.status = locateDirectory(source, directory);
    if (read.status == ZipStatus::Ok)
        read.status = readNamedEntry(source, directory, name, ignoreCase, limit, enough, read.data);
    return read;
}

const std::string kText = "Manifest-Version: 1.0\r\nMain-Class: app.Main\r\n\r\n";

std::vector<zipbuild::Entry> someEntries(uint16_t method) {
    return {{"META-INF/", "", 0}, {kManifest, kText, method}, {"app/Main.class", std::string(3000, 'c'), method}};
}

struct Archive {
    const char* name;
    zipbuild::Options options;
    uint16_t method;
};

class ZipArchive : public ::testing::TestWithParam<Archive> {};

TEST_P(ZipArchive, GivesEachEntryItsData) {
    std::string zip = zipbuild::build(someEntries(GetParam().method), GetParam().options);
    Read manifest = readNamed(zip, kManifest);
    EXPECT_EQ(manifest.status, ZipStatus::Ok);
    EXPECT_EQ(manifest.data, kText);
    Read classFile = readNamed(zip, "app/Main.class");
    EXPECT_EQ(classFile.status, ZipStatus::Ok);
    EXPECT_EQ(classFile.data, std::string(3000, 'c'));
    EXPECT_EQ(readNamed(zip, "META-INF/").status, ZipStatus::Ok);
    EXPECT_EQ(readNamed(zip, "app/Other.class").status, ZipStatus::Missing);
}

zipbuild::Options zip64(size_t extensible = 0, const std::string& comment = "") {
    zipbuild::Options options;
    options.zip64 = true;
    options.zip64Extensible = extensible;
    options.comment = comment;
    return options;
}

zipbuild::Options prefixed() {
    zipbuild::Options options;
    options.prefix = "MZ" + std::string(5000, '\0');
    options.comment = "an archive comment";
    return options;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ZipArchive,
    ::testing::Values(Archive{"Stored", {}, 0}, Archive{"Deflated", {}, 8}, Archive{"Zip64", zip64(), 8},
                      // The zip64 end record lies before the bytes read from the end.
                      Archive{"Zip64RecordBeforeTheTail", zip64(300, std::string(0xFFFF, 'c')), 8},
                      // Offsets count from the archive's start, behind a program and with a comment.
                      Archive{"AfterAProgram", prefixed(), 8}),
    [](const ::testing::TestParamInfo<Archive>& info) { return std::string(info.param.name); });

TEST(ZipReader, FindsTheManifestInAnyCaseOnlyWhenAsked) {
    std::string zip = zipbuild::build({{"meta-inf/manifest.mf", kText}});
    EXPECT_EQ(readNamed(zip, kManifest, false).status, ZipStatus::Missing);
    Read read = readNamed(zip, kManifest, true);
    EXPECT_EQ(read.status, ZipStatus::Ok);
    EXPECT_EQ(read.data, kText);
}

TEST(ZipReader, ReadsARecordLongerThanOnePieceOfTheDirectory) {
    // Three records whose comments make each larger than the first piece read of the directory.
    std::vector<zipbuild::Entry> entries;
    for (const char* name : {"a", "b"}) entries.push_back({name, "x", 0, 0, std::string(0xFFFF, 'r')});
    entries.push_back({kManifest, kText, 8, 0, std::string(0xFFFF, 'r')});
    Read read = readNamed(zipbuild::build(entries), kManifest);
    EXPECT_EQ(read.status, ZipStatus::Ok);
    EXPECT_EQ(read.data, kText);
}

bool always(const std::string&, size_t) { return true; }

TEST(ZipReader, StopsEarlyWhenTheCallerHasEnough) {
    // A manifest far larger than the limit whose main section comes first, as in a signed jar.
    std::string text = kText + std::string(3 << 20, 'N');
    std::string zip = zipbuild::build({{kManifest, text}});
    EXPECT_EQ(readNamed(zip, kManifest, false, 1 << 20).status, ZipStatus::TooLarge);
    Read read = readNamed(zip, kManifest, false, 1 << 20, holdsMainSection);
    EXPECT_EQ(read.status, ZipStatus::Ok);
    EXPECT_EQ(read.data.compare(0, kText.size(), kText), 0);
    EXPECT_LT(read.data.size(), 1u << 20);
    // A stored one is read up to the limit and then asked.
    EXPECT_EQ(readNamed(zipbuild::build({{kManifest, text, 0}}), kManifest, false, 1 << 20, always).status,
              ZipStatus::Ok);
}

struct Damage {
    const char* name;
    void (*apply)(std::string& zip);
    ZipStatus expected;
};

class DamagedZip : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedZip, IsReportedNotRead) {
    std::string zip = zipbuild::build(someEntries(8));
    GetParam().apply(zip);
    EXPECT_EQ(readNamed(zip, kManifest).status, GetParam().expected);
}

// Field offsets: end record +12 directory size, +16 its offset; directory record +10 method,
// +8 flags, +20 compressed size, +24 size, +42 local header offset; local header +26 name length.
size_t endRecord(const std::string& zip) { return zipbuild::findSignature(zip, 0x06054b50); }
size_t manifestRecord(const std::string& zip) { return zipbuild::findSignature(zip, 0x02014b50, 1); }
void set32(std::string& zip, size_t at, uint32_t value) {
    std::string bytes;
    zipbuild::put32(bytes, value);
    zip.replace(at, 4, bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedZip,
    ::testing::Values(
        Damage{"NotAnArchive", [](std::string& zip) { zip = std::string(500, 'x'); }, ZipStatus::NotZip},
        Damage{"Empty", [](std::string& zip) { zip.clear(); }, ZipStatus::NotZip},
        Damage{"CutShort", [](std::string& zip) { zip.resize(zip.size() - 10); }, ZipStatus::NotZip},
        Damage{"DirectoryLargerThanTheFile", [](std::string& zip) { set32(zip, endRecord(zip) + 12, 0x7FFFFFF0); },
               ZipStatus::Damaged},
        Damage{"DirectoryOffsetPastItsPlace",
               [](std::string& zip) { set32(zip, endRecord(zip) + 16, static_cast<uint32_t>(zip.size())); },
               ZipStatus::Damaged},
        Damage{"RecordSignatureBroken", [](std::string& zip) { zip[manifestRecord(zip)] = 'Q'; }, ZipStatus::Damaged},
        Damage{"RecordRunsPastTheDirectory",
               [](std::string& zip) { zip[manifestRecord(zip) + 32] = '\x7F'; },  // a long comment
               ZipStatus::Damaged},
        Damage{"LocalHeaderOffsetPastTheEnd",
               [](std::string& zip) { set32(zip, manifestRecord(zip) + 42, static_cast<uint32_t>(zip.size())); },
               ZipStatus::Damaged},
        Damage{"LocalHeaderMissing", [](std::string& zip) { set32(zip, manifestRecord(zip) + 42, 1); },
               ZipStatus::Damaged},
        Damage{"DataPastTheEnd", [](std::string& zip) { set32(zip, manifestRecord(zip) + 20, 0x7FFFFFF0); },
               ZipStatus::Damaged},
        Damage{"DeflateDataBroken",
               [](std::string& zip) {
                   size_t local = zipbuild::findSignature(zip, 0x04034b50, 1);
                   for (size_t i = 0; i < 8; ++i) zip[local + 30 + 20 + i] = '\xFF';
               },
               ZipStatus::Damaged},
        Damage{"SizeDisagrees", [](std::string& zip) { set32(zip, manifestRecord(zip) + 24, 7); }, ZipStatus::Damaged},
        Damage{"Encrypted", [](std::string& zip) { zip[manifestRecord(zip) + 8] = 1; }, ZipStatus::Unsupported},
        Damage{"OtherMethod", [](std::string& zip) { zip[manifestRecord(zip) + 10] = 12; }, ZipStatus::Unsupported},
        Damage{"OverflowWithoutZip64Records", [](std::string& zip) { set32(zip, endRecord(zip) + 16, 0xFFFFFFFF); },
               ZipStatus::Damaged},
        Damage{"OverflowWithoutZip64Field",
               [](std::string& zip) { set32(zip, manifestRecord(zip) + 24, 0xFFFFFFFF); }, ZipStatus::Damaged}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(ZipReader, Zip64RecordsThatContradictThemselvesAreDamage) {
    std::string zip = zipbuild::build(someEntries(8), zip64());
    size_t locator = zipbuild::findSignature(zip, 0x07064b50);
    std::string pointsPastItself = zip;
    set32(pointsPastItself, locator + 8, static_cast<uint32_t>(locator));
    EXPECT_EQ(readNamed(pointsPastItself, kManifest).status, ZipStatus::Damaged);
    std::string noRecord = zip;
    noRecord[zipbuild::findSignature(zip, 0x06064b50)] = 'Q';
    EXPECT_EQ(readNamed(noRecord, kManifest).status, ZipStatus::Damaged);
}

}  // namespace
