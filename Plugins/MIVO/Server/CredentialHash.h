// The stored form of the credentials of kind-1 log-on names.
//
// A credential is never stored as typed: the writers keep a salted
// PBKDF2-HMAC-SHA256 key of it, in one self-describing text
//
//     |pbkdf2-sha256|<iterations>|<salt: 32 hex digits>|<key: 64 hex digits>
//
// (upper-case hex digits; about 120 characters, well inside the 1024 of
// the PASSWORD column). The key is derived from the credential with ASCII
// letters lower-cased, since the log-on check has always compared
// credentials without regard to letter case. The leading '|' is what tells the form from a credential
// stored in the clear by earlier versions: the log-on check splits what
// the client sends at '|', so no item it compares can hold one, and a
// clear credential holding one never matched anything.
//
// Nothing here keeps state; every function may run on any thread.
#pragma once

#include <string>

namespace CredentialHash
{
// The stored form of credential with a fresh random salt; empty when no
// random salt could be had (the caller must then store nothing).
std::string Make(const std::string& credential);
// Whether stored is in the stored form above (not checked any further).
bool IsHashed(const std::string& stored);
// Whether credential is the one whose stored form is stored; false for a
// stored text that is not a well-formed stored form.
bool Matches(const std::string& credential, const std::string& stored);
} // namespace CredentialHash
