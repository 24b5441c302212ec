#pragma once
// The game's sound component on a node of its own, built as the boot scene authors it: eight
// channel sources and a music source. Without a running engine it brings a manual one, so tests
// of code that sets volumes or plays music can run frames and read the sources' history.
#include <memory>
#include <string>

#include "framework/ESound.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"

namespace zvtest {

class SoundScene {
public:
    static constexpr int kChannels = 8;

    SoundScene() {
        using namespace platform::engine;
        if (Player::Current() == nullptr) {
            m_Player = std::make_unique<Player>(Player::Mode::Manual);
            m_Player->RunFrames(1, 1.0f / 60.0f);
        }
        m_Node = Node::Create("ESound");
        for (int i = 0; i < kChannels; ++i) {
            m_Sources[i] = Source("Channel" + std::to_string(i));
        }
        m_Music = Source("Music");
        game::ESound* sound = m_Node->AddComponent<game::ESound>();
        for (const auto& source : m_Sources) {
            sound->audioSources.push_back(source);
        }
        sound->bgmSource = m_Music;
    }
    ~SoundScene() { platform::engine::Object::DestroyImmediate(m_Node); }
    SoundScene(const SoundScene&) = delete;
    SoundScene& operator=(const SoundScene&) = delete;

    game::ESound& Sound() { return *game::ESound::Instance; }
    platform::engine::AudioSource& Channel(int index) { return *m_Sources[index]; }
    platform::engine::AudioSource& Music() { return *m_Music; }
    // The plays and stops of the music source, oldest first ("play" or "stop").
    std::vector<std::string> MusicActions() const {
        std::vector<std::string> actions;
        for (const auto& record : platform::engine::AudioSource::GetHistory()) {
            if (record.componentId == m_Music->GetInstanceId()) {
                actions.push_back(record.action);
            }
        }
        return actions;
    }
    // Runs frames (of the engine this scene brought, if any) until pred holds.
    template <class Pred>
    bool RunUntil(Pred pred, int maxFrames = 10) {
        for (int i = 0; i < maxFrames && !pred(); ++i) {
            if (platform::engine::Player* player = platform::engine::Player::Current()) {
                player->RunFrames(1, 1.0f / 60.0f);
            }
        }
        return pred();
    }

private:
    platform::engine::Ref<platform::engine::AudioSource> Source(const std::string& name) {
        platform::engine::Ref<platform::engine::Node> node = platform::engine::Node::Create(name);
        node->SetParent(m_Node.Get(), false);
        return platform::engine::Ref<platform::engine::AudioSource>(
            node->AddComponent<platform::engine::AudioSource>());
    }

    std::unique_ptr<platform::engine::Player> m_Player;
    platform::engine::Ref<platform::engine::Node> m_Node;
    platform::engine::Ref<platform::engine::AudioSource> m_Sources[kChannels];
    platform::engine::Ref<platform::engine::AudioSource> m_Music;
};

}  // namespace zvtest
