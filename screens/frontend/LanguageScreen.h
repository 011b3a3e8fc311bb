// The language selection: the languages whose text files are present, in a list.
#pragma once
#include <cstdint>

#include "ui/Screen.h"

class ScreenContext;

class LanguageScreen : public Screen {
public:
    LanguageScreen(ScreenContext* game, bool fromMenu);
    ~LanguageScreen() override;

    ScreenContext* context;
};
