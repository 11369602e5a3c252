#pragma once

/// \file
/// Music from Standard MIDI Files, played through the engine's General MIDI synthesiser on a thread
/// of its own. One file is loaded at a time. The optional configuration keys "MIDI.sSoundFont" (a
/// SoundFont file), "MIDI.sAudioDriver" (the audio driver by name; "file" renders into the WAV file
/// named by "MIDI.sOutputFile" instead of sounding) are read when the output first opens.

#include <string>

/// Playback of one Standard MIDI File at a time.
namespace orb::Midi {

/// Loads the file at `path` (opening the MIDI output first when needed) in place of any earlier one,
/// at its start, with the volume and speed back at 1. False, with the reason in the log, when the output cannot be opened or the
/// file cannot be read as a Standard MIDI File; false as well when the engine is not running.
bool Open(const std::wstring& path);

/// Starts the loaded file once (`loop` false) or over and over, or resumes a paused or stopped
/// playback from where it stands. False when no file is loaded, or when it is already sounding.
/// A playback at the end of its single pass starts again from the top.
bool Play(bool loop = false);

/// Pauses playback where it is; Play resumes it there.
void Pause();

/// Pauses playback and moves back to the start.
void Stop();

/// True from the first Play until the file is released (by Open of another); a paused or stopped
/// playback, and one at the end of its single pass, still counts: IsPaused is true for those.
bool IsPlaying();

/// True while a started playback is paused, stopped, or waiting at the end of its single pass.
bool IsPaused();

/// The playing time of the loaded file in milliseconds at normal speed; 0 when none is loaded.
double GetLength();

/// Where playback stands, in milliseconds from the start.
double GetPosition();

/// Where a paused or stopped playback resumes, in milliseconds from the start (negative: the start).
void SetPosition(double milliseconds);

/// The volume from 0 (silent) to 1 (as the file says, the default); values outside are clamped.
void SetVolume(double volume);
/// The volume set last, from 0 to 1; 0 when the engine is not running.
double GetVolume();

/// The speed from 0.1 to 10 (1 is the file's own tempo); values outside are clamped. Takes effect
/// from the next event.
void SetSpeed(double speed);
/// The speed set last, from 0.1 to 10; 0 when the engine is not running.
double GetSpeed();

} // namespace orb::Midi
