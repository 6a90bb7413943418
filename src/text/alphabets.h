// The numbers of a font's alphabets as basalf, smxalf and the glyph readers
// use them, and the font types whose alphabets behave apart.
#pragma once
#ifndef KAVRIX_BUILDING
#error "alphabets.h is internal to the Kavrix library"
#endif

namespace kavrix {

inline constexpr int kStandard = 1;
inline constexpr int kGreek = 2;
inline constexpr int kMath = 3;
inline constexpr int kItalic = 4;
inline constexpr int kScript = 5;
inline constexpr int kRussian = 6;
// Not a font alphabet: a shift pair of this number reads instruction codes.
inline constexpr int kInstructionAlphabet = 7;

inline bool valid_alphabet(int alphabet) { return alphabet >= kStandard && alphabet <= kRussian; }

// Font types of lcinit; types above 10 have filled outlines.
inline constexpr int kComplexType = 3;
inline constexpr int kGothicType = 7;

} // namespace kavrix
