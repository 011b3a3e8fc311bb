// The title music's score, in the format of tools/MusicScore.h. C major,
// four rows a beat at 125 BPM, so a pattern is four bars of 7.68 seconds.
extern const char kTitleScore[];

// Holds the whole score as one raw string, so the '#' lines are part of the text its parser
// receives. The order line names eight patterns, 8 x 7.68 = 61.44 seconds in all. The number after
// an instrument is the rows per step, and each track fills its pattern's 64 rows: lead has 4 bars
// of 8 steps at 2 rows, pad 4 steps at 16. Chord digits count semitones above the named note, so
// B3:38 is B-D-G, a G major chord with B lowest. The extern declaration above gives the const
// array external linkage.
const char kTitleScore[] = R"(# Title music: a cheerful tune over C - G - Am - F.
# Instruments: lead (plucked, C4-B6), bell (C4-B6), bass (C2-B4),
# pad (organ, C3-B5; ":47" major and ":37" minor chords), drums (k s h).

order theme answer theme bells climb theme answer home

pattern theme    # C | G | Am | F
1 lead  2  E5 - G5 - C6 - G5 E5 | D5 - G5 - B5 - A5 G5 | C5 - E5 - A5 - G5 E5 | F5 - A5 - C6 - A5 G5
2 bass  2  C2 - C3 - G2 - C3 -  | G2 - G3 - D3 - G3 -  | A2 - A3 - E3 - A3 -  | F2 - F3 - C3 - F3 -
3 pad  16  C4:47 | B3:38 | A3:37 | A3:38
4 drums 2  k h s h k h s h | k h s h k h s h | k h s h k h s h | k h s h k k s h
end

pattern answer   # C | G | F | G
1 lead  2  E5 - G5 - C6 - D6 E6 | D6 - B5 - G5 - D5 - | C6 - A5 - F5 - A5 C6 | B5 - - - D6 - - -
2 bass  2  C2 - C3 - G2 - C3 -  | G2 - G3 - D3 - G3 -  | F2 - F3 - C3 - F3 -  | G2 - G3 - D3 - B2 -
3 pad  16  C4:47 | B3:38 | A3:38 | B3:38
4 drums 2  k h s h k h s h | k h s h k h s h | k h s h k h s h | k h s h k s s s
end

pattern bells    # Am | F | C | G
1 bell  2  A5 - - C6 E6 - C6 - | F6 - E6 - C6 - A5 - | G5 - - E5 G5 - C6 - | B5 - D6 - B5 - G5 -
2 bass  4  A2 E3 A2 E3 | F2 C3 F2 C3 | C3 G2 C3 G2 | G2 D3 G2 D3
3 pad  16  A3:37 | A3:38 | C4:47 | B3:38
4 drums 2  k . h . s . h . | k . h . s . h h | k . h . s . h . | k . h . s h s h
end

pattern climb    # Dm | G | Em | Am
1 lead  2  F5 - A5 - D6 - A5 F5 | G5 - B5 - D6 - B5 G5 | E5 - G5 - B5 - G5 E5 | A5 - C6 - E6 - D6 -
2 bass  2  D2 - D3 - A2 - D3 -  | G2 - G3 - D3 - G3 -  | E2 - E3 - B2 - E3 -  | A2 - A3 - E3 - G3 -
3 pad  16  A3:58 | B3:38 | B3:58 | A3:37
4 drums 2  k h s h k h s h | k h s h k h s h | k h s h k h s h | k h s h k s k s
end

pattern home     # F | G | C | G, turning back to the start
1 lead  2  A5 - C6 - F6 - E6 D6 | D6 - B5 - G5 - A5 B5 | C6 - - - G5 - E5 - | D5 - G5 - B5 - D6 -
2 bass  2  F2 - F3 - C3 - F3 -  | G2 - G3 - D3 - G3 -  | C2 - C3 - G2 - C3 -  | G2 - G3 - D3 - B2 -
3 pad  16  A3:38 | B3:38 | C4:47 | B3:38
4 drums 2  k h s h k h s h | k h s h k h s h | k h s h k h s h | k h s h s s s s
end
)";
