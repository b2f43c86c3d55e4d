// A firm's library loaded from its text, with the typed model, and the MD+
// view the portfolio model reads it through: every setting a test wants is
// a line of the library, read by the real reader and hub.
#pragma once

#include <string>

#include "FirmManager.h"
#include "MDPlusFacade.h"

struct MDPlusFirm
{
    explicit MDPlusFirm(const std::string& libraryText = "[General]\nBaseCurrency=SUR\n")
        : storage(libraryText, true), view(storage)
    {
    }

    DL::TInfoStorage storage;
    DL::TMDPlusFacade view;
};
