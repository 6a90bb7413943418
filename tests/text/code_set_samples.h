// Words of the single-byte code sets beside the same words in UTF-8, each
// with letters whose bytes mean other letters in Latin-1; the KOI8-R signs
// below byte 192, and controls, which draw as blanks.
#pragma once

namespace kavrix::test {

struct CodeSetSample {
    const char *codeSet; // chacod keyword
    const char *bytes;   // the word in that code set
    const char *utf8;    // the same word in UTF-8
};

inline constexpr CodeSetSample kCodeSetSamples[] = {
    {"ISO5", "\xb6\xe6\xef", "\xd0\x96\xd1\x86\xd1\x8f"},                         // Жця
    {"KOI8", "\xf6\xc3\xd1", "\xd0\x96\xd1\x86\xd1\x8f"},                         // Жця
    {"ISO7", "\xd9\xec\xdd\xe3\xe1", "\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1"}, // Ωμέγα
    {"ISO2", "\xa3\xf3\x64\xbc", "\xc5\x81\xc3\xb3\x64\xc5\xba"},                 // Łódź
    {"ISO3", "\xa1\xbb\xfd", "\xc4\xa6\xc4\x9f\xc5\xad"},                         // Ħğŭ
    {"KOI8", "20\x9c" "C \xcd\x9d", "20\xc2\xb0" "C \xd0\xbc\xc2\xb2"},           // 20°C м²
    {"KOI8", "\x80\x8b\x91\x95\x96\x98\x9f\xa0\xbf",                              // ─▀▒∙√≤÷═©
     "\xe2\x94\x80\xe2\x96\x80\xe2\x96\x92\xe2\x88\x99\xe2\x88\x9a\xe2\x89\xa4\xc3\xb7"
     "\xe2\x95\x90\xc2\xa9"},
    {"ISO1", "A\x85\x9f\x7f" "B", "A   B"},                                       // controls
    {"ISO7", "\x80\xd9\x9f\xe1", " \xce\xa9 \xce\xb1"},                           //  Ω α
    {"UTF8", "A\xc2\x85\x7f" "B", "A  B"},                                        // controls
};

} // namespace kavrix::test
