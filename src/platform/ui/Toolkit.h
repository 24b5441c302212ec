#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Player.h"
#include "platform/ui/BindFailures.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Object.h"
#include "platform/ui/Packages.h"
#include "platform/ui/Root.h"
#include "platform/ui/Sounds.h"
#include "platform/ui/Stage.h"
#include "platform/ui/Timers.h"
#include "platform/ui/Tweens.h"

namespace platform::ui {

// The headless UI toolkit: its root, its stage, its clock and what advances with it. The
// engine player owns one (as its part) and updates it once per rendered frame, right after the
// host's update; the game reaches it as Inst(). Main thread only.
class Toolkit : public engine::PlayerPart {
public:
    // The parts of Update, in the order they run.
    enum class Phase { Timers, Tweens, Transitions, MovieClips, Scrolls };
    static constexpr std::size_t kPhaseCount = 5;
    using TickerToken = uint64_t;
    using Tick = std::function<void(float dt)>;

    // The newest live toolkit, or null.
    static Toolkit* Inst() { return s_Inst; }

    // The player's toolkit, made on first use (it is Inst() from then on); it goes after the host
    // behaviours' OnDestroy at shut-down.
    static Toolkit& Of(engine::Player& player);
    // Null until Of made it.
    static Toolkit* Find(const engine::Player& player);

    Toolkit();
    ~Toolkit() override;
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

    Root& GetRoot() { return *m_Root; }
    const Root& GetRoot() const { return *m_Root; }
    Stage& GetStage() { return m_Stage; }
    Packages& GetPackages() { return m_Packages; }
    Fonts& GetFonts() { return m_Fonts; }
    Sounds& GetSounds() { return m_Sounds; }
    Timers& GetTimers() { return m_Timers; }
    Tweens& GetTweens() { return m_Tweens; }
    // Layout elements the code asked for and did not get (a controller page out of range).
    BindFailures& GetBindFailures() { return m_BindFailures; }

    // The toolkit's clock: the sum of every dt passed to Update, in seconds.
    double Time() const { return m_Time; }
    // Moves the clock by dt (negative counts as 0) and runs, in order: timers, tweens,
    // transitions, movie clips, animated scrolls; then frees the objects disposed meanwhile.
    void Update(float dt) override;
    const char* UpdateName() const override { return "Toolkit.Update"; }

    // Calls tick(dt) in its phase of every Update until removed or until the owner (when
    // given) is disposed. A ticker added during an Update runs in that Update when its phase is
    // still to come, else first in the next one. Tokens are never 0.
    TickerToken AddTicker(Phase phase, ObjectRef<Object> owner, Tick tick);
    // False when no ticker has that token (any more).
    bool RemoveTicker(TickerToken token);
    bool HasTicker(TickerToken token) const;
    std::size_t TickerCount() const;

private:
    struct Ticker {
        TickerToken token = 0;
        Phase phase = Phase::Timers;
        ObjectRef<Object> owner;
        Tick tick;
        bool removed = false;
    };
    void RunPhase(Phase phase, float dt);
    Ticker* FindTicker(TickerToken token) const;

    static inline Toolkit* s_Inst = nullptr;
    std::unique_ptr<Root> m_Root;
    Stage m_Stage{*m_Root};
    Fonts m_Fonts;
    Sounds m_Sounds;
    Timers m_Timers;
    Tweens m_Tweens;
    BindFailures m_BindFailures;
    double m_Time = 0;
    // By phase, each in the order added: a phase walks only its own tickers.
    std::array<std::vector<std::shared_ptr<Ticker>>, kPhaseCount> m_Tickers;
    TickerToken m_LastTicker = 0;
    Packages m_Packages;
};

}  // namespace platform::ui
