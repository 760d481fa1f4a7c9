#pragma once
// A slot for a sound-player implementation; nothing is installed by default (sound is played by
// the audio system).
#include <memory>
#include <string>

namespace Framework::Core {

class ISoundPlayer {
  public:
    virtual ~ISoundPlayer() = default;
    virtual void Initialize() = 0;
    virtual void PlaySingle(const std::string& rAudioName) = 0;
    virtual void PlaySingle(const std::string& rAudioName, bool bIsOverride) = 0;
    virtual void PlayMulti(const std::string& rAudioName) = 0;
};

struct SoundPlayer {
    static ISoundPlayer* Instance() { return instance().get(); }
    static void SetInstance(std::shared_ptr<ISoundPlayer> player) {
        instance() = std::move(player);
    }

  private:
    static std::shared_ptr<ISoundPlayer>& instance() {
        static std::shared_ptr<ISoundPlayer> p;
        return p;
    }
};

}  // namespace Framework::Core
