// The beep: libcanberra's "bell" event or else a short ALSA tone, both loaded at run
// time and played by a thread of their own, so no keystroke ever waits for a sound;
// with no sound device the platform's own beep stands in.
#include <QApplication>
#include <dlfcn.h>

#include <cmath>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/qt/backend.h"

namespace qtb {
namespace {

// The few entry points used, as libasound and libcanberra declare them.
using AlsaOpen = int (*)(void** pcm, const char* name, int stream, int mode);
using AlsaSetParams = int (*)(void* pcm, int format, int access, unsigned channels, unsigned rate, int resample,
                              unsigned latencyUs);
using AlsaWrite = long (*)(void* pcm, const void* frames, unsigned long count);
using AlsaClose = int (*)(void* pcm);
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);
using CanberraCreate = int (*)(void** context);
using CanberraChange = int (*)(void* context, ...);
using CanberraPlay = int (*)(void* context, uint32_t id, ...);
using CanberraDestroy = int (*)(void* context);

constexpr int ALSA_PLAYBACK = 0;
constexpr int ALSA_S16_LE = 2;
constexpr int ALSA_INTERLEAVED = 3;
constexpr unsigned TONE_RATE = 44100;
constexpr double TONE_HERTZ = 880.0;
constexpr double TONE_SECONDS = 0.07;

// ALSA reports a missing card at length on stderr; a beep with no card is
// no fault of anyone's.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

class Sound {
public:
    enum class Way { Unknown, Canberra, Alsa, None };

    // Never waits: the thread is told, and beeps that come while one is
    // still playing become one.
    void beep() {
        if (way_ == Way::None) {
            QApplication::beep();
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
        wanted_ = true;
        wake_.notify_one();
    }

    ~Sound() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            wake_.notify_one();
        }
        if (worker_.joinable()) worker_.join();
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return wanted_ || stopping_; });
            if (stopping_) break;
            wanted_ = false;
            lock.unlock();
            play();
            lock.lock();
        }
        if (canberraContext_) canberraDestroy_(canberraContext_);
    }

    void play() {
        if (way_ == Way::Unknown) choose();
        if (way_ == Way::Canberra && canberraPlay_(canberraContext_, 0, "event.id", "bell", "event.description",
                                                   "Klavio", static_cast<const char*>(nullptr)) == 0)
            return;
        if (way_ == Way::Canberra) way_ = alsaWrite_ ? Way::Alsa : Way::None;  // no bell sound in the theme
        if (way_ == Way::Alsa && playTone()) return;
        way_ = Way::None;
        // The platform's beep belongs to the thread of the windows.
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, [] { QApplication::beep(); }, Qt::QueuedConnection);
    }

    void choose() {
        if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
            if (auto setHandler = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
                setHandler(quietAlsa);
            alsaOpen_ = reinterpret_cast<AlsaOpen>(dlsym(alsa, "snd_pcm_open"));
            alsaSetParams_ = reinterpret_cast<AlsaSetParams>(dlsym(alsa, "snd_pcm_set_params"));
            alsaWrite_ = reinterpret_cast<AlsaWrite>(dlsym(alsa, "snd_pcm_writei"));
            alsaDrain_ = reinterpret_cast<AlsaClose>(dlsym(alsa, "snd_pcm_drain"));
            alsaClose_ = reinterpret_cast<AlsaClose>(dlsym(alsa, "snd_pcm_close"));
            if (!alsaOpen_ || !alsaSetParams_ || !alsaDrain_ || !alsaClose_) alsaWrite_ = nullptr;
        }
        if (void* canberra = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL)) {
            auto create = reinterpret_cast<CanberraCreate>(dlsym(canberra, "ca_context_create"));
            auto change = reinterpret_cast<CanberraChange>(dlsym(canberra, "ca_context_change_props"));
            canberraPlay_ = reinterpret_cast<CanberraPlay>(dlsym(canberra, "ca_context_play"));
            canberraDestroy_ = reinterpret_cast<CanberraDestroy>(dlsym(canberra, "ca_context_destroy"));
            if (create && canberraPlay_ && canberraDestroy_ && create(&canberraContext_) == 0) {
                if (change)
                    change(canberraContext_, "application.name", "Klavio", "application.id", "klavio",
                           static_cast<const char*>(nullptr));
                way_ = Way::Canberra;
                return;
            }
            canberraContext_ = nullptr;
        }
        way_ = alsaWrite_ ? Way::Alsa : Way::None;
    }

    // A short sine with soft ends, so it does not click.
    bool playTone() {
        if (tone_.empty()) {
            int count = static_cast<int>(TONE_RATE * TONE_SECONDS);
            int ramp = static_cast<int>(TONE_RATE * 0.005);
            for (int i = 0; i < count; ++i) {
                double envelope = std::min({1.0, i / static_cast<double>(ramp), (count - i) / static_cast<double>(ramp)});
                double value = std::sin(2 * M_PI * TONE_HERTZ * i / TONE_RATE) * envelope * 0.3;
                tone_.push_back(static_cast<int16_t>(value * 32767));
            }
        }
        void* pcm = nullptr;
        if (alsaOpen_(&pcm, "default", ALSA_PLAYBACK, 0) < 0) return false;
        bool played = alsaSetParams_(pcm, ALSA_S16_LE, ALSA_INTERLEAVED, 1, TONE_RATE, 1, 50000) == 0 &&
                      alsaWrite_(pcm, tone_.data(), tone_.size()) > 0;
        if (played) alsaDrain_(pcm);
        alsaClose_(pcm);
        return played;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread worker_;
    bool wanted_ = false;
    bool stopping_ = false;
    // Written by the thread once it has chosen; read by beep() only to skip it.
    std::atomic<Way> way_{Way::Unknown};
    AlsaOpen alsaOpen_ = nullptr;
    AlsaSetParams alsaSetParams_ = nullptr;
    AlsaWrite alsaWrite_ = nullptr;
    AlsaClose alsaDrain_ = nullptr;
    AlsaClose alsaClose_ = nullptr;
    void* canberraContext_ = nullptr;
    CanberraPlay canberraPlay_ = nullptr;
    CanberraDestroy canberraDestroy_ = nullptr;
    std::vector<int16_t> tone_;
};

int beepsAsked = 0;

}  // namespace

int beepsRequested() { return beepsAsked; }

}  // namespace qtb

void messageBeep(unsigned) {
    static qtb::Sound sound;
    ++qtb::beepsAsked;
    sound.beep();
}
