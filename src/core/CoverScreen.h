#pragma once
#include <string>

#include "core/Registered.h"

namespace game {

// The start-up cover screen as the layers below the windows see it: a status line, its progress
// and the view itself. The cover screen registers itself for as long as it exists; every status
// line of the start-up and login goes through SetStatus.
class CoverScreen : public Registered<CoverScreen> {
public:
    virtual ~CoverScreen() = default;

    virtual void SetDesc(const std::string& text) = 0;
    virtual void Show() = 0;
    virtual void SetProgressVisible(bool visible) = 0;
    // Disposes the view (the player has entered the first scene).
    virtual void UnInit() = 0;

    // Shows the text as the status line when a cover screen exists.
    static void SetStatus(const std::string& text) {
        if (Get() != nullptr) {
            Get()->SetDesc(text);
        }
    }
};

}  // namespace game
