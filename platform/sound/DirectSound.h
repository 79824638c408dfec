// The sound device, as the players of the programs use it: a device on the default output, a
// secondary buffer made from a WAV file, played once or looping, stopped, its play cursor read and
// set in bytes of the file's sample data, its volume, pan and status, and one notification when it
// stops. The notification reaches the owner window's DXCallback on the user-interface thread: the
// audio thread only posts the event id to the Qt event loop. Built on SDL2 audio; without a sound
// card (or with SDL_AUDIODRIVER=dummy) a silent device advances the cursor by the clock.
//
// One buffer plays at a time per buffer object; every buffer has its own output stream while it
// exists. All calls come from the user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/windows/WindowRegistry.h"

namespace vb::sound {

// Buffer capabilities (flags member of DSBUFFERDESC).
inline constexpr int32_t DSBCAPS_CTRLPAN = 0x40;
inline constexpr int32_t DSBCAPS_CTRLVOLUME = 0x80;
inline constexpr int32_t DSBCAPS_CTRLPOSITIONNOTIFY = 0x100;
inline constexpr int32_t DSBCAPS_STICKYFOCUS = 0x4000;
inline constexpr int32_t DSBCAPS_GETCURRENTPOSITION2 = 0x10000;
inline constexpr int32_t DSSCL_PRIORITY = 2;
inline constexpr int32_t DSBPN_OFFSETSTOP = -1;
inline constexpr int32_t DSBPLAY_LOOPING = 1;
inline constexpr int32_t DSBSTATUS_PLAYING = 1;
inline constexpr int32_t DSBSTATUS_LOOPING = 4;
// Volume in hundredths of a decibel, pan from full left to full right.
inline constexpr int32_t DSBVOLUME_MIN = -10000;
inline constexpr int32_t DSBVOLUME_MAX = 0;
inline constexpr int32_t DSBPAN_LEFT = -10000;
inline constexpr int32_t DSBPAN_RIGHT = 10000;

struct WAVEFORMATEX {
    int16_t nFormatTag = 0;
    int16_t nChannels = 0;
    int32_t lSamplesPerSec = 0;
    int32_t lAvgBytesPerSec = 0;
    int16_t nBlockAlign = 0;
    int16_t nBitsPerSample = 0;
    int16_t nSize = 0;
};

struct DSBUFFERDESC {
    int32_t lFlags = 0;
    int32_t lBufferBytes = 0;
    WAVEFORMATEX fxFormat;
    std::string guid3DAlgorithm;
};

struct DSBPOSITIONNOTIFY {
    int32_t lOffset = 0;
    int32_t hEventNotify = 0;
};

struct DSCURSORS {
    int32_t lPlay = 0;
    int32_t lWrite = 0;
};

// The receiver of the device's events: a window that plays sound implements it.
class DirectXEvent8 {
public:
    virtual ~DirectXEvent8() = default;
    virtual void DXCallback(int32_t eventID) = 0;
};

class DirectSound8;

// A buffer holding the samples of one file. Releasing it (the last reference) silences it
// without a notification.
class DirectSoundSecondaryBuffer8 {
public:
    ~DirectSoundSecondaryBuffer8();
    DirectSoundSecondaryBuffer8(const DirectSoundSecondaryBuffer8&) = delete;
    DirectSoundSecondaryBuffer8& operator=(const DirectSoundSecondaryBuffer8&) = delete;

    // One notification at DSBPN_OFFSETSTOP; the event fires whenever a play ends, at the end of
    // the sound or by Stop. Other offsets are refused (error 5).
    void SetNotificationPositions(int32_t count, const DSBPOSITIONNOTIFY* positions);
    // Hundredths of a decibel, -10000..10000 (error 5 outside); attenuates the other side.
    void SetPan(int32_t pan);
    // Hundredths of a decibel, -10000..0 (error 5 outside).
    void SetVolume(int32_t volume);
    // Plays from the current cursor; DSBPLAY_LOOPING repeats until Stop. A play that runs out
    // leaves the cursor at 0.
    void Play(int32_t flags);
    // Stops and keeps the cursor.
    void Stop();
    // The play cursor (and the write cursor, one block ahead) in bytes from the start of the data.
    void GetCurrentPosition(DSCURSORS& cursors) const;
    // Moves the play cursor, rounded down to a whole frame; error 5 outside the buffer.
    void SetCurrentPosition(int32_t position);
    // DSBSTATUS_PLAYING, plus DSBSTATUS_LOOPING while looping.
    int32_t GetStatus() const;

    const WAVEFORMATEX& Format() const;
    int32_t SizeInBytes() const;

    struct State;
    // Made by DirectSound8 only.
    class Key {
        friend class DirectSound8;
        Key() = default;
    };
    DirectSoundSecondaryBuffer8(Key, std::unique_ptr<State> state);

private:
    std::unique_ptr<State> state_;
};

// The device. Made by DirectX8::DirectSoundCreate; its buffers keep it alive.
class DirectSound8 : public std::enable_shared_from_this<DirectSound8> {
public:
    ~DirectSound8();
    DirectSound8(const DirectSound8&) = delete;
    DirectSound8& operator=(const DirectSound8&) = delete;

    // Accepted and ignored: the output is shared with the rest of the desktop.
    void SetCooperativeLevel(HWND owner, int32_t level);
    // Loads a WAV file (PCM, 1 or 2 channels, any rate) into a new buffer and fills `desc` with
    // its format and size. A missing or unusable file raises error 53 or 5 with the reason.
    std::shared_ptr<DirectSoundSecondaryBuffer8> CreateSoundBufferFromFile(const std::string& fileName,
                                                                           DSBUFFERDESC& desc);

    // Made by DirectX8 only.
    class Key {
        friend class DirectX8;
        Key() = default;
    };
    explicit DirectSound8(Key);
};

// The root object: makes the device and the events.
class DirectX8 {
public:
    // The default device (guid ""). Error 5 when the sound system cannot start at all.
    std::shared_ptr<DirectSound8> DirectSoundCreate(const std::string& guid);
    // A new event delivered to `receiver`; ids are never 0 and never reused in the program.
    int32_t CreateEvent(DirectXEvent8& receiver);
    // Forgets the event; notifications for it that are still on their way are dropped.
    void DestroyEvent(int32_t eventID);
};

// Runs `notice` (on the user-interface thread) the first time this program falls back to the silent
// device because no real sound device opens; a driver chosen as "dummy" on purpose is no fallback.
// Returns the notice set before.
std::function<void()> SetSilentOutputNotice(std::function<void()> notice);

}  // namespace vb::sound
