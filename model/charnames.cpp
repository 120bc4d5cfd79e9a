#include "model/charnames.h"

namespace model {

// Sixteen names to a line, one line per sheet row.
// clang-format off
const std::array<const char*, kGlyphCount> kCharNames = {
    // 0 to 15
    "(None)", "italic \"n\"", "symbol \"u\"", "symbol \"v\"", "symbol \"w\"", "rightward arrow(cursor)",
    "upward arrow(short)", "downward arrow(short)", "integral", "times", "box icon", "cross icon", "dot icon",
    "small \"T\"", "3rd power symbol", "bold \"F\"",
    // 16 to 31
    "route", "inverse power symbol", "2nd power symbol", "angle", "degree", "radian", "transpose", "<=",
    "not equal", ">=", "-(sign)", "exponential", "rightward arrow(store)", "small \"10\"",
    "upward arrow(thin)", "downward arrow(thin)",
    // 32 to 47
    "(space)", "!", "\"", "#", "4th power symbol", "%", "&&", "'", "(", ")", "*", "+", ",(comma)",
    "-(operator)", ".(dot)", "/",
    // 48 to 63
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    // 64 to 79
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    // 80 to 95
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "theta", "\\", "]", "^", "_",
    // 96 to 111
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    // 112 to 127
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "inversed equal",
    // 128 to 143
    "small \"0\"", "small \"1\"", "small \"2\"", "small \"3\"", "small \"4\"", "small \"5\"", "small \"6\"",
    "small \"7\"", "small \"8\"", "small \"9\"", "\"A\" with acute accent", "\"A\" with grave accent",
    "\"A\" with circumflex", "\"A\" with diaeresis", "\"a\" with acute accent", "\"a\" with grave accent",
    // 144 to 159
    "\"a\" with circumflex", "\"a\" with diaeresis", "\"E\" with acute accent", "\"E\" with grave accent",
    "\"E\" with circumflex", "\"E\" with diaeresis", "\"e\" with acute accent", "\"e\" with grave accent",
    "\"e\" with circumflex", "\"e\" with diaeresis", "\"I\" with acute accent", "\"I\" with grave accent",
    "\"I\" with circumflex", "\"I\" with diaeresis", "\"i\" with acute accent", "\"i\" with grave accent",
    // 160 to 175
    "\"i\" with circumflex", "\"i\" with diaeresis", "\"O\" with acute accent", "\"O\" with grave accent",
    "\"O\" with circumflex", "\"O\" with diaeresis", "\"o\" with acute accent", "\"o\" with grave accent",
    "\"o\" with circumflex", "\"o\" with diaeresis", "\"U\" with acute accent", "\"U\" with grave accent",
    "\"U\" with circumflex", "\"U\" with diaeresis", "\"u\" with acute accent", "\"u\" with grave accent",
    // 176 to 191
    "\"u\" with circumflex", "\"u\" with diaeresis", "\"C\" with cedilla", "\"c\" with cedilla",
    "tilde over \"N\"", "tilde over \"n\"", "acute accent", "acute accent", "diaeresis", "upside-down \"?\"",
    "upside-down \"!\"", "Alpha(Upper case)", "Beta(Upper case)", "Gamma(Upper case)", "Delta(Upper case)",
    "Delta(Lower case)",
    // 192 to 207
    "Epsilon(Lower case)", "[", "Lambda(Lower case)", "Mu(Lower case)", "Pi(Lower case)", "Rho(Lower case)",
    "Sigma(Upper case)", "Sigma(Lower case)", "Tau(Lower case)", "Phi(Lower case)", "Omega(Upper case)",
    "\"X\" with upperline", "\"Y\" with upperline", "X th power symbol", "...(ellipsis)",
    "leftward arrow(cursor)",
    // 208 to 223
    "block", "per", "hyphen", "area", "temperature", "cube", "(Enter)", "imaginary number sign",
    "\"P\" with circumflex", "chi(Lowercase)", "F", "natural logarithm", "small \"L\"(List)", "bold \"N\"",
    "))", "rightward arrow(short)",
    // 224 to 239
    "cursor(Text mode)", "\"2nd\" lock", "\"ALPHA\" lock", "\"alpha\" lock", "cursor(Text insert)",
    "\"2nd\" && insert lock", "\"ALPHA\" && insert lock", "\"alpha\" && insert lock", "thin line",
    "bold line", "fill above", "fill below", "animation && line", "animation", "dot line",
    "upward arrow(long)",
    // 240 to 255
    "downward arrow(long)", "checked pattern", "$", "upward arrow2(short)", "Eszett", "(None)", "(None)",
    "(None)", "(None)", "(None)", "(None)", "(None)", "(None)", "(None)", "(None)", "(None)",
};
// clang-format on

} // namespace model
