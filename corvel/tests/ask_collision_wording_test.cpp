// Collisions as problems state them: the asked body by its mass symbol, a primed symbol or its own
// noun ("the truck"), the struck body at rest in any of its words, masses in atomic mass units,
// and directions written as words ("to the left", "the other way", "take right as positive") read
// as signs, or refused where they leave a sign open.
#include <gtest/gtest.h>

#include "ask_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

// v1' = ((m1 - m2) v1 + 2 m2 v2)/(m1 + m2), v2' = ((m2 - m1) v2 + 2 m1 v1)/(m1 + m2).
constexpr double first_after(double m1, double v1, double m2, double v2) { return ((m1 - m2) * v1 + 2 * m2 * v2) / (m1 + m2); }
constexpr double second_after(double m1, double v1, double m2, double v2) { return ((m2 - m1) * v2 + 2 * m1 * v1) / (m1 + m2); }

constexpr const char* kFirst = "elastic_collision_first_final";
constexpr const char* kSecond = "elastic_collision_second_final";
constexpr const char* kSignNote = "the words send that body the negative way";

const RepliedCase kCases[] = {
    // The asked body by its mass symbol after "final velocity of", or by a primed symbol.
    {"Elastic head-on impact: m1 = 3 kg, v1 = 2 m/s, m2 = 1 kg, v2 = -1 m/s. Final velocity of m1?", "SOLVED", kFirst, "v1f",
     first_after(3, 2, 1, -1), nullptr},
    {"In an elastic head-on collision m1 = 3 kg moving at v1 = 2 m/s meets m2 = 1 kg with v2 = -1 m/s. What is the final speed of m_2?",
     "SOLVED", kSecond, "v2f", second_after(3, 2, 1, -1), nullptr},
    {"m1 = 6 kg, v1 = 1 m/s, m2 = 2 kg, v2 = -3 m/s, perfectly elastic head-on collision. v2' = ?", "SOLVED", kSecond, "v2f",
     second_after(6, 1, 2, -3), nullptr},
    {"Elastic collision, head-on. m1 = 6 kg, v1 = 1 m/s, m2 = 2 kg, v2 = -3 m/s. Find v1'.", "SOLVED", kFirst, "v1f",
     first_after(6, 1, 2, -3), nullptr},
    // The struck body at rest, in the words people use for it.
    {"elastic collision: m1 = 0.6 kg at v1 = 5 m/s hits m2 = 0.9 kg initially at rest. velocity of the second mass after?", "SOLVED",
     kSecond, "v2f", second_after(0.6, 5, 0.9, 0), nullptr},
    {"A 900 kg car doing 15 m/s hits a parked 600 kg car in an elastic head-on collision. What is the velocity of the parked car just after?",
     "SOLVED", kSecond, "v2f", second_after(900, 15, 600, 0), nullptr},
    {"A 3 kg trolley rolling at 2 m/s collides elastically with a motionless 1 kg trolley. What is the velocity of the 1 kg trolley "
     "after the collision?",
     "SOLVED", kSecond, "v2f", second_after(3, 2, 1, 0), nullptr},
    // The asked body by the noun its mass was stated with; masses in atomic mass units.
    {"A 900 kg car moving at 20 m/s collides elastically head-on with a stationary 2100 kg van. What is the velocity of the van "
     "after the collision?",
     "SOLVED", kSecond, "v2f", second_after(900, 20, 2100, 0), nullptr},
    {"A 900 kg car moving at 20 m/s collides elastically head-on with a stationary 2100 kg van. What is the velocity of the car "
     "after the collision?",
     "SOLVED", kFirst, "v1f", first_after(900, 20, 2100, 0), nullptr},
    {"An alpha particle (mass 4.0 u) at 1.5e7 m/s collides elastically head-on with a gold-197 nucleus (mass 197 u) at rest. What "
     "velocity does the alpha particle have after the collision?",
     "SOLVED", kFirst, "v1f", first_after(4.0, 1.5e7, 197, 0), nullptr},
    {"A proton of mass 1.007 amu moving at 3e6 m/s collides elastically head-on with a deuteron of mass 2.014 amu at rest. What is "
     "the speed of the deuteron after the collision?",
     "SOLVED", kSecond, "v2f", second_after(1.007, 3e6, 2.014, 0), nullptr},
    // Directions in words: the one moving body's direction is positive unless the question names one.
    {"A 1200 kg van moving at 8 m/s north runs into a stationary 800 kg car, elastically and head-on. What is the velocity of the struck car "
     "after the collision?",
     "SOLVED", kSecond, "v2f", second_after(1200, 8, 800, 0), nullptr},
    {"A 0.4 kg puck sliding at 3 m/s to the left strikes a stationary 0.2 kg puck elastically. Take right as positive. Find the "
     "velocity of the second puck after.",
     "SOLVED", kSecond, "v2f", second_after(0.4, -3, 0.2, 0), kSignNote},
    // Two moving bodies: compass words, or the second sent against the first.
    {"A 3 kg cart moving east at 4 m/s has an elastic head-on collision with a 2 kg cart moving west at 1 m/s. What is the velocity of "
     "the 2 kg cart after the collision?",
     "SOLVED", kSecond, "v2f", second_after(3, 4, 2, -1), kSignNote},
    {"A 3 kg cart moving at 1 m/s to the left collides elastically head-on with a 2 kg cart moving at 4 m/s to the right. Taking "
     "right as positive, find the final velocity of the first cart.",
     "SOLVED", kFirst, "v1f", first_after(3, -1, 2, 4), kSignNote},
    {"A 2 kg cart moving at 4 m/s collides elastically head-on with a 3 kg cart moving towards it at 1 m/s. What is the velocity of "
     "the 2 kg cart afterwards?",
     "SOLVED", kFirst, "v1f", first_after(2, 4, 3, -1), kSignNote},
    {"A 2 kg cart moving at 4 m/s collides elastically head-on with a 3 kg cart moving at 1 m/s in the opposite direction. What is "
     "the velocity of the 3 kg cart afterwards?",
     "SOLVED", kSecond, "v2f", second_after(2, 4, 3, -1), kSignNote},
    {"Puck A (300 g) slides at 2.0 m/s; puck B (100 g) comes the other way at 1.0 m/s. They collide elastically head-on. What is "
     "the velocity of puck B afterwards? Take A's direction as positive.",
     "SOLVED", kSecond, "v2f", second_after(0.3, 2, 0.1, -1), kSignNote},
    // Bodies that approach each other.
    {"Two gliders approach each other: a 0.6 kg glider at 2 m/s and a 0.3 kg glider at 1 m/s. They collide elastically head-on. "
     "Velocity of the 0.6 kg glider after?",
     "SOLVED", kFirst, "v1f", first_after(0.6, 2, 0.3, -1), kSignNote},
    {"A 3 kg cart moving at 2 m/s collides elastically with a 1 kg cart approaching at 2 m/s. What is the velocity of the 1 kg cart "
     "afterwards?",
     "SOLVED", kSecond, "v2f", second_after(3, 2, 1, -2), kSignNote},
    // A convention given after the closing question mark.
    {"two trolleys on a track: trolley 1 (400 g) at 0.50 m/s, trolley 2 (200 g) coming the other way at 0.30 m/s. elastic collision. "
     "speed of trolley 2 after? take trolley 1 direction as positive",
     "SOLVED", kSecond, "v2f", second_after(0.4, 0.5, 0.2, -0.3), kSignNote},
    {"A 5 kg cart moving at 2 m/s collides elastically with a 1 kg cart moving at 1 m/s in the same direction. What is the velocity "
     "of the 5 kg cart afterwards?",
     "SOLVED", kFirst, "v1f", first_after(5, 2, 1, 1), nullptr},
    // Directions that leave a sign open are refused, never solved with the signs as written.
    {"A 0.4 kg puck sliding at 3 m/s to the left strikes a stationary 0.2 kg puck elastically. Take north as positive. Find the "
     "velocity of the second puck after.",
     "NEEDS_INPUT", nullptr, nullptr, 0.0, "the directions the bodies move in are not read"},
    {"A 3 kg cart moving at 1 m/s to the left collides elastically head-on with a 2 kg cart moving at 4 m/s to the right. Find the "
     "final velocity of the first cart.",
     "NEEDS_INPUT", nullptr, nullptr, 0.0, nullptr},
    {"A 0.3 kg ball moving at 2 m/s collides elastically with a 0.2 kg ball moving away at 1 m/s. Find the velocity of the first ball "
     "afterwards.",
     "NEEDS_INPUT", nullptr, nullptr, 0.0, nullptr},
    {"A 2 kg cart moving at -3 m/s to the left collides elastically with a stationary 1 kg cart. Find the velocity of the 1 kg cart "
     "afterwards.",
     "NEEDS_INPUT", nullptr, nullptr, 0.0, nullptr},
};

TEST(AskCollisionWording, EachIsReadAsWritten) {
  for (const RepliedCase& c : kCases) expect_replied(c);
}

// The asked body after the collision: by a verb of leaving it ("move off", "rebound", "acquire"),
// by its weight ("the heavier puck"), by a name that shares a word ("the object ball"), and by a
// letter written before a mass symbol ("ball A (m1 = ...)"). Asked before the collision, it is not
// read as after.
const RepliedCase kLeavingCases[] = {
    {"A 3 kg ball moving at 2 m/s collides elastically head-on with a 1 kg ball at rest. What speed does the 1 kg ball acquire?",
     "SOLVED", kSecond, "v2f", second_after(3, 2, 1, 0), nullptr},
    {"A 6 kg bowling ball rolling at 5 m/s strikes a 2 kg skittle at rest, elastically. How fast does the skittle fly off?", "SOLVED",
     kSecond, "v2f", second_after(6, 5, 2, 0), nullptr},
    {"A 2 kg cart at 4 m/s hits a stationary 6 kg cart in an elastic collision. With what velocity does the 2 kg cart rebound?",
     "SOLVED", kFirst, "v1f", first_after(2, 4, 6, 0), nullptr},
    {"A 0.5 kg puck sliding at 3 m/s strikes a 1.5 kg puck at rest, elastically and head on. How fast does the heavier puck move away?",
     "SOLVED", kSecond, "v2f", second_after(0.5, 3, 1.5, 0), nullptr},
    {"A 4 kg trolley at 2 m/s runs into a 1 kg trolley at rest; the collision is elastic. Find the final velocity of the less massive "
     "trolley.",
     "SOLVED", kSecond, "v2f", second_after(4, 2, 1, 0), nullptr},
    {"A 0.2 kg cue ball at 3 m/s hits a 0.25 kg object ball at rest, head on and elastically. What is the velocity of the object ball "
     "after impact?",
     "SOLVED", kSecond, "v2f", second_after(0.2, 3, 0.25, 0), nullptr},
    {"Glider A (m1 = 0.4 kg) moving at 1.5 m/s collides elastically with glider B (m2 = 0.2 kg) at rest. What is the velocity of glider "
     "A afterwards?",
     "SOLVED", kFirst, "v1f", first_after(0.4, 1.5, 0.2, 0), nullptr},
    {"A 3 kg ball moving at 2 m/s collides elastically head-on with a 1 kg ball at rest. How fast was the 1 kg ball moving before it was "
     "knocked off?",
     "NEEDS_INPUT", nullptr, nullptr, 0.0, nullptr},
    // "The first cart's velocity" names the first body; a velocity before the collision is asked
    // only in words of that moment, never by placing a stated speed after it.
    {"A 4 kg cart at 3 m/s hits a 2 kg cart at rest. The collision is elastic. What is the first cart's velocity after?", "SOLVED",
     kFirst, "v1f", first_after(4, 3, 2, 0), nullptr},
    {"A 4 kg cart at 3 m/s hits a 2 kg cart at rest elastically. What is the first cart's velocity?", "NEEDS_INPUT", nullptr, nullptr,
     0.0, nullptr},
    {"A 3 kg puck at 2 m/s hits a 1 kg disc at rest elastically. What is the disc's speed after the collision?", "SOLVED", kSecond,
     "v2f", second_after(3, 2, 1, 0), nullptr},
    // Without "elastic" the bodies' relations are not read.
    {"A 6 kg bowling ball rolling at 5 m/s strikes a 2 kg skittle at rest. How fast does the skittle fly off?", "OUT_OF_SCOPE", nullptr,
     nullptr, 0.0, nullptr},
};

TEST(AskCollisionWording, TheBodyLeavingTheCollisionIsAsked) {
  for (const RepliedCase& c : kLeavingCases) expect_replied(c);
}

}}  // namespace
}  // namespace corvel
