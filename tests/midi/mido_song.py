#!/usr/bin/python3
"""Writes the short multi-track song of the end-to-end sound test, and what it should sound
like after a loop and after a seek, with mido.

Usage: mido_song.py OUTPUT_FOLDER

Files written:
    song.mid         format 1: a conductor track (120 bpm, then 150 bpm from beat 4), a melody
                     on channel 0 (piano, then xylophone from beat 4), a bass line on channel 1
                     (picked bass, then synth bass) and a drum track on channel 9 (kick, snare,
                     closed hi-hat). The first note sounds at beat 0.5, so that a playback
                     paused at once has sounded nothing.
    song_twice.mid   the song twice in a row, the second time starting where the first ends
                     (at its last note-off, where every track ends): what a looping playback
                     sounds like.
    song_seek.mid    what sounds from SEEK_TICK on: the tempo, programs and controllers of
                     before that moment at its start, the notes held at that moment struck
                     there again, the rest moved earlier by SEEK_TICK.
    song.txt         lines "NAME length MS" and "NAME onsets MS MS ..." (the distinct moments
                     at which notes start, from mido's own timing), and "seek MS".
"""
import sys
from pathlib import Path

import mido
from mido import Message, MetaMessage, MidiFile, MidiTrack

TPB = 480
SEEK_TICK = 2640  # beat 5.5, past the tempo change


def song():
    mid = MidiFile(type=1, ticks_per_beat=TPB)
    conductor = MidiTrack()
    conductor.append(MetaMessage('track_name', name='conductor', time=0))
    conductor.append(MetaMessage('set_tempo', tempo=500000, time=0))
    conductor.append(MetaMessage('time_signature', numerator=4, denominator=4, time=0))
    conductor.append(MetaMessage('set_tempo', tempo=400000, time=4 * TPB))

    melody = [(1, 60), (2, 64), (3, 67), (4, 72), (5, 71), (6, 67), (7, 64), (8, 60)]
    bass = [(0.5, 36), (2.5, 43), (4.5, 41), (6.5, 36)]
    tracks = []
    for name, channel, program, later_program, notes, length, velocity in (
            ('melody', 0, 0, 13, melody, 360, 100),
            ('bass', 1, 34, 38, bass, 840, 110)):
        events = [(0, MetaMessage('track_name', name=name)),
                  (0, Message('program_change', channel=channel, program=program)),
                  (0, Message('control_change', channel=channel, control=10, value=40 if channel == 0 else 88)),
                  (4 * TPB - 10, Message('program_change', channel=channel, program=later_program))]
        for beat, note in notes:
            start = int(beat * TPB) if beat >= 1 else TPB // 2
            events.append((start, Message('note_on', channel=channel, note=note, velocity=velocity)))
            events.append((start + length, Message('note_off', channel=channel, note=note, velocity=64)))
        tracks.append(events)

    drums = [(0, MetaMessage('track_name', name='drums'))]
    for eighth in range(1, 18):
        tick = eighth * TPB // 2
        kit = [42] if eighth % 2 else ([36, 42] if eighth % 4 == 2 else [38, 42])
        for note in kit:
            drums.append((tick, Message('note_on', channel=9, note=note, velocity=90 if note == 42 else 120)))
            drums.append((tick + 60, Message('note_off', channel=9, note=note, velocity=0)))
    tracks.append(drums)

    # Every track ends with the last note: a merged playback list ends at its last event.
    end = max(tick for events in tracks for tick, _ in events)
    mid.tracks.append(to_track(absolute(conductor), end))
    for events in tracks:
        mid.tracks.append(to_track(events, end))
    return mid


def absolute(track):
    """The (tick, message) pairs of a track, end of track left out."""
    out, tick = [], 0
    for msg in track:
        tick += msg.time
        if msg.type != 'end_of_track':
            out.append((tick, msg.copy(time=0)))
    return out


def to_track(events, end):
    """A track of (tick, message) pairs, in time order (stable), ending at tick `end`."""
    track, now = MidiTrack(), 0
    for tick, msg in sorted(events, key=lambda e: e[0]):
        track.append(msg.copy(time=tick - now))
        now = tick
    track.append(MetaMessage('end_of_track', time=end - now))
    return track


def song_end(mid):
    return max(sum(m.time for m in t) for t in mid.tracks)


def twice(mid):
    end = song_end(mid)
    out = MidiFile(type=1, ticks_per_beat=mid.ticks_per_beat)
    for t in mid.tracks:
        events = absolute(t)
        out.tracks.append(to_track(events + [(tick + end, msg) for tick, msg in events], 2 * end))
    return out


def from_tick(mid, seek):
    end = song_end(mid)
    out = MidiFile(type=1, ticks_per_beat=mid.ticks_per_beat)
    for t in mid.tracks:
        before, held, after = [], {}, []
        for tick, msg in absolute(t):
            if tick >= seek:
                after.append((tick - seek, msg))
            elif msg.type == 'note_on' and msg.velocity > 0:
                held[(msg.channel, msg.note)] = msg
            elif msg.type in ('note_on', 'note_off'):
                held.pop((msg.channel, msg.note), None)
            elif not (msg.is_meta and msg.type != 'set_tempo'):
                before.append((0, msg))
        out.tracks.append(to_track(before + [(0, m) for m in held.values()] + after, end - seek))
    return out


def onsets_ms(mid):
    """The distinct moments at which notes start, in milliseconds, by mido's own timing."""
    out, now = [], 0.0
    for msg in mid:  # mido plays the merged tracks with their tempo changes
        now += msg.time
        if msg.type == 'note_on' and msg.velocity > 0:
            ms = round(now * 1000.0, 3)
            if not out or ms != out[-1]:
                out.append(ms)
    return out


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    base = song()
    files = {'song': base, 'song_twice': twice(base), 'song_seek': from_tick(base, SEEK_TICK)}
    lines = []
    for name, mid in files.items():
        mid.save(str(folder / (name + '.mid')))
        again = MidiFile(str(folder / (name + '.mid')))
        lines.append('%s length %.3f' % (name, again.length * 1000.0))
        lines.append('%s onsets %s' % (name, ' '.join('%.3f' % t for t in onsets_ms(again))))
    seek_ms = mido.tick2second(4 * TPB, TPB, 500000) + mido.tick2second(SEEK_TICK - 4 * TPB, TPB, 400000)
    lines.append('seek %.3f' % (seek_ms * 1000.0))
    (folder / 'song.txt').write_text('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
