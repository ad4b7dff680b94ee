#include "runtime/selection_policy.h"

#include <cstddef>

#include "app/util/text.h"

namespace {

struct VmProvider {
    const char* name;
    bool jrockitAllowed;
    bool jrockitFavored;
    bool javaSoftAllowed;
    bool javaSoftFavored;
    bool ibmAllowed;
    bool ibmFavored;
};

// A favoured vendor is also allowed in its row. The "favor_" rows admit all three vendors and
// favour one, while "jrockit" and "ibm" shut the others out.
const VmProvider kVmProviderTable[] = {
    {"", false, false, true, true, false, false},
    {"jrockit", true, true, false, false, false, false},
    {"ibm", false, false, false, false, true, true},
    {"favor_sun", true, false, true, true, true, false},
    {"favor_jrockit", true, true, true, false, true, false},
    {"favor_ibm", true, false, true, false, true, true},
    {"any", true, false, true, false, true, false},
};

struct JvmSourceRow {
    const char* name;
    bool favorMode;
    bool jdkWanted;
    bool jreWanted;
};

const JvmSourceRow kJvmSourceTable[] = {
    {"favor_JRE", true, false, true},
    {"favor_JDK", true, true, false},
    {"only_JRE", false, false, true},
    {"only_JDK", false, true, false},
};

struct JvmTypeRow {
    const char* name;
    JvmType type;
};

// "client" names the default, the client VM first.
const JvmTypeRow kJvmTypeTable[] = {
    {"server", JvmType::Server},
    {"favor_server", JvmType::FavorServer},
    {"client", JvmType::Default},
};

struct ModernRuntimesRow {
    const char* name;
    bool modernRuntimes;
};

const ModernRuntimesRow kModernRuntimesTable[] = {{"Yes", true}, {"No", false}};

// The row whose name the text is, in any letter case; null for none.
template <typename Row, size_t count>
const Row* findRow(const Row (&table)[count], const std::string& text) {
    for (const Row& row : table)
        if (equalsAnyCase(text, row.name)) return &row;
    return nullptr;
}

// The names of count rows from row, ", " between them: each row begins with its name.
std::string joinNames(const char* row, size_t rowSize, size_t count) {
    std::string names;
    for (; count > 0; --count, row += rowSize) {
        if (!names.empty()) names += ", ";
        names += *reinterpret_cast<const char* const*>(row);
    }
    return names;
}

template <typename Row, size_t count>
std::string rowNames(const Row (&table)[count], size_t first = 0) {
    static_assert(offsetof(Row, name) == 0, "a row begins with its name");
    return joinNames(reinterpret_cast<const char*>(table + first), sizeof(Row), count - first);
}

// "any" in any letter case gives the widest bound; false when the text is neither it nor a version.
bool versionBound(const std::string& text, int fill, JavaVersion& version) {
    version = JavaVersion();
    if (equalsAnyCase(text, "any")) {
        for (int& part : version.parts) part = fill;
        version.partCount = 4;
        return true;
    }
    return parseJavaVersion(text, fill, version) || text.empty();
}

bool applyJvmSource(JvmSelectionPolicy& policy, const std::string& source) {
    if (source.empty()) {
        policy.jdkWanted = true;
        policy.jreWanted = true;
        return true;
    }
    const JvmSourceRow* row = findRow(kJvmSourceTable, source);
    policy.favorMode = row && row->favorMode;
    policy.jdkWanted = row && row->jdkWanted;
    policy.jreWanted = row && row->jreWanted;
    return row != nullptr;
}

bool applyVmProvider(JvmSelectionPolicy& policy, const std::string& provider) {
    if (provider.empty()) return true;
    const VmProvider* row = findRow(kVmProviderTable, provider);
    if (!row) return false;
    policy.jrockitAllowed = row->jrockitAllowed;
    policy.jrockitFavored = row->jrockitFavored;
    policy.javaSoftAllowed = row->javaSoftAllowed;
    policy.javaSoftFavored = row->javaSoftFavored;
    policy.ibmAllowed = row->ibmAllowed;
    policy.ibmFavored = row->ibmFavored;
    return true;
}

}  // namespace

JvmSelectionPolicy parseSelectionPolicy(const SelectionPolicyTexts& texts, PolicyRejects* rejects) {
    PolicyRejects found;
    JvmSelectionPolicy policy;
    found.minimumVersion = !versionBound(texts.minimumVersion, 0, policy.minJavaVersion);
    found.maximumVersion = !versionBound(texts.maximumVersion, 65535, policy.maxJavaVersion);
    policy.preferredVersions = splitList(texts.preferredVersions, ";");
    for (const std::string& entry : policy.preferredVersions) {
        JavaVersion version;
        if (!parseJavaVersion(entry, 0, version)) found.preferredVersions.push_back(entry);
    }

    const JvmTypeRow* type = findRow(kJvmTypeTable, texts.jvmType);
    policy.jvmType = type ? type->type : JvmType::Default;
    found.jvmType = !type && !texts.jvmType.empty();
    found.jvmSource = !applyJvmSource(policy, texts.jvmSource);
    found.vmProvider = !applyVmProvider(policy, texts.vmProvider);
    const ModernRuntimesRow* modern = findRow(kModernRuntimesTable, texts.modernRuntimes);
    policy.modernRuntimes = !modern || modern->modernRuntimes;
    found.modernRuntimes = !modern && !texts.modernRuntimes.empty();
    if (rejects) *rejects = found;
    return policy;
}

std::string jvmTypeWords() { return rowNames(kJvmTypeTable); }
std::string jvmSourceWords() { return rowNames(kJvmSourceTable); }
// Row 0 is the empty text.
std::string vmProviderWords() { return rowNames(kVmProviderTable, 1); }
std::string modernRuntimesWords() { return rowNames(kModernRuntimesTable); }

bool allowsIbmRuntime(const JvmSelectionPolicy& policy) { return policy.ibmAllowed || policy.ibmFavored; }
