#pragma once
// Sets a flag for the life of a scope and clears it when the scope ends,
// however it ends (a failure passing through included).

namespace Platform {

class FlagScope {
public:
    explicit FlagScope(bool& flag) : mFlag(flag) { mFlag = true; }
    ~FlagScope() { mFlag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& mFlag;
};

} // namespace Platform
