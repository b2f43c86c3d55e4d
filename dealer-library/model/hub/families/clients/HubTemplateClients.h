// The client-list members of a kind of client template whose sections are
// named prefix + template: each forwards to the editor the kinds share
// (emptyFirst: a move with an empty code is refused).
#pragma once

// Defines five TStorageHub members for one kind of template, each passing its arguments on with
// the kind's prefix. Stem is pasted into the member names, and the move member gets an extra "s":
// BaseAssetsTemplate gives GetClientsListFromBaseAssetsTemplate and
// MoveClientBetweenBaseAssetsTemplates. The class must already declare all five. Expand it inside
// namespace DL, once for each Stem and in a source file, because the definitions are not inline
// and a second copy would clash at link time. The prefix is an expression evaluated where the
// macro is expanded, so a constant local to that source file will do. No semicolon is needed after
// it.
#define HUB_TEMPLATE_CLIENT_MEMBERS(Stem, prefix, emptyFirst)                                                          \
    int32_t TStorageHub::GetClientsListFrom##Stem(const char* name, MDL_Array<char*>** out)                            \
    {                                                                                                                  \
        return GetTemplateClients(prefix, name, out);                                                                  \
    }                                                                                                                  \
    int32_t TStorageHub::SetClientsListOf##Stem(const char* name, const MDL_Array<char*>* clients)                     \
    {                                                                                                                  \
        return SetTemplateClients(prefix, name, clients);                                                              \
    }                                                                                                                  \
    int32_t TStorageHub::AddClientTo##Stem(const char* name, const char* client)                                       \
    {                                                                                                                  \
        return AddTemplateClient(prefix, name, client);                                                                \
    }                                                                                                                  \
    int32_t TStorageHub::RemoveClientFrom##Stem(const char* name, const char* client)                                  \
    {                                                                                                                  \
        return RemoveTemplateClient(prefix, name, client);                                                             \
    }                                                                                                                  \
    int32_t TStorageHub::MoveClientBetween##Stem##s(const char* from, const char* to, const char* client)              \
    {                                                                                                                  \
        return MoveTemplateClient(prefix, emptyFirst, from, to, client);                                               \
    }
