// The directory-service check of the log-on kinds 8 and 9: the outside
// provider library "ad_provider" (its platform file name, in the program
// folder), initialised once with the [auth] values of the server's settings
// file and then asked for each login.
//
// The binding is process-wide and shared by all ports: made on the first
// validation, kept until the process ends (a change of [auth] needs a
// restart). Any thread may validate; the binding is made once even when the
// first validations start together.
#pragma once

#include <cstddef>
#include <string>

// The provider's calls (C linkage, booleans as the provider returns them).
extern "C"
{
    typedef bool (*PFN_AD_Init)(const char* distinguishedName, const char* domainName, char* errorText,
                                std::size_t errorTextSize);
    typedef bool (*PFN_AD_Login)(int kind, const char* loginName, std::size_t loginNameSize, const char* credential,
                                 std::size_t credentialLength, char* errorText, std::size_t errorTextSize);
}

// True when the directory service accepts the login and credential. A
// provider library that cannot be loaded or initialised raises
// std::system_error (131, "Unable to load AD/Kerberos provider library.")
// after logging why. The credential is neither logged nor kept.
bool AD_Validate(const std::string& settingsFile, int kind, char* login, std::size_t loginSize, const char* credential,
                 std::size_t credentialLength);
