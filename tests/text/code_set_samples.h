// Words of the single-byte code sets beside the same words in UTF-8, each
// with letters whose bytes mean other letters in Latin-1.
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
};

} // namespace kavrix::test
