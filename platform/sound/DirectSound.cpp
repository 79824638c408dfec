// The sound device over SDL2 audio. Each buffer keeps the file's sample bytes as loaded and, once
// played, an SDL output stream (16-bit stereo at the file's rate; SDL converts for the card). The
// SDL audio thread pulls frames from the play cursor under the buffer's lock through the mixer
// (volume and pan), and when a play ends posts the buffer's event id to the Qt event loop; the event table is
// read only on the user-interface thread, so a receiver is never called from the audio thread.
#include "DirectSound.h"

#include <SDL.h>
#include <dlfcn.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/runtime/VbError.h"
#include "platform/sound/Mixer.h"

namespace vb::sound {

namespace {

// The event table: id -> receiver. Used on the user-interface thread only.
std::map<int32_t, DirectXEvent8*>& Events() {
    static std::map<int32_t, DirectXEvent8*> events;
    return events;
}
int32_t g_lastEventId = 0;

void Deliver(int32_t eventID) {
    const auto it = Events().find(eventID);
    if (it != Events().end() && it->second) it->second->DXCallback(eventID);
}

// Hands the event to the user-interface thread; safe from any thread.
void PostEvent(int32_t eventID) {
    if (eventID == 0) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(app, [eventID] { Deliver(eventID); }, Qt::QueuedConnection);
}

std::function<void()>& SilentNotice() {
    static std::function<void()> notice;
    return notice;
}

// Tells the program once that it plays silently because no real device opened.
void FellBackToSilence() {
    static bool told = false;
    if (told) return;
    told = true;
    if (SilentNotice()) SilentNotice()();
}

void IgnoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}

// The ALSA library, which SDL's ALSA driver loads, prints its own errors to the terminal: without a
// sound card a dozen lines of "cannot find card" before the program's one message. Its error handler
// is set to one that drops them; what failed reaches the user through the program's messages. The
// library stays loaded for the life of the program, so the handler outlives SDL's own handle on it.
void QuietSoundLibrary() {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&IgnoreSoundLibraryError);
    }
}

// Opens the audio system; without a usable driver, the silent one that runs by the clock.
bool StartAudio() {
    QuietSoundLibrary();
    // SDL would take SIGINT and SIGTERM into its event queue, which nothing here reads, and the
    // program would no longer end when the desktop or the user asks it to.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
    // Over a driver named in the environment too, since that one did not start.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    FellBackToSilence();
    return true;
}

constexpr int kDeviceFrames = 512;

// The mixer's name for a sample format that SDL loads from a WAV file; nothing for one it cannot mix.
std::optional<SampleFormat> MixerFormat(SDL_AudioFormat format) {
    switch (format) {
        case AUDIO_U8: return SampleFormat::U8;
        case AUDIO_S8: return SampleFormat::S8;
        case AUDIO_S16LSB: return SampleFormat::S16;
        case AUDIO_S32LSB: return SampleFormat::S32;
        case AUDIO_F32LSB: return SampleFormat::F32;
        default: return std::nullopt;
    }
}

}  // namespace

struct DirectSoundSecondaryBuffer8::State {
    std::shared_ptr<DirectSound8> device;
    WAVEFORMATEX format;
    FrameLayout layout;
    std::vector<uint8_t> data;  // whole frames only
    SDL_AudioDeviceID output = 0;

    mutable std::mutex lock;  // guards everything below; taken by the audio thread per block
    int64_t cursor = 0;
    bool playing = false;
    bool looping = false;
    StereoGains gains;
    int32_t volume = 0;
    int32_t pan = 0;
    int32_t stopEvent = 0;

    int BlockAlign() const { return format.nBlockAlign; }

    void UpdateGains() { gains = GainsOf(volume, pan); }

    // The audio thread: fills `out` with 16-bit stereo frames from the cursor on.
    void Fill(int16_t* out, int frames) {
        bool ended = false;
        int32_t event = 0;
        {
            std::lock_guard guard(lock);
            const int align = BlockAlign();
            const auto size = static_cast<int64_t>(data.size());
            int i = 0;
            while (i < frames && playing) {
                // Up to the end of the sound at most; the cursor is always short of it by whole frames.
                const int n = static_cast<int>(std::min<int64_t>(frames - i, (size - cursor) / align));
                MixFrames(data.data() + cursor, n, layout, gains, out + 2 * i);
                i += n;
                cursor += static_cast<int64_t>(n) * align;
                if (cursor >= size) {
                    cursor = 0;
                    if (!looping) {
                        playing = false;
                        ended = true;
                        event = stopEvent;
                    }
                }
            }
            std::fill(out + 2 * i, out + 2 * frames, int16_t{0});
        }
        if (ended) PostEvent(event);
    }

    static void Callback(void* self, Uint8* stream, int len) {
        static_cast<State*>(self)->Fill(reinterpret_cast<int16_t*>(stream), len / 4);
    }

    void OpenOutput() {
        if (output != 0) return;
        SDL_AudioSpec want{};
        want.freq = format.lSamplesPerSec;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = kDeviceFrames;
        want.callback = &State::Callback;
        want.userdata = this;
        output = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (output == 0 && std::strcmp(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "", "dummy") != 0) {
            // A desktop without a sound card: play silently by the clock.
            SDL_AudioQuit();
            SDL_AudioInit("dummy");
            output = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
            if (output != 0) FellBackToSilence();
        }
        if (output == 0) Raise(InvalidProcedureCall, std::string("The sound device cannot be opened: ") + SDL_GetError());
    }
};

DirectSoundSecondaryBuffer8::DirectSoundSecondaryBuffer8(Key, std::unique_ptr<State> state) : state_(std::move(state)) {}

DirectSoundSecondaryBuffer8::~DirectSoundSecondaryBuffer8() {
    if (state_->output != 0) SDL_CloseAudioDevice(state_->output);  // waits for the audio thread
}

void DirectSoundSecondaryBuffer8::SetNotificationPositions(int32_t count, const DSBPOSITIONNOTIFY* positions) {
    if (count < 0 || count > 1 || (count == 1 && (!positions || positions[0].lOffset != DSBPN_OFFSETSTOP))) {
        Raise(InvalidProcedureCall);
    }
    std::lock_guard guard(state_->lock);
    state_->stopEvent = count == 1 ? positions[0].hEventNotify : 0;
}

void DirectSoundSecondaryBuffer8::SetPan(int32_t pan) {
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) Raise(InvalidProcedureCall);
    std::lock_guard guard(state_->lock);
    state_->pan = pan;
    state_->UpdateGains();
}

void DirectSoundSecondaryBuffer8::SetVolume(int32_t volume) {
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) Raise(InvalidProcedureCall);
    std::lock_guard guard(state_->lock);
    state_->volume = volume;
    state_->UpdateGains();
}

void DirectSoundSecondaryBuffer8::Play(int32_t flags) {
    state_->OpenOutput();
    int32_t event = 0;
    {
        std::lock_guard guard(state_->lock);
        state_->looping = (flags & DSBPLAY_LOOPING) != 0;
        state_->playing = !state_->data.empty();
        if (!state_->playing) event = state_->stopEvent;  // nothing to play: it stops at once
    }
    SDL_PauseAudioDevice(state_->output, 0);
    PostEvent(event);
}

void DirectSoundSecondaryBuffer8::Stop() {
    int32_t event = 0;
    {
        std::lock_guard guard(state_->lock);
        if (!state_->playing) return;
        state_->playing = false;
        event = state_->stopEvent;
    }
    if (state_->output != 0) SDL_PauseAudioDevice(state_->output, 1);
    PostEvent(event);
}

void DirectSoundSecondaryBuffer8::GetCurrentPosition(DSCURSORS& cursors) const {
    std::lock_guard guard(state_->lock);
    cursors.lPlay = static_cast<int32_t>(state_->cursor);
    cursors.lWrite = cursors.lPlay;
}

void DirectSoundSecondaryBuffer8::SetCurrentPosition(int32_t position) {
    std::lock_guard guard(state_->lock);
    if (position < 0 || position >= static_cast<int64_t>(state_->data.size())) Raise(InvalidProcedureCall);
    state_->cursor = position - position % state_->BlockAlign();
}

int32_t DirectSoundSecondaryBuffer8::GetStatus() const {
    std::lock_guard guard(state_->lock);
    if (!state_->playing) return 0;
    return DSBSTATUS_PLAYING | (state_->looping ? DSBSTATUS_LOOPING : 0);
}

const WAVEFORMATEX& DirectSoundSecondaryBuffer8::Format() const { return state_->format; }
int32_t DirectSoundSecondaryBuffer8::SizeInBytes() const { return static_cast<int32_t>(state_->data.size()); }

DirectSound8::DirectSound8(Key) {}

DirectSound8::~DirectSound8() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

void DirectSound8::SetCooperativeLevel(HWND /*owner*/, int32_t /*level*/) {}

std::shared_ptr<DirectSoundSecondaryBuffer8> DirectSound8::CreateSoundBufferFromFile(const std::string& fileName,
                                                                                      DSBUFFERDESC& desc) {
    std::error_code ec;
    if (fileName.empty() || !std::filesystem::is_regular_file(fileName, ec)) Raise(FileNotFound);

    SDL_AudioSpec spec{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(fileName.c_str(), &spec, &bytes, &length)) {
        Raise(InvalidProcedureCall, std::string("The sound file cannot be loaded: ") + SDL_GetError());
    }
    const std::unique_ptr<Uint8, void (*)(Uint8*)> owned(bytes, SDL_FreeWAV);
    const int bits = SDL_AUDIO_BITSIZE(spec.format);
    const auto sampleFormat = MixerFormat(spec.format);
    if (spec.freq <= 0 || spec.channels < 1 || spec.channels > 2 || !sampleFormat) {
        Raise(InvalidProcedureCall, "The sound file has a format that cannot be played.");
    }

    auto state = std::make_unique<DirectSoundSecondaryBuffer8::State>();
    state->device = shared_from_this();
    state->layout = {*sampleFormat, spec.channels};
    WAVEFORMATEX& f = state->format;
    f.nFormatTag = SDL_AUDIO_ISFLOAT(spec.format) ? 3 : 1;
    f.nChannels = spec.channels;
    f.lSamplesPerSec = spec.freq;
    f.nBitsPerSample = static_cast<int16_t>(bits);
    f.nBlockAlign = static_cast<int16_t>(spec.channels * bits / 8);
    // The byte rate and the buffer size are 32-bit fields: a rate or a length beyond them cannot
    // be described, so such a file is refused like any other unplayable format.
    const int64_t bytesPerSecond = static_cast<int64_t>(f.lSamplesPerSec) * f.nBlockAlign;
    const Uint32 whole = length - length % static_cast<Uint32>(f.nBlockAlign);
    if (bytesPerSecond > INT32_MAX || static_cast<int64_t>(whole) > INT32_MAX) {
        Raise(InvalidProcedureCall, "The sound file has a format that cannot be played.");
    }
    f.lAvgBytesPerSec = static_cast<int32_t>(bytesPerSecond);
    state->data.assign(bytes, bytes + whole);

    desc.lBufferBytes = static_cast<int32_t>(whole);
    desc.fxFormat = f;
    return std::make_shared<DirectSoundSecondaryBuffer8>(DirectSoundSecondaryBuffer8::Key{}, std::move(state));
}

std::shared_ptr<DirectSound8> DirectX8::DirectSoundCreate(const std::string& /*guid*/) {
    if (!StartAudio()) Raise(InvalidProcedureCall, std::string("The sound system cannot start: ") + SDL_GetError());
    return std::make_shared<DirectSound8>(DirectSound8::Key{});
}

int32_t DirectX8::CreateEvent(DirectXEvent8& receiver) {
    const int32_t id = ++g_lastEventId;
    Events()[id] = &receiver;
    return id;
}

void DirectX8::DestroyEvent(int32_t eventID) { Events().erase(eventID); }

std::function<void()> SetSilentOutputNotice(std::function<void()> notice) {
    return std::exchange(SilentNotice(), std::move(notice));
}

}  // namespace vb::sound
