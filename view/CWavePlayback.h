// Plays one WAV file through the sound device and tells its owner window when playback stops.
// Every player of the program shares one buffer: a player that makes its buffer releases the one
// another player made, which silences it. The owner window implements DirectXEvent8; its
// DXCallback receives the player's WaveEvent when this player's play stops (at the end of the
// sound or by WaveStop), always on the user-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sound/DirectSound.h"

namespace vb {
class Form;
}

namespace view {

class CWavePlayback {
public:
    CWavePlayback() = default;
    ~CWavePlayback();  // runs Destroy
    CWavePlayback(const CWavePlayback&) = delete;
    CWavePlayback& operator=(const CWavePlayback&) = delete;

    // Opens the device for `DxForm`, which must implement DirectXEvent8 (else error 13), and
    // registers the player's event on it. A player already initialised is destroyed first.
    void WaveInitialize(vb::Form& DxForm);
    // Makes the buffer when needed and plays it from its cursor.
    void WavePlay(bool Looping = false);
    // Stops the shared buffer (keeping its cursor); errors are ignored.
    void WaveStop(bool Pause = false);
    // The shared buffer's play cursor in bytes of sample data; 0 without a buffer.
    int32_t WavePosition() const;
    // Moves the shared buffer's play cursor; error 91 without a buffer.
    void WavePosition(int32_t Position);
    // Hundredths of a decibel, -10000..0; outside: error 5 and nothing changes.
    int32_t WaveVolume() const { return CurVolume; }
    void WaveVolume(int32_t Volume);
    // Pan, -10000 (left)..10000 (right); outside: error 5 and nothing changes.
    int32_t WaveBalance() const { return CurBalance; }
    void WaveBalance(int32_t Balance);
    // The file to play. A new name probes the file (errors reach the caller); the same name in
    // any letter case changes nothing; "" forgets the file.
    const std::string& wavefile() const { return WavFile; }
    void wavefile(const std::string& sFile);
    vb::sound::WAVEFORMATEX WaveFormat() const { return BufferDesc.fxFormat; }
    int32_t WaveSize() const { return BufferDesc.lBufferBytes; }
    // The shared buffer's status (DSBSTATUS_*); error 91 without a buffer.
    int32_t WaveStatus() const;
    int32_t WaveEvent() const { return EventID; }
    // Stops and releases the buffer, the event and the device; errors are ignored.
    void Destroy();

private:
    void ClearBufferDesc();

    std::shared_ptr<vb::sound::DirectX8> g_DX8;
    vb::Form* OwnerForm = nullptr;  // the window that owns this player (not owned)
    std::shared_ptr<vb::sound::DirectSound8> DSound;
    vb::sound::DSBUFFERDESC BufferDesc;
    std::string WavFile;
    int32_t EventID = 0;
    int32_t CurVolume = 0;
    int32_t CurBalance = 0;
    int16_t PlayStatus = 0;  // 0 no file; 1 file set, no buffer; 2 buffer made
    bool DxReady = false;
};

}  // namespace view
