#include "single_instance/channel_security.h"

#include <aclapi.h>

#include "app/util/owned_resource.h"

namespace {

// The TOKEN_USER of a process, in memory of its own; null when it cannot be read.
std::unique_ptr<BYTE[]> tokenUser(HANDLE process) {
    UniqueHandle token;
    if (!OpenProcessToken(process, TOKEN_QUERY, token.put())) return nullptr;
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return nullptr;
    std::unique_ptr<BYTE[]> user(new BYTE[size]());
    if (!GetTokenInformation(token.get(), TokenUser, user.get(), size, &size)) return nullptr;
    return user;
}

PSID sidOf(const std::unique_ptr<BYTE[]>& user) { return reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid; }

}  // namespace

bool ChannelSecurity::make() {
    user_ = tokenUser(GetCurrentProcess());
    if (!user_) return false;
    PSID sid = user();
    DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid);
    acl_.reset(new BYTE[aclSize]());
    PACL acl = reinterpret_cast<PACL>(acl_.get());
    if (!InitializeAcl(acl, aclSize, ACL_REVISION) ||
        !AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, sid) ||
        !InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorOwner(&descriptor_, sid, FALSE) ||
        !SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE))
        return false;
    attributes_ = SECURITY_ATTRIBUTES{sizeof(SECURITY_ATTRIBUTES), &descriptor_, FALSE};
    return true;
}

PSID ChannelSecurity::user() const { return sidOf(user_); }

bool ChannelSecurity::owns(HANDLE object) const {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return false;
    bool own = owner && EqualSid(owner, user());
    LocalFree(descriptor);
    return own;
}

bool ChannelSecurity::admits(DWORD processId) const {
    DWORD session = 0, ownSession = 0;
    if (processId == 0 || !ProcessIdToSessionId(processId, &session) ||
        !ProcessIdToSessionId(GetCurrentProcessId(), &ownSession) || session != ownSession)
        return false;
    UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    std::unique_ptr<BYTE[]> user = process ? tokenUser(process.get()) : nullptr;
    return user && EqualSid(sidOf(user), this->user());
}
