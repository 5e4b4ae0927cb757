// Every size of the formula typesetter, in one place. Sizes are fractions of the font size s of
// the node being laid out unless they say otherwise; B is the size of the whole formula.
#pragma once

#include <cstddef>

namespace telmor::math_metrics {

// ---------------------------------------------------------------------------------------------
// Glyph runs: nominal heights by letter class, not the font's measured extents

inline constexpr float kTallAscent = 0.74f;       // capitals, digits, ascenders, brackets
inline constexpr float kShortAscent = 0.54f;      // x-height letters
inline constexpr float kDeepDescent = 0.22f;      // descenders, brackets, the comma
inline constexpr float kShallowDescent = 0.02f;   // everything else
inline constexpr float kEmptyBaseline = 0.93f;    // baseline of a run without glyphs, from its top
inline constexpr float kProseScale = 0.94f;       // prose ("t") is set a little smaller

// ---------------------------------------------------------------------------------------------
// Styles

inline constexpr float kScriptScale = 0.71f;      // a script is 0.71 s ...
inline constexpr float kScriptFloor = 0.5f;       // ... but never under 0.5 B
inline constexpr float kFullSizeShare = 0.99f;    // a row at 0.99 B or more spaces fully
inline constexpr float kMathAxis = 0.3f;          // height of fraction bars and centred operators

// ---------------------------------------------------------------------------------------------
// Rows

inline constexpr float kThinSpace = 0.2f;         // around a function word such as sin
inline constexpr float kBinarySpace = 0.22f;      // each side of a binary operator
inline constexpr float kRelationSpace = 0.28f;    // each side of a relation or a longer operator
inline constexpr float kReducedSpacing = 0.6f;    // operator spacing outside full size
inline constexpr float kPunctuationSpace = 0.17f; // after a comma

// ---------------------------------------------------------------------------------------------
// Fractions

inline constexpr float kRuleThickness = 0.055f;
inline constexpr float kRuleMinThickness = 1.0f;  // points
inline constexpr float kFractionGapDisplay = 0.16f;  // between the rule and a part
inline constexpr float kFractionGapText = 0.1f;
inline constexpr float kFractionPad = 0.12f;      // each side of the wider part

// ---------------------------------------------------------------------------------------------
// Roots

inline constexpr float kRadicalWidth = 0.62f;
inline constexpr float kRadicalClearance = 0.16f; // the sign's top above the radicand
inline constexpr float kRadicalDepth = 0.04f;     // the sign's foot below the radicand
inline constexpr float kRadicalStroke = 0.06f;
inline constexpr float kRadicalMinStroke = 1.0f;  // points
inline constexpr float kRadicalBarOverhang = 0.1f;
inline constexpr float kRadicandGap = 0.05f;      // between the sign and the radicand
inline constexpr float kRootTrail = 0.16f;        // after the radicand
inline constexpr float kRootLeadSpace = 0.1f;     // before a radical that follows a letter or number
inline constexpr float kIndexLift = 0.15f;        // of the sign's height
inline constexpr float kIndexGap = 0.1f;
inline constexpr float kIndexOverlap = 0.35f;     // of the sign's width, tucked over it
// The sign's shape: x as a fraction of its width, y as a fraction of its height (upward).
inline constexpr float kRadicalTickStartY = 0.3f;
inline constexpr float kRadicalTickX = 0.18f;
inline constexpr float kRadicalTickY = 0.4f;
inline constexpr float kRadicalFootX = 0.48f;

// ---------------------------------------------------------------------------------------------
// Scripts

inline constexpr float kPrimeScale = 0.92f;
inline constexpr float kPrimeKernItalic = 0.17f;  // after a single italic letter
inline constexpr float kPrimeKern = 0.04f;
inline constexpr float kPrimeLift = 0.06f;
inline constexpr float kSuperMinRise = 0.42f;
inline constexpr float kSuperBelowTop = 0.3f;     // under the base's top
inline constexpr float kSuperClearance = 0.25f;   // of the script's bottom above the baseline
inline constexpr float kSubMinDrop = 0.18f;
inline constexpr float kSubBelowBase = 0.06f;     // under the base's bottom
inline constexpr float kSubTopLimit = 0.55f;      // the script's top at most this above the baseline
inline constexpr float kSubDropWithSuper = 0.25f;
inline constexpr float kScriptsGap = 0.12f;       // between a superscript and a subscript
inline constexpr float kSuperKernItalic = 0.06f;
inline constexpr float kScriptKern = 0.02f;
inline constexpr float kScriptTrail = 0.04f;

// ---------------------------------------------------------------------------------------------
// Big operators

inline constexpr float kIntegralDisplayScale = 1.75f;
inline constexpr float kOperatorDisplayScale = 1.45f;
inline constexpr float kIntegralTextScale = 1.25f;
inline constexpr float kOperatorTextScale = 1.1f;
inline constexpr float kIntegralAscent = 0.93f;   // of the enlarged size
inline constexpr float kOperatorAscent = 0.77f;
inline constexpr float kIntegralDescent = 0.26f;
inline constexpr float kOperatorDescent = 0.25f;
inline constexpr float kLimitGap = 0.12f;         // limits above and below
inline constexpr float kStackedLimitTrail = 0.1f;
inline constexpr float kSideSuperKern = 0.04f;    // limits at the side
inline constexpr float kSideSuperDrop = 0.35f;
inline constexpr float kSideSuperMaxDescent = 0.1f;
inline constexpr float kIntegralLowerTuck = 0.18f;
inline constexpr float kSideLowerRise = 0.1f;
inline constexpr float kSideLowerAscentShare = 0.5f;
inline constexpr float kSideLimitTrail = 0.12f;

// ---------------------------------------------------------------------------------------------
// Accents

inline constexpr float kAccentHalfWidth = 0.45f;  // of the base's width
inline constexpr float kAccentMinHalfWidth = 0.18f;
inline constexpr float kAccentMaxHalfWidth = 2.0f;
inline constexpr float kAccentClearance = 0.1f;   // the accent's foot above the base
inline constexpr float kAccentItalicShift = 0.08f;
inline constexpr float kAccentStroke = 0.05f;
inline constexpr float kAccentMinStroke = 1.0f;   // points
inline constexpr float kAccentUnit = 0.08f;
inline constexpr float kHatHeight = 0.16f;
inline constexpr float kArrowHeadLength = 0.12f;
inline constexpr float kDotLift = 0.06f;
inline constexpr float kDotRadius = 0.055f;
inline constexpr float kDoubleDotApart = 0.12f;   // each dot from the middle
inline constexpr float kRingLift = 0.09f;
inline constexpr float kRingRadius = 0.08f;
inline constexpr float kRingStrokeShare = 0.8f;
inline constexpr std::size_t kTildePoints = 13;
inline constexpr float kTildeAmplitude = 0.06f;
inline constexpr float kAccentRoom = 0.22f;       // above the accent's foot

// ---------------------------------------------------------------------------------------------
// Fences and stretched delimiters

inline constexpr float kTallContent = 1.15f;      // content taller than this gets drawn brackets
inline constexpr float kFenceMinAscent = 0.74f;
inline constexpr float kFenceMinDescent = 0.22f;
inline constexpr float kFenceGapTall = 0.1f;
inline constexpr float kFenceGap = 0.04f;
inline constexpr float kFenceReach = 0.08f;       // drawn brackets beyond the content
inline constexpr float kMissingDelimiterWidth = 0.05f;
inline constexpr float kDelimiterWidth = 0.45f;
inline constexpr float kDelimiterStroke = 0.075f;
inline constexpr float kDelimiterMinStroke = 1.3f;  // points
inline constexpr std::size_t kParenPoints = 17;
inline constexpr float kParenInnerX = 0.7f;       // of the width, at the ends of "("
inline constexpr float kParenBulge = 0.45f;
inline constexpr std::size_t kBracePoints = 49;
inline constexpr float kBraceStemX = 0.45f;
inline constexpr float kBraceSwing = 0.37f;
inline constexpr float kBraceTipStart = 0.82f;    // share of the half height where a tip curls
inline constexpr float kBracePointEnd = 0.18f;    // share of the half height of the middle point

// ---------------------------------------------------------------------------------------------
// Matrices

inline constexpr float kCellMinAscent = 0.7f;
inline constexpr float kCellMinDescent = 0.2f;
inline constexpr float kMatrixRowGap = 0.28f;
inline constexpr float kCentredColumnGap = 0.8f;
inline constexpr float kAlignedColumnGap = 1.0f;
inline constexpr float kMatrixDelimiterReach = 0.06f;
inline constexpr float kMatrixDelimiterGap = 0.18f;

// ---------------------------------------------------------------------------------------------
// Painting, in points

inline constexpr float kFormulaSize = 21.0f;
inline constexpr float kFormulaMinShare = 0.7f;   // a too-wide line shrinks to 70 % at most
inline constexpr float kConditionSize = 15.5f;
inline constexpr float kConditionMinSize = 11.625f;
inline constexpr float kEquationSize = 20.0f;     // the plain equation text
inline constexpr float kEquationScriptSize = 13.2f;
inline constexpr float kMinAvailableWidth = 80.0f;
inline constexpr double kBreakSpace = 0.99;       // an ["s", x] with x at least this ends a piece (read as a double)
inline constexpr float kFormulaLinePad = 2.0f;    // above and below each formula line
inline constexpr float kConditionLinePad = 1.0f;
inline constexpr float kClipGrowth = 2.0f;

}  // namespace telmor::math_metrics
