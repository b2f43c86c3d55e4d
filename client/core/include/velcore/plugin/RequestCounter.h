// One request counter and one domain-factory registry for the whole process.
// Every module numbers its requests from the counter, so replies are matched
// to requests by number without two modules handing out the same one; the
// registry lets a module copy a domain object with the classes of the module
// that made it. The other modules bind these by name at run time.
#pragma once

extern "C"
{
    // The next request number: 0 first, then upwards, wrapping past
    // 2147483647 to -2147483648. Any thread may call it.
    __attribute__((visibility("default"))) int GetUniqueRequestNumber();

    // Adds the factory under the name (kept once); the registry does not own
    // it, and its module deregisters it before it unloads.
    __attribute__((visibility("default"))) void RegisterDomainFactory(const char* name, void* factory);
    // The registered factory of the name with the lowest address, or null.
    __attribute__((visibility("default"))) void* FindDomainFactory(const char* name);
    // Removes the factory from the name's set; nothing when absent.
    __attribute__((visibility("default"))) void DeRegisterDomainFactory(const char* name, void* factory);
}
