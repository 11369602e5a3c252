#!/usr/bin/python3
"""Writes Standard MIDI Files with mido and, beside each, what mido reads back from it.

Usage: mido_reference.py OUTPUT_FOLDER

For every file NAME.mid a text file NAME.ref holds:
    format F
    division D
    length SECONDS           (mido's MidiFile.length)
    end DELTA                (delta of the final end-of-track after merging)
    DELTA HEX HEX ...        (one line per merged event, end-of-track events left out)
Event bytes: channel messages as status, data 1, data 2 (0 for one data byte); system
exclusive as F0, the data, F7; meta events as FF, type, then the data bytes.
"""
import random
import sys
from pathlib import Path

import mido
from mido import Message, MetaMessage, MidiFile, MidiTrack


def canonical(msg):
    raw = msg.bytes()
    if msg.is_meta:
        i = 2
        while raw[i] & 0x80:
            i += 1
        return [0xFF, raw[1]] + list(raw[i + 1:])
    if raw[0] == 0xF0:
        return list(raw)
    return list(raw) + [0] * (3 - len(raw))


def write(folder, name, mid):
    path = folder / (name + '.mid')
    mid.save(str(path))
    again = MidiFile(str(path))
    merged = list(mido.merge_tracks(again.tracks))
    lines = ['format %d' % again.type,
             'division %d' % again.ticks_per_beat,
             'length %.17g' % again.length,
             'end %d' % merged[-1].time]
    for msg in merged:
        if msg.type == 'end_of_track':
            continue
        lines.append('%d %s' % (msg.time, ' '.join('%02X' % b for b in canonical(msg))))
    (folder / (name + '.ref')).write_text('\n'.join(lines) + '\n')


def format0_basic():
    mid = MidiFile(type=0, ticks_per_beat=480)
    t = MidiTrack()
    mid.tracks.append(t)
    t.append(MetaMessage('track_name', name='basic', time=0))
    t.append(MetaMessage('set_tempo', tempo=600000, time=0))
    t.append(MetaMessage('time_signature', numerator=3, denominator=4, time=0))
    t.append(Message('program_change', channel=0, program=19, time=0))
    t.append(Message('control_change', channel=0, control=7, value=90, time=0))
    # Runs of note messages on one channel are written with running status.
    for i, note in enumerate([60, 64, 67, 72]):
        t.append(Message('note_on', channel=0, note=note, velocity=80 + i, time=120 if i else 0))
    t.append(Message('note_off', channel=0, note=60, velocity=0, time=200))
    t.append(Message('pitchwheel', channel=1, pitch=-3000, time=0))
    t.append(Message('aftertouch', channel=1, value=33, time=5))
    t.append(Message('polytouch', channel=1, note=64, value=44, time=0))
    t.append(Message('sysex', data=[0x7E, 0x7F, 0x09, 0x01], time=20000))
    t.append(MetaMessage('set_tempo', tempo=250000, time=1))
    t.append(Message('note_off', channel=0, note=64, velocity=0, time=960))
    t.append(MetaMessage('end_of_track', time=240))
    return mid




def format1_ties():
    mid = MidiFile(type=1, ticks_per_beat=96)
    tempo = MidiTrack()
    tempo.append(MetaMessage('set_tempo', tempo=500000, time=0))
    tempo.append(MetaMessage('set_tempo', tempo=400000, time=96))
    tempo.append(MetaMessage('set_tempo', tempo=800000, time=192))
    a = MidiTrack()
    b = MidiTrack()
    for track, channel, base in ((a, 0, 60), (b, 1, 48)):
        track.append(Message('program_change', channel=channel, program=channel * 10, time=0))
        for step in range(8):
            track.append(Message('note_on', channel=channel, note=base + step, velocity=100, time=0 if step == 0 else 48))
            track.append(Message('note_off', channel=channel, note=base + step, velocity=64, time=48))
    mid.tracks.extend([tempo, a, b])
    return mid


def format1_random(seed):
    rng = random.Random(seed)
    mid = MidiFile(type=1, ticks_per_beat=rng.choice([24, 96, 384, 480, 960]))
    conductor = MidiTrack()
    conductor.append(MetaMessage('sequence_number', number=seed, time=0))
    conductor.append(MetaMessage('copyright', text='seed %d' % seed, time=0))
    conductor.append(MetaMessage('key_signature', key='E', time=0))
    conductor.append(MetaMessage('smpte_offset', frame_rate=25, hours=1, minutes=2, seconds=3, frames=4, sub_frames=5, time=0))
    for _ in range(rng.randint(2, 6)):
        conductor.append(MetaMessage('set_tempo', tempo=rng.randint(200000, 1500000), time=rng.randint(0, 2000)))
    mid.tracks.append(conductor)
    for index in range(rng.randint(2, 5)):
        track = MidiTrack()
        channel = index % 16
        track.append(MetaMessage('channel_prefix', channel=channel, time=0))
        track.append(MetaMessage('midi_port', port=index, time=0))
        track.append(MetaMessage('sequencer_specific', data=[1, 2, 3], time=0))
        for _ in range(rng.randint(20, 80)):
            delta = rng.choice([0, 0, 1, 7, 127, 128, 480, 16383, 16384, 70000])
            kind = rng.randrange(8)
            if kind < 3:
                track.append(Message('note_on', channel=channel, note=rng.randrange(128), velocity=rng.randrange(128), time=delta))
            elif kind == 3:
                track.append(Message('note_off', channel=channel, note=rng.randrange(128), velocity=rng.randrange(128), time=delta))
            elif kind == 4:
                track.append(Message('control_change', channel=channel, control=rng.choice([7, 10, 64, 91]), value=rng.randrange(128), time=delta))
            elif kind == 5:
                track.append(Message('program_change', channel=channel, program=rng.randrange(128), time=delta))
            elif kind == 6:
                track.append(Message('pitchwheel', channel=channel, pitch=rng.randint(-8192, 8191), time=delta))
            else:
                track.append(MetaMessage('text', text='t%d' % rng.randrange(1000), time=delta))
        mid.tracks.append(track)
    return mid


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    write(folder, 'format0_basic', format0_basic())
    write(folder, 'format1_ties', format1_ties())
    for seed in (1, 2, 3, 4):
        write(folder, 'format1_random%d' % seed, format1_random(seed))


if __name__ == '__main__':
    main()
