// The single-instance channel's objects belong to the current user, and only that user may open them.
#pragma once
#include <windows.h>

#include <memory>

class ChannelSecurity {
public:
    // False when the current user's identity cannot be read.
    bool make();
    SECURITY_ATTRIBUTES* attributes() { return &attributes_; }
    PSID user() const;
    // The object's owner is the current user.
    bool owns(HANDLE object) const;
    // The process runs as the current user in this session: one whose requests are served.
    bool admits(DWORD processId) const;

private:
    std::unique_ptr<BYTE[]> user_;
    std::unique_ptr<BYTE[]> acl_;
    SECURITY_DESCRIPTOR descriptor_ = {};
    SECURITY_ATTRIBUTES attributes_ = {};
};
