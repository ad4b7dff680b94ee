#include "single_instance/channel_security.h"

#include <aclapi.h>

#include "app/util/owned_resource.h"

bool ChannelSecurity::make() {
    UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return false;
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return false;
    user_.reset(new BYTE[size]());
    if (!GetTokenInformation(token.get(), TokenUser, user_.get(), size, &size)) return false;
    PSID sid = reinterpret_cast<TOKEN_USER*>(user_.get())->User.Sid;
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

bool ChannelSecurity::owns(HANDLE object) const {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return false;
    bool own = owner && EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user_.get())->User.Sid);
    LocalFree(descriptor);
    return own;
}
