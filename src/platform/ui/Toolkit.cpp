/*
 * Ties the UI to the engine player: it finds or creates the player's toolkit and drives everything
 * timed from one Update per frame. Update moves the clock first, then runs sounds, timers and
 * tweens along with the tickers of each phase in a fixed order. Tickers are only marked when
 * removed and are erased after the last phase, so tokens can be dropped from inside a tick.
 */
#include "platform/ui/Toolkit.h"

#include <algorithm>

#include "platform/engine/Player.h"

namespace platform::ui {

Toolkit& Toolkit::Of(engine::Player& player) {
    if (Toolkit* toolkit = Find(player)) {
        return *toolkit;
    }
    return static_cast<Toolkit&>(player.SetPart(std::make_unique<Toolkit>()));
}

Toolkit* Toolkit::Find(const engine::Player& player) {
    // Null both when the player has no part and when its part is of another type.
    return dynamic_cast<Toolkit*>(player.GetPart());
}

Toolkit::Toolkit() : m_Root(std::make_unique<Root>()) {
    s_Inst = this;
}

Toolkit::~Toolkit() {
    if (s_Inst == this) {
        // The live player's own toolkit stands in again once another one goes.
        engine::Player* player = engine::Player::Current();
        // The player may still hold this toolkit while it is being destroyed, so it must not be
        // chosen as its own successor.
        Toolkit* owned = player != nullptr ? Find(*player) : nullptr;
        s_Inst = owned != this ? owned : nullptr;
    }
    // Ticks go before the objects their functions may point into. The root and the disposed
    // objects then go here in the body, while the other members still exist, as members are
    // destroyed only after it.
    for (auto& tickers : m_Tickers) {
        tickers.clear();
    }
    m_Root.reset();
    Object::FreeDisposed();
}

void Toolkit::Update(float dt) {
    dt = std::max(0.0f, dt);
    // Moved before any phase runs, so code that reads Time() during this Update sees the new time.
    m_Time += dt;
    Object::DispatchScope dispatch;
    m_Sounds.Update(dt);
    m_Timers.Update(dt);
    RunPhase(Phase::Timers, dt);
    m_Tweens.Update(dt);
    RunPhase(Phase::Tweens, dt);
    RunPhase(Phase::Transitions, dt);
    RunPhase(Phase::MovieClips, dt);
    RunPhase(Phase::Scrolls, dt);
    for (auto& tickers : m_Tickers) {
        std::erase_if(tickers, [](const std::shared_ptr<Ticker>& t) { return t->removed; });
    }
    // The dispatch scope ending frees the objects disposed until now.
}

void Toolkit::RunPhase(Phase phase, float dt) {
    std::vector<std::shared_ptr<Ticker>>& tickers = m_Tickers[static_cast<std::size_t>(phase)];
    // Taken once, so a ticker added to this phase by a tick waits for the next Update. The second
    // bound in the loop covers a list that got shorter meanwhile.
    const std::size_t count = tickers.size();
    for (std::size_t i = 0; i < count && i < tickers.size(); ++i) {
        // Only one that runs is held (its tick may remove it, or add tickers and move the
        // list), so the others cost no reference count.
        if (tickers[i]->removed) {
            continue;
        }
        std::shared_ptr<Ticker> ticker = tickers[i];
        if (ticker->owner.Expired()) {
            ticker->removed = true;
            continue;
        }
        ticker->tick(dt);
    }
}

Toolkit::TickerToken Toolkit::AddTicker(Phase phase, ObjectRef<Object> owner, Tick tick) {
    // 0 stands for "not added"; real tokens count up from 1.
    if (!tick || owner.Expired()) {
        return 0;
    }
    auto ticker = std::make_shared<Ticker>();
    ticker->token = ++m_LastTicker;
    ticker->phase = phase;
    ticker->owner = std::move(owner);
    ticker->tick = std::move(tick);
    m_Tickers[static_cast<std::size_t>(phase)].push_back(std::move(ticker));
    return m_LastTicker;
}

// Also returns tickers marked as removed but not yet erased, so callers must check that flag
// themselves.
Toolkit::Ticker* Toolkit::FindTicker(TickerToken token) const {
    for (const auto& tickers : m_Tickers) {
        for (const auto& ticker : tickers) {
            if (ticker->token == token) {
                return ticker.get();
            }
        }
    }
    return nullptr;
}

bool Toolkit::RemoveTicker(TickerToken token) {
    Ticker* ticker = FindTicker(token);
    if (ticker == nullptr || ticker->removed) {
        return false;
    }
    // Only marked: erasing here would shift the list under a running RunPhase and make it skip a
    // ticker.
    ticker->removed = true;
    return true;
}

bool Toolkit::HasTicker(TickerToken token) const {
    const Ticker* ticker = FindTicker(token);
    // An owner can be gone before RunPhase has marked its ticker, so both are checked, as in
    // TickerCount.
    return ticker != nullptr && !ticker->removed && !ticker->owner.Expired();
}

std::size_t Toolkit::TickerCount() const {
    std::size_t live = 0;
    for (const auto& tickers : m_Tickers) {
        live += static_cast<std::size_t>(std::count_if(
            tickers.begin(), tickers.end(),
            [](const std::shared_ptr<Ticker>& t) { return !t->removed && !t->owner.Expired(); }));
    }
    return live;
}

}  // namespace platform::ui
