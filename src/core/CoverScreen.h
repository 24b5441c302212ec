#pragma once
#include <string>

namespace game {

// The start-up cover screen as the layers below the windows see it: a status line, its progress
// and the view itself. The cover screen registers itself for as long as it exists; every status
// line of the start-up and login goes through SetStatus.
class CoverScreen {
public:
    virtual ~CoverScreen() = default;

    virtual void SetDesc(const std::string& text) = 0;
    virtual void Show() = 0;
    virtual void SetProgressVisible(bool visible) = 0;
    // Disposes the view (the player has entered the first scene).
    virtual void UnInit() = 0;

    // The registered cover screen, or null.
    static CoverScreen* Get() { return s_Current; }
    // Shows the text as the status line when a cover screen exists.
    static void SetStatus(const std::string& text) {
        if (s_Current != nullptr) {
            s_Current->SetDesc(text);
        }
    }

protected:
    static void Register(CoverScreen* screen) { s_Current = screen; }
    static void Unregister(CoverScreen* screen) {
        if (s_Current == screen) {
            s_Current = nullptr;
        }
    }

private:
    static inline CoverScreen* s_Current = nullptr;
};

}  // namespace game
