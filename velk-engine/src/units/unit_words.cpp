// The unit words. A few entries depend on the case as typed (A, F, H, nA, mF, mW), and the
// phrase reader also reads K, M and the ohm forms by their case.
#include "velk/unit_words.h"

namespace velk {
namespace {

// Each row pairs a word in lower case with a unit text in which case does matter: "megohm" gives
// "Mohm" but "milliohm" gives "mohm", and "mhz" gives "MHz". Plurals and variant spellings need
// rows of their own, since nothing here strips an ending: "metre", "metres", "meter" and "meters"
// are four rows that all give "m". No word occurs twice in the first column, so the order of the
// rows cannot change which text a word gets. A new row has to keep that, and has to be in lower
// case to match a lowered word.
constexpr UnitWord kUnitWords[] = {
    {"ohm", "ohm"}, {"ohms", "ohm"}, {"ω", "ohm"},
    {"kohm", "kohm"}, {"kohms", "kohm"}, {"kilohm", "kohm"}, {"kilohms", "kohm"}, {"kiloohm", "kohm"},
    {"kiloohms", "kohm"}, {"kω", "kohm"},
    {"megohm", "Mohm"}, {"megohms", "Mohm"}, {"megaohm", "Mohm"}, {"megaohms", "Mohm"}, {"meg", "Mohm"},
    {"milliohm", "mohm"}, {"milliohms", "mohm"},
    {"v", "V"}, {"volt", "V"}, {"volts", "V"},
    {"kv", "kV"}, {"kilovolt", "kV"}, {"kilovolts", "kV"},
    {"mv", "mV"}, {"millivolt", "mV"}, {"millivolts", "mV"},
    {"uv", "uV"}, {"µv", "uV"}, {"microvolt", "uV"}, {"microvolts", "uV"},
    {"amp", "A"}, {"amps", "A"}, {"ampere", "A"}, {"amperes", "A"},
    {"ma", "mA"}, {"milliamp", "mA"}, {"milliamps", "mA"}, {"milliampere", "mA"}, {"milliamperes", "mA"},
    {"ua", "uA"}, {"µa", "uA"}, {"microamp", "uA"}, {"microamps", "uA"}, {"microampere", "uA"},
    {"microamperes", "uA"},
    {"farad", "F"}, {"farads", "F"},
    {"uf", "uF"}, {"µf", "uF"}, {"microfarad", "uF"}, {"microfarads", "uF"},
    {"nf", "nF"}, {"nanofarad", "nF"}, {"nanofarads", "nF"},
    {"pf", "pF"}, {"picofarad", "pF"}, {"picofarads", "pF"},
    {"henry", "H"}, {"henrys", "H"}, {"henries", "H"},
    {"mh", "mH"}, {"millihenry", "mH"}, {"millihenrys", "mH"}, {"millihenries", "mH"},
    {"uh", "uH"}, {"µh", "uH"}, {"microhenry", "uH"}, {"microhenries", "uH"},
    {"millitesla", "mT"}, {"milliteslas", "mT"}, {"microtesla", "uT"}, {"microteslas", "uT"},
    {"nanotesla", "nT"}, {"nanoteslas", "nT"}, {"weber", "Wb"}, {"webers", "Wb"},
    {"milliweber", "mWb"}, {"milliwebers", "mWb"},
    {"hz", "Hz"}, {"hertz", "Hz"}, {"khz", "kHz"}, {"kilohertz", "kHz"},
    {"mhz", "MHz"}, {"megahertz", "MHz"}, {"ghz", "GHz"}, {"gigahertz", "GHz"},
    {"s", "s"}, {"sec", "s"}, {"secs", "s"}, {"second", "s"}, {"seconds", "s"},
    {"ms", "ms"}, {"msec", "ms"}, {"millisecond", "ms"}, {"milliseconds", "ms"},
    {"us", "us"}, {"µs", "us"}, {"microsecond", "us"}, {"microseconds", "us"},
    {"ns", "ns"}, {"nanosecond", "ns"}, {"nanoseconds", "ns"},
    {"min", "min"}, {"mins", "min"}, {"minute", "min"}, {"minutes", "min"},
    {"w", "W"}, {"watt", "W"}, {"watts", "W"},
    {"kw", "kW"}, {"kilowatt", "kW"}, {"kilowatts", "kW"},
    {"milliwatt", "mW"}, {"milliwatts", "mW"},
    {"deg", "deg"}, {"degree", "deg"}, {"degrees", "deg"}, {"°", "deg"},
    {"rad", "rad"}, {"radian", "rad"}, {"radians", "rad"}, {"rad/s", "rad/s"},
    {"hr", "h"}, {"hrs", "h"}, {"hour", "h"}, {"hours", "h"}, {"day", "day"}, {"days", "day"},
    {"year", "yr"}, {"years", "yr"},
    {"metre", "m"}, {"metres", "m"}, {"meter", "m"}, {"meters", "m"},
    {"kilometre", "km"}, {"kilometres", "km"}, {"kilometer", "km"}, {"kilometers", "km"},
    {"centimetre", "cm"}, {"centimetres", "cm"}, {"centimeter", "cm"}, {"centimeters", "cm"},
    {"millimetre", "mm"}, {"millimetres", "mm"}, {"millimeter", "mm"}, {"millimeters", "mm"},
    {"gram", "g"}, {"grams", "g"}, {"kilogram", "kg"}, {"kilograms", "kg"},
    {"newton", "N"}, {"newtons", "N"}, {"joule", "J"}, {"joules", "J"}, {"kilojoule", "kJ"}, {"kilojoules", "kJ"},
    {"kelvin", "K"}, {"kelvins", "K"}, {"pascal", "Pa"}, {"pascals", "Pa"}, {"coulomb", "C"}, {"coulombs", "C"},
    {"millicoulomb", "mC"}, {"millicoulombs", "mC"}, {"microcoulomb", "uC"}, {"microcoulombs", "uC"},
    {"nanocoulomb", "nC"}, {"nanocoulombs", "nC"},
    {"tesla", "T"}, {"teslas", "T"}, {"litre", "L"}, {"litres", "L"}, {"liter", "L"}, {"liters", "L"},
    {"mole", "mol"}, {"moles", "mol"}, {"revolution", "rev"}, {"revolutions", "rev"},
    {"tonne", "t"}, {"tonnes", "t"}, {"kph", "km/h"}, {"kmph", "km/h"}, {"revs", "rev"}, {"rps", "rev/s"},
    {"millilitre", "mL"}, {"millilitres", "mL"}, {"milliliter", "mL"}, {"milliliters", "mL"},
    {"kilopascal", "kPa"}, {"kilopascals", "kPa"}, {"megapascal", "MPa"}, {"megapascals", "MPa"},
    {"atmosphere", "atm"}, {"atmospheres", "atm"}, {"kilonewton", "kN"}, {"kilonewtons", "kN"},
    {"megajoule", "MJ"}, {"megajoules", "MJ"}, {"nanometre", "nm"}, {"nanometres", "nm"},
    {"nanometer", "nm"}, {"nanometers", "nm"}, {"milligram", "mg"}, {"milligrams", "mg"},
    {"kilogramme", "kg"}, {"kilogrammes", "kg"}, {"gramme", "g"}, {"grammes", "g"}, {"gms", "g"},
    {"amu", "u"}, {"dalton", "u"}, {"daltons", "u"},
    {"mile", "mi"}, {"miles", "mi"}, {"foot", "ft"}, {"feet", "ft"}, {"kmh", "km/h"},
    {"%", "%"}, {"percent", "%"},
    {"kilo", "k"},
    {"g", ""}, {"j", ""}, {"l", ""}, {"n", ""}, {"kg", ""}, {"mg", ""}, {"km", ""}, {"cm", ""}, {"mm", ""},
    {"nm", ""}, {"ml", ""}, {"ft", ""}, {"lb", ""}, {"mol", ""}, {"atm", ""}, {"bar", ""}, {"pa", ""},
    {"kpa", ""}, {"mpa", ""}, {"cal", ""}, {"kcal", ""}, {"ev", ""}, {"kev", ""}, {"mev", ""}, {"kj", ""},
    {"mj", ""}, {"kn", ""}, {"kwh", ""}, {"mph", ""}, {"rpm", ""}, {"m/s", ""}, {"m/s2", ""}, {"m/s^2", ""},
    {"km/h", ""}, {"°c", ""}, {"°f", ""},
};

// Typed exactly so, a unit; in any other case, none from the table.
constexpr UnitWord kExactWords[] = {{"A", "A"}, {"F", "F"}, {"H", "H"}, {"nA", "nA"}, {"mF", "mF"}, {"mW", "mW"}};

}  // namespace

// Hands out a view of the static array, so no row is copied, the span stays valid for the life of
// the program, and several threads can read the constant rows at once. The length comes from the
// array itself, so a new row needs no change here. A word has to be lowered by Unicode rules
// before it is compared: lower_unicode turns "KΩ" into "kω", which has a row giving "kohm", while
// lower_ascii would stop at "kΩ", which has none.
std::span<const UnitWord> unit_word_table() { return kUnitWords; }

// These words must be compared as typed, before any lowering, because lowering loses what tells
// them apart: "mW" and "MW" both become "mw". None of the six has its lowered form in the main
// table, so a word lowered too early is found in neither. For the same reason the two tables
// cannot disagree about a word, whichever is asked first. Both texts of a row are equal here, so a
// match gives back the word itself.
std::span<const UnitWord> exact_case_unit_words() { return kExactWords; }

}  // namespace velk
